#pragma once
// The engine's error numbers that routines test, and the engine's own texts for them. Every
// failure of the database layer is a vb::Error carrying one of these.
#include <QString>

namespace jet {

enum ErrorNumber : int {
    errReserved = 3000,  // a failure the engine has no number for; the text says what
    errInvalidArgument = 3001,
    errUpdateWithoutEdit = 3020,
    errNoCurrentRecord = 3021,
    errDuplicateValue = 3022,
    errFileNotFound = 3024,
    errDiskFull = 3026,
    errReadOnly = 3027,
    errTableExists = 3010,
    errDiskOrNetwork = 3043,
    errInvalidPath = 3044,
    errFileInUse = 3045,
    errCorrupt = 3049,
    errCouldNotLock = 3050,
    errOpenedExclusively = 3051,
    errTooFewParameters = 3061,
    errCannotExecuteSelect = 3065,
    errSyntaxInExpression = 3075,
    errNoSuchTable = 3078,
    errFieldTooSmall = 3163,
    errFieldNotUpdatable = 3164,
    errNotValidBookmark = 3159,
    errRecordDeleted = 3167,
    errFieldDefinedTwice = 3191,
    errChangedByAnother = 3197,
    errDatabaseExists = 3204,
    errInvalidOperation = 3219,
    errNoFieldDefined = 3264,
    errItemNotFound = 3265,
    errRequiredField = 3314,
    errUnrecognizedFormat = 3343,
    errQueryTooComplex = 3360,
    errObjectClosed = 3420,
    errConversion = 3421,
    errTypeMismatchInCriteria = 3464,
};

// The engine's text for a number; %1 in it is replaced by the detail (a path, a table name).
QString errorMessage(int number, const QString& detail = {});

// Throws vb::Error with the number and the engine's text.
[[noreturn]] void raise(int number, const QString& detail = {});

}  // namespace jet
