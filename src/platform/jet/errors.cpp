#include "platform/jet/errors.h"

#include "platform/vb/error.h"

namespace jet {

namespace {

const char* messageTemplate(int number)
{
    switch (number) {
    case errInvalidArgument: return "Invalid argument.";
    case errUpdateWithoutEdit: return "Update or CancelUpdate without AddNew or Edit.";
    case errNoCurrentRecord: return "No current record.";
    case errDuplicateValue:
        return "The changes you requested to the table were not successful because they would "
               "create duplicate values in the index, primary key, or relationship. Change the "
               "data in the field or fields that contain duplicate data, remove the index, or "
               "redefine the index to permit duplicate entries and try again.";
    case errFileNotFound: return "Could not find file '%1'.";
    case errDiskFull: return "Not enough space on disk.";
    case errReadOnly: return "Cannot update. Database or object is read-only.";
    case errTableExists: return "Table '%1' already exists.";
    case errDiskOrNetwork: return "Disk or network error.";
    case errInvalidPath:
        return "'%1' is not a valid path. Make sure that the path name is spelled correctly and "
               "that you are connected to the server on which the file resides.";
    case errFileInUse: return "Could not use '%1'; file already in use.";
    case errCorrupt:
        return "Cannot open database '%1'. It may not be a database that your application "
               "recognizes, or the file may be corrupt.";
    case errCouldNotLock: return "Could not lock file.";
    case errOpenedExclusively:
        return "The Microsoft Jet database engine cannot open the file '%1'. It is already opened "
               "exclusively by another user, or you need permission to view its data.";
    case errTooFewParameters: return "Too few parameters. Expected 1.";
    case errCannotExecuteSelect: return "Cannot execute a select query.";
    case errNoSuchTable:
        return "The Microsoft Jet database engine cannot find the input table or query '%1'. "
               "Make sure it exists and that its name is spelled correctly.";
    case errFieldTooSmall:
        return "The field is too small to accept the amount of data you attempted to add. "
               "Try inserting or pasting less data.";
    case errFieldNotUpdatable: return "Field cannot be updated.";
    case errNotValidBookmark: return "Not a valid bookmark.";
    case errRecordDeleted: return "Record is deleted.";
    case errFieldDefinedTwice: return "Cannot define field more than once.";
    case errDatabaseExists: return "Database already exists.";
    case errInvalidOperation: return "Invalid operation.";
    case errNoFieldDefined: return "No field defined--cannot append TableDef or Index.";
    case errItemNotFound: return "Item not found in this collection.";
    case errRequiredField:
        return "The field '%1' cannot contain a Null value because the Required property for "
               "this field is set to True. Enter a value in this field.";
    case errUnrecognizedFormat: return "Unrecognized database format '%1'.";
    case errQueryTooComplex: return "Query is too complex.";
    case errObjectClosed: return "Object invalid or no longer set.";
    case errConversion: return "Data type conversion error.";
    case errTypeMismatchInCriteria: return "Data type mismatch in criteria expression.";
    default: return "%1";
    }
}

}  // namespace

QString errorMessage(int number, const QString& detail)
{
    const QString text = QString::fromUtf8(messageTemplate(number));
    return text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
}

void raise(int number, const QString& detail)
{
    throw vb::Error(number, errorMessage(number, detail));
}

}  // namespace jet
