#pragma once
// Indexes the database layer keeps of its own on the columns that frequent look-ups search, so
// that such a look-up reads the rows it needs instead of the whole table. They change no result
// and are no part of the Jet schema the program shows (hasIndex never sees them). They go only
// into the program's own files, those made with the Finnish collation, which no other program
// reads. A floor above declares them at start-up; the layer makes each with its table (or the last
// of its columns), and at an open that finds one missing.
#include <QString>
#include <QStringList>

#include <optional>

namespace jet {

struct OwnIndex {
    QString name;  // among the layer's own indexes; stored with a prefix of the layer
    QString table;
    QStringList columns;
    // A Jet condition: the index holds only the rows that meet it, and serves the statements
    // whose condition includes it word for word. Empty for every row.
    QString condition;
    // What the index holds of its one field instead of the field itself and the condition: one of
    // the two halves of a number index (keepNumberIndex).
    enum class Holds { Fields, WholeNumbers, OtherValues };
    Holds holds = Holds::Fields;
};

// Declares an index; gives true, so that a declaration can initialise a constant.
bool keepOwnIndex(const OwnIndex& index);

// Declares what finds the largest number a text field's values begin with, as Val reads them
// (Database::largestNumber), without reading every row: an index of the values that are plain
// whole numbers of up to 15 digits (ids as the program writes them) by their number, and one of
// the rows that hold anything else (Null, an empty text, damaged data), which are few. Both are
// made of SQLite's own expressions alone, so that any program that writes the table through
// SQLite keeps them up to date without the program's functions. Gives true, as keepOwnIndex.
bool keepNumberIndex(const QString& name, const QString& table, const QString& field);

// Whether a stored index is one of the layer's own.
bool isOwnIndexName(const QString& storedName);

namespace detail {

class Connection;

// Makes the declared indexes the main file lacks, of the named table or of all. A file that
// another connection is using at the moment, or that cannot be written, is left as it is: an
// index only speeds reading, and the next open tries again.
void makeOwnIndexes(Connection& connection, const QString& table = {});

// Database::largestNumber.
std::optional<double> largestNumber(Connection& connection, const QString& table, const QString& field);

}  // namespace detail

}  // namespace jet
