#pragma once
// Generated ledgers written through plain SQLite: invoices of the ledger table's 39 fields and
// their postings, by two prepared statements in one transaction.
#include <sqlite3.h>
#include <QString>
#include <QStringList>
#include <QVariant>

// A column's value as the layer's readers give it: Null, a number or a text.
inline QVariant plainValue(sqlite3_stmt* statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return sqlite3_column_double(statement, i);
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    }
}

inline void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

class PlainLedgerWriter {
public:
    explicit PlainLedgerWriter(sqlite3* db) : db_(db)
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        QStringList placeholders;
        for (int i = 1; i <= invoiceFields; ++i) placeholders.append(QStringLiteral("?%1").arg(i));
        sqlite3_prepare_v2(
            db_, QStringLiteral("INSERT INTO Ostolaskut VALUES (%1)").arg(placeholders.join(',')).toUtf8().constData(),
            -1, &invoice_, nullptr);
        sqlite3_prepare_v2(db_, "INSERT INTO \"Tiliöintirivit\" VALUES (?1, '', '', ?2, '', ?3, ?4, ?5)", -1, &posting_,
                           nullptr);
    }
    ~PlainLedgerWriter()
    {
        sqlite3_finalize(invoice_);
        sqlite3_finalize(posting_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    PlainLedgerWriter(const PlainLedgerWriter&) = delete;
    PlainLedgerWriter& operator=(const PlainLedgerWriter&) = delete;

    // Field `field` (from 1) of the next invoice; a field not given stays Null.
    void text(int field, const QString& value) { bindText(invoice_, field, value); }
    void number(int field, double value) { sqlite3_bind_double(invoice_, field, value); }
    void addInvoice()
    {
        sqlite3_step(invoice_);
        sqlite3_reset(invoice_);
        sqlite3_clear_bindings(invoice_);
    }

    // A posting of the invoice `id` on the account, with no cost centre.
    void addPosting(const QString& id, const QString& text, const char* account, double sum)
    {
        bindText(posting_, 1, id);
        bindText(posting_, 2, text);
        bindText(posting_, 3, QString::fromLatin1(account));
        bindText(posting_, 4, QString());
        sqlite3_bind_double(posting_, 5, sum);
        sqlite3_step(posting_);
        sqlite3_reset(posting_);
    }

private:
    static constexpr int invoiceFields = 39;
    sqlite3* db_;
    sqlite3_stmt* invoice_ = nullptr;
    sqlite3_stmt* posting_ = nullptr;
};
