#include "core/vaihto.h"

#include "support/neighbours.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>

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
