/*
 * Checks a backup dialog: which controls each method shows, which target folder it announces, what
 * a run copies and which choices are remembered. The dialog takes up its settings from
 * varmuusi.oma in the data root when it is built, and the run buttons write them there, so a
 * second dialog built later shows what was kept. A target is put together from the chosen base, a
 * date folder if one is wanted, the name of the data root and, for narrower choices, the company's
 * folder.
 */
#include "varmuus_fixture.h"

#include "backup/frmvarmuusyhteinen.h"
#include "platform/os/process.h"
#include "platform/vb/datetime.h"
#include "support/captions.h"
#include "support/named_control.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets up a data root with two companies, abc and def, where abc has both the database in use and
// an older one. This lets the tests tell apart a copy of one period, one company or everything.
class Varmuusikkuna : public VarmuusTesti {
protected:
    void SetUp() override
    {
        VarmuusTesti::SetUp();
        gKasiteltavaTietokanta = companyAbc(2);
        database(QStringLiteral("abc/vanha.kvo"), 1);
        put(QStringLiteral("abc/perus.oma"), "abc");
        put(QStringLiteral("def/perus.oma"), "def");
        // A fixed clock makes the date folders predictable: 20261213 for the full date and 12 for
        // the month alone.
        vb::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); });
    }

    // Calls click() on the button instead of sending mouse events, so it also works on a dialog
    // that has not been shown.
    static void click(const QWidget& dialog, const char* name) { namedControl<QAbstractButton>(dialog, name)->click(); }
    static QLineEdit* path(const QWidget& dialog) { return namedControl<QLineEdit>(dialog, "txtVarmuuspuunPolku"); }
    static bool shown(const QWidget& dialog, const char* name)
    {
        // Tells whether the control would be visible once the dialog is. isVisible() would be
        // false for everything before show().
        return namedControl<QWidget>(dialog, name)->isVisibleTo(&dialog);
    }

    QString settings() const { return rootPath(QStringLiteral("varmuusi.oma")); }
    // The name of the data root with a slash in front, ready to be put between the base or date
    // folder and the company folder.
    QString rootName() const { return u'/' + QFileInfo(root.path()).fileName(); }

    // A new destination for each test, removed together with the fixture.
    QTemporaryDir base{backupFolderTemplate()};
};

}  // namespace

TEST_F(Varmuusikkuna, FirstStartOffersACopyOfThisCompanyIntoTheDateFolder)
{
    frmVarmuusYhteinen dialog(nullptr, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varmuuskopiointi"));
    EXPECT_TRUE(namedControl<QRadioButton>(dialog, "optKopioimallaHakemistoon")->isChecked());
    EXPECT_TRUE(namedControl<QRadioButton>(dialog, "optTamaYritys")->isChecked());
    EXPECT_TRUE(namedControl<QRadioButton>(dialog, "optHakeVVVVKKPP")->isChecked());
    const QString defaultBase = rootPath(QStringLiteral("varmuus"));
    EXPECT_EQ(path(dialog)->text(), defaultBase);
    EXPECT_EQ(namedControl<QLabel>(dialog, "lblEsim")->text(), QStringLiteral("esim. ") + defaultBase);
    // The label announces the full target before anything is copied: base, date, data root and
    // company.
    EXPECT_EQ(namedControl<QLabel>(dialog, "pnlHakeVVVVKKPP")->text(),
              defaultBase + QStringLiteral("/20261213") + rootName() + QStringLiteral("/abc"));
    EXPECT_EQ(namedControl<QPushButton>(dialog, "cmdAvaaResurssienhallintaYritys")->text(),
              QStringLiteral("Avaa resurssienhallintaan yrityksen kansio ") + gYrityksenHakemisto);
    for (const char* name : {"txtVarmuuspuunPolku", "fraMitaKopioidaan", "fraMihinAlikansioon", "cmdTarkistaHakemisto"})
        EXPECT_TRUE(shown(dialog, name)) << name;
    for (const char* name : {"txtOhjelma", "lblOmaMenetelma", "chkTallennaPalleKysymatta", "optLevykkeelle",
                             "optKaikkiKelvioOhjelmat"})
        EXPECT_FALSE(shown(dialog, name)) << name;

    // With all companies chosen, the company folder drops out of the target, and the choice
    // without a date folder leaves just base and root name. The labels follow the edited path at
    // once.
    namedControl<QRadioButton>(dialog, "optKaikkiYritykset")->setChecked(true);
    path(dialog)->setText(QStringLiteral("/mnt/v"));
    EXPECT_EQ(namedControl<QLabel>(dialog, "pnlHakeSuoraan")->text(), QStringLiteral("/mnt/v") + rootName());
    click(dialog, "optSuorittamalla");
    EXPECT_TRUE(shown(dialog, "txtOhjelma"));
    EXPECT_FALSE(shown(dialog, "txtVarmuuspuunPolku"));

    // The captions are checked in both layouts, since changing the method changes which controls
    // take up room.
    dialog.show();
    expectCaptionsShownWhole(&dialog);
    click(dialog, "optKopioimallaHakemistoon");
    expectCaptionsShownWhole(&dialog);
    // Choosing and looking alone write no settings.
    EXPECT_FALSE(QFile::exists(settings()));
}

// On the only screen the dialog opens in its middle, at the size it shows with.
TEST_F(Varmuusikkuna, OpensCentredOnTheOnlyScreen)
{
    frmVarmuusYhteinen dialog(nullptr, false);
    dialog.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Measured with the window frame and against the whole screen. The two pixels leave room for
    // rounding.
    EXPECT_NEAR(dialog.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(dialog.frameGeometry().center().y(), screen.center().y(), 2);
}

TEST_F(Varmuusikkuna, RunButtonsRememberTheChoicesAndTheExitButtonsDoNot)
{
    {
        // The block ends this dialog before the next is built. Leaving through the exit button has
        // written nothing, so the next one has to make the same choices again.
        frmVarmuusYhteinen dialog(nullptr, false);
        click(dialog, "optTamaTilikausi");
        click(dialog, "optHakeKK");
        path(dialog)->setText(base.path());
        click(dialog, "cmdPoistu");
    }
    EXPECT_FALSE(QFile::exists(settings()));
    {
        frmVarmuusYhteinen dialog(nullptr, false);
        click(dialog, "optTamaTilikausi");
        click(dialog, "optHakeKK");
        path(dialog)->setText(base.path());
        dialog.show();
        // Testing is a full run: it copies and saves the choices, and differs from the other run
        // button in leaving the dialog open.
        click(dialog, "cmdTestaa");
        EXPECT_TRUE(dialog.isVisible()) << "testing keeps the dialog open";
    }
    const QString target = base.path() + QStringLiteral("/12") + rootName() + QStringLiteral("/abc");
    // The choice of this period leaves out the older database in the company's folder and copies
    // the rest of it.
    EXPECT_EQ(tree(target), without(tree(rootPath(QStringLiteral("abc"))), {"vanha.kvo"}));
    EXPECT_EQ(fe_LueAsetus(settings(), {}, QStringLiteral("optHakeKK")), QStringLiteral("True"));

    frmVarmuusYhteinen dialog(nullptr, false);
    EXPECT_TRUE(namedControl<QRadioButton>(dialog, "optTamaTilikausi")->isChecked());
    EXPECT_TRUE(namedControl<QRadioButton>(dialog, "optHakeKK")->isChecked());
    EXPECT_EQ(path(dialog)->text(), base.path());
    EXPECT_EQ(namedControl<QLabel>(dialog, "pnlHakeKK")->text(), target);
    // The month folder is the same as before, so this run goes into a target that already holds
    // the company copied by the test run. The result now has to match the whole data root, older
    // database included.
    click(dialog, "optKaikkiYritykset");
    dialog.show();
    click(dialog, "cmdTeeVarmuuskopio");
    EXPECT_FALSE(dialog.isVisible());
    // The settings are saved after the run has copied the data root.
    EXPECT_EQ(without(tree(base.path() + QStringLiteral("/12") + rootName()), {"varmuusi.oma"}),
              without(tree(root.path()), {"varmuusi.oma"}));
    EXPECT_EQ(fe_LueAsetus(settings(), {}, QStringLiteral("optKaikkiYritykset")), QStringLiteral("True"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Varmuusikkuna, TestingSavesTheChoicesEvenWhenTheCopyFails)
{
    expectProblemReports();
    // A plain file stands where the base folder should be, so nothing can be created below it and
    // the copy has to fail.
    writeBytes(base.filePath(QStringLiteral("tiedosto")), "ei kansio");
    frmVarmuusYhteinen dialog(nullptr, false);
    path(dialog)->setText(base.filePath(QStringLiteral("tiedosto")));
    click(dialog, "cmdTestaa");
    EXPECT_TRUE(QFile::exists(settings()));
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.messages.last().text.startsWith(QStringLiteral("Kaikkia tiedostoja ei voitu kopioida (")));
}

TEST_F(Varmuusikkuna, RepairedPathStopsTheRunOnceAndTheCheckButtonReports)
{
    frmVarmuusYhteinen dialog(nullptr, false);
    path(dialog)->setText(base.path() + QStringLiteral("//"));
    // The doubled slash at the end is removed and the run stops there, so the user can look at the
    // repaired path first. Nothing has been copied; the second click finds the path in order and
    // runs without a message.
    click(dialog, "cmdTeeVarmuuskopio");
    EXPECT_EQ(path(dialog)->text(), base.path());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Hakemistopolkua korjattu"));
    EXPECT_TRUE(QDir(base.path()).isEmpty());

    prompts.messages.clear();
    click(dialog, "cmdTeeVarmuuskopio");
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(QDir(base.path()).isEmpty());

    struct Case {
        QString path;
        bool ticked;
        QString title;
        QString text;
    } cases[] = {
        {"varmuus", false, "Napsauta uudelleen", "Tarkista hakemistopolku. Napsauta sitten uudelleen"},
        {"varmuus", true, "Napsauta uudelleen", "Tarkista hakemistopolku. Napsauta sitten uudelleen"},
        {"/mnt/v/", false, "Napsauta uudelleen", "Korjattattiin hakemistopolkua."},
        {"/mnt/v", false, "Hakemistopolussa ei havaittu virheitä", "Hakemistopolussa ei tunnistettu virheitä"},
    };
    frmVarmuusYhteinen check(nullptr, false);
    for (const Case& c : cases) {
        prompts.messages.clear();
        path(check)->setText(c.path);
        namedControl<QCheckBox>(check, "chkAlaTarkistaHakemistopolkua")->setChecked(c.ticked);
        click(check, "cmdTarkistaHakemisto");
        ASSERT_FALSE(prompts.messages.isEmpty());
        // Looks at the last message, so it does not matter whether others came before it in the
        // same click.
        EXPECT_EQ(prompts.messages.last().title, c.title) << c.path.toStdString();
        EXPECT_TRUE(prompts.messages.last().text.startsWith(c.text)) << c.path.toStdString();
    }
}

TEST_F(Varmuusikkuna, OwnProgramIsStartedWithItsArgumentsAndTheDialogCloses)
{
    // Records what would be started instead of starting it, and has to exist before the run button
    // is clicked.
    os::RecordingLauncher launcher;
    put(QStringLiteral("ohjelmat/varmista"), "#!/bin/sh\n");
    const QString program = rootPath(QStringLiteral("ohjelmat/varmista"));
    // put() writes the file's content; the right to execute it is given separately here.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    frmVarmuusYhteinen dialog(nullptr, false);
    click(dialog, "optSuorittamalla");
    namedControl<QLineEdit>(dialog, "txtOhjelma")->setText(program);
    namedControl<QLineEdit>(dialog, "txtArgumentit")->setText(QStringLiteral("--kohde \"/mnt/usb levy\" abc"));
    dialog.show();
    click(dialog, "cmdTeeVarmuuskopio");

    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, program);
    // The quotes keep the path with a blank together as one argument and are not passed on
    // themselves.
    EXPECT_EQ(launcher.started[0].arguments, (QStringList{"--kohde", "/mnt/usb levy", "abc"}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(fe_LueAsetus(settings(), {}, QStringLiteral("txtOhjelma")), program);

    prompts.answerFile(rootPath(QStringLiteral("ohjelmat/Toinen Ohjelma")));
    // The dialog has closed but the object is still there, so its button can be used. The file
    // dialog starts in the folder of the current program with its name filled in, and the chosen
    // path goes into the field without quotes despite its blank.
    click(dialog, "cmdSelaaOhjelma");
    EXPECT_EQ(prompts.fileDialogs.last().folder, rootPath(QStringLiteral("ohjelmat")));
    EXPECT_EQ(prompts.fileDialogs.last().fileName, QStringLiteral("varmista"));
    EXPECT_EQ(namedControl<QLineEdit>(dialog, "txtOhjelma")->text(), rootPath(QStringLiteral("ohjelmat/Toinen Ohjelma")));
}

TEST_F(Varmuusikkuna, RememberedDisketteMethodShowsOnlyItsExtras)
{
    // Written before the dialog is built, as that is when it is taken up. The remembered method
    // brings out its own extras, while its option button stays hidden, just as it is on a first
    // start.
    put(QStringLiteral("varmuusi.oma"), "optLevykkeelle = True\r\nchkTallennaPalleKysymatta = 1\r\n");
    frmVarmuusYhteinen dialog(nullptr, false);
    EXPECT_TRUE(shown(dialog, "chkTallennaPalleKysymatta"));
    EXPECT_TRUE(shown(dialog, "lblVanhentunut"));
    EXPECT_FALSE(shown(dialog, "optLevykkeelle"));
    EXPECT_FALSE(shown(dialog, "txtVarmuuspuunPolku"));
    EXPECT_FALSE(shown(dialog, "txtOhjelma"));
}
