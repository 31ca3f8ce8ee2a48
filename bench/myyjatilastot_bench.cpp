// The seller statistics' list of all invoices of a whole year, printed to the end of the job on
// the recording printer, against plain SQLite C API code that reads the same invoice rows ordered
// by seller in one statement and sums them by seller. Ledgers of 10,000 invoices of 300 sellers
// and 100,000 invoices of 3,000 sellers, every seller with a card. The printed grand totals and
// seller count are compared with the baseline's before timing. Prints the medians of alternating
// runs against the targets (at most 2 times the plain code, the large run at most 12 times the
// small one). Sizes may be given: build/bench/myyjatilastot_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "platform/print/recording.h"
#include "reports/myyjatilastot.h"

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

Tulos plain()
{
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2' OR Tila = '3') AND "
                       "\"Laskun pvm\" BETWEEN ?1 AND ?2 ORDER BY \"Myyjän nro\"",
                       -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(QDate(2023, 1, 1)));
    sqlite3_bind_double(read, 2, vb::toDateSerial(QDate(2023, 12, 31)));
    Tulos tulos;
    QString seller;
    double sellerSum = 0, sellerOpen = 0, sum = 0, open = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        bench::readRow(read);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 4));
        const QString number = text ? QString::fromUtf8(text, sqlite3_column_bytes(read, 4)) : QString();
        if (number != seller) {
            sum += sellerSum;
            open += sellerOpen;
            sellerSum = sellerOpen = 0;
            seller = number;
            ++tulos.myyjia;
        }
        sellerSum += sqlite3_column_double(read, 13);
        sellerOpen += sqlite3_column_double(read, 24);
    }
    sum += sellerSum;
    open += sellerOpen;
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
