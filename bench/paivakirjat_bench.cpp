// The purchase-invoice journal and the journal by account over a whole year, each to its
// completed hand-over file (no window, no printout), against plain SQLite C API code doing the
// same: the period's invoices once each, their posting rows, and the same lines inserted by
// prepared statements in one transaction. Ledgers of 10,000 and 100,000 invoices of three posting
// rows each over two years, every twentieth part-paid with a history row; the ledger has no
// index. Both results are compared with the baseline's before timing. Prints the medians of alternating runs against
// the targets: at most 1.5 times the plain code, and the 100,000-invoice run at most 12 times the
// 10,000-invoice run. Plain timing main:
//   build/bench/paivakirjat_bench
#include "journal_compare.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/datetime.h"
#include "reports/paivakirjat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// The order matters to fillLedger: the first two accounts are debited with the cost and the tax,
// the third is credited with their total.
const ChartAccount accounts[] = {{"4000", ""}, {"2939", ""}, {"2871", ""}};
// The layer gets the period as these texts, while the plain code has the same year as dates in
// eachOfTheYear and as '31.12.2024' in plainAccountJournal. A change of period must be made in all
// three places or the results no longer match.
const QString firstDay = QStringLiteral("1.1.2024");
const QString lastDay = QStringLiteral("31.12.2024");

// ---- the generated company -----------------------------------------------------------------------

void fillLedger(sqlite3* db, int invoices)
{
    // The fixed seed gives the same ledger on each run, so timings of separate runs can be
    // compared.
    std::mt19937 random(4321);
    PlainLedgerWriter writer(db);
    // The writer's addPosting leaves the cost centre and the credit side blank, so the postings
    // here need a statement of their own. It runs inside the transaction the writer began on the
    // same connection.
    sqlite3_stmt* posting = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Tiliöintirivit\" VALUES (?1, ?2, ?3, ?4, '', ?5, ?6, ?7)", -1, &posting,
                       nullptr);
    const double start = vb::toDateSerial(QDate(2023, 1, 1));
    int row = 0;
    for (int n = 1; n <= invoices; ++n) {
        const QString id = QString::number(n);
        const double cost = double(random() % 400000) / 100.0;
        // A tax of 24 per cent rounded to cents: a cost of 10.55 gives 253.2, rounded to 253, so
        // 2.53.
        const double vat = std::round(cost * 24) / 100;
        // Offsets 0 to 729 reach from 1.1.2023 to 30.12.2024, so about half of the invoices fall
        // in the measured year and the rest must be filtered out.
        const double invoiced = start + double(random() % 730);
        const bool partPaid = n % 20 == 0;
        // A part-paid invoice gets its history row (state 4) first and then its current row (state
        // 3), both with the same invoice id but different row numbers. The postings are written
        // after this loop, so such an invoice still has three: 10,000 invoices make 10,500 ledger
        // rows and 30,000 postings.
        for (int copy = partPaid ? 2 : 1; copy > 0; --copy) {
            writer.text(1, QString::number(++row));
            writer.text(2, id);
            writer.text(3, copy == 2 ? QStringLiteral("4") : QStringLiteral("3"));
            writer.text(4, QStringLiteral("Toimittaja %1 Oy").arg(random() % 400));
            writer.text(8, QStringLiteral("Tavaraa ja palveluja, lasku %1").arg(n));
            writer.text(9, QString::number(50000 + n));
            writer.text(30, QString::number(n));
            writer.number(11, invoiced);
            writer.number(14, cost + vat);
            writer.addInvoice();
        }
        // The total is rounded again because adding two cent amounts as doubles can leave a tiny
        // remainder.
        const double sums[] = {cost, vat, std::round((cost + vat) * 100) / 100};
        for (int i = 0; i < 3; ++i) {
            bindText(posting, 1, id);
            bindText(posting, 2, QStringLiteral("KP%1").arg(n % 10));
            bindText(posting, 3, QStringLiteral("K%1").arg(n % 7));
            bindText(posting, 4, QStringLiteral("Lasku %1 rivi %2").arg(n).arg(i + 1));
            bindText(posting, 5, i < 2 ? QString::fromLatin1(accounts[i].number) : QStringLiteral("****"));
            bindText(posting, 6, i < 2 ? QStringLiteral("****") : QString::fromLatin1(accounts[i].number));
            // Every fiftieth invoice has its amounts negated, which gives both programs lines
            // whose debit and credit must change places.
            sqlite3_bind_double(posting, 7, n % 50 == 0 ? -sums[i] : sums[i]);
            sqlite3_step(posting);
            sqlite3_reset(posting);
        }
    }
    // Finalized before the writer goes out of scope, as the writer's destructor commits the
    // transaction these rows belong to.
    sqlite3_finalize(posting);
}

bench::Company prepareCompany(const QTemporaryDir& root, int invoices)
{
    const bench::Company company = bench::newCompany(root, invoices, [=](sqlite3* db) { fillLedger(db, invoices); });
    writeChartAndSettings(company, accounts, QStringLiteral("2871"));
    return company;
}

// ---- the plain code --------------------------------------------------------------------------------

struct Invoice {
    qint64 voucher;
    QString date;
    QString number;
    QString seller;
    QString goods;
};

// One posting row on its way to the journal. Centre and account numbers are already cut to length
// when read, the two texts not until insertLine.
struct Line {
    QString centre, text, text2, debit, credit;
    double sum;
};

// Each row of a statement whose two parameters are the year's first and last day.
void eachOfTheYear(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row)
{
    // Dates are compared as day serials and BETWEEN includes both ends. The generated dates are
    // whole days, so an invoice of the last day would be included too.
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(QDate(2024, 1, 1)));
    sqlite3_bind_double(read, 2, vb::toDateSerial(QDate(2024, 12, 31)));
    while (sqlite3_step(read) == SQLITE_ROW) row(read);
    sqlite3_finalize(read);
}

// The period's invoices once each in voucher order and their posting rows, handed over line by line.
void plainWalk(const std::function<void(const Invoice&, Line&)>& line)
{
    sqlite3* ledger = bench::openPlain(gOstoreskontraKanta);
    std::vector<Invoice> invoices;
    // Maps an invoice id to its index in the invoices vector; the lines vector below uses the same
    // index.
    QHash<QString, int> places;
    // The voucher number is a text, so it is cast to sort by value: 9 comes before 10, where a
    // text sort would put 10 first. Date and id settle equal voucher numbers.
    eachOfTheYear(ledger,
                  "SELECT Laskuntunniste, Tositenumero, \"Laskun pvm\", Laskunnumero, \"Myyjän nimi\", "
                  "\"Tavaran selostus\" FROM Ostolaskut WHERE \"Laskun pvm\" BETWEEN ?1 AND ?2 "
                  "ORDER BY CAST(Tositenumero AS REAL), \"Laskun pvm\", Laskuntunniste",
                  [&](sqlite3_stmt* read) {
                      const QString id = plainValue(read, 0).toString();
                      // The second ledger row of a part-paid invoice is dropped here, otherwise
                      // its postings would be entered under two invoices.
                      if (places.contains(id)) return;
                      places.insert(id, int(invoices.size()));
                      const QDate date = vb::fromDateSerial(sqlite3_column_double(read, 2)).date();
                      invoices.push_back({qint64(plainValue(read, 1).toString().toDouble()),
                                          QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year()),
                                          plainValue(read, 3).toString().left(8), plainValue(read, 4).toString(),
                                          plainValue(read, 5).toString()});
                  });
    std::vector<std::vector<Line>> lines(invoices.size());
    // The IN condition returns a posting once however many ledger rows its invoice has. A join
    // would return the postings of invoice 20 twice, six rows in place of three.
    eachOfTheYear(ledger,
                  "SELECT Laskuntunniste, \"Kirjanp kp\", Selite, Selite2, Debet, Kredit, Summa FROM "
                  "\"Tiliöintirivit\" WHERE Laskuntunniste IN (SELECT Laskuntunniste FROM Ostolaskut WHERE "
                  "\"Laskun pvm\" BETWEEN ?1 AND ?2)",
                  [&](sqlite3_stmt* read) {
                      const auto place = places.constFind(plainValue(read, 0).toString());
                      // A posting whose id was not met in the first query is skipped, so lines is
                      // never indexed with a missing place.
                      if (place == places.constEnd()) return;
                      lines[std::size_t(*place)].push_back(
                          {plainValue(read, 1).toString().left(6), plainValue(read, 2).toString(),
                           plainValue(read, 3).toString(), plainValue(read, 4).toString().left(8),
                           plainValue(read, 5).toString().left(8), sqlite3_column_double(read, 6)});
                  });
    // Everything is in memory by now, so the ledger is closed before the first line is handed
    // over. The callback gets the line by non-const reference and may change it in place.
    sqlite3_close(ledger);
    for (std::size_t i = 0; i < invoices.size(); ++i)
        for (Line& l : lines[i]) line(invoices[i], l);
}

// "****" on an empty side, then a negative amount turned to the other side.
void settle(Line& line)
{
    for (QString* side : {&line.debit, &line.credit})
        if (side->trimmed().isEmpty()) *side = QStringLiteral("****");
    // A debit of 4000 with -12.50 becomes a credit of 4000 with 12.50, and the "****" moves to the
    // debit side.
    if (line.sum < 0) {
        std::swap(line.debit, line.credit);
        line.sum = -line.sum;
    }
}

// Values go in by position, not by column name, so the same statement serves the journal whose
// amount column is Summa and the grouping table where it is Summ.
sqlite3_stmt* prepareInsert(sqlite3* db)
{
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"pvk01_laskupäiväkirja\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, NULL)",
                       -1, &insert, nullptr);
    return insert;
}

// All ten parameters are bound anew for each line, so nothing carries over from the line before
// although the bindings are not cleared.
void insertLine(sqlite3_stmt* insert, const Invoice& invoice, const Line& line, const QString& type)
{
    sqlite3_bind_int64(insert, 1, invoice.voucher);
    bindText(insert, 2, invoice.date);
    bindText(insert, 3, type);
    bindText(insert, 4, line.centre);
    bindText(insert, 5, invoice.number);
    // Thirty characters hold "Tavaraa ja palveluja, lasku " and two digits more, so the goods text
    // of invoice 12345 ends in "lasku 12".
    bindText(insert, 6, line.text.left(30));
    bindText(insert, 7, line.text2.left(30));
    bindText(insert, 8, line.debit);
    bindText(insert, 9, line.credit);
    sqlite3_bind_double(insert, 10, line.sum);
    sqlite3_step(insert);
    sqlite3_reset(insert);
}

// The statement must be finalized first, because sqlite3_close refuses to close a connection that
// still has one.
void finish(sqlite3* db, sqlite3_stmt* insert)
{
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QString plainTarget()
{
    return gYrityksenHakemisto + QStringLiteral("plain.qnp");
}

// The journal is built under a temporary name and takes its final name when complete. The lines
// are settled and inserted one by one as plainWalk hands them over.
void plainInvoiceJournal()
{
    const QString temporary = gYrityksenHakemisto + QStringLiteral("~plain.qnp.tmp");
    sqlite3* db = newPlainJournal(temporary, "pvk01_laskupäiväkirja", "Summa");
    sqlite3_stmt* insert = prepareInsert(db);
    plainWalk([&](const Invoice& invoice, Line& line) {
        settle(line);
        insertLine(insert, invoice, line, QStringLiteral("OL"));
    });
    finish(db, insert);
    // QFile::rename does not overwrite, so the file of the previous run has to go first.
    QFile::remove(plainTarget());
    QFile::rename(temporary, plainTarget());
}

// Works in two stages: a grouping file receives one row per posting, then the journal is filled
// with one summed row per account and side.
void plainAccountJournal()
{
    const QString grouping = gYrityksenHakemisto + QStringLiteral("plainryh.tmp");
    sqlite3* db = newPlainJournal(grouping, "pvk01_laskupäiväkirja", "Summ");
    sqlite3_stmt* insert = prepareInsert(db);
    plainWalk([&](const Invoice& invoice, Line& line) {
        line.text = invoice.seller;
        line.text2 = invoice.goods;
        // Blank sides are filled but negative amounts are not turned yet, as settle would do. They
        // must first be summed with the others of the account: 100 and -30 debited to 4000 make
        // one debit of 70, not a debit of 100 and a credit of 30.
        for (QString* side : {&line.debit, &line.credit})
            if (side->trimmed().isEmpty()) *side = QStringLiteral("****");
        insertLine(insert, invoice, line, QString());
    });
    // Commits and closes the grouping file so that the second connection can attach it with all
    // its rows.
    finish(db, insert);

    const QString temporary = gYrityksenHakemisto + QStringLiteral("~plain.qnp.tmp");
    db = newPlainJournal(temporary, "pvk01_laskupäiväkirja", "Summa");
    sqlite3_stmt* attach = nullptr;
    // The path is bound as a parameter, so a quote in the folder name needs no escaping.
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS ryh", -1, &attach, nullptr);
    bindText(attach, 1, grouping);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    // Debit sums go in before credit sums, and a row has just its own side filled, the other
    // staying Null. "****" casts to 0 and is left out, so the generated ledger gives debit rows
    // for 2939 and 4000 and a credit row for 2871.
    for (const char* side : {"Debet", "Kredit"}) {
        const QString sql = QStringLiteral(
                                "INSERT INTO \"pvk01_laskupäiväkirja\" (%1, Summa) SELECT %1, Sum(Summ) FROM "
                                "ryh.\"pvk01_laskupäiväkirja\" WHERE %1 IS NOT NULL AND CAST(%1 AS REAL) <> 0 "
                                "GROUP BY %1 ORDER BY %1")
                                .arg(QLatin1String(side));
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    // The order counts. The text takes the account from the side that is filled, then blank sides
    // get "****", and last the negative sums change sides; SQLite reads the old values of a row
    // throughout one UPDATE, so the swap needs no third column. COMMIT comes before DETACH because
    // a database still in use by the transaction cannot be detached.
    sqlite3_exec(db,
                 "UPDATE \"pvk01_laskupäiväkirja\" SET Tositenumero = 1, Paivamaara = '31.12.2024', Selite1 = 'Tili ' "
                 "|| CASE WHEN CAST(Debet AS REAL) <> 0 THEN Debet ELSE Kredit END; "
                 "UPDATE \"pvk01_laskupäiväkirja\" SET Debet = '****' WHERE trim(coalesce(Debet, '')) = ''; "
                 "UPDATE \"pvk01_laskupäiväkirja\" SET Kredit = '****' WHERE trim(coalesce(Kredit, '')) = ''; "
                 "UPDATE \"pvk01_laskupäiväkirja\" SET Debet = Kredit, Kredit = Debet, Summa = -Summa WHERE Summa < 0; "
                 "COMMIT; DETACH DATABASE ryh",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile::remove(plainTarget());
    QFile::rename(temporary, plainTarget());
}

// ---- the layer and the comparison --------------------------------------------------------------------

QString layerTarget()
{
    return gYrityksenHakemisto + QStringLiteral("ostolask.qnp");
}

// Period and type "OL" must stay the same as in plainInvoiceJournal, whose file this one is
// compared with.
void layerInvoiceJournal()
{
    kirjoitaLaskupaivakirja({layerTarget(), firstDay, lastDay, QStringLiteral("OL"), true});
}

void layerAccountJournal()
{
    kirjoitaTilipaivakirja({layerTarget(), firstDay, lastDay, QStringLiteral("1"), false});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    QTemporaryDir root;
    // In each entry the layer's function comes before the plain one. The two are handed on as a
    // pair and must produce the same journal.
    const JournalPair journals[] = {{"purchase-invoice journal", layerInvoiceJournal, plainInvoiceJournal},
                                    {"journal by account", layerAccountJournal, plainAccountJournal}};
    const int sizes[] = {10000, 100000};
    // The target paths are passed as functions because they are built from gYrityksenHakemisto at
    // the time of the call, and a new company is entered for each size.
    compareJournals("invoices", sizes, [&](int size) { bench::enterCompany(prepareCompany(root, size)); }, journals,
                    {"pvk01_laskupäiväkirja", layerTarget, plainTarget});
    bench::printReportedFailures(prompts);
    return 0;
}
