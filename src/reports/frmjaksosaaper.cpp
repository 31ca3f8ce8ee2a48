#include "reports/frmjaksosaaper.h"

#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QLineEdit>

namespace {

const QString alkuEsimerkki = QStringLiteral("esim. 1.5.2023");
const QString loppuEsimerkki = QStringLiteral("esim. 31.5.2023");

}  // namespace

frmJaksoSaapEr::frmJaksoSaapEr()
    : Raporttijakso(QStringLiteral("frmJaksoSaapEr"), QString()),
      txtErapAlku_(ui::control<QLineEdit>(this, QStringLiteral("txtErapAlku"))),
      txtErapLoppu_(ui::control<QLineEdit>(this, QStringLiteral("txtErapLoppu")))
{
    rivi(QStringLiteral("lblAlku"), QStringLiteral("Laskun päivä on välillä"), txtAlku(), alkuEsimerkki);
    rivi(QStringLiteral("lblLoppu"), QStringLiteral("ja"), txtLoppu(), loppuEsimerkki);
    rivi(QStringLiteral("lblErapAlku"), QStringLiteral("Eräpäivä on välillä"), txtErapAlku_, alkuEsimerkki);
    rivi(QStringLiteral("lblErapLoppu"), QStringLiteral("ja"), txtErapLoppu_, loppuEsimerkki);
    seuraa(txtErapAlku_, 5004, "txtErapAlku_Change");
    seuraa(txtErapLoppu_, 5005, "txtErapLoppu_Change");
    otsikkorivi();
    kokoa();
    // The title box was made before the due-date boxes.
    ui::tabOrder({txtAlku(), txtLoppu(), txtErapAlku_, txtErapLoppu_, txtOtsikko()});
}

QList<QLineEdit*> frmJaksoSaapEr::paivakentat() const
{
    return {txtAlku(), txtLoppu(), txtErapAlku_, txtErapLoppu_};
}

QString frmJaksoSaapEr::paivavirhe() const
{
    return QStringLiteral("Anna jaksojen alkamis- ja päättymispäivät esim. muodossa 14.5.2001");
}

QString frmJaksoSaapEr::rakennettuOtsikko() const
{
    return QStringLiteral("Saapuneet ") + txtAlku()->text() + QStringLiteral(" - ") + txtLoppu()->text()
        + QStringLiteral(", erääntyvät ") + txtErapAlku_->text() + QStringLiteral(" - ") + txtErapLoppu_->text();
}

void frmJaksoSaapEr::hyvaksytty()
{
    Raporttijakso::hyvaksytty();
    gErapAlku = vb::CDate(txtErapAlku_->text()).date();
    gErapLoppu = vb::CDate(txtErapLoppu_->text()).date();
}
