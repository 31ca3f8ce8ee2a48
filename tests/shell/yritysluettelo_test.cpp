#include "shell/yritysluettelo.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "core/tyokansio.h"
#include "platform/jet/recordset.h"
#include "platform/os/lockedfile.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>

namespace {

class RakennaYritysluettelo : public TestEnv {
protected:
    void yritys(const QString& kansio, const QByteArray& perus)
    {
        QDir(root.path()).mkpath(kansio);
        writeBytes(rootPath(kansio + "/perus.oma"), perus);
    }

    // A ledger of the folder with open, paid and unposted invoices of the given due dates.
    void reskontra(const QString& kansio, const QStringList& avoimet, const QStringList& muut)
    {
        const QString polku = rootPath(kansio + "/" + kansio + ".kvo");
        LuoTietokanta(polku);
        jet::Database kanta = jet::Database::open(polku);
        for (const QString& pvm : avoimet)
            kanta.execute("INSERT INTO Ostolaskut (Eräpäivä, Avoinna, Tila) VALUES ('" + pvm + "', 10, '1')");
        for (const QString& pvm : muut)
            kanta.execute("INSERT INTO Ostolaskut (Eräpäivä, Avoinna, Tila) VALUES ('" + pvm + "', 0, '1')");
    }

    QStringList rivit(Yritysluettelo& luettelo)
    {
        QStringList tulos;
        const auto rs = luettelo.kanta.openRecordset("SELECT * FROM Yritysluettelo", jet::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            tulos << rs->value(0).toString() + "|" + QDir(rs->value(1).toString()).dirName() + "|"
                    + rs->value(2).toString() + "|" + rs->value(3).toString();
        return tulos;
    }
};

}  // namespace

TEST_F(RakennaYritysluettelo, ListsEveryFolderWithItsOldestOpenDueDateAndConvertedCompaniesLast)
{
    yritys("aa", "txtNimi = \xD6ljy Oy\r\nlstRahayksikko = EURO\r\n");  // Windows-1252
    yritys("bb", "txtNimi = Ankka Oy\r\nlstRahayksikko = EURO\r\n");
    yritys("cc", "txtNimi = Aaro Oy\r\nlstRahayksikko = mk\r\n");
    writeBytes(rootPath("cc/muunnett.oma"), "TILA = valmis\r\n");
    QDir(root.path()).mkpath("tyhja");
    // Reserved for a euro copy under way, or left by a killed one: no company yet.
    QDir(root.path()).mkpath("ddeuro");
    QDir(root.path()).mkpath(".ddeuro.kesken");
    reskontra("bb", {"15.3.2024", "2.1.2024"}, {"1.1.2020"});
    reskontra("aa", {}, {"1.1.2020"});

    Yritysluettelo luettelo = rakennaYritysluettelo();

    EXPECT_EQ(luettelo.yrityksia, 4);
    EXPECT_EQ(rivit(luettelo),
              (QStringList{"Ankka Oy|bb|EURO|2.1.2024", "|tyhja||", "Öljy Oy|aa|EURO|", "Aaro Oy|cc|mk|"}));
    EXPECT_TRUE(QFileInfo::exists(ajonTyokansio() + "yrlu0000.tmp"));
}

TEST_F(RakennaYritysluettelo, AnUnreadableLedgerIsReportedAndItsCompanyStaysListed)
{
    yritys("aa", "txtNimi = Rikki Oy\r\n");
    writeBytes(rootPath("aa/aa.kvo"), QByteArray(4096, 'z'));

    Yritysluettelo luettelo = rakennaYritysluettelo();

    EXPECT_EQ(rivit(luettelo), QStringList{"Rikki Oy|aa||"});
    EXPECT_EQ(prompts.problems.size(), 1);
    prompts.problems.clear();
}

TEST_F(RakennaYritysluettelo, AHeldListDatabaseGivesTheNextNumber)
{
    yritys("aa", "txtNimi = Oy\r\n");
    Yritysluettelo ensimmainen = rakennaYritysluettelo();
    Yritysluettelo toinen = rakennaYritysluettelo();
    EXPECT_EQ(QFileInfo(toinen.kanta.path()).fileName(), "yrlu0001.tmp");
}

// Two programs starting together on one data root each build their list, the second while the
// first still shows its own: neither list's file is the other's, and both hold every company.
TEST_F(RakennaYritysluettelo, TwoProgramsBuildingTheListAtOnceEachKeepTheirOwn)
{
    yritys("aa", "txtNimi = Alfa Oy\r\n");
    yritys("bb", "txtNimi = Beta Oy\r\n");
    reskontra("bb", {"2.1.2024"}, {});
    const QStringList kaikki{"Alfa Oy|aa||", "Beta Oy|bb||2.1.2024"};

    StartedWorkstation toinen;
    toinen.start([&] {
        toinen.meet();
        Yritysluettelo oma = rakennaYritysluettelo();
        return rivit(oma) == kaikki && prompts.problems.isEmpty();
    });
    Yritysluettelo luettelo = rakennaYritysluettelo();
    const os::FileSeen tehty = os::lookAt(luettelo.kanta.path());
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());

    EXPECT_EQ(os::lookAt(luettelo.kanta.path()), tehty);
    EXPECT_EQ(rivit(luettelo), kaikki);
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(QDir(root.path()).entryList({"yrlu*"}).isEmpty());
}
