#pragma once
// The printer object the report routines draw on: a page canvas with a current position, a
// current font and a scale (centimetres for the reports, inches for bar codes), in the model of
// the classic program-wide Printer. The drawing model is fixed here; a backend only measures
// texts and puts marks on its device (a real printer or PDF file, or a recording for tests).
//
// Job model: the first drawing call of an idle printer starts a job; endDoc() sends it. A job
// that is cancelled (killDoc(), or the user cancelling the file name of the print-to-file
// printer) stays cancelled until it is ended or a new job is started with startDoc(): drawing
// calls are dropped meanwhile, so a routine that goes on after a failure never starts a second,
// half job on its own.
#include "platform/ui/progress_repaint.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace print {

enum ScaleMode : int {
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

enum Orientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

enum DrawStyle : int {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
    vbInsideSolid = 6
};

// Run-time error numbers of printer failures. A "printer error" is the device failing; a
// property the device refuses (such as more copies than it can make) is an invalid value.
inline constexpr int PrinterError = 482;
inline constexpr int InvalidPropertyValue = 380;

struct Font {
    QString name = QStringLiteral("Times New Roman");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    bool operator==(const Font&) const = default;
};

// What a device tells of its settings, in the classic printer object's numbering; a setting the
// device does not tell is empty.
struct DeviceSettings {
    std::optional<int> colorMode;  // 1 monochrome, 2 colour
    std::optional<int> duplex;  // 1 one-sided, 2 turned on the long edge, 3 on the short edge
    std::optional<int> paperSize;  // 1 letter, 5 legal, 8 A3, 9 A4, 11 A5, 256 any other
    std::optional<int> paperBin;  // 1 the only or upper tray, 2 lower, 3 middle, 4 manual, 7 automatic, …
    std::optional<int> printQuality;  // dots per inch
    QString driverName;  // empty when the system names none
};

// The metric-compatible font installed for a font the layouts name ("Times New Roman" ->
// "Liberation Serif", "Arial" -> "Liberation Sans", "Courier New" -> "Liberation Mono").
QString installedFontFamily(const QString& fontName);

class Printer {
public:
    explicit Printer(QString deviceName);
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    QString deviceName() const { return deviceName_; }

    // Scale: positions and sizes are read and written in the current scale's unit.
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double scaleWidth() const;  // printable width
    double scaleHeight() const;  // printable height
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;
    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Font and drawing state.
    const Font& font() const { return font_; }
    QString fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool fontBold() const { return font_.bold; }
    bool fontItalic() const { return font_.italic; }
    bool fontUnderline() const { return font_.underline; }
    bool fontStrikethru() const { return font_.strikethru; }
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    void setFontStrikethru(bool on) { font_.strikethru = on; }
    // Opaque text (false) blanks the text's box before drawing it.
    bool fontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool transparent);
    int drawStyle() const { return drawStyle_; }
    void setDrawStyle(int style);
    // The width of lines in device pixels, 1 unless set.
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels);
    QStringList fonts() const;
    // The device's settings; a printer that cannot print fails.
    DeviceSettings deviceSettings() const;
    // The page's size in twips: the printable area, as the classic object's width and height.
    QSizeF pageTwips() const;

    // Text at the current position, its top at currentY. printText stays on the line behind
    // the text; printLine then goes to a new line (x = 0, y down by one text height).
    void printText(const QString& text);
    void printLine(const QString& text = {});
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("dq")) const;

    // A line, and a filled rectangle between two corners; both leave the position at (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    void fillRect(double x1, double y1, double x2, double y2, const QColor& color = Qt::black);

    // The job.
    void startDoc();
    void newPage();
    void endDoc();
    void killDoc();
    int page() const { return page_; }
    bool printing() const { return state_ == State::Printing; }
    bool cancelled() const { return state_ == State::Cancelled; }

    int orientation() const { return orientation_; }
    void setOrientation(int orientation);
    int copies() const { return copies_; }
    void setCopies(int copies);

protected:
    // What a backend gives. Positions and sizes are in points (1/72 inch) from the top left
    // corner of the printable area.
    virtual void checkUsable() const = 0;  // throws PrinterError
    virtual QSizeF printableSize(int orientation) const = 0;
    virtual double dotsPerInch() const = 0;
    virtual double measureWidth(const QString& text, const Font& font) const = 0;
    virtual double measureHeight(const Font& font) const = 0;
    virtual QStringList deviceFonts() const = 0;
    virtual DeviceSettings settings() const = 0;
    virtual void acceptCopies(int copies) = 0;  // throws when refused
    // Starts the device's document; false when the user cancelled it (the file name of the
    // print-to-file printer). Throws PrinterError when the device cannot print.
    virtual bool beginDocument() = 0;
    virtual void drawText(QPointF topLeft, const QString& text, const Font& font, bool opaque) = 0;
    virtual void drawLine(QPointF from, QPointF to, double widthPoints, int style) = 0;
    virtual void drawFilledRect(const QRectF& rect, const QColor& color) = 0;
    virtual void beginPage(int orientation) = 0;  // every page after the first
    virtual void endDocument() = 0;
    virtual void abortDocument() = 0;

    // Ends a job that its owner left open (called by the backends' destructors).
    void finishOpenJob();

private:
    enum class State { Idle, Printing, Cancelled };
    double pointsPerUnit() const;
    double toPoints(double value) const { return value * pointsPerUnit(); }
    double fromPoints(double points) const { return points / pointsPerUnit(); }
    bool ensureJob();
    double lineWidthPoints() const;

    QString deviceName_;
    int scaleMode_ = vbTwips;
    QPointF position_;  // points
    Font font_;
    bool fontTransparent_ = true;
    int drawStyle_ = vbSolid;
    int drawWidth_ = 1;
    int page_ = 1;
    int orientation_ = vbPRORPortrait;
    int copies_ = 1;
    State state_ = State::Idle;
    // The windows stay painted while a job makes its pages: the pending events run as it starts
    // (the closed file dialog's place is painted anew) and between its pages. The user's input
    // waits until the job has ended, so that nothing starts another job or changes the data
    // meanwhile.
    std::optional<ui::ProgressRepaint> pageRepaint_;
};

}  // namespace print
