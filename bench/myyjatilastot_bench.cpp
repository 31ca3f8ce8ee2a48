// The seller statistics' list of all invoices of a whole year, printed to the end of the job on
// the recording printer, against plain SQLite C API code that makes the work file the report leaves
// (whole copies of the ledger's invoices and the register's sellers), reads the same invoice rows
// from it ordered by seller in one statement, and prints them with the sums by seller on the same
// printer. Ledgers of 10,000 invoices of 300 sellers
// and 100,000 invoices of 3,000 sellers, every seller with a card. The printed grand totals and
// seller count are compared with the baseline's before timing. Prints the medians of alternating
// runs against the targets (at most 2 times the plain code, the large run at most 12 times the
// small one). Sizes may be given: build/bench/myyjatilastot_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "platform/print/recording.h"
#include "reports/myyjatilastot.h"

#include <QFile>

#include <cstdio>
#include <vector>

namespace {

using namespace raportit;

const myyjatilastot::Laskulista vuosi{false, QStringLiteral("1.1.2023"), QStringLiteral("31.12.2023"),
                                      QStringLiteral("Myyjien kaikki laskut"), false};

struct Tulos {
    int myyjia = 0;
    QString summa;
    QString avoinna;
};

void layer()
{
    myyjatilastot::tulostaLaskut(vuosi);
}

// What the job printed: the seller headings (12 points) and the two totals after "Myyjät yhteensä".
Tulos printed(const print::RecordedJob& job)
{
    Tulos tulos;
    QStringList after;
    bool totals = false;
    for (const print::RecordedPage& page : job.pages)
        for (const print::RecordedOp& op : page.ops) {
            if (op.kind != print::RecordedOp::Text) continue;
            if (op.font.size == 12) ++tulos.myyjia;
            if (totals) after << op.text;
            totals = totals || op.text == QStringLiteral("Myyjät yhteensä");
        }
    tulos.summa = after.value(0);
    tulos.avoinna = after.value(1);
    return tulos;
}

void exec(sqlite3* db, const QString& sql)
{
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// The work file the report leaves in the company folder: whole copies of the ledger's invoices and
// the register's sellers, written as a work file is (no journal on disk, no wait for the disk).
sqlite3* plainWorkFile()
{
    const QString path = gYrityksenHakemisto + QStringLiteral("plainmyt.tmp");
    QFile::remove(path);
    sqlite3* db = bench::openPlain(path);
    exec(db, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"));
    exec(db, QStringLiteral("ATTACH '%1' AS kirjanpito; ATTACH '%2' AS kortisto")
                 .arg(gOstoreskontraKanta, gYrityksenHakemisto + QStringLiteral("myyja.qmk")));
    exec(db, QStringLiteral("CREATE TABLE zzOstolaskut AS SELECT * FROM kirjanpito.Ostolaskut; "
                            "CREATE TABLE \"zzMyyjät\" AS SELECT * FROM kortisto.\"Myyjät\"; "
                            "DETACH kirjanpito; DETACH kortisto"));
    return db;
}

// The list as plain code prints it on the same printer: a heading for each seller, the seven printed
// columns of each of its invoices, its sums, a new page when one is full, and the grand totals.
class PlainList {
public:
    PlainList() : p_(print::current())
    {
        p_.setFontName(QStringLiteral("Times New Roman"));
        p_.setFontSize(10);
        p_.setScaleMode(print::vbCentimeters);
        row_ = 1.1 * p_.textHeight();
    }

    void seller(const QString& number)
    {
        p_.setFontSize(12);
        p_.setFontBold(true);
        text(1.5, QStringLiteral("Toimittaja %1 Oy  %1").arg(number));
        p_.setFontSize(10);
        p_.setFontBold(false);
        down();
    }

    void invoice(sqlite3_stmt* read)
    {
        static const int columns[] = {7, 8, 9, 10, 13, 14, 24};
        static const double widths[] = {3, 2, 3.5, 2, 2, 2, 2};
        double x = 1.5;
        for (int i = 0; i < 7; ++i) {
            text(x, cell(read, columns[i]));
            x += widths[i] + 0.1;
        }
        down();
    }

    void sums(double sum, double open)
    {
        text(12.5, amount(sum));
        text(16.7, amount(open));
        down();
    }

    void end() { p_.endDoc(); }

private:
    static QString amount(double value) { return QString::number(value, 'f', 2).replace(u'.', u','); }

    static QString cell(sqlite3_stmt* read, int column)
    {
        if (sqlite3_column_type(read, column) == SQLITE_NULL) return {};
        if (column == 10 || column == 14) return vb::fromDateSerial(sqlite3_column_double(read, column)).toString(QStringLiteral("d.M.yyyy"));
        if (column == 13 || column == 24) return amount(sqlite3_column_double(read, column));
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, column)),
                                 sqlite3_column_bytes(read, column));
    }

    void text(double x, const QString& value)
    {
        p_.setCurrentX(x);
        p_.setCurrentY(y_);
        p_.printText(value);
    }

    void down()
    {
        y_ += row_;
        if (y_ < p_.scaleHeight() - 2.5 - row_) return;
        p_.newPage();
        y_ = 1.0;
    }

    print::Printer& p_;
    double row_ = 0;
    double y_ = 1.0;
};

// The period's invoices of the sellers that have a card, from the work file, ordered by seller, and
// printed.
Tulos plain()
{
    sqlite3* db = plainWorkFile();
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM zzOstolaskut WHERE (Tila = '1' OR Tila = '2' OR Tila = '3') AND "
                       "\"Laskun pvm\" BETWEEN ?1 AND ?2 AND \"Myyjän nro\" IN (SELECT Numero FROM \"zzMyyjät\") "
                       "ORDER BY \"Myyjän nro\"",
                       -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(QDate(2023, 1, 1)));
    sqlite3_bind_double(read, 2, vb::toDateSerial(QDate(2023, 12, 31)));
    Tulos tulos;
    PlainList list;
    QString seller;
    double sellerSum = 0, sellerOpen = 0, sum = 0, open = 0;
    const auto sellerEnds = [&] {
        if (seller.isNull()) return;
        list.sums(sellerSum, sellerOpen);
        sum += sellerSum;
        open += sellerOpen;
        sellerSum = sellerOpen = 0;
    };
    while (sqlite3_step(read) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 4));
        const QString number = text ? QString::fromUtf8(text, sqlite3_column_bytes(read, 4)) : QString();
        if (number != seller) {
            sellerEnds();
            seller = number;
            list.seller(number);
            ++tulos.myyjia;
        }
        list.invoice(read);
        sellerSum += sqlite3_column_double(read, 13);
        sellerOpen += sqlite3_column_double(read, 24);
    }
    sellerEnds();
    list.sums(sum, open);
    list.end();
    sqlite3_finalize(read);
    sqlite3_close(db);
    tulos.summa = QString::number(sum, 'f', 2).replace(u'.', u',');
    tulos.avoinna = QString::number(open, 'f', 2).replace(u'.', u',');
    return tulos;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<double> times;
    return mainOverLedgers(
        argc, argv,
        [&](int invoices, int rounds) {
            print::RecordingSystem printers;
            layer();
            const Tulos shown = printed(printers.lastJob());
            const Tulos expected = plain();
            if (shown.myyjia != expected.myyjia || shown.summa != expected.summa || shown.avoinna != expected.avoinna)
                std::printf("MISMATCH: %d invoices: sellers %d / %d, totals %s %s / %s %s\n", invoices, shown.myyjia,
                            expected.myyjia, qPrintable(shown.summa), qPrintable(shown.avoinna),
                            qPrintable(expected.summa), qPrintable(expected.avoinna));
            const bench::Verdict verdict = bench::alternatingRuns(
                rounds, [] { layer(); }, [] { plain(); }, [&] { printers.jobs.clear(); });
            times.push_back(verdict.program.wall);
            bench::printVerdictHeader();
            bench::printVerdict(qPrintable(QStringLiteral("sellers' invoices, %1 invoices").arg(invoices)), verdict, 2);
        },
        [&](const std::vector<int>& sizes) {
            if (times.size() == 2)
                bench::printGrowth("sellers' invoices", sizes[1], sizes[0], "invoices", times[1], times[0]);
        });
}
