#pragma once
// The run-time error model the routines rely on: a failure carries a number and a message
// (the numbers the routines test, such as 53 file not found or 3021 no current record), and
// the trap of a routine copies the failure into the current error before reporting it.
#include <QString>
#include <stdexcept>

namespace vb {

class Error : public std::runtime_error {
public:
    Error(int number, const QString& description);
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The current error, as the error reporter reads it.
struct ErrObject {
    int Number = 0;
    QString Description;
    void clear();
    void set(int number, const QString& description);
};

ErrObject& Err();

// The Finnish description of a run-time or database-layer error number, from the one table of
// them; %1 in it stands for the failure's detail. Empty for a number the table does not know.
QString errorDescription(int number);
// The description, or the general text for a number the table does not know (used when a failure
// gives no text of its own).
QString errorText(int number);

[[noreturn]] void raise(int number, const QString& description = {});

// Copies the exception being handled into the current error; call inside a catch block.
void captureCurrentException();

}  // namespace vb
