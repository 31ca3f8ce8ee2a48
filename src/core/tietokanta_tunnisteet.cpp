// The next free identifiers of the ledger and the repair of empty ones.
#include "core/tietokanta.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/own_indexes.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/numbers.h"

#include <algorithm>

namespace {

// Works out the next free identifiers of the ledger as the largest one in use plus one, and fills
// in empty ones in a ledger the user picks. The lookups in the anonymous namespace take an open
// database and are reached in two ways: through vapaa, which opens the ledger itself and traps
// failures, or through the overloads that run on the caller's database and let failures rise.
// Voucher numbers can also come from counter files in the company folder, which the lookups read
// but do not advance; the caller stores the new value with kirjaaTositelaskuri. The repair does
// its counting and numbering inside one write transaction and tells the user about leftovers after
// the commit.
const char* const moduuli = "Tietokanta";
const QString ostolaskut = QStringLiteral("Ostolaskut");
const QString tiliointirivit = QStringLiteral("Tiliöintirivit");

// A save numbers its rows after the largest ids, which these indexes give however large the
// ledger grows.
[[maybe_unused]] const bool tunnisteidenIndeksit =
    jet::keepNumberIndex(QStringLiteral("laskuntunniste"), ostolaskut, QStringLiteral("Laskuntunniste"))
    && jet::keepNumberIndex(QStringLiteral("reskontratunniste"), ostolaskut, QStringLiteral("Reskontratunniste"));

QString lukuTekstina(double luku)
{
    return vb::invariantNumberText(luku);
}

// The outer parentheses matter: taydennaLaskuntunnisteet appends an AND, which would otherwise
// bind to the second half of the Or alone and let through filled or wrongly matched rows.
QString tyhjaEhto(const QString& kentta)
{
    return QStringLiteral("(%1 Is Null Or %1 = '')").arg(kentta);
}

// The largest identifier read as the number at its start; empty identifiers and an empty table
// count as 0 (Val gives 0 for Null too).
double suurin(jet::Database& kanta, const QString& taulu, const QString& kentta, bool vainArvolliset = false)
{
    if (!vainArvolliset) return kanta.largestNumber(taulu, kentta).value_or(0);
    const QString sarake = kanta.quotedField(taulu, kentta);
    // Val makes the comparison numeric, so "10" beats "9" and "12a" counts as 12. The condition
    // drops Null as well as empty texts, since a comparison with Null is not true. With no rows
    // left Max gives one row holding Null, which becomes 0 below.
    const QString lause = QStringLiteral("SELECT Max(Val(%1)) FROM %2 WHERE %1 <> ''").arg(sarake, kanta.quotedTable(taulu));
    const QVariant arvo = kanta.openRecordset(lause, jet::RecordsetType::Snapshot)->value(0);
    return arvo.isNull() ? 0 : arvo.toDouble();
}

// A largest value of 41 gives "42"; a column without values gives 0 and so "1".
QString suurinPlusYksi(jet::Database& kanta, const QString& kentta, bool vainArvolliset)
{
    return lukuTekstina(suurin(kanta, ostolaskut, kentta, vainArvolliset) + 1);
}

// No separator is added here, so gYrityksenHakemisto has to end with one.
QString yrityksenTiedosto(const QString& nimi)
{
    return gYrityksenHakemisto + nimi;
}

// The setting is compared as text: any value but "True", an unset one included, selects the
// counter file in tositenumero.
bool suurinKaytettyPlusYksi()
{
    return gPT(QStringLiteral("optLaskTosnoSuurinPlus1")) == QLatin1String("True");
}

QString laskuntunniste(jet::Database& kanta)
{
    return suurinPlusYksi(kanta, QStringLiteral("Laskuntunniste"), false);
}

QString reskontratunniste(jet::Database& kanta)
{
    return suurinPlusYksi(kanta, QStringLiteral("Reskontratunniste"), false);
}

QString maksueranumero(jet::Database& kanta)
{
    return suurinPlusYksi(kanta, QStringLiteral("Maksueränumero"), true);
}

// Both sources are rounded to a whole number before the step, so 1207 in either gives "1208" and a
// missing counter file gives "1". The ledger is not consulted when the counter file is the source.
QString tositenumero(jet::Database& kanta)
{
    const double edellinen = suurinKaytettyPlusYksi()
        ? vb::Round(suurin(kanta, ostolaskut, QStringLiteral("Tositenumero"), true))
        : tositelaskurinArvo();
    return tositeTekstina(seuraavaTosite(edellinen));
}

// Being noreturn lets tositelaskurinArvo end in its catch block without a value to return.
[[noreturn]] void eiSeuraavaaTositetta(const QString& tosite)
{
    throw vb::Error(6, QStringLiteral("Tositenumero %1 on niin suuri, ettei seuraavaa numeroa voi antaa. "
                                      "Kirjoita tositenumero itse.")
                           .arg(tosite));
}

// Unlike tositenumero this asks no setting: a first line in the counter file wins, and the
// ledger's largest number is used when that line is empty. A line "88" gives "89" even if the
// ledger holds a larger number.
QString suorituksenTositenumero(jet::Database& kanta)
{
    const QString laskuri = fe_LueEnsimmainenRivi(yrityksenTiedosto(suorituksenTositelaskuri));
    if (!laskuri.isEmpty()) return lukuTekstina(vb::Val(laskuri) + 1);
    return suurinPlusYksi(kanta, QStringLiteral("Suorituksen tositenumero"), true);
}

using Haku = QString (*)(jet::Database&);

// The lookup opens the file read-only and so reserves nothing: a second call before the row is
// stored gives the same number. The empty QString is the answer after a trapped failure.
QString vapaa(int paikka, const char* rutiini, const QString& tietokanta, Haku haku)
{
    return trapped(paikka, moduuli, rutiini, QString(), [&] {
        jet::Database kanta = jet::Database::open(os::nativePath(tietokanta), jet::OpenMode::ReadOnly);
        return haku(kanta);
    });
}

// ---- repair ----------------------------------------------------------------------------------

QString valitseKorjattava()
{
    return valitseKvoTiedosto(QStringLiteral("Taydennä tunnisteet"), gJuurenPolku,
                              QStringLiteral("Ostoreskontrat (*.kvo)|*.kvo||"));
}

// A dynaset, because the repair edits the rows through this recordset; the snapshot in suurin is
// just read.
std::shared_ptr<jet::Recordset> tyhjat(jet::Database& kanta, const QString& taulu, const QString& kentta)
{
    return kanta.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                   .arg(kanta.quotedTable(taulu), tyhjaEhto(kanta.quotedField(taulu, kentta))),
                               jet::RecordsetType::Dynaset);
}

// Runs its query anew on every call, so a count taken after the repair shows what is still empty.
int tyhjiaKpl(jet::Database& kanta, const QString& taulu, const QString& kentta)
{
    return tyhjat(kanta, taulu, kentta)->recordCount();
}

void asetaTunniste(jet::Recordset& rs, const QString& kentta, const QString& tunniste)
{
    rs.edit();
    rs.setValue(kentta, tunniste);
    rs.update();
}

// Numbering starts above the largest identifier of both tables, so one that survives only in the
// postings is not given to another invoice: with 40 in the invoices and 42 in the postings the
// first empty invoice gets 43. That number also goes to the first posting with an empty identifier
// and the same Summa. One posting at most is filled per invoice; others stay empty for the count
// at the end.
void taydennaLaskuntunnisteet(jet::Database& kanta)
{
    const QString kentta = QStringLiteral("Laskuntunniste");
    double laskuri = std::max(suurin(kanta, ostolaskut, kentta), suurin(kanta, tiliointirivit, kentta));
    const auto laskut = tyhjat(kanta, ostolaskut, kentta);
    const auto viennit = tyhjat(kanta, tiliointirivit, kentta);
    const QString vientiehto = tyhjaEhto(kentta) + QStringLiteral(" AND Summa = ");
    for (; !laskut->eof(); laskut->moveNext()) {
        const QString tunniste = lukuTekstina(++laskuri);
        const double summa = laskut->value(QStringLiteral("Summa")).toDouble();
        asetaTunniste(*laskut, kentta, tunniste);
        // For a sum of 120.5 the criterion ends in "Summa = 120.5". A Null sum reads as 0 and so
        // looks for a posting of 0.
        viennit->findFirst(vientiehto + vb::invariantNumberText(summa));
        if (!viennit->noMatch()) asetaTunniste(*viennit, kentta, tunniste);
    }
}

// Postings play no part here. With 7 as the largest, the empty rows get 8, 9 and so on, in the
// order the recordset gives them.
void taydennaReskontratunnisteet(jet::Database& kanta)
{
    const QString kentta = QStringLiteral("Reskontratunniste");
    double laskuri = suurin(kanta, ostolaskut, kentta);
    const auto rivit = tyhjat(kanta, ostolaskut, kentta);
    for (; !rivit->eof(); rivit->moveNext()) asetaTunniste(*rivit, kentta, lukuTekstina(++laskuri));
}

void kerroKasinTaydennettavat(int kpl)
{
    ui::MsgBox(QStringLiteral("Tiliöintirivit-taulukkoon ei löytynyt\nsopivia laskuntunnisteita ")
               + QString::number(kpl)
               + QStringLiteral(":lle tapahtumalle.\n"
                                "Jos käytät tiliöintiä ja tarvitset ostolasku- ja suorituspäiväkirjoja,\n"
                                "voit mennä itse muokkaamaan tiliöintirivejä seuraavasti seuraavasti:\n"
                                "(1) Valitse Työvaihe|Myyjäkortisto\n"
                                "(2) Valitse Tiedosto|Avaa kortisto\n"
                                "(3) Suljenko nykyisen kortiston, valitse kyllä\n"
                                "(4) Avaa yrityksen tietokanta, esimerkiksi c:\\talma\\firma\\firma.kvo\n"
                                "(5) Avaa Tiliöintirivit-taulukko\n"
                                "(6) Selaa kunnes löydät tyhjät laskuntunnisteet\n"
                                "(7) Täydennä sinne oikeat laskuntunnisteet. Ne voit löytää katsomalla "
                                "kaikkia reskontratapahtumia ja sieltä laskuntunnisteita tai voit "
                                "poistaa ko. tiliöintirivit kokonaan."));
}

}  // namespace

// Without an argument the open company's ledger is used; an empty text passed in is not replaced
// by it.
QString VapaaReskontratunniste(const std::optional<QString>& tietokanta)
{
    return vapaa(0, "VapaaReskontratunniste", tietokanta.value_or(gOstoreskontraKanta), reskontratunniste);
}

QString VapaaMaksueranumero()
{
    return vapaa(10181, "VapaaMaksueranumero", gOstoreskontraKanta, maksueranumero);
}

QString VapaaTositenumero()
{
    return vapaa(0, "VapaaTositenumero", gOstoreskontraKanta, tositenumero);
}

QString VapaaSuorTosno()
{
    return vapaa(10182, "VapaaSuorTosno", gOstoreskontraKanta, suorituksenTositenumero);
}

// Taken under the write lock: a failure is the caller's to report, once its transaction has let
// the ledger go.
QString VapaaLaskuntunniste(jet::Database& kanta)
{
    return laskuntunniste(kanta);
}

QString VapaaReskontratunniste(jet::Database& kanta)
{
    return reskontratunniste(kanta);
}

QString VapaaMaksueranumero(jet::Database& kanta)
{
    return maksueranumero(kanta);
}

QString VapaaTositenumero(jet::Database& kanta)
{
    return tositenumero(kanta);
}

QString VapaaSuorTosno(jet::Database& kanta)
{
    return suorituksenTositenumero(kanta);
}

// The try turns a failure in reading or rounding into the same message that seuraavaTosite gives.
// The text of the file is shown as it stands, since there is no number to format.
double tositelaskurinArvo()
{
    const QString laskuri = fe_LueEnsimmainenRivi(yrityksenTiedosto(tositelaskuri));
    try {
        return vb::Round(vb::Val(laskuri));
    } catch (const vb::Error&) {
        // Beyond the range of any number: no next one either.
        eiSeuraavaaTositetta(laskuri.trimmed());
    }
}

// The negated comparison also refuses NaN, which a plain >= test would let through.
// 9007199254740991 is the last whole number accepted.
double seuraavaTosite(double tosite)
{
    // From 2^53 on a double no longer holds every whole number: one more is the same number.
    if (!(tosite < 9007199254740992.0)) eiSeuraavaaTositetta(tositeTekstina(tosite));
    return tosite + 1;
}

// The default format of QString::number would turn 1234567 into "1.23457e+06", which Val would
// read back as another number.
QString tositeTekstina(double tosite)
{
    return QString::number(tosite, 'f', 0);
}

// Takes the bare file name, not a path; the company folder is put in front here.
void kirjaaTositelaskuri(const QString& laskuri, const QString& tosite)
{
    kirjoitaYksiArvo(yrityksenTiedosto(laskuri), tosite);
}

void TaydennaTunnisteet()
{
    trapped(0, moduuli, "TaydennaTunnisteet", [&] {
        const QString tietokanta = valitseKorjattava();
        if (tietokanta.isEmpty()) return;
        const ui::BusyCursor kello;
        jet::Database kanta = jet::Database::open(os::nativePath(tietokanta));
        // One write transaction: no invoice saved meanwhile can take a number the tool hands out.
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
        const QString laskuntunniste = QStringLiteral("Laskuntunniste");
        // Leaving here skips the commit, and nothing has been written by then. Empty postings
        // alone are enough to go on: the numbering then finds no invoice to work from, and the
        // user still gets the count below.
        if (tyhjiaKpl(kanta, ostolaskut, laskuntunniste) == 0
            && tyhjiaKpl(kanta, ostolaskut, QStringLiteral("Reskontratunniste")) == 0
            && tyhjiaKpl(kanta, tiliointirivit, laskuntunniste) == 0)
            return;
        taydennaLaskuntunnisteet(kanta);
        taydennaReskontratunnisteet(kanta);
        // Committed before the message, so that the ledger is not kept locked while the user reads
        // it.
        tapahtuma.commit();
        if (const int jaljella = tyhjiaKpl(kanta, tiliointirivit, laskuntunniste); jaljella > 0)
            kerroKasinTaydennettavat(jaljella);
    });
}
