#pragma once
// A printer system whose printers record every drawing call with its position instead of
// printing, with fixed font metrics so that layouts can be checked to the hundredth of a
// centimetre without any fonts or printers installed. For tests, and for checking a layout
// without paper.
//
// Fixed metrics: every character is 0.5 x the font size wide, a text is 1.2 x the font size
// high (points); the printable area is 20 x 28.7 cm portrait unless a printer says otherwise;
// 600 dots per inch.
#include "platform/print/printers.h"

#include <QList>
#include <QSizeF>
#include <optional>

namespace print {

struct RecordedOp {
    enum Kind { Text, Line, Rect };
    Kind kind = Text;
    double x = 0, y = 0;  // cm from the top left corner of the printable area
    double x2 = 0, y2 = 0;  // lines and rectangles: the other end
    QString text;
    Font font;
    bool opaque = false;
    int style = vbSolid;  // lines: the draw style
};

}  // namespace print

// A page of a long job holds a great many marks: its list grows by moving them, not copying.
Q_DECLARE_TYPEINFO(print::RecordedOp, Q_RELOCATABLE_TYPE);

namespace print {

struct RecordedPage {
    int orientation = vbPRORPortrait;
    QList<RecordedOp> ops;
    // The texts of the page, in drawing order.
    QStringList texts() const;
    // The first text op whose text equals (or, with contains, holds) the text.
    std::optional<RecordedOp> findText(const QString& text, bool contains = false) const;
    QList<RecordedOp> lines() const;
};

struct RecordedJob {
    enum End { Open, Ended, Killed };
    QString deviceName;
    int copies = 1;
    End end = Open;
    QList<RecordedPage> pages;
    // All texts of all pages, in drawing order.
    QStringList texts() const;
};

struct RecordingPrinterSpec {
    QString name;
    QSizeF printableCm = QSizeF(20.0, 28.7);  // portrait
    int maxCopies = 100;  // more copies are refused as an invalid value
    bool usable = true;  // false: every property and job fails with a printer error
    bool cancelsFileName = false;  // behaves as a print-to-file printer whose file name is cancelled
    // From this drawn mark of a job on (text, line or rectangle, counted from 1) the device fails
    // with a printer error, as a printer that goes off line in the middle of a job; 0 never.
    int failsAtMark = 0;
    // What the printer tells of itself: a one-sided black-and-white A4 printer of 600 dots per
    // inch with one tray, and no driver name.
    DeviceSettings settings{1, 1, 9, 1, 600, {}};
};

class RecordingSystem : public PrinterSystem {
public:
    // Installs itself (and makes the default printer current); the destructor restores the
    // previous printer system. The default printer is the first one.
    explicit RecordingSystem(QList<RecordingPrinterSpec> printers = {{QStringLiteral("Testitulostin")}});
    explicit RecordingSystem(const QStringList& printerNames);
    ~RecordingSystem() override;

    QStringList printerNames() const override;
    QString defaultPrinterName() const override { return defaultName_; }
    std::shared_ptr<Printer> open(const QString& deviceName) override;
    QList<PrinterInfo> enumerate() const override;
    void showSetupDialog(const QString& deviceName) override { setupDialogs.append(deviceName); }

    void setDefaultPrinter(const QString& name) { defaultName_ = name; }
    // What the enumeration gives; by default the installed printers.
    void setEnumeration(QList<PrinterInfo> infos) { enumeration_ = std::move(infos); }

    // Every job started on any of the system's printers, in order (open jobs too).
    QList<RecordedJob> jobs;
    QStringList setupDialogs;  // device names the set-up dialog was shown for
    // The texts whose width was measured on the system's printers, and their characters: what a
    // layout costs on a real printer, whose measuring shapes every character anew.
    struct Measurements {
        qint64 texts = 0;
        qint64 characters = 0;
    } measured;

    // The last job started; an empty one when none was.
    const RecordedJob& lastJob() const;

private:
    QList<RecordingPrinterSpec> specs_;
    QString defaultName_;
    std::optional<QList<PrinterInfo>> enumeration_;
    PrinterSystem* previous_;
};

}  // namespace print
