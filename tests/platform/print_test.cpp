/*
 * Checks what printing code draws, first against recorded printers and then against the real PDF
 * backend. The recorded tests draw through the current printer, end or cancel the job, and then
 * read the finished jobs from the shared RecordingSystem: pages, operations, copies and the way
 * the job ended. The PDF tests queue a file name in the prompts before the drawing that asks for
 * it, and then look at the file on disk. In both, a job begins with the first drawing, and endDoc
 * closes it and clears a cancelled state.
 */
#include "platform/os/environment.h"
#include "platform/print/printers.h"
#include "platform/print/recording.h"
#include "platform/vb/error.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <algorithm>

namespace {

using print::RecordedJob;
using print::RecordingPrinterSpec;
using print::RecordingSystem;

class PrintCanvas : public TestEnv {
protected:
    // Each spec gives the name, the page size in centimetres, the most copies allowed, whether the
    // printer can be used, and whether its file name question is cancelled. The first one is
    // current when a test begins, and a spec with only a name has a page 20 cm wide.
    RecordingSystem printers{{RecordingPrinterSpec{QStringLiteral("Laser")},
                              RecordingPrinterSpec{QStringLiteral("Tarra"), QSizeF(10, 5), 1},
                              RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false},
                              RecordingPrinterSpec{QStringLiteral("PDF"), QSizeF(20, 28.7), 100, true, true}}};
    // Asked anew at each call, so after makeCurrent or followDefaultPrinter the same p() reaches
    // the newly chosen printer.
    print::Printer& p() { return print::current(); }
};

TEST_F(PrintCanvas, PositionsReadInEveryScale)
{
    p().setScaleMode(print::vbCentimeters);
    // 2.54 cm is exactly one inch, so the expected values below are simply the number of units to
    // an inch; 600 pixels means a printer of 600 dots per inch.
    p().setCurrentX(2.54);
    const struct {
        int mode;
        double x;
    } cases[] = {{print::vbInches, 1},   {print::vbMillimeters, 25.4}, {print::vbPoints, 72},
                 {print::vbTwips, 1440}, {print::vbPixels, 600},       {print::vbCentimeters, 2.54}};
    // The position is set once and only read here. A change of scale must therefore convert the
    // place on the paper, not keep the bare number.
    for (const auto& c : cases) {
        p().setScaleMode(c.mode);
        EXPECT_NEAR(p().currentX(), c.x, 1e-9) << c.mode;
    }
    // The last case left the scale in centimetres, so the width reads 20. A pixel is 1440 / 600 =
    // 2.4 twips, whatever the scale.
    EXPECT_NEAR(p().scaleWidth(), 20.0, 1e-9);
    EXPECT_NEAR(p().twipsPerPixelX(), 2.4, 1e-9);
    EXPECT_THROW(p().setScaleMode(4), vb::Error);
}

TEST_F(PrintCanvas, TextMovesThePositionAndLinesEndAtTheLeftEdge)
{
    p().setScaleMode(print::vbPoints);
    p().setCurrentX(10);
    p().setCurrentY(20);
    p().printText(QStringLiteral("abcd"));  // 4 x 5 pt at 10 pt
    // 10 + 4 x 5 = 30. printText leaves the position at the end of the text, on the same line, so
    // that the next text continues there.
    EXPECT_DOUBLE_EQ(p().currentX(), 30);
    EXPECT_DOUBLE_EQ(p().currentY(), 20);
    p().printLine(QStringLiteral("ef"));
    // The left edge is 0, not the 10 at which the first text began.
    EXPECT_DOUBLE_EQ(p().currentX(), 0);
    EXPECT_DOUBLE_EQ(p().currentY(), 32);  // one text height: 1.2 x 10 pt
    p().setFontTransparent(false);
    p().setFontBold(true);
    p().printText(QStringLiteral("g"));
    // Drawing a line also moves the position, to the end point of the line.
    p().line(0, 40, 100, 40);
    EXPECT_DOUBLE_EQ(p().currentX(), 100);
    p().endDoc();

    // Four operations are expected: "abcd", "ef", "g" and the line. The reference is bound to a
    // member of the temporary page that value(0) returns, which keeps that page alive to the end
    // of the test.
    const auto& ops = printers.lastJob().pages.value(0).ops;
    ASSERT_EQ(ops.size(), 4);
    EXPECT_EQ(ops[1].text, QStringLiteral("ef"));
    // Operations are recorded in centimetres whatever scale they were drawn in: 30 pt is 30 x 2.54
    // / 72, about 1.058 cm.
    EXPECT_NEAR(ops[1].x, 30 * 2.54 / 72, 1e-9);
    // Font and background are recorded with each operation as they were when it was drawn, so "ef"
    // stays transparent although the setting changed after it.
    EXPECT_TRUE(ops[2].font.bold);
    EXPECT_TRUE(ops[2].opaque);
    EXPECT_FALSE(ops[1].opaque);
    EXPECT_EQ(ops[3].kind, print::RecordedOp::Line);
}

TEST_F(PrintCanvas, JobsStartAtTheFirstDrawingAndCountPages)
{
    EXPECT_TRUE(printers.jobs.isEmpty());
    // Set before anything is drawn, the number of copies waits for the job that the next printText
    // starts.
    p().setCopies(3);
    p().printText(QStringLiteral("1"));
    p().newPage();
    // newPage counts the page up and takes the position back to the top.
    EXPECT_EQ(p().page(), 2);
    EXPECT_DOUBLE_EQ(p().currentY(), 0);
    p().printText(QStringLiteral("2"));
    p().endDoc();
    // Ending the job returns the count to page 1, ready for the next job.
    EXPECT_EQ(p().page(), 1);
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs[0].end, RecordedJob::Ended);
    EXPECT_EQ(printers.jobs[0].copies, 3);
    EXPECT_EQ(printers.jobs[0].pages.size(), 2);
}

// A long job keeps the windows painted: the pending events run as it starts and between its
// pages, at most once an interval of the tick count, not only after it has ended.
TEST_F(PrintCanvas, TheEventsRunWhileTheManyPagesOfAJobAreMade)
{
    qint64 now = 0;
    // Each reading of the clock moves it on by 10, so the intervals pass through the job's own
    // readings and the test never waits for real time.
    os::setTickCount([&now] { return now += 10; });
    // Notes the page on which the pending events ran, and is pending again.
    struct Window : QObject {
        // Posting itself again keeps one event waiting in the queue, so a later run of the pending
        // events leaves a page number too. Other events go the ordinary way.
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User) return QObject::event(e);
            pages << print::current().page();
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            return true;
        }
        QList<int> pages;
    } window;
    QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
    const int pages = 2500;
    for (int page = 1; page <= pages; ++page) {
        // The first page comes with the first drawing; a newPage before it would add a page and
        // break the count at the end.
        if (page > 1) p().newPage();
        p().printLine(QString::number(page));
    }
    // Copied before endDoc, so that events run by the ending cannot make up for events that did
    // not run during the job.
    const QList<int> during = window.pages;
    p().endDoc();
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during.first(), 1);
    // Each quarter has 625 pages: part 1 covers pages 1 to 625, part 2 pages 626 to 1250. One
    // early run of the events is thus not enough to pass.
    for (int part = 1; part <= 4; ++part)
        EXPECT_TRUE(std::any_of(during.begin(), during.end(),
                                [&](int page) { return page > (part - 1) * pages / 4 && page <= part * pages / 4; }))
            << "none in quarter " << part;
    EXPECT_EQ(printers.lastJob().pages.size(), pages);
}

// A routine that goes on drawing after its job was cancelled must not start a second job.
TEST_F(PrintCanvas, NothingIsDrawnAfterACancelUntilTheJobEnds)
{
    p().printText(QStringLiteral("ennen"));
    p().killDoc();
    // A second cancel changes nothing: there is still one job, recorded as killed.
    p().killDoc();
    p().printText(QStringLiteral("jälkeen"));
    p().newPage();
    EXPECT_TRUE(p().cancelled());
    // endDoc does not turn the killed job into an ended one. It only lifts the cancelled state,
    // and so the text printed after it starts a second job.
    p().endDoc();
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs[0].end, RecordedJob::Killed);
    EXPECT_EQ(printers.jobs[0].texts(), QStringList{QStringLiteral("ennen")});

    p().printText(QStringLiteral("uusi"));
    p().endDoc();
    EXPECT_EQ(printers.jobs.size(), 2);
}

TEST_F(PrintCanvas, CancelledFileNameDropsTheWholeJobSilently)
{
    ASSERT_TRUE(print::makeCurrent(QStringLiteral("PDF")));
    // The first drawing asks for the file name, and this printer's spec makes the answer a cancel.
    // No error is raised; the caller learns of it from cancelled(), and unlike a job killed
    // midway, this one leaves no record.
    p().printLine(QStringLiteral("x"));
    EXPECT_TRUE(p().cancelled());
    p().endDoc();
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_FALSE(p().cancelled());
}

TEST_F(PrintCanvas, RefusedCopiesAndUnusablePrinters)
{
    ASSERT_TRUE(print::makeCurrent(QStringLiteral("Tarra")));
    try {
        p().setCopies(2);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), print::InvalidPropertyValue);
    }
    // A refused value leaves the earlier one in force.
    EXPECT_EQ(p().copies(), 1);
    // Landscape turns the 10 x 5 cm sheet, so its width becomes 5 cm, about 2834.6 twips. No scale
    // was set, so the width is in twips.
    p().setOrientation(print::vbPRORLandscape);
    EXPECT_NEAR(p().scaleWidth(), 5 * 1440 / 2.54, 1e-6);  // twips

    // Choosing an unusable printer succeeds; the error comes only when it is used, here already at
    // setting the scale.
    ASSERT_TRUE(print::makeCurrent(QStringLiteral("Rikki")));
    try {
        p().setScaleMode(print::vbCentimeters);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), print::PrinterError);
    }
}

TEST_F(PrintCanvas, CurrentPrinterByExactNameAndTheDefault)
{
    EXPECT_EQ(p().deviceName(), QStringLiteral("Laser"));
    // The case of the letters counts, so "laser" does not find "Laser".
    EXPECT_FALSE(print::makeCurrent(QStringLiteral("laser")));
    EXPECT_TRUE(print::makeCurrent(QStringLiteral("Tarra")));
    EXPECT_EQ(p().deviceName(), QStringLiteral("Tarra"));
    printers.setDefaultPrinter(QStringLiteral("Rikki"));
    // Following the default gives up the printer chosen by name above.
    print::followDefaultPrinter();
    EXPECT_EQ(p().deviceName(), QStringLiteral("Rikki"));
}

TEST(PrintNoPrinters, EveryJobFailsAsAPrinterError)
{
    // Constructing a RecordingSystem is enough to put its printers in use. With an empty list
    // there is still a current printer object, with an empty name, and drawing on it raises the
    // error.
    RecordingSystem none(QList<RecordingPrinterSpec>{});
    EXPECT_EQ(print::current().deviceName(), QString());
    try {
        print::current().printText(QStringLiteral("x"));
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), print::PrinterError);
    }
}

TEST(PrintFonts, LayoutFontsMapToTheirMetricTwins)
{
    EXPECT_EQ(print::installedFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    // The case of the letters does not matter here, and a name without a twin, like Verdana below,
    // comes back as it was given.
    EXPECT_EQ(print::installedFontFamily(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(print::installedFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(print::installedFontFamily(QStringLiteral("Verdana")), QStringLiteral("Verdana"));
}

// The real backend: a PDF file whose name the user gives, with the measured Liberation fonts.
class PrintToPdf : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        print::setSystem(nullptr);  // the operating system's printers instead of the recording ones
    }
};

TEST_F(PrintToPdf, WritesTheTextsIntoTheChosenFile)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    auto pdf = print::system().open(print::pdfPrinterName());
    ASSERT_TRUE(pdf);
    const QString path = rootPath(QStringLiteral("tuloste"));
    // Queued before the first drawing, which is when the name is asked. The name has no suffix,
    // and the file is expected with ".pdf" added.
    prompts.answerFile(path);
    pdf->setScaleMode(print::vbCentimeters);
    // Times New Roman 10 pt: "dq" is about 0.36 cm wide and a line about 0.4 cm high.
    EXPECT_NEAR(pdf->textWidth(QStringLiteral("dq")), 0.35, 0.03);
    EXPECT_NEAR(pdf->textHeight(), 0.40, 0.03);
    EXPECT_NEAR(pdf->scaleWidth(), 20.0, 0.01);
    pdf->setCurrentX(2);
    pdf->setCurrentY(3);
    pdf->printLine(QStringLiteral("Äyräpää Öljy Åland €"));
    pdf->newPage();
    pdf->printLine(QStringLiteral("toinen sivu"));
    pdf->endDoc();

    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".pdf")));
    QProcess text;
    // The "-" makes pdftotext write to its standard output instead of a file.
    text.start(pdfToText, {path + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString sisalto = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(sisalto.contains(QStringLiteral("Äyräpää Öljy Åland €"))) << sisalto.toStdString();
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_EQ(sisalto.count(QLatin1Char('\f')), 2);
}

TEST_F(PrintToPdf, CancellingTheFileNameEndsTheJobWithoutAFile)
{
    auto pdf = print::system().open(print::pdfPrinterName());
    pdf->printLine(QStringLiteral("x"));  // no file answered: the dialog is cancelled
    EXPECT_TRUE(pdf->cancelled());
    pdf->endDoc();
    // The name was asked once: neither the cancelled job nor its ending brings the dialog up
    // again.
    EXPECT_EQ(prompts.fileDialogs.size(), 1);
}

// The PDF takes the chosen name only once it is whole: what stood there before stays as it was
// until then, and stays whole when the job is given up.
TEST_F(PrintToPdf, AnOldFileStaysWholeUntilTheNewOneIsComplete)
{
    const QString path = rootPath(QStringLiteral("vanha.pdf"));
    // A missing file reads as empty, so the comparisons below also fail if the old file has been
    // removed.
    const auto content = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vanha sisältö");
    old.close();
    // Hidden entries are listed too, so a temporary file left behind by the cancelled job would
    // show in the comparison after killDoc.
    const QStringList before = QDir(rootPath(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    auto pdf = print::system().open(print::pdfPrinterName());
    prompts.answerFile(path);
    pdf->printLine(QStringLiteral("ensimmäinen sivu"));
    pdf->newPage();
    EXPECT_EQ(content(), QByteArray("vanha sisältö"));
    pdf->killDoc();
    EXPECT_EQ(content(), QByteArray("vanha sisältö"));
    EXPECT_EQ(QDir(rootPath(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    // The cancelled job used up the first answer, so the new job needs its own. startDoc begins
    // that job outright, with no endDoc after the cancel.
    prompts.answerFile(path);
    pdf->startDoc();
    pdf->printLine(QStringLiteral("uusi"));
    EXPECT_EQ(content(), QByteArray("vanha sisältö"));
    pdf->endDoc();
    // Only endDoc puts the new file in place; "%PDF" is the mark with which a PDF file begins.
    EXPECT_TRUE(content().startsWith("%PDF"));
}

// A pipe under the chosen name is refused without being opened (no reader waits on it), and a link
// there is replaced by the file, never written through to what it leads to.
TEST_F(PrintToPdf, APipeIsRefusedAndALinkIsNotWrittenThrough)
{
    const QString pipe = rootPath(QStringLiteral("putki.pdf"));
    // Opening a pipe for writing normally waits for a reader, so a backend that opened it would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto pdf = print::system().open(print::pdfPrinterName());
    prompts.answerFile(pipe);
    int error = 0;
    try {
        pdf->printLine(QStringLiteral("x"));
    } catch (const vb::Error& e) {
        error = e.number();
    }
    EXPECT_EQ(error, 75);
    // The pipe must also still be there as a pipe, not replaced by an ordinary file.
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

    const QString target = rootPath(QStringLiteral("oma.txt"));
    QFile own(target);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("käyttäjän oma");
    own.close();
    const QString link = rootPath(QStringLiteral("linkki.pdf"));
    ASSERT_TRUE(QFile::link(target, link));
    pdf = print::system().open(print::pdfPrinterName());
    prompts.answerFile(link);
    pdf->printLine(QStringLiteral("x"));
    pdf->endDoc();
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // Two things are checked: the file the link led to keeps its content, and the link's own name
    // now holds an ordinary file with the PDF in it.
    EXPECT_EQ(own.readAll(), QByteArray("käyttäjän oma"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    QFile printed(link);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

}  // namespace
