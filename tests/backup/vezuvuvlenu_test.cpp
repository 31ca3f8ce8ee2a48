/*
 * Checks where a text file is shown: in an outside program or in a frmKelvioMuistio window. Each
 * test selects an option, calls se_NaytaTiedosto on a small batch file and then looks at two
 * results, the starts recorded in the launcher and the notes windows visible on screen. The lookup
 * of the separate notes program is also checked directly through fe_KelvioMuistio. Windows opened
 * without a modal dialog outlive the call that made them, so the fixture clears them away after
 * each test.
 */
#include "backup/vezuvuvlenu.h"

#include "backup/frmkelviomuistio.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/ui/form_state.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class NaytaTiedosto : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        os::setTextEditor(QStringLiteral("tekstieditori"));
        file = rootPath(QStringLiteral("loput kopioimatta.bat"));
        // The line end is CR LF on purpose: the window tests expect the text back with a plain
        // "\n".
        writeBytes(file, "copy a b\r\n");
    }
    void TearDown() override
    {
        // The list is a copy, so deleting windows does not disturb the loop. One left open would
        // be counted by the next test's notesWindows().
        for (frmKelvioMuistio* w : notesWindows()) delete w;
        TestEnv::TearDown();
    }

    static void choose(const char* option) { kayttajakohtainenAsetus(QString::fromLatin1(option)).setSelected(true); }

    // An executable in the folder (created when missing) under the data root's parent-free tree.
    QString program(const QString& relative)
    {
        const QString path = rootPath(relative);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, "#!/bin/sh\n");
        // Only the owner may write. A copy that group or others can change is passed over by the
        // lookup, so wider rights here would make the expected program go unfound.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QDir::toNativeSeparators(path);
    }

    static QList<frmKelvioMuistio*> notesWindows()
    {
        QList<frmKelvioMuistio*> found;
        // Qt also lists hidden top-level widgets, hence the visibility check. The order of the
        // list is not defined.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmKelvioMuistio*>(w); m && m->isVisible()) found << m;
        return found;
    }

    QString file;
    // GoogleTest builds a new fixture for each test, so a launcher set to fail in one test does
    // not affect the next.
    os::RecordingLauncher launcher;
};

TEST_F(NaytaTiedosto, OutsideEditorsGetThePathAsOneArgument)
{
    const QString own = program(QStringLiteral("ohjelmat/oma editori"));
    const QString notes = program(QStringLiteral("ravarade/kelvio-muistio.exe"));
    struct Case {
        const char* option;
        QString editorText;
        // The third case names a program that does not exist and falls back to the text editor.
        // The fourth leaves the editor text empty and finds the program under "ravarade".
        QString started;
    } cases[] = {
        {"optNotepad", {}, QStringLiteral("tekstieditori")},
        {"optMuistionSijaanOhjelma", own, own},
        {"optMuistionSijaanOhjelma", rootPath(QStringLiteral("ei ole.exe")), QStringLiteral("tekstieditori")},
        {"optKelvioMuistio2", {}, notes},
    };
    for (const Case& c : cases) {
        choose(c.option);
        kayttajakohtainenAsetus(QStringLiteral("txtMuistionSijaanOhjelma")).setText(c.editorText);
        // Cleared for each case, so that a size of 1 means exactly one start by this case.
        launcher.started.clear();
        se_NaytaTiedosto(file);
        ASSERT_EQ(launcher.started.size(), 1) << c.option;
        EXPECT_EQ(QDir::fromNativeSeparators(launcher.started[0].program), QDir::fromNativeSeparators(c.started))
            << c.option;
        // The file name contains a space, and the path must still arrive as a single argument.
        EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(file)}) << c.option;
    }
    EXPECT_TRUE(notesWindows().isEmpty());
}

TEST_F(NaytaTiedosto, TheSeparateNotesProgramIsLookedForInItsPlacesInOrder)
{
    choose("optKelvioMuistio2");
    // The data root two levels down, so that the folder beside it lies inside the test's own.
    QDir().mkpath(rootPath(QStringLiteral("a/data")));
    gJuurenPolku = QDir::toNativeSeparators(rootPath(QStringLiteral("a/data")) + QLatin1Char('/'));
    EXPECT_EQ(fe_KelvioMuistio(), QString());

    // One that others may change is passed over, wherever it lies.
    const QString shared = program(QStringLiteral("a/data/kelvio-muistio.exe"));
    QFile(shared).setPermissions(QFile::permissions(shared) | QFile::WriteGroup | QFile::WriteOther);
    EXPECT_EQ(fe_KelvioMuistio(), QString());
    QFile::remove(shared);

    // Each place found before those after it: the data root under the older name, then under the
    // name, "ravarade" beside the data root, "ravarade" of the user-local folder.
    for (const char* place : {"a/data/kelvio-m.exe", "a/data/kelvio-muistio.exe", "a/ravarade/kelvio-muistio.exe",
                              "ravarade/kelvio-muistio.exe"}) {
        // Earlier copies stay in place, so each pass expects the newly added program to win over
        // those added before it. After the fourth pass all four exist and the one in "ravarade" is
        // returned: the list runs from the lowest precedence to the highest.
        const QString installed = program(QString::fromLatin1(place));
        EXPECT_EQ(QDir::fromNativeSeparators(fe_KelvioMuistio()), QDir::fromNativeSeparators(installed)) << place;
    }
    launcher.started.clear();
    se_NaytaTiedosto(file);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(QDir::fromNativeSeparators(launcher.started[0].program), rootPath("ravarade/kelvio-muistio.exe"));
}

TEST_F(NaytaTiedosto, TheSeparateNotesProgramIsAlsoTakenFromThePath)
{
    choose("optKelvioMuistio2");
    const QString installed = program(QStringLiteral("bin/kelvio-muistio"));
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old value, so it is searched first and the rest of PATH
    // still works.
    qputenv("PATH", QFile::encodeName(QFileInfo(installed).path()) + ':' + path);
    // An EXPECT rather than an ASSERT, so that PATH is put back below even when the comparison
    // fails.
    EXPECT_EQ(QDir::fromNativeSeparators(fe_KelvioMuistio()), QDir::fromNativeSeparators(installed));
    qputenv("PATH", path);
}

TEST_F(NaytaTiedosto, AFileTheOutsideEditorCannotShowOpensInTheOwnWindow)
{
    choose("optNotepad");
    launcher.succeeds = false;
    se_NaytaTiedosto(file);
    // The failed start is recorded too: one attempt is made, and then the window opens instead.
    ASSERT_EQ(launcher.started.size(), 1);
    const QList<frmKelvioMuistio*> windows = notesWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->teksti(), QStringLiteral("copy a b\n"));
}

TEST_F(NaytaTiedosto, TheOwnWindowOpensBesideTheOthersWithTheFile)
{
    choose("optKelvioDivividuvur");
    se_NaytaTiedosto(file);
    se_NaytaTiedosto(file);
    EXPECT_TRUE(launcher.started.isEmpty());
    const QList<frmKelvioMuistio*> windows = notesWindows();
    ASSERT_EQ(windows.size(), 2);
    // Either window may come first in the list, which does not matter here because both show the
    // same file.
    EXPECT_EQ(windows[0]->teksti(), QStringLiteral("copy a b\n"));
    EXPECT_FALSE(windows[0]->isModal());
    EXPECT_TRUE(windows[0]->findChild<QAction*>(QStringLiteral("mnuMonista"))->isVisible());
}

TEST_F(NaytaTiedosto, OverAModalDialogTheWindowIsModalAndTheCallWaitsForItToClose)
{
    choose("optKelvioDivividuvur");
    QDialog dialog;
    // These start as false and are set only inside the handlers, so a handler that never runs
    // fails the test.
    bool returned = false;
    bool modal = false;
    bool duplicateHidden = false;
    bool newWindowHidden = false;
    modal::answer([&](QDialog&) {
        // The inner handler has to be registered before the call below, which does not return
        // while the notes window is open.
        modal::answer<frmKelvioMuistio>([&](frmKelvioMuistio& notes) {
            modal = notesWindows().size() == 1 && notes.teksti() == QStringLiteral("copy a b\n");
            duplicateHidden = !notes.findChild<QAction*>(QStringLiteral("mnuMonista"))->isVisible();
            newWindowHidden = !notes.findChild<QAction*>(QStringLiteral("mnuUusiIkkuna"))->isVisible();
            // Still false while the window is open and true after the dialog has ended: together
            // the two checks show that the call waited.
            EXPECT_FALSE(returned);
        });
        se_NaytaTiedosto(file);
        returned = true;
    });
    dialog.exec();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(duplicateHidden);
    EXPECT_TRUE(newWindowHidden);
}

TEST_F(NaytaTiedosto, WithNoShowingRoutineInstalledTheTextEditorShowsTheFile)
{
    // With an empty routine installed, even the option for the own window ends in the text editor.
    asetaTiedostonNayttaja({});
    choose("optKelvioDivividuvur");
    se_NaytaTiedostoOhjelmalla(file, true);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("tekstieditori"));
    EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(file)});
}

}  // namespace
