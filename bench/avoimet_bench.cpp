// The open-at-a-date list at the middle of the year to its finished work table, and the daily sums
// of due dates over a whole year, against plain SQLite C API code. The plain open-at-a-date code
// reads the ledger once into rows of stored texts and numbers, groups them by invoice, rebuilds
// each invoice's amount at the date and writes the current rows by a prepared statement in one
// transaction; the plain daily sums read the open invoices' due dates and amounts once and add
// them up by day. Both write their work files as the program does, without waiting for the disk.
// Ledgers of 10,000 and 100,000 invoices (a third paid in two parts), without an index; every
// field of the results is compared before timing. Prints the medians of alternating runs against
// the targets (at most 1.5 times the plain code, and the large open-at-a-date run at most 12 times
// the small one). Sizes may be given: build/bench/avoimet_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "common/tyotiedostot.h"
#include "platform/ui/scripted_prompts.h"
#include "reports/tulosta.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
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

// One ledger row of the report's 16 fields as stored: the seven texts, then the nine numbers and
// dates (serials), each with whether it is Null.
struct LedgerRow {
    static constexpr int texts = 7;
    static constexpr int fields = 16;
    std::array<std::string, texts> text;
    std::array<double, fields - texts> number;
    std::array<bool, fields> null;
    bool isNull(int field) const { return null[std::size_t(field)]; }
    double value(int field) const { return number[std::size_t(field - texts)]; }
};

// Field positions.
enum { Tunniste, Rivitunniste, Tila, LaskunPvm = 7, Summa, Avoinna = 11, Suorituspaiva = 13, Alennus, Suoritus };

double orZero(const LedgerRow& r, int field)
{
    return r.isNull(field) ? 0 : r.value(field);
}

// Whether the invoice belongs to the report at D: paid off after D, or open now.
bool included(const std::vector<LedgerRow>& rows, double D)
{
    for (const LedgerRow& r : rows) {
        const bool openNull = r.isNull(Avoinna);
        const double open = r.value(Avoinna);
        if (!openNull && open == 0 && !r.isNull(Suorituspaiva) && r.value(Suorituspaiva) > D) return true;
        if (!openNull && open != 0 && (r.text[Tila] == "1" || r.text[Tila] == "2")) return true;
    }
    return false;
}

void writeCurrentRows(sqlite3_stmt* insert, const std::vector<LedgerRow>& rows, double D)
{
    double newest = -1;
    bool paid = false;
    double sum = 0;
    for (const LedgerRow& r : rows) {
        newest = std::max(newest, std::strtod(r.text[Rivitunniste].c_str(), nullptr));
        if (!r.isNull(Suorituspaiva) && r.value(Suorituspaiva) <= D) {
            paid = true;
            sum += orZero(r, Suoritus) + orZero(r, Alennus);
        }
    }
    for (const LedgerRow& r : rows) {
        if (std::strtod(r.text[Rivitunniste].c_str(), nullptr) != newest) continue;
        for (int i = 0; i < LedgerRow::fields; ++i) {
            if (r.isNull(i))
                sqlite3_bind_null(insert, i + 1);
            else if (i < LedgerRow::texts)
                sqlite3_bind_text(insert, i + 1, r.text[std::size_t(i)].data(), int(r.text[std::size_t(i)].size()),
                                  SQLITE_STATIC);
            else if (i == Avoinna && !r.isNull(Suorituspaiva))
                sqlite3_bind_double(insert, i + 1, pyorista(orZero(r, Summa) - (paid ? sum : 0)));
            else
                sqlite3_bind_double(insert, i + 1, r.value(i));
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
}

// The ledger read once, the rows grouped by invoice in the order first met, each invoice's current
// row written with its amount open at D by a prepared statement in one transaction.
void plainOpenAtDate()
{
    const double D = vb::toDateSerial(atDate);
    sqlite3* out = newWorkFile(
        plainTarget(),
        "CREATE TABLE t (Laskuntunniste TEXT, Reskontratunniste TEXT, Tila TEXT, Tositenumero TEXT, \"Myyjän nimi\" "
        "TEXT, \"Tavaran selostus\" TEXT, Laskunnumero TEXT, \"Laskun pvm\" REAL, Summa REAL, Kassasumma REAL, "
        "\"Kassapäivä\" REAL, Avoinna REAL, \"Eräpäivä\" REAL, \"Suorituspäivä\" REAL, Alennus REAL, Suoritus REAL, "
        "Mukaan TEXT)");
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Laskuntunniste, Reskontratunniste, Tila, Tositenumero, \"Myyjän nimi\", \"Tavaran "
                       "selostus\", Laskunnumero, \"Laskun pvm\", Summa, Kassasumma, \"Kassapäivä\", Avoinna, "
                       "\"Eräpäivä\", \"Suorituspäivä\", Alennus, Suoritus FROM Ostolaskut WHERE Tila IN "
                       "('1','2','3','4')",
                       -1, &read, nullptr);
    std::vector<std::vector<LedgerRow>> invoices;
    std::unordered_map<std::string, std::size_t> places;
    while (sqlite3_step(read) == SQLITE_ROW) {
        if (sqlite3_column_type(read, LaskunPvm) == SQLITE_NULL || sqlite3_column_double(read, LaskunPvm) > D) continue;
        LedgerRow row;
        for (int i = 0; i < LedgerRow::fields; ++i) {
            row.null[std::size_t(i)] = sqlite3_column_type(read, i) == SQLITE_NULL;
            if (i < LedgerRow::texts) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, i));
                if (text) row.text[std::size_t(i)].assign(text, std::size_t(sqlite3_column_bytes(read, i)));
            } else {
                row.number[std::size_t(i - LedgerRow::texts)] = sqlite3_column_double(read, i);
            }
        }
        const auto [place, added] = places.try_emplace(row.text[Tunniste], invoices.size());
        if (added) invoices.emplace_back();
        invoices[place->second].push_back(std::move(row));
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO t VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,'x')", -1,
                       &insert, nullptr);
    for (const std::vector<LedgerRow>& rows : invoices)
        if (included(rows, D)) writeCurrentRows(insert, rows, D);
    sqlite3_finalize(insert);
    sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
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
        bench::printVerdict(qPrintable(QStringLiteral("daily sums of a year, %1 invoices").arg(invoices)),
                            bench::alternatingRuns(rounds, layerDailySums, plainDailySums), 1.5);
    }
    if (openTimes.size() == 2)
        bench::printGrowth("open at a date", sizes[1], sizes[0], "invoices", openTimes[1], openTimes[0]);
    bench::printReportedFailures(prompts);
    return 0;
}
