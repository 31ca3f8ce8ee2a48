/*
 * Checks how an error becomes a report: what goes to the log file, what the problem window shows
 * and which extra boxes appear. The tests of the reporter set the error in vb::Err(), call
 * se_VirheRaportti and then compare the log on disk with the recorded prompts. Hints and the step
 * belong to the window and stay out of the log. Later tests read a log back through errorlog,
 * which cuts it into reports, shortens them to one line and picks the ones to list.
 */
#include "support/hostile.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "core/virheraportti.h"
#include "errorlog_fixture.h"
#include "platform/os/codepage.h"
#include "platform/print/recording.h"
#include "shell/ohje.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString dashes70(70, u'-');

// The application name opens the heading of a report, so it is set to a known value and put back
// afterwards, as the whole process shares it.
class VirheRaportti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        savedName_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Ostoreskontra"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationName(savedName_);
        TestEnv::TearDown();
    }

    // Number and description travel through the global Err object, so it must be set right before
    // the call; se_VirheRaportti is told just the place, module, routine and optional step.
    void report(int number, const QString& description, int place = 1084,
                const std::optional<QString>& step = std::nullopt)
    {
        vb::Err().set(number, description);
        se_VirheRaportti(place, QStringLiteral("Aloitus"), QStringLiteral("gPT"), step);
    }
    QString logText() const { return os::decode(readBytes(rootPath("virhelog.txt")), os::CodePage::Windows1252); }
    QString rootWithoutSeparator() const { return QDir::toNativeSeparators(root.path()); }

private:
    QString savedName_;
};

// Records the order of boxes and the problem window, and whether the report was in the log
// when the window opened.
class SequencePrompts : public ui::ScriptedPrompts {
public:
    explicit SequencePrompts(QString logPath) : logPath_(std::move(logPath)) {}
    int message(const ui::Message& message) override
    {
        // Keeps the text before the first full stop, so "Pulma 94. Invalid use of null." is noted
        // as Pulma 94.
        events << message.text.section(u'.', 0, 0);
        return ScriptedPrompts::message(message);
    }
    bool problem(const ui::ProblemReport& report) override
    {
        events << QStringLiteral("window");
        loggedBeforeWindow = QFile::exists(logPath_);
        return ScriptedPrompts::problem(report);
    }
    QStringList events;
    bool loggedBeforeWindow = false;

private:
    QString logPath_;
};

}  // namespace

TEST_F(VirheRaportti, AppendsByteExactReportInWindowsCodePage)
{
    expectProblemReports();
    const QString company = openCompany(QStringLiteral("Yhtiö"));
    report(53, QStringLiteral("File not found"));
    report(76, QStringLiteral("Path not found"), -5);

    // This has ten line ends while fe_VirheraportinOtsikko gives nine, so one more empty line
    // stands between the heading and the message.
    const QString first = QStringLiteral("Ostoreskontra - virheraportti\r\n\r\n6.0-versio: 6.0\r\n")
        + QStringLiteral("fe_apppath(): ") + rootWithoutSeparator() + QStringLiteral("\r\nApp.EXEName: test_core\r\n")
        + QStringLiteral("Työhakemisto: ") + company
        + QStringLiteral("\r\nTulostettu: <pvm>\r\nKello: <klo>\r\n\r\n\r\n");
    // A positive place has a blank where the minus sign would stand: 1084 follows six blanks and
    // -5 follows five. The second report comes after the dashes with a heading of its own.
    const QString expected = first + QStringLiteral("File not found\r\n(virhe 53)\r\n\r\n")
        + QStringLiteral("Kutsurivi      1084\r\nModuulista   Aloitus\r\nRutiinista     gPT\r\n") + dashes70
        + QStringLiteral("\r\n") + first + QStringLiteral("Path not found\r\n(virhe 76)\r\n\r\n")
        + QStringLiteral("Kutsurivi     -5\r\nModuulista   Aloitus\r\nRutiinista     gPT\r\n") + dashes70
        + QStringLiteral("\r\n");
    EXPECT_EQ(withoutMoment(logText()), expected);
    // Looks at the raw bytes: ö must be the single byte F6, where UTF-8 would have two.
    EXPECT_TRUE(readBytes(rootPath("virhelog.txt")).contains("Ty\xF6hakemisto: "));
}

TEST_F(VirheRaportti, HeaderWithoutOpenCompanyHasEmptyFolderLine)
{
    const QStringList lines = fe_VirheraportinOtsikko().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 10);  // nine lines, each ended by CR LF
    EXPECT_EQ(lines[5], QStringLiteral("Työhakemisto: "));
    EXPECT_EQ(lines[3], QStringLiteral("fe_apppath(): ") + rootWithoutSeparator());
}

TEST_F(VirheRaportti, WindowShowsMessageHintStepAndSearchTerms)
{
    expectProblemReports();
    const QString step = QStringLiteral("Vaihe: ");
    const QString message3050 =
        QStringLiteral("Lukko\r\n(virhe 3050)\r\n\r\nKutsurivi      7\r\nModuulista   Aloitus\r\n")
        + QStringLiteral("Rutiinista     gPT");
    report(3050, QStringLiteral("Lukko"), 7, QStringLiteral("avaus 2"));
    ASSERT_EQ(prompts.problems.size(), 1);
    // This refers to an item inside the list, which may move its items when the second report is
    // added, so it must not be used after that call.
    const ui::ProblemReport& shown = prompts.problems[0];
    EXPECT_EQ(shown.message,
              message3050
                  + QStringLiteral("\r\nVirheilmoituksen voi aiheuttaa\r\n"
                                   "* varmuuskopiointiohjelma varmuuskopioi samalla\r\n"
                                   "* virustorjuhtaohjelma pitää tiedostoa varattuna\r\n"
                                   "* kovalevy täynnä\r\n"
                                   "* käyttöoikeudet (poista *.tmp tiedostot)\r\n"));
    EXPECT_EQ(shown.step, step + QStringLiteral("avaus 2"));
    // The parts are joined by plus signs, and a blank inside a part becomes a semicolon, so "virhe
    // 3050" turns into virhe;3050.
    EXPECT_EQ(shown.searchTerms, QStringLiteral("terms=Lukko+virhe;3050+7+Aloitus+gPT"));
    // The hint and the step stay out of the log.
    EXPECT_TRUE(logText().contains(message3050 + QStringLiteral("\r\n") + dashes70));
    EXPECT_FALSE(logText().contains(QStringLiteral("Virheilmoituksen")));
    EXPECT_FALSE(logText().contains(QStringLiteral("avaus 2")));

    report(53, QStringLiteral("Tiedostoa ei löydy: a_b.txt"), -12);
    EXPECT_EQ(prompts.problems[1].searchTerms,
              QStringLiteral("terms=Tiedostoa;ei;l%F6ydy%3A;a%5Fb.txt+virhe;53+-12+Aloitus+gPT"));
    EXPECT_EQ(prompts.problems[1].step, QString());
}

TEST_F(VirheRaportti, PrinterErrorPutsPrinterHintBeforeStep)
{
    expectProblemReports();
    // For 482 the hint travels in the step field, ahead of the caller's own step, and so stays out
    // of the log as the step does.
    report(482, QStringLiteral("Printer error"), 1, QStringLiteral("sivu 2"));
    ASSERT_EQ(prompts.problems.size(), 1);
    const QString shown = prompts.problems[0].step;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("HUOM1:\nJos käytössäsi on Windows 11, ")));
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Document Writer  -tulostimelle, ja painat PERUUTA (Cancel) siinä "
                                      "kohdassa, missä syötetään tallennettavan tiedoston nimi, tulee tämä "
                                      "virheilmoitus.\n\nRATKAISU: ")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("[Tallenna] (Save)\n\nVaihe: sivu 2")));
    EXPECT_FALSE(logText().contains(QStringLiteral("HUOM1")));
}

TEST_F(VirheRaportti, CancelledPrintToFilePrinterIsSilencedOnlyWhenAsked)
{
    expectProblemReports();
    struct Case {
        int number;
        const char* setting;
        const char* printer;
        bool silenced;
    };
    // Silence takes three things together: error 482, the setting kyllä and a printer that prints
    // to a file. The second row shows that the name is matched without regard to case and with a
    // server path in front. The four rows after it break one condition at a time, the setting both
    // as ei and as empty.
    const Case cases[] = {
        {482, "kyllä", "Microsoft Print to PDF", true},
        {482, "kyllä", "\\\\palvelin\\MICROSOFT XPS DOCUMENT WRITER", true},
        {482, "kyllä", "Laser 3", false},
        {482, "ei", "Microsoft Print to PDF", false},
        {482, "", "Microsoft Print to PDF", false},
        {481, "kyllä", "Microsoft Print to PDF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        QFile::remove(rootPath("virhelog.txt"));
        prompts.problems.clear();
        gTulostusPeruttu = false;
        gHiljennaPDF482 = QString::fromUtf8(c.setting);
        print::RecordingSystem printers(QStringList{QString::fromUtf8(c.printer)});
        report(c.number, QStringLiteral("Printer error"));
        EXPECT_EQ(gTulostusPeruttu, c.silenced);
        EXPECT_EQ(prompts.problems.isEmpty(), c.silenced);
        EXPECT_EQ(QFile::exists(rootPath("virhelog.txt")), !c.silenced);
    }
}

TEST_F(VirheRaportti, NullAndLockErrorsAddTheirBoxesAroundTheWindow)
{
    // Creating this object is enough to put it in the place of the fixture's prompts, so the boxes
    // and windows land here.
    SequencePrompts seen(rootPath("virhelog.txt"));
    report(94, QStringLiteral("Invalid use of Null"));
    report(3014, QStringLiteral("Ei voi avata"));
    // Error 94 shows its box before the window, error 3014 after it.
    EXPECT_EQ(seen.events, (QStringList{"Pulma 94", "window", "window", "Pulma 3014"}));
    EXPECT_TRUE(seen.loggedBeforeWindow);
    ASSERT_EQ(seen.messages.size(), 2);
    EXPECT_EQ(seen.messages[0].text,
              QStringLiteral("Pulma 94. Invalid use of null.\nJossain taulukossa tai kentässä on tyhjää, vaikkei "
                             "saisi olla.\nPoistele turhat tyhjät rivit, täydennä puuttuvat tiedot ja yritä sitten "
                             "uudelleen."));
    EXPECT_EQ(seen.messages[1].text,
              QStringLiteral("Pulma 3014. Sammuta ohjelma ja käynnistä se uudelleen, niin "
                             "pääset jatkamaan työskentelyä."));
    EXPECT_EQ(errorlog::reports(errorlog::readLines(errorLogPath())).size(), 2);
}

TEST_F(VirheRaportti, ReportIsLoggedEvenWhenTheWindowCannotBeShown)
{
    expectProblemReports();
    prompts.answerProblem(false);
    report(3014, QStringLiteral("Ei voi avata"));
    // The 3014 box depends on the window: when that could not be shown the box is left out, but
    // the report is still logged.
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(errorlog::reports(errorlog::readLines(errorLogPath())).size(), 1);
}

TEST_F(VirheRaportti, UnwritableLogIsIgnored)
{
    expectProblemReports();
    QDir(root.path()).mkdir(QStringLiteral("virhelog.txt"));  // a folder where the file should be
    report(53, QStringLiteral("File not found"));
    EXPECT_EQ(prompts.problems.size(), 1);
}

TEST_F(VirheRaportti, ALinkOrPipeInTheLogsPlaceTakesNothingAndTheWindowNamesTheLog)
{
    expectProblemReports();
    QTemporaryDir outside;
    for (const Hostile kind : {Hostile::LinkOut, Hostile::Pipe}) {
        QFile::remove(errorLogPath());
        const HostileTarget neighbour(kind, errorLogPath(), outside.filePath(QStringLiteral("oma.txt")));
        prompts.problems.clear();
        report(53, QStringLiteral("File not found"));
        // The report must neither follow the link nor write into the pipe; the window's message
        // then gives the path of the log.
        EXPECT_TRUE(neighbour.untouched()) << nameOf(kind);
        ASSERT_EQ(prompts.problems.size(), 1) << nameOf(kind);
        EXPECT_TRUE(prompts.problems[0].message.contains(QDir::toNativeSeparators(errorLogPath()))) << nameOf(kind);
    }
}

TEST_F(VirheRaportti, ErrorBoxShowsNumberAndMessage)
{
    vb::Err().set(70, QStringLiteral("Permission denied"));
    se_NaytaVirheLaatikko(QStringLiteral("Asetukset"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Virhe:70\nPermission denied"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Asetukset"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbExclamation);
}

TEST_F(VirheRaportti, DigestReadsDateMessageNumberPlaceModuleAndRoutine)
{
    expectProblemReports();
    writeReports(1);
    const QList<QStringList> reports = errorlog::reports(errorlog::readLines(errorLogPath()));
    ASSERT_EQ(reports.size(), 1);
    // The seventeen lines are ten of heading, then message, number, an empty line, place, module,
    // routine and the dashes.
    EXPECT_EQ(reports[0].size(), 17);
    EXPECT_EQ(
        withoutMoment(errorlog::digest(reports[0])),
        QStringLiteral("<pvm> File not found (virhe 53) Kutsurivi      1 Moduulista   Aloitus Rutiinista     gPT"));
}

TEST_F(VirheRaportti, ViewerListsAllUpTo250ReportsElseTheNewest251)
{
    expectProblemReports();
    struct Case {
        int reports;
        int listed;
        int oldestListed;
    };
    // Beyond 250 reports the list starts 250 before the newest: 300 - 250 = 50, and 50 to 300 are
    // 251 reports. At 251 the start is 1, so nothing is dropped yet.
    const Case cases[] = {{1, 1, 1}, {250, 250, 1}, {251, 251, 1}, {300, 251, 50}};
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports);
        // Adds just the missing reports to the growing log: the second round writes 249, starting
        // at number 2. The number serves as the place, which tells the reports apart.
        writeReports(c.reports - written, written + 1);
        written = c.reports;
        const QList<QStringList> reports = errorlog::reports(errorlog::readLines(errorLogPath()));
        ASSERT_EQ(reports.size(), c.reports);
        EXPECT_EQ(errorlog::firstListed(c.reports), c.oldestListed);
        const QStringList listed = errorlog::listing(reports);
        ASSERT_EQ(listed.size(), c.listed);
        EXPECT_TRUE(
            listed.first().endsWith(QStringLiteral(" %1 Moduulista   Aloitus Rutiinista     gPT").arg(c.reports)));
        // The list runs from newest to oldest. The blank after the number keeps place 1 from
        // matching 10 or 100.
        EXPECT_TRUE(listed.last().contains(QStringLiteral("Kutsurivi      %1 ").arg(c.oldestListed)));
    }
}

TEST(ErrorLogReading, AcceptsAnyLineEndAndSkipsLinesBeforeTheFirstReport)
{
    const QStringList texts{"roska\nA - virheraportti\nx\n(virhe 5)\nB - virheraportti\n",
                            "roska\r\nA - virheraportti\r\nx\r\n(virhe 5)\r\nB - virheraportti\r\n",
                            "roska\rA - virheraportti\rx\r(virhe 5)\rB - virheraportti\r"};
    for (const QString& text : texts) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("virhelog.txt"));
        writeBytes(path, text.toLatin1());
        const QList<QStringList> reports = errorlog::reports(errorlog::readLines(path));
        ASSERT_EQ(reports.size(), 2);
        // A report runs from its heading to the next one, so roska is dropped, and B counts as a
        // report although it has nothing but its heading.
        EXPECT_EQ(reports[0], (QStringList{"A - virheraportti", "x", "(virhe 5)"}));
        EXPECT_EQ(reports[1], QStringList{"B - virheraportti"});
        // This report has no date line, so the digest starts with the blank that would follow the
        // date.
        EXPECT_EQ(errorlog::digest(reports[0]), QStringLiteral(" x (virhe 5)"));
    }
}

TEST(UrlKoodattu, KeepsLettersDigitsAndThreeMarksAndEncodesTheRestInWindowsCodePage)
{
    // A blank gives the same semicolon as a real one, so the encoding cannot be undone exactly.
    // Other characters give their Windows-1252 byte in hex, such as 80 for €; Ω is not in that
    // code page and goes out as a question mark, 3F.
    const std::pair<const char*, const char*> cases[] = {
        {"AZaz09;.-", "AZaz09;.-"}, {"a b", "a;b"}, {"a:b", "a%3Ab"},     {"ä", "%E4"}, {"Ä", "%C4"},
        {"100%", "100%25"},         {"€", "%80"},   {"_+/", "%5F%2B%2F"}, {"Ω", "%3F"}, {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(fe_UrlKoodattu(QString::fromUtf8(text)), QString::fromUtf8(encoded)) << text;
}
