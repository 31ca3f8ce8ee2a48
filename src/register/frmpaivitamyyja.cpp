#include "register/frmpaivitamyyja.h"

#include "core/errortrap.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QLineEdit>

namespace {

const char* const lomakkeenNimi = "frmPaivitaMyyja";

std::shared_ptr<jet::Recordset> myyjanRivi(jet::Database& kanta, const QString& numero)
{
    return kanta.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Numero = ?").arg(myyjataulu()),
                               jet::RecordsetType::Dynaset, {numero});
}

}  // namespace

void frmPaivitaMyyja::nayta(QWidget* laskunsyotto)
{
    frmPaivitaMyyja dialogi(laskunsyotto);
    if (dialogi.ladattu_) dialogi.exec();
}

frmPaivitaMyyja::frmPaivitaMyyja(QWidget* laskunsyotto)
    : MyyjaDialogi(laskunsyotto, QString::fromUtf8(lomakkeenNimi), QStringLiteral("Myyjän tietojen päivittäminen"),
                   {{450, 870, 1515, 240}, {2115, 810, 2925, 300}})
{
    ladattu_ = Form_Load();
}

bool frmPaivitaMyyja::Form_Load()
{
    return trapped(0, lomakkeenNimi, "Form_Load", false, [this] {
        rakennaLaatikot();
        jet::Database kanta = avaaMyyjakortisto();
        rivi_ = myyjanRivi(kanta, laskunsyotto().teksti(QStringLiteral("txtMyyjanNumero")));
        if (!rivi_->hasCurrentRecord()) return false;
        naytaRivi(false);
        taytaLaskunsyotosta();
        asetaLaatikko(numero, laskunsyotto().teksti(QStringLiteral("txtMyyjanNumero")));
        laatikko(numero)->setEnabled(false);
        return true;
    });
}

void frmPaivitaMyyja::naytaRivi(bool pidaMuutetut)
{
    QStringList tekstit;
    for (int kentta = 0; kentta < rivi_->fieldCount(); ++kentta) {
        tekstit.append(rivi_->value(kentta).toString());
        if (!pidaMuutetut || laatikonTeksti(kentta) == naytetyt_.value(kentta)) asetaLaatikko(kentta, tekstit.last());
    }
    naytetyt_ = tekstit;
}

void frmPaivitaMyyja::cmdOK_Click()
{
    trapped(0, lomakkeenNimi, "cmdOK_Click", [this] {
        ui::BusyCursor odota;
        try {
            rivi_->edit();
            kirjoitaRiviin(*rivi_);
            rivi_->update();
        } catch (const vb::Error& virhe) {
            if (virhe.number() == jet::errRecordDeleted) {
                ui::MsgBox(QStringLiteral("Myyjää numerolla ") + laatikonTeksti(numero)
                           + QStringLiteral(" ei löydy kortistosta. Tietoja ei tallennettu."));
                return;
            }
            if (virhe.number() == jet::errChangedByAnother) naytaRivi(true);
            throw;
        }
        palautaPerustiedot();
        accept();
    });
}
