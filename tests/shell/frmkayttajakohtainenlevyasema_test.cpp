/*
 * Drives the settings window for the user's own drive, folder and notes program through its named
 * controls, and checks what it keeps in ravarade.oma. Each helper reaches the window through
 * lataa(), so the first control a test touches loads it, and so does the first one touched after
 * OK, Cancel or pura(). Files, the drive root and other surroundings that a test wants seen at
 * loading must therefore be in place before that first touch. The simulated drive, the scripted
 * prompts and the recording launcher take the place of the user's machine.
 */
#include "support/testenv.h"

#include "core/globals.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "support/named_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace {

class Kayttajakohtainen : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        frmKayttajakohtainenLevyasema::pura();  // loaded by an earlier test on another data root
        // The drive Z: stands for a folder of its own, present unless a test says otherwise.
        QDir(root.path()).mkpath(QStringLiteral("asema"));
        os::setDriveRoot(rootPath(QStringLiteral("asema")));
    }
    void TearDown() override
    {
        frmKayttajakohtainenLevyasema::pura();
        // A deferred delete is otherwise left to an event loop, which a test does not run.
        // Delivering it here destroys the window before TestEnv takes down what it was loaded on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }

    // Gives the window already loaded or loads a new one. A reference kept over cmdOK or
    // cmdPeruuta would dangle, so call this again after them.
    static frmKayttajakohtainenLevyasema& lomake() { return *frmKayttajakohtainenLevyasema::lataa(); }
    template <class T>
    static T* kontrolli(const char* nimi)
    {
        return namedControl<T>(lomake(), nimi);
    }
    static void paina(const char* nimi) { kontrolli<QPushButton>(nimi)->click(); }
    static bool valittu(const char* nimi) { return kontrolli<QRadioButton>(nimi)->isChecked(); }
    static QString asema() { return kontrolli<QComboBox>("lstLevyasema")->currentText(); }
    // Absent until cmdOK or cmdAsetaZVPilvi writes it; loading the window or cancelling it does
    // not create it.
    QString asetukset() const { return rootPath(QStringLiteral("ravarade.oma")); }
};

}  // namespace

TEST_F(Kayttajakohtainen, FirstLoadShowsTheDefaults)
{
    // optC and optNotepad are on together because they belong to separate groups, one for the
    // location and one for the notes program.
    EXPECT_TRUE(valittu("optC"));
    EXPECT_TRUE(valittu("optNotepad"));
    EXPECT_FALSE(valittu("optEiValittu"));
    EXPECT_EQ(asema(), QStringLiteral("O"));
    EXPECT_EQ(kontrolli<QComboBox>("lstLevyasema")->count(), 26);
    EXPECT_EQ(kontrolli<QComboBox>("cboHakemistopolku")->currentText(), QStringLiteral("%USERPROFILE%\\Documents"));
    EXPECT_EQ(kontrolli<QComboBox>("cboHakemistopolku")->count(), 7);
    // The label has the variable expanded and the separators turned: with USERPROFILE at /home/x
    // it reads /home/x/Documents. No verdict follows the path until the test button is pressed.
    EXPECT_EQ(kontrolli<QLabel>("lblHakemistopolku")->text(),
              os::environmentVariable(QStringLiteral("USERPROFILE")) + QStringLiteral("/Documents"));
    EXPECT_FALSE(kontrolli<QCheckBox>("chkTutkiVarattu")->isChecked());
    EXPECT_FALSE(kontrolli<QCheckBox>("chkKaytaChromea")->isChecked());
    EXPECT_EQ(kontrolli<QLineEdit>("txtMuistionSijaanOhjelma")->text(),
              QStringLiteral("C:\\Program Files\\Notepad++\\notepad++.exe"));
    EXPECT_EQ(lomake().windowTitle(), QStringLiteral("Määritä käyttäjäkohtainen levyasema"));
    EXPECT_FALSE(lomake().isVisible());
    EXPECT_FALSE(QFile::exists(asetukset()));
}

TEST_F(Kayttajakohtainen, OKStoresTheSettingsAndTheNextReadingRestoresThem)
{
    kontrolli<QRadioButton>("optHakemistopolku")->setChecked(true);
    kontrolli<QComboBox>("cboHakemistopolku")->setCurrentText(QStringLiteral("%TEMP%\\omat"));
    kontrolli<QRadioButton>("optMuistionSijaanOhjelma")->setChecked(true);
    kontrolli<QLineEdit>("txtMuistionSijaanOhjelma")->setText(QStringLiteral("/usr/bin/mousepad"));
    kontrolli<QCheckBox>("chkTutkiVarattu")->setChecked(true);
    // A QPointer turns null when its object is destroyed, which a plain pointer could not show.
    // The deferred delete has to be delivered before the check, or the window would still exist.
    QPointer<frmKayttajakohtainenLevyasema> ensimmainen = &lomake();
    paina("cmdOK");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ensimmainen.isNull()) << "OK unloads the window";
    EXPECT_TRUE(readBytes(asetukset()).contains("optHakemistopolku = True\r\n"));

    // Cleared so that a true value at the end can come only from the window being loaded again,
    // not from the tick set before OK. The next line does that loading.
    gTutkiVarattu = false;
    EXPECT_TRUE(kayttajakohtainenAsetus(QStringLiteral("optHakemistopolku")).isSelected());
    EXPECT_EQ(kayttajakohtainenAsetus(QStringLiteral("cboHakemistopolku")).text(), QStringLiteral("%TEMP%\\omat"));
    EXPECT_TRUE(valittu("optMuistionSijaanOhjelma"));
    EXPECT_FALSE(valittu("optNotepad"));
    EXPECT_EQ(kontrolli<QLineEdit>("txtMuistionSijaanOhjelma")->text(), QStringLiteral("/usr/bin/mousepad"));
    // A ticked box reads 1 here, the figure also stored in the file, and not Qt::Checked, which is
    // 2.
    EXPECT_EQ(kayttajakohtainenAsetus(QStringLiteral("chkTutkiVarattu")).checkState(), 1);
    EXPECT_TRUE(gTutkiVarattu) << "restoring the tick turns the warning on";
}

TEST_F(Kayttajakohtainen, CancelForgetsTheChangesButNotTheBusyWarning)
{
    kontrolli<QRadioButton>("optMuu")->setChecked(true);
    // The click changes the global at once, without waiting for OK, so cancelling has nothing to
    // hold back.
    QTest::mouseClick(kontrolli<QCheckBox>("chkTutkiVarattu"), Qt::LeftButton);
    EXPECT_TRUE(gTutkiVarattu);
    paina("cmdPeruuta");
    EXPECT_FALSE(QFile::exists(asetukset()));
    // This call loads a new window. With no settings file it shows the defaults, so the box is
    // unticked while gTutkiVarattu stays true.
    EXPECT_TRUE(valittu("optC"));
    EXPECT_FALSE(kontrolli<QCheckBox>("chkTutkiVarattu")->isChecked());
    EXPECT_TRUE(gTutkiVarattu);
}

TEST_F(Kayttajakohtainen, TestButtonTellsWhetherTheFolderExists)
{
    QDir(root.path()).mkpath(QStringLiteral("temp"));
    qputenv("OSTORESKONTRA_TESTI", rootPath(QStringLiteral("temp")).toLocal8Bit());
    struct Tapaus {
        QString polku;
        QString loppu;
    };
    for (const Tapaus& t : {Tapaus{QStringLiteral("%OSTORESKONTRA_TESTI%"), QStringLiteral(" <<== OK")},
                            Tapaus{QStringLiteral("%OSTORESKONTRA_TESTI%\\eiole"), QStringLiteral(" <<== EI OLE!")}}) {
        // Neither path is among the box's own choices; the text is taken as if typed.
        kontrolli<QComboBox>("cboHakemistopolku")->setCurrentText(t.polku);
        paina("cmdTestaaHakemistoPolku");
        // With the root at /tmp/r the second case gives "/tmp/r/temp/eiole <<== EI OLE!". The path
        // is copied first because replace() changes the string it is called on and t is const.
        EXPECT_EQ(kontrolli<QLabel>("lblHakemistopolku")->text(),
                  QString(t.polku)
                          .replace(QStringLiteral("%OSTORESKONTRA_TESTI%"), rootPath(QStringLiteral("temp")))
                          .replace(u'\\', u'/')
                      + t.loppu);
    }
    qunsetenv("OSTORESKONTRA_TESTI");
    // Two presses, one message: the folder that exists is reported in the label alone.
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Määrittämääsi hakemistoa ei löytynyt. Tarkista!")});
}

TEST_F(Kayttajakohtainen, BrowsedProgramReplacesTheText)
{
    prompts.answerFile(QStringLiteral("/usr/bin/mousepad"));
    paina("cmdSelaaSijaanOhjelma");
    // Only one answer was scripted, so this dialog returns nothing and the program chosen before
    // must stay in the box.
    paina("cmdSelaaSijaanOhjelma");  // cancelled
    EXPECT_EQ(kontrolli<QLineEdit>("txtMuistionSijaanOhjelma")->text(), QStringLiteral("/usr/bin/mousepad"));
    ASSERT_EQ(prompts.fileDialogs.size(), 2);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Valitse Muistion sijaan avattava ohjelma"));
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("notepad++.exe"));
}

TEST_F(Kayttajakohtainen, CloudSetUpIsOfferedOnlyWhereTheDriveIsThere)
{
    EXPECT_FALSE(kontrolli<QPushButton>("cmdAsetaZVPilvi")->isHidden());
    EXPECT_TRUE(kontrolli<QPushButton>("cmdAsetaZVPilvi")->isEnabled());
    // The button's state is settled at loading, so the window has to go before the drive is
    // changed.
    frmKayttajakohtainenLevyasema::pura();

    os::setDriveRoot(rootPath(QStringLiteral("eiasemaa")));
    EXPECT_TRUE(kontrolli<QPushButton>("cmdAsetaZVPilvi")->isHidden());
    EXPECT_EQ(fe_pilvi(4), QString());
    EXPECT_EQ(fe_pilvi(5), QStringLiteral("ei onnistunut"));
    // Asked last, to show also that the failed call with 5 left no cloud set.
    EXPECT_EQ(fe_pilvi(1), QString());
}

TEST_F(Kayttajakohtainen, CloudSetUpWritesTheMarkerAndTheSettings)
{
    paina("cmdAsetaZVPilvi");
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("asema/ravarade/pilvi.oma"))), QByteArray("zv\r\n"));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral(
                  "Onnnistui.\nPilveksi on asetettu nyt ZV Pilvi\nAsetustiedosto z:\\ravarade\\pilvi.oma")});
    // The button saves the settings itself, without cmdOK. Both values differ from the defaults,
    // which are O and an unticked box.
    EXPECT_TRUE(readBytes(asetukset()).contains("lstLevyasema = Z\r\n"));
    EXPECT_TRUE(readBytes(asetukset()).contains("chkKaytaChromea = 1\r\n"));
    EXPECT_EQ(fe_pilvi(1), QStringLiteral("zv"));

    // The marker read once stays for the run.
    QFile::remove(rootPath(QStringLiteral("asema/ravarade/pilvi.oma")));
    EXPECT_EQ(fe_pilvi(0), QStringLiteral("zv"));
}

TEST_F(Kayttajakohtainen, CloudModeOpensWithDriveZChromeAndBackupOfferOff)
{
    QDir(root.path()).mkpath(QStringLiteral("ravarade"));
    writeBytes(rootPath(QStringLiteral("ravarade/pilvi.oma")), "zv\r\n");  // the data root's copy
    // Each of these lines contradicts cloud mode, so the expectations below hold only if the
    // marker overrides the stored settings: E becomes Z and 0 becomes a tick.
    writeBytes(asetukset(), "optC = True\r\noptMuu = False\r\nlstLevyasema = E\r\nchkKaytaChromea = 0\r\n");

    EXPECT_TRUE(valittu("optMuu"));
    EXPECT_EQ(asema(), QStringLiteral("Z"));
    EXPECT_TRUE(kontrolli<QCheckBox>("chkKaytaChromea")->isChecked());
    auto* asetus = kontrolli<QPushButton>("cmdAsetaZVPilvi");
    EXPECT_FALSE(asetus->isHidden());
    EXPECT_FALSE(asetus->isEnabled());
    EXPECT_EQ(asetus->text(),
              QStringLiteral("Pilveksi asetettu ZV Pilvi\nmääritys on tiedostossa z:\\ravarade\\pilvi.oma"));
    // Nothing has been pressed: loading the window in cloud mode writes this.
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("varmuus.oma"))), QByteArray("ei\r\n"));
}

TEST_F(Kayttajakohtainen, TheNotesHelpButtonOpensTheConfiguredPage)
{
    os::RecordingLauncher launcher;
    // Written before the window is loaded, so that the address is there whether it is read at
    // loading or at the click.
    writeBytes(rootPath(QStringLiteral("nettiosoitteet.oma")),
               "kelviomuistioohje = https://example.fi/muistio-ohje\r\n");
    auto* ohje = kontrolli<QPushButton>("Command1");
    EXPECT_TRUE(ohje->isEnabled());
    QTest::mouseClick(ohje, Qt::LeftButton);
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.fi/muistio-ohje"))});
}

TEST_F(Kayttajakohtainen, TheSeparateNotesProgramIsStartedOrOfferedForDownload)
{
    os::RecordingLauncher launcher;
    writeBytes(
        rootPath(QStringLiteral("nettiosoitteet.oma")),
        "kelviomuistiosivu = https://example.fi/muistio\r\nkelviomuistiolataus = https://example.fi/muistio.exe\r\n");
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    prompts.answer(ui::vbYes);
    QTest::mouseClick(kontrolli<QRadioButton>("optKelvioMuistio2"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("LADATAANKO KELVIO MUISTIO"));
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Kelvio Muistiota ei löytynyt\nLataa Kelvio Muistio ja tallenna se "
                             "c:\\ravarade kansioon\n\nLadataanko?\n"));
    // The order counts: the page is opened first and the download after it.
    EXPECT_EQ(launcher.opened,
              (QList<QUrl>{QUrl(QStringLiteral("https://example.fi/muistio")),
                           QUrl(QStringLiteral("https://example.fi/muistio.exe"))}));

    const QString ohjelma = rootPath(QStringLiteral("asema/ravarade/kelvio-muistio.exe"));
    QDir().mkpath(QFileInfo(ohjelma).path());
    writeBytes(ohjelma, "#!/bin/sh\n");
    // A file just written has no execute permission on Unix, so it is given here. The script is
    // not run, since the launcher only records the start.
    QFile(ohjelma).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    paina("cmdKaynnistaKelvioMuistio");
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(QDir::fromNativeSeparators(launcher.started[0].program), ohjelma);
    EXPECT_TRUE(launcher.started[0].arguments.isEmpty());
    // Still the one question from before: with the program found, no download is offered.
    EXPECT_EQ(prompts.messages.size(), 1);
}
