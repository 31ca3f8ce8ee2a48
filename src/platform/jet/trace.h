#pragma once
// A trace of the Jet statements the program runs, each with its SQLite translation and the time
// it took, for finding out what a slow window asks of the database. Off by default; the
// environment variable QT_LOGGING_RULES="jet.sql.debug=true" turns it on.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>

namespace jet::detail {

Q_DECLARE_LOGGING_CATEGORY(sqlTrace)

// Writes one line when the statement's scope ends, also by an error.
class StatementTrace {
public:
    explicit StatementTrace(const QString& jetSql);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    void translatedTo(const QStringList& statements);

private:
    bool on_;
    QString jetSql_;
    QStringList statements_;
    QElapsedTimer timer_;
};

}  // namespace jet::detail
