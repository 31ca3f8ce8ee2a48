/*
 * Checks, converts and groups payment references, and fills account or BIC fields of a recordset
 * from its IBANs. In the conversions onRFviite decides whether a reference is converted or passed
 * through. The check digit of the Finnish form comes from ViitteenTarkiste, the digits of the RF
 * form from a remainder by 97. The two recordset routines share one loop, taytaIBANista, and
 * differ in the function that turns an account number into the field's value.
 */
#include "dormant/sepa_viitteet.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <functional>

namespace dormant {

namespace {

const QString kRF = QStringLiteral("RF");
constexpr const char* kModule = "SEPA.bas";

// Capitals at the very start only: neither "rf11" nor a leading space counts.
bool onRFviite(const QString& viite)
{
    return viite.startsWith(kRF);
}

// The characters laid into "&&&&& &&&&& &&&&& &&&&&" from the right: the pattern's blanks always
// print, its empty places print nothing, and what the pattern cannot hold goes in front.
QString viisikkoryhmina(const QString& viite)
{
    // The blanks print even with nothing to their left: "1232" comes out with three spaces before
    // it. A reference of 22 characters fills the 20 places, and its first two go in front without
    // a blank, making a first block of seven.
    static const QString kKuvio = QStringLiteral("&&&&& &&&&& &&&&& &&&&&");
    QString tulos;
    qsizetype jaljella = viite.size();
    for (qsizetype i = kKuvio.size() - 1; i >= 0; --i) {
        if (kKuvio[i] == u' ')
            tulos.prepend(u' ');
        else if (jaljella > 0)
            tulos.prepend(viite[--jaljella]);
    }
    return viite.left(jaljella) + tulos;
}

using Tayttaja = std::function<QString(const QString& konetili)>;

void taytaIBANista(jet::Recordset& rs, const QString& ibanKentta, const QString& kohde, const Tayttaja& tayta)
{
    if (rs.recordCount() == 0) return;
    ui::BusyCursor odota;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!vb::Trim(rs.value(kohde).toString()).isEmpty()) continue;
        // The country code and check digits are cut off first, then the spaces: "FI21 1234 5600
        // 0007 85" gives "12345600000785".
        const QString konetili = fe_IlmanValilyonteja(rs.value(ibanKentta).toString().mid(4));
        rs.edit();
        rs.setValue(kohde, tayta(konetili));
        rs.update();
    }
}

}  // namespace

QString ViitteenTarkiste(const QString& viite)
{
    return trapped(5007, "sepa.bas", "ViitteenTarkiste", QString(), [&] { return fe_ViitteenTarkiste(viite); });
}

QString rf_FIviiteRFviitteesta(const QString& viite)
{
    return trapped(9536, kModule, "rf_FIviiteRFviitteesta", QString(), [&] {
        const QString runko = fe_IlmanValilyonteja(viite).mid(4);
        // For "RF11 1232" the body is "1232". The digit for "123" is worked out as 3*7 + 2*3 + 1*1
        // = 28, which needs 2 to reach 30, and 2 is the last character, so the body is returned.
        // An empty result from a failed ViitteenTarkiste gives "x" too.
        if (runko.isEmpty() || ViitteenTarkiste(runko.chopped(1)) != runko.right(1)) return QStringLiteral("x");
        return runko;
    });
}

bool rf_TarkistaRFviite(QString& viite)
{
    return trapped(9535, kModule, "rf_RFviiteFIviitteesta", false, [&] {
        viite = fe_IlmanValilyonteja(viite);
        if (viite.size() < 5) return false;
        const QString runko = viite.mid(4);
        // The suffix is R as 27, F as 15 and 00 in the place of the check digits. For the body
        // "1232" the number 1232271500 leaves 87, and 98 - 87 = 11, so "RF111232" passes. Without
        // a remainder the answer is false.
        const auto jaannos = remainderBy97(lettersAsNumbers(runko + QStringLiteral("271500")));
        return jaannos && viite == kRF + checkDigitsFor(*jaannos) + runko;
    });
}

QString rf_RFviitteena(QString& viite)
{
    return trapped(9537, kModule, "rf_RFviitteena", QString(), [&] {
        return onRFviite(viite) ? viite : rf_RFviiteFIviitteesta(viite);
    });
}

QString rf_FIviitteena(const QString& viite)
{
    return trapped(9538, kModule, "rf_FIviitteena", QString(), [&] {
        return onRFviite(viite) ? rf_FIviiteRFviitteesta(viite) : viite;
    });
}

bool rf_SisaltaaKirjaimia(const QString& viite)
{
    return trapped(9539, kModule, "rf_SisaltaaKirjaimia", false, [&] {
        // A space counts as a non-digit too; an empty reference gives false.
        return std::any_of(viite.begin(), viite.end(), [](QChar c) { return c < u'0' || c > u'9'; });
    });
}

QString rf_ViiteRyhmina(QString& viite)
{
    return trapped(9546, kModule, "rf_ViiteRyhmina", QString(), [&] {
        viite = fe_IlmanValilyonteja(viite);
        return onRFviite(viite) ? fe_ryhmittele(viite, 4) : viisikkoryhmina(viite);
    });
}

void SEPA_IBANista_Tilikenttaan(jet::Recordset& rs, const QString& ibanKentta, const QString& tiliKentta)
{
    trapped(6026, "SEPA", "SEPA_IBANista_Tilikenttaan",
            [&] { taytaIBANista(rs, ibanKentta, tiliKentta, [](const QString& tili) { return fe_selvatili(tili); }); });
}

void SEPA_IBANista_BICkenttaan(jet::Recordset& rs, const QString& ibanKentta, const QString& bicKentta)
{
    trapped(6627, "SEPA", "SEPA_IBANista_Tilikenttaan",
            [&] { taytaIBANista(rs, ibanKentta, bicKentta, [](const QString& tili) { return fe_BIC(tili, 0); }); });
}

}  // namespace dormant
