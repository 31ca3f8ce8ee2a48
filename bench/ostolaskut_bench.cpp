// The open items of the ledger module against plain SQLite C API code doing the same work, on a
// generated ledger (100,000 invoices unless other counts are given as arguments; a tenth of them
// open, a fifth of those marked, 3 postings each). The totals must equal the plain code's before
// they are timed. Prints, for each ledger size, the ratios against the targets: at most 1.5 times
// the plain code, a first screen with both totals under 0.3 s.
#include "bench.h"
#include "ostolaskut_data.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/functions.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/datetime.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int firstScreenRows = 40;

sqlite3* plainConnection()
{
    sqlite3* db = plainLedger();
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    return db;
}

void order(const char* field)
{
    se_KirjoitaTiedosto(gYrityksenHakemisto + ostolaskut::jarjestysTiedosto, QString::fromUtf8(field));
}

const char* const openWhere = " WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ";

// A statement on the open invoices: `head`, their condition, then the parts of `tail`. Appended one
// by one: g++ 12 sees a false overflow of the short-string buffer in a chain of additions.
template <typename... Tail>
std::string openSql(const char* head, const Tail&... tail)
{
    std::string sql = head;
    sql += openWhere;
    ((sql += tail), ...);
    return sql;
}

// The plain code's marked total: every open item's mark and open amount.
double plainMarkedTotal(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, openSql("SELECT Maksuehdotus, Avoinna FROM Ostolaskut").c_str(), -1, &statement, nullptr);
    double total = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) continue;
        const QString mark = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        total += mark.compare(QStringLiteral("x"), Qt::CaseInsensitive) == 0
            ? sqlite3_column_double(statement, 1)
            : QString(mark).replace(u',', u'.').toDouble();
    }
    sqlite3_finalize(statement);
    return total;
}

double plainScalar(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    sqlite3_step(statement);
    const double value = sqlite3_column_double(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Steps the statement's first screen, reading every column.
int plainScreen(sqlite3_stmt* statement)
{
    int rows = 0;
    while (rows < firstScreenRows && sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        ++rows;
    }
    return rows;
}

void plainFirstScreen(benchmark::State& state, const std::string& orderBy, bool fillVouchers)
{
    sqlite3* db = plainConnection();
    for (auto _ : state) {
        if (fillVouchers)
            sqlite3_exec(db, "UPDATE Ostolaskut SET Tositenumero = 0 WHERE Tositenumero IS NULL", nullptr, nullptr,
                         nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, openSql("SELECT * FROM Ostolaskut", "ORDER BY ", orderBy).c_str(), -1, &statement,
                           nullptr);
        benchmark::DoNotOptimize(plainScreen(statement));
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(plainScalar(db, openSql("SELECT sum(Avoinna) FROM Ostolaskut")));
        benchmark::DoNotOptimize(plainMarkedTotal(db));
    }
}

// The totals the program's reload of the open items hands to the window.
std::pair<double, double> shownTotals;

void takeTotals(double open, double marked)
{
    shownTotals = {open, marked};
}

// The open-items window's work up to its first screen: the reload with its open total and marked
// total, and 40 rows of 12 columns.
void layerFirstScreen(benchmark::State& state, const char* field)
{
    order(field);
    gNaytaAvoimetIkkuna = takeTotals;
    for (auto _ : state) {
        NaytaAvoimetLaskut();
        jet::Recordset& rs = *gAvoimetRs;
        for (int row = 0; row < firstScreenRows && row < rs.recordCount(); ++row)
            for (int column = 0; column < 12; ++column) benchmark::DoNotOptimize(rs.valueAt(row, column));
        benchmark::DoNotOptimize(shownTotals);
    }
    gNaytaAvoimetIkkuna = nullptr;
}

bool sameCents(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

// The program's totals against the plain code's, before anything is timed.
bool totalsAgree()
{
    order("Eräpäivä");
    gNaytaAvoimetIkkuna = takeTotals;
    NaytaAvoimetLaskut();
    gNaytaAvoimetIkkuna = nullptr;
    const double open = plainScalar(plainConnection(), openSql("SELECT sum(Avoinna) FROM Ostolaskut"));
    const double marked = plainMarkedTotal(plainConnection());
    const double recordsetMarked = ostolaskut::maksuunYhteensa(*gAvoimetRs);
    if (sameCents(shownTotals.first, open) && sameCents(shownTotals.second, marked)
        && sameCents(recordsetMarked, marked))
        return true;
    std::printf("TOTALS DIFFER: open %.2f (plain %.2f), marked %.2f and %.2f (plain %.2f)\n", shownTotals.first, open,
                shownTotals.second, recordsetMarked, marked);
    return false;
}

void BM_ScreenByDueDate_Plain(benchmark::State& state)
{
    plainFirstScreen(state, "\"Eräpäivä\", rowid", false);
}
void BM_ScreenByDueDate_Layer(benchmark::State& state)
{
    layerFirstScreen(state, "Eräpäivä");
}
void BM_ScreenByVoucher_Plain(benchmark::State& state)
{
    plainFirstScreen(state, "jet_val(Tositenumero), rowid", true);
}
void BM_ScreenByVoucher_Layer(benchmark::State& state)
{
    layerFirstScreen(state, "Tositenumero");
}

void BM_MarkedTotal_Plain(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(plainMarkedTotal(plainConnection()));
}

void BM_MarkedTotal_Layer(benchmark::State& state)
{
    order("Eräpäivä");
    NaytaAvoimetLaskut();
    for (auto _ : state) benchmark::DoNotOptimize(ostolaskut::maksuunYhteensa(*gAvoimetRs));
}

// From the first row, the next marked row (the 50th open item here), as the menu command does.
void BM_FindNextMarked_Plain(benchmark::State& state)
{
    sqlite3* db = plainConnection();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, openSql("SELECT Maksuehdotus FROM Ostolaskut", "ORDER BY \"Eräpäivä\", rowid").c_str(),
                           -1, &statement, nullptr);
        int row = 0;
        sqlite3_step(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++row;
            const unsigned char* mark = sqlite3_column_text(statement, 0);
            if (mark && *mark) break;
        }
        benchmark::DoNotOptimize(row);
        sqlite3_finalize(statement);
    }
}

void BM_FindNextMarked_Layer(benchmark::State& state)
{
    order("Eräpäivä");
    NaytaAvoimetLaskut();
    for (auto _ : state) {
        gAvoimetRs->moveFirst();
        benchmark::DoNotOptimize(ostolaskut::etsiSeuraava(*gAvoimetRs, ostolaskut::maksuunMerkittyEhto));
    }
}

// "&Hae...": every found row read.
void plainSearch(benchmark::State& state, const char* condition, const QVariant& value)
{
    sqlite3* db = plainConnection();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            db, openSql("SELECT * FROM Ostolaskut", "AND ", condition, " ORDER BY \"Eräpäivä\", rowid").c_str(), -1,
            &statement, nullptr);
        if (value.typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, 1, value.toDouble());
        else
            bindText(statement, 1, value.toString());
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) ++rows;
        benchmark::DoNotOptimize(rows);
        sqlite3_finalize(statement);
    }
}

void layerSearch(benchmark::State& state, const char* text)
{
    order("Eräpäivä");
    const Hakuehto ehto = hakuehtoAvoimille(QString::fromUtf8(text));
    // The plain code keeps its connection; so does this loop, and opening the ledger is timed apart.
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    for (auto _ : state) {
        const auto rs = haeAvoimet(kanta, ehto);
        for (int row = 0; row < rs->recordCount(); ++row) benchmark::DoNotOptimize(rs->valueAt(row, 0));
    }
}

void BM_SearchName_Plain(benchmark::State& state)
{
    plainSearch(state, "\"Myyjän nimi\" LIKE ?1", QStringLiteral("%ja 12%"));
}
void BM_SearchName_Layer(benchmark::State& state)
{
    layerSearch(state, "'ja 12");
}
void BM_SearchSum_Plain(benchmark::State& state)
{
    plainSearch(state, "Summa = ?1", 2500.0);
}
void BM_SearchSum_Layer(benchmark::State& state)
{
    layerSearch(state, "2500,00");
}

void BM_OpenLedger(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ostolaskut::avaaKirjanpito().isOpen());
}

// ---- recording and marking (each iteration on a fresh copy of the ledger) ----

constexpr int recordedRows = 1000;

// A copy of the generated ledger with 1,000 open items marked, half of them part-paid before.
void freshCopy(const QString& ledger, const QString& copy)
{
    // The last run's reload still holds the old copy.
    gAvoimetRs.reset();
    jet::removeChosenDatabaseFile(copy);
    QFile::copy(ledger, copy);
    sqlite3* db = nullptr;
    sqlite3_open(copy.toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    sqlite3_exec(db, "UPDATE Ostolaskut SET Maksuehdotus = NULL", nullptr, nullptr, nullptr);
    const std::string marked =
        "SELECT rowid FROM Ostolaskut WHERE Tila IN ('1','2') AND Avoinna <> 0 LIMIT " + std::to_string(recordedRows);
    sqlite3_exec(db,
                 ("UPDATE Ostolaskut SET Maksuehdotus = CASE WHEN Tila = '2' THEN '10' ELSE 'x' END, "
                  "\"Monesko suoritus\" = CASE WHEN Tila = '2' THEN '1' END WHERE rowid IN ("
                  + marked + ")")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QString benchCopy()
{
    return gYrityksenHakemisto + QStringLiteral("kopio.kvo");
}

// The plain code of one recording: per marked row one transaction with the history copy of a
// part-paid row and the update of the row.
void plainRecording(sqlite3* db)
{
    sqlite3_stmt* walk = nullptr;
    sqlite3_prepare_v2(db,
                       openSql("SELECT rowid, Tila, Avoinna FROM Ostolaskut",
                               "AND Trim(Maksuehdotus) <> '' ORDER BY \"Eräpäivä\", rowid")
                           .c_str(),
                       -1, &walk, nullptr);
    std::vector<std::tuple<sqlite3_int64, std::string, double>> rows;
    while (sqlite3_step(walk) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(walk, 0), reinterpret_cast<const char*>(sqlite3_column_text(walk, 1)),
                          sqlite3_column_double(walk, 2));
    sqlite3_finalize(walk);
    sqlite3_stmt* copy = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Ostolaskut SELECT * FROM Ostolaskut WHERE rowid = ?1", -1, &copy, nullptr);
    sqlite3_stmt* history = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Ostolaskut SET Tila = '4' WHERE rowid = last_insert_rowid()", -1, &history, nullptr);
    sqlite3_stmt* pay = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE Ostolaskut SET Tila = ?2, Avoinna = ?3, Suoritus = ?4, Maksuehdotus = NULL, "
                       "Maksueränumero = '1', \"Suorituksen tositenumero\" = '1', Maksutili = '****', "
                       "\"Monesko suoritus\" = ?5, Reskontratunniste = ?6 WHERE rowid = ?1",
                       -1, &pay, nullptr);
    int nextId = invoiceCount + 1;
    for (const auto& [rowid, state, open] : rows) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const bool partPaid = state == "2";
        if (partPaid) {
            sqlite3_bind_int64(copy, 1, rowid);
            sqlite3_step(copy);
            sqlite3_reset(copy);
            sqlite3_step(history);
            sqlite3_reset(history);
        }
        const double paid = partPaid ? 10 : open;
        sqlite3_bind_int64(pay, 1, rowid);
        bindText(pay, 2, open - paid == 0 ? QStringLiteral("3") : QStringLiteral("2"));
        sqlite3_bind_double(pay, 3, open - paid);
        sqlite3_bind_double(pay, 4, paid);
        bindText(pay, 5, partPaid ? QStringLiteral("2") : QStringLiteral("1"));
        bindText(pay, 6, QString::number(partPaid ? nextId++ : rowid));
        sqlite3_step(pay);
        sqlite3_reset(pay);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(copy);
    sqlite3_finalize(history);
    sqlite3_finalize(pay);
}

void BM_Recording_Plain(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(gOstoreskontraKanta, benchCopy());
        sqlite3* db = nullptr;
        sqlite3_open(benchCopy().toUtf8().constData(), &db);
        jet::registerJetFunctions(db);
        state.ResumeTiming();
        plainRecording(db);
        sqlite3_close(db);
    }
}

void BM_Recording_Layer(benchmark::State& state)
{
    const QString ledger = gOstoreskontraKanta;
    gMaksutiedostoKaynnissa = true;
    gMaksupaiva = QDate(2024, 6, 1);
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(ledger, benchCopy());
        gOstoreskontraKanta = benchCopy();
        state.ResumeTiming();
        TallennaMaksut();
    }
    gAvoimetRs.reset();
    gOstoreskontraKanta = ledger;
}

void BM_MarkDue_Plain(benchmark::State& state)
{
    sqlite3* db = plainConnection();
    const double due = vb::toDateSerial(QDate(2024, 6, 1));
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE \"Eräpäivä\" <= ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_double(statement, 1, due);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
        // The open items are read again, as the command's reload does.
        sqlite3_prepare_v2(db, openSql("SELECT * FROM Ostolaskut", "ORDER BY \"Eräpäivä\", rowid").c_str(), -1,
                           &statement, nullptr);
        benchmark::DoNotOptimize(plainScreen(statement));
        sqlite3_finalize(statement);
    }
}

void BM_MarkDue_Layer(benchmark::State& state)
{
    order("Eräpäivä");
    for (auto _ : state) {
        state.PauseTiming();
        static_cast<ui::ScriptedPrompts&>(ui::prompts()).answerInput(QStringLiteral("1.6.2024"));
        state.ResumeTiming();
        MerkitseEraantyneet();
    }
}

void BM_Toggle_Layer(benchmark::State& state)
{
    order("Eräpäivä");
    NaytaAvoimetLaskut();
    for (auto _ : state) {
        gAvoimetRs->setAbsolutePosition(std::min(5000, gAvoimetRs->recordCount() / 2));
        ostolaskut::vaihdaMaksuehdotus(*gAvoimetRs);
    }
}

BENCHMARK(BM_Recording_Plain)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Recording_Layer)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MarkDue_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkDue_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Toggle_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenByDueDate_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenByDueDate_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenByVoucher_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenByVoucher_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkedTotal_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkedTotal_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMarked_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMarked_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchName_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchName_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSum_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSum_Layer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // No one answers questions here; a failure's report is counted instead of shown.
    ui::ScriptedPrompts prompts;
    const std::vector<int> sizes = bench::sizesFromArguments(argc, argv, {100000});
    benchmark::Initialize(&argc, argv);
    const int result = bench::runAtSizes(
        sizes,
        [](int invoices) {
            prepareCompany(invoices);
            return totalsAgree();
        },
        [&](const bench::RatioReporter& reporter) {
            const struct {
                const char* what;
                const char* name;
                const char* suffix = "";
            } pairs[] = {{"first screen by due date, both totals", "ScreenByDueDate"},
                         {"first screen by voucher, both totals", "ScreenByVoucher"},
                         {"marked total", "MarkedTotal"},
                         {"find next marked row", "FindNextMarked"},
                         {"search by a part of a name", "SearchName"},
                         {"search by a sum", "SearchSum"},
                         {"marking the due ones on the whole table", "MarkDue"},
                         {"recording 1,000 marked rows", "Recording", "/iterations:2"}};
            for (const auto& pair : pairs) bench::printRatio(reporter, pair.what, pair.name, pair.suffix);
            for (const char* screen : {"BM_ScreenByDueDate_Layer", "BM_ScreenByVoucher_Layer"}) {
                const auto time = reporter.milliseconds.find(screen);
                if (time != reporter.milliseconds.end())
                    std::printf("%-40s %6.1f ms         (target < 300 ms)\n", screen, time->second);
            }
            const auto toggle = reporter.milliseconds.find("BM_Toggle_Layer");
            if (toggle != reporter.milliseconds.end())
                std::printf("%-40s %6.2f ms         (target < 100 ms)\n", "double-click toggle", toggle->second);
            bench::printReportedFailures(prompts);
            prompts.problems.clear();
            std::fflush(stdout);
            // The open items hold the ledger; they go before the database layer's own statics.
            gAvoimetRs.reset();
        });
    closePlainLedger();
    benchmark::Shutdown();
    return result;
}
