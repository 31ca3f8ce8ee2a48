// The one-cost-centre report and the VAT journal of a paid report against plain SQLite C API code
// doing the same work, on the generated ledger of 100,000 invoices and 300,000 postings unless
// other invoice counts are given as arguments. Each
// posting gets one of ten cost centres; the report takes one centre over one year. The journal
// reads a screen report of 10,000 paid invoices and goes to the clipboard, row by row and as
// account totals. The rows of both sides are compared first. Prints the medians of alternating runs
// against the target of at most 1.5 times the plain code.
#include "bench.h"
#include "ostolaskut_data.h"

#include "common/ruudulle.h"
#include "ledger/alv.h"
#include "ledger/yhdenkustp.h"
#include "platform/jet/functions.h"
#include "platform/jet/recordset.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/scripted_prompts.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <cmath>
#include <vector>

namespace {

constexpr int paidInvoices = 10000;
const QString payables = QStringLiteral("2871");
const QString payingAccount = QStringLiteral("1910");
const QString centre = QStringLiteral("KP3");

QString text(sqlite3_stmt* statement, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                             sqlite3_column_bytes(statement, i));
}

// A field as the clipboard text has it: a number in its shortest form, Null as nothing.
QString clipboardText(sqlite3_stmt* statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return QString::number(sqlite3_column_double(statement, i), 'g', QLocale::FloatingPointShortest);
    default: return text(statement, i);
    }
}

// Ten cost centres over the postings, the paying account on the invoices, the payables account in
// the settings, and the screen report of the first 10,000 paid invoices, paid in full.
void prepareReports()
{
    sqlite3_exec(plainLedger(),
                 "UPDATE \"Tiliöintirivit\" SET \"Ostor kp\" = 'KP' || (CAST(Laskuntunniste AS INTEGER) % 10); "
                 "UPDATE Ostolaskut SET Maksutili = '1910'",
                 nullptr, nullptr, nullptr);
    QFile settings(gYrityksenHakemisto + QStringLiteral("perus.oma"));
    settings.open(QIODevice::WriteOnly);
    settings.write("txtOstovelatTili = " + payables.toUtf8() + "\r\n");
    settings.close();
    const QString reportPath = gYrityksenHakemisto + QStringLiteral("maksetut.tmp");
    jet::Database::create(reportPath)
        .execute(QStringLiteral("CREATE TABLE Raportti (laskuntunniste TEXT(255), summa DOUBLE, suoritus DOUBLE)"));
    sqlite3* report = nullptr;
    sqlite3_open(reportPath.toUtf8().constData(), &report);
    jet::registerJetFunctions(report);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(report, "ATTACH DATABASE ? AS kvo", -1, &attach, nullptr);
    bindText(attach, 1, gOstoreskontraKanta);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    sqlite3_exec(report,
                 ("INSERT INTO Raportti SELECT Laskuntunniste, Summa, Summa FROM kvo.Ostolaskut WHERE Tila = '3' ORDER "
                  "BY rowid LIMIT "
                  + std::to_string(paidInvoices))
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(report);
    jet::Database shown = jet::Database::open(reportPath);
    se_RsRuudulle(shown.openRecordset(QStringLiteral("Raportti"), jet::RecordsetType::Snapshot),
                  QStringLiteral("Maksetut ostolaskut 1.1.2023 - 31.12.2024"));
}

// --- The cost-centre report ---------------------------------------------------------------------

// The plain code's rows of the report: the centre's postings of the year's invoices, not the
// removed ones.
struct CostCentreRow {
    QString centre;
    double date;
    QString voucher, seller, text, debit, credit;
    double sum;
};

std::vector<CostCentreRow> plainCostCentreRows()
{
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(plainLedger(),
                       "SELECT r.\"Ostor kp\", o.\"Laskun pvm\", o.Tositenumero, o.\"Myyjän nimi\", r.Selite, "
                       "r.Debet, r.Kredit, r.Summa "
                       "FROM \"Tiliöintirivit\" r INNER JOIN Ostolaskut o ON r.Laskuntunniste = o.Laskuntunniste "
                       "WHERE o.Tila <> '4' AND o.\"Laskun pvm\" BETWEEN ?1 AND ?2 AND r.\"Ostor kp\" = ?3",
                       -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(QDate(2023, 1, 1)));
    sqlite3_bind_double(read, 2, vb::toDateSerial(QDate(2023, 12, 31)));
    bindText(read, 3, centre);
    std::vector<CostCentreRow> rows;
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.push_back({text(read, 0), sqlite3_column_double(read, 1), text(read, 2), text(read, 3), text(read, 4),
                        text(read, 5), text(read, 6), sqlite3_column_double(read, 7)});
    sqlite3_finalize(read);
    return rows;
}

const YksKustpValinnat choices{QStringLiteral("1.1.2023"), QStringLiteral("31.12.2023"), centre, true, true};

// The report's rows against the plain code's, before anything is timed.
bool costCentreRowsAgree()
{
    const int layer = fe_YhdenKustpRivit(QStringLiteral("Ostor kp"), choices)->recordCount();
    const auto plain = static_cast<int>(plainCostCentreRows().size());
    if (layer == plain) return true;
    std::printf("THE COST-CENTRE REPORTS DIFFER: %d rows and plain %d\n", layer, plain);
    return false;
}

// --- The VAT journal ------------------------------------------------------------------------------

// The journal's table made anew as a work file (not waited for on the disk, as the program keeps
// its own), each reported invoice's postings scaled to the paid part with the
// paying account in place of the payables account, and the rows or the totals per account put on
// the clipboard as TAB text.
void plainJournal(bool totals)
{
    const QString path = gYrityksenHakemisto + QStringLiteral("plainpvk.tmp");
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; CREATE TABLE AlvPvk (Tositenumero TEXT, Paivamaara TEXT, Tositelaji TEXT, Kustannuspaikka TEXT, "
                 "Laskunnumero TEXT, Selite TEXT, Selite2 TEXT, Debet TEXT, Kredit TEXT, Summa REAL); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO AlvPvk (Selite, Debet, Kredit, Summa) VALUES (?, ?, ?, ?)", -1, &insert,
                       nullptr);
    sqlite3_stmt* postings = nullptr;
    sqlite3_prepare_v2(plainLedger(),
                       "SELECT Selite, Debet, Kredit, Summa FROM \"Tiliöintirivit\" WHERE Laskuntunniste = ?", -1,
                       &postings, nullptr);
    sqlite3_stmt* invoice = nullptr;
    sqlite3_prepare_v2(plainLedger(), "SELECT Maksutili FROM Ostolaskut WHERE Laskuntunniste = ?", -1, &invoice,
                       nullptr);
    sqlite3* reportDb = nullptr;
    sqlite3_open_v2((gYrityksenHakemisto + QStringLiteral("maksetut.tmp")).toUtf8().constData(), &reportDb,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* report = nullptr;
    sqlite3_prepare_v2(reportDb, "SELECT laskuntunniste, summa, suoritus FROM Raportti", -1, &report, nullptr);
    while (sqlite3_step(report) == SQLITE_ROW) {
        const QString id = text(report, 0);
        const double sum = sqlite3_column_double(report, 1);
        const double factor = sum == 0 ? 0 : sqlite3_column_double(report, 2) / sum;
        bindText(invoice, 1, id);
        const bool found = sqlite3_step(invoice) == SQLITE_ROW;
        const QString paidFrom = found ? text(invoice, 0) : QString();
        sqlite3_reset(invoice);
        bindText(postings, 1, id);
        while (sqlite3_step(postings) == SQLITE_ROW) {
            bindText(insert, 1, text(postings, 0));
            for (int side : {1, 2}) {
                const QString account = text(postings, side);
                bindText(insert, side + 1, found && account == payables ? paidFrom : account);
            }
            sqlite3_bind_double(insert, 4, std::round(sqlite3_column_double(postings, 3) * factor * 100) / 100);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_reset(postings);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* out = nullptr;
    sqlite3_prepare_v2(db,
                       totals ? "SELECT '', '', '', '', '', '', '', Debet, '****', Sum(Summa) FROM AlvPvk WHERE Debet "
                                "<> '****' GROUP BY Debet "
                                "UNION SELECT '', '', '', '', '', '', '', '****', Kredit, Sum(Summa) FROM AlvPvk WHERE "
                                "Kredit <> '****' GROUP BY Kredit"
                              : "SELECT * FROM AlvPvk",
                       -1, &out, nullptr);
    QString copied;
    while (sqlite3_step(out) == SQLITE_ROW) {
        for (int i = 0; i < 10; ++i) {
            if (i > 0) copied += QLatin1Char('\t');
            copied += clipboardText(out, i);
        }
        copied += QLatin1String("\r\n");
    }
    ui::clipboard().setText(copied);
    for (sqlite3_stmt* statement : {insert, postings, invoice, report, out}) sqlite3_finalize(statement);
    sqlite3_close(reportDb);
    sqlite3_close(db);
}

// The journal's rows as the clipboard has them after each side's run, compared before timing.
bool journalsAgree(const char* how, bool totals)
{
    alv_AlvPaivakirja(QString::fromLatin1(how), QStringLiteral("leike"));
    const QStringList layer = ui::clipboard().text().split(QStringLiteral("\r\n"));
    plainJournal(totals);
    return bench::printMismatch(totals ? "VAT journal, account totals" : "VAT journal, rows", invoiceCount, "invoices",
                                layer, ui::clipboard().text().split(QStringLiteral("\r\n")));
}

void measure(int invoices)
{
    const auto line = [&](const char* what) { return QStringLiteral("%1, %2 invoices").arg(QLatin1String(what)).arg(invoices).toUtf8(); };
    bench::printVerdictHeader();
    bench::printVerdict(line("one cost centre over a year").constData(),
                        bench::alternatingRuns(
                            9,
                            [] {
                                const auto rs = fe_YhdenKustpRivit(QStringLiteral("Ostor kp"), choices);
                                benchmark::DoNotOptimize(rs->recordCount());
                            },
                            [] { benchmark::DoNotOptimize(plainCostCentreRows()); }),
                        1.5);
    for (const bool totals : {false, true}) {
        const QString how = totals ? QStringLiteral("yhteissummin") : QStringLiteral("tapahtumittain");
        bench::printVerdict(
            line(totals ? "VAT journal to the clipboard, account totals" : "VAT journal to the clipboard, rows")
                .constData(),
            bench::alternatingRuns(
                9, [&] { alv_AlvPaivakirja(how, QStringLiteral("leike")); }, [&] { plainJournal(totals); }),
            1.5);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    for (const int invoices : bench::sizesFromArguments(argc, argv, {100000})) {
        prepareCompany(invoices);
        prepareReports();
        if (!costCentreRowsAgree() || !journalsAgree("tapahtumittain", false) || !journalsAgree("yhteissummin", true))
            return 1;
        measure(invoices);
        bench::printReportedFailures(prompts);
        prompts.problems.clear();
    }
    closePlainLedger();
    return 0;
}
