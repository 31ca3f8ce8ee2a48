// The payment lists against plain SQLite C API code doing the same inserts in one transaction, on
// the generated ledger of 100,000 invoices with 2,000 marked open items. Prints the ratios against
// the target of at most 1.5 times the plain code, and the screen list's first screen with its
// sums against 0.5 s.
#include "bench.h"
#include "ostolaskut_data.h"

#include "common/frmruudulle.h"
#include "common/ruudulle.h"
#include "ledger/frmruudullemaksulista.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/recordset.h"
#include "platform/ui/scripted_prompts.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int firstScreenRows = 40;

// The open items' fields in the list's order, as the plain code reads them.
const char* const openItems =
    "SELECT Reskontratunniste, Tositenumero, \"Myyjän nimi\", \"Tavaran selostus\", Laskunnumero, Viitenumero, IBAN, "
    "BIC, "
    "\"Kassapäivä\", Kassasumma, Summa, \"Eräpäivä\", Avoinna, Maksuehdotus FROM Ostolaskut "
    "WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ORDER BY \"Eräpäivä\", rowid";

QVariant column(sqlite3_stmt* statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return sqlite3_column_double(statement, i);
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    }
}

void bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        sqlite3_bind_null(statement, index);
    else if (value.typeId() == QMetaType::Double)
        sqlite3_bind_double(statement, index, value.toDouble());
    else
        bindText(statement, index, value.toString());
}

// The plain list: the file made anew, the table, and one insert per marked row in one transaction.
void plainList(const char* file, const char* createTable, int fields,
               const std::function<QVariantList(sqlite3_stmt*, const Listamaarat&)>& row)
{
    const QString path = gYrityksenHakemisto + QString::fromUtf8(file);
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, createTable, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::string placeholders = "?";
    for (int i = 1; i < fields; ++i) placeholders += ",?";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO t VALUES (" + placeholders + ")").c_str(), -1, &insert, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(plainLedger(), openItems, -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        const QVariant mark = column(read, 13);
        if (!ostolaskut::onMerkitty(mark)) continue;
        auto date = [&](int i) {
            return column(read, i).isNull() ? QDate() : vb::fromDateSerial(sqlite3_column_double(read, i)).date();
        };
        const Maksettava item{
            mark, column(read, 12).toDouble(), column(read, 10).toDouble(), column(read, 9), date(8), date(11)};
        const QVariantList values = row(read, listanMaarat(item, gMaksupaiva));
        for (int i = 0; i < values.size(); ++i) bind(insert, i + 1, values[i]);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_ScreenTable_Plain(benchmark::State& state)
{
    for (auto _ : state) {
        plainList(
            "plain1.tmp",
            "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT, h TEXT, i REAL, j REAL, k REAL, "
            "l REAL, m REAL, n REAL, o REAL, p REAL, q REAL)",
            17, [](sqlite3_stmt* read, const Listamaarat& m) {
                QVariantList values;
                for (int i = 0; i < 13; ++i) values << column(read, i);
                return values << m.maksetaan << m.alennus << m.ylikorko << m.avoimeksi;
            });
    }
}

void BM_ScreenTable_Layer(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(RsMaksettavat());
}

void BM_PaperTable_Plain(benchmark::State& state)
{
    for (auto _ : state) {
        plainList(
            "plain2.tmp", "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT, h TEXT, i REAL)", 9,
            [](sqlite3_stmt* read, const Listamaarat& m) {
                auto text = [&](int i) {
                    const QVariant date = column(read, i);
                    return date.isNull() ? QVariant() : QVariant(vb::dateText(vb::fromDateSerial(date.toDouble())));
                };
                return QVariantList{column(read, 1), column(read, 2), column(read, 6), column(read, 4), QString(),
                                    column(read, 5), text(8),         text(11),        m.maksetaan};
            });
    }
}

void BM_PaperTable_Layer(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(RsMaksPaperille());
}

// The list built and shown with its sums, and the grid's first screen read.
void BM_ScreenListFirstScreen(benchmark::State& state)
{
    for (auto _ : state) {
        frmRuudulleMaksulista::pura();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto rs = RsMaksettavat();
        se_RsRuudulleKvoMaksulista(rs, [] { return frmRuudulleMaksulista::lataa(); });
        frmRuudulleMaksulista* window = frmRuudulleMaksulista::ladattu();
        window->show();
        const QAbstractItemModel* model = window->grdRuudulle()->model();
        for (int row = 0; row < firstScreenRows; ++row)
            for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->index(row, c).data());
        benchmark::DoNotOptimize(window->lblSumma(13)->text());
    }
    frmRuudulleMaksulista::pura();
}

BENCHMARK(BM_ScreenTable_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenTable_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperTable_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperTable_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenListFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    benchmark::Initialize(&argc, argv);
    prepareCompany();
    gMaksupaiva = QDate(2024, 6, 1);
    NaytaAvoimetLaskut();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    bench::printRatio(reporter, "ScreenTable", "ScreenTable");
    bench::printRatio(reporter, "PaperTable", "PaperTable");
    std::printf("%-40s %6.1f ms         (target < 500 ms)\n", "screen list's first screen with its sums",
                reporter.milliseconds["BM_ScreenListFirstScreen"]);
    bench::printReportedFailures(prompts);
    std::fflush(stdout);
    gAvoimetRs.reset();
    benchmark::Shutdown();
    return 0;
}
