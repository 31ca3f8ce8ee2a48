#pragma once
// Another program of SQLite's own on a database file: SQLite's shell, started as a program of its
// own, told a few statements at a time. It knows nothing of this program (no presence, none of the
// layer's collations or functions), so it meets only the locks SQLite itself takes.
#include <QByteArray>
#include <QProcess>
#include <QString>

class SqliteShell {
public:
    explicit SqliteShell(const QString& file);
    ~SqliteShell();
    SqliteShell(const SqliteShell&) = delete;
    SqliteShell& operator=(const SqliteShell&) = delete;

    // Whether the shell is installed here; a test without it skips.
    static bool installed();
    // Runs the statements and waits until the shell has done them; false when it failed any.
    bool run(const QByteArray& statements);

private:
    QProcess shell_;
};
