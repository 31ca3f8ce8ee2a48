#pragma once
// Field types of the database layer: the DAO type numbers, and how a column of each type is
// declared in SQLite so that it gets the right affinity and reads back as the same DAO type.
#include <QList>
#include <QString>
#include <optional>

namespace jet {

// DAO's numbering, kept because the routines compare field types against these numbers.
enum class DaoType : int {
    Boolean = 1,  // YESNO: -1 true, 0 false
    Byte = 2,
    Integer = 3,  // SHORT
    Long = 4,  // LONG, also COUNTER
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,  // stored as the date serial, days since 30.12.1899 (REAL)
    Text = 10,  // TEXT(n)
    Memo = 12,
};

struct FieldDef {
    QString name;
    DaoType type = DaoType::Text;
    int size = 0;  // characters for Text; the type's byte size otherwise
    bool allowZeroLength = true;
    bool counter = false;  // auto-numbered Long
    bool required = false;

    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

// Column declaration for CREATE TABLE / ADD COLUMN: name quoted, declared type, collation.
// finnishCollation is false for files that other programs read.
QString columnDeclaration(const FieldDef& field, bool finnishCollation);
// CREATE TABLE of those fields, every name quoted.
QString createTableSql(const QString& table, const QList<FieldDef>& fields, bool finnishCollation);

// The characters a Text field holds: its size, or the type's default where it has none.
int textSize(const FieldDef& field);

// The SQLite declared type for a field ("TEXT(50)", "LONGTEXT", "DOUBLE", "DATETIME", ...).
QString declaredType(const FieldDef& field);

// Reads back a declared type as written by declaredType() (and the common SQL type names of
// files made by other programs); nullopt for a type the layer does not know.
std::optional<FieldDef> fieldFromDeclaredType(const QString& name, const QString& declared);

// Parses a Jet DDL type ("TEXT (50)", "VARCHAR", "MEMO", "DOUBLE", "COUNTER", "YESNO", ...).
std::optional<FieldDef> fieldFromJetType(const QString& name, const QString& jetType, int size = -1);

// Whether the type holds numbers (Byte, Integer, Long, Currency, Single, Double).
bool isNumericType(DaoType type);

// Default size of a type in DAO terms (Text 50, Long 4, Double 8, ...).
int defaultSize(DaoType type);

// DAO's field attribute bits; a counter field has exactly fixed + auto-increment + updatable (49).
enum FieldAttribute : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};
int fieldAttributes(const FieldDef& field);

// The field of that name, letters compared without regard to case as the engine does.
std::optional<FieldDef> fieldNamed(const QList<FieldDef>& fields, const QString& name);

// The one quoting routine for a name written into a Jet statement: [name]. Jet reads "name" as
// a text, and a name cannot hold "]" (error 3075).
QString quoteIdentifier(const QString& name);
// A name in the SQLite SQL the layer itself writes: "name" with inner quotes doubled. Never for
// Jet statements.
QString quoteSqliteName(const QString& name);
// A text literal in the SQLite SQL the layer writes: 'text'. Values typed by users are bound
// as parameters instead.
QString quoteText(const QString& text);

}  // namespace jet
