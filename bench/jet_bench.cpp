// The database layer against plain SQLite C API code doing the same work, on a generated
// ledger of 100,000 invoices and their postings unless other counts are given as arguments.
// Prints, for each size, the medians of alternating runs against the targets: reading and querying
// at most 1.5 times the plain code, a grid's first screen at most 3 times plain code that reads
// every row id as a recordset must and under 100 ms, an open recordset of every invoice holding at
// most twice its data's bytes.
#include "bench.h"
#include "plain_ledger.h"

#include "core/tietokanta.h"
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/functions.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/recordset_model.h"
#include "platform/vb/datetime.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace {

int invoiceCount = 100000;

const char* const createInvoices =
    "CREATE TABLE Ostolaskut (Reskontratunniste TEXT (255), Laskuntunniste TEXT (255), Tila TEXT (255), "
    "[Myyjän nimi] TEXT (255), [Myyjän nro] TEXT (255), [Myyjän pankki] TEXT (255), [Myyjän tili] TEXT (255), "
    "[Tavaran selostus] TEXT (255), Laskunnumero TEXT (255), Viitenumero TEXT (255), [Laskun pvm] DATETIME, "
    "[Laskun summa valuutassa] DOUBLE, [Laskun valuutta] TEXT (255), Summa DOUBLE, Eräpäivä DATETIME, "
    "Kassasumma DOUBLE, Kassapäivä DATETIME, [Monesko suoritus] TEXT (255), Suorituspäivä DATETIME, "
    "Alennus DOUBLE, Ylikorko DOUBLE, Suoritus DOUBLE, Maksutili TEXT (255), [Avoinna valuuttaa] DOUBLE, "
    "Avoinna DOUBLE, Maksuehdotus TEXT (255), Maksueränumero TEXT (255), [Suorituksen tositenumero] TEXT (255), "
    "Viivästyskorko TEXT (255), Tositenumero TEXT (255), [Viestin tyyppi] TEXT (255), Viesti MEMO, IBAN TEXT (255), "
    "BIC TEXT (255), Osoite1 TEXT (255), Osoite2 TEXT (255), Maakoodi TEXT (255), endToEndViesti TEXT (255), "
    "muistio TEXT (255))";

const char* const createPostings =
    "CREATE TABLE Tiliöintirivit (Laskuntunniste TEXT (255), [Ostor kp] TEXT (255), [Kirjanp kp] TEXT (255), "
    "Selite TEXT (255), Selite2 TEXT (255), Debet TEXT (255), Kredit TEXT (255), Summa DOUBLE)";

const char* const openItemsJet =
    "SELECT * FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY Eräpäivä";
const char* const openItemsPlain =
    "SELECT * FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY \"Eräpäivä\", rowid";
const char* const reportJet =
    "SELECT [Myyjän nimi], Count(*) AS Lkm, Sum(Avoinna) AS Yhteensä FROM Ostolaskut WHERE Tila <> '3' "
    "GROUP BY [Myyjän nimi] ORDER BY [Myyjän nimi]";
const char* const reportPlain =
    "SELECT \"Myyjän nimi\", count(*) AS Lkm, sum(Avoinna) AS Yhteensä FROM Ostolaskut WHERE Tila <> '3' "
    "GROUP BY \"Myyjän nimi\" ORDER BY \"Myyjän nimi\"";

// Realistic rows: a few hundred sellers, most invoices paid, dates over two years.
void fillLedger(sqlite3* db)
{
    std::mt19937 random(1234);
    PlainLedgerWriter writer(db);
    const double firstDay = vb::toDateSerial(QDate(2023, 1, 1));
    for (int n = 1; n <= invoiceCount; ++n) {
        const int seller = int(random() % 400);
        const double sum = double(random() % 500000) / 100.0;
        const double invoiced = firstDay + double(random() % 730);
        const int state = random() % 10 < 7 ? 3 : 1 + int(random() % 2);
        const QString id = QString::number(n);
        writer.text(1, id);
        writer.text(2, id);
        writer.text(3, QString::number(state));
        writer.text(4, QStringLiteral("Toimittaja %1 Oy").arg(seller));
        writer.text(5, QString::number(1000 + seller));
        writer.text(6, QStringLiteral("Pankki"));
        writer.text(7, QStringLiteral("FI21 1234 5600 %1").arg(seller, 6, 10, QLatin1Char('0')));
        writer.text(8, QStringLiteral("Tavaraa ja palveluja, lasku %1").arg(n));
        writer.text(9, QString::number(50000 + n));
        writer.text(10, QString::number(n * 10 + 3));
        writer.number(11, invoiced);
        writer.text(13, QStringLiteral("EUR"));
        writer.number(14, sum);
        writer.number(15, invoiced + 14);
        writer.number(22, state == 3 ? sum : 0);
        writer.number(25, state == 3 ? 0 : sum);
        writer.text(30, QString::number(n));
        writer.text(33, QStringLiteral("FI2112345600%1").arg(seller, 6, 10, QLatin1Char('0')));
        writer.text(34, QStringLiteral("NDEAFIHH"));
        writer.text(35, QStringLiteral("Katu %1").arg(seller));
        writer.text(36, QStringLiteral("00100 HELSINKI"));
        writer.text(37, QStringLiteral("FI"));
        writer.addInvoice();
        for (const char* account : {"4000", "2871"})
            writer.addPosting(id, QStringLiteral("Lasku %1").arg(n), account, sum);
    }
}

// The generated ledger of the sizes' current one, with the plain code's connection (SQLite with
// the collation any code on this file needs, and the same page cache as the layer's connections,
// so that the comparison measures the layer) and the layer's.
struct Ledger {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.kvo"));
    sqlite3* plain = nullptr;
    sqlite3_stmt* find = nullptr;  // the plain code's look-up, prepared once
    std::optional<jet::Database> layer;
    ~Ledger()
    {
        sqlite3_finalize(find);
        sqlite3_close(plain);
    }
};

std::unique_ptr<Ledger>& currentLedger()
{
    static std::unique_ptr<Ledger> ledger;
    return ledger;
}

void prepareLedger(int invoices)
{
    currentLedger().reset();
    invoiceCount = invoices;
    auto ledger = std::make_unique<Ledger>();
    {
        jet::Database db = jet::Database::create(ledger->path);
        db.execute(QString::fromUtf8(createInvoices));
        db.execute(QString::fromUtf8(createPostings));
        fillLedger(db.connection()->db());
        luoHakuindeksit(db);
    }
    sqlite3_open_v2(ledger->path.toUtf8().constData(), &ledger->plain, SQLITE_OPEN_READONLY, nullptr);
    jet::registerJetFunctions(ledger->plain);
    sqlite3_exec(ledger->plain, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    ledger->layer = jet::Database::open(ledger->path);
    currentLedger() = std::move(ledger);
}

sqlite3* plainConnection()
{
    return currentLedger()->plain;
}

jet::Database& layerDatabase()
{
    return *currentLedger()->layer;
}

// The fields a loop over open items reads: identifier, amount and due date.
struct Item {
    QString id;
    double open = 0;
    QDateTime due;
};

void readOpenItemsPlain()
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(plainConnection(), openItemsPlain, -1, &statement, nullptr);
    const int id = 0, open = 24, due = 14;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Item item{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, id))),
                  sqlite3_column_double(statement, open), vb::fromDateSerial(sqlite3_column_double(statement, due))};
        benchmark::DoNotOptimize(item);
    }
    sqlite3_finalize(statement);
}

void readOpenItemsLayer()
{
    auto rs = layerDatabase().openRecordset(QString::fromUtf8(openItemsJet));
    const int id = rs->fieldIndex(QStringLiteral("Reskontratunniste"));
    const int open = rs->fieldIndex(QStringLiteral("Avoinna"));
    const int due = rs->fieldIndex(QStringLiteral("Eräpäivä"));
    for (; !rs->eof(); rs->moveNext()) {
        Item item{rs->value(id).toString(), rs->value(open).toDouble(), rs->value(due).toDateTime()};
        benchmark::DoNotOptimize(item);
    }
}

QString searchedId(int iteration)
{
    return QString::number(1 + (iteration * 7919) % invoiceCount);
}

// Finding one invoice of the open items by its identifier: the statement prepared once.
void findPlain()
{
    static int iteration = 0;
    sqlite3_stmt*& statement = currentLedger()->find;
    if (!statement) {
        const QString sql = QString::fromUtf8(openItemsPlain)
                                .replace(QStringLiteral("Avoinna <> 0"),
                                         QStringLiteral("Avoinna <> 0 AND Reskontratunniste = ?1"));
        sqlite3_prepare_v2(plainConnection(), sql.toUtf8().constData(), -1, &statement, nullptr);
    }
    bindText(statement, 1, searchedId(iteration++));
    benchmark::DoNotOptimize(sqlite3_step(statement));
    sqlite3_reset(statement);
}

void findLayer(jet::Recordset& rs)
{
    static int iteration = 0;
    rs.findFirst(QStringLiteral("Reskontratunniste = '%1'").arg(searchedId(iteration++)));
    benchmark::DoNotOptimize(rs.noMatch());
}

void readReportPlain()
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(plainConnection(), reportPlain, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QString seller = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        benchmark::DoNotOptimize(seller);
        benchmark::DoNotOptimize(sqlite3_column_double(statement, 2));
    }
    sqlite3_finalize(statement);
}

void readReportLayer()
{
    auto rs = layerDatabase().openRecordset(QString::fromUtf8(reportJet));
    for (; !rs->eof(); rs->moveNext()) {
        benchmark::DoNotOptimize(rs->value(0).toString());
        benchmark::DoNotOptimize(rs->value(2).toDouble());
    }
}

constexpr int screenRows = 40;

// A grid of every invoice: opening its recordset and drawing the first screen.
void showFirstScreen(const QString& source)
{
    ui::RecordsetModel model;
    model.setRecordset(layerDatabase().openRecordset(source));
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
}

void firstScreenLayer()
{
    showFirstScreen(QStringLiteral("SELECT * FROM Ostolaskut ORDER BY Eräpäivä"));
}

// What the recordset's semantics ask of any code on opening, done with plain SQLite: every row
// id in the grid's order (the record count the grid's scroll bar shows, absolute positions and
// bookmarks stay fixed while others add rows), then the first screen's rows by row id.
void firstScreenKeyset()
{
    sqlite3* db = plainConnection();
    std::vector<qint64> keys;
    sqlite3_stmt* order = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM Ostolaskut ORDER BY \"Eräpäivä\", rowid", -1, &order, nullptr);
    while (sqlite3_step(order) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(order, 0));
    sqlite3_finalize(order);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Ostolaskut WHERE rowid = ?1", -1, &row, nullptr);
    for (int r = 0; r < screenRows && r < int(keys.size()); ++r) {
        sqlite3_bind_int64(row, 1, keys[std::size_t(r)]);
        sqlite3_step(row);
        for (int column = 0; column < sqlite3_column_count(row); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            benchmark::DoNotOptimize(QString::fromUtf8(text));
        }
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Heap held by an open recordset of all invoices after a full pass, against the bytes of
// the rows as SQLite stores them. The connection's page cache is filled first: it belongs to
// the connection, not to the recordset.
double recordsetMemoryRatio(jet::RecordsetType type)
{
    sqlite3_stmt* payload = nullptr;
    sqlite3_prepare_v2(plainConnection(), "SELECT sum(payload) FROM dbstat WHERE name = 'Ostolaskut'", -1, &payload,
                       nullptr);
    sqlite3_step(payload);
    const double dataBytes = sqlite3_column_double(payload, 0);
    sqlite3_finalize(payload);
    layerDatabase().openRecordset(QStringLiteral("SELECT Count(*) FROM Ostolaskut WHERE Viesti Is Null"));
    malloc_trim(0);
    const std::size_t before = heapInUse();
    auto rs = layerDatabase().openRecordset(QStringLiteral("SELECT * FROM Ostolaskut"), type);
    for (; !rs->eof(); rs->moveNext()) benchmark::DoNotOptimize(rs->value(7));
    return double(heapInUse() - before) / dataBytes;
}

// The GROUP BY report's groups and total through the layer against the plain code's, before
// anything is timed.
bool reportsAgree()
{
    int layerGroups = 0;
    double layerTotal = 0;
    for (auto rs = layerDatabase().openRecordset(QString::fromUtf8(reportJet)); !rs->eof(); rs->moveNext()) {
        ++layerGroups;
        layerTotal += rs->value(2).toDouble();
    }
    int plainGroups = 0;
    double plainTotal = 0;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(plainConnection(), reportPlain, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++plainGroups;
        plainTotal += sqlite3_column_double(statement, 2);
    }
    sqlite3_finalize(statement);
    if (layerGroups == plainGroups && std::llround(layerTotal * 100) == std::llround(plainTotal * 100)) return true;
    std::printf("MISMATCH: the reports differ: %d groups, %.2f; plain %d groups, %.2f\n", layerGroups, layerTotal,
                plainGroups, plainTotal);
    return false;
}

// The lines of one size.
void measure(int invoices)
{
    const QString size = QStringLiteral(", %1 invoices").arg(invoices);
    const auto line = [&](const char* what) { return (QString::fromUtf8(what) + size).toUtf8(); };
    bench::printVerdictHeader();
    bench::printVerdict(line("open items: open and step").constData(),
                        bench::alternatingRuns(9, readOpenItemsLayer, readOpenItemsPlain), 1.5);
    const auto openItems = layerDatabase().openRecordset(QString::fromUtf8(openItemsJet));
    bench::printVerdict(line("findFirst on Reskontratunniste").constData(),
                        bench::alternatingRuns(9, {[&] { findLayer(*openItems); }, {}, 200}, {findPlain, {}, 200}),
                        1.5);
    bench::printVerdict(line("GROUP BY report").constData(), bench::alternatingRuns(9, readReportLayer, readReportPlain), 1.5);
    // The plain query of the first screen reads only the 40 rows it shows. A recordset fixes its
    // rows and their order when it opens: its record count (the grid's scroll bar), absolute
    // positions and bookmarks need every row id, and ids read later would take in rows others
    // added since. The layer is measured against plain code that reads every id too.
    const bench::Verdict screen = bench::alternatingRuns(9, firstScreenLayer, firstScreenKeyset);
    bench::printVerdict(line("grid by due date against a plain keyset").constData(), screen, 3);
    bench::printTimeVerdict(line("grid by due date: open, 1st screen").constData(), screen.program, 100);
    bench::printTimeVerdict(line("grid in table order: open, 1st screen").constData(),
                            bench::medianRun(9, {[] { showFirstScreen(QStringLiteral("Ostolaskut")); }}), 100);
    for (const jet::RecordsetType type : {jet::RecordsetType::Dynaset, jet::RecordsetType::Snapshot}) {
        const char* name = type == jet::RecordsetType::Dynaset ? "open dynaset of every invoice, memory / data"
                                                               : "open snapshot of every invoice, memory / data";
        bench::printFigureVerdict(line(name).constData(), recordsetMemoryRatio(type), 2, "x");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    for (const int invoices : bench::sizesFromArguments(argc, argv, {100000})) {
        prepareLedger(invoices);
        if (!reportsAgree()) return 1;
        measure(invoices);
    }
    currentLedger().reset();
    return 0;
}
