#include "platform/jet/maintenance.h"

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/schema.h"
#include "platform/jet/types.h"
#include "platform/lockwait.h"
#include "platform/os/copybatch.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>

namespace jet {

namespace {

using detail::Connection;
using detail::Statement;
using detail::StatementRun;

// Row ids are probed one by one across a damaged stretch only up to this many; beyond it
// the rows a damage took cannot be counted. Past a damaged end of a table nothing tells how
// far the table went, so fewer are tried there.
constexpr qint64 maxProbedGap = 100000;
constexpr qint64 maxProbedTail = 10000;

std::shared_ptr<Connection> openForReading(const QString& path)
{
    if (detail::isFileHeld(path)) raise(errFileInUse, QDir::toNativeSeparators(path));
    return Connection::open({path, detail::AccessMode::ReadOnly, false});
}

void refuseExisting(const QString& target)
{
    if (QFileInfo::exists(target)) raise(errDatabaseExists);
    detail::requireWritableFolder(target);
}

QStringList integrityFindings(const Connection& connection)
{
    Statement check = connection.prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList findings;
    while (check.step()) findings.append(check.value(0).toString());
    if (findings == QStringList{QStringLiteral("ok")}) findings.clear();
    return findings;
}

qint64 scalar(const Connection& connection, const QString& sql)
{
    Statement statement = connection.prepare(sql);
    const StatementRun run(statement);
    return statement.step() ? sqlite3_column_int64(statement.get(), 0) : 0;
}

QMap<QString, qint64> rowCounts(const Connection& connection)
{
    QMap<QString, qint64> counts;
    for (const QString& table : detail::tablesOf(connection, QStringLiteral("main"), false))
        counts.insert(table,
                      scalar(connection, QStringLiteral("SELECT count(*) FROM main.%1").arg(quoteSqliteName(table))));
    return counts;
}

// The new file must be on the disk before it can take the old one's place; maintenance reports
// any failure of that as the engine's disk or network error.
void flushToDisk(const QString& path)
{
    try {
        os::flushToDisk(path);
    } catch (const vb::Error&) {
        raise(errDiskOrNetwork);
    }
}

// A file built beside its place is built under the place's name in the work folder (ownnames.h),
// which takes it along when the build fails: nothing else of it is ever removed.
QString builtIn(const os::WorkFolder& folder, const QString& place)
{
    return QDir(folder.path()).filePath(QFileInfo(place).fileName());
}

// A work folder beside the file for its replacement to be built in, in a folder the user may write.
std::unique_ptr<os::WorkFolder> folderBeside(const QString& place)
{
    detail::requireWritableFolder(place);
    return workFolderBeside(place);
}

// The same for a new file, whose name nothing may have.
std::unique_ptr<os::WorkFolder> folderForNew(const QString& target)
{
    refuseExisting(target);
    requireNameToMake(target);
    return workFolderBeside(target);
}

// A built file is kept only when it passes SQLite's check and holds the expected rows; it is on the
// disk then.
void requireSound(const QString& built, const QMap<QString, qint64>& expectedRows)
{
    bool sound = false;
    {
        const std::shared_ptr<Connection> written = Connection::open({built, detail::AccessMode::ReadOnly, false});
        sound = integrityFindings(*written).isEmpty() && rowCounts(*written) == expectedRows;
    }
    if (!sound) raise(errCorrupt, QDir::toNativeSeparators(built));
    flushToDisk(built);
}

// The built file takes the name of the new database, which nothing may have meanwhile.
void placeNew(const QString& built, const QString& target)
{
    if (os::beforePlacing()) os::beforePlacing()(target);
    if (!os::placeWithoutReplacing(built, target)) raise(errDatabaseExists);
    noteMadeFile(target);
}

bool isDamage(const vb::Error& error)
{
    return error.number() == errCorrupt || error.number() == errUnrecognizedFormat;
}

// ---- copying one table past its damaged pages --------------------------------------------

class TableCopy {
public:
    TableCopy(const Connection& from, const Connection& to, const QString& table)
        : from_(from), table_(quoteSqliteName(table))
    {
        QStringList columns{QStringLiteral("rowid")};
        QStringList placeholders{QStringLiteral("?1")};
        for (const FieldDef& field : detail::fieldsOf(from, table).value_or(QList<FieldDef>())) {
            columns.append(quoteSqliteName(field.name));
            placeholders.append(QLatin1Char('?') + QString::number(placeholders.size() + 1));
        }
        columnList_ = columns.join(QLatin1String(", "));
        const QString probe = QStringLiteral("SELECT %1 FROM main.%2 WHERE rowid %3 ?1 ORDER BY rowid LIMIT 1");
        seek_ = from.prepare(probe.arg(columnList_, table_, QLatin1String(">=")));
        exact_ = from.prepare(probe.arg(columnList_, table_, QLatin1String("=")));
        insert_ = to.prepare(QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                                 .arg(table_, columnList_, placeholders.join(QLatin1String(", "))));
    }

    // Copies every row it can read, in row id order.
    void run(qint64& copied, qint64& skipped, bool& uncounted)
    {
        copyAll(skipped, uncounted);
        copied = copied_;
        skipped += refused_;
    }

private:
    void copyAll(qint64& skipped, bool& uncounted)
    {
        std::optional<qint64> next = std::numeric_limits<qint64>::min();
        std::optional<qint64> lastRead;
        while (next) {
            try {
                copyFrom(*next, lastRead);
                return;
            } catch (const vb::Error& e) {
                if (!isDamage(e)) throw;
            }
            const qint64 failedFrom = *next;
            next = bridgeDamage(lastRead, skipped, uncounted);
            if (!next) return;
            // A row that a seek reads but a scan does not is passed over, so the copy moves on.
            if (*next <= failedFrom && (!lastRead || *lastRead < failedFrom)) {
                ++skipped;
                next = *next + 1;
            }
            lastRead = *next - 1;
        }
    }

    void copyFrom(qint64 first, std::optional<qint64>& lastRead)
    {
        Statement scan = from_.prepare(
            QStringLiteral("SELECT %1 FROM main.%2 WHERE rowid >= ?1 ORDER BY rowid").arg(columnList_, table_));
        const StatementRun run(scan);
        sqlite3_bind_int64(scan.get(), 1, first);
        while (scan.step()) {
            copyRow(scan);
            lastRead = sqlite3_column_int64(scan.get(), 0);
        }
    }

    // A row the new table refuses (a row id read twice from a damaged page, a value its
    // definition does not allow) is lost like an unreadable one, and the copy goes on.
    void copyRow(Statement& row)
    {
        const StatementRun run(insert_);
        for (int i = 0; i < row.columnCount(); ++i) insert_.bind(i + 1, row.value(i));
        try {
            insert_.step();
            ++copied_;
        } catch (const vb::Error& e) {
            if (isDamage(e) || e.number() == errDiskFull || e.number() == errDiskOrNetwork) throw;
            ++refused_;
        }
    }

    enum class Probe { Row, NoRow, Damaged };

    // The first row at or after rowid (seek) or the row of that id (copied when read).
    Probe probe(qint64 rowid, bool seek, qint64* found = nullptr)
    {
        Statement& statement = seek ? seek_ : exact_;
        try {
            const StatementRun run(statement);
            sqlite3_bind_int64(statement.get(), 1, rowid);
            if (!statement.step()) return Probe::NoRow;
            if (found) *found = sqlite3_column_int64(statement.get(), 0);
            if (!seek) copyRow(statement);
            return Probe::Row;
        } catch (const vb::Error& e) {
            if (!isDamage(e)) throw;
            return Probe::Damaged;
        }
    }

    // Seeks past the damage after lastRead in growing steps (a seek goes through the upper
    // pages of the table, so it reaches the pages after a damaged one), then reads the row ids
    // of the damaged stretch one by one, copying what can be read and counting what cannot.
    // Gives the row id to go on from, or nullopt when nothing after the damage can be read.
    std::optional<qint64> bridgeDamage(std::optional<qint64> lastRead, qint64& skipped, bool& uncounted)
    {
        const qint64 gapStart = lastRead ? *lastRead + 1 : 1;
        qint64 resume = 0;
        qint64 gapEnd = 0;
        bool found = false;
        bool bounded = false;
        for (qint64 step = 1, at = gapStart; at < std::numeric_limits<qint64>::max() - step; at += step, step *= 2) {
            const Probe result = probe(at, true, &resume);
            if (result == Probe::Damaged) continue;
            found = result == Probe::Row;
            gapEnd = found ? resume : at;
            bounded = true;
            break;
        }
        const bool countable = bounded && gapEnd - gapStart <= maxProbedGap;
        const qint64 probed = bounded ? qMin(gapEnd - gapStart, maxProbedGap) : maxProbedTail;
        uncounted = uncounted || !countable;
        for (qint64 rowid = gapStart; rowid < gapStart + probed; ++rowid) {
            if (probe(rowid, false) == Probe::Damaged) skipped += countable ? 1 : 0;
        }
        if (!found) return std::nullopt;
        return resume;
    }

    const Connection& from_;
    QString table_;
    QString columnList_;
    Statement seek_;
    Statement exact_;
    Statement insert_;
    qint64 copied_ = 0;
    qint64 refused_ = 0;
};

// The file's tables and indexes are made anew from the definitions read from it (names, types,
// sizes, attributes, index columns), never by running the SQL text stored in it: a damaged or
// crafted file could hold any statement there. Views and triggers, which the layer never
// makes, and indexes over expressions or part of a table are not carried over.
void createTableLike(const Connection& from, const Connection& to, const QString& table)
{
    to.run(createTableSql(table, detail::fieldsOf(from, table).value_or(QList<FieldDef>()), to.finnishCollation()));
}

struct IndexDefinition {
    QString name;
    bool unique = false;
    QStringList columns;  // quoted, with DESC where descending
};

std::optional<IndexDefinition> indexDefinition(const Connection& from, const QString& name, bool unique)
{
    Statement columns = from.prepare(QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(quoteSqliteName(name)));
    IndexDefinition index{name, unique, {}};
    while (columns.step()) {
        if (columns.value(5).toInt() == 0) continue;  // the row id an index keeps beside its key
        if (columns.value(1).toInt() < 0) return std::nullopt;
        index.columns.append(quoteSqliteName(columns.value(2).toString())
                             + (columns.value(3).toInt() ? QLatin1String(" DESC") : QLatin1String()));
    }
    return index;
}

QList<IndexDefinition> readIndexes(const Connection& from, const QString& table);

// The indexes made by CREATE INDEX over plain columns of the table; none where the damage
// hides them.
QList<IndexDefinition> indexesOf(const Connection& from, const QString& table)
{
    try {
        return readIndexes(from, table);
    } catch (const vb::Error& e) {
        if (!isDamage(e)) throw;
        return {};
    }
}

QList<IndexDefinition> readIndexes(const Connection& from, const QString& table)
{
    Statement list = from.prepare(QStringLiteral("PRAGMA main.index_list(%1)").arg(quoteSqliteName(table)));
    QList<std::pair<QString, bool>> made;
    while (list.step()) {
        if (list.value(3).toString() == QLatin1String("c") && list.value(4).toInt() == 0)
            made.append({list.value(1).toString(), list.value(2).toInt() != 0});
    }
    QList<IndexDefinition> indexes;
    for (const auto& [name, unique] : made) {
        if (const std::optional<IndexDefinition> index = indexDefinition(from, name, unique)) indexes.append(*index);
    }
    return indexes;
}

// An index that the rescued rows do not fit (a unique index over rows now repeated) is left out
// and named in the report.
void createIndexes(const Connection& to, const QString& table, const QList<IndexDefinition>& indexes,
                   RebuildReport& report)
{
    for (const IndexDefinition& index : indexes) {
        try {
            to.run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(index.unique ? QLatin1String("UNIQUE ") : QLatin1String(), quoteSqliteName(index.name),
                            quoteSqliteName(table), index.columns.join(QLatin1String(", "))));
        } catch (const vb::Error& e) {
            if (e.number() != errDuplicateValue) throw;
            report.skippedIndexes.append(index.name);
        }
    }
}

void copyHeaderValues(const Connection& from, const Connection& to)
{
    to.run(QStringLiteral("PRAGMA user_version = %1").arg(scalar(from, QStringLiteral("PRAGMA user_version"))));
}

// Counters go on from where the original stood, also past rows deleted at the end.
void copyCounters(const Connection& from, const Connection& to)
{
    if (!detail::findTableIn(from, QStringLiteral("sqlite_sequence"))) return;
    try {
        Statement read = from.prepare(QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"));
        Statement raise =
            to.prepare(QStringLiteral("UPDATE main.sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2"));
        while (read.step()) {
            const StatementRun run(raise);
            raise.bind(1, read.value(0));
            raise.bind(2, read.value(1));
            raise.step();
        }
    } catch (const vb::Error& e) {
        if (!isDamage(e)) throw;
    }
}

// ---- the online copy ----------------------------------------------------------------------

// A connection of SQLite's own, outside the layer's registry: the online copy must reach a file
// that this process holds, and must not make its writers wait on the registry's claims.
class RawConnection {
public:
    RawConnection(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) fail(rc, path);
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* get() const { return db_; }
    void run(const char* sql, const QString& path) const
    {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc, path);
    }
    [[noreturn]] void fail(int rc, const QString& path) const { detail::throwSqliteError(db_, rc, path); }

private:
    sqlite3* db_ = nullptr;
};

// A source the user may only read is copied through a read-only connection.
std::unique_ptr<RawConnection> openSource(const QString& path)
{
    const int mode = QFileInfo(path).isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    return std::make_unique<RawConnection>(path, mode);
}

bool isLockedOut(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// A pause between looks at a lock: short, and random so that it finds the moments between a busy
// writer's transactions and two waiters do not look in step.
void pauseForLock()
{
    thread_local std::minstd_rand random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(20 + random() % 180));
}

int waitForLockUntil(void* deadline, int)
{
    if (std::chrono::steady_clock::now() >= *static_cast<std::chrono::steady_clock::time_point*>(deadline)) return 0;
    pauseForLock();
    return 1;
}

// Copies every page in one step, so the copy is one read transaction of the source: writers of
// other connections wait for its end rather than restart it.
int copyPages(sqlite3* from, sqlite3* to, std::chrono::milliseconds lockWait)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_errcode(to);
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    int rc = sqlite3_backup_step(backup, -1);
    while (isLockedOut(rc) && std::chrono::steady_clock::now() < deadline) {
        pauseForLock();
        rc = sqlite3_backup_step(backup, -1);
    }
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

// Through SQLite page by page, what waits in a write-ahead log included.
void copyPagesInto(const QString& source, const QString& partial, std::chrono::milliseconds lockWait)
{
    const std::unique_ptr<RawConnection> from = openSource(source);
    const RawConnection to(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Until the partial file is complete it replaces nothing: it needs no journal and no flush.
    to.run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", partial);
    const int rc = copyPages(from->get(), to.get(), lockWait);
    if (isLockedOut(rc)) raise(errCouldNotLock, QDir::toNativeSeparators(source));
    if (rc != SQLITE_OK) to.fail(rc, partial);
}

// A file without a write-ahead log holds the whole database, and a read transaction keeps every
// writer from changing it (a writer needs the file to itself to write into it), so its bytes are
// copied whole meanwhile. An interrupted write's journal is rolled back first, as at every read.
// The transaction's first read needs no schema, so that the lock is taken once, not once for
// reading the schema and again for the transaction: a busy writer would keep the copy waiting
// for each. The schema is then read under that lock.
void copyFileUnderReadLock(const QFile& file, const QString& source, const QString& partial,
                           std::chrono::milliseconds lockWait)
{
    const std::unique_ptr<RawConnection> from = openSource(source);
    auto deadline = std::chrono::steady_clock::now() + lockWait;
    sqlite3_busy_handler(from->get(), waitForLockUntil, &deadline);
    const int rc = sqlite3_exec(from->get(), "BEGIN; PRAGMA schema_version; SELECT count(*) FROM sqlite_master",
                                nullptr, nullptr, nullptr);
    if (isLockedOut(rc)) raise(errCouldNotLock, QDir::toNativeSeparators(source));
    if (rc != SQLITE_OK) from->fail(rc, source);
    os::copyFileCached(file, partial, false);
    from->run("COMMIT", source);
}

bool usesWriteAheadLog(QFile& file)
{
    file.seek(0);
    const QByteArray header = file.read(20);
    return header.size() == 20 && (header[18] == 2 || header[19] == 2);
}

// The source open as `file`, or, for a file that a connection of this process holds, not open at
// all: such a file is read only through SQLite, as closing a descriptor of our own would drop the
// locks its connections hold (a process's locks on a file go with any of its descriptors). Our
// own descriptor of any other file is closed by the caller after the read transaction has ended.
void copyDatabase(const QString& source, QFile* file, const QString& partial, std::chrono::milliseconds lockWait)
{
    if (!file || usesWriteAheadLog(*file))
        copyPagesInto(source, partial, lockWait);
    else
        copyFileUnderReadLock(*file, source, partial, lockWait);
}

void replaceWithCopy(const QString& source, QFile* file, const QString& target, std::chrono::milliseconds lockWait,
                     os::CopyBatch* batch = nullptr)
{
    detail::requireWritableFolder(target);
    refuseHeldFile(target);
    // The copy replaces its target by renaming: onto the source itself, connections open on it
    // would go on writing into a file that is no longer there.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        vb::raise(70);
    // The partial copies of copies that a kill ended; a batch looks at each folder once.
    const QString folder = QFileInfo(target).absolutePath();
    if (batch)
        batch->removeAbandonedCopies(folder);
    else
        os::removeAbandonedCopies(folder);
    // In a folder of this run's own: two workstations copying onto one target each have theirs.
    const std::shared_ptr<os::WorkFolder> work = workFolderBeside(target);
    const QString partial = builtIn(*work, target);
    copyDatabase(source, file, partial, lockWait);
    QFile::setPermissions(partial, QFileInfo(source).permissions());
    // The work folder lives until the copy has taken its place.
    if (batch)
        batch->putLater(source, target, [target, partial, work] { replaceDatabaseFileCached(target, partial); });
    else
        replaceDatabaseFileCached(target, partial);
}

// Unbuffered: the file is read through its descriptor, and a look at its header reads no more.
void openForCopy(QFile& file, const QString& source)
{
    os::openRegularFileOrRaise(file, source, QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void compactInto(const QString& source, const QString& built)
{
    QMap<QString, qint64> expected;
    {
        const std::shared_ptr<Connection> connection = openForReading(source);
        expected = rowCounts(*connection);
        Statement vacuum = connection->prepare(QStringLiteral("VACUUM INTO ?1"));
        vacuum.bind(1, built);
        vacuum.step();
    }
    // The compacted rows have new ids, and no view of the old file lives on.
    detail::forgetMovedIds(built);
    requireSound(built, expected);
}

// The tables, rows, counters and indexes of `from` into the new file `built`.
RebuildReport rebuildFrom(const Connection& from, const QString& built)
{
    RebuildReport report;
    const std::shared_ptr<Connection> to =
        Connection::create({built, detail::AccessMode::Shared, false}, from.finnishCollation());
    copyHeaderValues(from, *to);
    const QStringList tables = detail::tablesOf(from, QStringLiteral("main"), false);
    QMap<QString, QList<IndexDefinition>> indexes;
    for (const QString& table : tables) {
        indexes.insert(table, indexesOf(from, table));
        createTableLike(from, *to, table);
        qint64 copied = 0;
        qint64 skipped = 0;
        bool uncounted = false;
        to->run(QStringLiteral("BEGIN"));
        TableCopy(from, *to, table).run(copied, skipped, uncounted);
        to->run(QStringLiteral("COMMIT"));
        report.copiedRows.insert(table, copied);
        report.skippedRows.insert(table, skipped);
        if (uncounted) report.uncountedLosses.append(table);
    }
    copyCounters(from, *to);
    for (const QString& table : tables) createIndexes(*to, table, indexes.value(table), report);
    return report;
}

RebuildReport rebuildInto(const QString& source, const QString& built)
{
    RebuildReport report = rebuildFrom(*openForReading(source), built);
    requireSound(built, report.copiedRows);
    return report;
}

// ---- work on a database in its own file ----------------------------------------------------

// The file a name leads to, links followed: the file the work is done in, in its own folder, so
// that a link stays a link and every name of the file, hard links too, keeps leading to the one
// file. 3024 when there is none.
QString fileLedTo(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || !QFileInfo(file).isFile()) raise(errFileNotFound, QDir::toNativeSeparators(path));
    return file;
}

// The database had by this connection alone among every program that reads it through SQLite:
// SQLite's exclusive lock, taken at the open and kept until the connection closes, so that a
// program of any kind in a transaction (a user's own tool among them) refuses the work before
// anything is read, and none comes in until it ends. Its presence under this program's hold on the
// file keeps this program's own others out. 70 naming the file while another has the lock.
std::shared_ptr<Connection> openAlone(const QString& file)
{
    detail::OpenRequest request;
    request.path = file;
    request.mode = detail::AccessMode::Exclusive;
    request.ownIndexes = false;
    try {
        return Connection::open(request);
    } catch (const vb::Error& e) {
        if (e.number() == errOpenedExclusively) os::raisePresent(QDir::toNativeSeparators(file), os::Elsewhere::Present);
        throw;
    }
}

// The bytes of the database file the connection has to itself, outside a transaction (its file
// holds its last commit and nothing else), read through SQLite's own opening of it: a descriptor of
// our own, closed again, would drop the locks SQLite holds on the file. Written as a whole new file
// `target` (3204 when one has the name; a failed copy leaves none). Error 3045 for any other
// connection.
void copyBytesOf(const Connection& alone, const QString& target);

// The file as it is, byte for byte (damage and all), kept beside it as "<name>.<n>.bak" (the first
// free n from 1): what the work would lose stays there. Gives the backup's path.
QString keepBackup(const Connection& alone, const QString& file)
{
    const QString backup = freeBackupName(file);
    copyBytesOf(alone, backup);
    return backup;
}

// Writes the database of the file `built` into the file the connection has alone, through SQLite
// and its journal: the file is at every moment the old database or the new one, and keeps its
// place, its links, its owner and its mode.
void writeInto(const Connection& alone, const QString& built)
{
    const RawConnection from(built, SQLITE_OPEN_READONLY);
    const int rc = copyPages(from.get(), alone.db(), platform::lockWait);
    if (rc != SQLITE_OK) detail::throwSqliteError(alone.db(), rc, alone.path());
}

// The file passes SQLite's check and holds the expected rows, or the work is reported as damage.
void requireSoundAlone(const Connection& alone, const QMap<QString, qint64>& expectedRows)
{
    if (!integrityFindings(alone).isEmpty() || rowCounts(alone) != expectedRows)
        raise(errCorrupt, QDir::toNativeSeparators(alone.path()));
}

}  // namespace

qint64 RebuildReport::skipped() const
{
    qint64 total = 0;
    for (const qint64 n : skippedRows) total += n;
    return total;
}

IntegrityReport checkIntegrity(const QString& path)
{
    const std::shared_ptr<Connection> connection = Connection::open({path, detail::AccessMode::ReadOnly, false});
    IntegrityReport report;
    try {
        report.problems = integrityFindings(*connection);
    } catch (const vb::Error& e) {
        if (!isDamage(e)) throw;
        report.problems.append(e.description());
    }
    report.ok = report.problems.isEmpty();
    return report;
}

void compactDatabase(const QString& source, const QString& target)
{
    const std::unique_ptr<os::WorkFolder> work = folderForNew(target);
    const QString built = builtIn(*work, target);
    compactInto(source, built);
    placeNew(built, target);
}

RebuildReport rebuildDatabase(const QString& source, const QString& target)
{
    const std::unique_ptr<os::WorkFolder> work = folderForNew(target);
    const QString built = builtIn(*work, target);
    RebuildReport report = rebuildInto(source, built);
    placeNew(built, target);
    return report;
}

InPlaceResult compactInPlace(const QString& path)
{
    const QString file = fileLedTo(path);
    // From the first read to the last write: a row another workstation saved in between would be lost.
    const ExclusiveUse use(file);
    const std::shared_ptr<Connection> alone = openAlone(file);
    InPlaceResult result{keepBackup(*alone, file), {}};
    // The compacted rows may have new ids, and no view of the file as it was lives on.
    detail::forgetMovedIds(*alone);
    const QMap<QString, qint64> expected = rowCounts(*alone);
    alone->run(QStringLiteral("VACUUM"));
    requireSoundAlone(*alone, expected);
    return result;
}

InPlaceResult rebuildInPlace(const QString& path, const std::function<void(const QString& built)>& finish)
{
    const QString file = fileLedTo(path);
    const ExclusiveUse use(file);
    const std::shared_ptr<Connection> alone = openAlone(file);
    InPlaceResult result{keepBackup(*alone, file), {}};
    const std::unique_ptr<os::WorkFolder> work = folderBeside(file);
    const QString built = builtIn(*work, file);
    result.report = rebuildFrom(*alone, built);
    if (finish) finish(built);
    QMap<QString, qint64> expected;
    {
        const std::shared_ptr<Connection> rebuilt = Connection::open({built, detail::AccessMode::ReadOnly, false});
        expected = rowCounts(*rebuilt);
    }
    writeInto(*alone, built);
    // The file holds another database now, whose schema may carry the old one's version number.
    alone->rolledBack();
    requireSoundAlone(*alone, expected);
    return result;
}

void copyDatabaseFile(const Database& database, const QString& target)
{
    const QString source = database.path();
    if (detail::connectionsOn(database.connection()->file()) > 1)
        vb::raise(70, vb::errorText(70) + QStringLiteral(": ") + QDir::toNativeSeparators(source));
    const std::unique_ptr<os::WorkFolder> work = folderForNew(target);
    const QString built = builtIn(*work, target);
    copyPagesInto(source, built, platform::lockWait);
    flushToDisk(built);
    placeNew(built, target);
}

namespace {

// The database file as SQLite has it open for the connection, to read it through: the connection
// must have it alone, outside a transaction.
sqlite3_file* openedAlone(const Connection& connection)
{
    sqlite3_file* file = nullptr;
    if (!connection.isExclusive() || !sqlite3_get_autocommit(connection.db())
        || sqlite3_file_control(connection.db(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        raise(errFileInUse, QDir::toNativeSeparators(connection.path()));
    return file;
}

// Gives the file's bytes to `take` a piece at a time, from its start, while it takes them.
template <class Take>
void readDatabaseBytes(const Connection& connection, Take&& take)
{
    sqlite3_file* file = openedAlone(connection);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) raise(errDiskOrNetwork);
    constexpr sqlite3_int64 piece = 1 << 20;
    QByteArray bytes;
    for (sqlite3_int64 at = 0; at < size; at += piece) {
        bytes.resize(qsizetype(std::min(piece, size - at)));
        if (file->pMethods->xRead(file, bytes.data(), int(bytes.size()), at) != SQLITE_OK) raise(errDiskOrNetwork);
        if (!take(bytes)) return;
    }
}

void copyBytesOf(const Connection& alone, const QString& target)
{
    openedAlone(alone);
    const std::unique_ptr<os::WorkFolder> work = folderForNew(target);
    const QString built = builtIn(*work, target);
    QByteArray whole;
    readDatabaseBytes(alone, [&](const QByteArray& bytes) {
        whole += bytes;
        return true;
    });
    os::writeWholeFile(built, whole);
    QFile::setPermissions(built, QFileInfo(alone.path()).permissions());
    placeNew(built, target);
}

}  // namespace

void copyDatabaseBytes(const Database& database, const QString& target)
{
    copyBytesOf(*database.connection(), target);
}

bool holdsDatabaseBytes(const Database& database, const QString& copy)
{
    QFile file;
    if (!os::openRegularFile(file, copy)) return false;
    bool same = true;
    qint64 read = 0;
    readDatabaseBytes(*database.connection(), [&](const QByteArray& bytes) {
        same = file.read(bytes.size()) == bytes;
        read += bytes.size();
        return same;
    });
    return same && read == file.size();
}

void backupDatabase(const QString& source, const QString& target, std::chrono::milliseconds lockWait)
{
    if (detail::isFileHeld(source)) return replaceWithCopy(source, nullptr, target, lockWait);
    QFile file;
    openForCopy(file, source);
    replaceWithCopy(source, &file, target, lockWait);
}

void backupFile(const QString& source, const QString& target, std::chrono::milliseconds lockWait,
                os::CopyBatch* batch)
{
    if (detail::isFileHeld(source)) return replaceWithCopy(source, nullptr, target, lockWait, batch);
    QFile file;
    openForCopy(file, source);
    if (detail::startsAsDatabase(file))
        replaceWithCopy(source, &file, target, lockWait, batch);
    else if (batch)
        batch->copy(source, file, target, true);
    else
        os::copyFileCached(file, target, true);
}

bool isInUse(const QString& path, std::chrono::milliseconds lockWait)
{
    if (detail::isFileInUse(path)) return true;
    if (!QFileInfo(path).isFile()) return false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        auto deadline = std::chrono::steady_clock::now() + lockWait;
        sqlite3_busy_handler(db, waitForLockUntil, &deadline);
        rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    // A file that is no database has no connection; one that cannot be opened or locked may have.
    return rc != SQLITE_OK && (rc & 0xff) != SQLITE_NOTADB;
}

}  // namespace jet
