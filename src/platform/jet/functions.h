#pragma once
// The SQL side of the dialect on an SQLite connection: the collation "FINNISH", Jet's Like, the
// run-time functions with the run-time's semantics (through src/platform/vb) and the helpers the
// translator's SQL calls (Jet's arithmetic, & and conversions).
//
// Every scalar helper is registered twice: "jet_<name>" raises a run-time error as the run-time
// does; "jetnull_<name>" gives Null instead, which is what Jet stores in a field whose new value
// fails to convert in an INSERT or UPDATE.
#include "platform/jet/sqlsyntax.h"
#include "platform/vb/error.h"

#include <QString>
#include <optional>

struct sqlite3;

namespace jet {

void registerJetFunctions(sqlite3* db);

// A run-time error raised inside a function reaches the caller of sqlite3_step as the
// statement's error message; this gives it back as the error it was (nullopt for a message of
// SQLite's own).
std::optional<vb::Error> functionError(const QString& sqliteMessage);

// How the translator calls a function of the dialect.
struct SqlFunction {
    enum class Result {
        Fixed,  // type
        FirstArgument,  // the first argument's type (Min, Max, First, Last, Nz)
        Numeric,  // the first argument's type, a text counting as Double (Int, Abs, Sum)
    };
    const char* jetName;
    const char* helper;  // the registered name after "jet_" (or SQLite's own aggregate)
    int minArguments;
    int maxArguments;
    Result result;
    sql::ValueType type;
    // One letter per argument: 't' a text, whose date argument is given as the date's text;
    // 'a' any value. Missing letters count as 'a'.
    const char* arguments;
    bool aggregate;
    bool nativeAggregate;  // SQLite's own sum/avg/count/min/max
    bool dateFlag;  // gets a last argument: 1 when the first argument is a date
};

// By name, the case of letters ignored; "Mid$" is Mid.
const SqlFunction* findFunction(const QString& jetName);

}  // namespace jet
