// The open items of the ledger module against plain SQLite C API code doing the same work, on a
// generated ledger (100,000 invoices unless other counts are given as arguments; a tenth of them
// open, a fifth of those marked, 3 postings each). The totals, the rows found and the rows written
// must equal the plain code's before they are timed. Prints, for each ledger size (10,000, 100,000
// and 300,000 invoices unless given), the medians of alternating runs against the targets: at most
// 1.5 times the plain code, a first screen with both totals under 0.3 s, a double-click on a
// payment mark under 0.1 s, and the click costing no more at the largest size than at the
// smallest (at most twice).
#include "bench.h"
#include "ostolaskut_data.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/frmavoimet.h"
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
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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

void plainFirstScreen(const std::string& orderBy, bool fillVouchers)
{
    sqlite3* db = plainConnection();
    if (fillVouchers)
        sqlite3_exec(db, "UPDATE Ostolaskut SET Tositenumero = 0 WHERE Tositenumero IS NULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, openSql("SELECT * FROM Ostolaskut", "ORDER BY ", orderBy).c_str(), -1, &statement,
                       nullptr);
    benchmark::DoNotOptimize(plainScreen(statement));
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(plainScalar(db, openSql("SELECT sum(Avoinna) FROM Ostolaskut")));
    benchmark::DoNotOptimize(plainMarkedTotal(db));
}

// The totals the program's reload of the open items hands to the window.
std::pair<double, double> shownTotals;

void takeTotals(double open, double marked)
{
    shownTotals = {open, marked};
}

// The open-items window's work up to its first screen: the reload with its open total and marked
// total, and 40 rows of 12 columns.
void layerFirstScreen()
{
    gNaytaAvoimetIkkuna = takeTotals;
    NaytaAvoimetLaskut();
    gNaytaAvoimetIkkuna = nullptr;
    jet::Recordset& rs = *gAvoimetRs;
    for (int row = 0; row < firstScreenRows && row < rs.recordCount(); ++row)
        for (int column = 0; column < 12; ++column) benchmark::DoNotOptimize(rs.valueAt(row, column));
    benchmark::DoNotOptimize(shownTotals);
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
    std::printf("MISMATCH: totals: open %.2f (plain %.2f), marked %.2f and %.2f (plain %.2f)\n", shownTotals.first,
                open, shownTotals.second, recordsetMarked, marked);
    return false;
}

// From the first row, the next marked row (the 50th open item here), as the menu command does: the
// plain statement prepared once.
int plainFindNextMarked(sqlite3_stmt* statement)
{
    int row = 0;
    sqlite3_step(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++row;
        const unsigned char* mark = sqlite3_column_text(statement, 0);
        if (mark && *mark) break;
    }
    sqlite3_reset(statement);
    return row;
}

int layerFindNextMarked()
{
    gAvoimetRs->moveFirst();
    ostolaskut::etsiSeuraava(*gAvoimetRs, ostolaskut::maksuunMerkittyEhto);
    return gAvoimetRs->absolutePosition();
}

// "&Hae...": every found row read.
int plainSearch(const char* condition, const QVariant& value)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(plainConnection(),
                       openSql("SELECT * FROM Ostolaskut", "AND ", condition, " ORDER BY \"Eräpäivä\", rowid").c_str(), -1,
                       &statement, nullptr);
    if (value.typeId() == QMetaType::Double)
        sqlite3_bind_double(statement, 1, value.toDouble());
    else
        bindText(statement, 1, value.toString());
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

int layerSearch(jet::Database& kanta, const Hakuehto& ehto)
{
    const auto rs = haeAvoimet(kanta, ehto);
    for (int row = 0; row < rs->recordCount(); ++row) benchmark::DoNotOptimize(rs->valueAt(row, 0));
    return rs->recordCount();
}

// ---- recording and marking (each run on a fresh copy of the ledger) ----

constexpr int recordedRows = 1000;

QString benchCopy()
{
    return gYrityksenHakemisto + QStringLiteral("kopio.kvo");
}

// A copy of the generated ledger with 1,000 open items marked, half of them part-paid before.
void freshCopy(const QString& ledger)
{
    // The last run's reload still holds the old copy.
    gAvoimetRs.reset();
    jet::removeChosenDatabaseFile(benchCopy());
    QFile::copy(ledger, benchCopy());
    sqlite3* db = nullptr;
    sqlite3_open(benchCopy().toUtf8().constData(), &db);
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
    // The payment vouchers' counter starts each run as it did the first.
    QFile::remove(gYrityksenHakemisto + QStringLiteral("suortosn.oma"));
}

const QDate paymentDay(2024, 6, 1);

// The largest number the field's filled texts begin with, plus one.
QString plainLargestPlusOne(sqlite3* db, const char* field)
{
    const std::string sql = std::string("SELECT max(jet_val(\"") + field + "\")) FROM Ostolaskut WHERE \"" + field + "\" <> ''";
    return QString::number(plainScalar(db, sql) + 1);
}

// The run's payment voucher as the program's rule gives it: the one after the counter file's, or
// after the largest used when the file holds none; written to the counter file for the next run.
QString plainVoucher(sqlite3* db)
{
    QFile counter(gYrityksenHakemisto + QStringLiteral("suortosn.oma"));
    const QString kept = counter.open(QIODevice::ReadOnly) ? QString::fromLatin1(counter.readLine()).trimmed() : QString();
    counter.close();
    const QString voucher = kept.isEmpty() ? plainLargestPlusOne(db, "Suorituksen tositenumero")
                                           : QString::number(kept.toDouble() + 1);
    if (counter.open(QIODevice::WriteOnly | QIODevice::Truncate)) counter.write(voucher.toLatin1() + "\r\n");
    return voucher;
}

// A marked row as the walk reads it and as the recording reads it again under the write lock.
struct MarkedRow {
    sqlite3_int64 rowid;
    std::string state, mark;
    double open, sum;
    bool operator==(const MarkedRow&) const = default;
};

MarkedRow markedRow(sqlite3_stmt* statement)
{
    const auto text = [&](int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        return t ? std::string(t) : std::string();
    };
    return {sqlite3_column_int64(statement, 0), text(1), text(2), sqlite3_column_double(statement, 3),
            sqlite3_column_double(statement, 4)};
}

// The plain code of one recording: the marked rows walked in the open items' order, and per row
// one transaction that reads the row again, goes on only while it is as the walk read it, keeps a
// part-paid row's history copy and writes the payment the program's rule gives, with the run's batch
// number and voucher, each the largest used plus one, taken at its first payment; then the open
// items read again, as the run's reload does.
void plainRecording()
{
    sqlite3* db = nullptr;
    sqlite3_open(benchCopy().toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    const char* fields = "SELECT rowid, Tila, Maksuehdotus, Avoinna, Summa FROM Ostolaskut";
    sqlite3_stmt* walk = nullptr;
    sqlite3_prepare_v2(db, openSql(fields, "AND Trim(Maksuehdotus) <> '' ORDER BY \"Eräpäivä\", rowid").c_str(), -1,
                       &walk, nullptr);
    std::vector<MarkedRow> rows;
    while (sqlite3_step(walk) == SQLITE_ROW) rows.push_back(markedRow(walk));
    sqlite3_finalize(walk);
    sqlite3_stmt* again = nullptr;
    std::string byRowid = fields;
    byRowid += " WHERE rowid = ?1";
    sqlite3_prepare_v2(db, byRowid.c_str(), -1, &again, nullptr);
    sqlite3_stmt* copy = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Ostolaskut SELECT * FROM Ostolaskut WHERE rowid = ?1", -1, &copy, nullptr);
    sqlite3_stmt* history = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Ostolaskut SET Tila = '4' WHERE rowid = last_insert_rowid()", -1, &history, nullptr);
    sqlite3_stmt* pay = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE Ostolaskut SET Tila = ?2, Avoinna = ?3, Suoritus = ?4, Alennus = ?5, Ylikorko = ?6, "
                       "\"Suorituspäivä\" = ?7, Maksuehdotus = NULL, Maksueränumero = ?10, \"Suorituksen "
                       "tositenumero\" = ?11, Maksutili = '1910', \"Monesko suoritus\" = ?8, Reskontratunniste = "
                       "coalesce(?9, Reskontratunniste) WHERE rowid = ?1",
                       -1, &pay, nullptr);
    int nextId = invoiceCount + 1;
    std::optional<QString> batch, voucher;
    for (const MarkedRow& row : rows) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(again, 1, row.rowid);
        const bool unchanged = sqlite3_step(again) == SQLITE_ROW && markedRow(again) == row;
        sqlite3_reset(again);
        if (!unchanged) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            continue;
        }
        const bool partPaid = row.state == "2";
        if (partPaid) {
            sqlite3_bind_int64(copy, 1, row.rowid);
            sqlite3_step(copy);
            sqlite3_reset(copy);
            sqlite3_step(history);
            sqlite3_reset(history);
        }
        const Suoritus s = laskeSuoritus({QString::fromStdString(row.mark), row.open, row.sum, {}, {}, {}},
                                         Tallennustapa::Maksupaivana, paymentDay);
        sqlite3_bind_int64(pay, 1, row.rowid);
        bindText(pay, 2, s.tila);
        sqlite3_bind_double(pay, 3, s.avoinna);
        sqlite3_bind_double(pay, 4, s.maksu);
        sqlite3_bind_double(pay, 5, s.alennus);
        sqlite3_bind_double(pay, 6, s.ylikorko);
        sqlite3_bind_double(pay, 7, vb::toDateSerial(s.paiva));
        bindText(pay, 8, partPaid ? QStringLiteral("2") : QStringLiteral("1"));
        if (partPaid)
            bindText(pay, 9, QString::number(nextId++));
        else
            sqlite3_bind_null(pay, 9);
        // Taken under the write lock, once for the run.
        if (!batch) batch = plainLargestPlusOne(db, "Maksueränumero");
        if (!voucher) voucher = plainVoucher(db);
        bindText(pay, 10, *batch);
        bindText(pay, 11, *voucher);
        sqlite3_step(pay);
        sqlite3_reset(pay);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* statement : {again, copy, history, pay}) sqlite3_finalize(statement);
    sqlite3_stmt* open = nullptr;
    sqlite3_prepare_v2(db, openSql("SELECT * FROM Ostolaskut", "ORDER BY \"Eräpäivä\", rowid").c_str(), -1, &open,
                       nullptr);
    benchmark::DoNotOptimize(plainScreen(open));
    sqlite3_finalize(open);
    sqlite3_close(db);
}

void layerRecording()
{
    const QString ledger = gOstoreskontraKanta;
    gOstoreskontraKanta = benchCopy();
    TallennaMaksut();
    gAvoimetRs.reset();
    gOstoreskontraKanta = ledger;
}

// Marking the due ones: every row of the whole table due by the date gets "x", and the open items
// are read again as the command's reload does.
void plainMarkDue()
{
    sqlite3* db = nullptr;
    sqlite3_open(benchCopy().toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE \"Eräpäivä\" <= ?1", -1, &statement,
                       nullptr);
    sqlite3_bind_double(statement, 1, vb::toDateSerial(paymentDay));
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, openSql("SELECT * FROM Ostolaskut", "ORDER BY \"Eräpäivä\", rowid").c_str(), -1,
                       &statement, nullptr);
    benchmark::DoNotOptimize(plainScreen(statement));
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void layerMarkDue()
{
    const QString ledger = gOstoreskontraKanta;
    gOstoreskontraKanta = benchCopy();
    static_cast<ui::ScriptedPrompts&>(ui::prompts()).answerInput(vb::dateText(paymentDay));
    MerkitseEraantyneet();
    gAvoimetRs.reset();
    gOstoreskontraKanta = ledger;
}

// The copy's rows after the program's work and after the plain code's, compared before timing.
bool sameWork(const char* what, const std::function<void()>& layer, const std::function<void()>& plain)
{
    const char* read = "SELECT * FROM Ostolaskut ORDER BY rowid";
    const QString ledger = gOstoreskontraKanta;
    freshCopy(ledger);
    layer();
    const QStringList layerRows = bench::fileRows(benchCopy(), read);
    freshCopy(ledger);
    plain();
    return bench::printMismatch(what, invoiceCount, "invoices", layerRows, bench::fileRows(benchCopy(), read));
}

// ---- the double-click on "Maksuun" ----

// The open-items window over the open items, its grid on a row near the middle.
QTableView* openItemsGrid()
{
    gNaytaAvoimetIkkuna = frmAvoimet::nayta;
    NaytaAvoimetLaskut();
    QTableView* grid = frmAvoimet::ladattu()->grd();
    // The grid fetches its rows as they are scrolled to: the row is fetched first, untimed.
    const int row = std::min(5000, gAvoimetRs->recordCount() / 2);
    QAbstractItemModel* model = grid->model();
    while (model->rowCount() <= row && model->canFetchMore({})) model->fetchMore({});
    grid->setCurrentIndex(model->index(row, 11));
    return grid;
}

void doubleClick(QTableView* grid)
{
    Q_EMIT grid->doubleClicked(grid->currentIndex());
}

// The marked total under the grid, as shown.
QString shownMarkedTotal()
{
    return frmAvoimet::ladattu()->findChild<QLabel*>(QStringLiteral("pnlMaksuunYht"))->text().trimmed();
}

// A click changes the row's mark, and the total shown is the one a count over the open items gives.
bool clickAgrees(QTableView* grid)
{
    const QString before = shownMarkedTotal();
    doubleClick(grid);
    const QString after = shownMarkedTotal();
    const QString counted = ostolaskut::maksuunTeksti(ostolaskut::maksuunYhteensa(*gAvoimetRs)).trimmed();
    if (after != before && after == counted) return true;
    std::printf("MISMATCH: a double-click on \"Maksuun\" shows %s (before %s), a count gives %s\n", qPrintable(after),
                qPrintable(before), qPrintable(counted));
    return false;
}

void closeOpenItems()
{
    frmAvoimet::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gNaytaAvoimetIkkuna = nullptr;
    gAvoimetRs.reset();
}

// ---- the lines ----

std::map<int, double> clickTimes;

void measure(int invoices)
{
    const QString size = QStringLiteral(", %1 invoices").arg(invoices);
    const auto line = [&](const char* what) { return (QString::fromUtf8(what) + size).toUtf8(); };
    bench::printVerdictHeader();
    const struct {
        const char* what;
        const char* field;
        const char* plainOrder;
        bool vouchers;
    } screens[] = {{"first screen by due date, both totals", "Eräpäivä", "\"Eräpäivä\", rowid", false},
                   {"first screen by voucher, both totals", "Tositenumero", "jet_val(Tositenumero), rowid", true}};
    for (const auto& screen : screens) {
        order(screen.field);
        const bench::Verdict v = bench::alternatingRuns(
            9, layerFirstScreen, [&] { plainFirstScreen(screen.plainOrder, screen.vouchers); });
        bench::printVerdict(line(screen.what).constData(), v, 1.5);
        bench::printTimeVerdict(line(screen.what).constData(), v.program, 300);
    }
    order("Eräpäivä");
    NaytaAvoimetLaskut();
    bench::printVerdict(line("marked total").constData(),
                        bench::alternatingRuns(
                            9, [] { benchmark::DoNotOptimize(ostolaskut::maksuunYhteensa(*gAvoimetRs)); },
                            [] { benchmark::DoNotOptimize(plainMarkedTotal(plainConnection())); }),
                        1.5);
    sqlite3_stmt* nextMarked = nullptr;
    sqlite3_prepare_v2(plainConnection(),
                       openSql("SELECT Maksuehdotus FROM Ostolaskut", "ORDER BY \"Eräpäivä\", rowid").c_str(), -1,
                       &nextMarked, nullptr);
    if (layerFindNextMarked() != plainFindNextMarked(nextMarked))
        std::printf("MISMATCH: the next marked row is %d, plain %d\n", layerFindNextMarked(),
                    plainFindNextMarked(nextMarked));
    bench::printVerdict(line("find next marked row").constData(),
                        bench::alternatingRuns(9, {[] { layerFindNextMarked(); }, {}, 20},
                                               {[&] { plainFindNextMarked(nextMarked); }, {}, 20}),
                        1.5);
    sqlite3_finalize(nextMarked);
    // The plain code keeps its connection; so do the searches. A part of a name is found as the
    // program finds it, letters compared by the Finnish rule.
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    const struct {
        const char* what;
        const char* typed;
        const char* condition;
        QVariant value;
    } searches[] = {{"search by a part of a name", "'ja 12", "jet_like(\"Myyjän nimi\", ?1)", QStringLiteral("*ja 12*")},
                    {"search by a sum", "2500,00", "Summa = ?1", 2500.0}};
    for (const auto& search : searches) {
        const Hakuehto ehto = hakuehtoAvoimille(QString::fromUtf8(search.typed));
        const int found = layerSearch(kanta, ehto);
        if (found != plainSearch(search.condition, search.value))
            std::printf("MISMATCH: %s finds %d rows, plain %d\n", search.what, found,
                        plainSearch(search.condition, search.value));
        bench::printVerdict(line(search.what).constData(),
                            bench::alternatingRuns(9, [&] { layerSearch(kanta, ehto); },
                                                   [&] { plainSearch(search.condition, search.value); }),
                            1.5);
    }
    const QString ledger = gOstoreskontraKanta;
    const auto copy = [&] { freshCopy(ledger); };
    if (sameWork("marking the due ones", layerMarkDue, plainMarkDue))
        bench::printVerdict(line("marking the due ones on the whole table").constData(),
                            bench::alternatingRuns(7, layerMarkDue, plainMarkDue, copy), 1.5);
    if (sameWork("recording", layerRecording, plainRecording))
        bench::printVerdict(line("recording 1,000 marked rows").constData(),
                            bench::alternatingRuns(5, layerRecording, plainRecording, copy), 1.5);
    QTableView* grid = openItemsGrid();
    if (!clickAgrees(grid)) {
        closeOpenItems();
        return;
    }
    const bench::RunCost click = bench::medianRun(9, {[&] { doubleClick(grid); }});
    closeOpenItems();
    clickTimes[invoices] = click.wall;
    bench::printTimeVerdict(line("double-click on \"Maksuun\" with the marked total").constData(), click, 100);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // No one answers questions here; a failure's report is counted instead of shown.
    ui::ScriptedPrompts prompts;
    gMaksutiedostoKaynnissa = true;
    gMaksupaiva = paymentDay;
    gMaksutili = QStringLiteral("1910");
    for (const int invoices : bench::sizesFromArguments(argc, argv, {10000, 100000, 300000})) {
        prepareCompany(invoices);
        if (!totalsAgree()) return 1;
        measure(invoices);
        bench::printReportedFailures(prompts);
        prompts.problems.clear();
        std::fflush(stdout);
        // The open items hold the ledger; they go before the database layer's own statics.
        gAvoimetRs.reset();
        closePlainLedger();
    }
    // A click reads the open items no more at 300,000 invoices than at 10,000.
    if (clickTimes.size() > 1)
        bench::printGrowth("double-click on \"Maksuun\"", clickTimes.rbegin()->first, clickTimes.begin()->first,
                           "invoices", clickTimes.rbegin()->second, clickTimes.begin()->second, 2);
    return 0;
}
