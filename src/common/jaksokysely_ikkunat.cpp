/*
 * Asks the user for a period and lets the dialog close with OK only when the required boxes hold
 * dates. A derived dialog adds its rows with rivi and jaksorivit, in the order they are to be seen
 * and tabbed through, and then calls kokoa to lay them out above the buttons. The outcome reaches
 * the caller through the shared gPeruttu, which both ways of closing set before the dialog hides.
 */
#include "common/jaksokysely_ikkunat.h"

#include "common/paivamaarat.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int pisinPolku = 10500;  // twips: the widest the file box grows for its path

}  // namespace

Jaksokysely::Jaksokysely(const QString& nimi, const QString& otsikko, const QString& tiedosto)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      txtAlku_(ui::control<QLineEdit>(this, QStringLiteral("txtAlku"))),
      txtLoppu_(ui::control<QLineEdit>(this, QStringLiteral("txtLoppu"))),
      txtTiedosto_(tiedosto.isEmpty() ? nullptr : ui::control<QLineEdit>(this, QStringLiteral("txtTiedosto"))),
      rivit_(new QFormLayout)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    if (!txtTiedosto_) return;
    // The box shows the whole path where the screen has room, else its end: the file's name.
    txtTiedosto_->setMinimumWidth(ui::twipsToPixels(4500));
    txtTiedosto_->setText(gYrityksenHakemisto + tiedosto);
    ui::fitToText(txtTiedosto_, txtTiedosto_->text());
    // fitToText may have asked for more than the screen should give, so the width is cut to the
    // limit: 10500 twips are 700 pixels at 96 dots per inch, against 300 for the starting 4500.
    txtTiedosto_->setMinimumWidth(qMin(txtTiedosto_->minimumWidth(), ui::twipsToPixels(pisinPolku)));
    txtTiedosto_->setCursorPosition(static_cast<int>(txtTiedosto_->text().size()));
}

QString Jaksokysely::paivavirhe() const
{
    // Today serves as the example, so the message shows the date form that vb::dateText writes.
    return QStringLiteral("Anna alkaen- ja päättyen-kohtiin kelvollinen päivämäärä, esim. ")
        + vb::dateText(QDateTime(vb::Date(), QTime()));
}

void Jaksokysely::rivi(const QString& nimi, const QString& teksti, QWidget* kentta, const QString& esimerkki)
{
    auto* otsikko = ui::control<QLabel>(this, nimi, teksti);
    otsikko->setBuddy(kentta);
    // Tab follows the rows down, whichever of the fields was made first.
    if (edellinen_) setTabOrder(edellinen_, kentta);
    // Kept for the next call; on the first row it is still null and no tab order is set.
    edellinen_ = kentta;
    if (esimerkki.isEmpty()) {
        rivit_->addRow(otsikko, kentta);
        return;
    }
    auto* vierekkain = new QHBoxLayout;
    vierekkain->addWidget(kentta);
    vierekkain->addWidget(ui::control<QLabel>(this, nimi + QStringLiteral("Esim"), esimerkki));
    rivit_->addRow(otsikko, vierekkain);
}

void Jaksokysely::jaksorivit(const QString& loppuOtsikko, const QString& alkuEsimerkki, const QString& loppuEsimerkki)
{
    rivi(QStringLiteral("lblAlku"), QStringLiteral("&Alkaen päivästä"), txtAlku_, alkuEsimerkki);
    rivi(QStringLiteral("lblLoppu"), loppuOtsikko, txtLoppu_, loppuEsimerkki);
}

void Jaksokysely::kokoa(std::initializer_list<QWidget*> alla)
{
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &Jaksokysely::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(rivit_);
    for (QWidget* osa : alla) asettelu->addWidget(osa);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    // The dialog takes the size its contents ask for and the user cannot resize it.
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_DebugOtsikko(this);
}

void Jaksokysely::cmdOK_Click()
{
    // Held in a variable because trapped gets a bare pointer into it, which must stay valid
    // throughout the call.
    const QByteArray lomake = objectName().toUtf8();
    trapped(5001, lomake.constData(), "cmdOK_Click", [&] {
        const QList<QLineEdit*> kentat = paivakentat();
        // Every box is converted before any is tested, so one bad date does not leave the others
        // unconverted.
        for (QLineEdit* kentta : kentat) fe_PpkkvvTekstikenttaan(kentta);
        if (std::all_of(kentat.begin(), kentat.end(), [](QLineEdit* k) { return vb::IsDate(k->text()); })) {
            // Runs while the dialog is still open: if it throws, neither gPeruttu is cleared nor
            // the dialog accepted.
            hyvaksytty();
            gPeruttu = false;
            accept();
            return;
        }
        ui::MsgBox(paivavirhe());
    });
}

void Jaksokysely::reject()
{
    const QByteArray lomake = objectName().toUtf8();
    trapped(5002, lomake.constData(), "cmdPeruuta_Click", [&] {
        // QDialog sends Esc here as well, so both ways of cancelling leave the same mark.
        gPeruttu = true;
        QDialog::reject();
    });
}
