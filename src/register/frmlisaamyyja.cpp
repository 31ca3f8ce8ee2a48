#include "register/frmlisaamyyja.h"

#include "common/pankkitilit.h"
#include "core/errortrap.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "register/koastuote.h"
#include "register/tilitaydennys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

const char* const lomakkeenNimi = "frmLisaaMyyja";

}  // namespace

void frmLisaaMyyja::nayta(QWidget* laskunsyotto)
{
    frmLisaaMyyja dialogi(laskunsyotto);
    dialogi.exec();
}

frmLisaaMyyja::frmLisaaMyyja(QWidget* laskunsyotto)
    : MyyjaDialogi(laskunsyotto, QString::fromUtf8(lomakkeenNimi), QStringLiteral("Myyjän lisääminen"),
                   {{210, 750, 1515, 240}, {1890, 690, 2730, 300}})
{
    Form_Load();
}

void frmLisaaMyyja::Form_Load()
{
    trapped(0, lomakkeenNimi, "Form_Load", [this] {
        rakennaLaatikot();
        taytaLaskunsyotosta();
        ehdotettuNumero_ = VapaaMyyjanumero(Myyjakortisto(), myyjataulu(), QStringLiteral("Numero"));
        asetaLaatikko(numero, ehdotettuNumero_);
        for (int kentta : {myyjakentta::tili, myyjakentta::iban})
            if (laatikko(kentta)) laatikko(kentta)->installEventFilter(this);
    });
}

bool frmLisaaMyyja::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (tapahtuma->type() == QEvent::FocusOut) {
        for (int kentta : {myyjakentta::tili, myyjakentta::iban})
            if (kohde == laatikko(kentta)) Text1_LostFocus(kentta);
    }
    return MyyjaDialogi::eventFilter(kohde, tapahtuma);
}

void frmLisaaMyyja::Text1_LostFocus(int kentta)
{
    trapped(0, lomakkeenNimi, "Text1_LostFocus", [&] {
        Pankkitiedot tiedot{laatikonTeksti(myyjakentta::pankki), laatikonTeksti(myyjakentta::tili),
                            laatikonTeksti(myyjakentta::iban), laatikonTeksti(myyjakentta::bic)};
        taydennaKortilla(kentta, tiedot);
        asetaLaatikko(myyjakentta::pankki, tiedot.pankki);
        asetaLaatikko(myyjakentta::tili, tiedot.tili);
        asetaLaatikko(myyjakentta::iban, tiedot.iban);
        asetaLaatikko(myyjakentta::bic, tiedot.bic);
    });
}

void frmLisaaMyyja::cmdOK_Click()
{
    trapped(0, lomakkeenNimi, "cmdOK_Click", [this] {
        ui::BusyCursor odota;
        QCoreApplication::processEvents();
        if (laatikonTeksti(myyjakentta::tili).trimmed().isEmpty())
            asetaLaatikko(myyjakentta::tili,
                          fe_selvatili(laatikonTeksti(myyjakentta::iban).mid(4).remove(QLatin1Char(' '))));
        asetaLaatikko(numero, tallennaRivi());
        palautaLaskunsyottoon();
        accept();
    });
}

QString frmLisaaMyyja::tallennaRivi()
{
    jet::Database kanta = avaaMyyjakortisto();
    const auto rs = kanta.openRecordset(myyjataulu(), jet::RecordsetType::Dynaset);
    rs->addNew();
    kirjoitaRiviin(*rs);
    if (laatikonTeksti(numero) == ehdotettuNumero_)
        return tallennaVapaaMyyjanumero(*rs, myyjataulu(), QStringLiteral("Numero"));
    rs->update();
    return laatikonTeksti(numero);
}

void frmLisaaMyyja::palautaLaskunsyottoon() const
{
    laskunsyotto().asetaTeksti(QStringLiteral("txtMyyjanNimi"), laatikonTeksti(nimi));
    laskunsyotto().asetaMyyjanumero(laatikonTeksti(numero));
    laskunsyotto().asetaTeksti(QStringLiteral("txtPankki"), laatikonTeksti(myyjakentta::pankki));
    laskunsyotto().asetaTeksti(QStringLiteral("txtIBAN"), laatikonTeksti(myyjakentta::iban));
    laskunsyotto().asetaTeksti(QStringLiteral("txtBIC"), laatikonTeksti(myyjakentta::bic));
    laskunsyotto().asetaTeksti(QStringLiteral("txtTili"), laatikonTeksti(myyjakentta::tili));
    laskunsyotto().asetaTeksti(QStringLiteral("txtSelostus"), laatikonTeksti(selostus));
    valitseTilipohja();
}
