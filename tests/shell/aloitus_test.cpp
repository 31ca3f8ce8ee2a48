/*
 * Tests of what happens between starting the program and showing its first window: finding the
 * data root, expanding environment references, the path and date warnings, debug mode, a second
 * start beside a running one, and the password gate. The Aloitus fixture turns the program folder
 * and the user's profile into folders of the test's temporary root, so ainehake.oma and the
 * profile decide the result. The Kaynnistys fixture writes kvtalma.oma and arranges the answer to
 * the password question before the start is tried. The code under test keeps its state in globals
 * such as gApppath, gDebug, gSalasana and gSalausAvain, so tests set or clear them before a call.
 * Message boxes are read back from prompts, which gathers them in order.
 */
#include "support/modal.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/instance.h"
#include "shell/aloitus.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmsalasana.h"
#include "shell/zavaloitus.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

// Sets an environment variable for the lifetime of the object.
class Ymparisto {
public:
    // Keeps only the pointer to the name, which must therefore outlive the object; the tests pass
    // string literals. The old value is read in the initializer list, before the body changes the
    // variable.
    Ymparisto(const char* nimi, const std::optional<QString>& arvo) : nimi_(nimi), vanha_(qgetenv(nimi))
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so this
        // flag tells them apart when the value is put back. It must be read before the change
        // below.
        onAsetettu_ = qEnvironmentVariableIsSet(nimi);
        if (arvo)
            qputenv(nimi, arvo->toLocal8Bit());
        else
            qunsetenv(nimi);
    }
    // Puts the variable back as it was, removing it if it was unset. Objects on the same variable
    // must end in reverse order of creation, as scopes and members do.
    ~Ymparisto()
    {
        if (onAsetettu_)
            qputenv(nimi_, vanha_);
        else
            qunsetenv(nimi_);
    }
    // A copy would restore the variable a second time, possibly over a later change.
    Ymparisto(const Ymparisto&) = delete;
    Ymparisto& operator=(const Ymparisto&) = delete;

private:
    const char* nimi_;
    QByteArray vanha_;
    bool onAsetettu_;
};

// Gives each test a program folder "ohjelma" and a profile "profiili" under the temporary root,
// with nothing in them.
class Aloitus : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        frmKayttajakohtainenLevyasema::pura();  // loaded by an earlier test on another data root
        // Finding the data root also changes the process's current folder, so the old one is kept
        // for TearDown.
        alkuperainenKansio_ = QDir::currentPath();
        QDir(root.path()).mkpath(QStringLiteral("ohjelma"));
        QDir(root.path()).mkpath(QStringLiteral("profiili"));
        os::setProgramFolder(rootPath(QStringLiteral("ohjelma")));
    }
    void TearDown() override
    {
        frmKayttajakohtainenLevyasema::pura();
        os::setProgramFolder({});
        // The current folder may lie inside the temporary root, so the process moves out of it
        // before the base class cleans up.
        QDir::setCurrent(alkuperainenKansio_);
        TestEnv::TearDown();
    }

    // Writes the one line of ainehake.oma. An empty argument still makes a file holding a bare
    // line end, which is a different case from no file.
    void ainehake(const QByteArray& rivi)
    {
        writeBytes(rootPath(QStringLiteral("ohjelma/ainehake.oma")), rivi + "\r\n");
    }
    // Makes the folder with its parents and returns its native path; many callers want only the
    // folder.
    QString kansio(const QString& suhteellinen)
    {
        QDir(root.path()).mkpath(suhteellinen);
        return QDir::toNativeSeparators(rootPath(suhteellinen));
    }

    // The profile is a folder of the test; the desktop's documents folder is none of its own.
    Ymparisto profiili_{"USERPROFILE", QDir::toNativeSeparators(root.filePath(QStringLiteral("profiili")))};
    // As members, these take effect before SetUp runs and are undone only after TearDown, so the
    // whole test sees the temporary profile.
    Ymparisto koti_{"HOME", root.filePath(QStringLiteral("profiili"))};
    Ymparisto xdg_{"XDG_CONFIG_HOME", root.filePath(QStringLiteral("profiili/.config"))};

private:
    QString alkuperainenKansio_;
};

}  // namespace

TEST_F(Aloitus, DataRootFollowsEveryFormOfAinehake)
{
    struct Tapaus {
        std::optional<QByteArray> rivi;  // none: no file
        QString luotava;  // folder made before the start
        QString juuri;  // expected root under the temporary folder
    };
    // A missing file, an empty line and a path that does not exist all fall back to the program
    // folder. A star stands for the user's documents folder: "My documents" or "Documents" if the
    // profile has one, else the profile itself. Text after the star is a folder under it, with or
    // without a space and backslash between. So "* \Kirjanpito" ends in profiili/Kirjanpito.
    const Tapaus tapaukset[] = {
        {std::nullopt, {}, QStringLiteral("ohjelma")},
        {QByteArray(), {}, QStringLiteral("ohjelma")},
        {QByteArray("/ei/ole/tallaista"), {}, QStringLiteral("ohjelma")},
        {QByteArray("*"), {}, QStringLiteral("profiili")},
        {QByteArray(" * "), QStringLiteral("profiili/My documents"), QStringLiteral("profiili/My documents")},
        {QByteArray("*"), QStringLiteral("profiili/Documents"), QStringLiteral("profiili/Documents")},
        {QByteArray("*Kirjanpito"), QStringLiteral("profiili/Kirjanpito"), QStringLiteral("profiili/Kirjanpito")},
        {QByteArray("* \\Kirjanpito"), QStringLiteral("profiili/Kirjanpito"), QStringLiteral("profiili/Kirjanpito")},
        {QByteArray("%USERPROFILE%\\Tilit"), QStringLiteral("profiili/Tilit"), QStringLiteral("profiili/Tilit")},
        {root.filePath(QStringLiteral("juuri")).toLocal8Bit(), QStringLiteral("juuri"), QStringLiteral("juuri")},
    };
    for (const Tapaus& t : tapaukset) {
        const QString kuvaus = QString::fromLocal8Bit(t.rivi.value_or("(ei tiedostoa)"));
        if (t.rivi)
            ainehake(*t.rivi);
        else
            QFile::remove(rootPath(QStringLiteral("ohjelma/ainehake.oma")));
        if (!t.luotava.isEmpty()) kansio(t.luotava);
        // fe_apppath keeps its first answer here; without clearing it every row would get the root
        // of the first one.
        gApppath.clear();
        // canonicalPath resolves links in the temporary path and is empty for a folder that does
        // not exist, so the row's folder has to be made first.
        const QString odotettu = QDir(rootPath(t.juuri)).canonicalPath();
        EXPECT_EQ(fe_apppath(), QDir::toNativeSeparators(odotettu)) << kuvaus.toStdString();
        if (t.juuri != QStringLiteral("ohjelma")) {
            EXPECT_EQ(QDir::currentPath(), odotettu) << "the root is the current folder";
        }
        // A folder left behind could decide a later row: "My documents" would still be there when
        // the next row expects "Documents".
        if (!t.luotava.isEmpty()) QDir(rootPath(t.luotava)).removeRecursively();
    }
}

// Both folders exist, so the second call could have followed the rewritten file. It returns the
// first root because the answer is kept for the run.
TEST_F(Aloitus, DataRootIsFoundOncePerRun)
{
    ainehake(rootPath(QStringLiteral("eka")).toLocal8Bit());
    kansio(QStringLiteral("eka"));
    const QString ensimmainen = fe_apppath();
    ainehake(rootPath(QStringLiteral("toka")).toLocal8Bit());
    kansio(QStringLiteral("toka"));
    EXPECT_EQ(fe_apppath(), ensimmainen);
}

// The text is split at "%": odd fields are plain text, even fields are variable names. "a%X%b%X%c"
// gives a, X, b, X, c, and each X is replaced by its value. In the ten-field case the even fields
// are empty names that add nothing, so 1, 3, 5, 7 and 9 remain and 11, the eleventh field, is
// lost.
TEST_F(Aloitus, EnvironmentReferencesExpandFieldByField)
{
    const Ymparisto tilit("OSTORESKONTRA_TILIT", QStringLiteral("/srv/tilit"));
    const Ymparisto puuttuva("OSTORESKONTRA_EIOLE", std::nullopt);
    EXPECT_EQ(fe_MuodostaHakemistopolkuEnv(QStringLiteral("%OSTORESKONTRA_TILIT%\\Tilit")),
              QStringLiteral("/srv/tilit/Tilit"));
    // An unset variable expands to nothing, and the backslash comes out as a slash.
    EXPECT_EQ(fe_MuodostaHakemistopolkuEnv(QStringLiteral("%OSTORESKONTRA_EIOLE%\\Tilit")), QStringLiteral("/Tilit"));
    EXPECT_EQ(fe_MuodostaHakemistopolkuEnv(QStringLiteral("a%OSTORESKONTRA_TILIT%b%OSTORESKONTRA_TILIT%c")),
              QStringLiteral("a/srv/tilitb/srv/tilitc"));
    EXPECT_EQ(fe_MuodostaHakemistopolkuEnv(QStringLiteral("ei viittauksia")), QStringLiteral("ei viittauksia"));
    // Ten fields at most: the text after the tenth "%" is dropped.
    EXPECT_EQ(fe_MuodostaHakemistopolkuEnv(QStringLiteral("1%%3%%5%%7%%9%%11")), QStringLiteral("13579"));
    // QString compares null and empty as equal, so this asks only for no text.
    EXPECT_EQ(GetEnvVar(QStringLiteral("OSTORESKONTRA_EIOLE")), QString());
}

TEST_F(Aloitus, AwkwardPathCharactersAreListedInOneBox)
{
    // Set directly, so no folder needs to exist. The path has two spaces but the box lists the
    // space once, as a kind of character rather than by occurrence.
    gApppath = QStringLiteral("/home/x/Omat kirjat [2024]");
    se_TarkistaAsennuspolku();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Ohjelma on asennettu polkuun, jossa on seuraavia merkkejä:\n   välilyönti\n   [\n   ]\n"
                             "Ne voivat aiheuttaa pulmaa ohjelman toiminnassa.\n"
                             "Asenna ohjelma mieluummin esimerkiksi kansioon c:\\")
                  + os::programName().toLower());

    // Messages pile up over the test, so the earlier box must go before an empty list can prove
    // that a plain path gives no warning.
    prompts.messages.clear();
    gApppath = QStringLiteral("/home/x/kirjat");
    se_TarkistaAsennuspolku();
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Aloitus, ShortDateOtherThanDayMonthYearIsWarnedAbout)
{
    // A default-constructed QLocale copies the current default, which is process-wide and must be
    // given back to the tests that follow.
    const QLocale ennen;
    const QString tanaan = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    se_TarkistaPvmMuoto();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // dd.MM.yy
    se_TarkistaPvmMuoto();
    // Taken while the German locale is still the default, since the first warning quotes today's
    // date in that form.
    const QString saksalainen = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    se_TarkistaPvmMuoto();
    // Restored ahead of the assertions, because a failing ASSERT leaves the test at once.
    QLocale::setDefault(ennen);

    // The Finnish locale gives no box; the German one, with a two-digit year, and the American
    // one, with the month first, give one each.
    ASSERT_EQ(prompts.messages.size(), 2);
    const ui::Message& varoitus = prompts.messages[0];
    EXPECT_EQ(varoitus.title, QStringLiteral("Aseta käyttöjärjestelmän asetuksista päivämäärän muodoksi P.K.VVVV"));
    EXPECT_EQ(varoitus.icon(), ui::vbExclamation);
    EXPECT_EQ(varoitus.text,
              QStringLiteral("Tietokoneen päivämäärämuoto on nyt ") + saksalainen
                  + QStringLiteral("\nMuuta päivämäärämuoto maa-asetuksista muotoon ") + tanaan
                  + QStringLiteral("\n\nKelvio toimii parhaiten, kun päivämäärämuoto on P.K.VVVV.\n\n"
                                   "Alueasetukset: valitse päivämäärien muodoksi Suomi, tai käynnistä ohjelma "
                                   "kieliasetuksella LC_TIME=fi_FI.UTF-8. Lyhyt päivämäärä on silloin ")
                  + tanaan + QStringLiteral("\n\n"));
}

TEST_F(Aloitus, DebugModeIsTheMarkerInThePerUserFolder)
{
    // The marker file goes into this folder, so it is made before the mode is switched on.
    kansio(QStringLiteral("ravarade"));
    const QString merkki = rootPath(QStringLiteral("ravarade/debug.oma"));
    se_AsetaVersio();
    EXPECT_EQ(gVersio, QStringLiteral("23.10.2024"));
    EXPECT_FALSE(gDebug);

    // Each call flips the mode: the first writes the marker and sets gDebug, the second removes
    // the marker and clears it. Both tell the new state in a box.
    se_VaihdaDebugTila();
    EXPECT_TRUE(gDebug);
    EXPECT_EQ(readBytes(merkki), QByteArray("True\r\n"));
    EXPECT_TRUE(fe_DebugTila());
    QWidget lomake;
    lomake.setObjectName(QStringLiteral("frmTesti"));
    lomake.setWindowTitle(QStringLiteral("Testi"));
    se_DebugOtsikko(&lomake);
    EXPECT_EQ(lomake.windowTitle(), QStringLiteral("Testi - frmTesti (ver:23.10.2024)"));

    se_VaihdaDebugTila();
    EXPECT_FALSE(gDebug);
    EXPECT_FALSE(QFile::exists(merkki));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList({QStringLiteral("Debug mode = True"), QStringLiteral("Debug mode = False")}));
    // With the mode off the title is left alone: the name and version are neither added again nor
    // taken away.
    se_DebugOtsikko(&lomake);
    EXPECT_EQ(lomake.windowTitle(), QStringLiteral("Testi - frmTesti (ver:23.10.2024)"));
}

TEST_F(Aloitus, SecondStartGoesOverToTheFirstClosesItOrEnds)
{
    struct Tapaus {
        int vastaus;
        bool jatketaan;
        bool eteen;
        bool suljetaan;
    };
    // Yes brings the first program to the front and ends this start, No asks the first to close
    // and goes on, Cancel ends this start and leaves the first undisturbed.
    const Tapaus tapaukset[] = {
        {ui::vbYes, false, true, false},
        {ui::vbNo, true, false, true},
        {ui::vbCancel, false, false, false},
    };
    const QString nimi = rootPath(QStringLiteral("instanssi"));
    for (const Tapaus& t : tapaukset) {
        // Made anew for each answer; both guards end with the round, so the next one begins with
        // the name free.
        os::InstanceGuard ensimmainen(nimi);
        ASSERT_TRUE(jatketaankoEdellisenRinnalla(ensimmainen));
        QSignalSpy eteen(&ensimmainen, &os::InstanceGuard::frontRequested);
        QSignalSpy suljetaan(&ensimmainen, &os::InstanceGuard::closeRequested);

        os::InstanceGuard toinen(nimi);
        // The answer is laid ready first, because the question is asked and answered inside the
        // call below.
        prompts.answer(t.vastaus);
        EXPECT_EQ(jatketaankoEdellisenRinnalla(toinen), t.jatketaan) << t.vastaus;
        // The request reaches the first guard through the event loop, so the test runs it for up
        // to two seconds, and only when a signal is expected.
        if (t.eteen || t.suljetaan) (t.eteen ? eteen : suljetaan).wait(2000);
        // Gives a signal that should not come a chance to arrive before the counts are compared
        // with zero.
        QCoreApplication::processEvents();
        EXPECT_EQ(eteen.size(), t.eteen ? 1 : 0) << t.vastaus;
        EXPECT_EQ(suljetaan.size(), t.suljetaan ? 1 : 0) << t.vastaus;
        // Going on, this start answers the next one.
        if (t.jatketaan) {
            EXPECT_TRUE(os::InstanceGuard(nimi).otherRunning());
        }
    }
    // One question for each answer: the first guard, alone under its name, went on without asking.
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("KELVIO OSTORESKONTRA ON JO KÄYNNISSÄ. SIIRRYTÄÄNKÖ SIIHEN? "));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNoCancel | ui::vbQuestion);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Kelvio Ostoreskontra on jo käynnissä\r\nSiirrytäänkö siihen?\r\n\r\n"
                             "Kyllä = siirrytään aiempaan, sammutetaan tämä\r\n"
                             "Ei = sammutetaan aiempi/aiemmat, jatketaan tällä\r\nPeruuta = sammutetaan tämä\r\n"));
}

namespace {

// Fixture for the password gate. A test writes kvtalma.oma in the form it wants, arranges an
// answer if a question is due, and then calls SaaKaynnistaa.
class Kaynnistys : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The key scrambles the older lines made by vanhaRivi and is needed again to read them, so
        // it is set before any test body runs.
        gSalausAvain = fe_SalausAvain();
    }

    QString tiedosto() const { return rootPath(QStringLiteral("kvtalma.oma")); }
    // Encoded as Windows-1252, the same code page with which tallennettu reads the file back.
    void kvtalma(const QString& rivi)
    {
        writeBytes(tiedosto(), os::encode(rivi + QStringLiteral("\r\n"), os::CodePage::Windows1252));
    }
    // Makes a line in the older, scrambled form; SimpleCrypt leaves its result in the second
    // argument.
    QString vanhaRivi(QString salasana)
    {
        QString salattu;
        SimpleCrypt(salasana, salattu, gSalausAvain);
        return salattu;
    }
    // Trimming removes the line end but also white space that belongs to a scrambled line, so this
    // suits hashes; an older line is compared by its bytes instead.
    QString tallennettu() const { return os::decode(readBytes(tiedosto()), os::CodePage::Windows1252).trimmed(); }

    // Types the password into the question once it is shown and presses OK.
    void vastaaSalasanaan(const QString& salasana)
    {
        // Must be called before SaaKaynnistaa, which waits for the dialog. The password is
        // captured by value because the answer runs after this helper has returned.
        modal::answer<frmSalasana>([this, salasana](frmSalasana& kysely) {
            kysymysNahty = kysely.windowTitle();
            kysely.findChild<QLineEdit*>(QStringLiteral("txtSalasana"))->setText(salasana);
            QTest::mouseClick(kysely.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    }

    // Title of the question, empty until one has been answered; tests also use it to show that
    // none was asked.
    QString kysymysNahty;
};

}  // namespace

// Three lines let the user in unasked: the one of a new installation, here with spaces around it,
// the hash of no password, and the older scrambled form of no password.
TEST_F(Kaynnistys, NewInstallationAndNoPasswordStartWithoutAQuestion)
{
    kvtalma(QStringLiteral(" 7152984370 "));
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_TRUE(gSalasana.isEmpty());
    EXPECT_EQ(tallennettu(), QStringLiteral("7152984370"));

    kvtalma(salasananTiiviste(eiSalasanaa));
    EXPECT_TRUE(SaaKaynnistaa());

    // The older form of no password is accepted and turned into a hash on the way.
    kvtalma(vanhaRivi(eiSalasanaa));
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_TRUE(onTiiviste(tallennettu()));
    EXPECT_TRUE(salasanaKelpaa(tallennettu(), eiSalasanaa));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(kysymysNahty.isEmpty());
}

TEST_F(Kaynnistys, PasswordMustMatchExactly)
{
    kvtalma(salasananTiiviste(QStringLiteral("Salainen")));
    vastaaSalasanaan(QStringLiteral("Salainen"));
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(kysymysNahty, QStringLiteral("KELVIO OSTORESKONTRA"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A difference in case and an empty answer are both refused. The answer is arranged again for
    // each start.
    for (const QString& vaara : {QStringLiteral("salainen"), QString()}) {
        vastaaSalasanaan(vaara);
        EXPECT_FALSE(SaaKaynnistaa()) << vaara.toStdString();
    }
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Väärä salasana. En voi käynnistää ohjelmaa."));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbExclamation);
}

TEST_F(Kaynnistys, OlderScrambledPasswordIsAcceptedOnceThenStoredAsHash)
{
    // The last step below, with the key cleared, is meant to report a problem.
    expectProblemReports();
    // This one scrambles into a line that begins with a line feed.
    kvtalma(vanhaRivi(QStringLiteral("Öljy€25")));
    vastaaSalasanaan(QStringLiteral("Öljy€25"));
    ASSERT_TRUE(SaaKaynnistaa());
    const QString rivi = tallennettu();
    EXPECT_TRUE(onTiiviste(rivi));
    // gSalasana holds the stored hash line, not the typed password.
    EXPECT_EQ(gSalasana, rivi);
    // The second start checks the same password against the hash that the first one wrote.
    vastaaSalasanaan(QStringLiteral("Öljy€25"));
    EXPECT_TRUE(SaaKaynnistaa());

    // A wrong answer to an older line leaves the line as it was.
    const QString vanha = vanhaRivi(QStringLiteral("kissa"));
    kvtalma(vanha);
    vastaaSalasanaan(QStringLiteral("koira"));
    EXPECT_FALSE(SaaKaynnistaa());
    // Only a right answer may convert the line; comparing the raw bytes also covers white space
    // and the line end.
    EXPECT_EQ(readBytes(tiedosto()), os::encode(vanha + QStringLiteral("\r\n"), os::CodePage::Windows1252));
    // Without a key an older line cannot be read: the failure is reported and nobody is let in.
    gSalausAvain.clear();
    // The file still holds the older line, and no answer is arranged because the start fails
    // without needing one.
    EXPECT_FALSE(SaaKaynnistaa());
    EXPECT_EQ(prompts.problems.size(), 1);
}

// The two failures are told differently: a missing file by a message box, an empty one by a
// problem report naming the routine. Neither gets as far as the password question.
TEST_F(Kaynnistys, MissingOrUnreadableFileEndsTheStart)
{
    expectProblemReports();
    EXPECT_FALSE(SaaKaynnistaa());
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("En löydä tiedostoa 'kvtalma.oma'. En voi käynnistää ohjelmaa.")});

    // An empty file is no password line, not an empty password.
    writeBytes(tiedosto(), QByteArray());
    EXPECT_FALSE(SaaKaynnistaa());
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Rutiinista     SaaKaynnistaa")));
    EXPECT_TRUE(kysymysNahty.isEmpty());
}
