#include "register/frmostotmyyjalta.h"

#include "common/paivamaarat.h"
#include "platform/ui/prompt.h"
#include "platform/ui/tab_order.h"
#include "platform/vb/datetime.h"

#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

void frmOstotMyyjalta::nayta()
{
    lataa()->exec();
}

frmOstotMyyjalta::frmOstotMyyjalta()
    : MyyjanValitsin(QStringLiteral("frmOstotMyyjalta"), QStringLiteral("Ostot myyjältä"))
{
    txtAlku_ = lisaaPaivamaara(QStringLiteral("txtAlku"), QStringLiteral("alkaen"));
    txtLoppu_ = lisaaPaivamaara(QStringLiteral("txtLoppu"), QStringLiteral("päättyen"));
    const QDate tanaan = QDate::currentDate();
    txtAlku_->setText(vb::dateText(QDateTime(QDate(tanaan.year(), 1, 1), QTime())));
    txtLoppu_->setText(vb::dateText(QDateTime(tanaan, QTime())));
    asennaNappaimet();
}

void frmOstotMyyjalta::cmdOK_Click()
{
    fe_PpkkvvTekstikenttaan(txtAlku_);
    fe_PpkkvvTekstikenttaan(txtLoppu_);
    const bool alku = onkoPaivamaara(txtAlku_, QStringLiteral("Tarkista alkaen pvm"));
    const bool loppu = onkoPaivamaara(txtLoppu_, QStringLiteral("Tarkista päättyen pvm"));
    if (alku && loppu) hyvaksy();
}

bool frmOstotMyyjalta::onkoPaivamaara(QLineEdit* laatikko, const QString& varoitus) const
{
    if (vb::IsDate(laatikko->text())) return true;
    ui::MsgBox(varoitus, ui::vbExclamation, QStringLiteral("Tunnistamaton päivämäärä"));
    ui::focusToReplace(laatikko);
    return false;
}

bool frmOstotMyyjalta::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    // The search button of the box with the focus answers Enter, OK again once it leaves.
    const bool nimi = kohde == txtMyyjanNimi();
    if ((nimi || kohde == txtMyyjanNumero()) && tapahtuma->type() == QEvent::FocusIn)
        (nimi ? cmdHaeNimella() : cmdHaeNumerolla())->setDefault(true);
    if ((nimi || kohde == txtMyyjanNumero()) && tapahtuma->type() == QEvent::FocusOut) cmdOK()->setDefault(true);
    return MyyjanValitsin::eventFilter(kohde, tapahtuma);
}
