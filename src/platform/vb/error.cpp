#include "platform/vb/error.h"

#include "platform/resettable.h"

#include <exception>
#include <new>

namespace vb {

Error::Error(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

void ErrObject::clear()
{
    Number = 0;
    Description.clear();
}

void ErrObject::set(int number, const QString& description)
{
    Number = number;
    Description = description;
}

ErrObject& Err()
{
    static platform::Resettable<ErrObject> current;
    return *current;
}

QString errorText(int number)
{
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 482: return QStringLiteral("Printer error");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void raise(int number, const QString& description)
{
    throw Error(number, description.isEmpty() ? errorText(number) : description);
}

void captureCurrentException()
{
    try {
        throw;
    } catch (const Error& e) {
        Err().set(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        Err().set(7, errorText(7));
    } catch (const std::exception& e) {
        Err().set(5, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Err().set(5, errorText(5));
    }
}

}  // namespace vb
