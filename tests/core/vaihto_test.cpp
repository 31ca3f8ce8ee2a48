#include "core/vaihto.h"

#include "support/fifo.h"
#include "support/neighbours.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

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
