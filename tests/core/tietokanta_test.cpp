/*
 * Exercises the ledger routines against real database files in a company folder that the fixture
 * opens for each test: creation and choice of a ledger, the posting-table upgrade, table copies
 * and sorts, free identifiers and identifier repair. The shared state is the global
 * gOstoreskontraKanta, which the fixture sets to a path without creating the file, so a test
 * builds the ledger first unless its absence is the point. Many routines take no path and read
 * that global. Results are checked by reading the files back, mostly over a fresh connection, and
 * through prompts, which holds the dialogs, messages and problem reports a routine raised.
 */
#include "core/tietokanta.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/datetime.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>

namespace {

// Names come in table order, which the layout tests compare as well as the names themselves. The
// read-only connection is opened anew for each call, so the answer comes from the database file
// and not from a handle the test already holds.
QStringList kenttienNimet(const QString& tietokanta, const QString& taulu)
{
    QStringList nimet;
    const jet::Database kanta = jet::Database::open(tietokanta, jet::OpenMode::ReadOnly);
    for (const jet::FieldDef& kentta : kanta.fields(taulu)) nimet << kentta.name;
    return nimet;
}

// The statements run one by one in list order on a single connection, so a DROP has to stand
// before the CREATE that uses the same name again.
void suorita(const QString& tietokanta, const QStringList& lauseet)
{
    jet::Database kanta = jet::Database::open(tietokanta);
    for (const QString& lause : lauseet) kanta.execute(lause);
}

class Tietokanta : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        kansio = openCompany(QStringLiteral("firma"));
        // This only sets the path; the file does not exist until a test creates it. The name is
        // appended straight to kansio, which therefore has to end in a separator, as other tests
        // here also assume.
        gOstoreskontraKanta = kansio + QStringLiteral("firma.kvo");
    }
    void TearDown() override
    {
        // A test may have frozen the clock. Resetting it here, even after a failed assertion,
        // keeps the fixed time from leaking into the tests that follow.
        vb::setClock({});
        TestEnv::TearDown();
    }

    void uusiKirjanpito() { LuoTietokanta(gOstoreskontraKanta); }

    // A ledger whose posting tables are of the older seven-field layout, with rows.
    void vanhaKirjanpito()
    {
        // Starting from a complete new ledger keeps Ostolaskut and Maksuerät in the current
        // layout, so only the two posting tables are old. Dropping Tiliöintirivit takes its index
        // with it, which the index test relies on.
        uusiKirjanpito();
        suorita(gOstoreskontraKanta,
                {"DROP TABLE [Tiliöintirivit]", "DROP TABLE [Tiliöintipohjat]",
                 "CREATE TABLE [Tiliöintirivit] (Laskuntunniste TEXT (255), [Ostor kp] TEXT (255), "
                 "[Kirjanp kp] TEXT (255), Selite TEXT (255), Debet TEXT (255), Kredit TEXT (255), Summa DOUBLE)",
                 "CREATE TABLE [Tiliöintipohjat] (Tunniste TEXT (255), [Ostor kp] TEXT (255), "
                 "[Kirjanp kp] TEXT (255), Selite TEXT (255), Debet TEXT (255), Kredit TEXT (255), Summa DOUBLE)",
                 "INSERT INTO [Tiliöintirivit] VALUES ('1', '2880', '4000', 'tavara', '4000', '2880', 100)",
                 "INSERT INTO [Tiliöintirivit] VALUES ('1', '2880', '2939', 'alv', '2939', '2880', 24)",
                 "INSERT INTO [Tiliöintipohjat] VALUES ('vuokra', '', '', 'toimitila', '7000', '', 0)"});
    }

    QStringList varakopiot() const
    {
        // Copies are recognised by their .var ending alone, so the list covers every such file in
        // the company folder, whichever ledger it was made from.
        return QDir(rootPath(QStringLiteral("firma"))).entryList({QStringLiteral("*.var")}, QDir::Files);
    }

    QString kansio;
};

}  // namespace

// ---- creating and choosing the ledger ----------------------------------------------------------

TEST_F(Tietokanta, NewLedgerHasTheFourTablesWithTheirFieldsInOrder)
{
    uusiKirjanpito();

    jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    QStringList taulut = kanta.tableNames();
    // Sorting both sides the same way leaves the order in which tableNames gives the tables out of
    // the comparison.
    taulut.sort();
    EXPECT_EQ(taulut, (QStringList{"Maksuerät", "Ostolaskut", "Tiliöintipohjat", "Tiliöintirivit"}));
    const QList<jet::FieldDef> laskut = kanta.fields(QStringLiteral("Ostolaskut"));
    ASSERT_EQ(laskut.size(), 39);
    // Samples by zero-based position among the 39 fields. A field inserted, removed or moved
    // shifts those behind it, so the spread from 0 to 38, the last one, catches a change of order
    // without listing every name.
    const struct {
        int kohta;
        const char* nimi;
        jet::DaoType tyyppi;
    } otokset[] = {
        {0, "Reskontratunniste", jet::DaoType::Text}, {3, "Myyjän nimi", jet::DaoType::Text},
        {10, "Laskun pvm", jet::DaoType::Date},       {13, "Summa", jet::DaoType::Double},
        {26, "Maksueränumero", jet::DaoType::Text},   {31, "Viesti", jet::DaoType::Memo},
        {37, "endToEndViesti", jet::DaoType::Text},   {38, "muistio", jet::DaoType::Text},
    };
    for (const auto& otos : otokset) {
        SCOPED_TRACE(otos.nimi);
        EXPECT_EQ(laskut[otos.kohta].name, QString::fromUtf8(otos.nimi));
        EXPECT_EQ(laskut[otos.kohta].type, otos.tyyppi);
    }
    EXPECT_EQ(laskut[0].size, 255);
    kanta.close();
    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Maksuerät"),
              (QStringList{"Numero", "Päivämäärä", "Laskuja kpl", "Laskujen summa"}));
    EXPECT_EQ(
        kenttienNimet(gOstoreskontraKanta, "Tiliöintirivit"),
        (QStringList{"Laskuntunniste", "Ostor kp", "Kirjanp kp", "Selite", "Selite2", "Debet", "Kredit", "Summa"}));
    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Tiliöintipohjat").first(), "Tunniste");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tietokanta, CreatingOverAnExistingFileIsReportedAndLeavesTheFile)
{
    // Called in the tests where a problem report is part of the expected outcome.
    expectProblemReports();
    // The file in the way is not a database, just five bytes. Finding the same bytes afterwards
    // shows that creation neither truncated nor replaced it.
    writeBytes(gOstoreskontraKanta, "vanha");
    uusiKirjanpito();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(readBytes(gOstoreskontraKanta), "vanha");
}

TEST_F(Tietokanta, LedgerChoiceFollowsTheFilesOfTheFolder)
{
    // A ledger named after the folder wins without a dialog even when another lies beside it. With
    // only a differently named one the user is asked, and cancelling leaves the path empty instead
    // of falling back to some file. With no ledger at all, firma.kvo is created.
    const struct {
        const char* nimi;
        QStringList tiedostot;  // ledgers present before the choice
        std::optional<QString> valinta;  // the dialog's answer; none: no dialog expected
        QString tulos;  // file name of gOstoreskontraKanta afterwards
    } tapaukset[] = {
        {"named after the folder", {"firma.kvo", "muu.kvo"}, std::nullopt, "firma.kvo"},
        {"another one chosen", {"muu.kvo"}, "muu.kvo", "muu.kvo"},
        {"choice cancelled", {"muu.kvo"}, "", ""},
        {"none: created", {}, std::nullopt, "firma.kvo"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The choice depends on which files lie in the folder, so each case starts with an empty
        // one. The global is not reset: the last case begins with the empty path that the
        // cancelled choice left behind.
        QDir(kansio).removeRecursively();
        QDir().mkpath(kansio);
        for (const QString& tiedosto : t.tiedostot) LuoTietokanta(kansio + tiedosto);
        prompts.fileDialogs.clear();
        // Two kinds of nothing are kept apart. An empty string queues a null path, which is a
        // dialog that appears and is cancelled; nullopt queues no answer, and the count below then
        // demands that no dialog was shown.
        if (t.valinta) prompts.answerFile(t.valinta->isEmpty() ? QString() : kansio + *t.valinta);

        ValitseKvo();

        EXPECT_EQ(gOstoreskontraKanta, t.tulos.isEmpty() ? QString() : kansio + t.tulos);
        ASSERT_EQ(prompts.fileDialogs.size(), t.valinta ? 1 : 0);
        if (t.valinta) {
            EXPECT_EQ(prompts.fileDialogs[0].title, "Valitse ostoreskontratietokanta");
            EXPECT_EQ(prompts.fileDialogs[0].filter, "Ostoreskontratietokannat (*.kvo)|*.kvo");
            EXPECT_EQ(prompts.fileDialogs[0].folder, kansio);
        }
        if (!t.tulos.isEmpty()) {
            // The 39 fields show that the path leads to a real ledger, which matters most for the
            // case where ValitseKvo had to create the file itself.
            EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Ostolaskut").size(), 39);
        }
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// ---- the posting-table upgrade ----------------------------------------------------------------

TEST_F(Tietokanta, SevenFieldPostingTablesGetSelite2AndKeepEveryRow)
{
    vanhaKirjanpito();
    // A fixed time makes the name of the copy predictable: 5 March 2024 at 08:07:06 becomes
    // 20240305080706, with every part padded by zeros, and the dot of firma.kvo becomes an
    // underscore.
    vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 7, 6)); });

    LisaaSelite2kenttaTiliointiin();

    EXPECT_EQ(varakopiot(), QStringList{"firma_kvo_20240305080706.var"});
    const QStringList kahdeksan{"Laskuntunniste", "Ostor kp", "Kirjanp kp", "Selite",
                                "Selite2",        "Debet",    "Kredit",     "Summa"};
    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Tiliöintirivit"), kahdeksan);
    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Tiliöintipohjat").size(), 8);
    // Selite2 comes in as the fifth field, not the last, so the old values have to be carried over
    // by name. In the first row Debet 4000 moves from fifth to sixth place and the new field is
    // null; a copy by position would put 4000 into Selite2.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT * FROM [Tiliöintirivit]"),
              (QStringList{"1|2880|4000|tavara|<null>|4000|2880|100", "1|2880|2939|alv|<null>|2939|2880|24"}));
    // Empty text and null print differently here. The fields that held '' still show nothing
    // between the bars, and only the added Selite2 is <null>, so the upgrade did not turn one into
    // the other.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT * FROM [Tiliöintipohjat]"),
              QStringList{"vuokra|||toimitila|<null>|7000||0"});
    // The work table of the transfer must be gone afterwards, or it would stay in the user's
    // ledger as an extra table.
    EXPECT_FALSE(jet::Database::open(gOstoreskontraKanta).hasTable(QStringLiteral("zzSelite2siirto")));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tietokanta, UpToDatePostingTablesAreLeftAloneWithoutACopy)
{
    uusiKirjanpito();
    // Comparing the whole file is stricter than comparing rows: a rewrite that ended with the same
    // content in the tables would still be likely to show.
    const QByteArray ennen = readBytes(gOstoreskontraKanta);
    LisaaSelite2kenttaTiliointiin();
    EXPECT_TRUE(varakopiot().isEmpty());
    EXPECT_EQ(readBytes(gOstoreskontraKanta), ennen);
}

TEST_F(Tietokanta, UpgradeNeverDropsWhatItDoesNotKnow)
{
    // One table missing, the other of the old layout with a field of its own.
    uusiKirjanpito();
    // This layout is neither the seven-field nor the eight-field one. Selite2 is expected at the
    // end, after Oma, and the value 'talteen' has to survive, so a table with unfamiliar fields is
    // extended and not rebuilt to the standard layout. The missing table is created with its eight
    // fields, and one copy of the file serves both changes.
    suorita(gOstoreskontraKanta,
            {"DROP TABLE [Tiliöintirivit]", "DROP TABLE [Tiliöintipohjat]",
             "CREATE TABLE [Tiliöintirivit] (Laskuntunniste TEXT (255), Selite TEXT (255), Summa DOUBLE, "
             "Oma TEXT (255))",
             "INSERT INTO [Tiliöintirivit] VALUES ('5', 'x', 12.5, 'talteen')"});

    LisaaSelite2kenttaTiliointiin();

    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Tiliöintirivit"),
              (QStringList{"Laskuntunniste", "Selite", "Summa", "Oma", "Selite2"}));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT * FROM [Tiliöintirivit]"),
              QStringList{"5|x|12.5|talteen|<null>"});
    EXPECT_EQ(kenttienNimet(gOstoreskontraKanta, "Tiliöintipohjat").size(), 8);
    EXPECT_EQ(varakopiot().size(), 1);
}

// ---- small database routines ------------------------------------------------------------------

TEST_F(Tietokanta, TableTestIgnoresLetterCaseAndReportsAMissingDatabase)
{
    expectProblemReports();
    uusiKirjanpito();
    EXPECT_TRUE(fe_OnkoTaulu(gOstoreskontraKanta, "ostolaskut"));
    // The Ö matters: ignoring case has to work beyond the ASCII letters, since the table is stored
    // as Tiliöintirivit.
    EXPECT_TRUE(fe_OnkoTaulu(gOstoreskontraKanta, "TILIÖINTIRIVIT"));
    EXPECT_FALSE(fe_OnkoTaulu(gOstoreskontraKanta, "Myyjät"));
    EXPECT_TRUE(prompts.problems.isEmpty());

    // A missing database gives the same false as a missing table. Only the problem report, which
    // names the file, tells the two apart.
    EXPECT_FALSE(fe_OnkoTaulu(kansio + "puuttuu.kvo", "Ostolaskut"));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].step.contains("puuttuu.kvo"));
}

TEST_F(Tietokanta, CurrentRowTestMovesToTheFirstRow)
{
    uusiKirjanpito();
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    // With no rows there is no first row to move to, so the answer is false and nothing is thrown.
    const auto tyhja = kanta.openRecordset(QStringLiteral("Ostolaskut"));
    EXPECT_FALSE(fe_OnkoNykyinenTietue(*tyhja));

    kanta.execute(QStringLiteral("INSERT INTO Ostolaskut (Reskontratunniste) VALUES ('1')"));
    kanta.execute(QStringLiteral("INSERT INTO Ostolaskut (Reskontratunniste) VALUES ('2')"));
    const auto rs = kanta.openRecordset(QStringLiteral("Ostolaskut"));
    // Moving past the last row leaves no current record. The true answer and the value 1
    // afterwards show that the test itself goes to the first row, so a caller in the middle of a
    // loop would lose its place.
    rs->moveLast();
    rs->moveNext();
    EXPECT_TRUE(fe_OnkoNykyinenTietue(*rs));
    EXPECT_EQ(rs->value(0).toString(), "1");
    EXPECT_EQ(fe_KentanNimi(*rs, 3), "Myyjän nimi");
}

TEST_F(Tietokanta, RecordsetCopiedIntoATableReplacesItWithEveryTypeAndRow)
{
    uusiKirjanpito();
    // The date literal has the month first, so #3/5/2024# is 5 March, as checked below. The second
    // invoice has only an identifier, which makes the copy cope with null in a text, a number, a
    // date and a memo field.
    suorita(gOstoreskontraKanta,
            {"INSERT INTO Ostolaskut (Laskuntunniste, [Myyjän nimi], Summa, [Eräpäivä], Viesti) "
             "VALUES ('7', 'Öljy Oy', 12.5, #3/5/2024#, 'pitkä viesti')",
             "INSERT INTO Ostolaskut (Laskuntunniste) VALUES ('8')",
             "CREATE TABLE KOPIO (Vanha TEXT (10))"});  // an older copy, named in other letter case
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    const auto rs = kanta.openRecordset(
        QStringLiteral("SELECT Laskuntunniste, [Myyjän nimi], Summa, [Eräpäivä], Viesti FROM Ostolaskut"));
    // The source stands on its last row before the copy. Two rows in the result show that copying
    // starts from the first row and not from the current one; afterwards the recordset is left at
    // its end.
    rs->moveLast();

    EXPECT_TRUE(fe_OnnistuikoKopioiRsTauluksi(*rs, gOstoreskontraKanta, "Kopio"));

    EXPECT_TRUE(rs->eof());
    const QList<jet::FieldDef> kentat = kanta.fields(QStringLiteral("Kopio"));
    // The older KOPIO had a single field named Vanha. Five fields mean that it was replaced,
    // letter case notwithstanding, and not added to.
    ASSERT_EQ(kentat.size(), 5);
    EXPECT_EQ(kentat[1].name, "Myyjän nimi");
    EXPECT_EQ(kentat[1].size, 255);
    EXPECT_EQ(kentat[2].type, jet::DaoType::Double);
    EXPECT_EQ(kentat[3].type, jet::DaoType::Date);
    EXPECT_EQ(kentat[4].type, jet::DaoType::Memo);
    const auto kopio = kanta.openRecordset(QStringLiteral("Kopio"));
    EXPECT_EQ(kopio->recordCount(), 2);
    EXPECT_EQ(kopio->value(QStringLiteral("Eräpäivä")).toDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(kopio->value(QStringLiteral("Viesti")).toString(), "pitkä viesti");
}

// ---- refilling a table in order ---------------------------------------------------------------

TEST_F(Tietokanta, RefillPutsTheRowsInTheChosenOrderAndDropsTheSource)
{
    uusiKirjanpito();
    // ä sorts after b, not next to a. Numerically 9, 10 and "1 000" give b, a, c, the space being
    // read as a thousands separator; a single x among the values brings the message box instead.
    // The place orders look at the town behind the postal code: Espoo comes before Turku, and the
    // two Turku rows go by name, a (00300) before b (00100). In the descending one the towns turn
    // round but the names within Turku still ascend.
    const struct {
        const char* jarjestys;
        QStringList arvot;  // Nimi|Paikka|Nro of the source rows
        QStringList odotettu;  // Nimi in the target's table order
        bool laatikko;
    } tapaukset[] = {
        {"ASC", {"b||", "a||", "ä||"}, {"a", "b", "ä"}, false},
        {"DESC", {"b||", "a||", "ä||"}, {"ä", "b", "a"}, false},
        {"NUMEERINEN", {"a||10", "b||9", "c||1 000"}, {"b", "a", "c"}, false},
        {"NUMEERINEN", {"a||10", "b||9", "c||x"}, {"a", "b", "c"}, true},
        {"PAIKKANOUSEVA", {"b|00100 Turku|", "c|00200 Espoo|", "a|00300 Turku|"}, {"c", "a", "b"}, false},
        {"PAIKKALASKEVA", {"b|00100 Turku|", "c|00200 Espoo|", "a|00300 Turku|"}, {"a", "b", "c"}, false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.jarjestys);
        QStringList lauseet{"CREATE TABLE Kortit (Nimi TEXT (50), Paikka TEXT (50), Nro TEXT (50))",
                            "CREATE TABLE zzAakkostus (Nimi TEXT (50), Paikka TEXT (50), Nro TEXT (50))",
                            "INSERT INTO Kortit (Nimi) VALUES ('vanha')"};
        for (const QString& rivi : t.arvot) {
            // Empty parts are kept by split, so "b||" still yields three pieces and the indexes 1
            // and 2 below are valid.
            const QStringList osat = rivi.split(QLatin1Char('|'));
            lauseet
                << QStringLiteral("INSERT INTO zzAakkostus VALUES ('%1', '%2', '%3')").arg(osat[0], osat[1], osat[2]);
        }
        suorita(gOstoreskontraKanta, lauseet);
        prompts.messages.clear();
        // The place orders are given Nimi as well; there it settles the order of rows with the
        // same town.
        const QString kentta = QString::fromLatin1(t.jarjestys) == "NUMEERINEN" ? "Nro" : "Nimi";

        se_PalautaTauluAakkostettuna(gOstoreskontraKanta, "Kortit", "zzAakkostus", kentta, "", t.jarjestys);

        // The query has no ORDER BY on purpose: the stored order of the rows is the thing being
        // tested. The row 'vanha' must not appear, since a refill replaces the old content.
        EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Nimi FROM Kortit"), t.odotettu);
        EXPECT_FALSE(fe_OnkoTaulu(gOstoreskontraKanta, "zzAakkostus"));
        ASSERT_EQ(prompts.messages.size(), t.laatikko ? 1 : 0);
        if (t.laatikko) {
            EXPECT_EQ(prompts.messages[0].title, "NUMEERINEN AAKKOSTUS EI ONNISTU !");
            EXPECT_EQ(prompts.messages[0].text, "kentässä Nro muitakin kuin numeerisia arvoja");
        }
        // Only the target is dropped here. The routine has already removed zzAakkostus, without
        // which the CREATE TABLE of the next case would fail.
        suorita(gOstoreskontraKanta, {"DROP TABLE Kortit"});
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tietokanta, FailedRefillKeepsTheTargetRowsAndTheSource)
{
    expectProblemReports();
    uusiKirjanpito();
    suorita(gOstoreskontraKanta,
            {"CREATE TABLE Kortit (Nimi TEXT (50))", "CREATE TABLE zzAakkostus (Nimi TEXT (50))",
             "INSERT INTO Kortit VALUES ('vanha')", "INSERT INTO zzAakkostus VALUES ('uusi')"});

    // The sort field exists in neither table, so the refill fails. The old row must still be in
    // the target and the source must still be there, so that neither set of rows is lost.
    se_PalautaTauluAakkostettuna(gOstoreskontraKanta, "Kortit", "zzAakkostus", "Puuttuva", "", "ASC");

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Nimi FROM Kortit"), QStringList{"vanha"});
    EXPECT_TRUE(fe_OnkoTaulu(gOstoreskontraKanta, "zzAakkostus"));
}

// ---- free identifiers -------------------------------------------------------------------------

TEST_F(Tietokanta, FreeIdentifiersAreTheLargestPlusOne)
{
    uusiKirjanpito();
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    // An empty ledger starts each series at 1. This lookup takes the connection as an argument,
    // while the three below find the ledger through gOstoreskontraKanta.
    EXPECT_EQ(VapaaLaskuntunniste(kanta), "1");
    EXPECT_EQ(VapaaReskontratunniste(), "1");
    EXPECT_EQ(VapaaMaksueranumero(), "1");
    EXPECT_EQ(VapaaSuorTosno(), "1");

    suorita(gOstoreskontraKanta,
            {"INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, [Maksueränumero], [Suorituksen tositenumero]) "
             "VALUES ('7', 'A5', '', '3')",
             "INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, [Maksueränumero]) VALUES ('12', '', '')",
             "INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste) VALUES ('9', '2')"});
    // The identifiers are text fields but compare as numbers: of 7, 12 and 9 the largest is 12,
    // giving 13. Compared as text, 9 would win and the result would be 10, free today but soon
    // colliding with 12.
    EXPECT_EQ(VapaaLaskuntunniste(kanta), "13");
    // A letter in front makes the identifier count as 0.
    EXPECT_EQ(VapaaReskontratunniste(), "3");
    EXPECT_EQ(VapaaMaksueranumero(), "1");
    EXPECT_EQ(VapaaSuorTosno(), "4");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tietokanta, VoucherNumbersComeFromTheCounterFilesOrTheLedger)
{
    uusiKirjanpito();
    // The invoice stored last carries 12, below an earlier one's 30: a series typed anew. The
    // invoice counter alone gives the next number, whatever the ledger holds.
    suorita(gOstoreskontraKanta,
            {"INSERT INTO Ostolaskut (Laskuntunniste, Tositenumero, [Suorituksen tositenumero]) VALUES ('1', '30', '50')",
             "INSERT INTO Ostolaskut (Laskuntunniste, Tositenumero) VALUES ('2', '12')"});
    // For invoices the counter file decides: 41 gives 42, and 5 gives 6 although the ledger holds
    // 30. A missing, empty or non-numeric counter gives 1. "41.6" gives 43, as after rounding,
    // where cutting off the decimals would give 42. Only the option set to True turns to the
    // ledger, whose largest number 30 gives 31 whatever the counter says. Fifteen nines must give
    // sixteen plain digits, not a power of ten.
    const struct {
        const char* nimi;
        std::optional<QString> suurinPlus1;  // perus.oma's option
        std::optional<QString> tosno;  // tosno.oma's line; none: no file
        std::optional<QString> suortosn;
        const char* tositenumero;
        const char* suorTosno;
    } tapaukset[] = {
        {"no files", std::nullopt, std::nullopt, std::nullopt, "1", "51"},
        {"counters", "False", "41", "17", "42", "18"},
        {"restarted numbering", std::nullopt, "41.6", "0", "43", "1"},
        {"empty counters", std::nullopt, "", "", "1", "51"},
        {"invoice series restarted", std::nullopt, "0", std::nullopt, "1", "51"},
        {"no number", std::nullopt, "abc", std::nullopt, "1", "51"},
        {"largest used", "True", "41", std::nullopt, "31", "51"},
        {"counters behind the ledger", std::nullopt, "5", "49", "6", "50"},
        {"no E-notation", std::nullopt, "999999999999999", std::nullopt, "1000000000000000", "51"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // A missing file and an empty one are separate inputs, so leftovers from the case before
        // must go first.
        for (const char* nimi : {"perus.oma", "tosno.oma", "suortosn.oma"}) QFile::remove(kansio + nimi);
        if (t.suurinPlus1) se_IniKirjoita(kansio + "perus.oma", {}, "optLaskTosnoSuurinPlus1", *t.suurinPlus1);
        if (t.tosno) se_KirjoitaTiedosto(kansio + "tosno.oma", *t.tosno);
        if (t.suortosn) se_KirjoitaTiedosto(kansio + "suortosn.oma", *t.suortosn);
        EXPECT_EQ(VapaaTositenumero(), t.tositenumero);
        // The payment series differs from the invoice one: without a counter, or with an empty
        // one, it continues from the ledger's largest, 50, and gives 51. A counter that holds a
        // number wins even when it is lower, so "0" gives 1 and "49" gives 50, a number already in
        // use.
        EXPECT_EQ(VapaaSuorTosno(), t.suorTosno);
    }
}

// A number one more than which is the same number to a double (2^53 on) or no number at all gives
// no next voucher: told, and the caller gets nothing to store.
TEST_F(Tietokanta, AVoucherNumberThatCannotAdvanceIsReportedAndGivesAnEmptyText)
{
    uusiKirjanpito();
    suorita(gOstoreskontraKanta, {"INSERT INTO Ostolaskut (Laskuntunniste, Tositenumero) VALUES ('1', '1E+16')"});
    expectProblemReports();
    // 9007199254740991 is 2^53 - 1, and adding one is still exact. At 2^53 a double has no room
    // for the next odd number, so the sum rounds back to the same value; 1e400 exceeds the range
    // of a double altogether. In the last case the counter of 1 is harmless, and the 1E+16 stored
    // in the ledger is what cannot advance.
    const struct {
        const char* suurinPlus1;
        const char* tosno;
        const char* tositenumero;  // empty: reported
    } tapaukset[] = {
        {"False", "9007199254740991", "9007199254740992"},
        {"False", "9007199254740992", ""},
        {"False", "10000000000000000", ""},
        {"False", "1e400", ""},
        {"True", "1", ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.suurinPlus1) + " " + t.tosno);
        // Emptied for each case, so that the count below belongs to this case alone.
        prompts.problems.clear();
        se_IniKirjoita(kansio + "perus.oma", {}, "optLaskTosnoSuurinPlus1", t.suurinPlus1);
        se_KirjoitaTiedosto(kansio + "tosno.oma", t.tosno);
        EXPECT_EQ(VapaaTositenumero(), t.tositenumero);
        EXPECT_EQ(prompts.problems.size(), QString(t.tositenumero).isEmpty() ? 1 : 0);
        if (!prompts.problems.isEmpty()) {
            EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Kirjoita tositenumero itse.")))
                << prompts.problems[0].message.toStdString();
        }
    }
}

TEST_F(Tietokanta, IdentifierTakenInsideTheWriteTransactionSeesItsOwnRows)
{
    uusiKirjanpito();
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    for (const char* odotettu : {"1", "2"}) {
        // The lookup runs on the connection that holds the open transaction, so the row inserted
        // in the first round counts before it is committed and the second round gets 2. Without
        // that, two invoices written in one transaction would share an identifier.
        const QString tunniste = VapaaLaskuntunniste(kanta);
        EXPECT_EQ(tunniste, odotettu);
        kanta.execute(QStringLiteral("INSERT INTO Ostolaskut (Laskuntunniste) VALUES ('%1')").arg(tunniste));
    }
    tapahtuma.commit();
    EXPECT_EQ(VapaaLaskuntunniste(kanta), "3");
}

TEST_F(Tietokanta, AVoucherCounterThatCannotBeWrittenRaises)
{
    // A directory under the counter's name makes writing the file fail. The error reaches the
    // caller as vb::Error, unlike the failed lookup in the next test, which ends as a report and
    // an empty text.
    ASSERT_TRUE(QDir(kansio).mkdir(suorituksenTositelaskuri));
    EXPECT_THROW(kirjaaTositelaskuri(suorituksenTositelaskuri, "1"), vb::Error);
}

TEST_F(Tietokanta, AFailingLookupIsReportedAndGivesAnEmptyText)
{
    expectProblemReports();
    gOstoreskontraKanta = kansio + "puuttuu.kvo";
    // The empty text keeps a failure apart from an empty ledger, for which the same call gives 1.
    // A caller has to check for it before storing the result.
    EXPECT_EQ(VapaaMaksueranumero(), "");
    ASSERT_EQ(prompts.problems.size(), 1);
}

// ---- identifier repair ------------------------------------------------------------------------

TEST_F(Tietokanta, RepairNumbersEmptyIdentifiersAndMatchesPostingsByAmount)
{
    uusiKirjanpito();
    // New invoice identifiers start at 13, not 11, because the posting row with 12 counts as well
    // as the invoice with 10. Both '' and Null are taken as missing. Postings are matched by their
    // single amounts: the first 50.5 gets 14 and uses up that invoice, so the second stays empty.
    // 100 and 24 add up to the 124 of invoice 13 but equal it in neither case, so they stay too,
    // which makes the three in the message.
    suorita(gOstoreskontraKanta,
            {"INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Summa) VALUES ('4', '10', 1)",
             "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Summa) VALUES ('', Null, 124)",
             "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, Summa) VALUES (Null, '', 50.5)",
             "INSERT INTO [Tiliöintirivit] (Laskuntunniste, Summa) VALUES ('12', 1)",
             "INSERT INTO [Tiliöintirivit] (Laskuntunniste, Summa) VALUES ('', 100)",
             "INSERT INTO [Tiliöintirivit] (Laskuntunniste, Summa) VALUES (Null, 24)",
             "INSERT INTO [Tiliöintirivit] (Laskuntunniste, Summa) VALUES (Null, 50.5)",
             "INSERT INTO [Tiliöintirivit] (Laskuntunniste, Summa) VALUES (Null, 50.5)"});
    prompts.answerFile(gOstoreskontraKanta);

    TaydennaTunnisteet();

    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Taydennä tunnisteet");
    EXPECT_EQ(prompts.fileDialogs[0].folder, gJuurenPolku);
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Reskontratunniste, Laskuntunniste FROM Ostolaskut"),
              (QStringList{"4|10", "5|13", "6|14"}));
    // Rows without a match keep exactly what they had, '' or null, and are not deleted; the
    // message leaves that decision to the user.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Laskuntunniste FROM [Tiliöintirivit]"),
              (QStringList{"12", "", "<null>", "14", "<null>"}));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        "Tiliöintirivit-taulukkoon ei löytynyt\nsopivia laskuntunnisteita 3:lle tapahtumalle.\n"));
    EXPECT_TRUE(prompts.messages[0].text.endsWith("poistaa ko. tiliöintirivit kokonaan."));
    EXPECT_FALSE(prompts.busy());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tietokanta, RepairOfACompleteLedgerOrACancelledChoiceChangesNothing)
{
    uusiKirjanpito();
    suorita(gOstoreskontraKanta, {"INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste) VALUES ('1', '1')"});
    const QByteArray ennen = readBytes(gOstoreskontraKanta);
    prompts.answerFile(gOstoreskontraKanta);
    TaydennaTunnisteet();
    // The one queued answer was used up by the first call, so this dialog counts as cancelled. The
    // byte comparison below covers both calls.
    TaydennaTunnisteet();  // cancelled
    EXPECT_EQ(readBytes(gOstoreskontraKanta), ennen);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The lookup indexes come with a new ledger and with the entry upgrade of an older one.
TEST_F(Tietokanta, LedgerGetsItsLookupIndexesNewOrOnEntry)
{
    const QStringList indeksit{"OstolaskutEräpäivä", "OstolaskutTila", "OstolaskutLaskuntunniste",
                               "OstolaskutReskontratunniste", "TiliöintirivitLaskuntunniste"};
    // The result follows the order of indeksit, so the expected lists have to be written in that
    // order too.
    auto puuttuvat = [&] {
        const jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
        QStringList tulos;
        for (const QString& nimi : indeksit)
            if (!kanta.hasIndex(nimi)) tulos << nimi;
        return tulos;
    };
    // The new ledger's posting table, and its index, were replaced by one of the older layout.
    vanhaKirjanpito();
    EXPECT_EQ(puuttuvat(), QStringList{"TiliöintirivitLaskuntunniste"});
    // Ostolaskut is not rebuilt by the posting upgrade, so the return of this index shows that
    // missing indexes are added on their own account and not only as part of a rebuilt table.
    suorita(gOstoreskontraKanta, {"DROP INDEX [OstolaskutTila] ON Ostolaskut"});
    EXPECT_EQ(puuttuvat(), (QStringList{"OstolaskutTila", "TiliöintirivitLaskuntunniste"}));
    LisaaSelite2kenttaTiliointiin();
    EXPECT_EQ(puuttuvat(), QStringList());
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Count(*) FROM [Tiliöintirivit]"), QStringList{"2"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The ledger's upgrade at entry, a recordset copied into a table and a table refilled in order wait
// while another workstation writes the ledger, and are then made.
TEST_F(Tietokanta, RewritesOfTheLedgerWaitWhileAnotherWorkstationWrites)
{
    uusiKirjanpito();
    // The posting tables are already up to date, so the dropped index is what gives the upgrade
    // something to write. With nothing to do it leaves the file untouched and would have no reason
    // to wait.
    suorita(gOstoreskontraKanta,
            {"DROP INDEX [OstolaskutTila] ON Ostolaskut", "CREATE TABLE Kortit (Nimi TEXT (50))",
             "CREATE TABLE zzAakkostus (Nimi TEXT (50))", "INSERT INTO zzAakkostus VALUES ('b')",
             "INSERT INTO zzAakkostus VALUES ('a')"});
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT Nimi FROM zzAakkostus"), jet::RecordsetType::Snapshot);
    // The order matters: the refill drops zzAakkostus, the table on which the recordset for the
    // copy was opened, so it has to come last.
    const std::pair<const char*, std::function<void()>> kirjoitukset[] = {
        {"the upgrade at entry", [] { LisaaSelite2kenttaTiliointiin(); }},
        {"a recordset copied", [&] { EXPECT_TRUE(fe_OnnistuikoKopioiRsTauluksi(*rs, gOstoreskontraKanta, "Kopio")); }},
        {"a table refilled in order",
         [] { se_PalautaTauluAakkostettuna(gOstoreskontraKanta, "Kortit", "zzAakkostus", "Nimi", "", "ASC"); }},
    };
    for (const auto& [mika, kirjoitus] : kirjoitukset) {
        SCOPED_TRACE(mika);
        EXPECT_TRUE(whileAnotherHoldsTheWriteLock(gOstoreskontraKanta, kirjoitus));
    }
    EXPECT_TRUE(kanta.hasIndex(QStringLiteral("OstolaskutTila")));
    // Both tables got their rows from zzAakkostus. The plain copy keeps the source order b, a,
    // while the refill sorts it into a, b.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Nimi FROM Kopio"), (QStringList{"b", "a"}));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Nimi FROM Kortit"), (QStringList{"a", "b"}));
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
}

// A table whose counter numbers its rows keeps their order: the permanent sort tells the user it
// cannot put it in another, and changes nothing.
TEST_F(Tietokanta, APermanentSortOfATableNumberedByACounterIsToldItCannot)
{
    const QString rekisteri = kansio + QStringLiteral("rekisteri.qmk");
    jet::Database::create(rekisteri).close();
    // The counter gives B the number 1 and A the number 2, so a sort by Nimi would have to reverse
    // the rows. The refusal comes back as its own result value with a message to the user, not as
    // a problem report, and the rows are still 1|B, 2|A.
    suorita(rekisteri, {"CREATE TABLE Asiakkaat (Nro COUNTER, Nimi TEXT (20))", "INSERT INTO Asiakkaat (Nimi) VALUES ('B')",
                        "INSERT INTO Asiakkaat (Nimi) VALUES ('A')"});
    EXPECT_EQ(aakkostaTaulu(rekisteri, QStringLiteral("Asiakkaat"), QStringLiteral("Nimi"), QStringLiteral("ASC")),
              Aakkostus::Laskuritaulu);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Taulun Asiakkaat laskurikenttä Nro numeroi rivit, ja rivit pysyvät sen "
                                         "järjestyksessä. Taulua ei järjestetty.")});
    EXPECT_EQ(databaseRows(rekisteri, QStringLiteral("SELECT Nro, Nimi FROM Asiakkaat")), (QStringList{"1|B", "2|A"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}
