/*
 * Gathers and interprets what an invoice form is filled with: a stored ledger row with its posting
 * rows, payment terms, cash discounts, seller cards and bank barcodes. Results go back as plain
 * values, the ledger texts keyed by box name and the card texts by field name, both made by
 * kentanTeksti. Look-ups by number or account open the seller register for that one read, while a
 * name search returns its open database and recordset, which haettuKortti needs to read a chosen
 * row again. Unusable payment terms or barcodes come back with a message in virhe, whereas
 * lueKorjattava raises an error for an unknown id.
 */
#include "ledger/ostolaskunsyotto.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "register/koastuote.h"


#include <QDateTime>

#include <algorithm>

namespace ostolaskunsyotto {

namespace {

// The ledger fields loaded as they are, and their boxes.
const QList<QPair<QString, QString>>& tekstikentat()
{
    // Sums and the message type are left out because haeKorjattava formats them by other rules.
    // Each pair is field first, box second; the field is looked up by name in the ledger row, so
    // the spelling must match the table.
    static const QList<QPair<QString, QString>> kentat{
        {QStringLiteral("Myyjän nimi"), QStringLiteral("txtMyyjanNimi")},
        {QStringLiteral("Myyjän nro"), QStringLiteral("txtMyyjanNumero")},
        {QStringLiteral("Myyjän pankki"), QStringLiteral("txtPankki")},
        {QStringLiteral("Myyjän tili"), QStringLiteral("txtTili")},
        {QStringLiteral("Tavaran selostus"), QStringLiteral("txtSelostus")},
        {QStringLiteral("Laskunnumero"), QStringLiteral("txtLaskunNumero")},
        {QStringLiteral("Viitenumero"), QStringLiteral("txtViitenumero")},
        {QStringLiteral("Laskun pvm"), QStringLiteral("txtLaskunPvm")},
        {QStringLiteral("Laskun valuutta"), QStringLiteral("txtValuutta")},
        {QStringLiteral("Tositenumero"), QStringLiteral("txtTositenumero")},
        {QStringLiteral("Eräpäivä"), QStringLiteral("txtErapaiva")},
        {QStringLiteral("Kassapäivä"), QStringLiteral("txtKassaErapaiva")},
        {QStringLiteral("Viesti"), QStringLiteral("txtViesti")},
        {QStringLiteral("IBAN"), QStringLiteral("txtIBAN")},
        {QStringLiteral("BIC"), QStringLiteral("txtBIC")},
        {QStringLiteral("Osoite1"), QStringLiteral("txtOsoite1")},
        {QStringLiteral("Osoite2"), QStringLiteral("txtOsoite2")},
        {QStringLiteral("Maakoodi"), QStringLiteral("txtMaakoodi")},
        {QStringLiteral("endToEndViesti"), QStringLiteral("txtEndToEndViesti")},
    };
    return kentat;
}

// A field as a box shows it: dates as short dates, Null as nothing.
QString kentanTeksti(const QVariant& arvo)
{
    if (arvo.isNull()) return {};
    // The time of day is dropped and nothing is zero-padded: 5 March 2024 at 14:30 gives
    // "5.3.2024".
    if (arvo.typeId() == QMetaType::QDateTime) return arvo.toDateTime().date().toString(QStringLiteral("d.M.yyyy"));
    if (arvo.typeId() == QMetaType::QDate) return arvo.toDate().toString(QStringLiteral("d.M.yyyy"));
    return arvo.toString();
}

QString summanTeksti(const QVariant& arvo)
{
    // Null stays an empty text, so a sum that was never entered can be told from a stored 0.
    return arvo.isNull() ? QString() : summaTekstina(arvo.toDouble());
}

// The cash sum, and the discount and its percentage of the sum that it stands for; an invoice
// of sum 0 has a discount of 0 %.
void kassaAlennus(Korjattava& lasku, const QVariant& summa, const QVariant& kassasumma)
{
    // Without a cash sum none of the three keys is inserted; a look-up in tekstit then falls back
    // to an empty text.
    if (kassasumma.isNull()) return;
    const double s = fe_NullNollaksi(summa);
    // For a sum of 200 and a cash sum of 196 the discount is 4 and the percentage 100 * 4 / 200 =
    // 2. Only the cash sum is stored; the other two are derived at each load.
    const double alennus = KaksDes(s - kassasumma.toDouble());
    const double prosentti = s == 0 ? 0 : KaksDes(100 * alennus / s);
    lasku.tekstit.insert(QStringLiteral("txtKassaSumma"), summanTeksti(kassasumma));
    lasku.tekstit.insert(QStringLiteral("txtKassaAle"), summaTekstina(alennus));
    lasku.tekstit.insert(QStringLiteral("txtKalePros"), summaTekstina(prosentti));
}

QList<Tiliointirivi> tiliointirivit(jet::Database& kanta, const QString& laskuntunniste)
{
    // The order of the SELECT list is the column order of Tiliointirivi. The values are copied by
    // position, so a field added or moved here shifts the columns for whoever reads the rows.
    const auto rs =
        kanta.openRecordset(QStringLiteral("SELECT [Ostor kp], [Kirjanp kp], Selite, Selite2, Debet, Kredit, Summa "
                                           "FROM Tiliöintirivit WHERE Laskuntunniste = ?"),
                            jet::RecordsetType::Snapshot, {laskuntunniste});
    QList<Tiliointirivi> rivit;
    for (; !rs->eof(); rs->moveNext()) {
        Tiliointirivi rivi;
        for (int i = 0; i < rs->fieldCount(); ++i) rivi << rs->value(i);
        rivit << rivi;
    }
    return rivit;
}

}  // namespace

const QStringList& viestityypit()
{
    // There is no type 4, so list index and code drift apart: index 2 is code 3, but index 3 is
    // code 5 and index 4 is code 6. Convert a stored code with viestityypinIndeksi, never by
    // subtracting 1.
    static const QStringList tyypit{QStringLiteral("1 = viite"), QStringLiteral("2 = laskun tiedot (asno, lsno, pvm)"),
                                    QStringLiteral("3 = 60 merkin pituinen vapaa viesti"),
                                    QStringLiteral("5 = 70 merkin pituinen vapaa viesti"),
                                    QStringLiteral("6 = pitkä viesti, max 420 merkkiä")};
    return tyypit;
}

int viestityypinIndeksi(const QString& viestinTyyppi)
{
    const QStringList& tyypit = viestityypit();
    // Only the first characters are compared, so both the bare code "5" and the whole item text
    // give index 3. An empty text equals no item's first character and falls through to 0.
    for (int i = 0; i < tyypit.size(); ++i)
        if (viestinTyyppi.left(1) == tyypit[i].left(1)) return i;
    return 0;
}

bool viestiKaytossa(int indeksi)
{
    // The limit is a list position, not a code: an item inserted before "3 = ..." in viestityypit
    // would move it.
    return indeksi >= 2;
}

QString viestityyppiPolku()
{
    // The folder and the file name are joined as they are, so the folder text must end in its own
    // separator. It is read at each call, so the path follows a change of the global.
    return gYrityksenHakemisto + viestityyppiTiedosto;
}

QString valuuttapaikkaPolku()
{
    return gYrityksenHakemisto + valuuttapaikkaTiedosto;
}

QString oletusviestityyppi()
{
    return fe_LueAsetus(viestityyppiPolku(), QString(), QStringLiteral("lstViestinTyyppi"));
}

bool valuuttaEnnenSummaa()
{
    // Only the exact text "True" counts; a missing or different value leaves the currency rows at
    // the bottom.
    return fe_LueAsetus(valuuttapaikkaPolku(), QString(), QStringLiteral("optEnnenSummaa")) == QLatin1String("True");
}

QString summaTekstina(double summa)
{
    return tulosteapu::summaTekstina(summa).trimmed();
}

std::optional<Korjattava> haeKorjattava(jet::Database& kanta, const QString& reskontratunniste)
{
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT * FROM Ostolaskut WHERE Reskontratunniste = ?"),
                                        jet::RecordsetType::Snapshot, {reskontratunniste});
    if (rs->eof()) return std::nullopt;
    Korjattava lasku;
    // Fields without a box are kept too, and unformatted, so a comparison with the row as it was
    // read covers more than the boxes show.
    for (int i = 0; i < rs->fieldCount(); ++i) lasku.rivi << rs->value(i);
    lasku.reskontratunniste = reskontratunniste;
    lasku.laskuntunniste = kentanTeksti(rs->value(QStringLiteral("Laskuntunniste")));
    for (const auto& [kentta, laatikko] : tekstikentat())
        lasku.tekstit.insert(laatikko, kentanTeksti(rs->value(kentta)));
    // Kept as the raw value because kassaAlennus calculates with it; the formatted text would not
    // do.
    const QVariant summa = rs->value(QStringLiteral("Summa"));
    lasku.tekstit.insert(QStringLiteral("txtSummaValuutassa"),
                         summanTeksti(rs->value(QStringLiteral("Laskun summa valuutassa"))));
    lasku.tekstit.insert(QStringLiteral("txtSumma"), summanTeksti(summa));
    kassaAlennus(lasku, summa, rs->value(QStringLiteral("Kassasumma")));
    lasku.viestityyppi = viestityypinIndeksi(kentanTeksti(rs->value(QStringLiteral("Viestin tyyppi"))));
    // The posting rows hang on the invoice id, not on the ledger-entry id the caller gave, so the
    // ledger row has to be read first.
    lasku.tiliointirivit = tiliointirivit(kanta, lasku.laskuntunniste);
    return lasku;
}

Korjattava lueKorjattava(jet::Database& kanta, const QString& reskontratunniste)
{
    std::optional<Korjattava> lasku = haeKorjattava(kanta, reskontratunniste);
    // This must leave the function by throwing, since the next line dereferences the optional.
    if (!lasku) jet::raise(jet::errNoCurrentRecord);
    return *std::move(lasku);
}

// ---- payment terms ----

namespace {

// The digits of the first number met reading leftwards from `alku` (inclusive): the number's
// text and the index of its leftmost character; -1 when no digit is met. With `desimaalit` a
// "," or "." between digits belongs to the number.
std::pair<QString, qsizetype> lukuVasemmalta(const QString& teksti, qsizetype alku, bool desimaalit = false)
{
    // A start of -1 or less skips both loops and reports no number, so callers may pass "position
    // - 1" without checking for the start of the text.
    qsizetype i = alku;
    while (i >= 0 && !teksti[i].isDigit()) --i;
    if (i < 0) return {QString(), -1};
    const qsizetype loppu = i;
    while (i >= 0) {
        const bool numero = teksti[i].isDigit();
        // A separator counts only between digits. In "2,5 %", reading from the blank before "%"
        // gives "2,5" at index 0; without desimaalit it would give "5" at index 2.
        const bool erotin =
            desimaalit && (teksti[i] == u',' || teksti[i] == u'.') && i > 0 && teksti[i - 1].isDigit() && i < loppu;
        if (!numero && !erotin) break;
        --i;
    }
    // The loop stopped one character left of the number, hence i + 1 as its start and loppu - i as
    // its length.
    return {teksti.mid(i + 1, loppu - i), i + 1};
}

int paivia(const QString& numero)
{
    // toInt gives 0 for text it cannot convert, so a number too large for an int also counts as 0
    // days.
    return numero.isEmpty() ? 0 : numero.toInt();
}

}  // namespace

Maksuehto lueMaksuehto(const QString& ehdot)
{
    // Traced on "14 pv 2 % 30 pv netto": leftwards from "netto" the first number is 30, the net
    // days; leftwards from "%" it is 2, the percentage, at index 6; leftwards from there it is 14,
    // the cash days.
    Maksuehto ehto;
    const QString netto = QStringLiteral("netto");
    const qsizetype nettoKohta = ehdot.indexOf(netto);
    if (nettoKohta < 0) return ehto;
    ehto.netto = true;
    if (ehdot.indexOf(netto, nettoKohta + 1) >= 0) {
        ehto.virhe = QStringLiteral("Maksuehdossa 'netto'-sana useammin kuin kerran");
        return ehto;
    }
    ehto.nettopaivat = paivia(lukuVasemmalta(ehdot, nettoKohta - 1).first);
    const qsizetype prosenttiKohta = ehdot.indexOf(u'%');
    if (prosenttiKohta < 0) return ehto;
    ehto.kassaAle = true;
    // The net days are already set at this point, so the caller can still form the due date
    // despite the message. With a doubled "netto" above they stay 0.
    if (ehdot.indexOf(u'%', prosenttiKohta + 1) >= 0) {
        ehto.virhe = QStringLiteral("Maksuehdossa enemmän kuin yksi kassa-alennus");
        return ehto;
    }
    // When no number stands before the "%", alku is -1; the next search then starts at -2, and the
    // percentage stays empty with 0 cash days.
    const auto [prosentti, alku] = lukuVasemmalta(ehdot, prosenttiKohta - 1, true);
    ehto.prosentti = prosentti;
    // A percentage at the very start is read once more as the cash days.
    ehto.kassapaivat = alku == 0 ? paivia(prosentti) : paivia(lukuVasemmalta(ehdot, alku - 1).first);
    return ehto;
}

KassaAle kassaAleProsentista(double summa, double prosentti)
{
    // The cash sum is rounded first and the discount is what remains, so the two add up to the
    // sum. At 2 % of 99.99 the cash sum is 97.9902, rounded to 97.99, and the discount is 2.00.
    const double kassasumma = KaksDes(summa * (100 - prosentti) / 100);
    return {kassasumma, KaksDes(summa - kassasumma), prosentti};
}

KassaAle kassaAleAlennuksesta(double summa, double alennus)
{
    // The discount is returned as given and the percentage is rounded: 1 off 30 gives 29 and 3.33
    // %.
    return {KaksDes(summa - alennus), alennus, summa == 0 ? 0 : KaksDes(100 * alennus / summa)};
}

QString kaksiDesimaalia(double luku)
{
    return vb::Format(luku, QStringLiteral("0.00"));
}

// ---- the seller register ----

namespace {

// The recordset's current row.
QVariantList nykyinenRivi(const jet::Recordset& rs)
{
    QVariantList arvot;
    for (int i = 0; i < rs.fieldCount(); ++i) arvot << rs.value(i);
    return arvot;
}

Myyjakortti kortti(const jet::Recordset& rs, const QVariantList& arvot)
{
    Myyjakortti tulos;
    // Values are paired with field names by position, so arvot must hold all fields in field
    // order, as nykyinenRivi and a read with kaikkiKentat deliver them.
    for (int i = 0; i < arvot.size(); ++i) tulos.insert(rs.field(i).name, kentanTeksti(arvot[i]));
    return tulos;
}

QList<int> kaikkiKentat(const jet::Recordset& rs)
{
    QList<int> kentat;
    for (int i = 0; i < rs.fieldCount(); ++i) kentat << i;
    return kentat;
}

QList<Myyjakortti> kortit(const QString& ehto, const QVariantList& arvot, int enintaan = -1)
{
    const QString rekisteri = Myyjakortisto();
    // A missing register gives the same empty list as a search without hits; callers cannot tell
    // the two apart.
    if (rekisteri.isEmpty() || !fe_OnkoTiedosto(rekisteri)) return {};
    jet::Database kanta = jet::Database::openForLookup(os::nativePath(rekisteri));
    // The look-up's reads in one transaction: the file is locked once, not at each read.
    jet::Transaction haku(kanta);
    if (!kanta.hasTable(QStringLiteral("Myyjät"))) return {};
    // The condition becomes part of the SQL text, so it must be a fixed string with "?" marks;
    // values belong in arvot, in the order of the marks.
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT * FROM [Myyjät] WHERE ") + ehto,
                                        jet::RecordsetType::Snapshot, arvot);
    QList<Myyjakortti> loydetyt;
    // With the default of -1 the size never equals the limit and the rows are read to the end;
    // with 1 reading stops after the first hit.
    for (; !rs->eof() && loydetyt.size() != enintaan; rs->moveNext()) loydetyt << kortti(*rs, nykyinenRivi(*rs));
    haku.commit();
    return loydetyt;
}

std::optional<Myyjakortti> ensimmainen(const QList<Myyjakortti>& loydetyt)
{
    return loydetyt.isEmpty() ? std::nullopt : std::optional<Myyjakortti>(loydetyt.first());
}

// The text as a Like pattern that matches it literally.
QString kirjaimellisesti(const QString& teksti)
{
    QString kuvio;
    for (const QChar merkki : teksti) {
        // A wildcard in brackets stands for itself: "A*B#1" becomes "A[*]B[#]1". A "]" needs no
        // brackets, as it means something only after an opening "[".
        if (merkki == u'*' || merkki == u'?' || merkki == u'#' || merkki == u'[')
            kuvio += u'[' + QString(merkki) + u']';
        else
            kuvio += merkki;
    }
    return kuvio;
}

}  // namespace

Myyjahaku myyjatNimella(const QString& nimenOsa, const Myyjahaku& edellinen)
{
    const QString rekisteri = Myyjakortisto();
    if (rekisteri.isEmpty() || !fe_OnkoTiedosto(rekisteri)) return {};
    const QString polku = os::nativePath(rekisteri);
    Myyjahaku haku;
    // The result shares ownership of the database, so the previous search may be overwritten or
    // dropped while this one is in use.
    haku.rekisteri = edellinen.rekisteri && edellinen.rekisteri->isFileAt(polku)
        ? edellinen.rekisteri
        : std::make_shared<jet::Database>(jet::Database::open(polku, jet::OpenMode::ReadOnly));
    jet::Database& kanta = *haku.rekisteri;
    if (!kanta.hasTable(QStringLiteral("Myyjät"))) return {};
    // A dynaset, not a snapshot, because haettuKortti returns to these rows later and must see
    // their current contents. An empty search text gives the pattern "**", which matches every
    // name that is not Null.
    haku.rivit = kanta.openRecordset(QStringLiteral("SELECT * FROM [Myyjät] WHERE Nimi Like ?"),
                                     jet::RecordsetType::Dynaset, {u'*' + kirjaimellisesti(nimenOsa) + u'*'});
    // Cards are added in recordset order, so an index in kortit is also the row number
    // haettuKortti expects.
    haku.rivit->forEachRecord(kaikkiKentat(*haku.rivit),
                              [&](const QVariantList& arvot) { haku.kortit << kortti(*haku.rivit, arvot); });
    return haku;
}

Myyjakortti haettuKortti(const Myyjahaku& haku, int rivi)
{
    // Call this only with a row of a search that found cards: rivit is null when the register or
    // its table was missing. The recordset stays on the chosen row afterwards.
    haku.rivit->setAbsolutePosition(rivi);
    return kortti(*haku.rivit, nykyinenRivi(*haku.rivit));
}

std::optional<Myyjakortti> myyjaNumerolla(const QString& numero)
{
    return ensimmainen(kortit(QStringLiteral("Numero = ?"), {numero}, 1));
}

std::optional<Myyjakortti> myyjaTililla(const QString& tili, const QString& iban)
{
    // The tests against '' matter when just one of the two is known: without them an empty account
    // would match the first card with an empty account, even if the IBAN belongs to another card.
    return ensimmainen(
        kortit(QStringLiteral("(Tili = ? AND Tili <> '') OR (IBAN = ? AND IBAN <> '')"), {tili, iban}, 1));
}

const QStringList& hakutuloksenSarakkeet()
{
    static const QStringList sarakkeet{
        QStringLiteral("Pikavalinta"),    QStringLiteral("Nimi"),   QStringLiteral("Tili"),
        QStringLiteral("Pankki"),         QStringLiteral("Numero"), QStringLiteral("Oletusvaluutta"),
        QStringLiteral("Oletusselostus"), QStringLiteral("Osoite"), QStringLiteral("Paikka"),
        QStringLiteral("Maakoodi"),       QStringLiteral("IBAN"),   QStringLiteral("BIC")};
    return sarakkeet;
}

QList<QStringList> hakutulos(const QList<Myyjakortti>& kortit)
{
    QList<QStringList> rivit;
    for (const Myyjakortti& kortti : kortit) {
        const qsizetype n = rivit.size();
        // Row 0 gets "Ctrl A" and row 25 "Ctrl Z". Later rows get an empty first cell instead of
        // none, which keeps the other columns in place.
        QStringList rivi{n < 26 ? QStringLiteral("Ctrl ") + QChar(char16_t(u'A' + n)) : QString()};
        // The first column is skipped because it is no register field. A field the card lacks
        // gives an empty cell.
        for (const QString& kentta : hakutuloksenSarakkeet().mid(1)) rivi << kortti.value(kentta);
        rivit << rivi;
    }
    return rivit;
}

// ---- bank barcode ----

namespace {

// The digits at a 1-based position; what the code lacks reads as empty.
QString osa(const QString& koodi, int kohta, int pituus)
{
    return koodi.mid(kohta - 1, pituus);
}

double sentteina(const QString& numerot)
{
    // The code has no decimal separator: "00012345" stands for 123.45.
    return fe_yleisval(numerot) / 100;
}

// A YYMMDD due date in the century given; all zeros: no due date.
std::optional<QDate> erapaiva(const QString& vvkkpp, int vuosisata)
{
    if (fe_yleisval(vvkkpp) == 0) return std::nullopt;
    // For example "240315" with 2000 gives 15 March 2024.
    return vb::DateSerial(vuosisata + static_cast<int>(fe_yleisval(vvkkpp.left(2))),
                          static_cast<int>(fe_yleisval(vvkkpp.mid(2, 2))),
                          static_cast<int>(fe_yleisval(vvkkpp.mid(4, 2))));
}

}  // namespace

Viivakoodi lueViivakoodi(const QString& koodi)
{
    const QString k = koodi.startsWith(QLatin1String("105")) ? koodi.mid(3) : koodi;
    Viivakoodi tulos;
    constexpr int koodinPituus = 54;
    // The fixed positions below rely on this check: with 54 digits no field comes out short. The
    // range "0" to "9" is spelled out because QChar::isDigit accepts digits of other scripts too.
    if (k.size() != koodinPituus || !std::all_of(k.begin(), k.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        tulos.virhe = QStringLiteral("Viivakoodi ") + koodi
            + QStringLiteral(" ei kelpaa: pankkiviivakoodissa on 54 numeroa. Laskulle ei täytetty mitään.");
        return tulos;
    }
    const QChar versio = k[0];
    if (versio == u'4' || versio == u'5') {
        // Versions 4 and 5 share this layout: the version at 1, the digits after "FI" at 2-17, the
        // sum at 18-25, the reference within 26-48 and the due date at 49-54.
        const QString iban = QStringLiteral("FI") + osa(k, 2, 16);
        // Checked before any field is set, so a refused code leaves versio at 0 and only virhe
        // filled.
        if (!fe_TarkistaIBAN(iban)) {
            tulos.virhe = QStringLiteral("Viivakoodin tilinumeron ") + fe_ryhmittele(iban, 4)
                + QStringLiteral(" tarkistenumerot eivät täsmää. Laskulle ei täytetty mitään.");
            return tulos;
        }
        tulos.versio = versio.digitValue();
        tulos.summa = sentteina(osa(k, 18, 8));
        tulos.iban = fe_ryhmittele(iban, 4);
        if (tulos.versio == 4) {
            tulos.viite = fe_IlmanEtunollia(osa(k, 29, 20));
        } else {
            // Leading zeros are stripped only after the two check digits, which may themselves
            // begin with 0: "09" followed by zeros and 12345 becomes "RF09 1234 5".
            tulos.viite = fe_ryhmittele(QStringLiteral("RF") + osa(k, 26, 2) + fe_IlmanEtunollia(osa(k, 28, 21)), 4);
        }
        tulos.erapaiva = erapaiva(osa(k, 49, 6), 2000);
    } else if (versio == u'1' || versio == u'2') {
        tulos.versio = versio.digitValue();
        tulos.summa = sentteina(osa(k, 16, 8));
        // In versions 1 and 2 the account takes 2-15, the sum 16-23, the reference 24-43 and the
        // due date 44-49; the last five digits are not read.
        tulos.tili = NormTili(osa(k, 2, 14));
        tulos.viite = fe_IlmanEtunollia(osa(k, 24, 20));
        const QString pvm = osa(k, 44, 6);
        // The two-digit year turns at 80: "991231" falls in 1999 and "790101" in 2079. In versions
        // 4 and 5 the century is always 2000.
        tulos.erapaiva = erapaiva(pvm, fe_yleisval(pvm.left(2)) < 80 ? 2000 : 1900);
    }
    // An unknown version arrives here with versio 0 and no message, so an empty virhe alone does
    // not mean that something was filled.
    return tulos;
}

}  // namespace ostolaskunsyotto
