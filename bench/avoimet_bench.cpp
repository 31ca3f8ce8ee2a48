// The open-at-a-date list at the middle of the year to its finished work table, and the daily sums
// of due dates over a whole year, against plain SQLite C API code. The plain open-at-a-date code
// reads the ledger once, rebuilds each invoice's amount at the date and writes the current rows by
// a prepared statement in one transaction; the plain daily sums run the report's statements per
// day (the sum and the count of the invoices due that day), prepared once, in one transaction.
// Ledgers of 10,000 and 100,000 invoices (a third paid in two parts), without an index; the results
// are compared before timing. Prints the ratios against the targets (at most 1.5 times the plain
// code, and the large open-at-a-date run at most 12 times the small one). Plain timing main; sizes
// may be given: build/bench/avoimet_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "common/tyotiedostot.h"
#include "platform/ui/scripted_prompts.h"
#include "reports/tulosta.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <cstdio>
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

void plainOpenAtDate()
{
    const double D = vb::toDateSerial(atDate);
    QFile::remove(plainTarget());
    sqlite3* out = nullptr;
    sqlite3_open(plainTarget().toUtf8().constData(), &out);
    sqlite3_exec(out,
                 "PRAGMA synchronous = OFF; CREATE TABLE t (Laskuntunniste TEXT, Reskontratunniste TEXT, Tila TEXT, "
                 "Tositenumero TEXT, \"Myyjän nimi\" TEXT, \"Tavaran selostus\" TEXT, Laskunnumero TEXT, \"Laskun pvm\" "
                 "REAL, Summa REAL, Kassasumma REAL, \"Kassapäivä\" REAL, Avoinna REAL, \"Eräpäivä\" REAL, "
                 "\"Suorituspäivä\" REAL, Alennus REAL, Suoritus REAL, Mukaan TEXT); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO t VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,'x')", -1,
                       &insert, nullptr);
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Laskuntunniste, Reskontratunniste, Tila, Tositenumero, \"Myyjän nimi\", \"Tavaran "
                       "selostus\", Laskunnumero, \"Laskun pvm\", Summa, Kassasumma, \"Kassapäivä\", Avoinna, "
                       "\"Eräpäivä\", \"Suorituspäivä\", Alennus, Suoritus FROM Ostolaskut WHERE Tila IN "
                       "('1','2','3','4')",
                       -1, &read, nullptr);
    std::vector<std::vector<QVariantList>> invoices;
    QHash<QString, std::size_t> places;
    while (sqlite3_step(read) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < 16; ++i) row << plainValue(read, i);
        if (row[7].isNull() || row[7].toDouble() > D) continue;
        const QString id = row[0].toString();
        auto place = places.constFind(id);
        if (place == places.constEnd()) {
            place = places.insert(id, invoices.size());
            invoices.emplace_back();
        }
        invoices[*place].push_back(row);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    for (const auto& rows : invoices) {
        bool taken = false;
        double newest = -1;
        bool paid = false;
        double sum = 0;
        for (const QVariantList& r : rows) {
            const QString state = r[2].toString();
            if (!r[11].isNull() && r[11].toDouble() == 0 && !r[13].isNull() && r[13].toDouble() > D) taken = true;
            if (!r[11].isNull() && r[11].toDouble() != 0 && (state == u"1" || state == u"2")) taken = true;
            newest = std::max(newest, r[1].toString().toDouble());
            if (!r[13].isNull() && r[13].toDouble() <= D) {
                paid = true;
                sum += r[15].toDouble() + r[14].toDouble();
            }
        }
        if (!taken) continue;
        for (QVariantList r : rows) {
            if (r[1].toString().toDouble() != newest) continue;
            if (!r[13].isNull()) r[11] = pyorista(r[8].toDouble() - (paid ? sum : 0));
            for (int i = 0; i < 16; ++i) {
                if (r[i].isNull())
                    sqlite3_bind_null(insert, i + 1);
                else if (r[i].typeId() == QMetaType::Double)
                    sqlite3_bind_double(insert, i + 1, r[i].toDouble());
                else
                    bindText(insert, i + 1, r[i].toString());
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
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

void plainDailySums()
{
    const QString path = gYrityksenHakemisto + QStringLiteral("plainpv.tmp");
    QFile::remove(path);
    sqlite3* out = nullptr;
    sqlite3_open(path.toUtf8().constData(), &out);
    sqlite3_exec(out, "PRAGMA synchronous = OFF; CREATE TABLE Lista (\"Päivä\" TEXT, Kpl TEXT, Summa REAL)", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO Lista VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* before = nullptr;
    sqlite3_stmt* onDay = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Sum(Avoinna), Count(*) FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND "
                       "\"Eräpäivä\" < ?1",
                       -1, &before, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT Sum(Avoinna), Count(*) FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') AND "
                       "\"Eräpäivä\" = ?1",
                       -1, &onDay, nullptr);
    auto add = [&](sqlite3_stmt* statement, double day, const QString& text) {
        sqlite3_bind_double(statement, 1, day);
        sqlite3_step(statement);
        bindText(insert, 1, text);
        bindText(insert, 2, QStringLiteral("%1 kpl").arg(sqlite3_column_int(statement, 1)));
        sqlite3_bind_double(insert, 3, pyorista(sqlite3_column_double(statement, 0)));
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_reset(statement);
    };
    const QDate first(2023, 1, 1);
    add(before, vb::toDateSerial(first), QStringLiteral("Erääntynyt"));
    for (QDate d = first; d <= QDate(2023, 12, 31); d = d.addDays(1))
        add(onDay, vb::toDateSerial(d), QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year()));
    sqlite3_finalize(before);
    sqlite3_finalize(onDay);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
    for (const int invoices : sizes) {
        bench::enterCompany(valmisteleYritys(root, invoices, invoices * 3 / 100));
        const int rounds = invoices > 10000 ? 3 : 5;
        layerOpenAtDate();
        plainOpenAtDate();
        // The ledger may give its rows in another order to another statement: the rows are compared sorted.
        bench::printMismatch(
            "open at a date", invoices, "invoices",
            bench::fileRows(tyotiedosto(QStringLiteral("avperpvm.tmp")),
                            "SELECT Laskuntunniste, Reskontratunniste, Avoinna FROM \"Avoimet-per-pvm\" ORDER BY "
                            "Laskuntunniste COLLATE BINARY, Reskontratunniste COLLATE BINARY",
                            3),
            bench::fileRows(
                plainTarget(),
                "SELECT Laskuntunniste, Reskontratunniste, Avoinna FROM t ORDER BY Laskuntunniste, Reskontratunniste",
                3));
        layerDailySums();
        plainDailySums();
        bench::printMismatch("daily sums", invoices, "invoices",
                             bench::fileRows(tyotiedosto(QStringLiteral("erpvsum.tmp")),
                                             "SELECT * FROM Lista ORDER BY rowid", 3),
                             bench::fileRows(gYrityksenHakemisto + QStringLiteral("plainpv.tmp"),
                                             "SELECT * FROM Lista ORDER BY rowid", 3));
        const double openLayer = bench::quickestMilliseconds(rounds, layerOpenAtDate);
        const double openPlain = bench::quickestMilliseconds(rounds, plainOpenAtDate);
        const double sumsLayer = bench::quickestMilliseconds(rounds, layerDailySums);
        const double sumsPlain = bench::quickestMilliseconds(1, plainDailySums);
        openTimes.push_back(openLayer);
        bench::printTimedRatio(QStringLiteral("open at a date, %1 invoices").arg(invoices).toUtf8().constData(),
                               openLayer, openPlain);
        bench::printTimedRatio(QStringLiteral("daily sums of a year, %1 invoices").arg(invoices).toUtf8().constData(),
                               sumsLayer, sumsPlain);
    }
    if (openTimes.size() == 2)
        bench::printGrowth("open at a date", sizes[1], sizes[0], "invoices", openTimes[1], openTimes[0]);
    bench::printReportedFailures(prompts);
    return 0;
}
