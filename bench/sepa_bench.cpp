// The SEPA credit transfer and LM02 files of the marked open invoices (1,000 and 10,000 unless
// other counts are given as arguments; two payment dates, every remittance type, domestic and
// foreign payees; the LM02 file of the domestic ones), each written by the user's own path
// (KirjoitaSepaTiedosto, KirjoitaLmpTiedosto: the payment table, the reservation, the checks, the
// identifiers, the file put in place), side by side with plain code doing the same work: raw
// sqlite3 reading the same open invoices and the register, the same rows into a new table, the
// identifiers drawn from counter databases in one transaction each, and the same bytes written
// beside the target, synced and renamed into its place. The bytes are compared before timing.
// A run starts, as the user's does, from the open items the window has loaded (untimed).
// Each line gives the medians of alternating runs and their wall and CPU-time ratios, held to at
// most 2 times the plain code at 1,000 rows and 1.5 times at 10,000.
#include "bench.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "payments/sepatilisiirto.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/datetime.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString rekisteri = QStringLiteral("myyja.qmk");
const QString vertailupaiva = QStringLiteral("31.5.2024");
const QString maksajanNimi = QStringLiteral("Maksaja Oy");
const QString maksajanTunnus = QStringLiteral("12345678");
const QString palvelutunnus = QStringLiteral("012345678");
// Serves both as the payer's account in the plain file and as the domestic payees' IBAN. It has to
// agree with the txtIBAN(0) line that luoYritys writes into perus.oma.
const QString maksajanIban = QStringLiteral("FI2112345600000785");
const QString maksajanBic = QStringLiteral("NDEAFIHH");
const QString maksajanTili = QStringLiteral("123456-785");
const QString nimiTarkenne = QStringLiteral("Osasto");
// The one moment both sides work at: main sets it as the program's clock and the plain code reads
// it directly, so the time stamps and the dates inside identifiers can match byte for byte.
const QDateTime kello(QDate(2024, 5, 31), QTime(10, 20, 30));

// One generated invoice, as luoYritys inserts it. The BIC, address and country stay null for a
// domestic payee, and the account number for a foreign one.
struct Lasku {
    QString myyja, numero, laskunumero, viite, iban, bic, tyyppi, viesti, osoite1, osoite2, maakoodi, tili;
    QDate laskunPvm, erapaiva;
    double summa;
};

// Every remittance type and both kinds of payee, on two due dates; a domestic payee's account
// beside its IBAN.
std::vector<Lasku> laskut(int maara)
{
    // The seventh place repeats "1" because every seventh invoice is foreign, so the six different
    // types all fall on domestic payees.
    const QString tyypit[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                              QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1")};
    std::vector<Lasku> tulos;
    for (int i = 0; i < maara; ++i) {
        // Of 1,000 invoices, 142 are foreign (6, 13, ... 993) and 858 domestic.
        const bool ulkomaa = i % 7 == 6;
        // Parity chooses both the reference and the due date: odd invoices get the RF reference
        // and 10 June, even ones "13" and 20 June. Invoice 13 is thus foreign with an RF
        // reference, due on 10 June, for 113 euros; invoice 5 is domestic of type 7. The seller
        // number i % 50 stays within the fifty sellers luoYritys registers.
        tulos.push_back({QStringLiteral("Myyjä & Poika %1 Oy").arg(i), QString::number(i % 50),
                         QString::number(10000 + i), i % 2 ? QStringLiteral("RF18539007547034") : QStringLiteral("13"),
                         ulkomaa ? QStringLiteral("DE89370400440532013000") : maksajanIban,
                         ulkomaa ? QStringLiteral("COBADEFFXXX") : QString(), tyypit[i % 7],
                         QStringLiteral("Lasku %1, kiitos tilauksesta ja hyvää päivänjatkoa").arg(i),
                         ulkomaa ? QStringLiteral("Hauptstraße %1").arg(i) : QString(),
                         ulkomaa ? QStringLiteral("Köln") : QString(), ulkomaa ? QStringLiteral("DE") : QString(),
                         ulkomaa ? QString() : maksajanTili, QDate(2024, 5, 2), QDate(2024, 6, i % 2 ? 10 : 20),
                         100.0 + i % 977});
    }
    return tulos;
}

// Makes the company both sides read: its settings file, the purchase ledger with one row for each
// invoice, and the seller register. It also sets the two global paths that the later functions
// build on.
void luoYritys(const QString& kansio, const std::vector<Lasku>& rivit)
{
    gYrityksenHakemisto = kansio + u'/';
    QFile perus(gYrityksenHakemisto + QStringLiteral("perus.oma"));
    perus.open(QIODevice::WriteOnly);
    // The account 1910 stands at index 0 together with its bank account, IBAN and BIC;
    // avoimetNakyviin chooses the same 1910 as the paying account.
    perus.write(
        "txtLYtunnus = 1234567-8\r\ntxtKpTili(0) = 1910\r\ntxtTilinumero(0) = 123456-785\r\n"
        "txtIBAN(0) = FI2112345600000785\r\ntxtBIC(0) = NDEAFIHH\r\n");
    perus.close();
    gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("bench.kvo");
    LuoTietokanta(gOstoreskontraKanta);
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    // One transaction holds all the inserts; without it each of the 10,000 rows would be a commit
    // of its own.
    jet::Transaction tapahtuma(kanta);
    int tunniste = 0;
    for (const Lasku& l : rivit) {
        // Every invoice starts open and marked with 'x'. The sum is bound twice, as Summa and as
        // Avoinna, so the whole amount is still to be paid.
        kanta.execute(
            QStringLiteral(
                "INSERT INTO Ostolaskut (Reskontratunniste, Tila, [Myyjän nimi], [Myyjän nro], Laskunnumero, "
                "Viitenumero, [Laskun pvm], Summa, Eräpäivä, Avoinna, Maksuehdotus, [Viestin tyyppi], Viesti, "
                "IBAN, BIC, Osoite1, Osoite2, Maakoodi, [Myyjän tili]) "
                "VALUES (?, '1', ?, ?, ?, ?, ?, ?, ?, ?, 'x', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::number(++tunniste), l.myyja, l.numero, l.laskunumero, l.viite, l.laskunPvm, l.summa, l.erapaiva,
             l.summa, l.tyyppi, l.viesti, l.iban, l.bic, l.osoite1, l.osoite2, l.maakoodi, l.tili});
    }
    tapahtuma.commit();
    jet::Database myyjat = jet::Database::create(gYrityksenHakemisto + rekisteri);
    myyjat.execute(QStringLiteral("CREATE TABLE Myyjät (Numero TEXT(255), Asno TEXT(255))"));
    // The numbers 0 to 49 cover every seller number laskut gives, and each has a customer number
    // such as AS7 for the type 2 payments.
    for (int i = 0; i < 50; ++i)
        myyjat.execute(QStringLiteral("INSERT INTO Myyjät VALUES (?, ?)"),
                       {QString::number(i), QStringLiteral("AS%1").arg(i)});
}

// The LM02 file is domestic: its run pays the domestic invoices only.
void vainKotimaisetMerkityiksi()
{
    // Clears the mark of the foreign invoices, and luePlain skips rows whose mark is Null, so 858
    // of 1,000 remain. Nothing sets the marks again, so the SEPA comparison has to come before
    // this.
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = Null WHERE IBAN NOT LIKE 'FI*'"));
}

// ---- the program ----------------------------------------------------------------------------

// The open items as the window holds them when the user asks for the file.
void avoimetNakyviin()
{
    // Payment goes by due date here, which is why the plain code uses the due date as the payment
    // date throughout.
    gMaksupaivaTapa = QStringLiteral("eräpäivä");
    gSepaUTF8 = QStringLiteral("ok");
    gMaksutili = QStringLiteral("1910");
    jet::Database kirjanpito = jet::Database::open(gOstoreskontraKanta);
    // The recordset stays in the global after the local database object is gone; main resets it
    // before the company's folder is removed.
    gAvoimetRs = ostolaskut::avaaAvoimet(kirjanpito);
}

// True only when the program says it finished. The payer's name and service identifier given here
// are the constants plainSepa writes, which the byte comparison depends on.
bool ohjelmanSepa(const QString& tiedosto)
{
    const SepaTulos tulos = KirjoitaSepaTiedosto(
        {vertailupaiva, tiedosto, false, maksajanNimi, QStringLiteral("1234567-8"), palvelutunnus});
    return tulos.loppu == SepaLoppu::Valmis;
}

// The three identifying values are those plainLm02 puts into its LM0200 record, so a change has to
// reach both sides.
bool ohjelmanLm02(const QString& tiedosto)
{
    const LmpTulos tulos =
        KirjoitaLmpTiedosto(vertailupaiva, tiedosto, false, {palvelutunnus, nimiTarkenne, maksajanTunnus});
    return tulos.loppu == LmpLoppu::Valmis;
}

// ---- the plain code -------------------------------------------------------------------------

// One marked open invoice as the plain code reads it.
struct Avoin {
    // Dates stay as the serial numbers the ledger stores and are turned into text only when
    // written, by paivays.
    QString myyja, osoite1, osoite2, maakoodi, numero, laskunumero, tavara, viite, tili, iban, bic, tyyppi, viesti, e2e,
        tunniste;
    double laskunPvm, summa, erapaiva, avoinna;
};

QString tekstina(sqlite3_stmt* lause, int i)
{
    // The text is asked for before its length, so that the byte count is that of the UTF-8 form. A
    // Null gives a null string, which sitoTeksti can later write back as Null.
    const auto* teksti = reinterpret_cast<const char*>(sqlite3_column_text(lause, i));
    return teksti ? QString::fromUtf8(teksti, sqlite3_column_bytes(lause, i)) : QString();
}

// The marked open invoices in the open items' order, and the register's customer numbers.
std::vector<Avoin> luePlain()
{
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* luku = nullptr;
    // The column order is fixed by the reading below: places 0 to 14 are texts, 15 to 18 dates and
    // sums, and 19 the payment mark.
    sqlite3_prepare_v2(db,
                       "SELECT \"Myyjän nimi\", Osoite1, Osoite2, Maakoodi, \"Myyjän nro\", Laskunnumero, "
                       "\"Tavaran selostus\", Viitenumero, \"Myyjän tili\", IBAN, BIC, \"Viestin tyyppi\", Viesti, "
                       "endToEndViesti, Reskontratunniste, \"Laskun pvm\", Summa, \"Eräpäivä\", Avoinna, Maksuehdotus "
                       "FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY \"Eräpäivä\"",
                       -1, &luku, nullptr);
    std::vector<Avoin> rivit;
    while (sqlite3_step(luku) == SQLITE_ROW) {
        // Only a Null mark leaves the invoice out; any other value, even an empty text, keeps it.
        if (sqlite3_column_type(luku, 19) == SQLITE_NULL) continue;
        Avoin a;
        // The pointers follow the first fifteen columns of the SELECT. A column moved in one place
        // and not the other would silently put its text into the wrong field.
        QString* tekstit[] = {&a.myyja,       &a.osoite1, &a.osoite2, &a.maakoodi, &a.numero,
                              &a.laskunumero, &a.tavara,  &a.viite,   &a.tili,     &a.iban,
                              &a.bic,         &a.tyyppi,  &a.viesti,  &a.e2e,      &a.tunniste};
        for (int i = 0; i < 15; ++i) *tekstit[i] = tekstina(luku, i);
        a.laskunPvm = sqlite3_column_double(luku, 15);
        a.summa = sqlite3_column_double(luku, 16);
        a.erapaiva = sqlite3_column_double(luku, 17);
        a.avoinna = sqlite3_column_double(luku, 18);
        rivit.push_back(std::move(a));
    }
    sqlite3_finalize(luku);
    sqlite3_close(db);
    return rivit;
}

// Looks each seller up once, however many invoices it has: 1,000 invoices from fifty sellers make
// fifty queries.
QHash<QString, QString> asiakasnumerot(const std::vector<Avoin>& rivit)
{
    QHash<QString, QString> tulos;
    sqlite3* db = bench::openPlain(gYrityksenHakemisto + rekisteri);
    sqlite3_stmt* haku = nullptr;
    sqlite3_prepare_v2(db, "SELECT Asno FROM \"Myyjät\" WHERE Numero = ?1", -1, &haku, nullptr);
    for (const Avoin& a : rivit) {
        if (tulos.contains(a.numero)) continue;
        bindText(haku, 1, a.numero);
        // A seller missing from the register is stored with a null string, so it is not searched
        // for again. The text is copied out before the reset below ends the row's life.
        tulos.insert(a.numero, sqlite3_step(haku) == SQLITE_ROW ? tekstina(haku, 0) : QString());
        // SQLite refuses to bind values to a statement that is in the middle of a run, so it is
        // reset before the next seller.
        sqlite3_reset(haku);
    }
    sqlite3_finalize(haku);
    sqlite3_close(db);
    return tulos;
}

// Keeps Null and empty text apart: a null string is bound as Null, an empty one as text.
void sitoTeksti(sqlite3_stmt* lause, int i, const QString& teksti)
{
    if (teksti.isNull())
        sqlite3_bind_null(lause, i);
    else
        bindText(lause, i, teksti);
}

// The same rows into a new table of the payment table's columns in one transaction, a work file
// not waited for on the disk as the program's is not; the SEPA table has the address, IBAN, BIC
// and end-to-end columns besides.
void plainTaulu(const std::vector<Avoin>& rivit, bool sepa)
{
    const QString polku = gYrityksenHakemisto + QStringLiteral("perus.db");
    // Each run starts from an empty database; with the previous one in place CREATE TABLE would
    // fail and the rows would pile up.
    QFile::remove(polku);
    sqlite3* db = nullptr;
    sqlite3_open(polku.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 sepa ? "CREATE TABLE Maksulista (Myyja TEXT, Osoite1 TEXT, Osoite2 TEXT, Maakoodi TEXT, Nro TEXT, "
                        "Laskunnumero TEXT, Pvm REAL, Tavara TEXT, Viite TEXT, Tili TEXT, IBAN TEXT, BIC TEXT, "
                        "Kassapaiva REAL, Kassasumma REAL, Summa REAL, Erapaiva REAL, Avoinna REAL, Maksetaan REAL, "
                        "Alennus REAL, Ylikorko REAL, Avoimeksi REAL, Maksupaiva REAL, Tyyppi TEXT, Viesti TEXT, E2E "
                        "TEXT)"
                      : "CREATE TABLE Maksulista (Myyja TEXT, Nro TEXT, Laskunnumero TEXT, Pvm REAL, Tavara TEXT, "
                        "Viite TEXT, Tili TEXT, Kassapaiva REAL, Kassasumma REAL, Summa REAL, Erapaiva REAL, "
                        "Avoinna REAL, Maksetaan REAL, Alennus REAL, Ylikorko REAL, Avoimeksi REAL, Maksupaiva REAL, "
                        "Tyyppi TEXT, Viesti TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* lisays = nullptr;
    // The number of placeholders has to equal the table's columns: 25 for SEPA and 19 for LM02,
    // which lacks the three address columns, IBAN, BIC and E2E.
    sqlite3_prepare_v2(db,
                       sepa ? "INSERT INTO Maksulista VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
                            : "INSERT INTO Maksulista VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &lisays, nullptr);
    for (const Avoin& a : rivit) {
        // Both lambdas advance this shared place, so the order of the calls below is the column
        // order of the table, and a skipped call would shift everything after it.
        int i = 1;
        const auto teksti = [&](const QString& t) { sitoTeksti(lisays, i++, t); };
        const auto luku = [&](double x) { sqlite3_bind_double(lisays, i++, x); };
        teksti(a.myyja);
        if (sepa) {
            teksti(a.osoite1);
            teksti(a.osoite2);
            teksti(a.maakoodi);
        }
        teksti(a.numero);
        teksti(a.laskunumero);
        luku(a.laskunPvm);
        teksti(a.tavara);
        teksti(a.viite);
        teksti(a.tili);
        if (sepa) {
            teksti(a.iban.toUpper());
            teksti(a.bic.toUpper());
        }
        // Kassapaiva and Kassasumma stay Null.
        sqlite3_bind_null(lisays, i++);
        sqlite3_bind_null(lisays, i++);
        luku(a.summa);
        luku(a.erapaiva);
        luku(a.avoinna);
        // The open amount goes in a second time as Maksetaan, since each invoice is paid in full.
        // The three zeros after it are Alennus, Ylikorko and Avoimeksi.
        luku(a.avoinna);
        for (int k = 0; k < 3; ++k) luku(0);
        // Maksupaiva, which equals the due date in this benchmark.
        luku(a.erapaiva);
        teksti(a.tyyppi);
        teksti(a.viesti);
        if (sepa) teksti(a.e2e);
        sqlite3_step(lisays);
        // Reset makes the statement ready for the next row. The old bindings would stay, but every
        // placeholder is bound again for each row.
        sqlite3_reset(lisays);
    }
    sqlite3_finalize(lisays);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The rows' places by payment date (here the due date), each date's rows in table order.
std::vector<std::size_t> paivittain(const std::vector<Avoin>& rivit)
{
    // Sorts places instead of the rows, so rivit keeps its table order.
    std::vector<std::size_t> paikat(rivit.size());
    for (std::size_t i = 0; i < paikat.size(); ++i) paikat[i] = i;
    // Stability keeps rows of the same date in their order. Four rows due on the 20th, 10th, 20th
    // and 10th give the places 1, 3, 0, 2.
    std::stable_sort(paikat.begin(), paikat.end(),
                     [&](std::size_t a, std::size_t b) { return rivit[a].erapaiva < rivit[b].erapaiva; });
    return paikat;
}

// A counter database of its own: `maara` numbers drawn in one transaction, a row each, as the
// program's counters keep them; the first of them.
qint64 plainLaskuri(const QString& nimi, int maara)
{
    sqlite3* db = nullptr;
    sqlite3_open((gYrityksenHakemisto + nimi).toUtf8().constData(), &db);
    // BEGIN IMMEDIATE takes the write lock before the greatest number is read, so no other
    // connection can draw the same numbers in between.
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS Laskuri (N INTEGER); BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* suurin = nullptr;
    sqlite3_prepare_v2(db, "SELECT Max(N) FROM Laskuri", -1, &suurin, nullptr);
    sqlite3_step(suurin);
    // Max over an empty table is Null, which is read as 0, so a new counter begins at 1. After a
    // draw of 1,002 numbers the next one begins at 1003.
    const qint64 ensimmainen = sqlite3_column_int64(suurin, 0) + 1;
    sqlite3_finalize(suurin);
    sqlite3_stmt* lisays = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Laskuri VALUES (?1)", -1, &lisays, nullptr);
    // One row is written for each number, so the SEPA run's draw for 1,000 invoices on two dates
    // inserts 1,002 rows.
    for (qint64 n = ensimmainen; n < ensimmainen + maara; ++n) {
        sqlite3_bind_int64(lisays, 1, n);
        sqlite3_step(lisays);
        sqlite3_reset(lisays);
    }
    sqlite3_finalize(lisays);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ensimmainen;
}

// The bytes beside the target, on the disk, then renamed into its place.
void plainPaikalleen(const QString& tiedosto, const QByteArray& tavut)
{
    // The bytes are synced before the rename, so the target's name refers either to the earlier
    // file or to the complete new one, never to a half-written one. The temporary name lies in the
    // same folder, as a rename cannot cross file systems.
    const QByteArray kohde = QFile::encodeName(tiedosto);
    const QByteArray vali = kohde + ".osa";
    // O_EXCL makes the open fail when the temporary file already exists; the function then returns
    // and leaves the target as it was.
    const int kahva = ::open(vali.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (kahva < 0) return;
    (void)!::write(kahva, tavut.constData(), std::size_t(tavut.size()));
    (void)!::fsync(kahva);
    ::close(kahva);
    (void)!::rename(vali.constData(), kohde.constData());
}

// The SEPA file's text, one element or tag a line.
class PlainXml {
public:
    // Takes finished markup and escapes nothing, so text from the invoices has to go through arvo.
    void rivi(QByteArrayView teksti)
    {
        tavut_ += teksti;
        tavut_ += "\r\n";
    }
    // A value cut at its schema length, then escaped.
    void arvo(const char* nimi, const QString& arvo, int pituus = -1)
    {
        // Cutting before escaping counts an ampersand as one character, though it is written as
        // five, and never splits an entity. A negative length leaves the value whole.
        const QString osa = pituus < 0 ? arvo : arvo.left(pituus);
        tavut_ += '<';
        tavut_ += nimi;
        tavut_ += '>';
        for (const QChar c : osa) {
            switch (c.unicode()) {
            case u'&': tavut_ += "&amp;"; break;
            case u'<': tavut_ += "&lt;"; break;
            case u'>': tavut_ += "&gt;"; break;
            case u'\'': tavut_ += "&apos;"; break;
            case u'"': tavut_ += "&quot;"; break;
            default:
                // ASCII is appended as it is, which spares a conversion for most characters; a
                // letter such as ä becomes its two UTF-8 bytes.
                if (c.unicode() < 0x80)
                    tavut_ += char(c.unicode());
                else
                    tavut_ += QString(c).toUtf8();
            }
        }
        tavut_ += "</";
        tavut_ += nimi;
        tavut_ += ">\r\n";
    }
    // Wraps one value in two elements and closes them in reverse order: CdtrAcct, Id and IBAN give
    // five lines, with the value on the middle one.
    void kehyksissa(const char* ulompi, const char* sisempi, const char* nimi, const QString& arvo_, int pituus)
    {
        kehys(ulompi);
        kehys(sisempi);
        arvo(nimi, arvo_, pituus);
        kehys(sisempi, true);
        kehys(ulompi, true);
    }
    void kehys(const char* nimi, bool loppu = false)
    {
        tavut_ += loppu ? "</" : "<";
        tavut_ += nimi;
        tavut_ += ">\r\n";
    }
    const QByteArray& tavut() const { return tavut_; }

private:
    // The whole file is gathered here and handed to plainPaikalleen as one block.
    QByteArray tavut_;
};

QString raha(double summa)
{
    // Rounding to whole cents comes before the split, since a product such as 1.15 * 100 falls
    // just under 115 and would lose a cent if truncated. 100.5 gives "100.50".
    const qint64 sentit = qRound64(summa * 100);
    return QStringLiteral("%1.%2").arg(sentit / 100).arg(sentit % 100, 2, 10, QLatin1Char('0'));
}

// The format decides the use: 10 June 2024 is "2024-06-10" in the SEPA file and "240610" in LM02.
QString paivays(double sarja, const char* muoto)
{
    return vb::fromDateSerial(sarja).date().toString(QString::fromLatin1(muoto));
}

// Always 70 characters, the width of the LM0210 record's message field: 10 for the customer
// number, 15 for the invoice number, 6 for the date and 39 blanks. Invoice 1 gives "AS1" and
// "10001", both padded with blanks, then "240502". The SEPA file uses the same text as its free
// message.
QString laskunTiedot(const QString& asno, const Avoin& a)
{
    return asno.left(10).leftJustified(10) + a.laskunumero.left(15).leftJustified(15) + paivays(a.laskunPvm, "yyMMdd")
        + QString(39, u' ');
}

// Writes a structured reference. The issuer line appears only for a reference beginning with RF,
// so "13" goes without it, and a null lisatieto leaves the additional text out.
void viiteTietue(PlainXml& x, const QString& viite, const QString* lisatieto)
{
    x.rivi("<RmtInf>");
    x.rivi("<Strd>");
    x.rivi("<CdtrRefInf>");
    x.rivi("<CdtrRefTp>");
    x.rivi("<Cd>SCOR</Cd>");
    if (viite.startsWith(QLatin1String("RF"), Qt::CaseInsensitive)) x.rivi("<Issr>ISO</Issr>");
    x.rivi("</CdtrRefTp>");
    x.arvo("CdtrRef", viite, 35);
    x.rivi("</CdtrRefInf>");
    if (lisatieto) x.arvo("AddtlRmtInf", *lisatieto, 140);
    x.rivi("</Strd>");
    x.rivi("</RmtInf>");
}

void vapaaViesti(PlainXml& x, const QString& viesti)
{
    // A blank message leaves out the whole RmtInf element rather than writing an empty one.
    if (viesti.trimmed().isEmpty()) return;
    x.rivi("<RmtInf>");
    x.arvo("Ustrd", viesti, 140);
    x.rivi("</RmtInf>");
}

// Writes one payment. The order of the elements is part of the bytes compared with the program's
// file, so lines cannot be moved freely.
void plainMaksu(PlainXml& x, const Avoin& a, const QString& tunniste, const QHash<QString, QString>& asnot)
{
    const QString iban = a.iban.toUpper();
    // The IBAN alone decides whether a payee is domestic; the country code is only written out.
    // Charges, the bank's BIC and the address are given for foreign payees only.
    const bool kotimaan = iban.startsWith(QLatin1String("FI"));
    x.rivi("<CdtTrfTxInf>");
    x.rivi("<PmtId>");
    x.arvo("EndToEndId", tunniste, 35);
    x.rivi("</PmtId>");
    x.rivi("<Amt>");
    x.rivi(QByteArrayLiteral("<InstdAmt Ccy=\"EUR\">") + raha(a.avoinna).toLatin1() + "</InstdAmt>");
    x.rivi("</Amt>");
    if (!kotimaan) {
        x.rivi("<ChrgBr>SLEV</ChrgBr>");
        x.kehyksissa("CdtrAgt", "FinInstnId", "BIC", a.bic.toUpper().trimmed(), 11);
    }
    x.rivi("<Cdtr>");
    x.arvo("Nm", a.myyja, 70);
    if (!kotimaan) {
        x.rivi("<PstlAdr>");
        x.arvo("StrtNm", a.osoite1, 70);
        x.arvo("TwnNm", a.osoite2, 35);
        x.arvo("Ctry", a.maakoodi.trimmed().toUpper(), 2);
        x.rivi("</PstlAdr>");
    }
    x.rivi("</Cdtr>");
    x.kehyksissa("CdtrAcct", "Id", "IBAN", iban, 34);
    const bool viite = !a.viite.trimmed().isEmpty();
    // A line break inside the message becomes one blank, so the value stays on its line.
    const QString viesti = QString(a.viesti).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // A foreign payee gets a structured reference only when it begins with RF. Invoice 13 does;
    // invoice 6 has "13" and gets its message instead, as the generated invoices have no
    // end-to-end text.
    if (!kotimaan) {
        if (a.viite.startsWith(QLatin1String("RF"), Qt::CaseInsensitive))
            viiteTietue(x, a.viite, nullptr);
        else
            vapaaViesti(x, a.e2e.trimmed().isEmpty() ? viesti : a.e2e);
    } else {
        // Only the first character of the type counts, and a blank type is treated as 1.
        switch (a.tyyppi.trimmed().isEmpty() ? u'1' : a.tyyppi.trimmed().at(0).unicode()) {
        case u'1':
            if (viite)
                viiteTietue(x, a.viite, nullptr);
            else
                vapaaViesti(x, viesti);
            break;
        case u'2': vapaaViesti(x, laskunTiedot(asnot.value(a.numero), a)); break;
        // A type 7 payment is marked TAXS, and its message travels beside the reference as
        // additional text; without a reference the message goes alone.
        case u'7':
            x.rivi("<Purp>");
            x.rivi("<Cd>TAXS</Cd>");
            x.rivi("</Purp>");
            if (viite)
                viiteTietue(x, a.viite, &viesti);
            else
                vapaaViesti(x, viesti);
            break;
        // Types 3, 5 and 6 come here and carry the message only, even when the invoice has a
        // reference.
        default: vapaaViesti(x, viesti);
        }
    }
    x.rivi("</CdtTrfTxInf>");
}

QString aikaleima()
{
    // The offset in minutes follows the machine's time zone, as kello is local time. The sign is
    // set apart and the rest taken from the absolute value: 180 gives "+03:00" and -210 gives
    // "-03:30".
    const int siirtyma = kello.offsetFromUtc() / 60;
    return kello.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(siirtyma < 0 ? QStringLiteral("-") : QStringLiteral("+"))
              .arg(std::abs(siirtyma) / 60, 2, 10, QLatin1Char('0'))
              .arg(std::abs(siirtyma) % 60, 2, 10, QLatin1Char('0'));
}

// Does the program's steps in turn: reads the invoices, fills the payment table, looks up customer
// numbers, orders by date, draws identifiers, and only then builds the text. The numbers are drawn
// in advance, so the batches have to be counted first.
void plainSepa(const QString& tiedosto)
{
    const std::vector<Avoin> rivit = luePlain();
    plainTaulu(rivit, true);
    const QHash<QString, QString> asnot = asiakasnumerot(rivit);
    const std::vector<std::size_t> jarjestys = paivittain(rivit);
    int erat = 0;
    // A batch begins wherever the due date differs from the row before, the same test that opens a
    // PmtInf below; if the two differed, the numbers drawn would not match those used.
    for (std::size_t i = 0; i < jarjestys.size(); ++i)
        if (i == 0 || rivit[jarjestys[i]].erapaiva != rivit[jarjestys[i - 1]].erapaiva) ++erat;
    const qint64 viesti = plainLaskuri(QStringLiteral("perusmsg.db"), 1);
    qint64 tunniste = plainLaskuri(QStringLiteral("peruspmt.db"), int(rivit.size()) + erat);
    const QString paiva = kello.toString(QStringLiteral("yyyyMMdd"));
    // Batches and payments share one run of numbers. With 1,000 invoices the first batch gets
    // 1-12345678-20240531-1 and its 500 payments 2 to 501; the second batch gets 502 and its
    // payments 503 to 1002.
    const auto seuraava = [&] { return QStringLiteral("1-%1-%2-%3").arg(maksajanTunnus, paiva).arg(tunniste++); };
    PlainXml x;
    x.rivi("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    x.rivi(
        "<Document  xmlns = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02\" "
        "xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02 pain.001.001.02.xsd\">");
    x.rivi("<pain.001.001.02>");
    x.rivi("<GrpHdr>");
    // Gives 1-12345678-20240531102030-1 on a new counter. The last part comes from perusmsg.db,
    // apart from the payments' numbers.
    x.arvo(
        "MsgId",
        QStringLiteral("1-%1-%2-%3").arg(maksajanTunnus, kello.toString(QStringLiteral("yyyyMMddHHmmss"))).arg(viesti),
        35);
    x.arvo("CreDtTm", aikaleima());
    x.arvo("BtchBookg", QStringLiteral("false"));
    x.arvo("NbOfTxs", QString::number(rivit.size()), 15);
    x.rivi("<Grpg>MIXD</Grpg>");
    x.rivi("<InitgPty>");
    x.arvo("Nm", maksajanNimi, 70);
    x.kehyksissa("Id", "OrgId", "BkPtyId", maksajanTunnus, 35);
    x.rivi("</InitgPty>");
    x.rivi("</GrpHdr>");
    for (std::size_t i = 0; i < jarjestys.size(); ++i) {
        const Avoin& a = rivit[jarjestys[i]];
        // A new due date closes the batch before it, if there is one, and opens the next with the
        // payer's details repeated.
        if (i == 0 || a.erapaiva != rivit[jarjestys[i - 1]].erapaiva) {
            if (i > 0) x.rivi("</PmtInf>");
            x.rivi("<PmtInf>");
            x.arvo("PmtInfId", seuraava(), 35);
            x.rivi("<PmtMtd>TRF</PmtMtd>");
            x.rivi("<PmtTpInf>");
            x.rivi("<SvcLvl>");
            x.rivi("<Cd>SEPA</Cd>");
            x.rivi("</SvcLvl>");
            x.rivi("</PmtTpInf>");
            x.arvo("ReqdExctnDt", paivays(a.erapaiva, "yyyy-MM-dd"));
            x.rivi("<Dbtr>");
            x.arvo("Nm", maksajanNimi, 70);
            // The batch names the payer by palvelutunnus, whereas the group header above uses
            // maksajanTunnus.
            x.kehyksissa("Id", "OrgId", "BkPtyId", palvelutunnus, 35);
            x.rivi("</Dbtr>");
            x.kehyksissa("DbtrAcct", "Id", "IBAN", maksajanIban, 34);
            x.kehyksissa("DbtrAgt", "FinInstnId", "BIC", maksajanBic, 11);
        }
        plainMaksu(x, a, seuraava(), asnot);
    }
    // No later date change closes the last batch, so it is closed here.
    x.rivi("</PmtInf>");
    x.rivi("</pain.001.001.02>");
    x.rivi("</Document>");
    plainPaikalleen(tiedosto, x.tavut());
}

// The machine form of a Finnish account of the banks whose numbers are filled after the sixth
// digit (all of this benchmark's).
QString konekielinen(const QString& tili)
{
    // Zeros fill the gap after the first part until there are 14 digits: "123456-785" becomes
    // "123456" and "00000785", that is 12345600000785.
    const QString alku = tili.section(u'-', 0, 0);
    const QString loppu = tili.section(u'-', 1);
    return alku + loppu.rightJustified(14 - alku.size(), u'0');
}

// Latin-1 gives one byte to a character such as ä, so widths counted in characters are also widths
// in bytes; UTF-8 would shift the fields after it.
QByteArray tietue(const QString& teksti)
{
    return teksti.toLatin1() + "\r\n";
}

// Writes, for each due date, an LM0200 record, the payments' LM0210 records and an LM0290 sum.
// Each record's fields add up to 300 characters before the line end, so widening one field means
// narrowing a filler.
void plainLm02(const QString& tiedosto)
{
    const std::vector<Avoin> rivit = luePlain();
    plainTaulu(rivit, false);
    const QHash<QString, QString> asnot = asiakasnumerot(rivit);
    const std::vector<std::size_t> jarjestys = paivittain(rivit);
    const QString maksaja = konekielinen(maksajanTili);
    const QString palvelu = palvelutunnus.right(9).rightJustified(9, u'0');
    const QString tyhjaa(300, u' ');
    QByteArray tavut;
    int maara = 0;
    qint64 sentit = 0;
    // Captures by reference, so it writes the count and cents gathered up to the moment it is
    // called.
    const auto summa = [&] {
        tavut += tietue(QStringLiteral("LM0290") + maksaja + palvelu + kello.toString(QStringLiteral("yyMMdd"))
                        + QStringLiteral("%1").arg(maara, 6, 10, QLatin1Char('0'))
                        + QStringLiteral("%1").arg(sentit, 13, 10, QLatin1Char('0'))
                        + QStringLiteral("0000000000000000000") + tyhjaa.left(227));
    };
    for (std::size_t i = 0; i < jarjestys.size(); ++i) {
        const Avoin& a = rivit[jarjestys[i]];
        // The sum of the finished batch has to be written before its count and cents are set back
        // to zero.
        if (i == 0 || a.erapaiva != rivit[jarjestys[i - 1]].erapaiva) {
            if (i > 0) summa();
            maara = 0;
            sentit = 0;
            tavut += tietue(QStringLiteral("LM0200") + maksaja + palvelu + kello.toString(QStringLiteral("yyMMddHHmm"))
                            + maksaja.left(1) + u' ' + paivays(a.erapaiva, "yyMMdd") + nimiTarkenne.leftJustified(35)
                            + tyhjaa.left(52) + u'1' + tyhjaa.left(88) + u'0' + maksajanTunnus.leftJustified(10)
                            + tyhjaa.left(66));
        }
        const QChar tyyppi = a.tyyppi.trimmed().isEmpty() ? u'1' : a.tyyppi.trimmed().at(0);
        // Exactly 20 characters: "13" gets 18 zeros in front and the 16-character RF reference
        // four, while a longer one keeps its last 20.
        const QString viite = a.viite.size() >= 20 ? a.viite.right(20) : a.viite.rightJustified(20, u'0');
        QString kentta;
        // Every case fills 70 characters, for example 20 + 50 for type 1 and 20 + 15 + 35 for type
        // 7, so the amount after it stays in its place.
        switch (tyyppi.unicode()) {
        case u'1': kentta = viite + tyhjaa.left(50); break;
        case u'2': kentta = laskunTiedot(asnot.value(a.numero), a); break;
        case u'3': kentta = a.viesti.left(60).leftJustified(60) + tyhjaa.left(10); break;
        case u'7': kentta = viite + tyhjaa.left(15) + a.viesti.left(35).leftJustified(35); break;
        default: kentta = a.viesti.left(70).leftJustified(70);
        }
        // Each amount is rounded to cents before it is added, so the LM0290 sum equals the sum of
        // the amounts as written.
        const qint64 maksu = qRound64(a.avoinna * 100);
        const QString saaja = konekielinen(a.tili);
        tavut += tietue(QStringLiteral("LM0210") + maksaja + a.myyja.left(30).leftJustified(30) + tyhjaa.left(40)
                        + saaja + QStringLiteral(" 89") + tyyppi + kentta + tyhjaa.left(8)
                        + QStringLiteral("%1").arg(maksu, 12, 10, QLatin1Char('0')) + u'0' + tyhjaa.left(101));
        // A type 7 message continues here after its first 35 characters, for at most 175 more.
        // Invoice 5's message has 49 characters, so 14 go into this record, which is not counted
        // in maara.
        if (tyyppi == u'7' && a.viesti.size() > 35)
            tavut += tietue(QStringLiteral("LM0219") + tyhjaa.left(84) + saaja
                            + a.viesti.mid(35, 175).leftJustified(175) + tyhjaa.left(21));
        ++maara;
        sentit += maksu;
    }
    summa();
    plainPaikalleen(tiedosto, tavut);
}

// ---- comparing and timing -----------------------------------------------------------------------

QByteArray tavut(const QString& polku)
{
    // A file that cannot be opened gives empty bytes, which samatTavut does not accept as a match.
    QFile tiedosto(polku);
    tiedosto.open(QIODevice::ReadOnly);
    return tiedosto.readAll();
}

// Where the program's file first differs from the plain code's; true when they are the same.
bool samatTavut(const char* laji, int maara, const QString& ohjelman, const QString& plain)
{
    const QByteArray a = tavut(ohjelman);
    const QByteArray b = tavut(plain);
    // Two empty files are equal but prove nothing, so they count as a mismatch.
    if (a == b && !a.isEmpty()) return true;
    qsizetype kohta = 0;
    while (kohta < a.size() && kohta < b.size() && a[kohta] == b[kohta]) ++kohta;
    // The extract begins up to 120 bytes before the difference and shows at most 240. When one
    // file is the beginning of the other, the difference is at the shorter one's end.
    const qsizetype alku = std::max<qsizetype>(0, kohta - 120);
    std::printf("MISMATCH: %s, %d rows, byte %lld of %lld / %lld:\n  program ...%s\n  plain   ...%s\n", laji, maara,
                qlonglong(kohta), qlonglong(a.size()), qlonglong(b.size()), a.mid(alku, 240).constData(),
                b.mid(alku, 240).constData());
    return false;
}

// The counters as a new company has them, so that both sides draw the same identifiers.
void laskuritAlusta()
{
    // The first two files are the program's counters and the last two the plain code's. All four
    // go together, since a counter left on one side would make the identifiers differ; removing a
    // file that does not exist does no harm.
    for (const char* nimi : {"sepamsg.oma", "sepapmt.oma", "perusmsg.db", "peruspmt.db"})
        QFile::remove(gYrityksenHakemisto + QString::fromLatin1(nimi));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts kehotteet;
    // Set before any file is written, since the plain code stamps its files with the same kello.
    vb::setClock([] { return kello; });
    const std::vector<int> koot = bench::sizesFromArguments(argc, argv, {1000, 10000});
    bench::printVerdictHeader();
    bool tavoite = true;
    for (const int maara : koot) {
        // Each size gets a company folder of its own, removed at the end of the round.
        QTemporaryDir kansio;
        const std::vector<Lasku> rivit = laskut(maara);
        luoYritys(kansio.path(), rivit);
        const QString ohjelmanTiedosto = kansio.filePath(QStringLiteral("maksut.xml"));
        const QString plainTiedosto = kansio.filePath(QStringLiteral("perus.xml"));
        // Compares the two files once from new counters and times the sides only if the bytes
        // agree, so a ratio is never printed for differing work. False means no file or a
        // mismatch; a missed time target still gives true.
        const auto vertaa = [&](const char* laji, const std::function<bool(const QString&)>& oma,
                                const std::function<void(const QString&)>& perus) {
            laskuritAlusta();
            avoimetNakyviin();
            if (!oma(ohjelmanTiedosto)) {
                std::printf("%s: the program's run did not end with its file\n", laji);
                bench::printReportedFailures(kehotteet);
                return false;
            }
            perus(plainTiedosto);
            if (!samatTavut(laji, maara, ohjelmanTiedosto, plainTiedosto)) return false;
            // Passes avoimetNakyviin as the preparation, so that opening the items anew is kept
            // out of the measured times.
            const bench::Verdict tulos = bench::alternatingRuns(
                9, [&] { oma(ohjelmanTiedosto); }, [&] { perus(plainTiedosto); }, avoimetNakyviin);
            // A run's fixed cost counts at 1,000 rows; at 10,000 and more the rows' own cost does.
            const double raja = maara >= 10000 ? 1.5 : 2;
            // The call stands before the && so that the line is printed even when an earlier one
            // has already missed its target.
            tavoite = bench::printVerdict(qPrintable(QStringLiteral("%1, %2 rows").arg(laji).arg(maara)), tulos, raja)
                && tavoite;
            if (!kehotteet.messages.isEmpty() || !kehotteet.problems.isEmpty())
                std::printf("  the run asked or reported something\n");
            return true;
        };
        // A mismatch ends the benchmark with exit status 1 and skips the remaining sizes.
        if (!vertaa("SEPA", ohjelmanSepa, plainSepa)) return 1;
        vainKotimaisetMerkityiksi();
        if (!vertaa("LM02", ohjelmanLm02, plainLm02)) return 1;
        // Releases the open items while their database still exists, before the folder is removed
        // at the end of the round.
        gAvoimetRs.reset();
    }
    // A missed target shows only in this line; the exit status stays 0.
    std::printf("every line within its target: %s\n", bench::verdictText(tavoite));
    return 0;
}
