#pragma once
// Compaction, checking and rebuilding of database files. A file is replaced only by a new
// file that is complete and checked, and the original then stays beside it as a numbered
// backup, so that no maintenance run can lose what the original held.
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace os {
class CopyBatch;
}

namespace jet {

class Database;

struct IntegrityReport {
    bool ok = false;
    QStringList problems;  // SQLite's findings, empty when ok
};

// SQLite's full check of structure and indexes. A file that cannot be opened at all throws.
IntegrityReport checkIntegrity(const QString& path);

// Writes a compacted copy of source to target, which must not exist (3204). Refused (3045)
// while a connection of this process holds the source. The copy is checked (integrity and
// rows per table) before it is left in place; a failed copy leaves no target behind.
void compactDatabase(const QString& source, const QString& target);

struct RebuildReport {
    QMap<QString, qint64> copiedRows;  // per table
    // Row ids in damaged stretches that could not be read, per table. Ids are counted, so
    // in a table with gaps in its ids (rows deleted earlier) a gap in a damaged page counts too.
    QMap<QString, qint64> skippedRows;
    // Tables whose damage hid how many rows were lost (a damaged end of the table).
    QStringList uncountedLosses;
    // Unique indexes that the rescued rows no longer fit.
    QStringList skippedIndexes;
    qint64 skipped() const;
    bool lostAnything() const { return skipped() > 0 || !uncountedLosses.isEmpty(); }
};

// Builds target (which must not exist) from what can be read of source: every table made anew
// from the field definitions read from it, every row that can be read and that the table
// takes (a row that cannot is skipped and counted, and the rest of its table is still copied),
// then the indexes over its columns. No SQL text stored in the source is run.
RebuildReport rebuildDatabase(const QString& source, const QString& target);

struct InPlaceResult {
    QString backupPath;  // the original, kept beside the new file
    RebuildReport report;  // rebuild only
};

// The same in the database's own file, the file its name leads to (links followed): first the file
// as it was is kept beside it as "<name>.<n>.bak" (backupPath), then compaction is SQLite's own in
// the file, and a rebuild is built beside it and written into it through SQLite. The file keeps its
// links, owner and mode. From the first read to the last write this program has the file to itself
// (ExclusiveUse) and SQLite's exclusive lock on it, so that no program of any kind writes meanwhile:
// 70 naming the file while another program has it open or in a transaction; 3045 while a
// connection of this process has it. `finish` may change the rebuilt file before it is written in.
InPlaceResult compactInPlace(const QString& path);
InPlaceResult rebuildInPlace(const QString& path, const std::function<void(const QString& built)>& finish = {});

// Copies a database as one consistent state of it, also while connections of this program or of
// another have it open and write: the last committed state at one moment, with what still waits
// in its write-ahead log. The copy is written beside the target and takes its place (and that of
// the target's side files) only when complete, so a failed copy leaves an older target as it
// was; like the other files of a backup, it is not waited for to reach the disk. A source that
// writers keep locked for longer than lockWait fails with 3050 (could not
// lock); a target that a connection of this process holds, with 70.
void backupDatabase(const QString& source, const QString& target, std::chrono::milliseconds lockWait);
// Copies the database open as `database` as its last commit left it, a whole file under `target`
// (which must not exist: 3204; a failed copy leaves none), read through SQLite beside the
// connection: a step that holds the write lock copies the database it decides on, which no other
// program changes meanwhile. Error 70 naming the file while another connection of this process has
// it open, whose changes under way the copy would not show.
void copyDatabaseFile(const Database& database, const QString& target);
// The bytes of the database file open as `database`, read through SQLite's own opening of it (a
// descriptor of the caller's own, closed again, would drop the locks SQLite holds on the file): for
// a connection that has the file to itself (an exclusive open) outside a transaction, whose file
// holds its last commit and nothing else; error 3045 for any other. The copy is a whole new file
// `target` (3204 when one has the name; a failed copy leaves none), byte for byte the database.
void copyDatabaseBytes(const Database& database, const QString& target);
// Whether the file `copy` holds byte for byte what the database's file does, read so.
bool holdsDatabaseBytes(const Database& database, const QString& copy);
// replaceDatabaseFile (database.h) for copies made many at a time, such as a backup, without a
// kept old file: the replacement is not waited for to reach the disk (the system writes it out in
// its own time), as os::copyFileCached does not wait for the other files of the copy.
void replaceDatabaseFileCached(const QString& path, const QString& replacement);
// Copies a file over an older copy: a database as backupDatabase does, any other file as it is
// (os::copyFileCached), each file opened once. With a batch, the copy takes its place with the
// batch's (os::CopyBatch), on the disk first.
void backupFile(const QString& source, const QString& target, std::chrono::milliseconds lockWait,
                os::CopyBatch* batch = nullptr);

// Whether a connection has the database: one of this process, one of another program that has it
// open (database.h, ExclusiveUse), or one of a program that keeps it locked past lockWait (a write
// under way, or a connection that has the file to itself).
// A file that is no database has none; one that cannot be opened or locked (no right to it, an
// error) may have one, and counts as had.
bool isInUse(const QString& path, std::chrono::milliseconds lockWait);

}  // namespace jet
