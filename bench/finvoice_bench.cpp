// The e-invoice import of a generated file of 1,000 messages (200 sellers, three rows each, new
// sellers added automatically) into a ledger of 100,000 invoices and a register of 2,000 sellers,
// side by side with a plain baseline doing the same work: QXmlStreamReader reading the same
// fields and raw sqlite3 making the same lookups and inserts in one transaction, each run into a
// company made anew. Prints the medians of alternating runs against the target of at most 4 times
// the baseline and the time per message. Then runs of 5,000 and 20,000 messages, each into a
// company of its own, show whether the time of a message stays the same however many come before
// it: the target is at most 4.5 times between their CPU times.
#include "bench.h"
#include "finvoice_data.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "einvoice/finvoice.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/datetime.h"
#include "register/koastuote.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

constexpr int kLaskuja = 100000;
constexpr int kMyyjia = 2000;
constexpr int kViesteja = 1000;
// The generated messages go round this many sellers in turn, so in a run of 1,000 messages each of
// the 200 sellers sends five.
constexpr int kUusiaMyyjia = 200;

// Sellers 0-99 are in the register, 100-199 are new: half the messages find theirs, half add or
// find one added earlier in the run.
QString myyjanTunnus(int i)
{
    // The identifier depends on the index alone, so the messages and the rows of both registers
    // meet on it: index 7 gives 1000007-7 in all of them.
    return QStringLiteral("%1-%2").arg(1000000 + (i < 100 ? i : kMyyjia + i)).arg(i % 10);
}

QByteArray aineisto(int viesteja = kViesteja)
{
    // The declaration must stay byte for byte the text that luePerus searches for, since the plain
    // reader hangs its root element on it.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n";
    for (int m = 0; m < viesteja; ++m) {
        const int myyja = m % kUusiaMyyjia;
        // Message 0 and message 200 both come from seller 0, while the invoice details follow the
        // message's own index m.
        QStringList l = laskunAlku(myyjanTunnus(myyja), QStringLiteral("Myyjä %1 Oy").arg(myyja),
                                   {QStringLiteral("<SellerStreetName>Katu %1</SellerStreetName>").arg(myyja)});
        l << QStringLiteral("<BuyerOrganisationName>Ostaja Oy</BuyerOrganisationName>") << laskunTiedot(m)
          << laskunRivitJaLoppu(m);
        // The letter ä has the same byte in Latin-1 and in the declared ISO-8859-15. A character
        // on which the two differ, such as the euro sign, would be lost here.
        xml += l.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    }
    return xml;
}

// The company the import runs on: the ledger, the register and the settings.
void luoYritys(const QString& kansio)
{
    // The paths go into globals, which samatMaarat reads later, so the company made last is the
    // one in force. The slash is needed because file names are joined straight onto the folder.
    gYrityksenHakemisto = kansio + u'/';
    kirjoita(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtNimi = Bench Oy\r\ntxtOstovelatTili = 2430\r\n");
    gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("bench.kvo");
    LuoTietokanta(gOstoreskontraKanta);
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    // One transaction holds all the inserts of the ledger, so that they are committed together and
    // not row by row.
    jet::Transaction tapahtuma(kanta);
    // The old invoices spread evenly, 50 to each seller: invoice 2000 falls to number 1001 again.
    // Their state '3' keeps them out of the count of state '1' in samatMaarat. Due dates run
    // through 3,000 days from the start of 2015, and sums from 100 to 1,076.
    for (int i = 1; i <= kLaskuja; ++i)
        kanta.execute(
            QStringLiteral(
                "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Tila, [Myyjän nimi], [Myyjän nro], "
                "Laskunnumero, Viitenumero, Summa, Eräpäivä, Avoinna) VALUES (?, ?, '3', ?, ?, ?, ?, ?, ?, 0)"),
            {QString::number(i), QString::number(i), QStringLiteral("Vanha %1").arg(i % kMyyjia),
             QString::number(1001 + i % kMyyjia), QString::number(i), QString::number(i), 100.0 + i % 977,
             QDate(2015, 1, 1).addDays(i % 3000)});
    tapahtuma.commit();
    const QString rekisteri = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    luoKortistotiedosto(rekisteri);
    jet::Database myyjat = jet::Database::open(rekisteri);
    jet::Transaction lisays(myyjat);
    // Numbers run from 1001 to 3000, the same range that the ledger's invoices refer to. luoPerus
    // must fill its tables by the same formulas, or the two sides would search different data.
    for (int i = 0; i < kMyyjia; ++i)
        myyjat.execute(QStringLiteral("INSERT INTO Myyjät (Numero, Nimi, SellerPartyIdentifier) VALUES (?, ?, ?)"),
                       {QString::number(1001 + i), QStringLiteral("Myyjä %1 Oy").arg(i), myyjanTunnus(i)});
    lisays.commit();
}

// ---- baseline ---------------------------------------------------------------------------------

struct Viesti {
    // A field whose element is missing from the message stays empty or zero. The due date is held
    // as a serial number, the form in which luoPerus stores its dates, so the duplicate lookup
    // compares numbers with numbers.
    QString tunnus, nimi, numero, viite;
    double summa = 0;
    double erapaiva = 0;
    QList<QPair<QString, double>> rivit;
};

// Reads the whole file into memory and walks it once, filling the message begun by the latest
// Finvoice element. Every other element it picks out must therefore come after a Finvoice start,
// because last() needs a list that is not empty.
QList<Viesti> luePerus(const QString& polku)
{
    QFile f(polku);
    f.open(QIODevice::ReadOnly);
    QByteArray tavut = f.readAll();
    // One document for the reader: the messages under a root of their own.
    tavut.replace("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><Kaikki>");
    // Closes the root opened after the declaration. An XML document may have only one root
    // element, so without this pair the reader would stop with an error after the first message.
    tavut += "</Kaikki>";
    QXmlStreamReader xml(tavut);
    QList<Viesti> viestit;
    // Kept outside the loop because account and amount arrive as separate elements: a RowAmount is
    // paired with the account read last, so the account has to come first in its row.
    QString tili;
    // The reader is also at its end after a syntax error. A damaged file then gives only the
    // messages read so far, which the comparison of counts in main would show.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto nimi = xml.name();
        if (nimi == u"Finvoice")
            viestit.append(Viesti{});
        else if (nimi == u"SellerPartyIdentifier")
            viestit.last().tunnus = xml.readElementText();
        else if (nimi == u"SellerOrganisationName")
            viestit.last().nimi = xml.readElementText();
        else if (nimi == u"InvoiceNumber")
            viestit.last().numero = xml.readElementText();
        else if (nimi == u"EpiRemittanceInfoIdentifier")
            viestit.last().viite = xml.readElementText();
        else if (nimi == u"InvoiceTotalVatIncludedAmount")
            viestit.last().summa = xml.readElementText().replace(u',', u'.').toDouble();
        else if (nimi == u"InvoiceDueDate")
            viestit.last().erapaiva =
                vb::toDateSerial(QDate::fromString(xml.readElementText(), QStringLiteral("yyyyMMdd")));
        else if (nimi == u"RowNormalProposedAccountIdentifier")
            tili = xml.readElementText();
        else if (nimi == u"RowAmount")
            viestit.last().rivit.append({tili, xml.readElementText().replace(u',', u'.').toDouble()});
    }
    return viestit;
}

// The caller owns the statement and must finalize it before the database is closed, as
// sqlite3_close refuses while statements remain. One that does not compile comes back as null.
sqlite3_stmt* valmistele(sqlite3* db, const char* lause)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, lause, -1, &s, nullptr);
    return s;
}

void teksti(sqlite3_stmt* s, int i, const QString& t)
{
    // The UTF-8 bytes are a temporary that is gone when this line ends, so SQLite has to take its
    // own copy. Parameter positions count from 1.
    sqlite3_bind_text(s, i, t.toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

// The same starting data in plain tables with the same indexes.
void luoPerus(sqlite3* db)
{
    // The script ends with BEGIN, so the rows filled in below belong to one transaction, which the
    // COMMIT at the end of the function closes.
    sqlite3_exec(db,
                 "CREATE TABLE Ostolaskut (Reskontratunniste TEXT, Laskuntunniste TEXT, Tila TEXT, MyyjanNimi TEXT, "
                 "MyyjanNro TEXT, Laskunnumero TEXT, Viitenumero TEXT, Summa REAL, Erapaiva REAL, Avoinna REAL, "
                 "Tositenumero TEXT);"
                 "CREATE INDEX e ON Ostolaskut (Erapaiva); CREATE INDEX l ON Ostolaskut (Laskuntunniste);"
                 "CREATE INDEX r ON Ostolaskut (Reskontratunniste); CREATE INDEX t ON Ostolaskut (Tila);"
                 "CREATE TABLE Viennit (Laskuntunniste TEXT, Selite TEXT, Debet TEXT, Kredit TEXT, Summa REAL);"
                 "CREATE INDEX v ON Viennit (Laskuntunniste);"
                 "CREATE TABLE Myyjat (Numero TEXT, Nimi TEXT, Osoite TEXT, SellerPartyIdentifier TEXT); BEGIN",
                 nullptr, nullptr, nullptr);
    // Parameter 1 serves four columns: invoice 5 has the text 5 as both its identifiers, its
    // invoice number and its reference.
    sqlite3_stmt* lasku =
        valmistele(db, "INSERT INTO Ostolaskut VALUES (?1, ?1, '3', ?2, ?3, ?1, ?1, ?4, ?5, 0, NULL)");
    for (int i = 1; i <= kLaskuja; ++i) {
        teksti(lasku, 1, QString::number(i));
        teksti(lasku, 2, QStringLiteral("Vanha %1").arg(i % kMyyjia));
        teksti(lasku, 3, QString::number(1001 + i % kMyyjia));
        sqlite3_bind_double(lasku, 4, 100.0 + i % 977);
        sqlite3_bind_double(lasku, 5, vb::toDateSerial(QDate(2015, 1, 1).addDays(i % 3000)));
        sqlite3_step(lasku);
        sqlite3_reset(lasku);
    }
    sqlite3_finalize(lasku);
    sqlite3_stmt* myyja = valmistele(db, "INSERT INTO Myyjat VALUES (?, ?, NULL, ?)");
    for (int i = 0; i < kMyyjia; ++i) {
        teksti(myyja, 1, QString::number(1001 + i));
        teksti(myyja, 2, QStringLiteral("Myyjä %1 Oy").arg(i));
        teksti(myyja, 3, myyjanTunnus(i));
        sqlite3_step(myyja);
        sqlite3_reset(myyja);
    }
    sqlite3_finalize(myyja);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Takes the messages in file order, each in four steps: find or add the seller, look for a
// duplicate, write the postings, write the invoice. It expects the tables fresh from luoPerus,
// because its identifiers go on from the ledger's last one.
void tuoPerus(sqlite3* db, const QList<Viesti>& viestit)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* haku = valmistele(db, "SELECT Numero FROM Myyjat WHERE SellerPartyIdentifier = ?");
    // The numbers are stored as text, in which 999 would sort above 1000, so they are cast before
    // the highest is taken.
    sqlite3_stmt* uusiNumero = valmistele(db, "SELECT Max(CAST(Numero AS INTEGER)) + 1 FROM Myyjat");
    sqlite3_stmt* uusiMyyja = valmistele(db, "INSERT INTO Myyjat VALUES (?, ?, NULL, ?)");
    sqlite3_stmt* kaksoiskappale =
        valmistele(db,
                   "SELECT 1 FROM Ostolaskut WHERE MyyjanNro = ? AND MyyjanNimi = ? AND Summa = ? "
                   "AND Erapaiva = ? AND Laskunnumero = ? AND Viitenumero = ?");
    sqlite3_stmt* vienti = valmistele(db, "INSERT INTO Viennit VALUES (?, ?, ?, ?, ?)");
    // Parameter 6 fills both the sum and the open amount: an imported invoice starts wholly
    // unpaid.
    sqlite3_stmt* lasku = valmistele(db, "INSERT INTO Ostolaskut VALUES (?1, ?1, '1', ?2, ?3, ?4, ?5, ?6, ?7, ?6, ?8)");
    int tunniste = kLaskuja;
    for (const Viesti& v : viestit) {
        teksti(haku, 1, v.tunnus);
        QString numero;
        if (sqlite3_step(haku) == SQLITE_ROW)
            numero = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(haku, 0)));
        // The column's text is valid only until the statement is reset, so the number has been
        // copied into a QString before this.
        sqlite3_reset(haku);
        // A seller added here is found by the next message with the same identifier, since the
        // lookup runs on the same connection and sees its uncommitted rows.
        if (numero.isEmpty()) {
            sqlite3_step(uusiNumero);
            numero = QString::number(sqlite3_column_int(uusiNumero, 0));
            sqlite3_reset(uusiNumero);
            teksti(uusiMyyja, 1, numero);
            teksti(uusiMyyja, 2, v.nimi);
            teksti(uusiMyyja, 3, v.tunnus);
            sqlite3_step(uusiMyyja);
            sqlite3_reset(uusiMyyja);
        }
        teksti(kaksoiskappale, 1, numero);
        teksti(kaksoiskappale, 2, v.nimi);
        sqlite3_bind_double(kaksoiskappale, 3, v.summa);
        sqlite3_bind_double(kaksoiskappale, 4, v.erapaiva);
        teksti(kaksoiskappale, 5, v.numero);
        teksti(kaksoiskappale, 6, v.viite);
        // Only the cost of the lookup is wanted: the invoice is inserted whatever it finds.
        sqlite3_step(kaksoiskappale);
        sqlite3_reset(kaksoiskappale);
        // The first message of a run becomes 100001, the next 100002.
        const QString id = QString::number(++tunniste);
        // The total goes first, against the placeholder account, and the message's own rows
        // follow: three rows make four postings.
        QList<QPair<QString, double>> rivit{{QStringLiteral("****"), v.summa}};
        rivit += v.rivit;
        for (const auto& [tili, summa] : rivit) {
            teksti(vienti, 1, id);
            teksti(vienti, 2, v.nimi);
            teksti(vienti, 3, tili);
            teksti(vienti, 4, QStringLiteral("****"));
            sqlite3_bind_double(vienti, 5, summa);
            sqlite3_step(vienti);
            sqlite3_reset(vienti);
        }
        teksti(lasku, 1, id);
        teksti(lasku, 2, v.nimi);
        teksti(lasku, 3, numero);
        teksti(lasku, 4, v.numero);
        teksti(lasku, 5, v.viite);
        sqlite3_bind_double(lasku, 6, v.summa);
        sqlite3_bind_double(lasku, 7, v.erapaiva);
        // The voucher number counts from 1 within the run: identifier 100001 gives 1.
        teksti(lasku, 8, QString::number(tunniste - kLaskuja));
        sqlite3_step(lasku);
        sqlite3_reset(lasku);
    }
    // The statements are finalized here because the next prepare step closes this connection.
    for (sqlite3_stmt* s : {haku, uusiNumero, uusiMyyja, kaksoiskappale, vienti, lasku}) sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The import of the messages into a new company made in the folder before each run (untimed).
bench::Side tuonti(const QString& kansio, const QString& tiedosto)
{
    // The file name is captured by value, as the Side outlives this call. Opening and closing the
    // list of imported invoices around the import belongs to the timed work.
    return {[tiedosto] {
                FinvoiceAsetukset asetukset;
                asetukset.lisaaMyyjaAutomaattisesti = true;
                DbTuodutAlusta();
                FinvoicenSisaanlukuTiedostosta(tiedosto, asetukset);
                DbTuodutSulje();
            },
            [kansio] {
                // Everything in the folder is deleted, so it must be one that holds nothing but
                // this company. luoYritys then points the globals at it, which is why prepare has
                // to come before work.
                QDir(kansio).removeRecursively();
                QDir().mkpath(kansio);
                luoYritys(kansio);
            }};
}

// The plain import into fresh plain tables made before each run (untimed).
bench::Side perustuonti(const QString& polku, const QString& tiedosto, sqlite3*& db)
{
    // The connection is captured by reference, because prepare replaces it before each run; the
    // caller's variable must live as long as the Side. Parsing the file is part of the timed work,
    // as it is in the program's import.
    return {[tiedosto, &db] { tuoPerus(db, luePerus(tiedosto)); },
            [polku, &db] {
                // Before the first run the handle is null and closing it does nothing. Later the
                // old connection must be closed before its file is removed, or it would hold on to
                // the deleted file.
                sqlite3_close(db);
                QFile::remove(polku);
                sqlite3_open(polku.toUtf8().constData(), &db);
                luoPerus(db);
            }};
}

// The invoices and sellers the last runs of both sides left, counted alike.
bool samatMaarat(const QString& perusPolku)
{
    // The ledger and the register are found through the globals, so this has to run before another
    // company is made.
    const QStringList ohjelman = bench::fileRows(gOstoreskontraKanta, "SELECT count(*) FROM Ostolaskut WHERE Tila = '1'")
        + bench::fileRows(gYrityksenHakemisto + QStringLiteral("myyja.qmk"), "SELECT count(*) FROM \"Myyjät\"");
    const QStringList perus = bench::fileRows(perusPolku, "SELECT count(*) FROM Ostolaskut WHERE Tila = '1'")
        + bench::fileRows(perusPolku, "SELECT count(*) FROM Myyjat");
    return bench::printMismatch("invoices and sellers imported", kViesteja, "messages", ohjelman, perus);
}

bool raportoitu(const ui::ScriptedPrompts& kysymykset)
{
    if (kysymykset.problems.isEmpty()) return false;
    std::printf("FAILURE REPORTED: %s\n", qPrintable(kysymykset.problems.first().message));
    return true;
}

// The time of a message against the number of messages of the run: one import of each count,
// judged by its CPU time, which the load of other programs on the machine moves far less than a
// single run's wall time.
bool tasainenTahti(const QTemporaryDir& juuri, const ui::ScriptedPrompts& kysymykset)
{
    double ajat[2] = {};
    // Four times the messages should take four times the CPU time if the time per message is
    // constant; the limit of 4.5 leaves an eighth for noise.
    const int maarat[2] = {5000, 20000};
    for (int i = 0; i < 2; ++i) {
        const QString tiedosto = juuri.filePath(QStringLiteral("laskut%1.xml").arg(maarat[i]));
        kirjoita(tiedosto, aineisto(maarat[i]));
        // Each count gets a company of its own with the same 100,000 old invoices, so only the
        // length of the run differs.
        const bench::Side ajo = tuonti(juuri.filePath(QStringLiteral("bench%1").arg(maarat[i])), tiedosto);
        ajo.prepare();
        const bench::RunCost aika = bench::measuredRun(ajo.work);
        ajat[i] = aika.cpu;
        // Checked before the figures are printed, since an import that broke off would give a time
        // that means nothing.
        if (raportoitu(kysymykset)) return false;
        std::printf("import of %d messages: %.0f ms, cpu %.0f ms (%.2f ms a message)\n", maarat[i], aika.wall, aika.cpu,
                    aika.cpu / maarat[i]);
    }
    bench::printGrowth("import CPU time", maarat[1], maarat[0], "messages", ajat[1], ajat[0], 4.5);
    // True says only that both imports ran without a reported failure; growth beyond the limit is
    // printed and does not change the result.
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication sovellus(argc, argv);
    QTemporaryDir juuri;
    gJuurenPolku = juuri.path() + u'/';
    ui::ScriptedPrompts kysymykset;
    std::printf("each company: a ledger of %d invoices and a register of %d sellers\n", kLaskuja, kMyyjia);
    const QString tiedosto = juuri.filePath(QStringLiteral("laskut.xml"));
    kirjoita(tiedosto, aineisto());
    sqlite3* db = nullptr;
    const QString perusPolku = juuri.filePath(QStringLiteral("perus.db"));
    const bench::Side ohjelma = tuonti(juuri.filePath(QStringLiteral("bench")), tiedosto);
    const bench::Side perus = perustuonti(perusPolku, tiedosto, db);
    // One untimed run of each side comes first, so that their results are compared before any time
    // is measured.
    for (const bench::Side& puoli : {ohjelma, perus}) {
        puoli.prepare();
        puoli.work();
    }
    if (raportoitu(kysymykset) || !samatMaarat(perusPolku)) return 1;
    const bench::Verdict tulos = bench::alternatingRuns(5, ohjelma, perus);
    // The handle is dangling after this, so the plain side must not be prepared or run again.
    sqlite3_close(db);
    bench::printVerdictHeader();
    bench::printVerdict(qPrintable(QStringLiteral("import of %1 messages").arg(kViesteja)), tulos, 4);
    std::printf("  (%.2f ms a message)\n", tulos.program.wall / kViesteja);
    return tasainenTahti(juuri, kysymykset) ? 0 : 1;
}
