/*
 * Keeps the drawing state that is the same for every device and leaves measuring and marking to
 * the backend's virtual functions. The position is held in points: setters convert from the
 * current scale, getters convert back. Drawing calls pass through ensureJob, which starts a job on
 * an idle printer and drops the marks of a cancelled one. The position moves on even when marks
 * are dropped, so a routine's layout arithmetic runs the same either way. Ending or killing a job
 * resets page and position, while font, scale, orientation and copies carry over.
 */
#include "platform/print/printer.h"

#include "platform/vb/error.h"

namespace print {

namespace {
[[noreturn]] void invalidValue()
{
    vb::raise(InvalidPropertyValue);
}
}  // namespace

QString installedFontFamily(const QString& fontName)
{
    static const struct {
        const char* layoutFont;
        const char* installed;
    } substitutes[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& s : substitutes)
        if (fontName.compare(QLatin1String(s.layoutFont), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.installed);
    return fontName;
}

Printer::Printer(QString deviceName) : deviceName_(std::move(deviceName)) {}

Printer::~Printer() = default;

// The factor between the current scale and points: at 600 dots per inch a pixel is 0.12 points,
// and 2.54 cm is 72 points.
double Printer::pointsPerUnit() const
{
    switch (scaleMode_) {
    case vbPoints: return 1.0;
    case vbPixels: return 72.0 / dotsPerInch();
    case vbInches: return 72.0;
    case vbMillimeters: return 72.0 / 25.4;
    case vbCentimeters: return 72.0 / 2.54;
    default: return 1.0 / 20.0;  // twips
    }
}

// Changing the scale moves nothing: a position of 72 points reads as 1440 in twips and then as 1
// in inches.
void Printer::setScaleMode(int mode)
{
    checkUsable();
    switch (mode) {
    case vbTwips:
    case vbPoints:
    case vbPixels:
    case vbInches:
    case vbMillimeters:
    case vbCentimeters: scaleMode_ = mode; return;
    default: invalidValue();
    }
}

double Printer::scaleWidth() const
{
    return fromPoints(printableSize(orientation_).width());
}
double Printer::scaleHeight() const
{
    return fromPoints(printableSize(orientation_).height());
}
double Printer::twipsPerPixelX() const
{
    return 1440.0 / dotsPerInch();
}
double Printer::twipsPerPixelY() const
{
    return 1440.0 / dotsPerInch();
}
double Printer::currentX() const
{
    return fromPoints(position_.x());
}
double Printer::currentY() const
{
    return fromPoints(position_.y());
}
void Printer::setCurrentX(double x)
{
    position_.setX(toPoints(x));
}
void Printer::setCurrentY(double y)
{
    position_.setY(toPoints(y));
}

void Printer::setFontName(const QString& name)
{
    if (name.trimmed().isEmpty()) invalidValue();
    font_.name = name;
}

void Printer::setFontSize(double points)
{
    // Written as a negation so that NaN is refused too.
    if (!(points > 0)) invalidValue();
    font_.size = points;
}

void Printer::setFontTransparent(bool transparent)
{
    checkUsable();
    fontTransparent_ = transparent;
}

void Printer::setDrawStyle(int style)
{
    checkUsable();
    if (style < vbSolid || style > vbInsideSolid) invalidValue();
    drawStyle_ = style;
}

QStringList Printer::fonts() const
{
    return deviceFonts();
}

DeviceSettings Printer::deviceSettings() const
{
    checkUsable();
    return settings();
}

QSizeF Printer::pageTwips() const
{
    checkUsable();
    return printableSize(orientation_) * 20.0;
}

// When checkUsable or beginDocument throws, the state stays Idle and the next drawing call tries
// again; only a false from beginDocument cancels the job.
bool Printer::ensureJob()
{
    switch (state_) {
    case State::Printing: return true;
    case State::Cancelled: return false;
    case State::Idle: break;
    }
    checkUsable();
    if (!beginDocument()) {
        state_ = State::Cancelled;
        return false;
    }
    state_ = State::Printing;
    page_ = 1;
    pageRepaint_.emplace(100, QEventLoop::ExcludeUserInputEvents);
    pageRepaint_->changed();
    return true;
}

void Printer::printText(const QString& text)
{
    if (ensureJob() && !text.isEmpty()) drawText(position_, text, font_, !fontTransparent_);
    position_.rx() += measureWidth(text, font_);
}

void Printer::printLine(const QString& text)
{
    printText(text);
    position_ = QPointF(0, position_.y() + measureHeight(font_));
}

double Printer::textWidth(const QString& text) const
{
    return fromPoints(measureWidth(text, font_));
}

double Printer::textHeight(const QString&) const
{
    return fromPoints(measureHeight(font_));
}

double Printer::lineWidthPoints() const
{
    return drawWidth_ * 72.0 / dotsPerInch();
}

void Printer::setDrawWidth(int pixels)
{
    if (pixels < 1) vb::raise(InvalidPropertyValue);
    drawWidth_ = pixels;
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    const QPointF to(toPoints(x2), toPoints(y2));
    if (ensureJob()) drawLine(QPointF(toPoints(x1), toPoints(y1)), to, lineWidthPoints(), drawStyle_);
    position_ = to;
}

void Printer::fillRect(double x1, double y1, double x2, double y2, const QColor& color)
{
    const QPointF to(toPoints(x2), toPoints(y2));
    // The corners may come in any order; the position still ends at the second one as given.
    if (ensureJob()) drawFilledRect(QRectF(QPointF(toPoints(x1), toPoints(y1)), to).normalized(), color);
    position_ = to;
}

// Only lifts a cancellation; the device's document begins with the first drawing call. A job under
// way is left alone.
void Printer::startDoc()
{
    if (state_ == State::Cancelled) state_ = State::Idle;
}

// On an idle printer this starts the job and then turns the page, so the first page stays blank
// and page() gives 2.
void Printer::newPage()
{
    if (ensureJob()) {
        beginPage(orientation_);
        ++page_;
        pageRepaint_->changed();
    }
    position_ = QPointF();
}

void Printer::endDoc()
{
    const bool wasPrinting = state_ == State::Printing;
    // The state is reset before the device is asked, so that a throwing endDocument leaves an idle
    // printer and not a job that looks open.
    state_ = State::Idle;
    page_ = 1;
    position_ = QPointF();
    if (wasPrinting) endDocument();
}

// An idle printer becomes cancelled as well: drawing is then dropped until startDoc or endDoc.
void Printer::killDoc()
{
    if (state_ == State::Printing) abortDocument();
    state_ = State::Cancelled;
    page_ = 1;
    position_ = QPointF();
}

// Backends call this from their own destructors because endDocument is virtual: by the time
// ~Printer runs, the override is gone.
void Printer::finishOpenJob()
{
    if (state_ != State::Printing) return;
    state_ = State::Idle;
    try {
        endDocument();
    } catch (...) {
        // A destructor cannot report; the job is lost either way.
    }
}

// Takes effect on the sizes at once, but reaches the device only with the next document or page.
void Printer::setOrientation(int orientation)
{
    checkUsable();
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) invalidValue();
    orientation_ = orientation;
}

void Printer::setCopies(int copies)
{
    checkUsable();
    if (copies < 1) invalidValue();
    // A refusal throws here, before the new count is stored, so the old one stays.
    acceptCopies(copies);
    copies_ = copies;
}

}  // namespace print
