#include "platform/print/qtprinters.h"

#include "platform/os/heldfiles.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <optional>
#include <utility>

namespace print {

namespace {

constexpr double pdfDpi = 600.0;
constexpr double pdfMarginMm = 5.0;

QPageLayout::Orientation pageOrientation(int orientation)
{
    return orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The classic paper numbers of the common sizes; any other is a size of its own (256).
int classicPaperSize(QPageSize::PageSizeId size)
{
    switch (size) {
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A3: return 8;
    case QPageSize::A4: return 9;
    case QPageSize::A5: return 11;
    default: return 256;
    }
}

std::optional<int> classicDuplex(QPrinter::DuplexMode duplex)
{
    switch (duplex) {
    case QPrinter::DuplexNone: return 1;
    case QPrinter::DuplexLongSide: return 2;
    case QPrinter::DuplexShortSide: return 3;
    default: return std::nullopt;  // left to the printer
    }
}

// The classic tray numbers follow the same order from 1 (the only or upper tray) to 11 (large
// capacity), and then skip to 14 and 15.
std::optional<int> classicPaperBin(QPrinter::PaperSource source)
{
    if (source <= QPrinter::LargeCapacity) return int(source) + 1;
    if (source == QPrinter::Cassette) return 14;
    if (source == QPrinter::FormSource) return 15;
    return std::nullopt;
}

// A pipe, a device or a folder under the chosen name is no file to print into: opening a pipe
// would wait for its reader, and the others cannot take a file's place. A link is the save file's
// to replace; what it leads to is not written.
void refuseNoFileTarget(const QString& path)
{
    struct stat own {};
    if (::lstat(QFile::encodeName(path).constData(), &own) != 0) return;
    if (!S_ISREG(own.st_mode) && !S_ISLNK(own.st_mode))
        throw vb::Error(75, vb::errorText(75) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// A CUPS printer, or the print-to-file printer when the device name is pdfPrinterName().
class QtPrinter : public Printer {
public:
    explicit QtPrinter(const QString& deviceName) : Printer(deviceName), toFile_(deviceName == pdfPrinterName())
    {
        if (toFile_) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setResolution(int(pdfDpi));
            printer_->setPageSize(QPageSize(QPageSize::A4));
            printer_->setPageMargins(QMarginsF(pdfMarginMm, pdfMarginMm, pdfMarginMm, pdfMarginMm),
                                     QPageLayout::Millimeter);
        } else {
            printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution);
        }
    }
    ~QtPrinter() override { finishOpenJob(); }

protected:
    void checkUsable() const override
    {
        if (!printer_->isValid()) vb::raise(PrinterError);
    }
    QSizeF printableSize(int orientation) const override
    {
        QPageLayout layout = printer_->pageLayout();
        layout.setOrientation(pageOrientation(orientation));
        return layout.paintRect(QPageLayout::Point).size();
    }
    double dotsPerInch() const override { return printer_->resolution(); }
    double measureWidth(const QString& text, const Font& font) const override
    {
        return advance(text, font) * 72.0 / dotsPerInch();
    }
    double measureHeight(const Font& font) const override { return metrics(font).height() * 72.0 / dotsPerInch(); }
    QStringList deviceFonts() const override { return QFontDatabase::families(); }
    DeviceSettings settings() const override
    {
        DeviceSettings told;
        told.colorMode = printer_->colorMode() == QPrinter::Color ? 2 : 1;
        told.duplex = classicDuplex(printer_->duplex());
        told.paperSize = classicPaperSize(printer_->pageLayout().pageSize().id());
        told.paperBin = classicPaperBin(printer_->paperSource());
        told.printQuality = printer_->resolution();
        if (!toFile_) told.driverName = QPrinterInfo::printerInfo(deviceName()).makeAndModel();
        return told;
    }
    void acceptCopies(int copies) override
    {
        if (copies > 1 && (toFile_ || !printer_->supportsMultipleCopies())) vb::raise(InvalidPropertyValue);
        printer_->setCopyCount(copies);
    }
    bool beginDocument() override
    {
        if (toFile_) {
            const QString path = askFileName();
            if (path.isEmpty()) return false;
            beginFile(path);
        }
        device().setPageOrientation(pageOrientation(orientation()));
        if (!painter_.begin(&device())) vb::raise(PrinterError);
        return true;
    }
    void drawText(QPointF topLeft, const QString& text, const Font& font, bool opaque) override
    {
        const QFontMetricsF& fm = metrics(font);
        const QPointF origin = toDevice(topLeft);
        if (opaque) painter_.fillRect(QRectF(origin, QSizeF(advance(text, font), fm.height())), Qt::white);
        painter_.setFont(measured_->qfont);
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(origin.x(), origin.y() + fm.ascent()), text);
    }
    void drawLine(QPointF from, QPointF to, double widthPoints, int style) override
    {
        if (style == vbInvisible) return;
        QPen pen(Qt::black, widthPoints * dotsPerInch() / 72.0, penStyle(style));
        painter_.setPen(pen);
        painter_.drawLine(toDevice(from), toDevice(to));
    }
    void drawFilledRect(const QRectF& rect, const QColor& color) override
    {
        painter_.fillRect(QRectF(toDevice(rect.topLeft()), toDevice(rect.bottomRight())), color);
    }
    void beginPage(int orientation) override
    {
        device().setPageOrientation(pageOrientation(orientation));
        if (!device().newPage()) vb::raise(PrinterError);
    }
    void endDocument() override
    {
        const bool painted = painter_.end();
        if (toFile_) placeFile(painted);
        if (!painted) vb::raise(PrinterError);
    }
    void abortDocument() override
    {
        if (!toFile_) printer_->abort();
        painter_.end();
        // The file not placed is removed; an old one under the name stays as it was.
        pdf_.reset();
        file_.reset();
    }

private:
    // The pages of a PDF go into a partial file beside the chosen one, which takes the chosen
    // name only when the document is complete: an old file there stays whole until then.
    void beginFile(const QString& path)
    {
        refuseNoFileTarget(path);
        os::refuseHeldFile(QDir::toNativeSeparators(path));
        file_ = std::make_unique<os::SaveFile>(path);
        if (!os::openForWriting(*file_)) {
            const QString reason = file_->errorString();
            file_.reset();
            throw vb::Error(75, reason);
        }
        pdf_ = std::make_unique<QPdfWriter>(file_.get());
        pdf_->setResolution(printer_->resolution());
        pdf_->setPageLayout(printer_->pageLayout());
    }
    void placeFile(bool painted)
    {
        pdf_.reset();
        const std::unique_ptr<os::SaveFile> file = std::move(file_);
        if (!painted) return;
        if (!file->commit()) throw vb::Error(75, file->errorString());
    }
    QPagedPaintDevice& device() const
    {
        if (pdf_) return *pdf_;
        return *printer_;
    }
    QFont qtFont(const Font& font) const
    {
        QFont f(installedFontFamily(font.name));
        f.setPointSizeF(font.size);
        f.setBold(font.bold);
        f.setItalic(font.italic);
        f.setUnderline(font.underline);
        f.setStrikeOut(font.strikethru);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    // The font last drawn or measured, with its metrics on this device.
    struct MeasuredFont {
        Font font;
        double dpi;
        QFont qfont;
        QFontMetricsF metrics;
    };
    const QFontMetricsF& metrics(const Font& font) const
    {
        const double dpi = dotsPerInch();
        if (!measured_ || !(measured_->font == font) || measured_->dpi != dpi) {
            const QFont qfont = qtFont(font);
            measured_.emplace(MeasuredFont{font, dpi, qfont, QFontMetricsF(qfont, printer_.get())});
            lastText_.reset();
        }
        return measured_->metrics;
    }
    // A cell's text is measured to place it, to cut it to its column, to blank its box and to
    // move past it: the last text's advance is kept, so that it is shaped once, not four times.
    double advance(const QString& text, const Font& font) const
    {
        const QFontMetricsF& fm = metrics(font);
        if (!lastText_ || lastText_->first != text) lastText_.emplace(text, fm.horizontalAdvance(text));
        return lastText_->second;
    }
    QPointF toDevice(QPointF points) const { return points * dotsPerInch() / 72.0; }
    static Qt::PenStyle penStyle(int style)
    {
        switch (style) {
        case vbDash: return Qt::DashLine;
        case vbDot: return Qt::DotLine;
        case vbDashDot: return Qt::DashDotLine;
        case vbDashDotDot: return Qt::DashDotDotLine;
        default: return Qt::SolidLine;
        }
    }
    static QString askFileName()
    {
        ui::FileDialog dialog;
        dialog.title = QStringLiteral("Tulosta PDF-tiedostoon");
        dialog.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog.fileName = QStringLiteral("tuloste.pdf");
        dialog.filter = QStringLiteral("PDF-tiedosto (*.pdf)|*.pdf");
        QString path = ui::prompts().saveFile(dialog);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
        return path;
    }

    bool toFile_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<os::SaveFile> file_;  // the PDF file of the job under way
    std::unique_ptr<QPdfWriter> pdf_;  // what draws into file_
    QPainter painter_;
    mutable std::optional<MeasuredFont> measured_;
    mutable std::optional<std::pair<QString, qreal>> lastText_;  // in device pixels, of the measured font
};

}  // namespace

QStringList QtPrinterSystem::printerNames() const
{
    return QPrinterInfo::availablePrinterNames() << pdfPrinterName();
}

QString QtPrinterSystem::defaultPrinterName() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? pdfPrinterName() : name;
}

std::shared_ptr<Printer> QtPrinterSystem::open(const QString& deviceName)
{
    if (!printerNames().contains(deviceName)) return nullptr;
    return std::make_shared<QtPrinter>(deviceName);
}

QList<PrinterInfo> QtPrinterSystem::enumerate() const
{
    QList<PrinterInfo> infos;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        infos.append(PrinterInfo{0, info.description(), info.printerName(), info.location()});
    infos.append(PrinterInfo{0, pdfPrinterName(), pdfPrinterName(), QString()});
    return infos;
}

void QtPrinterSystem::showSetupDialog(const QString& deviceName)
{
    QPrinter printer(QPrinterInfo::printerInfo(deviceName));
    if (deviceName == pdfPrinterName()) printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(deviceName);
    dialog.exec();
}

}  // namespace print
