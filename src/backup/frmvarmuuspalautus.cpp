/*
 * Asks which of four kinds of files a restore is to take. kysyPalautettavat runs the dialog
 * modally and turns the ticks into a Palautettavat through valinta(), or returns nothing when the
 * user backs out. The global gPeruttu tells the same outcome to code that does not see the return
 * value.
 */
#include "backup/frmvarmuuspalautus.h"

#include "backup/zavaloitus_levyke.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_captions.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QVBoxLayout>

frmVarmuusPalautus::frmVarmuusPalautus(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVarmuusPalautus"));
    ui::setCaption(this, QStringLiteral("Varmuuskopion palautus"));
    se_DebugOtsikko(this);
    // Makes one box, ticked from the start, so pressing OK at once chooses all four kinds.
    auto valinta = [this](const QString& nimi, const QString& otsikko) {
        auto* ruutu = ui::control<QCheckBox>(this, nimi, otsikko);
        ruutu->setChecked(true);
        return ruutu;
    };
    chkKvo_ = valinta(QStringLiteral("chkKvo"), QStringLiteral("&Ostoreskontratietokanta"));
    chkQmk_ = valinta(QStringLiteral("chkQmk"), QStringLiteral("M&yyjäkortisto"));
    chkOma_ = valinta(QStringLiteral("chkOma"), QStringLiteral("&Määritystiedostot"));
    chkLom_ = valinta(QStringLiteral("chkLom"), QStringLiteral("Lomake&sovitukset"));
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmVarmuusPalautus::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    for (QCheckBox* ruutu : {chkKvo_, chkQmk_, chkOma_, chkLom_}) asettelu->addWidget(ruutu);
    asettelu->addSpacing(8);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->addStrut(ui::captionWidth(windowTitle()));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmVarmuusPalautus::cmdOK_Click()
{
    gPeruttu = false;
    accept();
}

Palautettavat frmVarmuusPalautus::valinta() const
{
    // The values fill Palautettavat by position. As they are all bools, a changed order here or in
    // the struct would still compile and restore the wrong kinds.
    return {chkKvo_->isChecked(), chkQmk_->isChecked(), chkOma_->isChecked(), chkLom_->isChecked()};
}

std::optional<Palautettavat> kysyPalautettavat()
{
    frmVarmuusPalautus ikkuna(QApplication::activeWindow());
    // Cancelled however the dialog is closed, unless OK was pressed.
    gPeruttu = true;
    // Backing out differs from choosing nothing: OK with every box cleared returns a value of four
    // falses.
    if (ikkuna.exec() != QDialog::Accepted) return std::nullopt;
    return ikkuna.valinta();
}
