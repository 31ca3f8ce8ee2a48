#pragma once
// The installed printers and the current printer. The routines draw on print::current(), the
// program-wide printer object; choosing a printer replaces that object with a fresh one for the
// chosen device. The printer system behind it is the operating system's (CUPS printers and the
// print-to-file printer) in the program, and a recording one in tests.
#include "platform/print/printer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace print {

// One entry of the system's printer enumeration.
struct PrinterInfo {
    int flags = 0;
    QString description;
    QString name;
    QString comment;
};

class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;
    // Device names of the installed printers, in the system's order.
    virtual QStringList printerNames() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    // A fresh printer object for an installed printer; nullptr when none has that exact name.
    virtual std::shared_ptr<Printer> open(const QString& deviceName) = 0;
    // The system's own enumeration of local and connected printers.
    virtual QList<PrinterInfo> enumerate() const = 0;
    // The system's print set-up dialog for one printer.
    virtual void showSetupDialog(const QString& deviceName) = 0;
};

PrinterSystem& system();
// Installs a printer system (not owned); nullptr restores the operating system's. Installing
// one also makes its default printer current.
void setSystem(PrinterSystem* printers);

// The current printer. With no printer installed it is a printer that fails every job.
Printer& current();

bool isInstalled(const QString& deviceName);
// Makes the installed printer with exactly this device name current; false (and no change)
// when there is none.
bool makeCurrent(const QString& deviceName);
// Makes the system's default printer current.
void followDefaultPrinter();

// The printer question a print job starts with. The program installs its printer dialog here;
// the question answers true when the user accepted (the chosen printer and its copies are then
// current) and false when the user cancelled. Without a question the job goes on unasked.
void setPrinterQuestion(std::function<bool()> question);
bool askPrinter();

// The device name of the printer that prints into a PDF file chosen when a job starts.
QString pdfPrinterName();

}  // namespace print
