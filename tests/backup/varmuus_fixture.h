#pragma once
// Folder trees for the backup tests: files made by relative path, a tree read back as what a
// user would compare (database files by their rows, other files by their bytes), and the files
// the backup showed to the user.
#include "support/testenv.h"

#include "backup/euroyht2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/lockedfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

class VarmuusTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        os::setFileLockWait(std::chrono::milliseconds(200));
        asetaTiedostonNayttaja([this](const QString& tiedosto) {
            naytetyt << tiedosto;
            naytetynSisalto = QString::fromUtf8(readBytes(tiedosto));
        });
    }

    // Opens the company "abc" and gives its ledger "abc/abc.kvo", made with the rows when given.
    QString companyAbc(std::optional<int> ledgerRows = std::nullopt)
    {
        openCompany(QStringLiteral("abc"));
        if (ledgerRows) database(QStringLiteral("abc/abc.kvo"), *ledgerRows);
        return rootPath(QStringLiteral("abc/abc.kvo"));
    }

    // A file under the data root, its folders made.
    void put(const QString& relative, const QByteArray& bytes)
    {
        QDir(root.path()).mkpath(QFileInfo(relative).path());
        writeBytes(rootPath(relative), bytes);
    }

    // A database under the data root with the table Rivit(Nro LONG, Teksti TEXT(50)) of n rows.
    void database(const QString& relative, int rows, bool writeAheadLog = false)
    {
        QDir(root.path()).mkpath(QFileInfo(relative).path());
        jet::CreateOptions options;
        options.writeAheadLog = writeAheadLog;
        jet::Database db = jet::Database::create(rootPath(relative), options);
        db.execute(QStringLiteral("CREATE TABLE Rivit (Nro LONG, Teksti TEXT (50))"));
        jet::Transaction transaction(db);
        addRows(db, 0, rows);
        transaction.commit();
    }

    static void addRows(jet::Database& db, int from, int count)
    {
        for (int i = from; i < from + count; ++i)
            db.execute(QStringLiteral("INSERT INTO Rivit VALUES (?, ?)"), {i, QStringLiteral("rivi %1").arg(i)});
    }

    static int rowCount(const QString& path)
    {
        return databaseRows(path, QStringLiteral("SELECT Count(*) FROM Rivit")).value(0).toInt();
    }

    // Every plain file under the folder by its path relative to it: a database by its rows, any
    // other file by its bytes.
    static QMap<QString, QByteArray> tree(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(folder).relativeFilePath(path);
            files.insert(relative, jet::isDatabaseFile(path) ? databaseContent(path) : readBytes(path));
        }
        return files;
    }

    // Every table's name and rows.
    static QByteArray databaseContent(const QString& path)
    {
        QStringList lines;
        QStringList tables;
        {
            jet::Database db = jet::Database::open(path, jet::OpenMode::ReadOnly);
            tables = db.tableNames();
        }
        for (const QString& table : tables)
            lines << table << databaseRows(path, QStringLiteral("SELECT * FROM [%1]").arg(table));
        return lines.join(u'\n').toUtf8();
    }

    // The tree without the named files.
    static QMap<QString, QByteArray> without(QMap<QString, QByteArray> files, const QStringList& names)
    {
        for (const QString& name : names) files.remove(name);
        return files;
    }

    // A backup folder outside the data root. Its name holds no blank, which the path check of the
    // dialog would offer to remove (the default name follows the application's name).
    static QString backupFolderTemplate() { return QDir::tempPath() + QStringLiteral("/varmuus-XXXXXX"); }

    QStringList naytetyt;
    QString naytetynSisalto;
};
