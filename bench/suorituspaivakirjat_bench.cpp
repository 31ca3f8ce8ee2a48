// The payment journal and the payment journal by account over a year, each to its completed
// hand-over file (no window, no printout), against plain SQLite C API code doing the same: the
// period's payments with their invoices' posting rows, the same statements on the scratch table of
// each payment's shares, and the same lines inserted by prepared statements in one transaction.
// Ledgers of 2,000 and 20,000 payments, three posting rows per invoice, every third invoice paid
// with a cash discount over two VAT rates, every tenth with overpayment interest; a chart of
// accounts and the VAT-rate accounts. Both results are compared with the baseline's before timing.
// Prints the medians of alternating runs against the targets: at most 1.5 times the plain code, and the 20,000-payment
// run at most 12 times the 2,000-payment run. Plain timing main:
//   build/bench/suorituspaivakirjat_bench
#include "journal_compare.h"

#include "core/globals.h"
#include "core/numerot.h"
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
#include <map>
#include <random>
#include <vector>

namespace {

// The layer gets the period as these texts, while PlainRun::each binds the same two days as date
// serials and the by-account UPDATE in plainJournal spells out the last one. Change all of them
// together, or the two journals no longer cover the same payments.
const QString firstDay = QStringLiteral("1.1.2024");
const QString lastDay = QStringLiteral("31.12.2024");
// Doubles as the fallback account of debitAccount and as the payables account handed to the
// company's settings, so both sides of the comparison start from the same number.
const QString payables = QStringLiteral("2871");

// The letters at the front of a code tell cost rows (AO, AM) from VAT rows, and the digits at the
// end are the rate that rateOf reads. The last UPDATE in plainJournal lists these five numbers
// again, so an account added here must be added there too.
const ChartAccount chart[] = {{"4000", "AON24"}, {"4030", "AMN14"}, {"2939", "OA24"}, {"2871", ""}, {"1910", ""}};

// ---- the generated company -----------------------------------------------------------------------

void fillLedger(sqlite3* db, int payments)
{
    // The fixed seed gives the same ledger on each run. The draws below share one sequence, so
    // adding, dropping or reordering a random() call changes the amounts and sellers that follow.
    std::mt19937 random(1234);
    PlainLedgerWriter writer(db);
    sqlite3_stmt* posting = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Tiliöintirivit\" VALUES (?1, '', '', ?2, '', ?3, ?4, ?5)", -1, &posting,
                       nullptr);
    // A side without an account is stored as "****", which isAccount turns down and which reads as
    // 0 when converted to a number.
    const auto post = [&](const QString& id, const char* debit, const char* credit, double sum) {
        bindText(posting, 1, id);
        bindText(posting, 2, QStringLiteral("Lasku %1").arg(id));
        bindText(posting, 3, QString::fromLatin1(debit));
        bindText(posting, 4, QString::fromLatin1(credit));
        sqlite3_bind_double(posting, 5, sum);
        sqlite3_step(posting);
        sqlite3_reset(posting);
    };
    const double start = vb::toDateSerial(QDate(2024, 1, 1));
    for (int n = 1; n <= payments; ++n) {
        const QString id = QString::number(n);
        // Whole cents are drawn and then divided, which gives 100.00 to 4099.99.
        const double cost = double(10000 + random() % 400000) / 100.0;
        // Every third invoice gets a second cost row of 10.00 to 1009.99. The others get 24 % VAT
        // on the cost, rounded to cents: a cost of 100.00 gives 24.00.
        const double second = n % 3 == 0 ? double(1000 + random() % 100000) / 100.0 : std::round(cost * 24) / 100;
        const double total = std::round((cost + second) * 100) / 100;
        // Two per cent of the total, rounded to cents: 1000.00 gives round(2000) / 100 = 20.00.
        const double discount = n % 3 == 0 ? std::round(total * 2) / 100 : 0;
        const double interest = n % 10 == 0 ? 1.5 : 0;
        // With a total of 1000.00, a discount of 20.00 and interest of 1.50, as every thirtieth
        // invoice can have, 981.50 is paid, so the paid sum equals no posting row's total.
        const double paid = std::round((total - discount + interest) * 100) / 100;
        writer.text(1, id);
        writer.text(2, id);
        writer.text(3, QStringLiteral("3"));
        writer.text(4, QStringLiteral("Toimittaja %1 Oy").arg(random() % 400));
        writer.text(8, QStringLiteral("Tavaraa, lasku %1").arg(n));
        writer.text(9, QString::number(70000 + n));
        writer.number(11, start + double(n % 300));
        writer.number(14, total);
        // 2024 has 366 days, so n % 366 reaches from 1 January to 31 December and no payment falls
        // outside the period.
        writer.number(19, start + double(n % 366));  // Suorituspäivä
        writer.number(20, discount);
        writer.number(21, interest);
        writer.number(22, paid);
        writer.text(23, QStringLiteral("1910"));
        // Unique per payment, so ordering by this number leaves no ties whose order could differ
        // between the two journals.
        writer.text(28, QString::number(n));  // Suorituksen tositenumero
        writer.text(30, QString::number(n));
        writer.addInvoice();
        // Two debit rows and one credit row for their sum. The shares of discount and interest are
        // taken from the debit rows only, which together make up the whole total.
        post(id, "4000", "****", cost);
        post(id, n % 3 == 0 ? "4030" : "2939", "****", second);
        post(id, "****", "2871", total);
    }
    sqlite3_finalize(posting);
}

bench::Company prepareCompany(const QTemporaryDir& root, int payments)
{
    const bench::Company company = bench::newCompany(root, payments, [=](sqlite3* db) { fillLedger(db, payments); });
    writeChartAndSettings(company, chart, payables);
    // Holds one row for each rate found in the chart's codes. The constructor of PlainRun reads
    // its discount and interest accounts from this same file.
    jet::Database vat = jet::Database::create(company.folder + QStringLiteral("perusalv.oma"));
    vat.execute(
        QStringLiteral("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,KassaAleTili TEXT(255),YlikorkoTili TEXT(255))"));
    vat.execute(QStringLiteral("INSERT INTO AlvTilit VALUES (24, '8300', '9400')"));
    vat.execute(QStringLiteral("INSERT INTO AlvTilit VALUES (14, '8310', '9410')"));
    return company;
}

// ---- the plain code --------------------------------------------------------------------------------

struct Posting {
    QString debit, credit;
    double sum;
};

// The members stand in the order in which readPayments fills them by position, which is not the
// column order of its query: the paying account is the query's last column but comes before the
// sums here.
struct Payment {
    qint64 voucher;
    QString date, number, text, invoiceVoucher, paidFrom;
    double total, paid, discount, interest;
    // Points into PlainRun::postings_, so it is valid only while that object lives and its hash is
    // not added to.
    const std::vector<Posting>* postings;
};

struct Line {
    QString debit, credit;
    double sum;
};

// Cuts off three letters from a cost code and two from the others: "AON24" and "OA24" both give
// 24. An empty code gives 0.
double rateOf(const QString& code)
{
    const bool cost = code.startsWith(QLatin1String("AO")) || code.startsWith(QLatin1String("AM"));
    return code.mid(cost ? 3 : 2).toDouble();
}

// Made for a single run: the constructor loads the chart and the rate accounts, run() reads the
// ledger and hands out the lines. Payments are appended without clearing, so a second run() on the
// same object would repeat them.
class PlainRun {
public:
    explicit PlainRun(bool byAccount) : byAccount_(byAccount)
    {
        sqlite3* charts = bench::openPlain(gYrityksenHakemisto + QStringLiteral("kartta.qnp"));
        each(charts, "SELECT Tilinumero, ALVtunnus FROM Tilikartta",
             [&](sqlite3_stmt* s) { codes_.insert(plainValue(s, 0).toString(), plainValue(s, 1).toString()); });
        sqlite3_close(charts);
        sqlite3* vat = bench::openPlain(gYrityksenHakemisto + QStringLiteral("perusalv.oma"));
        each(vat, "SELECT Prosentti, KassaAleTili, YlikorkoTili FROM AlvTilit", [&](sqlite3_stmt* s) {
            // The rate is looked up as an exact double. That works because the rates are whole
            // numbers, which come out the same from the database and from the text of a code.
            discountAccounts_.emplace(sqlite3_column_double(s, 0), plainValue(s, 1).toString());
            interestAccounts_.emplace(sqlite3_column_double(s, 0), plainValue(s, 2).toString());
        });
        sqlite3_close(vat);
    }

    // The lines of every payment, in order.
    void run(const std::function<void(const Payment&, Line)>& line)
    {
        readPayments();
        const QString scratchPath = gYrityksenHakemisto + QStringLiteral("~plainalet.tmp");
        // A scratch file left behind would make CREATE TABLE fail and bring its old rows along.
        QFile::remove(scratchPath);
        sqlite3_open(scratchPath.toUtf8().constData(), &scratch_);
        // One transaction spans the whole run, so the inserts and deletes of each payment need no
        // commit of their own. The table must exist before the statements below can be prepared.
        sqlite3_exec(scratch_,
                     "PRAGMA synchronous = OFF; CREATE TABLE Alet (Prosentti REAL, Ale REAL, Vero REAL, Korko REAL); "
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(scratch_, "DELETE FROM Alet", -1, &empty_, nullptr);
        sqlite3_prepare_v2(scratch_, "INSERT INTO Alet VALUES (?1, ?2, ?3, ?4)", -1, &insert_, nullptr);
        // The higher rate comes first, so a payment's 24 % line precedes its 14 % line. A rate
        // with only VAT or interest rows sums to NULL, which reads as 0 and is left out by
        // linesOf.
        sqlite3_prepare_v2(scratch_, "SELECT Prosentti, Sum(Ale) FROM Alet GROUP BY Prosentti ORDER BY Prosentti DESC",
                           -1, &discounts_, nullptr);
        sqlite3_prepare_v2(scratch_,
                           "SELECT Prosentti, Sum(Korko) FROM Alet GROUP BY Prosentti ORDER BY Prosentti DESC", -1,
                           &interests_, nullptr);
        for (const Payment& payment : payments_) linesOf(payment, line);
        // The statements must be finalized before sqlite3_close, which refuses to close a
        // connection that still has any.
        for (sqlite3_stmt* s : {empty_, insert_, discounts_, interests_}) sqlite3_finalize(s);
        sqlite3_exec(scratch_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(scratch_);
    }

private:
    static void each(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        // Bound for every query, also those without parameters. There SQLite only returns a range
        // error, which is ignored, and the query runs as it is.
        sqlite3_bind_double(s, 1, vb::toDateSerial(QDate(2024, 1, 1)));
        sqlite3_bind_double(s, 2, vb::toDateSerial(QDate(2024, 12, 31)));
        while (sqlite3_step(s) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
    }

    void readPayments()
    {
        sqlite3* ledger = bench::openPlain(gOstoreskontraKanta);
        std::vector<QString> ids;
        // The voucher number is stored as text, so it is cast for the ordering; as text, "10"
        // would come before "2".
        each(ledger,
             "SELECT Laskuntunniste, \"Suorituksen tositenumero\", \"Suorituspäivä\", Laskunnumero, \"Myyjän nimi\", "
             "\"Tavaran selostus\", Tositenumero, Summa, Suoritus, Alennus, Ylikorko, Maksutili FROM Ostolaskut WHERE "
             "\"Suorituspäivä\" BETWEEN ?1 AND ?2 ORDER BY CAST(\"Suorituksen tositenumero\" AS REAL)",
             [&](sqlite3_stmt* s) {
                 // Kept in step with payments_: the same index gives the id by which the payment's
                 // posting rows are found below.
                 ids.push_back(plainValue(s, 0).toString());
                 const QDate date = vb::fromDateSerial(sqlite3_column_double(s, 2)).date();
                 // The texts are cut to the journal's lengths after joining: "Toimittaja 12 Oy"
                 // and "Tavaraa, lasku 5" become "Toimittaja 12 Oy Tavaraa, lask", 30 characters.
                 payments_.push_back(
                     {qint64(plainValue(s, 1).toString().toDouble()),
                      QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year()),
                      plainValue(s, 3).toString().left(8),
                      (plainValue(s, 4).toString() + QLatin1Char(' ') + plainValue(s, 5).toString()).left(30),
                      plainValue(s, 6).toString().left(30), plainValue(s, 11).toString(), sqlite3_column_double(s, 7),
                      sqlite3_column_double(s, 8), sqlite3_column_double(s, 9), sqlite3_column_double(s, 10), nullptr});
             });
        // One query fetches the rows of all the period's invoices, and the hash groups them by
        // invoice id, instead of one query per payment.
        each(ledger,
             "SELECT Laskuntunniste, Debet, Kredit, Summa FROM \"Tiliöintirivit\" WHERE Laskuntunniste IN (SELECT "
             "Laskuntunniste FROM Ostolaskut WHERE \"Suorituspäivä\" BETWEEN ?1 AND ?2)",
             [&](sqlite3_stmt* s) {
                 postings_[plainValue(s, 0).toString()].push_back(
                     {plainValue(s, 1).toString(), plainValue(s, 2).toString(), sqlite3_column_double(s, 3)});
             });
        sqlite3_close(ledger);
        // The pointers are taken only after the hash is filled, since an insertion may move its
        // values. Each generated invoice has posting rows, so these lookups add nothing.
        for (std::size_t i = 0; i < payments_.size(); ++i) payments_[i].postings = &postings_[ids[i]];
    }

    static bool isAccount(const QString& side)
    {
        const QString t = side.trimmed();
        return !t.isEmpty() && t != QLatin1String("****");
    }

    // Finds the account the payment settles. A payment of zero or more searches the credit side, a
    // negative one the debit side: first for a row whose sum equals the paid amount, then for the
    // first row with an account on that side. With neither, it is the payables account.
    QString debitAccount(const Payment& p) const
    {
        const bool credit = p.paid >= 0;
        // Both sums are rounded to cents before comparing, so tiny differences in the binary
        // fractions don't hide a match.
        const double cents = std::round(std::abs(p.paid) * 100) / 100;
        const Posting* found = nullptr;
        for (const Posting& r : *p.postings)
            if (!found && isAccount(credit ? r.credit : r.debit) && std::round(r.sum * 100) / 100 == cents) found = &r;
        for (const Posting& r : *p.postings)
            if (!found && isAccount(credit ? r.credit : r.debit)) found = &r;
        for (std::size_t r = 0; r < p.postings->size(); ++r)
            for (std::size_t s = r + 1; s < p.postings->size(); ++s) {
                const Posting& a = (*p.postings)[r];
                const Posting& b = (*p.postings)[s];
                if (b.credit.toDouble() != 0 && (b.credit == a.debit || b.debit == a.credit)) return payables;
            }
        return found ? (credit ? found->credit : found->debit) : payables;
    }

    // Column 2 takes a cost row's discount, 3 a VAT row's and 4 the interest. Resetting keeps the
    // old bindings, so they are cleared as well; otherwise a value from the previous row would be
    // stored again in a column meant to stay NULL.
    void share(double rate, int column, double value)
    {
        sqlite3_bind_double(insert_, 1, rate);
        sqlite3_bind_double(insert_, column, value);
        sqlite3_step(insert_);
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        filled_ = true;
    }

    // Collects all the rows before returning and resets the query, so it is not left open when the
    // table is next emptied or filled.
    static std::vector<std::pair<double, double>> sums(sqlite3_stmt* query)
    {
        std::vector<std::pair<double, double>> result;
        while (sqlite3_step(query) == SQLITE_ROW)
            result.push_back({sqlite3_column_double(query, 0), sqlite3_column_double(query, 1)});
        sqlite3_reset(query);
        return result;
    }

    void linesOf(const Payment& p, const std::function<void(const Payment&, Line)>& line)
    {
        // The table is emptied only if an earlier payment wrote to it; payments with neither
        // discount nor interest cost no scratch statement at all.
        if (filled_) {
            sqlite3_step(empty_);
            sqlite3_reset(empty_);
            filled_ = false;
        }
        const QString debit = debitAccount(p);
        line(p, {debit.left(8), p.paidFrom.left(8), p.paid});
        if (p.discount != 0) {
            QList<QPair<QString, double>> taxes;
            for (const Posting& r : *p.postings) {
                if (r.debit.toDouble() == 0) continue;
                // The row's part of the discount in proportion to its sum: with 800 and 200 of a
                // total of 1000, a discount of 20 splits into 16 at 24 % and 4 at 14 %.
                const double part = KaksDes(p.discount * r.sum / p.total);
                // A negative discount takes its code from the row's credit account. Rows whose
                // account is not in the chart get no share.
                const auto code = codes_.constFind(p.discount > 0 ? r.debit : r.credit);
                if (code == codes_.constEnd()) continue;
                const bool cost = code->startsWith(QLatin1String("AO")) || code->startsWith(QLatin1String("AM"));
                share(rateOf(*code), cost ? 2 : 3, part);
                if (!cost) taxes.append({code.key(), part});
            }
            // A rate without an account in the table still gives a line, with that side empty; the
            // journal later shows it as "****".
            for (const auto& [rate, sum] : sums(discounts_))
                if (sum != 0)
                    line(p,
                         {debit.left(8), discountAccounts_.count(rate) ? discountAccounts_.at(rate) : QString(), sum});
            // VAT shares are not summed by rate: each gives its own line on its own account, after
            // the cost lines.
            for (const auto& [account, sum] : taxes) line(p, {debit.left(8), account.left(8), sum});
        }
        // Discount rows of the same payment may still be in the table. Their interest column is
        // NULL, so they add nothing to the sums below.
        if (p.interest != 0) {
            for (const Posting& r : *p.postings) {
                if (r.debit.toDouble() == 0) continue;
                const auto code = codes_.constFind(r.debit);
                if (code == codes_.constEnd()) continue;
                // Cost and VAT rows go into the same column here, so a 24 % cost and its VAT make
                // a single interest line.
                share(rateOf(*code), 4, KaksDes(p.interest * r.sum / p.total));
            }
            for (const auto& [rate, sum] : sums(interests_))
                if (sum != 0)
                    line(p,
                         {interestAccounts_.count(rate) ? interestAccounts_.at(rate) : QString(), p.paidFrom.left(8),
                          sum});
        }
    }

    bool byAccount_;
    QHash<QString, QString> codes_;
    std::map<double, QString> discountAccounts_;
    std::map<double, QString> interestAccounts_;
    std::vector<Payment> payments_;
    QHash<QString, std::vector<Posting>> postings_;
    sqlite3* scratch_ = nullptr;
    sqlite3_stmt* empty_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* discounts_ = nullptr;
    sqlite3_stmt* interests_ = nullptr;
    bool filled_ = false;
};

QString plainTarget()
{
    return gYrityksenHakemisto + QStringLiteral("plain.qnp");
}

// Writes to a temporary name and renames at the end. By account it takes two stages: all lines go
// to a first file, whose sums per account then make the actual journal.
void plainJournal(bool byAccount)
{
    const QString temporary =
        gYrityksenHakemisto + (byAccount ? QStringLiteral("plainstil.tmp") : QStringLiteral("~plain.tmp"));
    sqlite3* db = newPlainJournal(temporary, "pvk01_suorituspäiväkirja", byAccount ? "Summ" : "Summa");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"pvk01_suorituspäiväkirja\" VALUES (?1, ?2, ?3, NULL, ?4, ?5, ?6, ?7, ?8, ?9, "
                       "NULL)",
                       -1, &insert, nullptr);
    PlainRun(byAccount).run([&](const Payment& p, Line line) {
        // The line is a copy, so it can be changed here. A sum of -12.50 from 2871 to 1910 becomes
        // 12.50 from 1910 to 2871. By account the signs are kept, so that opposite sums cancel out
        // when added up.
        if (!byAccount) {
            for (QString* side : {&line.debit, &line.credit})
                if (side->trimmed().isEmpty()) *side = QStringLiteral("****");
            if (line.sum < 0) {
                std::swap(line.debit, line.credit);
                line.sum = -line.sum;
            }
        }
        sqlite3_bind_int64(insert, 1, p.voucher);
        bindText(insert, 2, p.date);
        // Left unbound by account, so the column stays NULL in the first file.
        if (!byAccount) bindText(insert, 3, QStringLiteral("SU"));
        bindText(insert, 4, p.number);
        bindText(insert, 5, p.text);
        bindText(insert, 6, p.invoiceVoucher);
        bindText(insert, 7, line.debit);
        bindText(insert, 8, line.credit);
        sqlite3_bind_double(insert, 9, line.sum);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    });
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (byAccount) {
        const QString file = gYrityksenHakemisto + QStringLiteral("~plain.tmp");
        db = newPlainJournal(file, "pvk01_suorituspäiväkirja", "Summa");
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS ryh", -1, &attach, nullptr);
        bindText(attach, 1, temporary);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        // The debit sums come first, then the credit sums, so an account used on both sides gets
        // two rows. The cast leaves out empty sides and "****", as both read as 0.
        for (const char* side : {"Debet", "Kredit"})
            sqlite3_exec(
                db,
                QStringLiteral("INSERT INTO \"pvk01_suorituspäiväkirja\" (%1, Summa) SELECT %1, Sum(Summ) FROM "
                               "ryh.\"pvk01_suorituspäiväkirja\" WHERE %1 IS NOT NULL AND CAST(%1 AS REAL) <> 0 "
                               "GROUP BY %1 ORDER BY %1")
                    .arg(QLatin1String(side))
                    .toUtf8()
                    .constData(),
                nullptr, nullptr, nullptr);
        // Empty sides are marked before the text is chosen, since that looks for the side that is
        // not "****". SQLite evaluates an UPDATE's right-hand sides on the old row, so the two
        // accounts swap without a helper column. COMMIT precedes DETACH, which fails while the
        // attached file is part of an open transaction.
        sqlite3_exec(db,
                     "UPDATE \"pvk01_suorituspäiväkirja\" SET Debet = '****' WHERE trim(coalesce(Debet, '')) = ''; "
                     "UPDATE \"pvk01_suorituspäiväkirja\" SET Kredit = '****' WHERE trim(coalesce(Kredit, '')) = ''; "
                     "UPDATE \"pvk01_suorituspäiväkirja\" SET Tositenumero = 1, Paivamaara = '31.12.2024'; "
                     "UPDATE \"pvk01_suorituspäiväkirja\" SET Debet = Kredit, Kredit = Debet, Summa = -Summa WHERE "
                     "Summa < 0; UPDATE \"pvk01_suorituspäiväkirja\" SET Selite1 = 'Tili ' || CASE WHEN Debet = '****' "
                     "THEN Kredit ELSE Debet END WHERE CASE WHEN Debet = '****' THEN Kredit ELSE Debet END IN ('4000', "
                     "'4030', '2939', '2871', '1910'); COMMIT; DETACH DATABASE ryh",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // QFile::rename does not overwrite, so the previous run's file has to go first.
    QFile::remove(plainTarget());
    QFile::rename(gYrityksenHakemisto + QStringLiteral("~plain.tmp"), plainTarget());
}

// ---- the layer and the comparison --------------------------------------------------------------------

QString layerTarget()
{
    // A different name from plainTarget(), so both results stay in the company folder to be
    // compared.
    return gYrityksenHakemisto + QStringLiteral("suoritus.qnp");
}

void layerJournal()
{
    int step = 0;
    kirjoitaSuorituspaivakirja({layerTarget(), firstDay, lastDay, QStringLiteral("SU"), SuorituksenSelite::MyyjaTavara},
                               step);
}

void layerAccountJournal()
{
    // The voucher number "1" and the period's last day correspond to the constants that the plain
    // code's UPDATE writes on each row.
    kirjoitaSuorituspaivakirjaTileittain({layerTarget(), firstDay, lastDay, QStringLiteral("1")});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    // Removes the generated companies when main returns, so it must outlive the comparison.
    QTemporaryDir root;
    const JournalPair journals[] = {{"payment journal", layerJournal, [] { plainJournal(false); }},
                                    {"payment journal by account", layerAccountJournal, [] { plainJournal(true); }}};
    const int sizes[] = {2000, 20000};
    // A company is generated for each size, and both journals are run on it, each by the layer and
    // by the plain code.
    compareJournals("payments", sizes, [&](int size) { bench::enterCompany(prepareCompany(root, size)); }, journals,
                    {"pvk01_suorituspäiväkirja", layerTarget, plainTarget});
    bench::printReportedFailures(prompts);
    return 0;
}
