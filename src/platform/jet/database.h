#pragma once
// A database file spoken to in the Jet SQL dialect, shaped as DAO's Database: create, open,
// execute, open recordsets, table and field definitions. Recordsets opened from a database
// share its connection and stay usable after the Database object is gone, until close().
#include "platform/jet/translate.h"
#include "platform/jet/types.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace os {
class BytesHeld;
class NameForm;
class Presence;
struct FileSeen;
}

namespace jet {

namespace detail {
class Connection;
}

class Recordset;

enum class OpenMode { Shared, Exclusive, ReadOnly };

// DAO's numbering of recordset types. Default opens a table name as a table and a statement
// as a dynaset, as DAO does.
enum class RecordsetType : int { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4 };

struct CreateOptions {
    // Text columns compare and sort by the Finnish collation. Off for files that other
    // programs read: nothing of ours in their schema.
    bool finnishCollation = true;
    // Write-ahead logging, for files that several programs open at the same time.
    bool writeAheadLog = false;
    // A work file of one program run, gone after a crash anyway: its writes are not waited for
    // to reach the disk, so that rows written one at a time as the user types cost no flush each.
    // Also a file built whole before it is kept: replaceDatabaseFile then waits for it once.
    bool scratch = false;
};

class Database final : public SchemaInfo {
public:
    // Creates a new database file; error 3204 when the file exists, 3044 when its folder does not.
    static Database create(const QString& path, const CreateOptions& options = {});
    // Errors 3024 (no file), 3044 (no folder), 3343 (not a database), 3051 (held exclusively).
    static Database open(const QString& path, OpenMode mode = OpenMode::Shared, bool writeAheadLog = false);
    // A database that programs on several workstations make when they find none. It is made
    // whole: `build` gives it its tables in a work folder of this run beside its place, and the
    // finished file takes the name by a rename that replaces nothing, so that no program ever opens
    // it half made. Error 3204 when a file has the name already; false, what was built here
    // dropped, when another program put its file there meanwhile.
    using Build = std::function<void(Database&)>;
    static bool createWhole(const QString& path, const CreateOptions& options, const Build& build);
    // Opens the database shared, made as by createWhole when missing: two programs that meet no
    // file both open the one that took the name first. A file that a maker elsewhere left empty or
    // without tables gets them from `build` inside the write transaction that finds it so, once
    // however many programs find it. Errors as open().
    static Database openOrCreate(const QString& path, const CreateOptions& options, const Build& build);
    // Run when createWhole or openOrCreate finds no file under the path, before building one:
    // tests make programs meet there.
    static std::function<void(const QString& path)>& whenMissing();
    // Read-only, for look-ups made one after another (a search as the user types): the connection
    // of the previous look-up of the same file serves again while the path names the same file,
    // sparing a fresh open each time. It keeps the file from nothing else of this process: an
    // exclusive open, or removing, replacing or copying the file, closes it first.
    static Database openForLookup(const QString& path);
    // The database a recordset reads, on the recordset's own connection: for a routine that reads
    // again what a window shows, through the connection that has read those pages already.
    static Database of(const Recordset& recordset);
    // Closes the connection that look-ups keep, unless a look-up is using it at the moment: what
    // leaves a company lets go of every file of it.
    static void closeKeptLookup();

    Database() = default;
    ~Database() override;
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const;
    // Whether the database is open on the file the path leads to now: a connection kept for the next
    // use serves only the file it has open.
    bool isFileAt(const QString& path) const;
    // Closes the file; recordsets opened from it can no longer be used (error 3420).
    void close();
    QString path() const;
    bool finnishCollation() const;

    // Gives the table's records the order of a Jet ORDER BY clause ("ORDER BY Nimi DESC") as their
    // table order, inside the caller's transaction or one of its own, which keeps other programs
    // from reading the file meanwhile. The records keep their values; each moves to a new id, and
    // views that hold it follow it there (rowidentity.h). Error 3219 for a table with a counter
    // field, whose values are its order and the records' own numbers: it keeps its order.
    void putInOrder(const QString& table, const QString& orderBy);

    // Runs an action or definition statement and gives the number of records it affected.
    // parameters are bound to the statement's "?" placeholders in order, so that a value typed
    // by a user never becomes SQL text; error 3061 when there are fewer values than placeholders.
    qint64 execute(const QString& jetSql, const QVariantList& parameters = {});
    // A table name or a SELECT statement, with values for its "?" placeholders.
    std::shared_ptr<Recordset> openRecordset(const QString& tableOrSql, RecordsetType type = RecordsetType::Default,
                                             const QVariantList& parameters = {});

    // The largest number the field's values begin with as Val reads them (Null as 0) over every row
    // of the table; none for a table without rows. Where the file keeps a number index of the
    // field (keepNumberIndex, own_indexes.h), in a time that does not grow with the table.
    std::optional<double> largestNumber(const QString& table, const QString& field) const;

    // A number that changes whenever another connection, of this program or another, has written
    // to the file since the last time this one was asked; this connection's own writes leave it.
    qint64 othersWriteStamp() const;

    // A recordset of none of the table's rows, to add rows through: one opened on the whole table
    // would read the ids of all its rows first.
    std::shared_ptr<Recordset> openForAdding(const QString& table);

    // User tables by name; SQLite's own tables too on request.
    QStringList tableNames(bool includeSystemTables = false) const;
    // The table as stored, its name compared without regard to case as the engine does (ä and
    // Ä too); file names another database, read-only.
    std::optional<Table> findTable(const QString& table, const QString& file = {}) const override;
    bool hasTable(const QString& name) const { return findTable(name).has_value(); }
    // A table or field name of this database for a Jet statement: the stored spelling in
    // brackets. A name the schema does not have is refused (3078 table, 3265 field), so that
    // no text from a caller or a file becomes part of a statement.
    QString quotedTable(const QString& table) const;
    // Whether an index has the name, letters compared without regard to case.
    bool hasIndex(const QString& name) const;
    QString quotedField(const QString& table, const QString& field) const;
    // Field definitions in field order; error 3078 when there is no such table.
    QList<FieldDef> fields(const QString& table) const;
    void createTable(const QString& table, const QList<FieldDef>& fields);
    // Creates the table with the rows of sourceTable in the database file `file`, in table order,
    // each field taking the value of the source's field of the same name, as INSERT INTO table
    // SELECT * FROM sourceTable IN 'file' would after createTable, in one transaction; gives the
    // number of rows. Built for a whole table at once: from a source declared exactly as the layer
    // declares the leading fields, the records and the entries of the layer's own indexes are
    // taken as they stand and the other fields declared after; otherwise the own indexes are made
    // after the rows, and a text is not measured again where the source's declaration already
    // holds it to its field's size (textsFitFields); from any other source a text too long is
    // refused (3163).
    qint64 createTableFrom(const QString& table, const QList<FieldDef>& fields, const QString& file,
                           const QString& sourceTable);
    void appendField(const QString& table, const FieldDef& field);

    std::optional<QList<FieldDef>> tableFields(const QString& table, const QString& attachedAlias = {}) const override;

    // The shared connection, for the layer's own objects.
    const std::shared_ptr<detail::Connection>& connection() const;

private:
    explicit Database(std::shared_ptr<detail::Connection> connection);
    // Error 3078 when there is no such table.
    QString storedTableName(const QString& table) const;
    std::shared_ptr<detail::Connection> connection_;
};

// While it lives, this program has the database file to itself across the workstations: no
// other program has it open, and one that opens it waits until the hold is let go. What removes or
// replaces a database (compaction and rebuild in place, a restore or conversion over it, a new
// file in its place) holds it from its first read of the file to its last step, so that nothing
// another workstation writes meanwhile is lost. The hold is on the file, under whatever name it
// comes to have (os/presence.h): a file put in another's place stays held in its new place. A
// missing file has nothing to hold. Connections of this process may be open under the hold; they
// keep the file from being removed or replaced (refuseHeldFile). Taken again inside itself as often
// as asked. Error 70 naming the file when another program has it open and keeps it beyond the
// wait, 3050 when its file system takes no lock.
class ExclusiveUse {
public:
    explicit ExclusiveUse(const QString& path);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

    // Whether the file held begins as a database file does, read through the hold.
    bool holdsDatabase() const;

private:
    std::unique_ptr<os::Presence> held_;
};

// A file held for a step that replaces or removes it whole (a restore's swap, a company's
// deletion), from before its first change to after its last: this program has it to itself
// (ExclusiveUse) and, where it is a database, holds SQLite's writer lock on it (the byte SQLite's
// writers lock before they write), so that no program of any kind, a user's own SQLite tool too,
// has a write transaction on it or begins one meanwhile. A writer at work is waited for as long as
// compaction waits for one, asleep; error 70 naming the file when it is still at work then, before
// the step has changed anything. The lock is taken through the hold, without opening the file
// through SQLite: a damaged database is held as well as a sound one. Taken again inside itself as
// often as asked.
class WholeFileHold {
public:
    explicit WholeFileHold(const QString& path);
    ~WholeFileHold();
    WholeFileHold(const WholeFileHold&) = delete;
    WholeFileHold& operator=(const WholeFileHold&) = delete;

private:
    ExclusiveUse use_;
    std::unique_ptr<os::BytesHeld> writers_;
};

// Error 70 naming the file when a connection of this process or another program has it open
// (unless this process holds it as ExclusiveUse): the check every removal, replacement or write
// over a file that may be a database makes first. The file writers of the os layer make it too.
void refuseHeldFile(const QString& path);

// Removes a database file and what SQLite keeps beside it under its name, under its ExclusiveUse.
// Error 70 when a connection of this process or another program holds the file (the platform the
// routines were written for refused to delete an open database; Linux would not); a missing file is
// no failure. A removal says whose
// file it removes: a file of the program's own, the entry `name` directly inside `folder` that the
// form names, goes as os::removeOwnFile removes it, with the names the layer keeps to in the
// shared folders (ownnames.h) ...
void removeOwnDatabaseFile(const QString& folder, const os::NameForm& form, const QString& name);
// ... and the file the user chose in a dialog as os::removeChosenFile removes it, a link as the
// link, under whatever name it has.
void removeChosenDatabaseFile(const QString& path);

// Puts a complete replacement file in the place of a database (os::replaceFile, also from another
// file system), so the database is either the old file or the new one, never a partial copy: the
// replacement is on the disk before it takes the name, also one built as scratch. The
// replacement's name is gone afterwards. Under the file's ExclusiveUse: error 70 while another
// program has it open. With keepBackup the old file
// stays beside it as "<name>.<n>.bak" (the first free n from 1), whose path is returned.
QString replaceDatabaseFile(const QString& path, const QString& replacement, bool keepBackup);

// Keeps the database under `path` also under the new name `kept`, as replaceDatabaseFile keeps its
// backup: a hard link, or a whole copy where the file system has none. Under the file's
// ExclusiveUse; error 70 while a connection of this process or another program has it open.
void keepDatabaseAs(const QString& path, const QString& kept);

// Puts a complete database file built by this run in the place of the database under `path` as
// os::placeUnlessChanged does, on the disk before it takes the name, only while the name still
// holds what `seen` saw: false, nothing changed, otherwise. The earlier file's journal or log,
// which a write ended by a crash on any workstation may have left beside it, goes under the same
// lock, so that it is never applied to the new file.
bool placeDatabaseUnlessChanged(const QString& path, const QString& replacement, const os::FileSeen& seen);

// Whether the file is a database of the engine: one this process holds, or one that begins as a
// database file does; false when it cannot be read.
bool isDatabaseFile(const QString& path);

// Whether the file is one that SQLite keeps beside a database of its folder (its journal or log,
// named after it): part of that database's state under that name, never a file of its own.
bool isCompanionFile(const QString& path);

}  // namespace jet
