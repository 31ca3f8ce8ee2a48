#pragma once
// The operating system's printers through Qt: the CUPS printers, and the print-to-file printer
// that writes a PDF file named by the user when a job starts.
#include "platform/print/printers.h"

namespace print {

class QtPrinterSystem : public PrinterSystem {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::shared_ptr<Printer> open(const QString& deviceName) override;
    QList<PrinterInfo> enumerate() const override;
    void showSetupDialog(const QString& deviceName) override;
};

}  // namespace print
