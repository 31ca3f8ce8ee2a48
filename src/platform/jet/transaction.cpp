#include "platform/jet/transaction.h"

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/vb/error.h"

#include <QScopeGuard>

namespace jet {

Transaction::Transaction(const Database& database, Mode mode) : Transaction(database.connection(), mode) {}

Transaction::Transaction(const Recordset& recordset, Mode mode) : Transaction(recordset.connection(), mode) {}

Transaction::Transaction(std::shared_ptr<detail::Connection> connection, Mode mode) : connection_(std::move(connection))
{
    if (!connection_) vb::raise(91);
    static int savepoints = 0;
    const bool outermost = sqlite3_get_autocommit(connection_->db());
    if (outermost) {
        connection_->runCached(mode == Mode::Exclusive   ? QStringLiteral("BEGIN EXCLUSIVE")
                               : mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE")
                                                         : QStringLiteral("BEGIN"));
        if (mode != Mode::Deferred) writeLock_.emplace();
    } else {
        savepoint_ = QStringLiteral("jet_savepoint_%1").arg(++savepoints);
        connection_->run(QStringLiteral("SAVEPOINT \"%1\"").arg(savepoint_));
    }
    level_ = connection_->beginLevel(outermost && mode == Mode::Exclusive);
    open_ = true;
}

Transaction::~Transaction()
{
    if (!open_) return;
    try {
        rollback();
    } catch (const vb::Error&) {
        // A connection closed under the transaction has already rolled it back.
    }
}

void Transaction::commit()
{
    if (!open_) return;
    if (savepoint_.isEmpty())
        connection_->runCached(QStringLiteral("COMMIT"));
    else
        connection_->run(QStringLiteral("RELEASE \"%1\"").arg(savepoint_));
    open_ = false;
    connection_->endLevel(level_, true);
    if (!savepoint_.isEmpty()) return;
    writeLock_.reset();
    connection_->detachPending();
    if (afterCommit()) afterCommit()(connection_->path());
}

std::function<void(const QString& path)>& Transaction::afterCommit()
{
    static auto* hook = new std::function<void(const QString& path)>;
    return *hook;
}

void Transaction::rollback()
{
    if (!open_) return;
    open_ = false;
    if (savepoint_.isEmpty()) {
        writeLock_.reset();
        // SQLite may have rolled back by itself after a failure such as a full disk.
        const auto views = qScopeGuard([this] { connection_->endLevel(level_, false); });
        if (!sqlite3_get_autocommit(connection_->db())) connection_->runCached(QStringLiteral("ROLLBACK"));
        connection_->rolledBack();
        connection_->detachPending();
        return;
    }
    const auto views = qScopeGuard([this] { connection_->endLevel(level_, false); });
    connection_->run(QStringLiteral("ROLLBACK TO \"%1\"; RELEASE \"%1\"").arg(savepoint_));
    connection_->rolledBack();
}

}  // namespace jet
