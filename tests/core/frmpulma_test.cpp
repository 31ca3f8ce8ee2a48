#include "support/modal.h"
#include "support/testenv.h"

#include "core/frmpulma.h"
#include "core/globals.h"
#include "core/virheraportti.h"
#include "errorlog_fixture.h"
#include "platform/print/recording.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/qt_prompts.h"
#include "support/exit_cleanup.h"
#include "support/named_control.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class Pulma : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany(QStringLiteral("yhtio"));
        vb::Err().set(53, QStringLiteral("File not found"));
    }

    template <class T = QLabel>
    static T* control(QWidget& window, const char* name)
    {
        return namedControl<T>(window, name);
    }
    static void click(QWidget& window, const char* name)
    {
        QTest::mouseClick(control<QWidget>(window, name), Qt::LeftButton);
    }

    // Shows the report modally, does the actions while the window is open, then presses OK.
    void whileShown(frmPulma& window, const std::function<void()>& actions)
    {
        modal::answer<frmPulma>([&](frmPulma& shown) {
            actions();
            click(shown, "cmdOK");
        });
        window.naytaRaportti(report);
    }

    const ui::ProblemReport report{
        QStringLiteral(
            "File not found\r\n(virhe 53)\r\n\r\nKutsurivi      1084\r\nModuulista   Aloitus\r\nRutiinista     gPT"),
        QStringLiteral("terms=File;not;found+virhe;53+1084+Aloitus+gPT"), QStringLiteral("Vaihe: avaus 2")};
};

}  // namespace

TEST_F(Pulma, ShowsTheReportAndItsPathsUntilOK)
{
    frmPulma window;
    whileShown(window, [&] {
        EXPECT_TRUE(window.isModal() && window.isVisible());
        EXPECT_TRUE(control<QPushButton>(window, "cmdOK")->isDefault());
    });
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pulma - 6.0"));
    EXPECT_EQ(control(window, "lblPulma")->text(), report.message);
    EXPECT_EQ(control(window, "lblVaihe")->text(), report.step);
    EXPECT_EQ(control(window, "lblUrl")->text(), report.searchTerms);
    EXPECT_TRUE(control(window, "lblUrl")->isHidden());
    EXPECT_EQ(control(window, "lblAppPath")->text(), QStringLiteral("Ohjelman kansio ") + dataRootPath());
    EXPECT_EQ(control(window, "lblgFirmanPolku")->text(), QStringLiteral("Yrityksen kansio ") + gYrityksenHakemisto);
    EXPECT_EQ(control(window, "lblgJuurenPolku")->text(), QStringLiteral("Juuren polku :") + gJuurenPolku);
    for (const char* hidden : {"cmdEtatuki", "cmdVinkki", "cmdAsenna6"})
        EXPECT_TRUE(control<QPushButton>(window, hidden)->isHidden()) << hidden;
}

TEST_F(Pulma, IsTheProblemWindowOfTheQtPromptService)
{
    asennaPulmaIkkuna();
    QString shownBy;
    modal::answer<QWidget>([&](QWidget& shown) {
        shownBy = shown.objectName();
        click(shown, "cmdOK");
    });
    EXPECT_TRUE(ui::QtPromptService().problem(report));
    EXPECT_EQ(shownBy, QStringLiteral("frmPulma"));
    ui::QtPromptService::setProblemWindow({});
}

TEST_F(Pulma, CopiesReportAndStepToClipboard)
{
    frmPulma window;
    QString copied;
    QString step;
    whileShown(window, [&] {
        click(window, "cmdLeikepoydalle");
        copied = ui::clipboard().text();
        click(window, "lblVaihe");
        step = ui::clipboard().text();
    });
    const QString rule(27, u'-');
    EXPECT_EQ(withoutMoment(copied),
              withoutMoment(fe_VirheraportinOtsikko()) + QStringLiteral("\r\n") + report.message
                  + QStringLiteral("\r\n\r\n") + rule + QStringLiteral("\r\n") + report.step + QStringLiteral("\r\n")
                  + rule);
    EXPECT_EQ(step, report.step);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"kopioitu leikepöydälle vaihe -teksti"});
}

TEST_F(Pulma, PrintsTheReportAndTellsWhenPrintingFails)
{
    frmPulma window;
    {
        print::RecordingSystem printers;
        whileShown(window, [&] { click(window, "cmdTulosta"); });
        const QStringList printed = printers.lastJob().texts();
        EXPECT_TRUE(printed.contains(QStringLiteral("Rutiinista     gPT")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Vaihe:Vaihe: avaus 2")));
        EXPECT_EQ(printed.count(QString(14, u'-')), 2);
    }
    print::RecordingPrinterSpec broken{QStringLiteral("Rikki")};
    broken.usable = false;
    print::RecordingSystem printers({broken});
    whileShown(window, [&] { click(window, "cmdTulosta"); });
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Tulostus ei onnistunut: ")));
    // The error being reported is still the current one.
    EXPECT_EQ(vb::Err().Number, 53);
}

TEST_F(Pulma, EndingTheProgramAsksFirst)
{
    frmPulma window;
    whileShown(window, [&] {
        click(window, "cmdLopeta");
        EXPECT_TRUE(window.isVisible());
    });
    ASSERT_EQ(prompts.messages.size(), 1);
    const ui::Message& question = prompts.messages[0];
    EXPECT_EQ(question.title, QStringLiteral("Ohjelman lopettaminen"));
    EXPECT_EQ(question.text,
              QStringLiteral("Tämä valinta lopettaa ohjelman ajon\nValinta on tarkoitettu sellaisia "
                             "tilanteita varten, \njossa ohjelma on virhetilanteen takia jäänyt "
                             "jumiin\n\nLopetatko ohjelman"));
    EXPECT_EQ(question.flags, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            removeAtExit(root.path());
            prompts.answer(ui::vbYes);
            frmPulma ending;
            whileShown(ending, [&] { click(ending, "cmdLopeta"); });
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Pulma, LongestTextsFitTheWindow)
{
    expectProblemReports();
    vb::Err().set(482, QStringLiteral("Printer error"));
    se_VirheRaportti(2109, QStringLiteral("ZoriVudUru2"), QStringLiteral("fe_AloitaTulostus"),
                     QStringLiteral("tulostimen valinta"));
    ASSERT_EQ(prompts.problems.size(), 1);
    frmPulma window;
    modal::answer<frmPulma>([&](frmPulma& shown) {
        const QLabel* step = control(shown, "lblVaihe");
        EXPECT_GE(step->height(), step->heightForWidth(step->width()));
        click(shown, "cmdOK");
    });
    window.naytaRaportti(prompts.problems[0]);
}
