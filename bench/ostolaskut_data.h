#pragma once
// The generated ledger the open-items benchmarks share: invoices with 3 postings each (100,000
// unless a benchmark is given other counts), every tenth open and every fifth of those marked ("x"
// or an amount); the rest paid.
#include "bench.h"

#include "platform/vb/datetime.h"

#include <memory>
#include <random>

// The invoices of the ledger prepareCompany made last.
inline int invoiceCount = 100000;

inline void fillLedger(sqlite3* db)
{
    std::mt19937 random(4321);
    PlainLedgerWriter writer(db);
    const double firstDay = vb::toDateSerial(QDate(2023, 1, 1));
    for (int n = 1; n <= invoiceCount; ++n) {
        const int seller = int(random() % 400);
        const double sum = n == 5000 ? 2500.0 : double(random() % 500000) / 100.0;
        const double invoiced = firstDay + double(random() % 730);
        const bool open = n % 10 == 0 || n == 5000;
        const QString id = QString::number(n);
        writer.text(1, id);
        writer.text(2, id);
        writer.text(3, open ? QString::number(1 + n % 2) : QStringLiteral("3"));
        writer.text(4, QStringLiteral("Toimittaja %1 Oy").arg(seller));
        writer.text(5, QString::number(1000 + seller));
        writer.text(8, QStringLiteral("Tavaraa ja palveluja, lasku %1").arg(n));
        writer.text(9, QString::number(50000 + n));
        writer.text(10, QString::number(n * 10 + 3));
        writer.number(11, invoiced);
        writer.number(14, sum);
        writer.number(15, invoiced + 14);
        writer.number(25, open ? sum : 0);
        if (open && n % 50 == 0) writer.text(26, n % 100 == 0 ? QStringLiteral("x") : QStringLiteral("12,50"));
        writer.text(30, QString::number(n));
        writer.text(33, QStringLiteral("FI2112345600%1").arg(seller, 6, 10, QLatin1Char('0')));
        writer.addInvoice();
        for (const char* account : {"4000", "2939", "2871"})
            writer.addPosting(id, QStringLiteral("Lasku %1").arg(n), account, sum);
    }
}

inline std::unique_ptr<QTemporaryDir>& companyFolder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

inline sqlite3*& plainLedgerHandle()
{
    static sqlite3* db = nullptr;
    return db;
}

inline std::map<std::string, sqlite3_stmt*>& plainStatements()
{
    static std::map<std::string, sqlite3_stmt*> kept;
    return kept;
}

inline void closePlainLedger()
{
    for (const auto& [sql, statement] : plainStatements()) sqlite3_finalize(statement);
    plainStatements().clear();
    sqlite3_close(plainLedgerHandle());
    plainLedgerHandle() = nullptr;
}

// A company in a fresh temporary folder whose ledger is the generated one of `invoices` invoices.
inline void prepareCompany(int invoices = 100000)
{
    closePlainLedger();
    invoiceCount = invoices;
    companyFolder() = std::make_unique<QTemporaryDir>();
    bench::enterCompany(bench::newCompany(*companyFolder(), invoices, fillLedger));
}

// The prepared ledger opened once through plain sqlite3 for the side-by-side code. Its text columns
// compare by the Finnish collation, as the layer's connections do.
inline sqlite3* plainLedger()
{
    sqlite3*& db = plainLedgerHandle();
    if (!db) {
        sqlite3_open_v2(gOstoreskontraKanta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        jet::registerJetFunctions(db);
    }
    return db;
}

// A statement of the plain ledger connection, prepared at its first use, as the layer keeps its
// statements.
inline sqlite3_stmt* plainStatement(const char* sql)
{
    sqlite3_stmt*& kept = plainStatements()[sql];
    if (!kept) sqlite3_prepare_v2(plainLedger(), sql, -1, &kept, nullptr);
    return kept;
}
