#pragma once
// Inside of the database layer: one SQLite connection shared by a Database and the recordsets
// opened from it, prepared statements that never keep a read lock between calls, the statements,
// translations and table definitions it keeps for the next call, the mapping of SQLite's failures
// to the engine's error numbers, and the registry of files this process holds.
#include "platform/jet/lrucache.h"
#include "platform/jet/translate.h"
#include "platform/os/presence.h"

#include <sqlite3.h>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A statement kept by its connection for the next run of the same SQL.
struct StatementSlot {
    Statement statement;
    bool lent = false;
};

// A statement of the connection's cache for the length of a scope. It is reset with its bindings
// cleared when the scope ends, so that the next user finds neither a run in progress nor the
// values of this one. While it is lent, a user of the same SQL gets a statement of its own.
class CachedStatement {
public:
    explicit CachedStatement(std::shared_ptr<StatementSlot> slot);
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    Statement& operator*() const { return slot_->statement; }
    Statement* operator->() const { return &slot_->statement; }

private:
    std::shared_ptr<StatementSlot> slot_;
};

// A Jet statement as parsed and translated against the schema of the time.
struct CachedTranslation {
    sql::ParsedStatement parsed;
    Translation translation;
    // The statement of a query, prepared at its first run: kept here, it is found without a
    // second look-up by its long SQL text.
    std::shared_ptr<StatementSlot> query = std::make_shared<StatementSlot>();
};

// What the layer keeps of the main file's schema; all of it holds for one schema version only.
struct SchemaCache {
    int version = -1;
    std::optional<QStringList> tables;  // every table, SQLite's own too, in Finnish order
    QHash<QString, QString> storedNames;  // the first table of each case-folded name
    qsizetype longestName = 0;
    QHash<QString, QList<FieldDef>> fields;  // by the table's stored name
    LruCache<CachedTranslation> translations{64};
    LruCache<CachedTranslation> unorderedTranslations{16};  // for readers of rows in any order
    // The statements that read a field's largest number (largestNumber), by table and field.
    QHash<QString, QStringList> largestNumbers;
    std::optional<bool> textInUtf8;  // the file's texts are stored in UTF-8 (typedrows.h)
    std::optional<bool> ownRowTables;  // whether the file has the layer's record of row ids (rowidentity.h)
};

// What the last look at the file found of other programs' commits, and when (rowidentity.h).
struct OthersLook {
    qint64 version = -1;
    std::chrono::steady_clock::time_point at;
    quint64 epoch = 0;
};

// How long a statement waits for another program's lock, and since when the present wait lasts;
// the file, for os::FileLock's hook, which a wait for another's lock runs when it begins.
struct LockWait {
    std::chrono::milliseconds limit;
    std::chrono::steady_clock::time_point started;
    QString file;
};

enum class AccessMode { Shared, Exclusive, ReadOnly };

struct OpenRequest {
    QString path;
    AccessMode mode = AccessMode::Shared;
    bool writeAheadLog = false;
    // A created work file whose writes are not waited for to reach the disk, from its first one.
    bool scratch = false;
    // Whether the connection keeps this program's presence on the file for the other workstations
    // to see (os/presence.h): all but the kept look-up and the layer's own reads of a file it
    // holds, which notice a file replaced under them or need none.
    bool present = true;
    // Whether the open gives the file the layer's own indexes (own_indexes.h): not for maintenance,
    // which reads a file as it is, damage and all, before it writes anything into it.
    bool ownIndexes = true;
};

class Connection {
public:
    Connection(sqlite3* db, const QString& path, const os::FileId& file, AccessMode mode,
               std::unique_ptr<os::Presence> presence);
    static std::shared_ptr<Connection> open(const OpenRequest& request);
    // Creates the file (it must not exist) and opens it shared.
    static std::shared_ptr<Connection> create(const OpenRequest& request, bool finnishCollation);
    // Opens the file shared, creating it empty when it is missing (not under a link that leads
    // nowhere: 3024); an empty file is taken as one whose maker has not yet written anything
    // (Database::openOrCreate).
    static std::shared_ptr<Connection> openOrCreate(const OpenRequest& request);
    // Read-only, the connection of the last look-up used again while it still suits the file
    // (Database::openForLookup).
    static std::shared_ptr<Connection> openForLookup(const QString& path);
    // Database::closeKeptLookup.
    static void closeKeptLookup();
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
    bool isExclusive() const { return mode_ == AccessMode::Exclusive; }
    // Writes the mark a created file carries in its header, inside the transaction that makes it.
    void markAsCreated(bool finnishCollation);

    Statement prepare(const QString& sql) const { return Statement(db(), sql); }
    // The statement of one SQL text from the connection's cache, prepared at its first use.
    CachedStatement cached(const QString& sql) const;
    // The slot's statement of sql, prepared at its first use; a fresh one while it is lent.
    CachedStatement lend(const std::shared_ptr<StatementSlot>& slot, const QString& sql) const;
    // Runs statements that give no rows.
    void run(const QString& sql) const;
    // Runs one statement that gives no rows through the cache.
    void runCached(const QString& sql) const;
    // The main file's schema cookie, which every change of a table or an index changes.
    int schemaVersion() const;
    // The schema kept for the present schema version; emptied when the version has changed.
    SchemaCache& schemaCache() const;
    // After a rollback: the schema version may come back to a number a rolled-back schema had,
    // and rows read inside may no longer be there as read.
    void rolledBack();
    // A read transaction for one layer call (ReadScope): nothing inside changes the main file's
    // schema, so its version is read once.
    void beginReadScope();
    void endReadScope();
    // Counts every row this connection has written.
    qint64 changeCount() const;
    // Moves on at every row this connection writes and at every rollback, which takes written rows
    // back: a change tells rows read through this connection may be stale.
    qint64 writeStamp() const;
    // A fresh name for a scratch table in the connection's temporary schema.
    QString nextScratchName();
    // Writes that a crash may lose: for a created work file only.
    void keepAsScratch();
    // A work file: made so, or that file opened again by this process (rowidentity.h).
    bool isScratch() const { return scratch_; }
    // For the views of the file (rowidentity.h): the last look at others' commits, the count of
    // this process's commits to the file, and of those this connection's own.
    OthersLook& othersLook() const { return othersLook_; }
    const std::shared_ptr<std::atomic<quint64>>& commitCounter() const { return commitCounter_; }
    quint64& ownCommits() { return ownCommits_; }
    quint64 ownCommits() const { return ownCommits_; }
    // Lets the page cache grow large, for a recordset that visits the rows of a table by row id.
    void cacheVisitedPages();
    // Detaches an attached file now, or, inside a transaction that has read it (when SQLite
    // refuses), once the transaction has ended.
    void detachWhenPossible(const QString& alias);
    void detachPending();

    // The file the connection has open, whatever path it was opened by.
    const os::FileId& file() const { return file_; }

    // ---- transactions (Transaction) and what the views of the connection did inside them ----
    // A transaction or a savepoint inside one begins; `exclusive` when it is the outermost and took
    // the file to itself (BEGIN EXCLUSIVE). Its level, which its end names.
    quint64 beginLevel(bool exclusive);
    // The level ends, committed (or released) or rolled back. A rollback runs, latest first, what
    // was left to onRollback inside it, so that the views are again as they were when it began.
    void endLevel(quint64 level, bool committed);
    // Whether a transaction of the layer (Transaction) is open; the level of the outermost, 0 when
    // none is.
    bool inTransaction() const { return !levels_.empty(); }
    quint64 outermostLevel() const { return levels_.empty() ? 0 : levels_.front(); }
    // Runs `undo` if the innermost transaction open now rolls back; nothing outside one.
    void onRollback(std::function<void()> undo);
    // Whether no other program can read the file until the present transaction ends: one that took
    // the file to itself from its start, or a connection that holds it so for its whole life;
    // never under a write-ahead log, whose readers read past a writer.
    bool readersKeptOut() const;
    // Whether another program has the file open (os::isPresentElsewhere).
    bool othersPresent() const;

private:
    void prepareForUse(bool writeAheadLog);
    void leaveWriteAheadLog();
    void forgetSchema() const;

    sqlite3* db_;
    QString path_;
    os::FileId file_;
    AccessMode mode_;
    std::unique_ptr<os::Presence> presence_;
    bool finnishCollation_ = false;
    int scratchCounter_ = 0;
    bool largeCache_ = false;
    bool scratch_ = false;
    qint64 rollbacks_ = 0;
    mutable OthersLook othersLook_;
    std::shared_ptr<std::atomic<quint64>> commitCounter_;
    quint64 ownCommits_ = 0;
    QStringList pendingDetach_;
    mutable LruCache<std::shared_ptr<StatementSlot>> statements_{48};
    // What every layer call runs, kept apart from the cache so that it needs no look-up.
    std::shared_ptr<StatementSlot> begin_ = std::make_shared<StatementSlot>();
    std::shared_ptr<StatementSlot> commit_ = std::make_shared<StatementSlot>();
    std::shared_ptr<StatementSlot> schemaVersion_ = std::make_shared<StatementSlot>();
    mutable SchemaCache schema_;
    bool inReadScope_ = false;
    mutable bool versionSettled_ = false;  // read in the present read scope
    LockWait lockWait_;
    std::vector<quint64> levels_;  // the open levels, innermost last
    quint64 lastLevel_ = 0;
    bool exclusiveTransaction_ = false;
    std::vector<std::pair<quint64, std::function<void()>>> undos_;  // each with its level

    friend class BriefLockWait;
};

// For work that can as well be left for later: while it lives, a statement of the connection
// waits only briefly for another program's lock.
class BriefLockWait {
public:
    explicit BriefLockWait(Connection& connection);
    ~BriefLockWait();
    BriefLockWait(const BriefLockWait&) = delete;
    BriefLockWait& operator=(const BriefLockWait&) = delete;

private:
    Connection& connection_;
    std::chrono::milliseconds limit_;
};

// The reads of one layer call in one transaction of their own when none is open, so that the
// schema version read first holds for the whole call and the file is locked once, not per
// statement.
class ReadScope {
public:
    explicit ReadScope(Connection& connection);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Connection* connection_ = nullptr;  // null when a transaction was open already
};

// While it lives, statements prepared on the connection leave out the CHECK constraints of the
// tables they write (SQLite compiles them in when it prepares a statement), if told so; only for
// values known to meet them. A connection whose checks cannot be turned on again is closed rather
// than left writing unchecked.
class ChecksLeftOut {
public:
    ChecksLeftOut(Connection& connection, bool leaveOut);
    ~ChecksLeftOut();
    ChecksLeftOut(const ChecksLeftOut&) = delete;
    ChecksLeftOut& operator=(const ChecksLeftOut&) = delete;

private:
    Connection* connection_;
};

// Whether a connection of this process has the file open: the file the path leads to, known by
// its identity, so that another mount or a link that shows it under another path is no way around.
bool isFileHeld(const QString& path);
// How many connections of this process have the file open.
int connectionsOn(const os::FileId& file);
// Whether a connection of this process or another program has it open: what removing,
// replacing or writing over the file must wait for. A file this process only holds to itself is in
// no other use.
bool isFileInUse(const QString& path);
// The file held to this process alone (ExclusiveUse, database.h), as often as it is asked for;
// nothing for a missing file. Error 70 naming the file when another program has it open and keeps
// it beyond the wait, 3050 when the file takes no lock.
std::unique_ptr<os::Presence> takeExclusiveUse(const QString& path);
// Error 3050 (could not lock) naming the file.
[[noreturn]] void raiseCouldNotLock(const QString& path);

// Whether the device, open for reading, begins with a database file's header.
bool startsAsDatabase(QIODevice& file);
// The same for the file a presence is on, read through the presence's own description.
bool startsAsDatabase(const os::Presence& presence);

// Run-time error 70 (permission denied) naming the folder of path, where a new file cannot be
// written; the check raises it before a file is written there.
[[noreturn]] void raiseNotWritable(const QString& path);
void requireWritableFolder(const QString& path);

}  // namespace jet::detail
