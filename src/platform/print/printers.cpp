#include "platform/print/printers.h"

#include "platform/print/qtprinters.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

namespace print {

namespace {

// The printer when none is installed: every job and property fails as a missing printer does.
class NoPrinter : public Printer {
public:
    NoPrinter() : Printer(QString()) {}

protected:
    // ensureJob calls this before beginDocument, so the first drawing call on an idle printer
    // raises the error and the empty drawing functions below are not reached.
    void checkUsable() const override { vb::raise(PrinterError); }
    QSizeF printableSize(int) const override { return {}; }
    // Must not be zero, as the scale conversions divide by it: twipsPerPixelX gives 1440 / 600 =
    // 2.4.
    double dotsPerInch() const override { return 600.0; }
    double measureWidth(const QString&, const Font&) const override { return 0; }
    double measureHeight(const Font&) const override { return 0; }
    QStringList deviceFonts() const override { return {}; }
    DeviceSettings settings() const override { return {}; }
    void acceptCopies(int) override { vb::raise(PrinterError); }
    bool beginDocument() override { vb::raise(PrinterError); }
    void drawText(QPointF, const QString&, const Font&, bool) override {}
    void drawLine(QPointF, QPointF, double, int) override {}
    void drawFilledRect(const QRectF&, const QColor&) override {}
    void beginPage(int) override {}
    void endDocument() override {}
    void abortDocument() override {}
};

PrinterSystem* installed = nullptr;
std::shared_ptr<Printer> currentPrinter;
std::function<bool()>& printerQuestion()
{
    static auto* question = new platform::Resettable<std::function<bool()>>;
    return **question;
}

}  // namespace

PrinterSystem& system()
{
    if (installed) return *installed;
    static auto* operatingSystem = new QtPrinterSystem;
    return *operatingSystem;
}

void setSystem(PrinterSystem* printers)
{
    installed = printers;
    // The old system's printer is dropped here; the new default is opened at the next current().
    currentPrinter.reset();
}

Printer& current()
{
    if (!currentPrinter) followDefaultPrinter();
    return *currentPrinter;
}

bool isInstalled(const QString& deviceName)
{
    return !deviceName.isEmpty() && system().printerNames().contains(deviceName);
}

// The new printer is opened before the old one is let go, so a failure changes nothing. After a
// success, a reference taken earlier from current() may dangle.
bool makeCurrent(const QString& deviceName)
{
    std::shared_ptr<Printer> printer = deviceName.isEmpty() ? nullptr : system().open(deviceName);
    if (!printer) return false;
    currentPrinter = std::move(printer);
    return true;
}

void followDefaultPrinter()
{
    if (!makeCurrent(system().defaultPrinterName())) currentPrinter = std::make_shared<NoPrinter>();
}

void setPrinterQuestion(std::function<bool()> question)
{
    printerQuestion() = std::move(question);
}

bool askPrinter()
{
    return printerQuestion() ? printerQuestion()() : true;
}

QString pdfPrinterName()
{
    return QStringLiteral("PDF-tiedosto");
}

}  // namespace print
