// The open-at-a-date list at the middle of the year to its rows read in the list's order, and the
// daily sums of due dates over a whole year, against plain SQLite C API code. The plain
// open-at-a-date code groups the ledger's rows by invoice in one pass of SQL (each invoice's newest
// row, its payments to the date and whether it belongs to the list), writes the current rows with
// their amount open at the date by a prepared statement in one transaction and reads them back in
// the list's order; the plain daily sums read the open invoices' due dates and amounts once and add
// them up by day. Both write their work files as the program does, without waiting for the disk.
// Ledgers of 10,000 and 100,000 invoices (a third paid in two parts); every field of the results is
// compared before timing. Prints the medians of alternating runs against the targets (at most 1.5
// times the plain code, and each large run at most 12 times the small one). Sizes may be given:
// build/bench/avoimet_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "common/tyotiedostot.h"
#include "platform/ui/scripted_prompts.h"
#include "reports/tulosta.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace raportit;

const QDate atDate(2023, 6, 30);

void layerOpenAtDate()
{
    tulosta::avoimetPerPvm(QStringLiteral("ei tulostusta"), atDate, false);
}

QString plainTarget()
{
    return gYrityksenHakemisto + QStringLiteral("plainavp.tmp");
}

// A work file as the program keeps its own: written without waiting for the disk.
sqlite3* newWorkFile(const QString& path, const char* create)
{
    QFile::remove(path);
    sqlite3* out = nullptr;
    sqlite3_open(path.toUtf8().constData(), &out);
    sqlite3_exec(out, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(out, create, nullptr, nullptr, nullptr);
    return out;
}

// The list in the report's order, read row by row as the report reads it.
void plainReadList(sqlite3* out)
{
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(out, "SELECT * FROM t ORDER BY \"Eräpäivä\", CAST(Laskuntunniste AS REAL)", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW) bench::readRow(list);
    sqlite3_finalize(list);
}

// Each invoice of the states 1 to 4 dated by D grouped in one pass: its newest row (the largest
// Reskontratunniste as a number), the payments and cash discounts made by D, and whether it was
// paid off after D or is open now. The current rows of the invoices that belong to the report are
// written with their amount open at D by a prepared statement in one transaction, and the list is
// read in its order.
const char* const plainOpenAtDateSql =
    "SELECT Laskuntunniste, Reskontratunniste, Tila, Tositenumero, \"Myyjän nimi\", \"Tavaran selostus\", "
    "Laskunnumero, \"Laskun pvm\", Summa, Kassasumma, \"Kassapäivä\", CASE WHEN \"Suorituspäivä\" IS NULL THEN "
    "Avoinna ELSE round(Summa - paid, 2) END, \"Eräpäivä\", \"Suorituspäivä\", Alennus, Suoritus FROM (SELECT "
    "Laskuntunniste, Reskontratunniste, Tila, Tositenumero, \"Myyjän nimi\", \"Tavaran selostus\", Laskunnumero, "
    "\"Laskun pvm\", Summa, Kassasumma, \"Kassapäivä\", Avoinna, \"Eräpäivä\", \"Suorituspäivä\", Alennus, Suoritus, "
    "max(CAST(Reskontratunniste AS REAL)), total(CASE WHEN \"Suorituspäivä\" <= ?1 THEN ifnull(Suoritus, 0) + "
    "ifnull(Alennus, 0) END) AS paid, total(Avoinna = 0 AND \"Suorituspäivä\" > ?1 OR Avoinna <> 0 AND Tila IN "
    "('1', '2')) AS included FROM Ostolaskut WHERE \"Laskun pvm\" <= ?1 AND +Tila IN ('1', '2', '3', '4') GROUP "
    "BY Laskuntunniste) WHERE included > 0";

void plainOpenAtDate()
{
    sqlite3* out = newWorkFile(
        plainTarget(),
        "CREATE TABLE t (Laskuntunniste TEXT, Reskontratunniste TEXT, Tila TEXT, Tositenumero TEXT, \"Myyjän nimi\" "
        "TEXT, \"Tavaran selostus\" TEXT, Laskunnumero TEXT, \"Laskun pvm\" REAL, Summa REAL, Kassasumma REAL, "
        "\"Kassapäivä\" REAL, Avoinna REAL, \"Eräpäivä\" REAL, \"Suorituspäivä\" REAL, Alennus REAL, Suoritus REAL, "
        "Mukaan TEXT)");
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, plainOpenAtDateSql, -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(atDate));
    sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO t VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,'x')", -1,
                       &insert, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int i = 0; i < 16; ++i) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(read, i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(read);
    sqlite3_close(db);
    plainReadList(out);
    sqlite3_close(out);
}

void layerDailySums()
{
    gJaksonAlku = QDate(2023, 1, 1);
    gJaksonLoppu = QDate(2023, 12, 31);
    gOtsikko = QStringLiteral("Päivän summat");
    tulosta::paivanSummat(QStringLiteral("ei tulostusta"), true);
}

QString plainSumsTarget()
{
    return gYrityksenHakemisto + QStringLiteral("plainpv.tmp");
}

// The open invoices due by the year's end read once, their amounts added up in cents by day (and
// those due before the year as one), and the days written by a prepared statement in one
// transaction.
void plainDailySums()
{
    const QDate first(2023, 1, 1);
    const QDate last(2023, 12, 31);
    const double firstDay = vb::toDateSerial(first);
    struct Sum {
        qint64 cents = 0;
        int count = 0;
    };
    Sum overdue;
    std::vector<Sum> days(std::size_t(first.daysTo(last) + 1));
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"Eräpäivä\", Avoinna FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND "
                       "\"Eräpäivä\" <= ?1",
                       -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(last));
    while (sqlite3_step(read) == SQLITE_ROW) {
        const double day = sqlite3_column_double(read, 0) - firstDay;
        Sum& sum = day < 0 ? overdue : days[std::size_t(day)];
        sum.cents += std::llround(sqlite3_column_double(read, 1) * 100);
        ++sum.count;
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    sqlite3* out = newWorkFile(plainSumsTarget(), "CREATE TABLE Lista (\"Päivä\" TEXT, Kpl TEXT, Summa REAL)");
    sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO Lista VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    const auto add = [&](const std::string& text, const Sum& sum) {
        const std::string count = std::to_string(sum.count) + " kpl";
        sqlite3_bind_text(insert, 1, text.data(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, count.data(), int(count.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 3, double(sum.cents) / 100);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    };
    add("Erääntynyt", overdue);
    for (QDate d = first; d <= last; d = d.addDays(1))
        add(std::to_string(d.day()) + '.' + std::to_string(d.month()) + '.' + std::to_string(d.year()),
            days[std::size_t(first.daysTo(d))]);
    sqlite3_finalize(insert);
    sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(out);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = bench::sizesFromArguments(argc, argv, {10000, 100000});
    QCoreApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    QTemporaryDir root;
    std::vector<double> openTimes;
    std::vector<double> sumTimes;
    bench::printVerdictHeader();
    for (const int invoices : sizes) {
        bench::enterCompany(valmisteleYritys(root, invoices, invoices * 3 / 100));
        const int rounds = invoices > 10000 ? 7 : 9;
        layerOpenAtDate();
        plainOpenAtDate();
        // The ledger may give its rows in another order to another statement: the rows are compared sorted.
        const bool openAgree = bench::printMismatch(
            "open at a date", invoices, "invoices",
            bench::fileRows(tyotiedosto(QStringLiteral("avperpvm.tmp")),
                            "SELECT * FROM \"Avoimet-per-pvm\" ORDER BY Laskuntunniste COLLATE BINARY, "
                            "Reskontratunniste COLLATE BINARY"),
            bench::fileRows(plainTarget(), "SELECT * FROM t ORDER BY Laskuntunniste, Reskontratunniste"));
        layerDailySums();
        plainDailySums();
        const bool sumsAgree = bench::printMismatch(
            "daily sums", invoices, "invoices",
            bench::fileRows(tyotiedosto(QStringLiteral("erpvsum.tmp")), "SELECT * FROM Lista ORDER BY rowid"),
            bench::fileRows(plainSumsTarget(), "SELECT * FROM Lista ORDER BY rowid"));
        if (!openAgree || !sumsAgree) return 1;
        const bench::Verdict open = bench::alternatingRuns(rounds, layerOpenAtDate, plainOpenAtDate);
        openTimes.push_back(open.program.wall);
        bench::printVerdict(qPrintable(QStringLiteral("open at a date, %1 invoices").arg(invoices)), open, 1.5);
        const bench::Verdict sums = bench::alternatingRuns(rounds, layerDailySums, plainDailySums);
        sumTimes.push_back(sums.program.wall);
        bench::printVerdict(qPrintable(QStringLiteral("daily sums of a year, %1 invoices").arg(invoices)), sums, 1.5);
    }
    if (openTimes.size() == 2) {
        bench::printGrowth("open at a date", sizes[1], sizes[0], "invoices", openTimes[1], openTimes[0]);
        bench::printGrowth("daily sums of a year", sizes[1], sizes[0], "invoices", sumTimes[1], sumTimes[0]);
    }
    bench::printReportedFailures(prompts);
    return 0;
}
