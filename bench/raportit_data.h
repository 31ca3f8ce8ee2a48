#pragma once
// The generated company the ledger-report benchmarks share: a ledger of `invoices` invoices of
// `sellers` sellers dated over 2023 (no index), a third paid in two parts (a history row and the
// current row), a third paid at once (every fourth of them with a cash discount), a third open;
// and the seller register with every seller's card. Written through plain SQLite. And the main such a
// benchmark runs: the company made at each size, and the measuring done on it.
#include "bench.h"

#include "platform/ui/scripted_prompts.h"
#include "platform/vb/datetime.h"
#include "register/koastuote.h"

#include <QApplication>
#include <cmath>
#include <functional>
#include <random>

namespace raportit {

inline double pyorista(double x)
{
    return std::round(x * 100) / 100;
}

inline void taytaKirjanpito(sqlite3* db, int invoices, int sellers)
{
    std::mt19937 random(2023);
    PlainLedgerWriter writer(db);
    const double start = vb::toDateSerial(QDate(2023, 1, 1));
    int row = 0;
    for (int n = 1; n <= invoices; ++n) {
        const int seller = int(random() % unsigned(sellers)) + 1;
        const double date = start + double(random() % 365);
        const double sum = double(random() % 500000 + 100) / 100.0;
        const int kind = n % 3;
        auto invoice = [&](const QString& state) {
            writer.text(1, QString::number(++row));
            writer.text(2, QString::number(n));
            writer.text(3, state);
            writer.text(4, QStringLiteral("Toimittaja %1 Oy").arg(seller));
            writer.text(5, QString::number(seller));
            writer.text(8, QStringLiteral("Tavaraa ja palveluja %1").arg(n));
            writer.text(9, QString::number(50000 + n));
            writer.number(11, date);
            writer.number(14, sum);
            writer.number(15, date + 14 + double(n % 17));
            if (n % 4 == 0) {
                writer.number(16, pyorista(sum * 0.98));
                writer.number(17, date + 8);
            }
            writer.text(30, QString::number(n));
        };
        auto payment = [&](double day, double paid, double discount) {
            writer.number(19, day);
            writer.number(22, paid);
            writer.number(20, discount);
            writer.text(23, QStringLiteral("FI%1").arg(n % 5));
            writer.text(27, QString::number(int(day) % 97));
            if (n % 7 != 0) writer.text(28, QString::number(n));
        };
        if (kind == 0) {
            const double first = pyorista(sum * 0.4);
            invoice(QStringLiteral("4"));
            payment(date + 10, first, 0);
            writer.number(25, pyorista(sum - first));
            writer.addInvoice();
            invoice(QStringLiteral("3"));
            payment(date + 20, pyorista(sum - first), 0);
            writer.number(25, 0);
            writer.addInvoice();
        } else if (kind == 1) {
            invoice(QStringLiteral("3"));
            const double discount = n % 4 == 1 ? pyorista(sum * 0.02) : 0;
            payment(date + 12, pyorista(sum - discount), discount);
            writer.number(25, 0);
            writer.addInvoice();
        } else {
            invoice(QStringLiteral("1"));
            writer.number(25, sum);
            writer.addInvoice();
        }
    }
}

inline bench::Company valmisteleYritys(const QTemporaryDir& root, int invoices, int sellers)
{
    const bench::Company yritys =
        bench::newCompany(root, invoices, [=](sqlite3* db) { taytaKirjanpito(db, invoices, sellers); });
    const QString kortisto = yritys.folder + QStringLiteral("myyja.qmk");
    luoKortistotiedosto(kortisto);
    jet::Database db = jet::Database::open(kortisto);
    sqlite3* plain = db.connection()->db();
    sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(plain, "INSERT INTO \"Myyjät\" (Numero, Nimi) VALUES (?1, ?2)", -1, &insert, nullptr);
    for (int s = 1; s <= sellers; ++s) {
        bindText(insert, 1, QString::number(s));
        bindText(insert, 2, QStringLiteral("Toimittaja %1 Oy").arg(s));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
    return yritys;
}

// The main of a ledger-report benchmark: the sizes from the command line, an offscreen application
// with scripted prompts, `measure` on each size's company (3 sellers to 100 invoices) with the
// number of timed runs its size allows, then `summarise` with the sizes and the failures reported.
inline int mainOverLedgers(int argc, char** argv, const std::function<void(int invoices, int rounds)>& measure,
                           const std::function<void(const std::vector<int>& sizes)>& summarise)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<int> sizes = bench::sizesFromArguments(argc, argv, {10000, 100000});
    QApplication application(argc, argv);
    ui::ScriptedPrompts prompts;
    QTemporaryDir root;
    for (const int invoices : sizes) {
        bench::enterCompany(valmisteleYritys(root, invoices, invoices * 3 / 100));
        measure(invoices, invoices > 10000 ? 7 : 9);
    }
    summarise(sizes);
    bench::printReportedFailures(prompts);
    return 0;
}

}  // namespace raportit
