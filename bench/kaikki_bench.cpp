// The all-rows window's first screen, deleting paid invoices and taking a payment batch back, against plain SQLite C API code doing
// the same work, on the generated ledger of 100,000 invoices of which 40,000 are paid, 500 of those
// in one payment batch. Each run works on a fresh copy of the ledger. Prints the ratios against the
// target of at most 1.5 times the plain code, and the first screen against 0.3 s.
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
#include <map>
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

// A fresh copy of the ledger becomes the company's, outside the timing.
QString freshLedger(benchmark::State& state)
{
    static int copies = 0;
    state.PauseTiming();
    gAvoimetRs.reset();
    const QString path = gYrityksenHakemisto + QStringLiteral("copy%1.kvo").arg(++copies);
    QFile::copy(pristine, path);
    gOstoreskontraKanta = path;
    state.ResumeTiming();
    return path;
}

void dropLedger(benchmark::State& state, const QString& path)
{
    state.PauseTiming();
    gAvoimetRs.reset();
    QFile::remove(path);
    state.ResumeTiming();
}

// The plain first screen: every row sorted newest invoice first, and the first screen's fields read.
void BM_FirstScreen_Plain(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3* db = bench::openPlain(pristine);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Ostolaskut ORDER BY jet_val(Laskuntunniste) DESC", -1, &rows, nullptr);
        for (int row = 0; row < firstScreenRows && sqlite3_step(rows) == SQLITE_ROW; ++row)
            for (int i = 0; i < sqlite3_column_count(rows); ++i)
                benchmark::DoNotOptimize(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, i))));
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
}

void BM_FirstScreen_Layer(benchmark::State& state)
{
    for (auto _ : state) {
        frmKaikki::nayta();
        const QAbstractItemModel* model = frmKaikki::ladattu()->grd()->model();
        for (int row = 0; row < firstScreenRows; ++row)
            for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->index(row, c).data());
        state.PauseTiming();
        frmKaikki::pura();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_DeletePaid_Plain(benchmark::State& state)
{
    for (auto _ : state) {
        const QString path = freshLedger(state);
        sqlite3* db = bench::openPlain(path);
        const char* paid =
            " WHERE Laskuntunniste IN (SELECT Laskuntunniste FROM Ostolaskut WHERE Tila = '3' AND \"Suorituspäivä\" <= "
            "?1)";
        exec(db, "BEGIN IMMEDIATE");
        for (const char* table : {"DELETE FROM \"Tiliöintirivit\"", "DELETE FROM Ostolaskut"}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, (std::string(table) + paid).c_str(), -1, &statement, nullptr);
            sqlite3_bind_double(statement, 1, vb::toDateSerial(deleteUpTo));
            sqlite3_step(statement);
            sqlite3_finalize(statement);
        }
        exec(db, "COMMIT");
        state.counters["rows deleted"] = sqlite3_total_changes(db);
        sqlite3_close(db);
        dropLedger(state, path);
    }
}

void BM_DeletePaid_Layer(benchmark::State& state)
{
    for (auto _ : state) {
        const QString path = freshLedger(state);
        {
            jet::Database kanta = ostolaskut::avaaKirjanpito();
            ostolaskut::poistaMaksetut(kanta, deleteUpTo);
        }
        dropLedger(state, path);
    }
}

// The plain reversal: the batch's rows found, each opened again in its own transaction, and the
// open items read anew as the list shows them.
void BM_ReverseBatch_Plain(benchmark::State& state)
{
    for (auto _ : state) {
        const QString path = freshLedger(state);
        sqlite3* db = bench::openPlain(path);
        std::vector<sqlite3_int64> rows;
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM Ostolaskut WHERE \"Maksueränumero\" = ?1", -1, &find, nullptr);
        sqlite3_bind_text(find, 1, batch, -1, SQLITE_STATIC);
        while (sqlite3_step(find) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(find, 0));
        sqlite3_finalize(find);
        sqlite3_stmt* reopen = nullptr;
        sqlite3_prepare_v2(
            db,
            "UPDATE Ostolaskut SET Tila = '1', Avoinna = Summa, Suoritus = NULL, Maksuehdotus = NULL, "
            "\"Maksueränumero\" = NULL, \"Suorituksen tositenumero\" = NULL, Maksutili = NULL, Ylikorko = NULL, "
            "Alennus = NULL, \"Suorituspäivä\" = NULL, \"Monesko suoritus\" = NULL WHERE rowid = ?1",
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
        sqlite3_prepare_v2(
            db, "SELECT * FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY \"Eräpäivä\"", -1,
            &open, nullptr);
        while (sqlite3_step(open) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(open); ++i) benchmark::DoNotOptimize(sqlite3_column_text(open, i));
        sqlite3_finalize(open);
        sqlite3_close(db);
        dropLedger(state, path);
    }
}

void BM_ReverseBatch_Layer(benchmark::State& state)
{
    for (auto _ : state) {
        const QString path = freshLedger(state);
        PeruutaMaksuera(QString::fromLatin1(batch));
        dropLedger(state, path);
    }
}

BENCHMARK(BM_FirstScreen_Plain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstScreen_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeletePaid_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeletePaid_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReverseBatch_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReverseBatch_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    benchmark::Initialize(&argc, argv);
    preparePaidLedger();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    bench::printRatio(reporter, "FirstScreen", "FirstScreen", "/iterations:5");
    bench::printRatio(reporter, "DeletePaid", "DeletePaid", "/iterations:3");
    bench::printRatio(reporter, "ReverseBatch", "ReverseBatch", "/iterations:3");
    std::printf("%-40s %6.1f ms         (target < 300 ms)\n", "all-rows window's first screen",
                reporter.milliseconds["BM_FirstScreen_Layer/iterations:5"]);
    bench::printReportedFailures(prompts);
    std::fflush(stdout);
    gAvoimetRs.reset();
    benchmark::Shutdown();
    return 0;
}
