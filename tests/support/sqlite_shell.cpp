/*
 * Keeps one sqlite3 process running on the file, feeds it statements through its standard input
 * and judges them by what it prints.
 */
#include "support/sqlite_shell.h"

#include <QStandardPaths>

SqliteShell::SqliteShell(const QString& file)
{
    shell_.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {file});
    shell_.waitForStarted();
}

SqliteShell::~SqliteShell()
{
    shell_.closeWriteChannel();
    shell_.waitForFinished();
}

bool SqliteShell::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

bool SqliteShell::run(const QByteArray& statements)
{
    // The newline puts the marker command at a line start, where the shell recognises dot
    // commands.
    shell_.write(statements + "\n.print tehty\n");
    QByteArray said;
    while (!said.contains("tehty\n") && shell_.waitForReadyRead(60000)) said += shell_.readAllStandardOutput();
    return said.contains("tehty\n") && shell_.readAllStandardError().isEmpty();
}
