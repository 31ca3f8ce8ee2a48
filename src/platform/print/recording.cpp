#include "platform/print/recording.h"

#include "platform/vb/error.h"

namespace print {

namespace {

constexpr double cmPerPoint = 2.54 / 72.0;
constexpr double recordingDpi = 600.0;

class RecordingPrinter : public Printer {
public:
    RecordingPrinter(QList<RecordedJob>& jobs, RecordingSystem::Measurements& measured, RecordingPrinterSpec spec)
        : Printer(spec.name), jobs_(jobs), measured_(measured), spec_(std::move(spec))
    {}
    ~RecordingPrinter() override { finishOpenJob(); }

protected:
    void checkUsable() const override
    {
        if (!spec_.usable) vb::raise(PrinterError);
    }
    QSizeF printableSize(int orientation) const override
    {
        const QSizeF points = spec_.printableCm / cmPerPoint;
        return orientation == vbPRORLandscape ? points.transposed() : points;
    }
    double dotsPerInch() const override { return recordingDpi; }
    double measureWidth(const QString& text, const Font& font) const override
    {
        ++measured_.texts;
        measured_.characters += text.size();
        return 0.5 * font.size * text.size();
    }
    double measureHeight(const Font& font) const override { return 1.2 * font.size; }
    QStringList deviceFonts() const override
    {
        return {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Times New Roman")};
    }
    DeviceSettings settings() const override { return spec_.settings; }
    void acceptCopies(int copies) override
    {
        if (copies > spec_.maxCopies) vb::raise(InvalidPropertyValue);
    }
    bool beginDocument() override
    {
        if (spec_.cancelsFileName) return false;
        RecordedJob job;
        job.deviceName = deviceName();
        job.copies = copies();
        job.pages.append(RecordedPage{orientation(), {}});
        jobs_.append(job);
        jobIndex_ = jobs_.size() - 1;
        marks_ = 0;
        return true;
    }
    void drawText(QPointF topLeft, const QString& text, const Font& font, bool opaque) override
    {
        countMark();
        RecordedOp op;
        op.kind = RecordedOp::Text;
        op.x = topLeft.x() * cmPerPoint;
        op.y = topLeft.y() * cmPerPoint;
        op.text = text;
        op.font = font;
        op.opaque = opaque;
        record(std::move(op));
    }
    void drawLine(QPointF from, QPointF to, double, int style) override
    {
        countMark();
        RecordedOp op = shape(RecordedOp::Line, from, to);
        op.style = style;
        record(std::move(op));
    }
    void drawFilledRect(const QRectF& rect, const QColor&) override
    {
        countMark();
        record(shape(RecordedOp::Rect, rect.topLeft(), rect.bottomRight()));
    }
    void beginPage(int orientation) override
    {
        // A page of a long job holds about as many marks as the one before: its list is made that
        // large at once instead of grown and moved mark by mark.
        const qsizetype marks = job().pages.last().ops.size();
        job().pages.append(RecordedPage{orientation, {}});
        job().pages.last().ops.reserve(marks);
    }
    void endDocument() override { job().end = RecordedJob::Ended; }
    void abortDocument() override { job().end = RecordedJob::Killed; }

private:
    RecordedJob& job() { return jobs_[jobIndex_]; }
    void countMark()
    {
        if (spec_.failsAtMark > 0 && ++marks_ >= spec_.failsAtMark) vb::raise(PrinterError);
    }
    void record(RecordedOp&& op) { job().pages.last().ops.append(std::move(op)); }
    static RecordedOp shape(RecordedOp::Kind kind, QPointF from, QPointF to)
    {
        RecordedOp op;
        op.kind = kind;
        op.x = from.x() * cmPerPoint;
        op.y = from.y() * cmPerPoint;
        op.x2 = to.x() * cmPerPoint;
        op.y2 = to.y() * cmPerPoint;
        return op;
    }

    QList<RecordedJob>& jobs_;
    RecordingSystem::Measurements& measured_;
    RecordingPrinterSpec spec_;
    qsizetype jobIndex_ = -1;
    int marks_ = 0;
};

}  // namespace

QStringList RecordedPage::texts() const
{
    QStringList result;
    for (const RecordedOp& op : ops)
        if (op.kind == RecordedOp::Text) result.append(op.text);
    return result;
}

std::optional<RecordedOp> RecordedPage::findText(const QString& text, bool contains) const
{
    for (const RecordedOp& op : ops)
        if (op.kind == RecordedOp::Text && (contains ? op.text.contains(text) : op.text == text)) return op;
    return std::nullopt;
}

QList<RecordedOp> RecordedPage::lines() const
{
    QList<RecordedOp> result;
    for (const RecordedOp& op : ops)
        if (op.kind == RecordedOp::Line) result.append(op);
    return result;
}

QStringList RecordedJob::texts() const
{
    QStringList result;
    for (const RecordedPage& page : pages) result += page.texts();
    return result;
}

RecordingSystem::RecordingSystem(QList<RecordingPrinterSpec> printers)
    : specs_(std::move(printers)), defaultName_(specs_.isEmpty() ? QString() : specs_.first().name), previous_(nullptr)
{
    previous_ = &system();
    setSystem(this);
}

RecordingSystem::RecordingSystem(const QStringList& printerNames)
    : RecordingSystem([&] {
          QList<RecordingPrinterSpec> specs;
          for (const QString& name : printerNames) specs.append(RecordingPrinterSpec{name});
          return specs;
      }())
{}

RecordingSystem::~RecordingSystem()
{
    setSystem(previous_);
}

QStringList RecordingSystem::printerNames() const
{
    QStringList names;
    for (const RecordingPrinterSpec& spec : specs_) names.append(spec.name);
    return names;
}

std::shared_ptr<Printer> RecordingSystem::open(const QString& deviceName)
{
    for (const RecordingPrinterSpec& spec : specs_)
        if (spec.name == deviceName) return std::make_shared<RecordingPrinter>(jobs, measured, spec);
    return nullptr;
}

QList<PrinterInfo> RecordingSystem::enumerate() const
{
    if (enumeration_) return *enumeration_;
    QList<PrinterInfo> infos;
    for (const RecordingPrinterSpec& spec : specs_) infos.append(PrinterInfo{0, spec.name, spec.name, QString()});
    return infos;
}

const RecordedJob& RecordingSystem::lastJob() const
{
    static const auto* none = new RecordedJob;
    return jobs.isEmpty() ? *none : jobs.last();
}

}  // namespace print
