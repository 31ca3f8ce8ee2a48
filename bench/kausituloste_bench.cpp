// The paid-invoices report of a whole year to the screen window, and the ledger period report of
// every seller to its finished table, against plain SQLite C API code: the same SELECT stepped to
// its end; and the ledger read once ordered by seller, the same rows computed and written by a
// prepared statement in one transaction. Ledgers of 10,000 invoices of 300 sellers and 100,000
// invoices of 3,000 sellers, without an index. The period report's table is compared with the
// baseline's before timing. Prints the medians of alternating runs, wall and CPU time, against the
// targets (the screen report at most 1.5 times the plain code, the period report at most 2 times,
// the large period report at most 12 times the small one). Sizes may be given:
// build/bench/kausituloste_bench 10000 100000
#include "bench.h"
#include "raportit_data.h"

#include "common/frmruudulle.h"
#include "common/tyotiedostot.h"
#include "common/ruudulle.h"
#include "platform/jet/recordset.h"
#include "reports/reskontrankausituloste.h"
#include "reports/tulosta.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

using namespace raportit;

// The layer takes the period as text, while plainPeriod has the same days as numbers, so a changed
// date must be changed in both places or the tables will differ.
const QString periodStart = QStringLiteral("1.4.2023");
const QString periodEnd = QStringLiteral("30.9.2023");

// ---- paid invoices to the screen ----

void layerPaid()
{
    // The report's period and title are passed through globals, so they are set before the call.
    gJaksonAlku = QDate(2023, 1, 1);
    gJaksonLoppu = QDate(2023, 12, 31);
    gOtsikko = QStringLiteral("Maksetut");
    tulosta::maksetut(QStringLiteral("ruutu"));
    // Handles the events already posted, so that the work they cause counts in the timed run.
    QApplication::processEvents();
}

int plainPaid()
{
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Laskuntunniste, \"Suorituksen tositenumero\", \"Myyjän nimi\", \"Tavaran selostus\", "
                       "Laskunnumero, \"Eräpäivä\", Summa, \"Suorituspäivä\", Suoritus, Alennus FROM Ostolaskut "
                       "WHERE \"Suorituspäivä\" BETWEEN ?1 AND ?2 ORDER BY \"Suorituspäivä\", "
                       "CAST(\"Suorituksen tositenumero\" AS REAL)",
                       -1, &read, nullptr);
    sqlite3_bind_double(read, 1, vb::toDateSerial(QDate(2023, 1, 1)));
    sqlite3_bind_double(read, 2, vb::toDateSerial(QDate(2023, 12, 31)));
    int rows = 0;
    double sum = 0;
    // Columns 6 and 8 are Summa and Suoritus.
    while (sqlite3_step(read) == SQLITE_ROW) {
        bench::readRow(read);
        sum += sqlite3_column_double(read, 6) + sqlite3_column_double(read, 8);
        ++rows;
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    // sum * 0 adds nothing to the count, but makes the result depend on the sum, so the additions
    // above cannot be left out.
    return rows + int(sum * 0);
}

// ---- the period report ----

void layerPeriod()
{
    reka_KaikistaAsiakkaista(periodStart, periodEnd, QStringLiteral("ei tulostusta"));
}

// One movement on a seller's account. The sum is signed: an invoice is positive, a payment or a
// discount negative. The first letter of the text later chooses the total it is added to.
struct Event {
    QString text;
    double day;
    double sum;
};

// Binds SQL NULL for a null QVariant and text for all others, so that empty cells can be told from
// empty text.
void bindTextOrNull(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        sqlite3_bind_null(statement, index);
    else
        bindText(statement, index, value.toString());
}

QString plainTarget()
{
    return gYrityksenHakemisto + QStringLiteral("plainkau.tmp");
}

QString columnText(sqlite3_stmt* statement, int i)
{
    // The text is fetched before its byte count, since fetching may convert the value. SQL NULL
    // gives a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, i)) : QString();
}

const char* const periodRows = "SELECT * FROM Kausituloste ORDER BY rowid";

// Day and month without leading zeros, the form of periodStart: 1 April 2023 becomes 1.4.2023.
QString dateText(double serial)
{
    const QDate d = vb::fromDateSerial(serial).date();
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

// Collects each seller's movements while the ledger is read in seller order, and writes them out
// through flush when the number changes. The totals gathered on the way are written last.
void plainPeriod()
{
    QFile::remove(plainTarget());
    sqlite3* out = nullptr;
    sqlite3_open(plainTarget().toUtf8().constData(), &out);
    // The BEGIN at the end stays open until the COMMIT after the last row, so all inserts share
    // one transaction.
    sqlite3_exec(out,
                 "PRAGMA synchronous = OFF; CREATE TABLE Kausituloste (\"Myyjänumero\" TEXT, \"Myyjän nimi\" TEXT, "
                 "Selite TEXT, \"Päiväys\" TEXT, Summa REAL, Saldo REAL); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(out, "INSERT INTO Kausituloste VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &insert, nullptr);
    // Binds all six columns on each call, because sqlite3_reset keeps the bindings and a skipped
    // one would repeat the previous row's value.
    auto write = [&](const QVariant& seller, const QVariant& name, const QString& text, const QString& day,
                     const QVariant& sum, const QVariant& balance) {
        bindTextOrNull(insert, 1, seller);
        bindTextOrNull(insert, 2, name);
        bindText(insert, 3, text);
        // In Qt 6 a QVariant holding a null QString is not itself null, so a missing day is turned
        // into an empty QVariant here.
        bindTextOrNull(insert, 4, day.isNull() ? QVariant() : QVariant(day));
        if (sum.isNull())
            sqlite3_bind_null(insert, 5);
        else
            sqlite3_bind_double(insert, 5, sum.toDouble());
        if (balance.isNull())
            sqlite3_bind_null(insert, 6);
        else
            sqlite3_bind_double(insert, 6, balance.toDouble());
        sqlite3_step(insert);
        sqlite3_reset(insert);
    };
    QHash<QString, QString> names;
    sqlite3* reg = bench::openPlain(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(reg, "SELECT Numero, Nimi FROM \"Myyjät\"", -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW)
        names.insert(plainValue(read, 0).toString(), plainValue(read, 1).toString());
    // Finalized before the close, which fails while a statement is left; the same variable is then
    // used again for the ledger.
    sqlite3_finalize(read);
    sqlite3_close(reg);

    // Both limits belong to the period.
    const double first = vb::toDateSerial(QDate(2023, 4, 1));
    const double last = vb::toDateSerial(QDate(2023, 9, 30));
    // In the order of the texts written at the end: opening balances, invoices, payments,
    // discounts, closing balances.
    double totals[5] = {};
    std::vector<Event> events;
    QString seller;
    auto flush = [&] {
        // Stable, so that movements of the same day keep the order they were read in, an invoice
        // before its own payment and discount.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.day < b.day; });
        double opening = 0, balance = 0;
        bool opened = false;
        // Called only once a seller is known to need rows, so one with no movement in the period
        // and a zero opening balance is left out.
        auto open = [&] {
            write(seller, names.value(seller), QStringLiteral("Alkusaldo"), periodStart, QVariant(), opening);
            totals[0] = pyorista(totals[0] + opening);
            opened = true;
        };
        // Movements after the period match neither branch. Example: an invoice of 100 in March and
        // a payment of 60 in May give an opening row of 100, a payment row of -60 with balance 40,
        // and a closing row of 40.
        for (const Event& e : events) {
            if (e.day < first) {
                opening = pyorista(opening + e.sum);
                balance = opening;
            } else if (e.day <= last) {
                // The days are sorted, so the opening balance is final at the first movement
                // inside the period.
                if (!opened) open();
                balance = pyorista(balance + e.sum);
                write(QVariant(), QVariant(), e.text, dateText(e.day), e.sum, balance);
                // O is an invoice, S a payment, and the remaining text, which begins with K, a
                // discount. Rewording the texts below can break this choice.
                const int total = e.text.startsWith(u'O') ? 1 : e.text.startsWith(u'S') ? 2 : 3;
                totals[total] = pyorista(totals[total] + e.sum);
            }
        }
        // A seller with a balance but no movement in the period still gets an opening and a
        // closing row, both with the same balance.
        if (!opened && opening != 0) open();
        if (opened) {
            write(QVariant(), QVariant(), QStringLiteral("Loppusaldo"), periodEnd, QVariant(), balance);
            totals[4] = pyorista(totals[4] + balance);
        }
        events.clear();
    };
    sqlite3* db = bench::openPlain(gOstoreskontraKanta);
    // A seller is recognised as a run of successive rows, which this order provides; rowid fixes
    // the order within the seller.
    sqlite3_prepare_v2(db,
                       "SELECT \"Myyjän nro\", Tila, Laskunnumero, \"Laskun pvm\", Summa, \"Suorituspäivä\", "
                       "Suoritus, Alennus FROM Ostolaskut ORDER BY CAST(\"Myyjän nro\" AS REAL), rowid",
                       -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        const QString number = columnText(read, 0);
        if (number != seller) {
            // The seller is null until the first number is read, so nothing is flushed before it.
            if (!seller.isNull()) flush();
            seller = number;
        }
        const QString state = columnText(read, 1);
        const QString invoice = columnText(read, 2);
        // State 4 adds no invoice and state 1 no payment; other states add both.
        if (state != u"4")
            events.push_back({QStringLiteral("Ostolasku ") + invoice, sqlite3_column_double(read, 3),
                              sqlite3_column_double(read, 4)});
        if (state != u"1") {
            // A NULL reads as 0, so a row with neither payment day nor payment gives a movement
            // before the period that changes nothing.
            const double day = sqlite3_column_double(read, 5);
            events.push_back({QStringLiteral("Suoritus laskuun ") + invoice, day, -sqlite3_column_double(read, 6)});
            const double discount = sqlite3_column_double(read, 7);
            if (discount > 0) events.push_back({QStringLiteral("Kassa-alennus laskusta ") + invoice, day, -discount});
        }
    }
    // No change of number follows the last seller, so it is flushed here. For an empty ledger this
    // writes nothing.
    flush();
    sqlite3_finalize(read);
    sqlite3_close(db);
    write(QVariant(), QStringLiteral("Asiakkaat yhteensä"), QString(), QString(), QVariant(), QVariant());
    const char* texts[] = {"Saldot kauden alussa", "Ostolaskut kauden aikana", "Suoritukset kauden aikana",
                           "Kassa-alennukset kauden aikana", "Saldot kauden lopussa"};
    for (int i = 0; i < 5; ++i)
        write(QVariant(), QVariant(), QString::fromUtf8(texts[i]), QString(), QVariant(), totals[i]);
    sqlite3_finalize(insert);
    sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(out);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<double> periodTimes;
    return mainOverLedgers(
        argc, argv,
        [&](int invoices, int rounds) {
            // Both sides run once untimed to leave the tables that are compared. If they differ,
            // this size is neither timed nor added to periodTimes.
            layerPeriod();
            plainPeriod();
            if (!bench::printMismatch("period report", invoices, "invoices",
                                      bench::fileRows(tyotiedosto(QStringLiteral("~reskau1.tmp")), periodRows, 6),
                                      bench::fileRows(plainTarget(), periodRows, 6)))
                return;
            // Row count of the report on the screen, or -1 without one, which no count from
            // plainPaid can equal.
            const auto shown = [] {
                const auto raportti = fe_RuudullaOlevaRaportti();
                return raportti ? int(raportti->rivit->recordCount()) : -1;
            };
            layerPaid();
            if (shown() != plainPaid()) std::printf("MISMATCH: paid invoices %d / %d\n", shown(), plainPaid());
            // Deferred deletions are not carried out by processEvents, so they are delivered
            // explicitly; otherwise closed windows could pile up over the runs.
            const auto unload = [] {
                frmRuudulle::pura();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            const bench::Verdict paid = bench::alternatingRuns(rounds, layerPaid, [] { plainPaid(); }, unload);
            // Keeps a window left by the last run from weighing on the period report's timing.
            unload();
            const bench::Verdict period = bench::alternatingRuns(rounds, layerPeriod, plainPeriod);
            periodTimes.push_back(period.program.wall);
            bench::printVerdictHeader();
            bench::printVerdict(qPrintable(QStringLiteral("paid invoices to the screen, %1").arg(invoices)), paid, 1.5);
            bench::printVerdict(qPrintable(QStringLiteral("period report, %1 invoices").arg(invoices)), period, 2);
        },
        [&](const std::vector<int>& sizes) {
            // The growth needs a time from both sizes; with one size, or after a mismatch in one
            // of two, it is not printed.
            if (periodTimes.size() == 2)
                bench::printGrowth("period report", sizes[1], sizes[0], "invoices", periodTimes[1], periodTimes[0]);
        });
}
