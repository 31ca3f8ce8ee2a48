/*
 * Builds the SEPA payment table from the marked open items, stopping at the first row whose IBAN
 * fails the check. The three public forms differ only in where the open items come from and
 * whether the caller also wants the rows; they all lead to one trapped call of teeMaksulista. That
 * call is given a callback that checks a row's IBAN and then, if asked, gathers the row.
 */
#include "payments/sepa.h"

#include "common/iban.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "payments/maksulista.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"

#include <QSet>

namespace {

// Every row of a built table has a valid IBAN: the first one without stops the build. An IBAN
// found valid is not checked again for another row.
bool ibanKelpaa(const MerkittyLasku& lasku, QSet<QString>& kelvolliset)
{
    // A null IBAN becomes empty text and takes the same check as a stored one.
    const QString tallennettu = lasku.iban.isNull() ? QString() : lasku.iban.toString();
    if (kelvolliset.contains(tallennettu)) return true;
    if (fe_TarkistaIBAN(fe_IlmanValilyonteja(tallennettu))) {
        // The key is the text as stored, spaces included, so one account spelled in two ways is
        // checked once for each spelling.
        kelvolliset.insert(tallennettu);
        return true;
    }
    const QChar lf = u'\n';
    ui::MsgBox(QStringLiteral("SEPA-maksutiedostoa ei voi muodostaa, koska mm. ") + lf + QStringLiteral("Myyjän ")
               + lasku.myyjanNimi() + lf + QStringLiteral("laskussa nro ")
               + lasku.laskunnumero() + lf + QStringLiteral("oleva IBAN ")
               + tallennettu + lf + QStringLiteral("ei ole kelvollinen.") + lf + lf
               + QStringLiteral("Etsi virheelliset IBANit valinnalla muokkaa / tarkasta IBAN tilinumerot") + lf
               + QStringLiteral("Etsi puuttuvat IBANit valinnalla muokkaa / Etsi seuraava, josta puuttuu IBAN") + lf);
    return false;
}

// The caller takes True for a complete table, so a failure gives False after its report.
bool sepaTaulu(const jet::Recordset* avoimet, const QString& vertailupaiva, TaulunRivit* rivit = nullptr,
               const Rivinvalinta& mukaan = {})
{
    return trapped(9136, "SEPA", "TeeSEPAmaksulistaTaulu", false, [&] {
        // Lives for one build only, so an IBAN corrected between two runs is checked afresh.
        QSet<QString> kelvolliset;
        if (rivit) rivit->varaaTilaa(avoimet);
        return teeMaksulista(
            avoimet, vertailupaiva, Maksulistalaji::Sepa,
            [&](const MerkittyLasku& lasku) {
                // The check comes before the gathering, so a refused row never enters rivit; rows
                // gathered before it stay there, and the result must be looked at first.
                if (!ibanKelpaa(lasku, kelvolliset)) return false;
                if (rivit) rivit->lisaa(lasku);
                return true;
            },
            mukaan, rivit ? &rivit->kirjoitetut : nullptr);
    });
}

}  // namespace

bool TeeSEPAmaksulistaTaulu(const QString& vertailupaiva)
{
    return sepaTaulu(gAvoimetRs.get(), vertailupaiva);
}

bool TeeSEPAmaksulistaTaulu(const jet::Recordset& avoimet, const QString& vertailupaiva)
{
    return sepaTaulu(&avoimet, vertailupaiva);
}

bool TeeSEPAmaksulistaTaulu(const QString& vertailupaiva, TaulunRivit& rivit, const Rivinvalinta& mukaan)
{
    return sepaTaulu(gAvoimetRs.get(), vertailupaiva, &rivit, mukaan);
}
