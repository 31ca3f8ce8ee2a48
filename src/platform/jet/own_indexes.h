#pragma once
// Indexes the database layer keeps of its own on the columns that frequent look-ups search, so
// that such a look-up reads the rows it needs instead of the whole table. They change no result
// and are no part of the Jet schema the program shows (hasIndex never sees them). They go only
// into the program's own files, those made with the Finnish collation, which no other program
// reads. A floor above declares them at start-up; the layer makes each with its table (or the last
// of its columns), and at an open that finds one missing.
#include <QString>
#include <QStringList>

namespace jet {

struct OwnIndex {
    QString name;  // among the layer's own indexes; stored with a prefix of the layer
    QString table;
    QStringList columns;
    // A Jet condition: the index holds only the rows that meet it, and serves the statements
    // whose condition includes it word for word. Empty for every row.
    QString condition;
};

// Declares an index; gives true, so that a declaration can initialise a constant.
bool keepOwnIndex(const OwnIndex& index);

// Whether a stored index is one of the layer's own.
bool isOwnIndexName(const QString& storedName);

namespace detail {

class Connection;

// Makes the declared indexes the main file lacks, of the named table or of all. A file that
// another connection is using at the moment, or that cannot be written, is left as it is: an
// index only speeds reading, and the next open tries again.
void makeOwnIndexes(Connection& connection, const QString& table = {});

}  // namespace detail

}  // namespace jet
