#pragma once
// The generated company the ledger-report benchmarks share: a ledger of `invoices` invoices of
// `sellers` sellers dated over 2023 (no index), a third paid in two parts (a history row and the
// current row), a third paid at once (every fourth of them with a cash discount), a third open;
// and the seller register with every seller's card. Written through plain SQLite.
#include "plain_ledger.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/functions.h"
#include "platform/vb/datetime.h"
#include "register/koastuote.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <random>

namespace raportit {

struct Yritys {
    QString kansio;
    QString kirjanpito;
};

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

inline Yritys valmisteleYritys(const QTemporaryDir& root, int invoices, int sellers)
{
    Yritys yritys;
    yritys.kansio = QDir::toNativeSeparators(root.filePath(QString::number(invoices)) + QLatin1Char('/'));
    QDir().mkpath(yritys.kansio);
    yritys.kirjanpito = yritys.kansio + QStringLiteral("bench.kvo");
    LuoTietokanta(yritys.kirjanpito);
    {
        jet::Database db = jet::Database::open(yritys.kirjanpito);
        taytaKirjanpito(db.connection()->db(), invoices, sellers);
    }
    const QString kortisto = yritys.kansio + QStringLiteral("myyja.qmk");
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

inline void astu(const Yritys& yritys)
{
    gYrityksenHakemisto = yritys.kansio;
    gOstoreskontraKanta = yritys.kirjanpito;
}

inline sqlite3* avaaSuoraan(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    return db;
}

// Milliseconds per run, the best of `rounds`.
inline double millisekunnit(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Prints where the program's rows first differ from the plain code's.
inline void compare(const char* what, int invoices, const QStringList& layer, const QStringList& plain)
{
    if (layer == plain) return;
    qsizetype at = 0;
    while (at < layer.size() && at < plain.size() && layer[at] == plain[at]) ++at;
    std::printf("MISMATCH: %s, %d invoices, row %lld of %lld / %lld:\n  layer %s\n  plain %s\n", what, invoices,
                qlonglong(at), qlonglong(layer.size()), qlonglong(plain.size()), qPrintable(layer.value(at)),
                qPrintable(plain.value(at)));
}

}  // namespace raportit
