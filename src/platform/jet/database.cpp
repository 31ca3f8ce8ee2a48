#include "platform/jet/database.h"
#include "platform/jet/changestamp.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/own_indexes.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/rowset.h"
#include "platform/jet/schema.h"
#include "platform/jet/trace.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/presence.h"
#include "platform/os/runlock.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <system_error>

namespace jet {

namespace {

detail::AccessMode accessMode(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Exclusive: return detail::AccessMode::Exclusive;
    case OpenMode::ReadOnly: return detail::AccessMode::ReadOnly;
    case OpenMode::Shared: break;
    }
    return detail::AccessMode::Shared;
}

// The byte of a database file that SQLite's writers lock before they write (its reserved lock).
constexpr qint64 reservedByte = 0x40000001;

// The reserved byte held by this program's hold of the file: no program of any kind has a write
// transaction on it or begins one meanwhile, so that its journal never goes from under it; a
// journal a crash left is no transaction's. Not waited for: error 70 naming the file while a
// program has one (unless a WholeFileHold of the step holds the byte already).
class EngineWritersOut {
public:
    explicit EngineWritersOut(const QString& path) : held_(os::nativePath(path), reservedByte, 1) {}

private:
    os::BytesHeld held_;
};

// What SQLite keeps beside a database file while it is in use, or after a crash, under the
// database's name and the ending.
const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};

// The database's own and those of SQLite's files beside it, each the form's name and its ending.
void removeOwnFiles(const QString& folder, const os::NameForm& form, const QString& name)
{
    os::removeOwnFile(folder, form, name);
    for (const char* suffix : companionSuffixes)
        os::removeOwnFile(folder, os::NameForm(form).text(QLatin1String(suffix)), name + QLatin1String(suffix));
}

// The journal or log of the database under the path, which must not be applied to another file put
// in its place.
void removeCompanions(const QString& path)
{
    const QFileInfo file(path);
    for (const char* suffix : companionSuffixes) {
        const QString name = file.fileName() + QLatin1String(suffix);
        os::removeOwnFile(file.absolutePath(), os::NameForm().text(name), name);
    }
}

void copyOrRefuse(const QString& path, const QString& copy)
{
    try {
        os::copyFile(path, copy, false);
    } catch (const vb::Error&) {
        vb::raise(70);
    }
}

// The names keepAs gave the file and its log, which are this call's own: gone, or left where they
// cannot be removed (the error that stopped the caller is the one to tell).
void forgetKept(const QString& kept)
{
    const QFileInfo file(kept);
    for (const QString& name : {file.fileName(), file.fileName() + QLatin1String("-wal")}) {
        try {
            os::removeOwnFile(file.absolutePath(), os::NameForm().text(name), name);
        } catch (const vb::Error&) {
        }
    }
}

// A hard link keeps the old file under the backup name without copying it; where the file
// system has none, a copy does.
void keepAs(const QString& path, const QString& backup)
{
    std::error_code error;
    std::filesystem::create_hard_link(QFile::encodeName(path).toStdString(), QFile::encodeName(backup).toStdString(),
                                      error);
    if (error) copyOrRefuse(path, backup);
    const QString wal = path + QLatin1String("-wal");
    if (!QFileInfo::exists(wal)) return;
    try {
        copyOrRefuse(wal, backup + QLatin1String("-wal"));
    } catch (const vb::Error&) {
        forgetKept(backup);
        throw;
    }
}

// A table made or given columns may now have what the layer's own indexes need.
bool changesTableLayout(Translation::Kind kind)
{
    return kind == Translation::Kind::CreateTable || kind == Translation::Kind::AlterTable
        || kind == Translation::Kind::SelectInto;
}

// A statement that deletes rows of a table that keeps the record of its row ids, which the
// delete may change (rowidentity.h).
bool deletesKeptRows(const detail::Connection& connection, const Translation& translation)
{
    return translation.kind == Translation::Kind::Action && detail::keepsRowIdentity(connection)
        && translation.statements.constFirst().startsWith(QLatin1String("DELETE "));
}

// Runs one statement of a translation, keeping the record of the row ids of the table it writes;
// the records it affected.
qint64 runKeepingRowIds(detail::Connection& connection, const Translation& translation, const QString& sql,
                      const QVariantList& parameters)
{
    const bool deletes = sql.startsWith(QLatin1String("DELETE ")) && detail::keepsRowIdentity(connection);
    const qint64 highestBefore = deletes ? detail::highestId(connection, translation.table) : 0;
    if (translation.kind == Translation::Kind::DropTable) detail::beforeDrop(connection, translation.table);
    const qint64 before = connection.changeCount();
    const detail::CachedStatement statement = connection.cached(sql);
    statement->bindAll(parameters);
    while (statement->step()) {}
    const qint64 affected = connection.changeCount() - before;
    if (sql.startsWith(QLatin1String("INSERT "))) detail::settleInsert(connection, translation.table, affected);
    if (deletes) detail::settleDelete(connection, translation.table, highestBefore);
    return affected;
}

Translation translated(detail::Connection& connection, const QString& jetSql)
{
    const detail::ReadScope scope(connection);
    return detail::translationOf(connection, jetSql).translation;
}

// Fields that may stand empty in every row, as a copy by field name leaves those the source lacks.
bool addableToRows(const QList<FieldDef>& fields)
{
    return std::none_of(fields.begin(), fields.end(), [](const FieldDef& field) { return field.required || field.counter; });
}

// Fields of names SQLite tells apart. A declaration written into sqlite_master is not checked as
// CREATE TABLE checks it: one naming a field twice would leave the file's schema unreadable.
bool eachNamedOnce(const QList<FieldDef>& fields)
{
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (fieldNamed(fields.first(i), fields[i].name)) return false;
    }
    return true;
}

// The table, declared with leading fields only, declared with all: the statement SQLite keeps of
// it becomes the one ADD COLUMN would leave, without ADD COLUMN's check of every row against all
// the table's constraints. A row holds no value for a field declared after it was written, which
// reads as empty; the fields added may all be empty (addableToRows), so each row meets them.
void declareAllFields(detail::Connection& connection, const QString& table, const QList<FieldDef>& fields)
{
    const int version = connection.schemaVersion();
    connection.run(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        detail::Statement declaration = connection.prepare(
            QStringLiteral("UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2"));
        declaration.bindAll({createTableSql(table, fields, connection.finnishCollation()), table});
        while (declaration.step()) {}
        // Makes every connection, this one too, read the declarations again.
        connection.run(QStringLiteral("PRAGMA main.schema_version = %1").arg(version + 1));
    } catch (const vb::Error&) {
        connection.run(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    connection.run(QStringLiteral("PRAGMA writable_schema = OFF"));
}

// A source declared exactly as the layer declares the leading fields holds their records as they
// stand. SQLite then copies the records whole, and the entries of the layer's indexes in their
// order, without reading a value or sorting again; the other fields are added after. Nothing when
// the source is declared in any other way.
std::optional<qint64> takeRecordsWhole(detail::Connection& connection, const QString& table,
                                       const QList<FieldDef>& fields, const QString& file, const QString& sourceTable)
{
    const Translation reading = translated(
        connection, QStringLiteral("SELECT * FROM %1 IN %2").arg(quoteIdentifier(sourceTable), quoteText(file)));
    const detail::AttachedFiles attached(connection, reading.attachments);
    const QString& alias = reading.attachments.constFirst().alias;
    const std::optional<QString> source = detail::findTableIn(connection, sourceTable, alias);
    const bool collation = connection.finnishCollation();
    const std::optional<qsizetype> leading =
        source ? detail::leadingFieldsDeclared(connection, alias, *source, fields, collation) : std::nullopt;
    if (!leading || !addableToRows(fields.sliced(*leading)) || !eachNamedOnce(fields)) return std::nullopt;
    connection.run(createTableSql(table, fields.first(*leading), collation));
    // Before the rows: from a source with the same index SQLite takes its entries in their order
    // with the records; from one without, it fills the index row by row.
    detail::makeOwnIndexes(connection, table);
    const qint64 before = connection.changeCount();
    // The rows held to these checks in the source, and the added fields are empty in every row.
    const detail::ChecksLeftOut unchecked(connection, true);
    connection.run(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%3")
                       .arg(quoteSqliteName(table), quoteSqliteName(alias), quoteSqliteName(*source)));
    const qint64 rows = connection.changeCount() - before;
    if (*leading < fields.size()) declareAllFields(connection, table, fields);
    return rows;
}

// The rows into a table of the fields by field name, each text measured unless the source's
// declaration already holds it to its field's size.
qint64 fillByFieldName(detail::Connection& connection, const QString& table, const QList<FieldDef>& fields,
                       const QString& file, const QString& sourceTable)
{
    connection.run(createTableSql(table, fields, connection.finnishCollation()));
    const QString fill = QStringLiteral("INSERT INTO %1 SELECT * FROM %2 IN %3")
                             .arg(quoteIdentifier(table), quoteIdentifier(sourceTable), quoteText(file));
    detail::StatementTrace trace(fill);
    const Translation translation = translated(connection, fill);
    trace.translatedTo(translation.statements);
    const detail::AttachedFiles attached(connection, translation.attachments);
    const qint64 before = connection.changeCount();
    // Read in this transaction, the source's declaration holds for the rows copied.
    const bool fit =
        detail::textsFitFields(connection, translation.attachments.constFirst().alias, sourceTable, fields);
    const detail::ChecksLeftOut unchecked(connection, fit);
    // Not kept in the connection's cache: compiled for this run only.
    for (const QString& sql : translation.statements) {
        detail::Statement statement = connection.prepare(sql);
        while (statement.step()) {}
    }
    return connection.changeCount() - before;
}

}  // namespace

Database::Database(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection)) {}

Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

Database Database::create(const QString& path, const CreateOptions& options)
{
    detail::OpenRequest request;
    request.path = path;
    request.writeAheadLog = options.writeAheadLog;
    request.scratch = options.scratch;
    return Database(detail::Connection::create(request, options.finnishCollation));
}

Database Database::open(const QString& path, OpenMode mode, bool writeAheadLog)
{
    detail::OpenRequest request;
    request.path = path;
    request.mode = accessMode(mode);
    request.writeAheadLog = writeAheadLog;
    return Database(detail::Connection::open(request));
}

namespace {

bool hasName(const QFileInfo& place)
{
    return place.exists() || place.isSymLink();
}

// Builds the file in a work folder of this run beside its place and puts it there unless another
// program was first.
bool buildAndPlace(const QFileInfo& place, const CreateOptions& options, const Database::Build& build)
{
    if (!place.absoluteDir().exists()) raise(errInvalidPath, QDir::toNativeSeparators(place.absolutePath()));
    requireNameToMake(place.filePath());
    if (Database::whenMissing()) Database::whenMissing()(place.filePath());
    const std::unique_ptr<os::WorkFolder> work = workFolderBeside(place.filePath());
    const QString built = QDir(work->path()).filePath(place.fileName());
    Database database = Database::create(built, options);
    build(database);
    database.close();
    return os::placeWithoutReplacing(built, place.filePath());
}

}  // namespace

bool Database::createWhole(const QString& path, const CreateOptions& options, const Build& build)
{
    const QFileInfo place(path);
    if (hasName(place)) raise(errDatabaseExists, QDir::toNativeSeparators(path));
    return buildAndPlace(place, options, build);
}

Database Database::openOrCreate(const QString& path, const CreateOptions& options, const Build& build)
{
    const QFileInfo place(path);
    if (!hasName(place)) buildAndPlace(place, options, build);
    detail::OpenRequest request;
    request.path = path;
    request.writeAheadLog = options.writeAheadLog;
    request.scratch = options.scratch;
    Database database(detail::Connection::openOrCreate(request));
    if (!database.tableNames().isEmpty()) return database;
    Transaction making(database, Transaction::Mode::Immediate);
    if (database.tableNames().isEmpty()) {
        database.connection()->markAsCreated(options.finnishCollation);
        build(database);
    }
    making.commit();
    return database;
}

std::function<void(const QString& path)>& Database::whenMissing()
{
    static auto* hook = new platform::Resettable<std::function<void(const QString& path)>>;
    return **hook;
}

Database Database::openForLookup(const QString& path)
{
    return Database(detail::Connection::openForLookup(path));
}

Database Database::of(const Recordset& recordset)
{
    return Database(recordset.connection());
}

void Database::closeKeptLookup()
{
    detail::Connection::closeKeptLookup();
}

bool Database::isOpen() const
{
    return connection_ && connection_->isOpen();
}

bool Database::isFileAt(const QString& path) const
{
    const std::optional<os::FileId> file = os::fileIdOf(path);
    return isOpen() && file && *file == connection_->file();
}

void Database::close()
{
    if (connection_) connection_->close();
    connection_.reset();
}

const std::shared_ptr<detail::Connection>& Database::connection() const
{
    if (!isOpen()) raise(errObjectClosed);
    return connection_;
}

QString Database::path() const
{
    return connection()->path();
}

bool Database::finnishCollation() const
{
    return connection()->finnishCollation();
}

qint64 Database::execute(const QString& jetSql, const QVariantList& parameters)
{
    detail::Connection& connection = *this->connection();
    detail::StatementTrace trace(jetSql);
    const Translation translation = translated(connection, jetSql);
    trace.translatedTo(translation.statements);
    if (translation.kind == Translation::Kind::Query) raise(errCannotExecuteSelect);
    requireParameters(translation, parameters);
    const detail::AttachedFiles attached(connection, translation.attachments);
    // A statement the translation splits in several runs whole or not at all. One run inside a
    // transaction is that already: SQLite undoes a failed statement, so it needs no savepoint of
    // its own (a routine running a statement for each of many rows would pay for two); but a
    // delete may move the table's new highest row as well.
    const bool oneRunInTransaction = translation.statements.size() == 1 && !changesTableLayout(translation.kind)
        && !deletesKeptRows(connection, translation) && !sqlite3_get_autocommit(connection.db());
    // The write lock is taken before anything is read, so that the statement waits its turn.
    std::optional<Transaction> whole;
    if (!oneRunInTransaction) whole.emplace(connection_, Transaction::Mode::Immediate);
    qint64 affected = 0;
    for (const QString& sql : translation.statements) affected += runKeepingRowIds(connection, translation, sql, parameters);
    if (changesTableLayout(translation.kind)) detail::makeOwnIndexes(connection, translation.table);
    if (whole) whole->commit();
    return affected;
}

void Database::putInOrder(const QString& table, const QString& orderBy)
{
    detail::Connection& connection = *this->connection();
    const QString stored = storedTableName(table);
    // Nobody reads the table while its rows move: no other program then holds the old ids, and the
    // move needs no forwards in the file unless one has the file open.
    Transaction whole(connection_, Transaction::Mode::Exclusive);
    detail::Recipe order;
    order.source = QStringLiteral("SELECT * FROM %1 %2").arg(quoteIdentifier(stored), orderBy);
    order.type = RecordsetType::Dynaset;
    const std::shared_ptr<detail::RowSet> rows = detail::buildRows(connection_, order);
    // Only a set of the table's own rows knows their ids.
    if (!rows->source()->updatable) raise(errInvalidOperation);
    // A counter's values are the table order and the records' own numbers.
    if (detail::renumber(connection, stored, rows->visibleKeys(), 0) == 0 && rows->size() > 0) raise(errInvalidOperation);
    whole.commit();
}

std::shared_ptr<Recordset> Database::openRecordset(const QString& tableOrSql, RecordsetType type,
                                                   const QVariantList& parameters)
{
    return openRecordsetOn(connection(), tableOrSql, type, parameters);
}

std::optional<double> Database::largestNumber(const QString& table, const QString& field) const
{
    return detail::largestNumber(*connection(), table, field);
}

namespace {

qint64 othersWriteStampOf(const detail::Connection& connection)
{
    const detail::CachedStatement version = connection.cached(QStringLiteral("PRAGMA data_version"));
    version->step();
    return sqlite3_column_int64(version->get(), 0);
}

}  // namespace

qint64 Database::othersWriteStamp() const
{
    return othersWriteStampOf(*connection());
}

std::pair<qint64, qint64> changeStamp(const Recordset& rs)
{
    const detail::Connection& connection = *rs.connection();
    return {connection.writeStamp(), othersWriteStampOf(connection)};
}

std::shared_ptr<Recordset> Database::openForAdding(const QString& table)
{
    return openRecordset(QStringLiteral("SELECT * FROM %1 WHERE False").arg(quotedTable(table)),
                         RecordsetType::Dynaset);
}

QStringList Database::tableNames(bool includeSystemTables) const
{
    return detail::tablesOf(*connection(), QStringLiteral("main"), includeSystemTables);
}

std::optional<SchemaInfo::Table> Database::findTable(const QString& table, const QString& file) const
{
    return detail::ConnectionSchema(*connection()).findTable(table, file);
}

QString Database::storedTableName(const QString& table) const
{
    const std::optional<QString> stored = detail::findTableIn(*connection(), table);
    if (!stored) raise(errNoSuchTable, table);
    return *stored;
}

QString Database::quotedTable(const QString& table) const
{
    return quoteIdentifier(storedTableName(table));
}

bool Database::hasIndex(const QString& name) const
{
    detail::Statement indexes =
        connection()->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    const detail::StatementRun run(indexes);
    while (indexes.step()) {
        const QString stored = indexes.value(0).toString();
        if (!isOwnIndexName(stored) && stored.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString Database::quotedField(const QString& table, const QString& field) const
{
    const std::optional<FieldDef> definition = fieldNamed(fields(table), field);
    if (!definition) raise(errItemNotFound, field);
    return quoteIdentifier(definition->name);
}

QList<FieldDef> Database::fields(const QString& table) const
{
    const std::optional<QList<FieldDef>> found = detail::fieldsOf(*connection(), table);
    if (!found) raise(errNoSuchTable, table);
    return *found;
}

void Database::createTable(const QString& table, const QList<FieldDef>& fields)
{
    if (fields.isEmpty()) raise(errNoFieldDefined);
    if (hasTable(table)) raise(errTableExists, table);
    connection()->run(createTableSql(table, fields, finnishCollation()));
    detail::makeOwnIndexes(*connection(), table);
}

qint64 Database::createTableFrom(const QString& table, const QList<FieldDef>& fields, const QString& file,
                                 const QString& sourceTable)
{
    if (fields.isEmpty()) raise(errNoFieldDefined);
    if (hasTable(table)) raise(errTableExists, table);
    detail::Connection& connection = *this->connection();
    Transaction whole(connection_, Transaction::Mode::Immediate);
    const std::optional<qint64> taken = takeRecordsWhole(connection, table, fields, file, sourceTable);
    const qint64 rows = taken ? *taken : fillByFieldName(connection, table, fields, file, sourceTable);
    detail::settleInsert(connection, table, rows);
    // Made whole from the rows, not kept up to date row by row.
    detail::makeOwnIndexes(connection, table);
    whole.commit();
    return rows;
}

void Database::appendField(const QString& table, const FieldDef& field)
{
    connection()->run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(quoteSqliteName(storedTableName(table)), columnDeclaration(field, finnishCollation())));
    detail::makeOwnIndexes(*connection(), table);
}

std::optional<QList<FieldDef>> Database::tableFields(const QString& table, const QString& attachedAlias) const
{
    return detail::ConnectionSchema(*connection()).tableFields(table, attachedAlias);
}

ExclusiveUse::ExclusiveUse(const QString& path) : held_(detail::takeExclusiveUse(os::nativePath(path))) {}

ExclusiveUse::~ExclusiveUse() = default;

bool ExclusiveUse::holdsDatabase() const
{
    return held_ && detail::startsAsDatabase(*held_);
}

WholeFileHold::WholeFileHold(const QString& path) : use_(path)
{
    if (use_.holdsDatabase()) writers_ = std::make_unique<os::BytesHeld>(os::nativePath(path), reservedByte, 1, true);
}

WholeFileHold::~WholeFileHold() = default;

namespace {

// A database goes only while no program has it open, and none opens it until it is gone.
template <class Remove>
void removeUnused(const QString& path, Remove&& remove)
{
    if (!QFileInfo(path).isFile()) return remove();
    const ExclusiveUse use(path);
    refuseHeldFile(path);
    // A program of another kind in a transaction refuses the removal; the os layer's removal then
    // meets any that comes in by its own lock of the file.
    { const EngineWritersOut writers(path); }
    remove();
}

}  // namespace

void removeOwnDatabaseFile(const QString& folder, const os::NameForm& form, const QString& name)
{
    const QString path = QDir(os::nativePath(folder)).filePath(name);
    refuseHeldFile(path);
    requireNameToRemove(path);
    removeUnused(path, [&] {
        forgetMadeFile(path);
        removeOwnFiles(folder, form, name);
    });
}

void removeChosenDatabaseFile(const QString& path)
{
    refuseHeldFile(path);
    removeUnused(path, [&] {
        forgetMadeFile(path);
        if (hasName(QFileInfo(path))) os::removeChosenFile(path);
        for (const char* suffix : companionSuffixes)
            if (hasName(QFileInfo(path + QLatin1String(suffix)))) os::removeChosenFile(path + QLatin1String(suffix));
    });
}

void refuseHeldFile(const QString& path)
{
    if (detail::isFileHeld(path))
        vb::raise(70, vb::errorText(70) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
    const os::Elsewhere found = os::presenceElsewhere(os::nativePath(path));
    if (found != os::Elsewhere::None) os::raisePresent(os::nativePath(path), found);
}

bool isCompanionFile(const QString& path)
{
    for (const char* suffix : companionSuffixes) {
        const QLatin1String ending(suffix);
        if (path.endsWith(ending) && QFileInfo::exists(path.chopped(ending.size()))) return true;
    }
    return false;
}

bool isDatabaseFile(const QString& path)
{
    // A file this process holds is one, and a descriptor of our own closed again would drop the
    // locks its connections hold.
    if (detail::isFileHeld(path)) return true;
    QFile file;
    return os::openRegularFile(file, path) && detail::startsAsDatabase(file);
}

namespace {

void refuseReplacing(const QString& path, const QString& replacement)
{
    refuseHeldFile(path);
    refuseHeldFile(replacement);
    requireNameToMake(path);
    requireNameToRemove(replacement);
    if (!QFileInfo::exists(replacement)) vb::raise(53);
}

void putInPlace(const QString& path, const QString& replacement)
{
    const EngineWritersOut writers(path);
    // The old file's journal or log must not be applied to the new file.
    removeCompanions(path);
    forgetMadeFile(replacement);
    os::replaceFile(replacement, path);
}

}  // namespace

bool placeDatabaseUnlessChanged(const QString& path, const QString& replacement, const os::FileSeen& seen)
{
    if (os::beforePlacing()) os::beforePlacing()(path);
    const ExclusiveUse use(path);
    refuseHeldFile(path);
    os::flushToDisk(replacement);
    // A program of another kind in a transaction refuses the placing. From here on the os layer's
    // lock of the file's bytes, which SQLite's locks meet, keeps every other out while the earlier
    // file's journal goes.
    { const EngineWritersOut writers(path); }
    const bool placed = os::placeUnlessChanged(replacement, path, seen, [&] { removeCompanions(path); });
    if (placed) forgetMadeFile(replacement);
    return placed;
}

void replaceDatabaseFileCached(const QString& path, const QString& replacement)
{
    const ExclusiveUse use(path);
    refuseReplacing(path, replacement);
    putInPlace(path, replacement);
}

QString replaceDatabaseFile(const QString& path, const QString& replacement, bool keepBackup)
{
    const ExclusiveUse use(path);
    refuseReplacing(path, replacement);
    os::flushToDisk(replacement);
    QString backup;
    if (keepBackup && QFileInfo::exists(path)) {
        const QString free = freeBackupName(path);
        requireNameToMake(free);
        keepAs(path, free);
        backup = free;
    }
    try {
        putInPlace(path, replacement);
    } catch (const vb::Error&) {
        // The database stays as it was, and nothing of the refused replacement is left beside it:
        // the backup is this call's own name for the file.
        if (!backup.isEmpty()) forgetKept(backup);
        throw;
    }
    return backup;
}

void keepDatabaseAs(const QString& path, const QString& kept)
{
    const ExclusiveUse use(path);
    refuseHeldFile(path);
    requireNameToMake(kept);
    keepAs(path, kept);
}

}  // namespace jet
