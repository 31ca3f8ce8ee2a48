#include "payments/maksutiedosto.h"

#include "core/globals.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"

#include <QFileInfo>

MaksutiedostoKaynnissa::MaksutiedostoKaynnissa()
{
    gMaksutiedostoKaynnissa = true;
}

MaksutiedostoKaynnissa::~MaksutiedostoKaynnissa()
{
    gMaksutiedostoKaynnissa = false;
}

bool vertailupaivaKelpaa(const QString& pvm, const QString& otsikko)
{
    if (!vb::IsDate(pvm)) {
        ui::MsgBox(QStringLiteral("Anna eräpäivä"), ui::vbInformation, otsikko);
        return false;
    }
    const int vuosi = vb::CDate(pvm).date().year();
    if ((vuosi < 1900 || vuosi > 2900)
        && ui::MsgBox(QStringLiteral("Onko vertailupäivän vuosiluku %1 oikein?").arg(vuosi),
                      ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Tarkista vuosiluku"))
            == ui::vbNo) {
        return false;
    }
    const auto& tarkistus = lmpKytkennat().tarkistaPvmEro;
    return !tarkistus || tarkistus(pvm, QStringLiteral("suoritus"));
}

MaksutiedostonKohde maksutiedostonKohde(const QString& tiedosto, const QString& otsikko)
{
    if (!QFileInfo::exists(os::nativePath(tiedosto))) return MaksutiedostonKohde::Uusi;
    const int kysymys = ui::vbYesNo | ui::vbInformation;
    if (ui::MsgBox(
            QStringLiteral("Tiedosto ") + tiedosto + QStringLiteral(" on jo levyllä. Tallennetaanko vanhan päälle?"),
            kysymys, otsikko)
        == ui::vbYes) {
        return MaksutiedostonKohde::Korvataan;
    }
    if (ui::MsgBox(QStringLiteral("Tallennetaanko tiedoston ") + tiedosto + QStringLiteral(" jatkeeksi?"), kysymys,
                   otsikko)
        == ui::vbYes) {
        return MaksutiedostonKohde::Jatketaan;
    }
    return MaksutiedostonKohde::Peruttu;
}

void kysyJaTallennaMaksut(const QString& vertailupaiva, const QStringList& maksetut, const NaytetytMaksut& luetut)
{
    if (ui::MsgBox(QStringLiteral("Tallennetaanko maksut?"), ui::vbYesNo) != ui::vbYes) return;
    NaytetytMaksut tiedostossa;
    for (const QString& rivi : maksetut) tiedostossa.insert(rivi, luetut.value(rivi));
    TallennaMaksutLmp(vertailupaiva, tiedostossa);
    const auto& suljeLista = lmpKytkennat().suljeRuudulleMaksulista;
    if (suljeLista) suljeLista();
}
