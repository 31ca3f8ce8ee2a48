#pragma once
// Inside of the database layer: one SQLite connection shared by a Database and the recordsets
// opened from it, prepared statements that never keep a read lock between calls, the mapping of
// SQLite's failures to the engine's error numbers, and the registry of files this process holds.
#include <sqlite3.h>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <memory>

namespace jet::detail {

// Throws the vb::Error that matches an SQLite result code; path names the file for the
// errors whose text names one.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& path = {});

// A value as SQLite stores it: null, integer, real, text or blob.
QVariant columnValue(sqlite3_stmt* statement, int column);
void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value);

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    void bind(int index, const QVariant& value);
    // Binds ?1, ?2, ... in order; placeholders the statement does not use are passed over.
    void bindAll(const QVariantList& values);
    // True while a row is ready; throws on failure (after resetting the statement).
    bool step();
    // Ends the run and clears the bindings, releasing the read lock the run held.
    void reset();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const { return columnValue(statement_, column); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement when the scope ends, also when the scope ends by an exception.
class StatementRun {
public:
    explicit StatementRun(Statement& statement) : statement_(statement) {}
    ~StatementRun() { statement_.reset(); }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

private:
    Statement& statement_;
};

enum class AccessMode { Shared, Exclusive, ReadOnly };

struct OpenRequest {
    QString path;
    AccessMode mode = AccessMode::Shared;
    bool writeAheadLog = false;
};

class Connection {
public:
    static std::shared_ptr<Connection> open(const OpenRequest& request);
    // Creates the file (it must not exist) and opens it shared.
    static std::shared_ptr<Connection> create(const OpenRequest& request, bool finnishCollation);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The handle; error 3420 once the connection is closed.
    sqlite3* db() const;
    bool isOpen() const { return db_ != nullptr; }
    void close();
    const QString& path() const { return path_; }
    bool finnishCollation() const { return finnishCollation_; }
    bool readOnly() const { return mode_ == AccessMode::ReadOnly; }

    Statement prepare(const QString& sql) const { return Statement(db(), sql); }
    // Runs statements that give no rows.
    void run(const QString& sql) const;
    // Counts every row this connection has written; a change tells cached rows may be stale.
    qint64 changeCount() const;
    // A fresh name for a scratch table in the connection's temporary schema.
    QString nextScratchName();
    // Detaches an attached file now, or, inside a transaction that has read it (when SQLite
    // refuses), once the transaction has ended.
    void detachWhenPossible(const QString& alias);
    void detachPending();

private:
    Connection(sqlite3* db, const QString& path, const QString& registryKey, AccessMode mode);
    void prepareForUse(bool writeAheadLog);

    sqlite3* db_;
    QString path_;
    QString registryKey_;
    AccessMode mode_;
    bool finnishCollation_ = false;
    int scratchCounter_ = 0;
    QStringList pendingDetach_;
    std::chrono::steady_clock::time_point waitStarted_;  // of the present wait for a lock
};

// Whether a connection of this process has the file open.
bool isFileHeld(const QString& path);

// Run-time error 70 (permission denied) naming the folder of path, where a new file cannot be
// written; the check raises it before a file is written there.
[[noreturn]] void raiseNotWritable(const QString& path);
void requireWritableFolder(const QString& path);

}  // namespace jet::detail
