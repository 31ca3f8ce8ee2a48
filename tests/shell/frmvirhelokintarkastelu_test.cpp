#include "support/focus.h"
#include "support/testenv.h"

#include "core/errorlog_fixture.h"
#include "core/virheraportti.h"
#include "platform/print/recording.h"
#include "platform/os/lockedfile.h"
#include "platform/os/writing.h"
#include "platform/ui/clipboard.h"
#include "shell/frmvirhelokintarkastelu.h"
#include "support/named_control.h"
#include "support/workstations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Virheloki : public TestEnv {
protected:
    template <class T>
    T* control(const char* name)
    {
        return namedControl<T>(viewer, name);
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    QString text1() { return control<QPlainTextEdit>("Text1")->toPlainText(); }
    QString label() { return control<QLabel>("lbl")->text(); }
    QString logPath() const { return QDir::toNativeSeparators(rootPath("virhelog.txt")); }

    frmVirheLokinTarkastelu viewer;
};

}  // namespace

TEST_F(Virheloki, MissingLogOpensWithEmptyLogText)
{
    EXPECT_TRUE(viewer.aloita());
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ei virhelokia "});
    EXPECT_EQ(text1(), QStringLiteral("Virheloki ") + logPath() + QStringLiteral(" on tyhjä"));
    EXPECT_EQ(label(), QStringLiteral("Virhe:"));
}

TEST_F(Virheloki, TabGoesOnFromTheReportText)
{
    ASSERT_TRUE(viewer.aloita());
    const QStringList walk = focus::tabWalk(&viewer, 7);
    EXPECT_EQ(walk.mid(5), (QStringList{"lst", "Text1", "cmdTulosta"}));
    EXPECT_EQ(text1(), QStringLiteral("Virheloki ") + logPath() + QStringLiteral(" on tyhjä"));
}

TEST_F(Virheloki, LogWithoutReportsClosesTheViewer)
{
    writeBytes(rootPath("virhelog.txt"), "jotain muuta\r\n");
    EXPECT_FALSE(viewer.aloita());
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ei virheitä virhelogissa !"});
}

TEST_F(Virheloki, ListsNewestFirstAndShowsTheChosenReport)
{
    expectProblemReports();
    writeReports(3);
    ASSERT_TRUE(viewer.aloita());
    auto* list = control<QListWidget>("lst");
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("Kutsurivi      3 ")));
    EXPECT_EQ(label(), QStringLiteral("Virhe 3 / 3"));

    const QList<QStringList> reports = errorlog::reports(errorlog::readLines(errorLogPath()));
    EXPECT_EQ(text1(), u'\n' + reports[2].join(u'\n'));

    list->setCurrentRow(2);
    EXPECT_EQ(label(), QStringLiteral("Virhe 1 / 3"));
    EXPECT_EQ(text1(), u'\n' + reports[0].join(u'\n'));

    click("Command1");
    EXPECT_EQ(ui::clipboard().text(), QStringLiteral("\r\n") + reports[0].join(QStringLiteral("\r\n")));
}

TEST_F(Virheloki, NewestReportsGiveTitleLineAndTwentyOneDigests)
{
    expectProblemReports();
    struct Case {
        int reports;
        int digests;
    };
    int written = 0;
    for (const Case& c : {Case{1, 1}, Case{25, 21}}) {
        SCOPED_TRACE(c.reports);
        writeReports(c.reports - written, written + 1);
        written = c.reports;
        ASSERT_TRUE(viewer.aloita());
        click("Command2");
        const QStringList lines = text1().split(u'\n');
        ASSERT_EQ(lines.size(), 1 + c.digests);
        EXPECT_EQ(withoutMoment(lines[0]),
                  QCoreApplication::applicationName() + QStringLiteral(", versio: 6.0 (") + dataRootPath()
                      + programName() + QStringLiteral(")  Tulostettu: <pvm>, kello: <klo>"));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("Kutsurivi      %1 ").arg(c.reports)));
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Kutsurivi      %1 ").arg(c.reports - c.digests + 1)));
    }
}

TEST_F(Virheloki, EmptyingTheLogAsksThenDeletes)
{
    expectProblemReports();
    writeReports(1);
    viewer.show();
    ASSERT_TRUE(viewer.aloita());
    prompts.answer(ui::vbNo);
    click("Command4");
    EXPECT_TRUE(QFile::exists(rootPath("virhelog.txt")));
    EXPECT_TRUE(viewer.isVisible());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TYHJENNETÄÄN VIRHELOKI"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Poistetaanko virheloki"));

    prompts.answer(ui::vbYes);
    click("Command4");
    EXPECT_FALSE(QFile::exists(rootPath("virhelog.txt")));
    EXPECT_FALSE(viewer.isVisible());
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[2].text, QStringLiteral("Virheloki ") + logPath() + QStringLiteral(" poistettu"));
    EXPECT_EQ(prompts.messages[2].icon(), ui::vbInformation);
}

// A log emptied while another workstation adds a report to it goes after that append, with the
// report: nothing of the old log comes back.
TEST_F(Virheloki, EmptyingTheLogWhileAReportIsAddedBringsNothingOldBack)
{
    expectProblemReports();
    writeReports(3);
    const QString log = rootPath("virhelog.txt");
    StartedWorkstation appender;
    appender.start([&] {
        os::beforeAppendStep() = [&](const QString& step) {
            if (step != QLatin1String("copy")) return;
            // The append holds the log; it goes on once the emptying has come to it.
            appender.meet();
            appender.meet();
        };
        os::appendToFile(onTestsDataRoot(log), "uusi raportti\r\n");
        return true;
    });
    viewer.show();
    ASSERT_TRUE(viewer.aloita());
    appender.meet();
    bool waited = false;
    os::FileLock::beforeWaiting() = [&](const QString&) {
        waited = true;
        appender.meet();
    };
    prompts.answer(ui::vbYes);

    click("Command4");
    if (!waited) appender.meet();

    EXPECT_TRUE(appender.endedWell());
    EXPECT_EQ(prompts.messageTexts().last(), QStringLiteral("Virheloki ") + logPath() + QStringLiteral(" poistettu"));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(Virheloki, EmptyingAMissingLogIsReportedNotClaimed)
{
    expectProblemReports();
    viewer.show();
    viewer.aloita();
    prompts.answer(ui::vbYes);
    click("Command4");
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("(virhe 53)")));
    EXPECT_FALSE(prompts.messageTexts().last().endsWith(QStringLiteral(" poistettu")));
    EXPECT_TRUE(viewer.isVisible());
}

TEST_F(Virheloki, PrintsTheShownText)
{
    expectProblemReports();
    writeReports(1);
    ASSERT_TRUE(viewer.aloita());
    print::RecordingSystem printers;
    click("cmdTulosta");
    EXPECT_TRUE(printers.lastJob().texts().contains(QStringLiteral("Rutiinista     gPT")));
    EXPECT_EQ(printers.lastJob().end, print::RecordedJob::Ended);
}
