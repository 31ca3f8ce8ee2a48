#include "backup/vezuvuvlenu.h"

#include "backup/frmkelviomuistio.h"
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
        writeBytes(file, "copy a b\r\n");
    }
    void TearDown() override
    {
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
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QDir::toNativeSeparators(path);
    }

    static QList<frmKelvioMuistio*> notesWindows()
    {
        QList<frmKelvioMuistio*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmKelvioMuistio*>(w); m && m->isVisible()) found << m;
        return found;
    }

    QString file;
    os::RecordingLauncher launcher;
};

TEST_F(NaytaTiedosto, OutsideEditorsGetThePathAsOneArgument)
{
    const QString own = program(QStringLiteral("ohjelmat/oma editori"));
    const QString notes = program(QStringLiteral("ravarade/kelvio-muistio.exe"));
    struct Case {
        const char* option;
        QString editorText;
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
        launcher.started.clear();
        se_NaytaTiedosto(file);
        ASSERT_EQ(launcher.started.size(), 1) << c.option;
        EXPECT_EQ(QDir::fromNativeSeparators(launcher.started[0].program), QDir::fromNativeSeparators(c.started))
            << c.option;
        EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(file)}) << c.option;
    }
    EXPECT_TRUE(notesWindows().isEmpty());
}

TEST_F(NaytaTiedosto, TheSeparateNotesProgramIsTakenOnlyFromWhereProgramsAreInstalled)
{
    choose("optKelvioMuistio2");
    // Planted in the shared data root and beside it: never started.
    program(QStringLiteral("kelvio-muistio.exe"));
    program(QStringLiteral("kelvio-m.exe"));
    EXPECT_EQ(fe_KelvioMuistio(), QString());
    EXPECT_EQ(notepad(), QStringLiteral("NOTEPAD"));
    se_NaytaTiedosto(file);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("tekstieditori"));

    const QString installed = program(QStringLiteral("bin/kelvio-muistio"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QFileInfo(installed).path()) + ':' + path);
    EXPECT_EQ(QDir::fromNativeSeparators(fe_KelvioMuistio()), QDir::fromNativeSeparators(installed));
    qputenv("PATH", path);
}

TEST_F(NaytaTiedosto, TheOwnWindowOpensBesideTheOthersWithTheFile)
{
    choose("optKelvioDivividuvur");
    se_NaytaTiedosto(file);
    se_NaytaTiedosto(file);
    EXPECT_TRUE(launcher.started.isEmpty());
    const QList<frmKelvioMuistio*> windows = notesWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->teksti(), QStringLiteral("copy a b\n"));
    EXPECT_FALSE(windows[0]->isModal());
    EXPECT_TRUE(windows[0]->findChild<QAction*>(QStringLiteral("mnuMonista"))->isVisible());
}

TEST_F(NaytaTiedosto, OverAModalDialogTheWindowIsModalAndTheCallWaitsForItToClose)
{
    choose("optKelvioDivividuvur");
    QDialog dialog;
    bool returned = false;
    bool modal = false;
    bool duplicateHidden = false;
    bool newWindowHidden = false;
    modal::answer([&](QDialog&) {
        modal::answer<frmKelvioMuistio>([&](frmKelvioMuistio& notes) {
            modal = notesWindows().size() == 1 && notes.teksti() == QStringLiteral("copy a b\n");
            duplicateHidden = !notes.findChild<QAction*>(QStringLiteral("mnuMonista"))->isVisible();
            newWindowHidden = !notes.findChild<QAction*>(QStringLiteral("mnuUusiIkkuna"))->isVisible();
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
    asetaTiedostonNayttaja({});
    choose("optKelvioDivividuvur");
    se_NaytaTiedostoOhjelmalla(file, true);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("tekstieditori"));
    EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(file)});
}

}  // namespace
