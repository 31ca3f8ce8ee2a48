#include "platform/jet/rowidentity.h"

#include "platform/jet/schema.h"
#include "platform/jet/types.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <sys/stat.h>

namespace jet {

namespace {

// Moves on whenever a caller knows another workstation may have written meanwhile, and whenever
// the program's event loop wakes: a user's click or key comes after whatever another workstation
// committed while the program waited, so that what it acts on is read after that.
std::atomic<quint64> lookEpoch{1};

void followEventLoop()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return;
    static QPointer<QAbstractEventDispatcher> followed;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread());
    if (!dispatcher || followed == dispatcher) return;
    followed = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] { lookEpoch.fetch_add(1); });
}

}  // namespace

void lookAgainAtNextRead()
{
    lookEpoch.fetch_add(1);
}

namespace detail {

namespace {

const QLatin1String ownPrefix("jet_own_");
// Per table (its stored name folded to one case): the highest id it has given, where that is more
// than the ids present show (a table left empty, a row moved up), and the count of its moves.
const QLatin1String tablesTable("jet_own_rowid_tables");
// Per table and old id, the id the row has now and the move that set it.
const QLatin1String movesTable("jet_own_rowid_moves");

QString tableKey(const QString& table)
{
    return table.toCaseFolded();
}

bool hasOwnTables(const Connection& connection)
{
    SchemaCache& cache = connection.schemaCache();
    if (!cache.ownRowTables) {
        const CachedStatement statement =
            connection.cached(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?1"));
        statement->bindAll({QString(movesTable)});
        statement->step();
        cache.ownRowTables = sqlite3_column_int(statement->get(), 0) > 0;
    }
    return *cache.ownRowTables;
}

void makeOwnTables(Connection& connection)
{
    if (hasOwnTables(connection)) return;
    connection.run(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS main.jet_own_rowid_tables (tbl TEXT PRIMARY KEY, high INTEGER NOT NULL, "
        "moves INTEGER NOT NULL) WITHOUT ROWID; "
        "CREATE TABLE IF NOT EXISTS main.jet_own_rowid_moves (tbl TEXT NOT NULL, old INTEGER NOT NULL, "
        "new INTEGER NOT NULL, move INTEGER NOT NULL, PRIMARY KEY (tbl, old)) WITHOUT ROWID; "
        "CREATE INDEX IF NOT EXISTS main.jet_own_rowid_moves_new ON jet_own_rowid_moves (tbl, new); "
        "CREATE INDEX IF NOT EXISTS main.jet_own_rowid_moves_move ON jet_own_rowid_moves (tbl, move)"));
    connection.schemaCache().ownRowTables = true;
}

// Whether the table's ids are a counter field's values, which SQLite never gives twice and which
// are no layer's to change.
bool idIsCounter(const Connection& connection, const QString& table)
{
    const std::optional<QList<FieldDef>> fields = fieldsOf(connection, table);
    return fields && std::any_of(fields->cbegin(), fields->cend(), [](const FieldDef& field) { return field.counter; });
}

bool keepsFor(const Connection& connection, const QString& table)
{
    return keepsRowIdentity(connection) && !idIsCounter(connection, table);
}

QString mainTable(const QString& table)
{
    return QStringLiteral("main.") + quoteSqliteName(table);
}

qint64 scalar(const Connection& connection, const QString& sql, const QVariantList& values)
{
    const CachedStatement statement = connection.cached(sql);
    statement->bindAll(values);
    return statement->step() ? sqlite3_column_int64(statement->get(), 0) : 0;
}

qint64 recordedHigh(const Connection& connection, const QString& table)
{
    if (!hasOwnTables(connection)) return 0;
    return scalar(connection, QStringLiteral("SELECT high FROM main.jet_own_rowid_tables WHERE tbl = ?1"),
                  {tableKey(table)});
}

// The highest id the table has given: the one present, or the one it kept when more.
qint64 highestGiven(const Connection& connection, const QString& table)
{
    return std::max(highestId(connection, table), recordedHigh(connection, table));
}

void recordHigh(Connection& connection, const QString& table, qint64 high)
{
    makeOwnTables(connection);
    const CachedStatement statement = connection.cached(QStringLiteral(
        "INSERT INTO main.jet_own_rowid_tables (tbl, high, moves) VALUES (?1, ?2, 0) "
        "ON CONFLICT (tbl) DO UPDATE SET high = max(high, excluded.high)"));
    statement->bindAll({tableKey(table), high});
    statement->step();
}

qint64 nextMove(Connection& connection, const QString& table)
{
    const CachedStatement statement = connection.cached(QStringLiteral(
        "INSERT INTO main.jet_own_rowid_tables (tbl, high, moves) VALUES (?1, 0, 1) "
        "ON CONFLICT (tbl) DO UPDATE SET moves = moves + 1 RETURNING moves"));
    statement->bindAll({tableKey(table)});
    statement->step();
    const qint64 move = sqlite3_column_int64(statement->get(), 0);
    while (statement->step()) {}
    return move;
}

// A temporary table of old ids and their new ones, dropped when the scope ends.
class IdMap {
public:
    explicit IdMap(Connection& connection) : connection_(connection), name_(connection.nextScratchName())
    {
        connection_.run(QStringLiteral("CREATE TEMP TABLE %1 (o INTEGER PRIMARY KEY, n INTEGER NOT NULL)").arg(name()));
    }
    ~IdMap()
    {
        if (!connection_.isOpen()) return;
        const QByteArray drop = "DROP TABLE IF EXISTS temp." + name().toUtf8();
        sqlite3_exec(connection_.db(), drop.constData(), nullptr, nullptr, nullptr);
    }
    IdMap(const IdMap&) = delete;
    IdMap& operator=(const IdMap&) = delete;

    QString name() const { return quoteSqliteName(name_); }
    void fill(const std::vector<qint64>& ids, qint64 first)
    {
        Statement insert = connection_.prepare(QStringLiteral("INSERT INTO temp.%1 VALUES (?1, ?2)").arg(name()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const StatementRun run(insert);
            sqlite3_bind_int64(insert.get(), 1, ids[i]);
            sqlite3_bind_int64(insert.get(), 2, first + qint64(i));
            insert.step();
        }
    }

private:
    Connection& connection_;
    QString name_;
};

// The forwards that led to the moved ids lead to their new ones, so that any old id is one step
// from the row's id now; then each moved id is forwarded.
void forwardMoved(Connection& connection, const QString& table, const IdMap& map, qint64 move)
{
    makeOwnTables(connection);
    const QString key = tableKey(table);
    Statement chained = connection.prepare(
        QStringLiteral("UPDATE main.jet_own_rowid_moves SET new = (SELECT n FROM temp.%1 WHERE o = new), move = ?1 "
                       "WHERE tbl = ?2 AND new IN (SELECT o FROM temp.%1)")
            .arg(map.name()));
    chained.bindAll({move, key});
    while (chained.step()) {}
    Statement added = connection.prepare(
        QStringLiteral("INSERT INTO main.jet_own_rowid_moves (tbl, old, new, move) SELECT ?1, o, n, ?2 FROM temp.%1")
            .arg(map.name()));
    added.bindAll({key, move});
    while (added.step()) {}
}

bool rowExists(const Connection& connection, const QString& qualifiedTable, qint64 id)
{
    return scalar(connection, QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ?1").arg(qualifiedTable), {id}) > 0;
}

}  // namespace

namespace {

// The file at the path as its device and inode, which a file put in its place does not keep.
std::pair<quint64, quint64> fileAt(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {0, 0};
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

QMutex workFilesMutex;
QHash<QString, std::pair<quint64, quint64>>& workFiles()
{
    static auto* files = new QHash<QString, std::pair<quint64, quint64>>;
    return *files;
}

}  // namespace

void rememberWorkFile(const QString& path)
{
    const QMutexLocker lock(&workFilesMutex);
    workFiles().insert(path, fileAt(path));
}

bool isRememberedWorkFile(const QString& path)
{
    const QMutexLocker lock(&workFilesMutex);
    const auto file = workFiles().constFind(path);
    return file != workFiles().cend() && file->second != 0 && *file == fileAt(path);
}

bool isOwnTableName(const QString& name)
{
    return name.startsWith(ownPrefix, Qt::CaseInsensitive);
}

bool keepsRowIdentity(const Connection& connection)
{
    return connection.finnishCollation() && !connection.readOnly() && !connection.isScratch();
}

std::shared_ptr<std::atomic<quint64>> commitCounterFor(const os::FileId& file)
{
    static QMutex mutex;
    // Never destroyed: connections held in program-wide values close in the exit handlers.
    static auto* counters = new QHash<os::FileId, std::weak_ptr<std::atomic<quint64>>>;
    const QMutexLocker lock(&mutex);
    std::shared_ptr<std::atomic<quint64>> counter = counters->value(file).lock();
    if (!counter) {
        counter = std::make_shared<std::atomic<quint64>>(0);
        counters->insert(file, counter);
    }
    return counter;
}

void countCommitsOf(Connection& connection)
{
    // Only a transaction that wrote the main file counts: one that filled a scratch table leaves
    // every view's rows as they were.
    sqlite3_commit_hook(
        connection.db(),
        [](void* context) {
            auto* connection = static_cast<Connection*>(context);
            if (sqlite3_txn_state(connection->db(), "main") == SQLITE_TXN_WRITE) connection->commitCounter()->fetch_add(1);
            return 0;
        },
        &connection);
}

ViewStamp viewStamp(Connection& connection, Look look)
{
    OthersLook& last = connection.othersLook();
    const auto now = std::chrono::steady_clock::now();
    const quint64 epoch = lookEpoch.load();
    // Inside a transaction the look takes no lock, and it comes before the transaction's first read.
    const bool due = look == Look::Now || !sqlite3_get_autocommit(connection.db()) || last.version < 0
        || last.epoch != epoch || now - last.at >= lookPause;
    if (look != Look::Kept && due) {
        // The first look starts the following, before which every read looks.
        followEventLoop();
        const CachedStatement version = connection.cached(QStringLiteral("PRAGMA main.data_version"));
        version->step();
        last = {sqlite3_column_int64(version->get(), 0), now, epoch};
    }
    return {connection.writeStamp(), connection.commitCounter()->load(), last.version};
}

qint64 movesOf(Connection& connection, const QString& table)
{
    if (!connection.finnishCollation() || !hasOwnTables(connection)) return 0;
    return scalar(connection, QStringLiteral("SELECT moves FROM main.jet_own_rowid_tables WHERE tbl = ?1"),
                  {tableKey(table)});
}

std::vector<std::pair<qint64, qint64>> movesAfter(Connection& connection, const QString& table, qint64 since)
{
    std::vector<std::pair<qint64, qint64>> forwards;
    if (!connection.finnishCollation() || !hasOwnTables(connection)) return forwards;
    const CachedStatement statement = connection.cached(
        QStringLiteral("SELECT old, new FROM main.jet_own_rowid_moves WHERE tbl = ?1 AND move > ?2"));
    statement->bindAll({tableKey(table), since});
    while (statement->step())
        forwards.emplace_back(sqlite3_column_int64(statement->get(), 0), sqlite3_column_int64(statement->get(), 1));
    return forwards;
}

qint64 currentId(Connection& connection, const QString& table, qint64 id)
{
    if (!connection.finnishCollation() || !hasOwnTables(connection)) return id;
    const CachedStatement statement =
        connection.cached(QStringLiteral("SELECT new FROM main.jet_own_rowid_moves WHERE tbl = ?1 AND old = ?2"));
    statement->bindAll({tableKey(table), id});
    return statement->step() ? sqlite3_column_int64(statement->get(), 0) : id;
}

void forgetMovedIds(const Connection& file)
{
    if (!hasOwnTables(file)) return;
    file.run(QStringLiteral("DROP TABLE main.jet_own_rowid_moves; DROP TABLE main.jet_own_rowid_tables"));
}

void forgetMovedIds(const QString& compacted)
{
    const std::shared_ptr<Connection> file = Connection::open({compacted, AccessMode::Shared, false});
    if (!hasOwnTables(*file)) return;
    forgetMovedIds(*file);
    file->run(QStringLiteral("VACUUM"));
}

qint64 highestId(const Connection& connection, const QString& table)
{
    return scalar(connection, QStringLiteral("SELECT max(rowid) FROM %1").arg(mainTable(table)), {});
}

qint64 settleInsert(Connection& connection, const QString& table, qint64 rows)
{
    // Rows put into a table that had any take ids after its highest, which was the highest given.
    if (rows <= 0 || sqlite3_last_insert_rowid(connection.db()) != rows || !keepsFor(connection, table)) return 0;
    const qint64 high = recordedHigh(connection, table);
    if (high <= 0) return 0;
    // Through negative ids, which no row has, so that no id is taken twice on the way.
    const QString name = mainTable(table);
    Statement away = connection.prepare(QStringLiteral("UPDATE %1 SET rowid = -rowid WHERE rowid BETWEEN 1 AND ?1").arg(name));
    away.bindAll({rows});
    while (away.step()) {}
    Statement above = connection.prepare(QStringLiteral("UPDATE %1 SET rowid = ?1 - rowid WHERE rowid < 0").arg(name));
    above.bindAll({high});
    while (above.step()) {}
    return high;
}

void settleDelete(Connection& connection, const QString& table, qint64 highestBefore)
{
    if (highestBefore <= 0 || !keepsFor(connection, table)) return;
    const qint64 highest = highestId(connection, table);
    if (highest >= highestBefore) return;
    recordHigh(connection, table, highestBefore);
    if (highest > 0) renumber(connection, table, {highest}, 0);
}

void beforeDrop(Connection& connection, const QString& table)
{
    if (!keepsFor(connection, table)) return;
    const qint64 high = highestGiven(connection, table);
    if (high > 0) recordHigh(connection, table, high);
    // The old ids lead nowhere in a table made anew under the name, whose ids start above them.
    if (!hasOwnTables(connection)) return;
    const CachedStatement forget =
        connection.cached(QStringLiteral("DELETE FROM main.jet_own_rowid_moves WHERE tbl = ?1"));
    forget->bindAll({tableKey(table)});
    while (forget->step()) {}
}

qint64 renumber(Connection& connection, const QString& table, const std::vector<qint64>& ids, int gap)
{
    if (idIsCounter(connection, table)) return 0;
    // A file without the record (a run's work file) moves its rows all the same, above its highest.
    const bool keeps = keepsRowIdentity(connection);
    if (keeps) makeOwnTables(connection);
    const qint64 first = (keeps ? highestGiven(connection, table) : highestId(connection, table)) + 1;
    const qint64 last = first + gap + qint64(ids.size()) - 1;
    if (!ids.empty()) {
        IdMap map(connection);
        map.fill(ids, first + gap);
        if (keeps) forwardMoved(connection, table, map, nextMove(connection, table));
        // Every new id is above every id present, so none is taken twice on the way.
        connection.run(QStringLiteral("UPDATE %1 SET rowid = (SELECT n FROM temp.%2 WHERE o = %1.rowid) "
                                      "WHERE rowid IN (SELECT o FROM temp.%2)")
                           .arg(mainTable(table), map.name()));
    }
    if (keeps && last >= first) recordHigh(connection, table, last);
    return first;
}

AsShown writeAsShown(Connection& connection, const QString& schema, const QString& table, qint64 id,
                     const QString& action, const QVariantList& values, const ShownRow& shown)
{
    const int idIndex = int(values.size()) + 1;
    QStringList conditions{QStringLiteral("rowid = ?%1").arg(idIndex)};
    for (int i = 0; i < shown.columns.size(); ++i)
        conditions.append(QStringLiteral("%1 IS ?%2 COLLATE BINARY")
                              .arg(quoteSqliteName(shown.columns[i]), QString::number(idIndex + 1 + i)));
    // A loop writes the same fields of row after row: its statement is kept.
    const CachedStatement statement =
        connection.cached(action + QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND ")));
    const QString qualified = schemaPrefix(schema) + quoteSqliteName(table);
    const auto tryAt = [&](qint64 at) {
        statement->bindAll(values + QVariantList{at} + shown.values);
        while (statement->step()) {}
        const bool written = sqlite3_changes(connection.db()) > 0;
        statement->reset();
        return written;
    };
    if (tryAt(id)) return {WriteOutcome::Written, id};
    const qint64 now = schema == QLatin1String("main") ? currentId(connection, table, id) : id;
    if (now != id && tryAt(now)) return {WriteOutcome::Written, now};
    return {rowExists(connection, qualified, now) ? WriteOutcome::Changed : WriteOutcome::Gone, now};
}

}  // namespace detail

}  // namespace jet
