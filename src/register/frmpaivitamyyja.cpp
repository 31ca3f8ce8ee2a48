#include "register/frmpaivitamyyja.h"

#include "core/errortrap.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"

#include <QLineEdit>

namespace {

const char* const lomakkeenNimi = "frmPaivitaMyyja";

std::shared_ptr<jet::Recordset> myyjanRivi(jet::Database& kanta, const QString& numero, jet::RecordsetType tyyppi)
{
    return kanta.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Numero = ?").arg(myyjataulu()), tyyppi,
                               {numero});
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
        const auto rs =
            myyjanRivi(kanta, laskunsyotto().teksti(QStringLiteral("txtMyyjanNumero")), jet::RecordsetType::Snapshot);
        if (!rs->hasCurrentRecord()) return false;
        for (int kentta = 0; kentta < rs->fieldCount(); ++kentta) asetaLaatikko(kentta, rs->value(kentta).toString());
        taytaLaskunsyotosta();
        asetaLaatikko(numero, laskunsyotto().teksti(QStringLiteral("txtMyyjanNumero")));
        laatikko(numero)->setEnabled(false);
        return true;
    });
}

void frmPaivitaMyyja::cmdOK_Click()
{
    trapped(0, lomakkeenNimi, "cmdOK_Click", [this] {
        ui::BusyCursor odota;
        jet::Database kanta = avaaMyyjakortisto();
        const auto rs = myyjanRivi(kanta, laatikonTeksti(numero), jet::RecordsetType::Dynaset);
        if (!rs->hasCurrentRecord()) {
            ui::MsgBox(QStringLiteral("Myyjää numerolla ") + laatikonTeksti(numero)
                       + QStringLiteral(" ei löydy kortistosta. Tietoja ei tallennettu."));
            return;
        }
        rs->edit();
        kirjoitaRiviin(*rs);
        rs->update();
        palautaPerustiedot();
        accept();
    });
}
