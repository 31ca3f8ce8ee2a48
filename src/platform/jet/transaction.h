#pragma once
// A transaction for the length of a scope: what is not committed is rolled back when the
// scope ends, also by an exception. Inside a transaction already open on the same database
// it becomes a savepoint of that transaction. A rollback leaves the views of the database as they
// were when the transaction (or the savepoint) began.
#include "platform/hold.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace jet {

namespace detail {
class Connection;
}
class Database;
class Recordset;

class Transaction {
public:
    enum class Mode {
        Deferred,  // takes the write lock at the first write
        Immediate,  // takes the write lock at once: what is read inside stays true until commit
        // Takes the file to itself at once: no other program reads it until the transaction ends.
        // For a short rewrite of many rows (a table put in order), whose old state nobody may read
        // once it has begun.
        Exclusive,
    };
    explicit Transaction(const Database& database, Mode mode = Mode::Deferred);
    // On the database the recordset was opened from.
    explicit Transaction(const Recordset& recordset, Mode mode = Mode::Deferred);
    explicit Transaction(std::shared_ptr<detail::Connection> connection, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

    // Run after every commit of a whole transaction with the database's file: tests reach the
    // moment after a commit through it, to end a program there.
    static std::function<void(const QString& path)>& afterCommit();

private:
    std::shared_ptr<detail::Connection> connection_;
    QString savepoint_;
    quint64 level_ = 0;
    bool open_ = false;
    // An immediate transaction keeps every other writer of the file waiting until it ends.
    std::optional<platform::Hold> writeLock_;
};

}  // namespace jet
