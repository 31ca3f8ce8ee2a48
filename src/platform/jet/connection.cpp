#include "platform/jet/connection.h"

#include "platform/jet/errors.h"
#include "platform/jet/functions.h"
#include "platform/jet/own_indexes.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/types.h"
#include "platform/lockwait.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/presence.h"
#include "platform/os/writing.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <random>
#include <thread>

namespace jet::detail {

namespace {

// A connection and its statements are used by one thread only, so SQLite need not lock them.
constexpr int connectionFlags = SQLITE_OPEN_NOMUTEX;

// How long a statement waits for another program's lock before it fails with "could not lock".
constexpr int busyTimeoutMs = int(platform::lockWait.count());

// The wait of work that may as well be done later.
constexpr int briefLockWaitMs = 100;

// SQLite's own wait sleeps ever longer, up to 100 ms at a time, so a writer saving one row after
// another can hold the lock at every look of the one waiting, until its time is up. Looking
// again after a short random pause finds the moments between the other's transactions; the
// randomness keeps two waiters from looking in step.
int waitForLock(void* lockWait, int attempt)
{
    LockWait& wait = *static_cast<LockWait*>(lockWait);
    if (attempt == 0) {
        if (os::FileLock::beforeWaiting()) os::FileLock::beforeWaiting()(wait.file);
        wait.started = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() - wait.started >= wait.limit) return 0;
    thread_local std::minstd_rand random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(100 + random() % 900));
    return 1;
}

// SQLite's page cache per connection, in KiB (SQLite counts negative sizes so). A recordset
// reads its rows by row id in its own order, which stays quick while the pages it visits are
// cached; 32 MiB holds the ledger of a large company whole, and the cache only grows as far
// as pages are read. A statement reads each page once, and a read-only connection that only runs
// statements (a report's reads) keeps SQLite's small cache, whose page buffers are used again,
// rather than taking fresh memory for every page of a large file at each open.
constexpr int pageCacheKiB = 32768;

// Marks the files created with the Finnish collation in SQLite's application id, so that a
// reopened database creates its new text columns the same way. Files for other programs
// carry no mark and get plain columns.
constexpr int finnishCollationMark = 0x4A464931;

// The connections of this process on a file, however many paths lead to it: what the engine
// refuses between them (os/presence.h tells what other programs have).
struct Holding {
    int connections = 0;
    bool exclusive = false;
};

QMutex registryMutex;
// Never destroyed: a database held in a program-wide value is closed by the exit handlers,
// which may run after those of this file.
QHash<os::FileId, Holding>& registry()
{
    static auto* holdings = new QHash<os::FileId, Holding>;
    return *holdings;
}

// Which file a path names at the moment, and what of it a copy written over it in place (a file
// manager or a share client overwriting it) changes.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec changed {};
    bool operator==(const FileState& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileState> stateOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return FileState{info.st_dev, info.st_ino, info.st_size, info.st_ctim};
}

// The database's change counter, which every write transaction moves on: read through the
// connection's own opening of the file, as a descriptor of our own closed again would let go of
// the locks the process's connections hold on it.
std::optional<quint32> changeCounterOf(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return std::nullopt;
    unsigned char bytes[4] = {};
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK) return std::nullopt;
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

bool journalLeft(const QString& path);

// The read-only connection of the last look-up (Connection::openForLookup), kept for the next
// look-up of the same file while the file is the one it read: its table layouts and SQLite's
// own schema hold for that file only.
struct KeptLookup {
    QString path;
    os::FileId key;
    FileState file;
    std::optional<quint32> changeCounter;
    std::shared_ptr<Connection> connection;

    bool servesFor(const QString& askedPath, const std::optional<FileState>& now) const
    {
        return connection && connection->isOpen() && path == askedPath && now == file && changeCounter
            && changeCounterOf(connection->db()) == changeCounter && !journalLeft(askedPath);
    }
};

QMutex keptMutex;
// Never destroyed, as the registry: the connection needs nothing closed at exit.
KeptLookup& kept()
{
    static auto* lookup = new KeptLookup;
    return *lookup;
}

// Closes the kept look-up connection of the file unless a look-up is using it at the moment, so
// that what must have the file alone in this process finds it free.
void releaseKeptLookup(const os::FileId& key)
{
    const QMutexLocker lock(&keptMutex);
    if (kept().connection && kept().key == key && kept().connection.use_count() == 1) kept() = {};
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// This program's presence on the file for a new connection (os/presence.h), refused as the engine
// refuses a file that another has to itself, one that it may not use, and one that cannot be
// locked: a program that may write the file but cannot be seen in it does not go in.
std::unique_ptr<os::Presence> takePresence(const QString& path, AccessMode mode)
{
    const bool exclusive = mode == AccessMode::Exclusive;
    try {
        return std::make_unique<os::Presence>(path, exclusive ? os::Presence::Kind::Exclusive : os::Presence::Kind::Shared);
    } catch (const os::MissingRight&) {
        // Said so: the user asks for the right, not for the others to leave.
        if (exclusive) throw;
        raise(errOpenedExclusively, nativePath(path));
    } catch (const vb::Error& refused) {
        if (refused.number() == 53) raise(errFileNotFound, nativePath(path));
        if (refused.number() == 75) raiseCouldNotLock(path);
        raise(exclusive ? errFileInUse : errOpenedExclusively, nativePath(path));
    }
}

// The file a path leads to, for a connection that keeps no presence on it.
os::FileId identityOf(const QString& path)
{
    const std::optional<os::FileId> file = os::fileIdOf(path);
    if (!file) raise(errFileNotFound, nativePath(path));
    return *file;
}

// Claims the file for a new connection, refusing what the engine refuses between the connections
// of one program: a second connection beside an exclusive one, and an exclusive one beside any
// other. Another program's are kept out by the presence.
void claimFile(const os::FileId& key, const QString& path, AccessMode mode)
{
    if (mode == AccessMode::Exclusive) releaseKeptLookup(key);
    const QMutexLocker lock(&registryMutex);
    Holding& holding = registry()[key];
    if (holding.exclusive || (mode == AccessMode::Exclusive && holding.connections > 0))
        raise(mode == AccessMode::Exclusive ? errFileInUse : errOpenedExclusively, nativePath(path));
    ++holding.connections;
    holding.exclusive = mode == AccessMode::Exclusive;
}

void releaseFile(const os::FileId& key)
{
    const QMutexLocker lock(&registryMutex);
    auto it = registry().find(key);
    if (it == registry().end()) return;
    if (--it->connections > 0)
        it->exclusive = false;
    else
        registry().erase(it);
}

// The folder must exist before a file in it can be opened or created.
void requireFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) raise(errInvalidPath, nativePath(info.absolutePath()));
}

// Whether a connection of this process has the file open.
bool claimed(const os::FileId& key)
{
    const QMutexLocker lock(&registryMutex);
    const auto holding = registry().constFind(key);
    return holding != registry().cend() && holding->connections > 0;
}

// The name must lead to a regular file before anything opens it: a pipe would hold the open.
void requireFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) raise(errFileNotFound, nativePath(path));
}

const QByteArray& databaseHeader()
{
    static const auto* header = new QByteArray("SQLite format 3", 16);  // with its closing zero byte
    return *header;
}

// SQLite takes an empty or short file for an empty database, and a file of another kind fails
// only at its first read; the engine refuses both at once. A file the user may not read is
// said to be so, not to be missing. It is read through the presence's description where there is
// one; a file this process holds otherwise passed the check at its first open and is not opened
// beside its connections again: closing that descriptor would let go of the locks they hold, as a
// process's locks on a file go with any of its descriptors.
void requireDatabaseFile(const QString& path, const os::FileId& key, const os::Presence* presence)
{
    if (presence) {
        if (!startsAsDatabase(*presence)) raise(errUnrecognizedFormat, nativePath(path));
        return;
    }
    if (claimed(key)) return;
    QFile file;
    if (!os::openRegularFile(file, path)) raise(errOpenedExclusively, nativePath(path));
    if (!startsAsDatabase(file)) raise(errUnrecognizedFormat, nativePath(path));
}

// A write ended by a crash leaves its journal beside the file, and a read-only connection
// cannot roll it back ("read-only" at every read). A short read-write open rolls it back first,
// unless this process holds the file (then the journal belongs to a live transaction).
// Where the file cannot be written, the read-only open reports what stops it.
bool journalLeft(const QString& path)
{
    return QFileInfo(path + QLatin1String("-journal")).size() > 0 || QFileInfo(path + QLatin1String("-wal")).size() > 0;
}

void recoverInterruptedWrite(const QString& path)
{
    if (!journalLeft(path) || isFileHeld(path)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, connectionFlags | SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutMs);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

QString afterPrefix(const QString& message, const QString& prefix)
{
    QString rest = message.mid(prefix.size()).trimmed();
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot > 0 && rest.left(dot).compare(QLatin1String("main"), Qt::CaseInsensitive) == 0) rest = rest.mid(dot + 1);
    return rest;
}

[[noreturn]] void raiseGeneralError(const QString& message)
{
    const struct {
        const char* prefix;
        int number;
    } known[] = {
        {"no such table:", errNoSuchTable},
        {"no such column:", errTooFewParameters},
        {"duplicate column name:", errFieldDefinedTwice},
        // SQLite's own limits on how deep an expression or the parser may go
        {"Expression tree is too large", errQueryTooComplex},
        {"parser stack overflow", errQueryTooComplex},
    };
    for (const auto& entry : known) {
        if (message.startsWith(QLatin1String(entry.prefix)))
            raise(entry.number, afterPrefix(message, QLatin1String(entry.prefix)));
    }
    static const auto* tableExists = new QRegularExpression(QStringLiteral("^table (.*) already exists$"));
    const QRegularExpressionMatch match = tableExists->match(message);
    if (match.hasMatch()) raise(errTableExists, match.captured(1).remove(QLatin1Char('"')));
    throw vb::Error(errReserved, message);
}

}  // namespace

void throwSqliteError(sqlite3* db, int rc, const QString& path)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // A run-time error of one of our functions keeps its own number, whatever code SQLite
    // ended the statement with.
    if (const std::optional<vb::Error> fromFunction = functionError(message)) throw *fromFunction;
    switch (rc) {
    case SQLITE_CONSTRAINT_CHECK: raise(errFieldTooSmall);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: raise(errDuplicateValue);
    case SQLITE_CONSTRAINT_NOTNULL:
        raise(errRequiredField, afterPrefix(message, QStringLiteral("NOT NULL constraint failed:")));
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY: raise(errCouldNotLock);
    case SQLITE_LOCKED: raise(errCouldNotLock);
    case SQLITE_READONLY: raise(errReadOnly);
    case SQLITE_CORRUPT: raise(errCorrupt, nativePath(path));
    case SQLITE_NOTADB: raise(errUnrecognizedFormat, nativePath(path));
    case SQLITE_FULL: raise(errDiskFull);
    case SQLITE_IOERR: raise(errDiskOrNetwork);
    case SQLITE_CANTOPEN: raise(errFileNotFound, nativePath(path));
    case SQLITE_MISMATCH: raise(errTypeMismatchInCriteria);
    case SQLITE_NOMEM: vb::raise(7);
    default: raiseGeneralError(message);
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default: return QVariant();
    }
}

void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    switch (value.isValid() ? value.typeId() : QMetaType::UnknownType) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: rc = sqlite3_bind_null(statement, index); break;
    case QMetaType::Bool: rc = sqlite3_bind_int(statement, index, value.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: rc = sqlite3_bind_int64(statement, index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: rc = sqlite3_bind_double(statement, index, value.toDouble()); break;
    case QMetaType::QDate: rc = sqlite3_bind_double(statement, index, vb::toDateSerial(value.toDate())); break;
    case QMetaType::QDateTime: rc = sqlite3_bind_double(statement, index, vb::toDateSerial(value.toDateTime())); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(statement, index, bytes.constData(), quint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        // Bound up to its terminator, the copy SQLite keeps ends in one: the length check of a
        // text field then reads it as it is instead of copying it again. A text holding a zero
        // character is bound by its length so as to keep all of it.
        if (text.size() < std::numeric_limits<int>::max() && !text.contains('\0'))
            rc = sqlite3_bind_text(statement, index, text.constData(), -1, SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_text64(statement, index, text.constData(), quint64(text.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK) throwSqliteError(db, rc);
}

// ---- Statement -------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throwSqliteError(db, rc, QString::fromUtf8(sqlite3_db_filename(db, "main")));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), statement_(other.statement_)
{
    other.statement_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = other.db_;
        statement_ = other.statement_;
        other.statement_ = nullptr;
    }
    return *this;
}

void Statement::bind(int index, const QVariant& value)
{
    bindValue(db_, statement_, index, value);
}

void Statement::bindAll(const QVariantList& values)
{
    const int count = qMin(int(values.size()), sqlite3_bind_parameter_count(statement_));
    for (int i = 0; i < count; ++i) bind(i + 1, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(statement_);
    throwSqliteError(db_, rc, QString::fromUtf8(sqlite3_db_filename(db_, "main")));
}

void Statement::reset()
{
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

CachedStatement::CachedStatement(std::shared_ptr<StatementSlot> slot) : slot_(std::move(slot))
{
    slot_->lent = true;
}

CachedStatement::~CachedStatement()
{
    slot_->statement.reset();
    slot_->lent = false;
}

// ---- Connection ------------------------------------------------------------------------------

Connection::Connection(sqlite3* db, const QString& path, const os::FileId& file, AccessMode mode,
                       std::unique_ptr<os::Presence> presence)
    : db_(db), path_(path), file_(file), mode_(mode), presence_(std::move(presence)),
      lockWait_{std::chrono::milliseconds(busyTimeoutMs), {}, nativePath(path)}
{}

Connection::~Connection()
{
    close();
}

namespace {

// What a new connection has of the file before SQLite opens it: its presence, taken first (a
// program that holds the file while it replaces it is waited for before the file is looked at),
// and its place among this program's connections.
struct Claim {
    std::unique_ptr<os::Presence> presence;
    os::FileId file;
};

Claim claim(const OpenRequest& request, bool checkHeader)
{
    Claim claimed;
    if (request.present) claimed.presence = takePresence(request.path, request.mode);
    claimed.file = claimed.presence ? claimed.presence->file() : identityOf(request.path);
    if (checkHeader) requireDatabaseFile(request.path, claimed.file, claimed.presence.get());
    claimFile(claimed.file, request.path, request.mode);
    return claimed;
}

std::shared_ptr<Connection> openClaimed(const OpenRequest& request, Claim claimed, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(request.path).constData(), &db, connectionFlags | flags, nullptr);
    std::shared_ptr<Connection> connection(
        new Connection(db, request.path, claimed.file, request.mode, std::move(claimed.presence)));
    if (rc != SQLITE_OK) throwSqliteError(db, rc, request.path);
    return connection;
}

}  // namespace

std::shared_ptr<Connection> Connection::open(const OpenRequest& request)
{
    requireFolder(request.path);
    requireFile(request.path);
    if (request.mode == AccessMode::ReadOnly) recoverInterruptedWrite(request.path);
    std::shared_ptr<Connection> connection = openClaimed(
        request, claim(request, true), request.mode == AccessMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    connection->prepareForUse(request.writeAheadLog);
    if (request.ownIndexes) makeOwnIndexes(*connection);
    return connection;
}

std::shared_ptr<Connection> Connection::create(const OpenRequest& request, bool finnishCollation)
{
    requireFolder(request.path);
    QFile file(request.path);
    if (file.exists()) raise(errDatabaseExists);
    requireNameToMake(request.path);
    // Creating the empty file first claims the name atomically against another creator.
    bool made = false;
    try {
        made = os::createNewFile(request.path);
    } catch (const vb::Error&) {
    }
    if (!made) {
        if (file.exists()) raise(errDatabaseExists);
        raiseNotWritable(request.path);
    }
    noteMadeFile(request.path);

    OpenRequest shared = request;
    shared.mode = AccessMode::Shared;
    shared.present = true;
    std::shared_ptr<Connection> connection;
    try {
        connection = openClaimed(shared, claim(shared, false), SQLITE_OPEN_READWRITE);
        if (request.scratch) connection->keepAsScratch();
        // Writing the application id gives the file its header now, as the engine creates a
        // complete file at once.
        connection->run(QStringLiteral("PRAGMA application_id = %1").arg(finnishCollation ? finnishCollationMark : 0));
        connection->prepareForUse(request.writeAheadLog);
    } catch (const vb::Error&) {
        // A file left empty would pass for an existing database the next time.
        if (connection) connection->close();
        QFile::remove(request.path);
        throw;
    }
    return connection;
}

std::shared_ptr<Connection> Connection::openOrCreate(const OpenRequest& request)
{
    requireFolder(request.path);
    const QFileInfo info(request.path);
    // A link that leads nowhere is no missing file: the create would make a file where it leads.
    const bool missing = !info.exists() && !info.isSymLink();
    if (missing) {
        requireNameToMake(request.path);
        requireWritableFolder(request.path);
        // Without an exclusive create: a program that creates the file at the same moment gets the
        // same file, and the write lock decides which of the two makes its contents.
        if (os::createNewFile(request.path)) noteMadeFile(request.path);
    }
    requireFile(request.path);
    OpenRequest shared = request;
    shared.mode = AccessMode::Shared;
    shared.present = true;
    std::shared_ptr<Connection> connection =
        openClaimed(shared, claim(shared, QFileInfo(request.path).size() > 0), SQLITE_OPEN_READWRITE);
    if (request.scratch) connection->keepAsScratch();
    connection->prepareForUse(request.writeAheadLog);
    makeOwnIndexes(*connection);
    return connection;
}

void Connection::markAsCreated(bool finnishCollation)
{
    run(QStringLiteral("PRAGMA application_id = %1").arg(finnishCollation ? finnishCollationMark : 0));
    finnishCollation_ = finnishCollation;
}

std::shared_ptr<Connection> Connection::openForLookup(const QString& path)
{
    // Seen before the open: a file changed while it is opened is opened anew at the next look-up.
    const std::optional<FileState> file = stateOf(path);
    {
        const QMutexLocker lock(&keptMutex);
        if (kept().servesFor(path, file)) return kept().connection;
        kept() = {};
    }
    OpenRequest request;
    request.path = path;
    request.mode = AccessMode::ReadOnly;
    request.present = false;
    std::shared_ptr<Connection> connection = open(request);
    if (file) {
        const QMutexLocker lock(&keptMutex);
        kept() = {path, connection->file(), *file, changeCounterOf(connection->db()), connection};
    }
    return connection;
}

void Connection::closeKeptLookup()
{
    const QMutexLocker lock(&keptMutex);
    if (kept().connection.use_count() == 1) kept() = {};
}

void Connection::prepareForUse(bool writeAheadLog)
{
    if (isRememberedWorkFile(path_)) scratch_ = true;
    commitCounter_ = commitCounterFor(file_);
    prepareForViews(*this);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, waitForLock, &lockWait_);
    registerJetFunctions(db_);
    if (mode_ != AccessMode::ReadOnly) cacheVisitedPages();
    if (mode_ == AccessMode::Exclusive) run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));

    // Reading the header and the schema tells a foreign or damaged file, or another
    // program's exclusive lock, at once rather than at the first statement.
    Statement mark = prepare(QStringLiteral("PRAGMA application_id"));
    try {
        mark.step();
        finnishCollation_ = sqlite3_column_int(mark.get(), 0) == finnishCollationMark;
        mark.reset();
        run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // In exclusive locking mode the lock taken here is kept until the connection closes.
        if (mode_ == AccessMode::Exclusive) run(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
    } catch (const vb::Error& e) {
        if (e.number() == errCouldNotLock) raise(errOpenedExclusively, nativePath(path_));
        throw;
    }
    if (mode_ == AccessMode::ReadOnly) return;
    if (writeAheadLog) run(QStringLiteral("PRAGMA journal_mode = WAL"));
    else leaveWriteAheadLog();
    // A work file this run made is written again as it was made: a report run anew refills it.
    if (scratch_) keepAsScratch();
    // No view of any program holds an id of the file now.
    if (mode_ == AccessMode::Exclusive) dropAllForwards(*this);
}

// A write-ahead log needs memory shared by the programs on one machine, which a folder on a
// network drive does not give: a file left in that mode (by an earlier version, or another
// program) goes back to a rollback journal when it is next opened for writing. While another
// program still has it open it cannot; the next open tries again.
void Connection::leaveWriteAheadLog()
{
    Statement mode = prepare(QStringLiteral("PRAGMA journal_mode"));
    const bool logged = mode.step() && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(
                                           mode.get(), 0))).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    mode.reset();
    if (!logged) return;
    const BriefLockWait brief(*this);
    try {
        run(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (const vb::Error&) {
    }
}

sqlite3* Connection::db() const
{
    if (!db_) raise(errObjectClosed);
    return db_;
}

void Connection::close()
{
    if (!db_) return;
    // Statements of recordsets still open keep the handle alive until they are finalized;
    // those recordsets find the connection closed and refuse further use. A cached statement
    // lent at this moment is finalized when its lease ends.
    statements_.clear();
    for (const std::shared_ptr<StatementSlot>& slot : {begin_, commit_, schemaVersion_}) slot->statement = Statement();
    forgetSchema();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    releaseFile(file_);
    presence_.reset();
}

void Connection::run(const QString& sql) const
{
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    while (tail && *tail) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db(), tail, -1, &statement, &tail);
        if (rc != SQLITE_OK) throwSqliteError(db_, rc, path_);
        if (!statement) continue;
        do {
            rc = sqlite3_step(statement);
        } while (rc == SQLITE_ROW);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) throwSqliteError(db_, rc, path_);
    }
}

CachedStatement Connection::cached(const QString& sql) const
{
    std::shared_ptr<StatementSlot>* kept = statements_.find(sql);
    if (!kept) kept = &statements_.insert(sql, std::make_shared<StatementSlot>());
    return lend(*kept, sql);
}

CachedStatement Connection::lend(const std::shared_ptr<StatementSlot>& slot, const QString& sql) const
{
    // A statement prepared beside a lent one serves this use only.
    std::shared_ptr<StatementSlot> lent = slot->lent ? std::make_shared<StatementSlot>() : slot;
    if (!lent->statement.isValid()) lent->statement = prepare(sql);
    return CachedStatement(std::move(lent));
}

void Connection::runCached(const QString& sql) const
{
    const CachedStatement statement = cached(sql);
    while (statement->step()) {}
}

int Connection::schemaVersion() const
{
    const CachedStatement version = lend(schemaVersion_, QStringLiteral("PRAGMA main.schema_version"));
    version->step();
    return sqlite3_column_int(version->get(), 0);
}

SchemaCache& Connection::schemaCache() const
{
    if (versionSettled_) return schema_;
    const int version = schemaVersion();
    if (version != schema_.version) {
        forgetSchema();
        schema_.version = version;
    }
    versionSettled_ = inReadScope_;
    return schema_;
}

void Connection::rolledBack()
{
    ++rollbacks_;
    forgetSchema();
}

void Connection::forgetSchema() const
{
    schema_ = SchemaCache();
    versionSettled_ = false;
}

void Connection::beginReadScope()
{
    const CachedStatement begin = lend(begin_, QStringLiteral("BEGIN"));
    begin->step();
    inReadScope_ = true;
}

void Connection::endReadScope()
{
    inReadScope_ = false;
    versionSettled_ = false;
    try {
        // The scope only read the file and wrote scratch tables; a failure left nothing to keep.
        if (!sqlite3_get_autocommit(db_)) {
            const CachedStatement commit = lend(commit_, QStringLiteral("COMMIT"));
            commit->step();
        }
        detachPending();
    } catch (const vb::Error&) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        rolledBack();
    }
}

quint64 Connection::beginLevel(bool exclusive)
{
    if (levels_.empty()) exclusiveTransaction_ = exclusive;
    levels_.push_back(++lastLevel_);
    return lastLevel_;
}

void Connection::endLevel(quint64 level, bool committed)
{
    const auto at = std::find(levels_.begin(), levels_.end(), level);
    if (at == levels_.end()) return;
    levels_.erase(at, levels_.end());
    if (!committed) {
        while (!undos_.empty() && undos_.back().first >= level) {
            const std::function<void()> undo = std::move(undos_.back().second);
            undos_.pop_back();
            undo();
        }
    }
    if (levels_.empty()) {
        undos_.clear();
        exclusiveTransaction_ = false;
    }
}

void Connection::onRollback(std::function<void()> undo)
{
    if (!levels_.empty()) undos_.emplace_back(levels_.back(), std::move(undo));
}

bool Connection::readersKeptOut() const
{
    if (!(mode_ == AccessMode::Exclusive || (exclusiveTransaction_ && !levels_.empty()))) return false;
    const CachedStatement mode = cached(QStringLiteral("PRAGMA main.journal_mode"));
    mode->step();
    return mode->value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0;
}

bool Connection::othersPresent() const
{
    return os::isPresentElsewhere(nativePath(path_));
}

qint64 Connection::changeCount() const
{
    return sqlite3_total_changes64(db());
}

qint64 Connection::writeStamp() const
{
    return changeCount() + rollbacks_;
}

QString Connection::nextScratchName()
{
    return QStringLiteral("jet_scratch_%1").arg(++scratchCounter_);
}

// A work file is worth nothing after a crash and is made again by the next run, so its writes
// are not waited for and its rollback journal stays in memory: no journal file is made and
// removed for each of its transactions. A file attached to it keeps its own journal.
void Connection::keepAsScratch()
{
    scratch_ = true;
    rememberWorkFile(path_);
    run(QStringLiteral("PRAGMA synchronous = OFF"));
    run(QStringLiteral("PRAGMA main.journal_mode = MEMORY"));
}

void Connection::cacheVisitedPages()
{
    if (largeCache_) return;
    run(QStringLiteral("PRAGMA cache_size = -%1").arg(pageCacheKiB));
    largeCache_ = true;
}

void Connection::detachWhenPossible(const QString& alias)
{
    try {
        run(QStringLiteral("DETACH DATABASE %1").arg(quoteSqliteName(alias)));
        pendingDetach_.removeAll(alias);
    } catch (const vb::Error&) {
        if (!pendingDetach_.contains(alias)) pendingDetach_.append(alias);
    }
}

void Connection::detachPending()
{
    const QStringList aliases = pendingDetach_;
    for (const QString& alias : aliases) detachWhenPossible(alias);
}

ChecksLeftOut::ChecksLeftOut(Connection& connection, bool leaveOut) : connection_(leaveOut ? &connection : nullptr)
{
    if (connection_) connection_->run(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
}

ChecksLeftOut::~ChecksLeftOut()
{
    if (!connection_) return;
    if (sqlite3_exec(connection_->db(), "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        connection_->close();
}

ReadScope::ReadScope(Connection& connection)
{
    if (!sqlite3_get_autocommit(connection.db())) return;
    connection.beginReadScope();
    connection_ = &connection;
}

ReadScope::~ReadScope()
{
    if (connection_ && connection_->isOpen()) connection_->endReadScope();
}

BriefLockWait::BriefLockWait(Connection& connection) : connection_(connection), limit_(connection.lockWait_.limit)
{
    connection_.lockWait_.limit = std::chrono::milliseconds(briefLockWaitMs);
}

BriefLockWait::~BriefLockWait()
{
    connection_.lockWait_.limit = limit_;
}

void raiseNotWritable(const QString& path)
{
    const QString folder = nativePath(QFileInfo(path).absolutePath());
    throw vb::Error(70, vb::errorText(70) + QStringLiteral(": kansioon '%1' ei voi kirjoittaa.").arg(folder));
}

void requireWritableFolder(const QString& path)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable()) raiseNotWritable(path);
}

bool startsAsDatabase(QIODevice& file)
{
    return file.read(databaseHeader().size()) == databaseHeader();
}

bool startsAsDatabase(const os::Presence& presence)
{
    return presence.readStart(databaseHeader().size()) == databaseHeader();
}

bool isFileHeld(const QString& path)
{
    {
        const QMutexLocker lock(&registryMutex);
        // Resolving the path takes a look at each of its folders: not while nothing is held.
        if (registry().isEmpty()) return false;
    }
    const std::optional<os::FileId> file = os::fileIdOf(path);
    if (!file) return false;
    releaseKeptLookup(*file);
    return claimed(*file);
}

int connectionsOn(const os::FileId& file)
{
    const QMutexLocker lock(&registryMutex);
    return registry().value(file).connections;
}

bool isFileInUse(const QString& path)
{
    return isFileHeld(path) || os::isPresentElsewhere(nativePath(path));
}

std::unique_ptr<os::Presence> takeExclusiveUse(const QString& path)
{
    // No database is anything but a regular file: a folder, a pipe or a link that leads nowhere has
    // nothing to hold.
    const std::optional<os::FileId> file = os::fileIdOf(path);
    if (!file || !QFileInfo(path).isFile()) return nullptr;
    releaseKeptLookup(*file);
    try {
        return std::make_unique<os::Presence>(path, os::Presence::Kind::Exclusive, os::Presence::Use::Hold);
    } catch (const vb::Error& refused) {
        // Gone meanwhile: nothing to hold.
        if (refused.number() == 53) return nullptr;
        if (refused.number() == 75) raiseCouldNotLock(path);
        throw;
    }
}

void raiseCouldNotLock(const QString& path)
{
    throw vb::Error(errCouldNotLock, errorMessage(errCouldNotLock) + QStringLiteral(": ") + nativePath(path));
}

}  // namespace jet::detail
