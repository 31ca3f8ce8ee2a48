#include "platform/jet/rowidentity.h"

#include "platform/jet/errors.h"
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
#include <limits>
#include <optional>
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
    static auto* followed = new QPointer<QAbstractEventDispatcher>;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread());
    if (!dispatcher || *followed == dispatcher) return;
    *followed = dispatcher;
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

// The first of `count` ids after `highest`; error 3219 when they would pass the largest id.
qint64 idsAfter(qint64 highest, qint64 count)
{
    if (count > 0 && highest > std::numeric_limits<qint64>::max() - count) raise(errInvalidOperation);
    return highest + 1;
}

// ---- the views of this process and the moves they follow from memory ---------------------------

struct FollowedTable {
    os::FileId file;
    QString table;  // folded
    bool operator==(const FollowedTable&) const = default;
};
size_t qHash(const FollowedTable& followed, size_t seed = 0) noexcept
{
    return qHashMulti(seed, followed.file, followed.table);
}

// A move of this process that left no forwards in the file: its forwards, sorted by old id.
using KeptMove = MoveForwards;

struct Followers {
    QList<const MoveFollower*> views;
    std::vector<std::shared_ptr<const KeptMove>> kept;  // in the order of the moves
};

QMutex followersMutex;
QHash<FollowedTable, Followers>& followers()
{
    static auto* all = new QHash<FollowedTable, Followers>;
    return *all;
}

FollowedTable followedTable(const Connection& connection, const QString& table)
{
    return {connection.file(), tableKey(table)};
}

std::vector<std::shared_ptr<const KeptMove>> keptMoves(const Connection& connection, const QString& table)
{
    const QMutexLocker lock(&followersMutex);
    return followers().value(followedTable(connection, table)).kept;
}

// The fewest moves any view of this process that follows the table holds its ids as of; `upTo`
// when none holds fewer.
qint64 fewestFollowed(const Connection& connection, const QString& table, qint64 upTo)
{
    const QMutexLocker lock(&followersMutex);
    qint64 fewest = upTo;
    for (const MoveFollower* view : followers().value(followedTable(connection, table)).views)
        fewest = std::min(fewest, view->followedMoves());
    return fewest;
}

// Keeps the move for the views of this process that follow the table; a view opened after it
// holds the new ids.
void keepMove(Connection& connection, const QString& table, std::shared_ptr<const KeptMove> move)
{
    const FollowedTable key = followedTable(connection, table);
    {
        const QMutexLocker lock(&followersMutex);
        const auto found = followers().find(key);
        if (found == followers().end()) return;
        found->kept.push_back(move);
    }
    // A move taken back by a rollback is no move any view may follow.
    connection.onRollback([key, move] {
        const QMutexLocker lock(&followersMutex);
        auto found = followers().find(key);
        if (found == followers().end()) return;
        std::erase(found->kept, move);
    });
}

// Drops the forwards of the moves up to `upTo` that no view may still need, kept and in the file:
// none of this process's views holds ids from before them, and, for those in the file, no other
// program has the file open. Inside a transaction that holds the write lock, so that a program
// coming in after the look reads the ids as they are after those moves.
void dropForwardsNoViewNeeds(Connection& connection, const QString& table, qint64 upTo)
{
    const qint64 needed = fewestFollowed(connection, table, upTo);
    {
        const QMutexLocker lock(&followersMutex);
        auto found = followers().find(followedTable(connection, table));
        if (found != followers().end())
            std::erase_if(found->kept, [needed](const auto& move) { return move->move <= needed; });
    }
    if (!hasOwnTables(connection) || connection.othersPresent()) return;
    const CachedStatement drop =
        connection.cached(QStringLiteral("DELETE FROM main.jet_own_rowid_moves WHERE tbl = ?1 AND move <= ?2"));
    drop->bindAll({tableKey(table), needed});
    while (drop->step()) {}
}

// What this process kept of the file's moves: their numbers count from the start again once the
// file's record of moves is gone.
void forgetKeptMoves(const Connection& connection)
{
    const QMutexLocker lock(&followersMutex);
    for (auto it = followers().begin(); it != followers().end(); ++it)
        if (it.key().file == connection.file()) it->kept.clear();
}

// Whether no other program can hold the ids a move in the present transaction takes away: none has
// the file open, and none can read it until the transaction ends.
bool moveUnseenByOthers(const Connection& connection)
{
    return connection.readersKeptOut() && !connection.othersPresent();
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
// from the row's id now; then each moved id is forwarded, in the place of a forward from its id
// that another program's writes left behind (a table it emptied and filled again).
void forwardMoved(Connection& connection, const QString& table, const IdMap& map, qint64 move)
{
    const QString key = tableKey(table);
    Statement chained = connection.prepare(
        QStringLiteral("UPDATE main.jet_own_rowid_moves SET new = (SELECT n FROM temp.%1 WHERE o = new), move = ?1 "
                       "WHERE tbl = ?2 AND new IN (SELECT o FROM temp.%1)")
            .arg(map.name()));
    chained.bindAll({move, key});
    while (chained.step()) {}
    Statement added = connection.prepare(
        QStringLiteral("INSERT OR REPLACE INTO main.jet_own_rowid_moves (tbl, old, new, move) "
                       "SELECT ?1, o, n, ?2 FROM temp.%1")
            .arg(map.name()));
    added.bindAll({key, move});
    while (added.step()) {}
}

std::shared_ptr<const KeptMove> keptMoveOf(const std::vector<qint64>& ids, qint64 first, qint64 move)
{
    auto kept = std::make_shared<KeptMove>();
    kept->move = move;
    kept->forwards.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) kept->forwards.emplace_back(ids[i], first + qint64(i));
    std::sort(kept->forwards.begin(), kept->forwards.end());
    return kept;
}

bool rowExists(const Connection& connection, const QString& qualifiedTable, qint64 id)
{
    return scalar(connection, QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ?1").arg(qualifiedTable), {id}) > 0;
}

// A text as the layer reads it: where its bytes are not UTF-8 (another program wrote them), what
// the layer made of them, so that a view's write compares the value it showed with the stored one
// as the view read it.
void textAsRead(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArrayView stored(bytes, sqlite3_value_bytes(value));
    if (stored.isValidUtf8()) {
        sqlite3_result_value(context, value);
        return;
    }
    const QByteArray read = QString::fromUtf8(stored).toUtf8();
    sqlite3_result_text64(context, read.constData(), quint64(read.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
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
    static QBasicMutex mutex;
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

void prepareForViews(Connection& connection)
{
    // Only a transaction that wrote the main file counts: one that filled a scratch table leaves
    // every view's rows as they were.
    sqlite3_commit_hook(
        connection.db(),
        [](void* context) {
            auto* connection = static_cast<Connection*>(context);
            if (sqlite3_txn_state(connection->db(), "main") != SQLITE_TXN_WRITE) return 0;
            connection->commitCounter()->fetch_add(1);
            ++connection->ownCommits();
            return 0;
        },
        &connection);
    sqlite3_create_function_v2(connection.db(), "jet_as_read", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               textAsRead, nullptr, nullptr, nullptr);
}

void dropAllForwards(Connection& connection)
{
    if (!keepsRowIdentity(connection) || !hasOwnTables(connection)) return;
    connection.run(QStringLiteral("DELETE FROM main.jet_own_rowid_moves"));
    forgetKeptMoves(connection);
}

quint64 othersCommitsInProcess(const Connection& connection)
{
    return connection.commitCounter()->load() - connection.ownCommits();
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
    return {connection.writeStamp(), othersCommitsInProcess(connection), last.version};
}

qint64 movesOf(Connection& connection, const QString& table)
{
    if (!connection.finnishCollation() || !hasOwnTables(connection)) return 0;
    return scalar(connection, QStringLiteral("SELECT moves FROM main.jet_own_rowid_tables WHERE tbl = ?1"),
                  {tableKey(table)});
}

std::vector<MoveForwards> movesAfter(Connection& connection, const QString& table, qint64 since, qint64 until)
{
    std::vector<MoveForwards> moves;
    if (!connection.finnishCollation() || until <= since) return moves;
    if (hasOwnTables(connection)) {
        const CachedStatement statement = connection.cached(QStringLiteral(
            "SELECT old, new, move FROM main.jet_own_rowid_moves WHERE tbl = ?1 AND move > ?2 ORDER BY move"));
        statement->bindAll({tableKey(table), since});
        while (statement->step()) {
            const qint64 move = sqlite3_column_int64(statement->get(), 2);
            if (moves.empty() || moves.back().move != move) moves.push_back({move, {}});
            moves.back().forwards.emplace_back(sqlite3_column_int64(statement->get(), 0),
                                               sqlite3_column_int64(statement->get(), 1));
        }
    }
    // The moves this process kept to itself come between the file's in the order of the moves; only
    // those the connection sees (its own transaction's, or committed) are up to `until`.
    for (const std::shared_ptr<const KeptMove>& kept : keptMoves(connection, table)) {
        if (kept->move <= since || kept->move > until) continue;
        const auto at = std::lower_bound(moves.begin(), moves.end(), kept->move,
                                         [](const MoveForwards& move, qint64 number) { return move.move < number; });
        moves.insert(at, *kept);
    }
    return moves;
}

qint64 currentId(Connection& connection, const QString& table, qint64 id)
{
    if (!connection.finnishCollation()) return id;
    const std::vector<std::shared_ptr<const KeptMove>> kept = keptMoves(connection, table);
    const bool inFile = hasOwnTables(connection);
    const qint64 moves = movesOf(connection, table);
    // From move to move: a forward of the file leads past every move of the file's that took the
    // row on, a kept one one move on.
    qint64 at = id;
    qint64 after = 0;
    for (;;) {
        std::optional<std::pair<qint64, qint64>> next;  // the id and the move that gave it
        if (inFile) {
            const CachedStatement statement = connection.cached(
                QStringLiteral("SELECT new, move FROM main.jet_own_rowid_moves WHERE tbl = ?1 AND old = ?2"));
            statement->bindAll({tableKey(table), at});
            if (statement->step() && sqlite3_column_int64(statement->get(), 1) > after)
                next = {sqlite3_column_int64(statement->get(), 0), sqlite3_column_int64(statement->get(), 1)};
        }
        for (const std::shared_ptr<const KeptMove>& move : kept) {
            if (move->move <= after || move->move > moves || (next && move->move >= next->second)) continue;
            const auto found = std::lower_bound(move->forwards.begin(), move->forwards.end(), std::make_pair(at, qint64(0)));
            if (found != move->forwards.end() && found->first == at) next = {found->second, move->move};
        }
        if (!next) return at;
        at = next->first;
        after = next->second;
    }
}

void startFollowing(const Connection& connection, const QString& table, const MoveFollower& view)
{
    const QMutexLocker lock(&followersMutex);
    followers()[followedTable(connection, table)].views.append(&view);
}

void stopFollowing(const Connection& connection, const QString& table, const MoveFollower& view)
{
    const QMutexLocker lock(&followersMutex);
    const auto found = followers().find(followedTable(connection, table));
    if (found == followers().end()) return;
    found->views.removeOne(&view);
    // What no view of this process follows any longer is needed by none.
    if (found->views.isEmpty()) followers().erase(found);
}

void forgetMovedIds(const Connection& file)
{
    forgetKeptMoves(file);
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
    if (rows <= 0 || !keepsFor(connection, table)) return 0;
    // SQLite gave the rows the ids after the highest present: they are the last `rows` ids.
    const qint64 first = sqlite3_last_insert_rowid(connection.db()) - rows + 1;
    const qint64 high = recordedHigh(connection, table);
    if (first > high) return 0;
    const qint64 distance = idsAfter(high, rows) - first;
    // Through negative ids, which no row has, so that no id is taken twice on the way.
    const QString name = mainTable(table);
    Statement away = connection.prepare(QStringLiteral("UPDATE %1 SET rowid = -rowid WHERE rowid >= ?1").arg(name));
    away.bindAll({first});
    while (away.step()) {}
    Statement above = connection.prepare(QStringLiteral("UPDATE %1 SET rowid = ?1 - rowid WHERE rowid < 0").arg(name));
    above.bindAll({distance});
    while (above.step()) {}
    return distance;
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
    const qint64 count = gap + qint64(ids.size());
    const qint64 first = idsAfter(keeps ? highestGiven(connection, table) : highestId(connection, table), count);
    const qint64 last = first + count - 1;
    if (!ids.empty()) {
        IdMap map(connection);
        map.fill(ids, first + gap);
        if (keeps) {
            makeOwnTables(connection);
            const qint64 move = nextMove(connection, table);
            dropForwardsNoViewNeeds(connection, table, move - 1);
            if (moveUnseenByOthers(connection))
                keepMove(connection, table, keptMoveOf(ids, first + gap, move));
            else
                forwardMoved(connection, table, map, move);
        }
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
    for (int i = 0; i < shown.columns.size(); ++i) {
        // A text compares as the view read it, also where its stored bytes are not UTF-8.
        const QString column = quoteSqliteName(shown.columns[i]);
        const QString stored = shown.values[i].typeId() == QMetaType::QString ? QStringLiteral("jet_as_read(%1)").arg(column)
                                                                              : column;
        conditions.append(QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(stored, QString::number(idIndex + 1 + i)));
    }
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
    // A forward leads on only from an id no row has: another program's row may have taken it again.
    if (rowExists(connection, qualified, id)) return {WriteOutcome::Changed, id};
    const qint64 now = schema == QLatin1String("main") ? currentId(connection, table, id) : id;
    if (now == id) return {WriteOutcome::Gone, id};
    if (tryAt(now)) return {WriteOutcome::Written, now};
    return {rowExists(connection, qualified, now) ? WriteOutcome::Changed : WriteOutcome::Gone, now};
}

}  // namespace detail

}  // namespace jet
