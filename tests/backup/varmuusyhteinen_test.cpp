/*
 * Tests the backup itself: where a copy goes, how the typed path is checked and repaired, which
 * targets are refused, and what each scope copies. Most tests build a set of choices with
 * copyInto, which works out the target first, then run the copy and compare folder trees or
 * database rows. Others cover folders held by another program, a user's own backup program, and
 * the time stamps of visits, whose end must still find its row after a backup has run in between.
 * The company and its ledger are passed through global variables that the fixture sets.
 */
#include "varmuus_fixture.h"

#include "backup/euromuunnos.h"
#include "backup/varmuusyhteinen.h"
#include "common/zorivuduru2.h"
#include "core/tietokanta.h"
#include "core/vaihto.h"
#include "platform/hold.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/vb/datetime.h"
#include "shell/aikaleima.h"
#include "support/workstations.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace {

// Opens the company "abc" and names its ledger without making the file; a test that needs a real
// ledger creates it.
class Varmuusdialogi : public VarmuusTesti {
protected:
    void SetUp() override
    {
        VarmuusTesti::SetUp();
        gKasiteltavaTietokanta = companyAbc();
    }

    // "/" and the data root's folder name.
    QString rootName() const { return u'/' + QFileInfo(root.path()).fileName(); }

    // The target is worked out from today's date on the program's clock, as hakePolku needs a day
    // for the dated subfolders. Fields not set here keep their defaults.
    Varmuusvalinnat copyInto(const QString& base, Varmuuslaajuus scope, Alikansio subfolder) const
    {
        Varmuusvalinnat choice;
        choice.polku = base;
        choice.laajuus = scope;
        choice.kohde = hakePolku(subfolder, base, scope, vb::Date());
        return choice;
    }

    // Lies outside the data root, since a backup into the folders being copied is refused.
    QTemporaryDir elsewhere{backupFolderTemplate()};
};

// Day, month and year all differ, so a swapped pair would show in the expected paths.
const QDate day(2026, 12, 13);

}  // namespace

// The date folder comes right after the base. Then a single company or database adds the data
// root's name and "abc", all companies add the root's name alone, and all programs add nothing.
// For this company by month that makes /e/v, 12, the root's name, abc.
TEST_F(Varmuusdialogi, TargetsOfTheSubfolderOptions)
{
    const QString company = rootName() + QStringLiteral("/abc");
    struct Case {
        Varmuuslaajuus scope;
        Alikansio subfolder;
        QString target;
    } cases[] = {
        {Varmuuslaajuus::TamaYritys, Alikansio::Suoraan, "/e/v" + company},
        {Varmuuslaajuus::TamaTietokanta, Alikansio::PP, "/e/v/13" + company},
        {Varmuuslaajuus::TamaYritys, Alikansio::KK, "/e/v/12" + company},
        {Varmuuslaajuus::TamaYritys, Alikansio::VVVVKKPP, "/e/v/20261213" + company},
        {Varmuuslaajuus::TamaYritys, Alikansio::KKPP, "/e/v/1213" + company},
        {Varmuuslaajuus::KaikkiYritykset, Alikansio::Suoraan, "/e/v" + rootName()},
        {Varmuuslaajuus::KaikkiYritykset, Alikansio::VVVVKKPP, "/e/v/20261213" + rootName()},
        {Varmuuslaajuus::KaikkiOhjelmat, Alikansio::Suoraan, "/e/v"},
        {Varmuuslaajuus::KaikkiOhjelmat, Alikansio::PP, "/e/v/13"},
        {Varmuuslaajuus::KaikkiOhjelmat, Alikansio::KK, "/e/v/12"},
        {Varmuuslaajuus::KaikkiOhjelmat, Alikansio::VVVVKKPP, "/e/v/20261213"},
        {Varmuuslaajuus::KaikkiOhjelmat, Alikansio::KKPP, "/e/v/1213"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hakePolku(c.subfolder, QStringLiteral("/e/v"), c.scope, day), c.target) << c.target.toStdString();

    // A data root at the root of a file system has no name: the program code stands for it.
    gJuurenPolku = QStringLiteral("/");
    EXPECT_EQ(hakePolku(Alikansio::KK, QStringLiteral("/e/v"), Varmuuslaajuus::TamaYritys, day),
              QStringLiteral("/e/v/12/QD/abc"));
}

// An empty result means the path was fine, "muutettu" that it was changed, and "korjaa" that the
// user must mend it. The path is changed in place. Some repairs ask first, such as removing blanks
// inside the path, while others are made silently: "c:varmuus" gains its backslash and "varmuus\x"
// a colon without a question. A network path beginning with two backslashes needs no colon.
TEST_F(Varmuusdialogi, PathCheckRepairsWhatTheUserAcceptsAndWarnsOfTheRest)
{
    const QString noColon = QStringLiteral("Hakemistopolussa ei ole kaksoispistettä");
    const QString spaces = QStringLiteral("POISTETAANKO VÄLILYÖNNIT HAKEMISTOPOLUSTA");
    const QString noSlash = QStringLiteral("Hakemistopolku ei ala kauttaviivalla");
    struct Case {
        Polkusaannot rules;
        QString path;
        QList<int> answers;
        QString repaired;
        QString result;
        QStringList titles;
    } cases[] = {
        {Polkusaannot::Windows, "c;\\var muus\\\\", {ui::vbYes, ui::vbYes}, "c:\\varmuus", "muutettu", {spaces, ""}},
        {Polkusaannot::Windows, "c;\\var muus", {ui::vbNo, ui::vbNo}, "c;:\\var muus", "muutettu", {spaces, ""}},
        {Polkusaannot::Windows, "varmuus", {}, "varmuus", "korjaa", {noColon}},
        {Polkusaannot::Windows, "", {}, "", "korjaa", {noColon}},
        {Polkusaannot::Windows, "\\\\palvelin\\jako\\b", {}, "\\\\palvelin\\jako\\b", "", {}},
        {Polkusaannot::Windows, "varmuus\\x", {}, "varmuus:\\x", "muutettu", {}},
        {Polkusaannot::Windows, "c:varmuus", {}, "c:\\varmuus", "muutettu", {}},
        {Polkusaannot::Windows, "c::\\x", {ui::vbYes}, "c:\\x", "muutettu", {""}},
        {Polkusaannot::Windows, ":\\x", {}, ":\\x", "korjaa", {"Hakemistopolku alkaa kaksoispisteellä"}},
        {Polkusaannot::Windows, "e:\\varmuus", {}, "e:\\varmuus", "", {}},
        {Polkusaannot::Linux, " /home/u/var muus// ", {ui::vbYes}, "/home/u/varmuus", "muutettu", {spaces}},
        {Polkusaannot::Linux, "varmuus", {}, "varmuus", "korjaa", {noSlash}},
        {Polkusaannot::Linux, "c;\\x\\", {}, "c;\\x", "muutettu", {noSlash}},
        {Polkusaannot::Linux, "/", {}, "", "muutettu", {noSlash}},
        {Polkusaannot::Linux, "/mnt/varmuus", {}, "/mnt/varmuus", "", {}},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        // Answers are used in the order given. In the second row both are No, so the blank and the
        // semicolon stay, and a colon is then put before the backslash: "c;:\var muus".
        for (int answer : c.answers) prompts.answer(answer);
        QString path = c.path;
        EXPECT_EQ(m_TarkistaHakemisto(path, false, 1, c.rules), c.result) << c.path.toStdString();
        EXPECT_EQ(path, c.repaired) << c.path.toStdString();
        QStringList titles;
        for (const ui::Message& m : prompts.messages) titles << m.title;
        // Comparing the whole list of titles also catches a question too many, one missing, or two
        // in the wrong order.
        EXPECT_EQ(titles, c.titles) << c.path.toStdString();
    }
}

// The third argument tells who asks: with 1 the ticked box skips the check, with 2 the check is
// made all the same.
TEST_F(Varmuusdialogi, TickedBoxSkipsTheCheckOfTheRunButtonsButNotOfTheCheckButton)
{
    QString path = QStringLiteral("varmuus");
    EXPECT_EQ(m_TarkistaHakemisto(path, true, 1, Polkusaannot::Linux), QString());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(m_TarkistaHakemisto(path, true, 2, Polkusaannot::Linux), QStringLiteral("korjaa"));
    EXPECT_EQ(prompts.messages.size(), 1);

    prompts.messages.clear();
    path = QStringLiteral("c::x ");
    m_KorjaaHakemisto(path, Polkusaannot::Windows);
    // Three repairs in one go: the double colon becomes single, a backslash follows it, and the
    // blank at the end is dropped. Only the first is asked about.
    EXPECT_EQ(path, QStringLiteral("c:\\x"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("KORVATAANKO :: :"));
}

// The check looks at the finished target, not just the base. The data root's parent with no
// subfolder leads straight back to the company and is refused, while the same base with a date
// folder leads elsewhere and is allowed. A target in another company's folder is refused too, even
// when only "abc" is copied.
TEST_F(Varmuusdialogi, RunIsRefusedWithoutABaseOnTheDisketteDriveOrIntoWhatItCopies)
{
    const QString parent = QFileInfo(root.path()).path();
    const QString refusal = QStringLiteral("En voi tehdä varmuuskopiota");
    const QString diskette = QStringLiteral("Jos haluat tehdä varmuuskopion levykkeelle, valitse kohta 'Tämä tietokanta "
                                            "levykkeelle pakattuna a:-asemaan'");
    struct Case {
        QString base;
        Varmuuslaajuus scope;
        Alikansio subfolder;
        QString message;  // empty when the run may go on
    } cases[] = {
        {"  ", Varmuuslaajuus::TamaYritys, Alikansio::VVVVKKPP, "Syötä hakemisto, jonka alle varmuuskopio tehdään."},
        {"a:\\x", Varmuuslaajuus::TamaYritys, Alikansio::VVVVKKPP, diskette},
        {"Arkisto/x", Varmuuslaajuus::TamaYritys, Alikansio::VVVVKKPP, diskette},
        {parent, Varmuuslaajuus::TamaYritys, Alikansio::Suoraan, refusal},
        {parent, Varmuuslaajuus::TamaYritys, Alikansio::VVVVKKPP, {}},
        {parent, Varmuuslaajuus::KaikkiYritykset, Alikansio::Suoraan, refusal},
        {root.path(), Varmuuslaajuus::KaikkiYritykset, Alikansio::VVVVKKPP, refusal},
        {rootPath("abc"), Varmuuslaajuus::TamaTietokanta, Alikansio::KK, refusal},
        {rootPath("abc"), Varmuuslaajuus::KaikkiYritykset, Alikansio::KK, refusal},
        {rootPath("def"), Varmuuslaajuus::TamaYritys, Alikansio::KK, refusal},
        {elsewhere.path(), Varmuuslaajuus::KaikkiYritykset, Alikansio::Suoraan, {}},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        EXPECT_EQ(SaakoKopioidaEtteiMeneItsensaPaalle(copyInto(c.base, c.scope, c.subfolder)), c.message.isEmpty())
            << c.base.toStdString();
        // Only the beginning of the message is compared, so a refusal may go on with details. For
        // an allowed row this compares nothing, and the return value above decides.
        EXPECT_EQ(prompts.messageTexts().value(0).left(c.message.size()), c.message) << c.base.toStdString();
    }
    // A run by the user's own program has no target to check, so it passes with the base left
    // empty.
    Varmuusvalinnat own;
    own.tapa = Varmuustapa::Suorittamalla;
    EXPECT_TRUE(SaakoKopioidaEtteiMeneItsensaPaalle(own));
}

TEST_F(Varmuusdialogi, EachScopeIsCopiedIntoEachSubfolderForm)
{
    database(QStringLiteral("abc/abc.kvo"), 3);
    database(QStringLiteral("abc/vanha.kvo"), 1);
    put(QStringLiteral("abc/perus.oma"), "abc");
    // Lies in a subfolder, so the scope of one database still copies it; only the other database
    // beside the ledger is left out.
    put(QStringLiteral("abc/arkisto/2023.kvo"), "arkisto");
    put(QStringLiteral("def/perus.oma"), "def");
    put(QStringLiteral("yhteinen.oma"), "juuri");
    const QMap<QString, QByteArray> company = tree(rootPath(QStringLiteral("abc")));
    const QMap<QString, QByteArray> ledgerOnly = without(company, {"vanha.kvo"});
    // Taken before any run, so the copies are compared with the data as it was at the start.
    const QMap<QString, QByteArray> everything = tree(root.path());

    for (Alikansio subfolder : {Alikansio::Suoraan, Alikansio::PP, Alikansio::KK, Alikansio::VVVVKKPP, Alikansio::KKPP})
        for (const auto& [scope, expected] :
             {std::pair{Varmuuslaajuus::TamaTietokanta, ledgerOnly}, std::pair{Varmuuslaajuus::TamaYritys, company},
              std::pair{Varmuuslaajuus::KaikkiYritykset, everything}}) {
            // A new base for each of the 15 runs, since files left by one scope would otherwise
            // show up in the tree of the next.
            QTemporaryDir base{backupFolderTemplate()};
            const Varmuusvalinnat choice = copyInto(base.path(), scope, subfolder);
            AjaKopioimallaHakemistoon(choice);
            EXPECT_EQ(tree(choice.kohde), expected) << choice.kohde.toStdString();
        }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

namespace {

// Whether this program can take the folder now: no run of it, nor of another, holds it.
bool vapaa(const QString& kansio)
{
    // Tries to take the folder and lets go at once, as the local object ends with the return. Only
    // the exception for a folder in use means no; any other error goes on to fail the test.
    try {
        const Tiedostovaihto koe(kansio);
        return true;
    } catch (const KansioKaytossa&) {
        return false;
    }
}

}  // namespace

// A company that another program holds stops the backup of all companies: the user is told once
// the companies taken before it are let go, so that nobody waits for them meanwhile.
TEST_F(Varmuusdialogi, AllCompaniesLetGoOfTheOthersBeforeTellingOfOneHeld)
{
    put(QStringLiteral("xyz/perus.oma"), "xyz");
    StartedWorkstation toinen;
    // The other program takes "xyz" and then meets the test twice: first to say that the folder is
    // held, then to wait until the backup has returned. The meetings must stay paired on both
    // sides.
    toinen.start([&] {
        const Tiedostovaihto pito(rootPath(QStringLiteral("xyz")), Vaihtotyo::Varmuuskopiointi);
        toinen.meet();
        toinen.meet();
        return true;
    });
    toinen.meet();
    bool abcVapaana = false;
    // The probe runs while the message is being answered, which is the very moment when "abc" must
    // already be free.
    prompts.answer(ui::vbOK, [&] { abcVapaana = vapaa(rootPath(QStringLiteral("abc"))); });
    AjaKopioimallaHakemistoon(copyInto(elsewhere.path(), Varmuuslaajuus::KaikkiYritykset, Alikansio::Suoraan));
    toinen.meet();
    EXPECT_TRUE(toinen.endedWell());

    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Yritys on toisen ohjelman käytössä"));
    EXPECT_TRUE(abcVapaana);
}

// A folder reserved for a conversion is no company yet: the backup of all companies neither holds
// it, which would keep the conversion from putting its company there, nor copies it.
TEST_F(Varmuusdialogi, AllCompaniesLeaveAFolderReservedForAConversion)
{
    // A real ledger is needed because the company is converted at the end of the test.
    LuoTietokanta(rootPath(QStringLiteral("abc/abc.kvo")));
    // An empty string means that the folder was reserved.
    ASSERT_EQ(varaaEuroHakemisto(QStringLiteral("abceuro")), QString());
    const QString varattu = rootPath(QStringLiteral("abceuro"));
    // Stays unset if the probe never ran, and the later comparison then fails instead of passing
    // by default.
    std::optional<bool> varattuVapaana;
    stepAroundRenames([&](bool) {
        // Probes once, at the first rename made while this program holds some folder, which is in
        // the middle of the backup. Later renames leave the answer alone.
        if (!varattuVapaana && platform::Hold::any()) varattuVapaana = vapaa(varattu);
    });
    const Varmuusvalinnat valinta = copyInto(elsewhere.path(), Varmuuslaajuus::KaikkiYritykset, Alikansio::Suoraan);
    AjaKopioimallaHakemistoon(valinta);
    // Removes the hook before the conversion below, so that its renames are not stepped into.
    os::setRename({});

    EXPECT_EQ(varattuVapaana, std::optional(true));
    EXPECT_FALSE(QFileInfo::exists(valinta.kohde + QStringLiteral("/abceuro")));
    EXPECT_TRUE(QFileInfo::exists(valinta.kohde + QStringLiteral("/abc/abc.kvo")));
    // The reservation must have outlived the backup: the conversion can still put its company
    // there.
    EXPECT_TRUE(MuunnaYritysEuroiksi(rootPath(QStringLiteral("abc")), varattu));
}

TEST_F(Varmuusdialogi, OwnMethodStartsTheProgramWithItsArgumentsSplitOrOpensTheDocument)
{
    os::RecordingLauncher launcher;
    // The blank in the name matters: the program's path is taken whole, only trimmed at its ends,
    // while the arguments are split at blanks.
    const QString program = rootPath(QStringLiteral("oma varmistus"));
    put(QStringLiteral("oma varmistus"), "#!/bin/sh\n");
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    put(QStringLiteral("varmuus.sh"), "#!/bin/sh\n");

    Varmuusvalinnat own;
    own.tapa = Varmuustapa::Suorittamalla;
    own.ohjelma = QStringLiteral(" ") + program + QStringLiteral(" ");
    own.argumentit = QStringLiteral(" -v \"kaksi sanaa\" kolme ; rm -rf x ");
    AjaVarmuuskopiointi(own, false);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, program);
    // Quotes keep "kaksi sanaa" together, and the semicolon arrives as an ordinary argument
    // because no shell reads the line.
    EXPECT_EQ(launcher.started[0].arguments, (QStringList{"-v", "kaksi sanaa", "kolme", ";", "rm", "-rf", "x"}));
    EXPECT_FALSE(launcher.started[0].waited);

    // With no program named, the argument text is taken as a document, found under the data root
    // and opened instead of started.
    own.ohjelma.clear();
    own.argumentit = QStringLiteral("varmuus.sh");
    AjaVarmuuskopiointi(own, false);
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(rootPath(QStringLiteral("varmuus.sh")))});
}

TEST_F(Varmuusdialogi, EndStampAfterARunLandsOnTheVisitsOwnRow)
{
    // The apostrophe would end a quoted SQL string early, so the name has to reach the table some
    // other way than by plain pasting.
    se_KirjoitaTiedosto(fe_AikaleimaTyontekijanNimitiedosto(), QStringLiteral("O'Neil"));
    const QString folder = gYrityksenHakemisto;
    // This unfinished visit is there to catch an end stamp that lands on any open row rather than
    // on the visit's own.
    se_KirjaaAikaleima(QStringLiteral("Toinen käynti"), folder, QStringLiteral("alkoi"));  // never ended
    se_KirjaaAikaleima(QStringLiteral("Abc"), folder, QStringLiteral("alkoi"));
    const QString stamps = rootPath(QStringLiteral("abc/aikleima.oma"));

    AjaVarmuuskopiointi(copyInto(elsewhere.path(), Varmuuslaajuus::TamaYritys, Alikansio::PP), true);
    se_KirjaaAikaleima(QStringLiteral("Abc"), folder, QStringLiteral("päättyi"));

    EXPECT_EQ(databaseRows(stamps, QStringLiteral("SELECT Yritys, [Tekijä], [Päättyi] Is Not Null FROM Aikaleima")),
              (QStringList{"Toinen käynti|O'Neil|false", "Abc|O'Neil|true"}));
    const QString copy = elsewhere.filePath(vb::Date().toString("dd") + rootName() + "/abc/aikleima.oma");
    // The copy was made while the second visit was still open, and it holds both start rows.
    EXPECT_EQ(databaseRows(copy, QStringLiteral("SELECT Count(*) FROM Aikaleima")), QStringList{"2"});
}

// Other workstations stamp their visits into the same file through a shared folder, where a
// write-ahead log would need memory that the machines do not share.
TEST_F(Varmuusdialogi, TimeStampsKeepTheirRollbackJournalThroughABackupAtTheEnd)
{
    const QString folder = gYrityksenHakemisto;
    se_KirjaaAikaleima(QStringLiteral("Abc"), folder, QStringLiteral("alkoi"));
    const QString stamps = rootPath(QStringLiteral("abc/aikleima.oma"));

    AjaVarmuuskopiointi(copyInto(elsewhere.path(), Varmuuslaajuus::TamaYritys, Alikansio::PP), true);
    se_KirjaaAikaleima(QStringLiteral("Abc"), folder, QStringLiteral("päättyi"));

    EXPECT_FALSE(QFileInfo::exists(stamps + QStringLiteral("-wal")));
    // The recordset goes before the database it reads from, and both are closed so that the file's
    // bytes are read with neither still open.
    gAikaleimaRs.reset();
    gAikaleimaKanta.reset();
    // The file format's write and read versions: 1 for a rollback journal, 2 for a write-ahead log.
    EXPECT_EQ(readBytes(stamps).mid(18, 2), QByteArray("\x01\x01", 2));
    EXPECT_EQ(databaseRows(stamps, QStringLiteral("SELECT [Päättyi] Is Not Null FROM Aikaleima")), QStringList{"true"});
}

// Deletes the visit's row through a second connection, as another workstation might. The end stamp
// must then be dropped, not written to the remaining row of the other visit.
TEST_F(Varmuusdialogi, EndStampOfAVisitWhoseRowIsGoneGoesNowhere)
{
    const QString folder = gYrityksenHakemisto;
    se_KirjaaAikaleima(QStringLiteral("Toinen käynti"), folder, QStringLiteral("alkoi"));
    se_KirjaaAikaleima(QStringLiteral("Abc"), folder, QStringLiteral("alkoi"));
    const QString stamps = rootPath(QStringLiteral("abc/aikleima.oma"));
    jet::Database::open(stamps, jet::OpenMode::Shared, true)
        .execute(QStringLiteral("DELETE * FROM Aikaleima WHERE Yritys = 'Abc'"));

    AjaVarmuuskopiointi(copyInto(elsewhere.path(), Varmuuslaajuus::TamaYritys, Alikansio::PP), true);
    se_KirjaaAikaleima(QStringLiteral("Abc"), folder, QStringLiteral("päättyi"));

    EXPECT_EQ(databaseRows(stamps, QStringLiteral("SELECT Yritys, [Päättyi] Is Not Null FROM Aikaleima")),
              QStringList{"Toinen käynti|false"});
}

TEST_F(Varmuusdialogi, AllProgramsScopeCopiesEachNamedFolderOnceAndTheDataRoot)
{
    put(QStringLiteral("yhteinen.oma"), "juuri");
    QDir(elsewhere.path()).mkpath(QStringLiteral("ohjelma1/sis"));
    QDir(elsewhere.path()).mkpath(QStringLiteral("ohjelma2"));
    writeBytes(elsewhere.filePath(QStringLiteral("ohjelma1/sis/a.txt")), "a");
    writeBytes(elsewhere.filePath(QStringLiteral("ohjelma2/b.txt")), "b");
    {
        // The block closes the ledger before the backup, which has to copy this same file as part
        // of the data root.
        jet::Database ledger = jet::Database::create(gKasiteltavaTietokanta);
        ledger.execute(QStringLiteral("CREATE TABLE Asiakkaat (Nimi TEXT (50), Nro LONG, K2 TEXT (255), K3 TEXT (255), "
                                      "K4 TEXT (255), K5 TEXT (255), K6 TEXT (255), K7 TEXT (255), K8 TEXT (255))"));
        // Neither database file exists. The paths only name their folders, which are what gets
        // copied.
        const QString one = elsewhere.filePath(QStringLiteral("ohjelma1/yritys.kvo"));
        const QString two = elsewhere.filePath(QStringLiteral("ohjelma2/x.kvo"));
        // The first path stands in both K2 and K8, and its folder must be copied once. The blank,
        // Null and empty columns between them must be passed over.
        ledger.execute(QStringLiteral("INSERT INTO Asiakkaat VALUES ('a', 1, ?, ' ', ?, Null, '', '', ?)"),
                       {one, two, one});
    }
    QTemporaryDir base{backupFolderTemplate()};
    Varmuusvalinnat all = copyInto(base.path(), Varmuuslaajuus::KaikkiOhjelmat, Alikansio::Suoraan);

    AjaKopioimallaHakemistoon(all);

    // The data root goes under "zupla" beside the named folders, and entryList returns the names
    // sorted.
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"ohjelma1", "ohjelma2", "zupla"}));
    EXPECT_EQ(tree(base.filePath("ohjelma1")), tree(elsewhere.filePath("ohjelma1")));
    EXPECT_EQ(tree(base.filePath("ohjelma2")), tree(elsewhere.filePath("ohjelma2")));
    EXPECT_EQ(tree(base.filePath("zupla")), tree(root.path()));

    // A ledger without the customer table copies nothing.
    expectProblemReports();
    gKasiteltavaTietokanta = rootPath(QStringLiteral("muu.kvo"));
    // This ledger has the table Rivit but no Asiakkaat, so the list of folders cannot be read.
    database(QStringLiteral("muu.kvo"), 0);
    QTemporaryDir empty{backupFolderTemplate()};
    all.kohde = empty.path();
    AjaKopioimallaHakemistoon(all);
    ASSERT_EQ(prompts.problems.size(), 1);
    // Not even the data root is copied: the customer table is read before anything is written to
    // the target.
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}
