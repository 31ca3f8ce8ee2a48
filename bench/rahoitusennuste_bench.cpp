// The cash-flow forecast per day and per week to its finished work table, against plain SQLite
// C API code that reads the same rows of the two files, sorts them by due date and writes the
// invoice rows and the sums by a prepared statement in one transaction. Ledgers of 10,000
// invoices of 300 sellers and 100,000 invoices of 3,000 sellers, and a fake sales database of
// as many open receivables (due dates stored as dates, every tenth without one). The tables are
// compared with the baseline's before timing. Each line gives the medians of nine alternating
// pairs of runs and their wall and CPU-time ratios, held to at most 1.3 times the plain code; the
// large run at most 12 times the small one. Plain timing main; sizes may be given:
// build/bench/rahoitusennuste_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "common/tyotiedostot.h"
#include "platform/vb/datetime.h"
#include "reports/rahoitusennuste.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace raportit;

// Built from the current company folder at each call, so every ledger size gets a sales file of
// its own.
QString myyntikanta()
{
    return gYrityksenHakemisto + QStringLiteral("laskutus.qcs");
}

// The sales program's receivables: states 1, 2 and 7 and some paid (3).
void luoMyynnit(int rows)
{
    {
        // The layer creates the table with its own column types. The inner block ends the database
        // object before the same file is opened through plain SQLite for the bulk insert.
        jet::Database kanta = jet::Database::create(myyntikanta());
        kanta.execute(
            QStringLiteral("CREATE TABLE Reskontra ([Eräpäivä] DATETIME, [Asiakkaan nimi] TEXT(50), "
                           "[Avoinna mk] DOUBLE, Tila TEXT(2))"));
    }
    sqlite3* db = bench::openPlain(myyntikanta());
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Reskontra VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    std::mt19937 random(7);
    const double start = vb::toDateSerial(QDate(2023, 1, 1));
    const char* states[] = {"1", "2", "7", "3"};
    for (int n = 0; n < rows; ++n) {
        // These rows have an even n, so their state is "1" or "7" and all of them reach the
        // forecast as receivables without a due date.
        if (n % 10 == 0)
            sqlite3_bind_null(insert, 1);
        else
            sqlite3_bind_double(insert, 1, start + double(random() % 400));
        bindText(insert, 2, QStringLiteral("Asiakas %1").arg(random() % 500));
        sqlite3_bind_double(insert, 3, double(random() % 300000 + 100) / 100.0);
        // Every fourth row gets the paid state "3", which the forecast must leave out: of 10,000
        // rows 7,500 are read.
        bindText(insert, 4, QString::fromLatin1(states[n % 4]));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void layer(Rahoitusennuste::Tapa tapa)
{
    TulostaRahoitusennuste({myyntikanta(), gOstoreskontraKanta, tapa, QStringLiteral("ei tulostusta")});
}

// One row from either file. The sum is signed, positive for a receivable and negative for a
// purchase, so a running balance is plain addition.
struct Row {
    double day;  // -1 without a due date
    bool sales;
    QVariant text;
    double sum;
};

// Appends to rows, so the two files can be read one after the other. The query must give due date,
// name and amount in this order.
void readRows(const QString& path, const char* sql, bool sales, std::vector<Row>& rows)
{
    sqlite3* db = bench::openPlain(path);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &read, nullptr);
    // The column type is tested because sqlite3_column_double returns 0 for Null, which is itself
    // a day serial; -1 keeps such rows apart and sorts them first.
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.push_back({sqlite3_column_type(read, 0) == SQLITE_NULL ? -1.0 : sqlite3_column_double(read, 0), sales,
                        plainValue(read, 1), sqlite3_column_double(read, 2)});
    sqlite3_finalize(read);
    sqlite3_close(db);
}

QString plainTarget()
{
    return gYrityksenHakemisto + QStringLiteral("plainenn.tmp");
}

QString dateText(double serial)
{
    const QDate d = vb::fromDateSerial(serial).date();
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

// Reads both files into one list, sorts it by day, writes the rows with their running balance and
// then sums the same list by day or by week. The sums rely on the sorted order, as they walk the
// list once from start to end.
void plain(Rahoitusennuste::Tapa tapa)
{
    std::vector<Row> rows;
    readRows(myyntikanta(),
             "SELECT \"Eräpäivä\", \"Asiakkaan nimi\", \"Avoinna mk\" FROM Reskontra "
             "WHERE Tila = '1' OR Tila = '2' OR Tila = '7'",
             true, rows);
    readRows(gOstoreskontraKanta,
             "SELECT \"Eräpäivä\", \"Myyjän nimi\", -1*Avoinna FROM Ostolaskut WHERE Tila = '1' OR Tila = '2'", false,
             rows);
    // The sort must be stable: on the same day sales stay before purchases, and both keep the
    // order they were read in. The running balance stored on each row depends on that order, so
    // another one would fail the comparison.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.day < b.day; });
    // The file of the previous run has to go, or CREATE TABLE would fail on the tables already in
    // it.
    QFile::remove(plainTarget());
    sqlite3* out = nullptr;
    sqlite3_open(plainTarget().toUtf8().constData(), &out);
    const bool weekly = tapa == Rahoitusennuste::Tapa::Viikottain;
    // The first column of Ennuste is a date for the daily forecast and a period text for the
    // weekly one. The synchronous setting comes before BEGIN because SQLite does not let it change
    // inside a transaction.
    sqlite3_exec(out,
                 weekly ? "PRAGMA synchronous = OFF; CREATE TABLE Rahoitusennuste (Pvm REAL, Tyyppi TEXT, Selite TEXT, "
                          "Summa REAL, Ennuste REAL); CREATE TABLE Ennuste (Jakso TEXT, Myynti REAL, Ostot REAL, "
                          "Erotus REAL, Ennuste REAL); BEGIN"
                        : "PRAGMA synchronous = OFF; CREATE TABLE Rahoitusennuste (Pvm REAL, Tyyppi TEXT, Selite TEXT, "
                          "Summa REAL, Ennuste REAL); CREATE TABLE Ennuste (Pvm REAL, Myynti REAL, Ostot REAL, "
                          "Erotus REAL, Ennuste REAL); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* invoice = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO Rahoitusennuste VALUES (?1, ?2, ?3, ?4, ?5)", -1, &invoice, nullptr);
    double running = 0;
    for (const Row& r : rows) {
        if (r.day < 0)
            sqlite3_bind_null(invoice, 1);
        else
            sqlite3_bind_double(invoice, 1, r.day);
        sqlite3_bind_text(invoice, 2, r.sales ? "myynti" : "osto", -1, SQLITE_STATIC);
        bindText(invoice, 3, r.text.toString());
        sqlite3_bind_double(invoice, 4, r.sum);
        // Rounding at every step keeps the balance at whole cents; otherwise the small errors of
        // doubles would add up over thousands of rows.
        running = pyorista(running + r.sum);
        sqlite3_bind_double(invoice, 5, running);
        sqlite3_step(invoice);
        sqlite3_reset(invoice);
    }
    sqlite3_finalize(invoice);
    sqlite3_stmt* sums = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO Ennuste VALUES (?1, ?2, ?3, ?4, ?5)", -1, &sums, nullptr);
    double forecast = 0;
    // Writes one period and carries the forecast on to the next, so periods must be written in
    // time order. With a forecast of 20.00 so far, sales of 150.00 and purchases of 40.00 give a
    // difference of 110.00 and a forecast of 130.00.
    auto write = [&](const QVariant& key, double sales, double purchases) {
        sales = pyorista(sales);
        purchases = pyorista(purchases);
        const double difference = pyorista(sales - purchases);
        forecast = pyorista(forecast + difference);
        // An empty key has to be caught first, as the last branch would store it as an empty text
        // and not as Null.
        if (key.isNull())
            sqlite3_bind_null(sums, 1);
        else if (key.typeId() == QMetaType::Double)
            sqlite3_bind_double(sums, 1, key.toDouble());
        else
            bindText(sums, 1, key.toString());
        sqlite3_bind_double(sums, 2, sales);
        sqlite3_bind_double(sums, 3, purchases);
        sqlite3_bind_double(sums, 4, difference);
        sqlite3_bind_double(sums, 5, forecast);
        sqlite3_step(sums);
        sqlite3_reset(sums);
    };
    // Turns the sign of purchases back: a row of -40.00 adds 40.00 to purchases, and write
    // subtracts the total again.
    auto add = [](const Row& r, double& sales, double& purchases) {
        (r.sales ? sales : purchases) += r.sales ? r.sum : -r.sum;
    };
    if (!weekly) {
        // The inner loop does the advancing and takes at least the row it starts from. Rows
        // without a due date all hold -1, so they form the first group and get a Null day. Days
        // without rows get no line.
        for (std::size_t i = 0; i < rows.size();) {
            double sales = 0, purchases = 0;
            const double day = rows[i].day;
            for (; i < rows.size() && rows[i].day == day; ++i) add(rows[i], sales, purchases);
            write(day < 0 ? QVariant() : QVariant(day), sales, purchases);
        }
    } else {
        std::size_t i = 0;
        // The index i is shared by all calls, so a row counted in one week is not counted again in
        // the next.
        auto sumTo = [&](double end, double& sales, double& purchases) {
            for (; i < rows.size() && rows[i].day <= end; ++i) add(rows[i], sales, purchases);
        };
        // Rows without a date are at the front after the sort, so this finds the earliest real due
        // date and the last row holds the latest. Both take for granted that there is a dated row.
        const auto first = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.day >= 0; });
        const double last = rows.back().day;
        // With 2 as the first day of the week Monday is 1 and Sunday 7. A first due date of
        // Wednesday 4.1.2023 gives 3, so four days are added and the week ends on 8.1.2023; a
        // Sunday adds none.
        double sunday = first->day + 7 - vb::Weekday(vb::fromDateSerial(first->day).date(), 2);
        double sales = 0, purchases = 0;
        // The first period has no start date in its text because it also takes in the rows without
        // a due date, whose -1 is below any Sunday here.
        sumTo(sunday, sales, purchases);
        write(QStringLiteral(" ... ") + dateText(sunday), sales, purchases);
        // Goes on from Monday to Sunday and cuts the last week at the latest due date. With a
        // first Sunday of 8.1. and a last due date of 18.1. the periods are 9.1. to 15.1. and
        // 16.1. to 18.1. A week without rows is still written, with zero sums and the forecast
        // unchanged.
        while (sunday < last) {
            const double from = sunday + 1;
            sunday += 7;
            const double to = std::min(sunday, last);
            sales = purchases = 0;
            sumTo(to, sales, purchases);
            write(dateText(from) + QStringLiteral(" ... ") + dateText(to), sales, purchases);
        }
    }
    sqlite3_finalize(sums);
    sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(out);
}

}  // namespace

int main(int argc, char** argv)
{
    const struct {
        Rahoitusennuste::Tapa tapa;
        const char* name;
        const char* table;
    } kinds[] = {{Rahoitusennuste::Tapa::Paivittain, "forecast per day", "Päiväennuste"},
                 {Rahoitusennuste::Tapa::Viikottain, "forecast per week", "Viikkoennuste"}};
    // The layer's wall times for each kind of forecast, in the order the sizes are run.
    std::vector<double> times[2];
    return mainOverLedgers(
        argc, argv,
        [&](int invoices, int rounds) {
            // Made here and not before the sizes start, because the sales file belongs in the
            // folder of the company entered for this size.
            luoMyynnit(invoices);
            for (int k = 0; k < 2; ++k) {
                const auto tapa = kinds[k].tapa;
                // One untimed run of each leaves the two files that are compared next. Both kinds
                // of forecast use the same file names, so the comparison has to come before the
                // next kind is run.
                layer(tapa);
                plain(tapa);
                const QString work = tyotiedosto(QStringLiteral("~rahenn.tmp"));
                // Ordering by rowid compares the rows in the order they were written, so a wrong
                // order counts as a mismatch too.
                bench::printMismatch(kinds[k].name, invoices, "invoices",
                                     bench::fileRows(work,
                                                     qPrintable(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid")
                                                                    .arg(QString::fromUtf8(kinds[k].table)))),
                                     bench::fileRows(plainTarget(), "SELECT * FROM Ennuste ORDER BY rowid"));
                bench::printMismatch("forecast rows", invoices, "invoices",
                                     bench::fileRows(work, "SELECT * FROM Rahoitusennuste ORDER BY rowid"),
                                     bench::fileRows(plainTarget(), "SELECT * FROM Rahoitusennuste ORDER BY rowid"));
                // The shared main allows 7 rounds for ledgers above 10,000 invoices; the larger of
                // the two makes it nine at both default sizes.
                const bench::Verdict verdict = bench::alternatingRuns(
                    std::max(rounds, 9), [&] { layer(tapa); }, [&] { plain(tapa); });
                times[k].push_back(verdict.program.wall);
                if (k == 0) bench::printVerdictHeader();
                bench::printVerdict(
                    qPrintable(QStringLiteral("%1, %2 invoices").arg(QString::fromUtf8(kinds[k].name)).arg(invoices)),
                    verdict, 1.3);
            }
        },
        [&](const std::vector<int>& sizes) {
            // Growth needs exactly two sizes. With one size given on the command line there is no
            // second time to divide by, and the line is left out.
            for (int k = 0; k < 2; ++k)
                if (times[k].size() == 2)
                    bench::printGrowth(kinds[k].name, sizes[1], sizes[0], "invoices", times[k][1], times[k][0]);
        });
}
