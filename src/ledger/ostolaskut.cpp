/*
 * Describes the purchase ledger table, keeps its layout up to date, and opens, totals and searches
 * its open items. A search text becomes a Hakuehto, haeAvoimet turns that into a condition with a
 * bound value, and avaaAvoimet joins it to the open-item condition and the chosen order. The
 * totals and the marking helpers share one reading of the payment mark, merkinnanSumma, so the
 * grid and the ledger agree on what a mark is worth. The upgrades recognise a table by its field
 * count, so they run oldest layout first. The window callbacks may be unset, and the work is then
 * done without showing anything.
 */
#include "ledger/ostolaskut.h"

#include "common/euro.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/forward.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/own_indexes.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/typedrows.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace ostolaskut {

namespace {

// The layer's own indexes of the ledger: the open items, in voucher order too, and their two
// totals read from the open rows alone (by state first, which the condition selects by), and an
// invoice found by its voucher number, however large the ledger grows.
[[maybe_unused]] const bool omatIndeksit =
    jet::keepOwnIndex({QStringLiteral("avoimet"), taulu,
                       {QStringLiteral("Tila"), QStringLiteral("Eräpäivä"), QStringLiteral("Maksuehdotus"),
                        QStringLiteral("Avoinna"), QStringLiteral("Tositenumero")},
                       avoinEhto})
    && jet::keepOwnIndex({QStringLiteral("tositenumero"), taulu, {QStringLiteral("Tositenumero")}, {}});

jet::FieldDef teksti(const char* nimi)
{
    return {QString::fromUtf8(nimi), jet::DaoType::Text, 255};
}

jet::FieldDef tyyppi(const char* nimi, jet::DaoType laji)
{
    return {QString::fromUtf8(nimi), laji, jet::defaultSize(laji)};
}

// The order and the count carry meaning. Tositenumero is the 30th field, Viestin tyyppi the 31st,
// IBAN the 33rd and muistio the 39th, and the counts 29, 30, 32 and 38 tested by the upgrades
// follow from these places. A field inserted in the middle would make older tables look like
// another layout.
QList<jet::FieldDef> luoKentat()
{
    using jet::DaoType;
    return {
        teksti("Reskontratunniste"),
        teksti("Laskuntunniste"),
        teksti("Tila"),
        teksti("Myyjän nimi"),
        teksti("Myyjän nro"),
        teksti("Myyjän pankki"),
        teksti("Myyjän tili"),
        teksti("Tavaran selostus"),
        teksti("Laskunnumero"),
        teksti("Viitenumero"),
        tyyppi("Laskun pvm", DaoType::Date),
        tyyppi("Laskun summa valuutassa", DaoType::Double),
        teksti("Laskun valuutta"),
        tyyppi("Summa", DaoType::Double),
        tyyppi("Eräpäivä", DaoType::Date),
        tyyppi("Kassasumma", DaoType::Double),
        tyyppi("Kassapäivä", DaoType::Date),
        teksti("Monesko suoritus"),
        tyyppi("Suorituspäivä", DaoType::Date),
        tyyppi("Alennus", DaoType::Double),
        tyyppi("Ylikorko", DaoType::Double),
        tyyppi("Suoritus", DaoType::Double),
        teksti("Maksutili"),
        tyyppi("Avoinna valuuttaa", DaoType::Double),
        tyyppi("Avoinna", DaoType::Double),
        teksti("Maksuehdotus"),
        teksti("Maksueränumero"),
        teksti("Suorituksen tositenumero"),
        teksti("Viivästyskorko"),
        teksti("Tositenumero"),
        teksti("Viestin tyyppi"),
        tyyppi("Viesti", DaoType::Memo),
        teksti("IBAN"),
        teksti("BIC"),
        teksti("Osoite1"),
        teksti("Osoite2"),
        teksti("Maakoodi"),
        teksti("endToEndViesti"),
        teksti("muistio"),
    };
}

bool samaNimi(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

const QList<jet::FieldDef>& kentat()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<jet::FieldDef> kaikki = luoKentat();
    return kaikki;
}

QStringList kenttienNimet()
{
    QStringList nimet;
    for (const jet::FieldDef& kentta : kentat()) nimet << kentta.name;
    return nimet;
}

// The same test as avoinEhto, for a row already in memory; the two must change together. A
// negative amount counts as open: state "2" with -12.50 is open, state "1" with 0 or Null is not.
bool onAvoin(const QVariant& tila, const QVariant& avoinna)
{
    const QString t = tila.toString();
    return (t == tilaAvoin || t == tilaOsittainMaksettu) && !avoinna.isNull() && avoinna.toDouble() != 0;
}

bool onMerkitty(const QVariant& maksuehdotus)
{
    return !maksuehdotus.isNull() && !maksuehdotus.toString().trimmed().isEmpty();
}

bool onKokoAvoin(const QVariant& maksuehdotus)
{
    return samaNimi(maksuehdotus.toString(), QStringLiteral("x"));
}

double merkinnanArvo(const QVariant& maksuehdotus)
{
    return KaksDes(fe_yleisval(maksuehdotus.toString()));
}

// With 250.40 open, the mark "x" gives 250.40, "100" gives 100.00 and an empty mark 0. The "x"
// test must come before the number reading, which would turn "x" into 0.
double merkinnanSumma(const QVariant& maksuehdotus, const QVariant& avoinna)
{
    if (maksuehdotus.isNull() || maksuehdotus.toString().isEmpty()) return 0;
    if (onKokoAvoin(maksuehdotus)) return fe_NullNollaksi(avoinna);
    return merkinnanArvo(maksuehdotus);
}

QString jarjestysKentta(const jet::Database& kanta)
{
    const QString nimetty = fe_LueEnsimmainenRivi(gYrityksenHakemisto + jarjestysTiedosto).trimmed();
    const std::optional<jet::SchemaInfo::Table> ostot = kanta.findTable(taulu);
    if (nimetty.isEmpty() || !ostot) return oletusjarjestys;
    const std::optional<jet::FieldDef> kentta = jet::fieldNamed(ostot->fields, nimetty);
    // Returns the table's own spelling of the name, not the text of the settings file.
    return kentta ? kentta->name : oletusjarjestys;
}

std::shared_ptr<jet::Recordset> avaaAvoimet(jet::Database& kanta, const QString& ehto, const QVariantList& arvot)
{
    const QString kentta = jarjestysKentta(kanta);
    QString jarjestys;
    if (samaNimi(kentta, QStringLiteral("Tositenumero"))) {
        // This writes to the ledger, and to all its rows with a Null voucher number, not just the
        // open ones. Opening the list in this order therefore needs a ledger that can be written.
        kanta.execute(QStringLiteral("UPDATE Ostolaskut SET Tositenumero = 0 WHERE ISNULL([Tositenumero])"));
        // The voucher number is a text field: sorted as text "10" would come before "9", while Val
        // puts 9 first.
        jarjestys = QStringLiteral("ORDER BY Val([Tositenumero])");
    } else {
        jarjestys = QStringLiteral("ORDER BY ") + kanta.quotedField(taulu, kentta);
    }
    QString lause = QStringLiteral("SELECT * FROM Ostolaskut WHERE ") + avoinEhto;
    // The parentheses keep an OR inside the caller's condition from letting in rows that are not
    // open, since AND binds tighter than OR.
    if (!ehto.isEmpty()) lause += QStringLiteral(" AND (") + ehto + u')';
    return kanta.openRecordset(lause + u' ' + jarjestys, jet::RecordsetType::Dynaset, arvot);
}

double avoinnaYhteensa(jet::Database& kanta)
{
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT Sum(Avoinna) FROM Ostolaskut WHERE ") + avoinEhto,
                                        jet::RecordsetType::Snapshot);
    // Sum over no rows is Null, which becomes 0 here.
    return fe_NullNollaksi(rs->value(0));
}

double maksuunYhteensa(const jet::Recordset& avoimet)
{
    return summatRiveilta(avoimet).maksuun;
}

// The values of a row arrive in the order the fields are asked for: the mark is rivi[0] and the
// open amount rivi[1]. In avoimetSummat the two stand the other way round.
AvoimetSummat summatRiveilta(const jet::Recordset& avoimet)
{
    const int merkinta = avoimet.fieldIndex(QStringLiteral("Maksuehdotus"));
    const int avoinna = avoimet.fieldIndex(QStringLiteral("Avoinna"));
    AvoimetSummat summat;
    avoimet.forEachRecord(
        {merkinta, avoinna},
        [&](const QVariantList& rivi) {
            summat.avoinna += fe_NullNollaksi(rivi[1]);
            summat.maksuun += merkinnanSumma(rivi[0], rivi[1]);
        },
        jet::GoneRecords::PassedOver);
    return summat;
}

AvoimetSummat avoimetSummat(const jet::Database& kanta)
{
    // The open amounts add up as Sum(Avoinna) adds them: stored values in the order the same
    // condition reads them, the total read as a number once. The marks add in that order too,
    // not in the grid's: the same total but for the last bits, far below the cents shown.
    double avoinna = 0;
    double maksuun = 0;
    jet::forEachTypedRow(kanta, QStringLiteral("SELECT Avoinna, Maksuehdotus FROM Ostolaskut WHERE ") + avoinEhto, {},
                         jet::RowOrder::Any, [&](const jet::TypedRow& rivi) {
                             // Never Null here: the condition Avoinna <> 0 does not hold for Null,
                             // so such rows are not selected.
                             const double rivinAvoinna = rivi.number(0);
                             avoinna += rivinAvoinna;
                             if (!rivi.isNull(1)) maksuun += merkinnanSumma(rivi.text(1), rivinAvoinna);
                         });
    return {fe_NullNollaksi(avoinna), maksuun};
}

QString avoinnaTeksti(double summa)
{
    return vb::Format(summa, QStringLiteral("### ### ##0.00"));
}

// Has room for one more group of three digits than avoinnaTeksti.
QString maksuunTeksti(double summa)
{
    return vb::Format(summa, QStringLiteral("### ### ### ##0.00"));
}

// Searches onward from the current row and then wraps to the top. The wrapped search can end on
// the starting row itself: if row 3 is current and the sole match, findNext fails, findFirst lands
// on row 3 and the result is true.
bool etsiSeuraava(jet::Recordset& rs, const QString& ehto)
{
    if (rs.recordCount() == 0) return false;
    const bool nykyinen = rs.hasCurrentRecord();
    const std::optional<jet::Bookmark> paikka = nykyinen ? std::optional(rs.bookmark()) : std::nullopt;
    if (nykyinen) rs.findNext(ehto);
    // With no current row findNext has not run, so its noMatch must not be consulted; the search
    // then begins from the top.
    if (!nykyinen || rs.noMatch()) rs.findFirst(ehto);
    if (!rs.noMatch()) return true;
    // A failed search may have moved the cursor, so the bookmark taken before it puts it back.
    if (paikka) rs.setBookmark(*paikka);
    return false;
}

// Compares by reading rows by position, which leaves the cursor alone until a match is found. The
// walk is linear, and the id must match exactly, case included.
bool siirryRiviin(jet::Recordset& rs, const QString& reskontratunniste)
{
    const int kentta = rs.fieldIndex(QStringLiteral("Reskontratunniste"));
    for (int rivi = 0; rivi < rs.recordCount(); ++rivi) {
        if (rs.valueAt(rivi, kentta).toString() == reskontratunniste) {
            rs.setAbsolutePosition(rivi);
            return true;
        }
    }
    return false;
}

// Needs a current row. Toggling twice does not bring a typed amount back: "100" is first cleared,
// and the next call makes it "x".
void vaihdaMaksuehdotus(jet::Recordset& rs)
{
    const bool merkitty = onMerkitty(rs.value(QStringLiteral("Maksuehdotus")));
    rs.edit();
    rs.setValue(QStringLiteral("Maksuehdotus"), merkitty ? QString() : QStringLiteral("x"));
    rs.update();
}

// Each call opens a connection of its own, which belongs to the caller.
jet::Database avaaKirjanpito()
{
    return jet::Database::open(os::nativePath(gOstoreskontraKanta));
}

}  // namespace ostolaskut

// ---- upgrades ----------------------------------------------------------------------------------

namespace {

// The fields from `ensimmainen` on, up to but not including `seuraava`, in the table's order.
QList<jet::FieldDef> kentatValilta(const QString& ensimmainen, const QString& seuraava)
{
    const QList<jet::FieldDef>& kaikki = ostolaskut::kentat();
    QList<jet::FieldDef> valilta;
    bool mukana = false;
    for (const jet::FieldDef& kentta : kaikki) {
        // The order of the three tests makes the range include its first field and exclude
        // `seuraava`. An empty `seuraava` matches no field, so the range then runs to the end of
        // the table.
        if (kentta.name == ensimmainen) mukana = true;
        if (kentta.name == seuraava) break;
        if (mukana) valilta << kentta;
    }
    return valilta;
}

// One step of the layout, from the table of `ennen` fields: decided under the ledger's write lock,
// so that programs entering the company at the same moment make it once, and the one that waits
// for the lock finds it made. With `kopioEnsin` the copy first, then the fields, all of them or
// none, so that a failed step leaves the field count the next entry starts from.
void lisaaKentat(int ennen, const QList<jet::FieldDef>& lisattavat, bool kopioEnsin)
{
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    // Any other count means the step is already made or does not concern this table, so neither a
    // copy nor a field is made.
    if (kanta.fields(ostolaskut::taulu).size() != ennen) return;
    if (kopioEnsin) kirjanpidonNumeroituKopio(kanta);
    for (const jet::FieldDef& kentta : lisattavat) kanta.appendField(ostolaskut::taulu, kentta);
    tapahtuma.commit();
}

// Each step tests the count afresh, so they chain. A 30-field table gets 8 fields and becomes 38,
// the second step passes it by, and the third adds muistio to make 39. A 32-field table gets 6
// fields in the second step and then muistio. Both end with two numbered copies, a 38-field table
// with one.
void paivitaViestikentat()
{
    lisaaKentat(30, kentatValilta(QStringLiteral("Viestin tyyppi"), QStringLiteral("muistio")), true);
    lisaaKentat(32, kentatValilta(QStringLiteral("IBAN"), QStringLiteral("muistio")), true);
    lisaaKentat(38, kentatValilta(QStringLiteral("muistio"), QString()), true);
}

}  // namespace

void LisaaTositenumeroKentta()
{
    lisaaKentat(29, kentatValilta(QStringLiteral("Tositenumero"), QStringLiteral("Viestin tyyppi")).first(1), false);
}

void LisaaViestiKentat()
{
    trapped(1502, "Ostolaskut", "LisaaViestiKentat", [] {
        try {
            paivitaViestikentat();
        } catch (const vb::Error& virhe) {
            // A damaged ledger gets one rebuild; a second failure is reported.
            if (virhe.number() != jet::errCorrupt) throw;
            // The connection and transaction of the failed step are already destroyed when the
            // handler runs, so this step does not hold the file open during the rebuild.
            se_PelastaTietokantaPaikallaan(gOstoreskontraKanta);
            // Starts again from the first step; steps committed before the failure are recognised
            // by the field count and not repeated. An error thrown here leaves the handler and
            // reaches trapped.
            paivitaViestikentat();
        }
    });
}

QString kirjanpidonNumeroituKopio(const jet::Database& kanta)
{
    const QString polku = os::nativePath(kanta.path());
    // Drops three characters and keeps the dot, so a path ending in "ostot.mdb" gives "ostot.001".
    // An extension of another length would be cut in the wrong place.
    const QString alku = polku.left(polku.size() - 3);
    for (int numero = 1; numero <= 999; ++numero) {
        const QString kopio = alku + QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
        // An existing copy is never overwritten; the next number is tried instead.
        if (QFileInfo::exists(kopio)) continue;
        jet::copyDatabaseFile(kanta, kopio);
        return kopio;
    }
    // All 999 names are taken: error 58 is Visual Basic's "File already exists". In an upgrade it
    // is raised before any field is added, so the table keeps its old layout.
    vb::raise(58, alku + QStringLiteral("999"));
}

// ---- the open items ----------------------------------------------------------------------------

void NaytaAvoimetLaskut()
{
    trapped(1006, "Ostolaskut", "NaytaAvoimetLaskut", [] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        // Assigned once the new recordset is open; if opening throws, gAvoimetRs keeps the
        // previous one.
        gAvoimetRs = ostolaskut::avaaAvoimet(kanta);
        if (!gNaytaAvoimetIkkuna) return;
        // On the connection that has just read the open items: their pages are in its cache.
        const ostolaskut::AvoimetSummat summat = ostolaskut::avoimetSummat(kanta);
        gNaytaAvoimetIkkuna(summat.avoinna, summat.maksuun);
    });
}

// The order of the tests decides. The decimal test comes after "+", "<" and ">" but before the
// apostrophe and "-", so "-12,50" looks for a sum, while "-1042" looks for seller number 1042.
// "<100" gives sums below 100, and "1042" an invoice number.
Hakuehto hakuehtoAvoimille(const QString& teksti)
{
    const QString loput = teksti.mid(1);
    // front() must not be called on an empty text; the null character used instead matches no
    // prefix, so an empty text becomes a search for an empty invoice number.
    const QChar alku = teksti.isEmpty() ? QChar() : teksti.front();
    if (alku == u'+') return {QStringLiteral("Viitenumero"), QStringLiteral("="), loput};
    if (alku == u'<') return {QStringLiteral("Summa"), QStringLiteral("<"), loput, true};
    if (alku == u'>') return {QStringLiteral("Summa"), QStringLiteral(">"), loput, true};
    if (teksti.contains(u'.') || teksti.contains(u','))
        return {QStringLiteral("Summa"), QStringLiteral("="), teksti, true};
    if (alku == u'\'') return {QStringLiteral("Myyjän nimi"), QStringLiteral("Like"), loput};
    if (alku == u'-') return {QStringLiteral("Myyjän nro"), QStringLiteral("="), loput};
    return {QStringLiteral("Laskunnumero"), QStringLiteral("="), teksti};
}

namespace {

// The number of a sum text: blanks dropped, the decimal comma read as a point.
double hakuluku(const QString& teksti)
{
    bool luku = false;
    const double arvo = QLocale::c().toDouble(fe_yleisValString(teksti), &luku);
    // The conversion accepts words such as "inf" and "nan" as numbers, so a successful conversion
    // is not enough and the value must also be finite.
    if (!luku || !std::isfinite(arvo)) jet::raise(jet::errSyntaxInExpression, teksti);
    return arvo;
}

// "*" and "?" typed by the user stay wildcards; the pattern's other special characters match
// themselves.
QString nimikuvio(const QString& osa)
{
    QString kuvio;
    for (const QChar merkki : osa) {
        // In a Like pattern "#" stands for any digit and "[" opens a character list; inside
        // brackets each means itself. "A#1" becomes "*A[#]1*".
        if (merkki == u'#' || merkki == u'[')
            kuvio += u'[' + QString(merkki) + u']';
        else
            kuvio += merkki;
    }
    // The outer asterisks find the typed part anywhere in the name.
    return u'*' + kuvio + u'*';
}

}  // namespace

std::shared_ptr<jet::Recordset> haeAvoimet(jet::Database& kanta, const Hakuehto& ehto)
{
    // The value's type follows the field: a number for Summa, a pattern for Like, otherwise the
    // text as typed. It is bound to the "?" and not written into the statement, so quotes in it
    // need no escaping.
    const QVariant arvo = ehto.luku              ? QVariant(hakuluku(ehto.arvo))
        : ehto.vertailu == QLatin1String("Like") ? QVariant(nimikuvio(ehto.arvo))
                                                 : QVariant(ehto.arvo);
    const QString lause =
        kanta.quotedField(ostolaskut::taulu, ehto.kentta) + u' ' + ehto.vertailu + QStringLiteral(" ?");
    return ostolaskut::avaaAvoimet(kanta, lause, {arvo});
}

void NaytaAvoimetLaskut2(const Hakuehto& ehto)
{
    trapped(1006, "Ostolaskut", "NaytaAvoimetLaskut2", [&] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        // The result stays in a local recordset, so a search does not replace the open items in
        // gAvoimetRs.
        const auto haetut = haeAvoimet(kanta, ehto);
        const double avoinna = ostolaskut::avoinnaYhteensa(kanta);
        if (gNaytaHaetutAvoimet) gNaytaHaetutAvoimet(haetut, avoinna);
    });
}
