/*
 * Shows three masked boxes and, on OK, checks the old password first and then that the two new
 * ones match. A failed check shows a message and leaves the dialog open with its boxes as typed.
 * When both pass, the new line is written to the file and then put in gSalasana, which vanhaKelpaa
 * compares with the next time.
 */
#include "shell/frmsalaasetus.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"
#include "shell/zavaloitus.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* salasanakentta(QWidget* vanhempi, const QString& nimi)
{
    auto* kentta = ui::control<QLineEdit>(vanhempi, nimi);
    kentta->setEchoMode(QLineEdit::Password);
    kentta->setMinimumWidth(220);
    return kentta;
}

}  // namespace

frmSalaAsetus::frmSalaAsetus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSalaAsetus"));
    ui::setCaption(this, QStringLiteral("Salasanan asetus"));

    txtVanha_ = salasanakentta(this, QStringLiteral("txtVanha"));
    txtUusi1_ = salasanakentta(this, QStringLiteral("txtUusi1"));
    txtUusi2_ = salasanakentta(this, QStringLiteral("txtUusi2"));
    auto* kentat = new QFormLayout;
    ui::addLabelledRow(kentat, QStringLiteral("lblVanha"), QStringLiteral("Vanha salasana"), txtVanha_);
    ui::addLabelledRow(kentat, QStringLiteral("lblUusi1"), QStringLiteral("Uusi salasana"), txtUusi1_);
    ui::addLabelledRow(kentat, QStringLiteral("lblUusi2"), QStringLiteral("Uusi salasana"), txtUusi2_);

    const auto [cmndOK, cmndPeruuta] = ui::okCancelButtons(this, &frmSalaAsetus::cmndOK_Click, QStringLiteral("cmndOK"),
                                                           QStringLiteral("cmndPeruuta"));

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(kentat);
    asettelu->addLayout(ui::buttonRow({cmndOK, cmndPeruuta}));
    // The size hint comes from the layout, so the size is fixed after the rows and buttons are in
    // it.
    setFixedSize(sizeHint());
    se_DebugOtsikko(this);
}

void frmSalaAsetus::done(int tulos)
{
    // accept and reject both end in done, so one place empties the boxes for OK and cancel alike.
    for (QLineEdit* kentta : {txtVanha_, txtUusi1_, txtUusi2_}) kentta->clear();
    QDialog::done(tulos);
}

void frmSalaAsetus::cmndOK_Click()
{
    trapped(110203, "frmSalaAsetus", "cmndOK_Click", [&] {
        if (!vanhaKelpaa()) {
            ui::MsgBox(QStringLiteral("Syötä vanha salasana oikein!"), ui::vbExclamation);
            return;
        }
        if (txtUusi1_->text() != txtUusi2_->text()) {
            ui::MsgBox(QStringLiteral("Syötä uusi salasana kahdesti samalla tavalla!"), ui::vbExclamation);
            return;
        }
        // An empty new password is stored as eiSalasanaa put through salasananTiiviste, which
        // vanhaKelpaa later recognises as no password in force.
        const QString rivi = salasananTiiviste(txtUusi1_->text().isEmpty() ? eiSalasanaa : txtUusi1_->text());
        kirjoitaSalasanarivi(rivi);
        // Only a password that reached the file is the one in force.
        gSalasana = rivi;
        accept();
    });
}

// After the new-installation mark there is no old password, and the box must be left empty.
bool frmSalaAsetus::vanhaKelpaa() const
{
    if (gSalasana.isEmpty()) return txtVanha_->text().isEmpty();
    // If the stored line stands for no password, the content of the old box does not matter;
    // otherwise it must match.
    return salasanaKelpaa(gSalasana, eiSalasanaa) || salasanaKelpaa(gSalasana, txtVanha_->text());
}
