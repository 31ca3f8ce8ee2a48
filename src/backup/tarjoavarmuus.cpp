/*
 * Holds the two settings for backups on leaving a company and makes the automatic copy. Each
 * setting is read from files of the data root when first asked for and then answered from memory;
 * a setter replaces only the value in memory, and one called before the first read keeps the load
 * step from running. The copy takes its base folder from the second setting, picks the target by
 * date, refuses an overlap, and holds the company's files before copying into the caller's run.
 */
#include "backup/tarjoavarmuus.h"

#include "backup/euroyht2.h"
#include "backup/varmuusyhteinen.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "core/vaihto.h"
#include "platform/resettable.h"
#include "platform/vb/datetime.h"

#include <QDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kysyVarmuusNimi = QStringLiteral("chkKysyVarmuus");
const QString teeAutomaattinenNimi = QStringLiteral("chkTeeAutomaattinenVarmuuskopio");
const QString hakemistoonNimi = QStringLiteral("txtHakemistoon");

// A check box's value in a form-values file.
bool ruksattu(const QString& arvo)
{
    // The comparison is exact, so "0", "true" in small letters and other texts count as unticked.
    // Callers test for an empty value first, since that means nothing was saved.
    return arvo == QLatin1String("1") || arvo == QLatin1String("True") || arvo == QLatin1String("Tosi");
}

bool lueKysytaanko()
{
    bool kysytaan = fe_LueEnsimmainenRivi(varmuusTiedosto()) != QLatin1String("ei");
    const QString tallennettu = fe_LueAsetus(varmkysyTiedosto(), {}, kysyVarmuusNimi);
    if (!tallennettu.isEmpty()) kysytaan = ruksattu(tallennettu);
    if (core::isCloudMode()) {
        kysytaan = false;
        // The file is written as well as the answer changed, so the saved value agrees with the
        // forced one.
        se_KirjoitaTiedosto(varmkysyTiedosto(), kysyVarmuusNimi + QStringLiteral(" = 0"));
    }
    return kysytaan;
}

AutomaattinenVarmuus lueAutomaattinen()
{
    AutomaattinenVarmuus asetus;
    const QString tehdaan = fe_LueAsetus(varmautoTiedosto(), {}, teeAutomaattinenNimi);
    if (!tehdaan.isEmpty()) asetus.tehdaan = ruksattu(tehdaan);
    asetus.hakemistoon = fe_LueAsetus(varmautoTiedosto(), {}, hakemistoonNimi);
    if (asetus.hakemistoon.isEmpty()) asetus.hakemistoon = levyjuurenKansio(QStringLiteral("kelviovarmuus"));
    if (core::isCloudMode()) {
        asetus.tehdaan = false;
        se_KirjoitaTiedosto(varmuusTiedosto(), QStringLiteral("ei"));
    }
    return asetus;
}

std::optional<bool>& kysytaanko()
{
    // An empty optional means "not read yet", which a plain bool could not tell from a setting
    // that was read as false.
    static platform::Resettable<std::optional<bool>> arvo;
    return *arvo;
}

std::optional<AutomaattinenVarmuus>& automaattinen()
{
    static platform::Resettable<std::optional<AutomaattinenVarmuus>> arvo;
    return *arvo;
}

}  // namespace

bool kysytaankoVarmuus()
{
    if (!kysytaanko()) kysytaanko() = lueKysytaanko();
    return *kysytaanko();
}

void asetaKysytaankoVarmuus(bool kysytaan)
{
    kysytaanko() = kysytaan;
}

AutomaattinenVarmuus automaattinenVarmuus()
{
    if (!automaattinen()) automaattinen() = lueAutomaattinen();
    return *automaattinen();
}

void asetaAutomaattinenVarmuus(const AutomaattinenVarmuus& asetus)
{
    automaattinen() = asetus;
}

QString varmuusTiedosto()
{
    return gJuurenPolku + QStringLiteral("varmuus.oma");
}

QString varmkysyTiedosto()
{
    return gJuurenPolku + QStringLiteral("varmkysy.oma");
}

QString varmautoTiedosto()
{
    return gJuurenPolku + QStringLiteral("varmauto.oma");
}

QString automaattisenVarmuudenKohde(const QString& perushakemisto, const QDate& paiva)
{
    const QString loppu = juurenKansionNimi() + kansionNimi(gYrityksenHakemisto);
    const QString erotin(QDir::separator());
    // On 5 March 2024 the first copy goes under "202403" and a later one that month under "05".
    // The existence test covers the whole path down to the company, so each company gets its own
    // month copy. Day folders carry no month, so "05" is used again in later months.
    const QString kuukausi = perushakemisto + erotin + paiva.toString(QStringLiteral("yyyyMM")) + loppu;
    if (fe_OnkoHakemisto(kuukausi)) return perushakemisto + erotin + paiva.toString(QStringLiteral("dd")) + loppu;
    return kuukausi;
}

void kopioiAutomaattisesti(Kopiointiajo& ajo)
{
    const QString lahde = ilmanLoppuerottimia(gYrityksenHakemisto);
    const QString kohde = automaattisenVarmuudenKohde(automaattinenVarmuus().hakemistoon, vb::Date());
    if (osuuAineistoon(kohde, lahde)) {
        kerroKopioinnistaItsensaPaalle();
        return;
    }
    // The holds live until the function returns, so they cover the whole copy. When they cannot be
    // had, nothing is copied.
    std::vector<std::unique_ptr<Tiedostovaihto>> pito;
    if (!pidaYrityksenTiedostot(lahde, Vaihtotyo::Varmuuskopiointi, pito)) return;
    se_LuoHaketKopTstot(ajo, lahde, kohde, {}, {}, {});
}
