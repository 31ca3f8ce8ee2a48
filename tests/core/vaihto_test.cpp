#include "core/vaihto.h"

#include "platform/jet/database.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "support/fifo.h"
#include "support/neighbours.h"
#include "support/sqlite_shell.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

// Entering a company finishes what a killed swap left in its folder, by the swap's own evidence:
// its plan, or its lock file that no run holds. The company folder is the user's too: what only
// resembles a swap's files (another letter case, a folder, a link, a pipe), and a swap's name in a
// folder where no swap was killed, stays as it is.
TEST(Vaihto, EnteringACompanyTakesOnlyWhatAKilledSwapLeft)
{
    using Kind = Neighbour::Kind;
    const struct {
        const char* left;
        QStringList files;
        QByteArray ledger;
    } cases[] = {
        {"no swap", {".abc.kvo.uusi"}, "vanha"},
        {"a swap killed before its plan", {".vaihto.kaytossa", ".abc.kvo.uusi"}, "vanha"},
        {"a swap killed after its plan", {".vaihto.kaytossa", ".vaihto.suunnitelma", ".abc.kvo.uusi"}, "uusi"},
    };
    for (const auto& tapaus : cases) {
        SCOPED_TRACE(tapaus.left);
        QTemporaryDir yritys;
        const Neighbours kept(yritys.path(),
                              {{".kuva.png.Vanha"},
                               {".lasku.pdf.Uusi"},
                               {".perus.oma.VANHA"},
                               {".kuva.png.vanha"},
                               {".kansio.uusi", Kind::Folder},
                               {".linkki.uusi", Kind::Link},
                               {".putki.vanha", Kind::Pipe}});
        writeBytes(yritys.filePath("abc.kvo"), "vanha");
        for (const QString& nimi : tapaus.files)
            writeBytes(yritys.filePath(nimi),
                       nimi == ".vaihto.suunnitelma" ? "abc.kvo"
                           : nimi.endsWith("uusi")   ? "uusi"
                                                     : "");

        viimeisteleVaihto(yritys.path());

        EXPECT_EQ(kept.changed(), QStringList());
        EXPECT_EQ(readBytes(yritys.filePath("abc.kvo")), tapaus.ledger);
        const bool killed = tapaus.files.contains(".vaihto.kaytossa");
        EXPECT_EQ(QFileInfo::exists(yritys.filePath(".abc.kvo.uusi")), !killed);
        for (const char* jalki : {".vaihto.kaytossa", ".vaihto.suunnitelma", ".abc.kvo.vanha"})
            EXPECT_FALSE(QFileInfo::exists(yritys.filePath(jalki))) << jalki;
    }
}

// A swap killed while it wrote its plan, or a copy of an old file aside, left the partial file of
// that write: the next entry removes it, and what only resembles one stays.
TEST(Vaihto, EnteringACompanyRemovesThePartialCopiesOfAKilledSwap)
{
    QTemporaryDir yritys;
    const Neighbours kept(yritys.path(), {{"..vaihto.suunnitelma.kopio-Ab_12C"}, {"..abc.kvo.vanha.Kopio-Ab12Cd"}});
    writeBytes(yritys.filePath("abc.kvo"), "vanha");
    for (const char* nimi : {".vaihto.kaytossa", "..vaihto.suunnitelma.kopio-Ab12Cd", "..abc.kvo.vanha.kopio-x9Y8z7"})
        writeBytes(yritys.filePath(nimi), "");

    viimeisteleVaihto(yritys.path());

    EXPECT_EQ(kept.changed(), QStringList());
    EXPECT_EQ(QDir(yritys.path()).entryList(QDir::Files | QDir::Hidden).filter("kopio-", Qt::CaseInsensitive),
              (QStringList{"..abc.kvo.vanha.Kopio-Ab12Cd", "..vaihto.suunnitelma.kopio-Ab_12C"}));
    EXPECT_EQ(readBytes(yritys.filePath("abc.kvo")), "vanha");
}

// Anyone who can write the shared data root can put a file under a swap plan's name. Only a
// regular file of plain names of its folder, whose waiting files are the swap's own, is taken for
// a plan: anything else (a name that leads out of the folder, one whose waiting file is a link out,
// a link or a pipe in the plan's place) is left as it is with whatever it names, and the company is
// told to be held, at once, without waiting for any writer.
TEST(Vaihto, APlanThatIsNotTheProgramsIsLeftAsItIsAndTheCompanyIsHeld)
{
    enum class Muoto { Tiedosto, Linkki, Putki };
    const struct {
        const char* nimi;
        QByteArray suunnitelma;
        Muoto muoto;
    } tapaukset[] = {
        {"a name out of the folder through a link", "abc.kvo\na/../../../../x/victim/important.txt", Muoto::Tiedosto},
        {"a waiting file that is a link out", "abc.kvo\nlinkki.kvo", Muoto::Tiedosto},
        {"a link in the plan's place", "abc.kvo", Muoto::Linkki},
        {"a pipe in the plan's place", {}, Muoto::Putki},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        QTemporaryDir ulkona;
        const QDir juuri(ulkona.path());
        for (const char* kansio : {"x/victim", "p/q/r/s", "d1/d2/yritys/a"}) ASSERT_TRUE(juuri.mkpath(kansio));
        const QDir yritys(juuri.filePath("d1/d2/yritys"));
        const QString uhri = juuri.filePath("x/victim/important.txt");
        writeBytes(uhri, "tärkeä");
        writeBytes(uhri + ".uusi", "korvaava");
        writeBytes(juuri.filePath("x/victim/toinen.kvo"), "ulkona");
        writeBytes(yritys.filePath("abc.kvo"), "vanha");
        writeBytes(yritys.filePath(".abc.kvo.uusi"), "uusi");
        writeBytes(yritys.filePath(".vaihto.kaytossa"), "");
        ASSERT_TRUE(QFile::link(juuri.filePath("p/q/r/s"), yritys.filePath(".a")));
        ASSERT_TRUE(QFile::link(juuri.filePath("x/victim/toinen.kvo"), yritys.filePath(".linkki.kvo.uusi")));
        const QString suunnitelma = yritys.filePath(".vaihto.suunnitelma");
        std::optional<Fifo> putki;
        if (tapaus.muoto == Muoto::Tiedosto) writeBytes(suunnitelma, tapaus.suunnitelma);
        if (tapaus.muoto == Muoto::Linkki) {
            writeBytes(juuri.filePath("suunnitelma"), tapaus.suunnitelma);
            ASSERT_TRUE(QFile::link(juuri.filePath("suunnitelma"), suunnitelma));
        }
        if (tapaus.muoto == Muoto::Putki) putki.emplace(suunnitelma);
        const QStringList ennen = yritys.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        try {
            viimeisteleVaihto(yritys.path());
            ADD_FAILURE() << "the company was taken";
        } catch (const KansioKaytossa& kaytossa) {
            EXPECT_TRUE(kaytossa.description().contains(".vaihto.suunnitelma")) << kaytossa.description().toStdString();
        }

        EXPECT_EQ(readBytes(uhri), "tärkeä");
        EXPECT_EQ(readBytes(uhri + ".uusi"), "korvaava");
        EXPECT_EQ(readBytes(juuri.filePath("x/victim/toinen.kvo")), "ulkona");
        EXPECT_EQ(QDir(juuri.filePath("x/victim")).entryList(QDir::Files | QDir::Hidden).size(), 3);
        EXPECT_EQ(readBytes(yritys.filePath("abc.kvo")), "vanha");
        EXPECT_EQ(yritys.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), ennen);
        if (tapaus.muoto == Muoto::Tiedosto) {
            EXPECT_EQ(readBytes(suunnitelma), tapaus.suunnitelma);
        }
    }
}

namespace {

class Vaihdot : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        os::setFileLockWait(std::chrono::milliseconds(300));
        QDir(rootPath()).mkdir(QStringLiteral("abc"));
        for (const char* nimi : {"abc.kvo", "aikleima.oma"}) {
            tietokanta(yrityksen(nimi), QStringLiteral("vanha"));
            tietokanta(yrityksen(QStringLiteral(".") + nimi + QStringLiteral(".uusi")), QStringLiteral("uusi"));
        }
    }

    QString yrityksen(const QString& nimi) const { return rootPath(QStringLiteral("abc/") + nimi); }

    static void tietokanta(const QString& polku, const QString& merkki)
    {
        jet::Database kanta = jet::Database::create(polku);
        kanta.execute(QStringLiteral("CREATE TABLE Rivit (Merkki TEXT (20))"));
        kanta.execute(QStringLiteral("INSERT INTO Rivit VALUES (?)"), {merkki});
    }

    static QStringList merkit(const QString& polku) { return databaseRows(polku, QStringLiteral("SELECT Merkki FROM Rivit")); }

    QStringList piilotetut() const
    {
        const QDir kansio(rootPath(QStringLiteral("abc")));
        QStringList nimet = kansio.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        return nimet.filter(QRegularExpression(QStringLiteral("^\\.")));
    }

    // After the rename that puts the first file of the swap in its place (or, where the company's
    // file first goes aside, after that one), the routine runs.
    void ensimmaisenJalkeen(const std::function<void()>& rutiini)
    {
        os::setRename([this, rutiini, tehty = std::make_shared<bool>(false)](const QString& from, const QString& to) {
            std::error_code virhe;
            std::filesystem::rename(from.toStdString(), to.toStdString(), virhe);
            const QString kirjanpito = yrityksen(QStringLiteral("abc.kvo"));
            if ((from == kirjanpito || to == kirjanpito) && !std::exchange(*tehty, true)) rutiini();
            return virhe;
        });
    }
};

}  // namespace

// A program opening the ledger while a swap is under way waits for the swap's hold and finds the
// new file: never a missing ledger, never one the swap still works on.
TEST_F(Vaihdot, AProgramOpeningAFileInTheMiddleOfASwapWaitsAndFindsTheNewOne)
{
    // However long the swap takes.
    os::setFileLockWait(std::chrono::minutes(5));
    StartedWorkstation avaaja;
    avaaja.start([&avaaja, kirjanpito = yrityksen(QStringLiteral("abc.kvo"))] {
        avaaja.meet();
        bool odotti = false;
        os::FileLock::beforeWaiting() = [&](const QString&) {
            if (!std::exchange(odotti, true)) avaaja.meet();
        };
        EXPECT_EQ(merkit(onTestsDataRoot(kirjanpito)), QStringList{"uusi"});
        EXPECT_TRUE(odotti);
        return true;
    });
    ensimmaisenJalkeen([&avaaja] {
        avaaja.meet();  // the other opens the ledger
        avaaja.meet();  // and waits for the swap
    });
    EXPECT_FALSE(Tiedostovaihto(rootPath(QStringLiteral("abc")))
                     .vaihda({QStringLiteral("abc.kvo"), QStringLiteral("aikleima.oma")})
                     .has_value());
    os::setRename({});
    EXPECT_TRUE(avaaja.endedWell());
    EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"uusi"});
}

// Another program inside the company keeps its time-stamp database open and saves into the
// ledger: a swap of both is refused before it replaces anything, says so, and what the other saved
// stays in the ledger.
TEST_F(Vaihdot, ASwapMeetingAFileAnotherProgramHasOpenReplacesNothing)
{
    StartedWorkstation sisalla;
    sisalla.start([&sisalla, aikaleima = yrityksen(QStringLiteral("aikleima.oma")),
                   kirjanpito = yrityksen(QStringLiteral("abc.kvo"))] {
        const jet::Database leimat = jet::Database::open(onTestsDataRoot(aikaleima));
        sisalla.meet();
        sisalla.meet();  // the swap has placed the ledger, or ended
        jet::Database::open(onTestsDataRoot(kirjanpito)).execute(QStringLiteral("INSERT INTO Rivit VALUES ('tallennettu')"));
        sisalla.meet();
        return true;
    });
    sisalla.meet();
    bool tavattu = false;
    ensimmaisenJalkeen([&] {
        tavattu = true;
        sisalla.meet();
        sisalla.meet();
    });
    const std::optional<Tiedostovaihto::Keskeytys> keskeytys =
        Tiedostovaihto(rootPath(QStringLiteral("abc"))).vaihda({QStringLiteral("abc.kvo"), QStringLiteral("aikleima.oma")});
    os::setRename({});
    if (!tavattu) {
        sisalla.meet();
        sisalla.meet();
    }
    EXPECT_TRUE(sisalla.endedWell());
    ASSERT_TRUE(keskeytys.has_value());
    EXPECT_EQ(keskeytys->virhe.number(), 70);
    EXPECT_TRUE(keskeytys->ennallaan);
    EXPECT_EQ(keskeytys->tiedosto, yrityksen(QStringLiteral("aikleima.oma")));
    EXPECT_FALSE(tavattu) << "a file was replaced before the swap had them all";
    EXPECT_EQ(merkit(yrityksen(QStringLiteral("abc.kvo"))), (QStringList{"vanha", "tallennettu"}));
    EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"vanha"});
    EXPECT_EQ(piilotetut(), QStringList{});
}

// A program of another kind (a user's own SQLite tool) is in a write transaction on the ledger. The
// swap waits for it as long as the layer waits for a lock, before it writes its plan or gives the
// ledger a second name: one that stays in refuses the swap with everything as it was (nothing left
// that the next entry would carry out, which keeps what the other program saved); one that commits
// meanwhile lets the swap go through.
TEST_F(Vaihdot, ASwapWaitsForAnotherSqliteClientsWriteAndIsRefusedWithNothingLeftWhileItStays)
{
    if (!SqliteShell::installed()) GTEST_SKIP() << "SQLite's shell sqlite3 is not installed";
    const QString kirjanpito = yrityksen(QStringLiteral("abc.kvo"));
    const QStringList nimet{QStringLiteral("abc.kvo"), QStringLiteral("aikleima.oma")};
    for (const bool sitoo : {false, true}) {
        SCOPED_TRACE(sitoo ? "commits while the swap waits" : "stays in");
        SqliteShell toinen(kirjanpito);
        ASSERT_TRUE(toinen.run("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS Omat (Nimi TEXT); "
                               "INSERT INTO Omat VALUES ('asiakkaan');"));
        bool odotti = false;
        os::FileLock::beforeWaiting() = [&](const QString&) {
            odotti = true;
            if (sitoo) {
                EXPECT_TRUE(toinen.run("COMMIT;"));
            }
        };
        const std::optional<Tiedostovaihto::Keskeytys> keskeytys = Tiedostovaihto(rootPath(QStringLiteral("abc"))).vaihda(nimet);
        os::FileLock::beforeWaiting() = {};
        EXPECT_TRUE(odotti);
        if (sitoo) {
            EXPECT_FALSE(keskeytys.has_value()) << keskeytys->virhe.description().toStdString();
            EXPECT_EQ(merkit(kirjanpito), QStringList{"uusi"});
            EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"uusi"});
            EXPECT_EQ(piilotetut(), QStringList{});
            continue;
        }
        ASSERT_TRUE(keskeytys.has_value());
        EXPECT_EQ(keskeytys->virhe.number(), 70);
        EXPECT_TRUE(keskeytys->virhe.description().contains(kirjanpito)) << keskeytys->virhe.description().toStdString();
        EXPECT_TRUE(keskeytys->ennallaan);
        EXPECT_EQ(keskeytys->tiedosto, kirjanpito);
        EXPECT_EQ(piilotetut(), QStringList{});
        EXPECT_TRUE(toinen.run("COMMIT;"));
        viimeisteleVaihto(rootPath(QStringLiteral("abc")));
        EXPECT_EQ(merkit(kirjanpito), QStringList{"vanha"});
        EXPECT_EQ(databaseRows(kirjanpito, QStringLiteral("SELECT Nimi FROM Omat")), QStringList{"asiakkaan"});
        EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"vanha"});
        // The next case swaps the same files.
        for (const QString& nimi : nimet) tietokanta(yrityksen(QStringLiteral(".") + nimi + QStringLiteral(".uusi")), QStringLiteral("uusi"));
    }
}

// A company reached through a linked folder shows each file of the swap under two paths: the swap
// holds them once, and goes through alone.
TEST_F(Vaihdot, ASwapThroughALinkedFolderDoesNotRefuseItself)
{
    ASSERT_TRUE(QFile::link(rootPath(QStringLiteral("abc")), rootPath(QStringLiteral("linkki"))));
    const auto keskeytys =
        Tiedostovaihto(rootPath(QStringLiteral("linkki"))).vaihda({QStringLiteral("abc.kvo"), QStringLiteral("aikleima.oma")});
    EXPECT_FALSE(keskeytys.has_value()) << keskeytys->virhe.description().toStdString();
    EXPECT_EQ(merkit(yrityksen(QStringLiteral("abc.kvo"))), QStringList{"uusi"});
    EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"uusi"});
    EXPECT_EQ(piilotetut(), QStringList{});
}

// Every user of the company's group can tell another user's hold of its folder dead or alive,
// whatever the umask of the holder: the hold carries the group and mode of the company's folder. A
// live one is refused with what its holder does; a swap that a kill ended is finished by the next
// user who enters.
TEST_F(Vaihdot, AnotherUsersHoldIsToldDeadOrAliveAndADeadSwapFinished)
{
    if (const std::optional<QString> why = Account::unavailable()) GTEST_SKIP() << why->toStdString();
    const unsigned group = 47040;
    const Account first{47041, 47041, {group}};
    const Account second{47042, 47042, {group}};
    const QString kansio = rootPath(QStringLiteral("abc"));
    (void)!::chmod(QFile::encodeName(rootPath()).constData(), 0711);
    for (const QString& nimi : QDir(kansio).entryList(QDir::Files | QDir::Hidden)) {
        (void)!::chown(QFile::encodeName(QDir(kansio).filePath(nimi)).constData(), 0, group);
        (void)!::chmod(QFile::encodeName(QDir(kansio).filePath(nimi)).constData(), 0660);
    }
    (void)!::chown(QFile::encodeName(kansio).constData(), 0, group);
    (void)!::chmod(QFile::encodeName(kansio).constData(), 02770);
    const mode_t umaskBefore = ::umask(022);

    StartedWorkstation pitaja;
    pitaja.start([&] {
        const Tiedostovaihto pito(onTestsDataRoot(kansio), Vaihtotyo::Varmuuskopiointi);
        pitaja.meet();
        pitaja.meet();
        return true;
    }, first);
    pitaja.meet();
    StartedWorkstation torjuttu;
    torjuttu.start([&] {
        try {
            const Tiedostovaihto toinen(onTestsDataRoot(kansio));
        } catch (const KansioKaytossa& kaytossa) {
            return kaytossa.description().contains(QStringLiteral("varmuuskopioidaan parhaillaan"));
        }
        return false;
    }, second);
    EXPECT_TRUE(torjuttu.endedWell());
    pitaja.meet();
    EXPECT_TRUE(pitaja.endedWell());

    StartedWorkstation tapettu;
    tapettu.start([&] {
        ensimmaisenJalkeen([] { ::raise(SIGKILL); });
        Tiedostovaihto(onTestsDataRoot(kansio)).vaihda({QStringLiteral("abc.kvo"), QStringLiteral("aikleima.oma")});
        return true;
    }, first);
    EXPECT_TRUE(tapettu.killedInRole());
    StartedWorkstation seuraava;
    seuraava.start([&] {
        viimeisteleVaihto(onTestsDataRoot(kansio));
        return true;
    }, second);
    EXPECT_TRUE(seuraava.endedWell());
    ::umask(umaskBefore);

    EXPECT_EQ(merkit(yrityksen(QStringLiteral("abc.kvo"))), QStringList{"uusi"});
    EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"uusi"});
    EXPECT_EQ(piilotetut(), QStringList{});
}

// A company file that is a link, or a file with a second name elsewhere, is not swapped by a
// rename, which would leave the link and the other name with the old file: the swap is refused
// before anything is replaced, naming the link; the files, the link and the next entry stay whole.
TEST_F(Vaihdot, ASwapOfALinkedFileIsRefusedNamingItAndLeavesEverythingAsItWas)
{
    QDir(rootPath()).mkdir(QStringLiteral("muualla"));
    const QString todellinen = rootPath(QStringLiteral("muualla/abc.kvo"));
    const struct {
        const char* nimi;
        std::function<void()> linkita;
        std::function<bool()> ennallaan;
    } tapaukset[] = {
        {"a symbolic link",
         [&] {
             QFile::rename(yrityksen(QStringLiteral("abc.kvo")), todellinen);
             QFile::link(todellinen, yrityksen(QStringLiteral("abc.kvo")));
         },
         [&] { return QFileInfo(yrityksen(QStringLiteral("abc.kvo"))).isSymLink(); }},
        {"a hard link",
         [&] {
             std::filesystem::create_hard_link(yrityksen(QStringLiteral("abc.kvo")).toStdString(),
                                               todellinen.toStdString());
         },
         [&] { return os::isSameFile(yrityksen(QStringLiteral("abc.kvo")), todellinen); }},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.nimi);
        tapaus.linkita();
        const auto keskeytys = Tiedostovaihto(rootPath(QStringLiteral("abc")))
                                   .vaihda({QStringLiteral("abc.kvo"), QStringLiteral("aikleima.oma")});
        ASSERT_TRUE(keskeytys.has_value());
        EXPECT_TRUE(keskeytys->ennallaan);
        EXPECT_TRUE(keskeytys->virhe.description().contains(QDir::toNativeSeparators(yrityksen(QStringLiteral("abc.kvo")))))
            << keskeytys->virhe.description().toStdString();
        EXPECT_TRUE(tapaus.ennallaan());
        EXPECT_EQ(merkit(todellinen), QStringList{"vanha"});
        EXPECT_EQ(merkit(yrityksen(QStringLiteral("aikleima.oma"))), QStringList{"vanha"});
        EXPECT_EQ(piilotetut(), QStringList{});
        EXPECT_NO_THROW(viimeisteleVaihto(rootPath(QStringLiteral("abc"))));
        // The next case starts from the company's own files.
        QFile::remove(yrityksen(QStringLiteral("abc.kvo")));
        QFile::rename(todellinen, yrityksen(QStringLiteral("abc.kvo")));
        tietokanta(yrityksen(QStringLiteral(".abc.kvo.uusi")), QStringLiteral("uusi"));
        tietokanta(yrityksen(QStringLiteral(".aikleima.oma.uusi")), QStringLiteral("uusi"));
    }
}
