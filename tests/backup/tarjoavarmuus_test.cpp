/*
 * Tests what happens when the user leaves a company: an automatic backup is made first, then a
 * question offers another one through the backup dialog. The fixture opens the company "abc" with
 * a small ledger, fixes the clock and points the drive root at a temporary folder, so targets can
 * be compared as exact paths and folder trees. The settings behind both steps are read once per
 * run and then kept in memory, so a test must write its settings files before the first call that
 * asks for them. Later changes go through the dialogs or the setter.
 */
#include "varmuus_fixture.h"

#include "backup/frmmaaritaautovarmuusyhteinen.h"
#include "backup/frmmaaritavarmuus.h"
#include "backup/frmvarmuusautoodota.h"
#include "backup/frmvarmuusyhteinen.h"
#include "backup/tarjoavarmuus.h"
#include "core/asetukset.h"
#include "platform/os/environment.h"
#include "platform/ui/window_captions.h"
#include "platform/vb/datetime.h"
#include "support/captions.h"
#include "support/modal.h"
#include "support/named_control.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace {

// Gives a test the company "abc" with a ledger of two rows and one settings file, on 13 December
// 2026. The base class's set-up must run first, since the company is made under its data root.
class Poistuttaessa : public VarmuusTesti {
protected:
    void SetUp() override
    {
        VarmuusTesti::SetUp();
        gOstoreskontraKanta = companyAbc(2);
        put(QStringLiteral("abc/perus.oma"), "txtNimi = Abc\r\n");
        today(QDate(2026, 12, 13));
        // The user-local folder, where the backups go by default, apart from the data root: no backup
        // goes into the data root.
        ASSERT_TRUE(levy.isValid());
        os::setDriveRoot(levy.path());
    }

    QString levyPath(const QString& relative) const { return levy.filePath(relative); }

    static void today(const QDate& day)
    {
        // The clock function outlives this call, so it holds the day by value; a captured
        // reference would dangle.
        vb::setClock([day] { return QDateTime(day, QTime(16, 30)); });
    }

    // The automatic backup's folder of the company for a month or a day folder.
    QString automatic(const QString& dated) const
    {
        // For "202612" this gives kelviovarmuus/202612/<data root's folder name>/abc under the
        // drive root.
        return levyPath(QStringLiteral("kelviovarmuus/") + dated + u'/' + QFileInfo(root.path()).fileName()
                        + QStringLiteral("/abc"));
    }

    // Read anew at each call, so a file that a test adds later belongs to the expected content.
    QMap<QString, QByteArray> company() const { return tree(rootPath(QStringLiteral("abc"))); }

    // GoogleTest builds a new fixture object for each test, so no test sees the backups of
    // another.
    QTemporaryDir levy;
};

// One starting state of the settings files and what the program must make of it. An empty
// filesAfter checks nothing about the files afterwards.
struct Asetustilanne {
    const char* name;
    std::map<QString, QByteArray> files;
    bool cloud;
    bool asks;
    bool automatic;
    QString base;  // relative to the drive root
    std::map<QString, QByteArray> filesAfter;
};

// The case's name, which CTest's name of the test carries, in place of the bytes of the case.
void PrintTo(const Asetustilanne& c, std::ostream* os)
{
    *os << c.name;
}

class Asetukset : public Poistuttaessa, public ::testing::WithParamInterface<Asetustilanne> {};

}  // namespace

// Checks the settings as first read, then turns the files round and asks again; the answers must
// stay the same.
TEST_P(Asetukset, AreReadOnceByTheLoadStepsOfTheirDialogs)
{
    const Asetustilanne& c = GetParam();
    for (const auto& [file, bytes] : c.files) put(file, bytes);
    if (c.cloud) gPilvi = QStringLiteral("zv");

    EXPECT_EQ(kysytaankoVarmuus(), c.asks);
    const AutomaattinenVarmuus automatic = automaattinenVarmuus();
    EXPECT_EQ(automatic.tehdaan, c.automatic);
    // A base beginning with a slash is expected as it stands, any other under the drive root.
    EXPECT_EQ(automatic.hakemistoon, c.base.startsWith(u'/') ? c.base : levyPath(c.base));
    for (const auto& [file, bytes] : c.filesAfter) EXPECT_EQ(readBytes(rootPath(file)), bytes) << file.toStdString();

    // Read once per program run: the files no longer count.
    put(QStringLiteral("varmuus.oma"), c.asks ? "ei\r\n" : "kyllä\r\n");
    // This file outranks varmuus.oma, so it has to go: otherwise a second reading could still give
    // the old answer and the test would not notice.
    QFile::remove(rootPath(QStringLiteral("varmkysy.oma")));
    put(QStringLiteral("varmauto.oma"), "chkTeeAutomaattinenVarmuuskopio = 0\r\ntxtHakemistoon = /muu\r\n");
    EXPECT_EQ(kysytaankoVarmuus(), c.asks);
    EXPECT_EQ(automaattinenVarmuus().hakemistoon, automatic.hakemistoon);
}

// With no files both the question and the automatic backup are on. varmkysy.oma wins over
// varmuus.oma whichever way they disagree. Cloud mode turns both off in spite of the files and
// writes the refusal back into both question files, yet the folder the user chose is still
// reported.
INSTANTIATE_TEST_SUITE_P(
    Tilanteet, Asetukset,
    ::testing::Values(
        Asetustilanne{"EiTiedostoja", {}, false, true, true, "kelviovarmuus", {}},
        Asetustilanne{"EiKysyta", {{"varmuus.oma", "ei\r\n"}}, false, false, true, "kelviovarmuus", {}},
        Asetustilanne{"KysymystiedostoVoittaa",
                      {{"varmuus.oma", "ei\r\n"}, {"varmkysy.oma", "chkKysyVarmuus = 1\r\n"}},
                      false,
                      true,
                      true,
                      "kelviovarmuus",
                      {}},
        Asetustilanne{"KysymystiedostoEi",
                      {{"varmuus.oma", "kyllä\r\n"}, {"varmkysy.oma", "chkKysyVarmuus = 0\r\n"}},
                      false,
                      false,
                      true,
                      "kelviovarmuus",
                      {}},
        Asetustilanne{"OmaKansio",
                      {{"varmauto.oma", "chkTeeAutomaattinenVarmuuskopio = 0\r\ntxtHakemistoon = /mnt/varmuus\r\n"}},
                      false,
                      true,
                      false,
                      "/mnt/varmuus",
                      {}},
        Asetustilanne{"Pilvi",
                      {{"varmauto.oma", "chkTeeAutomaattinenVarmuuskopio = 1\r\ntxtHakemistoon = /mnt/v\r\n"},
                       {"varmkysy.oma", "chkKysyVarmuus = 1\r\n"}},
                      true,
                      false,
                      false,
                      "/mnt/v",
                      {{"varmuus.oma", "ei\r\n"}, {"varmkysy.oma", "chkKysyVarmuus = 0\r\n"}}}));

// Each dialog lives in its own block, so it is gone before the files and the settings in memory
// are checked.
TEST_F(Poistuttaessa, SettingsDialogsSaveOnOKOnlyAndTheRunFollows)
{
    {
        frmMaaritaVarmuus dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varmuuskopioinnin määritys"));
        auto* ask = namedControl<QCheckBox>(dialog, "chkKysyVarmuus");
        EXPECT_TRUE(ask->isChecked());
        ask->setChecked(false);
        namedControl<QPushButton>(dialog, "cmdPeruuta")->click();
    }
    EXPECT_FALSE(QFile::exists(varmuusTiedosto()));
    // This call also fixes the answer in memory as yes. The later no therefore shows that OK
    // changes the value in memory along with the files.
    EXPECT_TRUE(kysytaankoVarmuus());
    {
        frmMaaritaVarmuus dialog;
        namedControl<QCheckBox>(dialog, "chkKysyVarmuus")->setChecked(false);
        namedControl<QPushButton>(dialog, "cmdOK")->click();
    }
    // OK writes both question files, so they agree whichever one is read.
    EXPECT_EQ(readBytes(varmuusTiedosto()), "ei\r\n");
    EXPECT_EQ(readBytes(varmkysyTiedosto()), "chkKysyVarmuus = 0\r\n");
    EXPECT_FALSE(kysytaankoVarmuus());

    {
        frmMaaritaAutoVarmuusYhteinen dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Määritä automaattinen varmuuskopiointi"));
        EXPECT_TRUE(namedControl<QCheckBox>(dialog, "chkTeeAutomaattinenVarmuuskopio")->isChecked());
        EXPECT_EQ(namedControl<QLineEdit>(dialog, "txtHakemistoon")->text(), levyPath(QStringLiteral("kelviovarmuus")));
        namedControl<QLineEdit>(dialog, "txtHakemistoon")->setText(QStringLiteral("/mnt/toinen"));
        namedControl<QPushButton>(dialog, "cmdOK")->click();
    }
    EXPECT_EQ(fe_LueAsetus(varmautoTiedosto(), {}, QStringLiteral("txtHakemistoon")), QStringLiteral("/mnt/toinen"));
    EXPECT_EQ(fe_LueAsetus(varmautoTiedosto(), {}, QStringLiteral("chkTeeAutomaattinenVarmuuskopio")),
              QStringLiteral("1"));
    EXPECT_EQ(automaattinenVarmuus().hakemistoon, QStringLiteral("/mnt/toinen"));
}

// On the 13th there is no folder 202612 yet, so the backup goes there. On the 14th it exists and
// the backup goes to the folder "14" instead, leaving the month's first copy as it was.
TEST_F(Poistuttaessa, FirstLeavingInAMonthFillsTheMonthFolderLaterOnesTheDayFolder)
{
    TarjoaVarmuus();
    EXPECT_EQ(tree(automatic(QStringLiteral("202612"))), company());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tallennetaanko lisäksi toinen varmuuskopio ?"));
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNo);
    // The second button of a Yes/No box is No, so pressing Enter makes no further backup.
    EXPECT_EQ(prompts.messages[0].defaultButton(), 2);
    // The wait window must be unloaded by the time the call returns.
    EXPECT_EQ(frmVarmuusAutoOdota::ladattu(), nullptr);

    // This file is what tells the two backups apart: it belongs in the day folder and must not
    // appear in the month folder.
    put(QStringLiteral("abc/uusi.txt"), "14.");
    today(QDate(2026, 12, 14));
    TarjoaVarmuus();
    EXPECT_EQ(tree(automatic(QStringLiteral("14"))), company());
    EXPECT_FALSE(tree(automatic(QStringLiteral("202612"))).contains(QStringLiteral("uusi.txt")));

    // Automatic backup off: the question asks for the only backup.
    asetaAutomaattinenVarmuus({false, levyPath(QStringLiteral("kelviovarmuus"))});
    // Messages pile up across calls; without clearing, the first question would be compared again.
    prompts.messages.clear();
    TarjoaVarmuus();
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Tallennetaanko varmuuskopio ?"});
}

TEST_F(Poistuttaessa, YesOpensTheBackupDialogForTheCompanyBeingLeft)
{
    // Without the automatic backup, whose wait window lets events run before the dialog opens.
    asetaAutomaattinenVarmuus({false, levyPath(QStringLiteral("kelviovarmuus"))});
    // A wrong value on purpose: the dialog must find the ledger of the company being left here,
    // not whatever was handled before.
    gKasiteltavaTietokanta = QStringLiteral("jotain muuta");
    // The answer and the dialog's handler are both set before the call, which returns only after
    // the dialog has closed.
    prompts.answer(ui::vbYes);
    // The checks inside the handler run only if the dialog opens, so the flag keeps a dialog that
    // never came from passing unnoticed.
    bool opened = false;
    modal::answer<frmVarmuusYhteinen>([&](frmVarmuusYhteinen& dialog) {
        opened = true;
        EXPECT_EQ(gKasiteltavaTietokanta, gOstoreskontraKanta);
        EXPECT_EQ(namedControl<QLineEdit>(dialog, "txtVarmuuspuunPolku")->text(), levyPath(QStringLiteral("varmuus")));
        namedControl<QPushButton>(dialog, "cmdTeeVarmuuskopio")->click();
    });

    TarjoaVarmuus();

    EXPECT_TRUE(opened);
    // With the dialog's choices left as they are, the copy goes under the full date, 20261213.
    EXPECT_EQ(tree(levyPath(QStringLiteral("varmuus/20261213/") + QFileInfo(root.path()).fileName()
                            + QStringLiteral("/abc"))),
              company());
}

TEST_F(Poistuttaessa, SwitchedOffQuestionLeavesTheAutomaticBackup)
{
    put(QStringLiteral("varmuus.oma"), "ei\r\n");
    TarjoaVarmuus();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(tree(automatic(QStringLiteral("202612"))), company());
}

// Not even the base folder is made, and the refusal is written to varmuus.oma, which did not exist
// before.
TEST_F(Poistuttaessa, CloudModeNeitherCopiesNorAsks)
{
    gPilvi = QStringLiteral("zv");
    TarjoaVarmuus();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(levyPath(QStringLiteral("kelviovarmuus"))));
    EXPECT_EQ(readBytes(varmuusTiedosto()), "ei\r\n");
}

TEST_F(Poistuttaessa, BaseFolderInsideTheCompanyIsRefusedAndLeavingGoesOn)
{
    // With the question off, the refusal is the one message to expect.
    put(QStringLiteral("varmuus.oma"), "ei\r\n");
    asetaAutomaattinenVarmuus({true, rootPath(QStringLiteral("abc/varmuudet"))});
    TarjoaVarmuus();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("En voi tehdä varmuuskopiota")));
    // The refusal comes before any folder is made, so nothing is left inside the company.
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("abc/varmuudet"))));
}

TEST_F(Poistuttaessa, FileInUseEndsTheRunByShowingTheList)
{
    put(QStringLiteral("varmuus.oma"), "ei\r\n");
    // Holding the ledger open exclusively keeps it from being copied. The fixture has cut the wait
    // for locks to 200 ms, so the run gives up on it quickly.
    const jet::Database held = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::Exclusive);
    TarjoaVarmuus();
    EXPECT_EQ(naytetyt, QStringList{QDir::toNativeSeparators(rootPath(QStringLiteral("loput.sh")))});
    EXPECT_TRUE(naytetynSisalto.contains(QStringLiteral("abc.kvo")));
    // One file in use does not stop the others: the rest of the company is still copied, and the
    // list shown names what was left out.
    EXPECT_TRUE(QFileInfo::exists(automatic(QStringLiteral("202612")) + QStringLiteral("/perus.oma")));
}

TEST_F(Poistuttaessa, TargetsOfADataRootAtTheRootOfAFileSystemCarryTheProgramCode)
{
    // The root folder "/" has no name to put in the path, so "QD" takes its place between the
    // month and the company.
    gJuurenPolku = QStringLiteral("/");
    EXPECT_EQ(automaattisenVarmuudenKohde(QStringLiteral("/mnt/v"), QDate(2026, 12, 13)),
              QStringLiteral("/mnt/v/202612/QD/abc"));
}

TEST_F(Poistuttaessa, WindowsLookFinished)
{
    frmMaaritaVarmuus ask;
    frmMaaritaAutoVarmuusYhteinen automaticDialog;
    frmVarmuusAutoOdota::nayta();
    // This window is reached through its class's static functions, unlike the two local dialogs,
    // so the test unloads it itself at the end.
    frmVarmuusAutoOdota* wait = frmVarmuusAutoOdota::ladattu();
    ask.show();
    automaticDialog.show();
    // The list's type is spelled out because the three pointers have different types and a bare
    // braced list would not compile.
    for (QWidget* window : std::initializer_list<QWidget*>{&ask, &automaticDialog, wait}) {
        expectCaptionsShownWhole(window);
        // A dialog of a fixed size holds its title bar's caption whole too.
        EXPECT_GE(window->width(), ui::captionWidth(window->windowTitle())) << window->objectName().toStdString();
    }
    EXPECT_EQ(namedControl<QLabel>(*wait, "lblTeen")->text(), QStringLiteral("Teen automaattista varmuuskopiota."));
    EXPECT_EQ(namedControl<QLabel>(*wait, "lblOdota")->text(), QStringLiteral("Odota..."));
    frmVarmuusAutoOdota::pura();
}
