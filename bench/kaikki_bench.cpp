// The all-rows window's first screen, deleting paid invoices and taking a payment batch back, against plain SQLite C API code doing
// the same work, on the generated ledger of 100,000 invoices of which 40,000 are paid, 500 of those
// in one payment batch. Each run works on a fresh copy of the ledger, and the rows each side leaves
// are compared before timing. Prints the medians of alternating runs against the target of at most
// 1.5 times the plain code, and the first screen against 0.3 s.
#include "bench.h"
#include "ostolaskut_data.h"

#include "ledger/frmkaikki.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"

#include <benchmark/benchmark.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <string>
#include <vector>

namespace {

constexpr int firstScreenRows = 40;
const char* const batch = "777";
const QDate deleteUpTo(2024, 1, 1);

QString pristine;

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::printf("FAILED: %s: %s\n", sql, sqlite3_errmsg(db));
}

// The shared ledger reshaped: the first 40,000 paid invoices keep their state and get a payment
// date three weeks after the invoice; the later ones are open again. Every 80th paid invoice is
// a first payment of one batch (500 rows).
void preparePaidLedger()
{
    prepareCompany();
    sqlite3* db = nullptr;
    sqlite3_open(gOstoreskontraKanta.toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    exec(db, "BEGIN");
    exec(db,
         "UPDATE Ostolaskut SET Tila = '1', Avoinna = Summa WHERE Tila = '3' AND CAST(Laskuntunniste AS INTEGER) > "
         "44444");
    exec(db,
         "UPDATE Ostolaskut SET \"Suorituspäivä\" = \"Laskun pvm\" + 21, Suoritus = Summa, \"Monesko suoritus\" = '1' "
         "WHERE Tila = '3'");
    const std::string inBatch = std::string("UPDATE Ostolaskut SET \"Maksueränumero\" = '") + batch
        + "' WHERE Tila = '3' AND CAST(Laskuntunniste AS INTEGER) % 80 = 1";
    exec(db, inBatch.c_str());
    exec(db, "COMMIT");
    sqlite3_close(db);
    pristine = gOstoreskontraKanta;
}

// A fresh copy of the ledger becomes the company's, readied untimed before each run.
QString copyPath()
{
    return gYrityksenHakemisto + QStringLiteral("kopio.kvo");
}

void freshLedger()
{
    gAvoimetRs.reset();
    jet::removeChosenDatabaseFile(copyPath());
    QFile::copy(pristine, copyPath());
    gOstoreskontraKanta = copyPath();
}

// The plain first screen: every row sorted newest invoice first, and the first screen's fields read.
void firstScreenPlain()
{
    sqlite3* db = bench::openPlain(pristine);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Ostolaskut ORDER BY jet_val(Laskuntunniste) DESC", -1, &rows, nullptr);
    for (int row = 0; row < firstScreenRows && sqlite3_step(rows) == SQLITE_ROW; ++row)
        for (int i = 0; i < sqlite3_column_count(rows); ++i)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, i))));
    sqlite3_finalize(rows);
    sqlite3_close(db);
}

void firstScreenLayer()
{
    frmKaikki::nayta();
    const QAbstractItemModel* model = frmKaikki::ladattu()->grd()->model();
    for (int row = 0; row < firstScreenRows; ++row)
        for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->index(row, c).data());
}

void closeWindow()
{
    frmKaikki::pura();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void deletePaidPlain()
{
    sqlite3* db = bench::openPlain(copyPath());
    const char* paid =
        " WHERE Laskuntunniste IN (SELECT Laskuntunniste FROM Ostolaskut WHERE Tila = '3' AND \"Suorituspäivä\" <= ?1)";
    exec(db, "BEGIN IMMEDIATE");
    for (const char* table : {"DELETE FROM \"Tiliöintirivit\"", "DELETE FROM Ostolaskut"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string(table) + paid).c_str(), -1, &statement, nullptr);
        sqlite3_bind_double(statement, 1, vb::toDateSerial(deleteUpTo));
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

void deletePaidLayer()
{
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    ostolaskut::poistaMaksetut(kanta, deleteUpTo);
}

// The plain reversal: the batch's rows found, each opened again in its own transaction, and the
// open items read anew as the list shows them.
void reverseBatchPlain()
{
    sqlite3* db = bench::openPlain(copyPath());
    std::vector<sqlite3_int64> rows;
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM Ostolaskut WHERE \"Maksueränumero\" = ?1", -1, &find, nullptr);
    sqlite3_bind_text(find, 1, batch, -1, SQLITE_STATIC);
    while (sqlite3_step(find) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(find, 0));
    sqlite3_finalize(find);
    sqlite3_stmt* reopen = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE Ostolaskut SET Tila = '1', Avoinna = Summa, Suoritus = NULL, Maksuehdotus = NULL, "
                       "\"Maksueränumero\" = NULL, \"Suorituksen tositenumero\" = NULL, Maksutili = NULL, Ylikorko = "
                       "NULL, Alennus = NULL, \"Suorituspäivä\" = NULL, \"Monesko suoritus\" = NULL WHERE rowid = ?1",
                       -1, &reopen, nullptr);
    for (const sqlite3_int64 row : rows) {
        exec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(reopen, 1, row);
        sqlite3_step(reopen);
        sqlite3_reset(reopen);
        exec(db, "COMMIT");
    }
    sqlite3_finalize(reopen);
    sqlite3_stmt* open = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY "
                       "\"Eräpäivä\"",
                       -1, &open, nullptr);
    while (sqlite3_step(open) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(open); ++i) benchmark::DoNotOptimize(sqlite3_column_text(open, i));
    sqlite3_finalize(open);
    sqlite3_close(db);
}

void reverseBatchLayer()
{
    PeruutaMaksuera(QString::fromLatin1(batch));
}

// The rows left after each side's deletion, compared before timing.
QStringList remainingRows()
{
    return bench::fileRows(copyPath(), "SELECT Reskontratunniste, Tila FROM Ostolaskut ORDER BY rowid");
}

bool deletionsAgree()
{
    freshLedger();
    deletePaidLayer();
    const QStringList layer = remainingRows();
    freshLedger();
    deletePaidPlain();
    return bench::printMismatch("deleting paid invoices", invoiceCount, "invoices", layer, remainingRows());
}

bool reversalsAgree()
{
    const char* read = "SELECT Reskontratunniste, Tila, Avoinna, Suoritus, \"Maksueränumero\" FROM Ostolaskut ORDER BY rowid";
    freshLedger();
    reverseBatchLayer();
    const QStringList layer = bench::fileRows(copyPath(), read);
    freshLedger();
    reverseBatchPlain();
    return bench::printMismatch("taking a batch back", invoiceCount, "invoices", layer,
                                bench::fileRows(copyPath(), read));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    preparePaidLedger();
    if (!deletionsAgree() || !reversalsAgree()) return 1;
    gOstoreskontraKanta = pristine;
    bench::printVerdictHeader(40);
    const bench::Verdict screen =
        bench::alternatingRuns(7, {firstScreenLayer, closeWindow}, {firstScreenPlain, closeWindow});
    closeWindow();
    bench::printVerdict("all-rows window's first screen", screen, 1.5, 40);
    bench::printTimeVerdict("all-rows window's first screen", screen.program, 300, 40);
    bench::printVerdict("deleting paid invoices", bench::alternatingRuns(5, deletePaidLayer, deletePaidPlain, freshLedger),
                        1.5, 40);
    bench::printVerdict("taking a payment batch back",
                        bench::alternatingRuns(5, reverseBatchLayer, reverseBatchPlain, freshLedger), 1.5, 40);
    bench::printReportedFailures(prompts);
    gAvoimetRs.reset();
    return 0;
}
