/*
 * Checks the posting rules of Tiliointi without a window: the choice of a template, the VAT
 * splits, the offered sums and the work rows themselves. The fixture supplies the seller's name
 * and the invoice total through callbacks, so a test changes myyja or summa and then calls the
 * method that an event of the grid or a box would lead to. Rows go in with rivi() and come back as
 * compact text from rivit(). Settings, posting mode and chart are files that a test can rewrite
 * midway, and the next call follows them.
 */
#include "ledger/tiliointi_fixture.h"

#include "common/euro.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "ledger/ostolaskut.h"
#include "platform/ui/recordset_model.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Compared word for word, with the template name that the seller card in the test holds.
const QString pohjaPuuttuu = QStringLiteral(
    "Tiliöintipohjaa 'Puuttuva' ei löydy Tiliöintipohjat-taulukon Tunniste-kentästä. Lisää sellainen tiliöintipohja "
    "kohdassa Ikkuna|Tiliöintipohjat tai muuta myyjäkortistossa olevaa oletustiliöintiä tai perustietojen "
    "oletustiliöintipohjaa.");

}  // namespace

// ---- template choice ---------------------------------------------------------------------------

TEST_F(TiliointiTesti, TemplateComesFromTheSellerCardBeforeTheCompanyDefault)
{
    // Rows with the same identifier form one template and come out in the order they were added.
    pohja(QStringLiteral("Tavara"), {}, QStringLiteral("****"), QStringLiteral("2871"));
    pohja(QStringLiteral("Tavara"), QStringLiteral("Oma selite"), QStringLiteral("4010"), {});
    pohja(QStringLiteral("Oletus"), {}, QStringLiteral("1000"), QStringLiteral("2871"));
    perus({QStringLiteral("txtOletustiliointipohja = Oletus")});
    // The spaces around the name on the card must not keep the template from being found.
    myyjakortti(QStringLiteral("7"), QStringLiteral("  Tavara "));

    // The posting mode is gross here, so the split of a template's last row doesn't depend on net
    // mode: 124 / 1.24 = 100, and 24 for the VAT.
    tiliointi->AsetaTiliointipohja(QStringLiteral("7"));
    EXPECT_EQ(tiliointi->pohja(), QStringLiteral("Tavara"));
    // Blank descriptions take the seller's name, the open sides the invoice total, and the last row
    // on the "AON24" account 4010 splits, its VAT on 2940 ("OA24") with its own description.
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("Myyjä Oy|****|2871|124.00"), QStringLiteral("Oma selite|4010||100.00"),
                           QStringLiteral("Oma selite|2940||24.00")}));

    // A seller without a card keeps the name found last: the list already shows it, nothing changes.
    tyo->aseta(0, tiliointi::Selite, QStringLiteral("käsin"));
    // The description changed by hand is a marker: filling the rows again would have replaced it
    // with the template's.
    tiliointi->AsetaTiliointipohja(QStringLiteral("8"));
    EXPECT_EQ(tyo->arvo(0, tiliointi::Selite).toString(), QStringLiteral("käsin"));

    // A card without a template: the company default.
    myyjakortti(QStringLiteral("9"), {});
    tiliointi->AsetaTiliointipohja(QStringLiteral("9"));
    EXPECT_EQ(tiliointi->pohja(), QStringLiteral("Oletus"));
    // Both sides stand on one row, so it takes the total once, and account 1000 has no VAT code to
    // split by.
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("Myyjä Oy|1000|2871|124.00")}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(TiliointiTesti, AMissingSellerTemplateLeavesTheGridEmptyWithoutTryingTheDefault)
{
    // The company default exists and would work, so an empty grid shows that it was not tried.
    pohja(QStringLiteral("Oletus"), {}, QStringLiteral("4030"), QStringLiteral("2871"));
    perus({QStringLiteral("txtOletustiliointipohja = Oletus")});
    myyjakortti(QStringLiteral("7"), QStringLiteral("Puuttuva"));
    // An old row that has to go even though no template takes its place.
    rivi(QStringLiteral("vanha"), {}, QStringLiteral("2871"));

    tiliointi->AsetaTiliointipohja(QStringLiteral("7"));
    EXPECT_EQ(prompts.messageTexts(), QStringList{pohjaPuuttuu});
    EXPECT_TRUE(rivit().isEmpty());
    EXPECT_TRUE(tiliointi->pohja().isEmpty());
}

TEST_F(TiliointiTesti, WithoutTemplatesTheDefaultRowsFollowThePostingMode)
{
    // There are no templates and no seller cards, so the rows come from the payables account and
    // the posting mode. Gross mode gives two rows, each with one side open.
    tiliointi->AsetaTiliointipohja(QStringLiteral("1"));
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("Myyjä Oy|****|2871|124.00"), QStringLiteral("Myyjä Oy||****|124.00")}));
    // Where the cursor should go next: the description of the second row.
    EXPECT_EQ(tiliointi->otaSiirto(), (std::pair<int, int>{1, tiliointi::Selite}));
    // "****" is no account and its side isn't summed. Debit is 0 and credit 124, so the first
    // difference is 0 - 124 and the second, credit less total, 124 - 124.
    EXPECT_EQ(tiliointi->erot(), (Erot{-124, 0}));

    nettokirjaus();
    // In net mode the second row is left out, as an account typed on a new row makes the split.
    tiliointi->AsetaTiliointipohja(QStringLiteral("2"));
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("Myyjä Oy|****|2871|124.00")}));

    // Without a payables account one empty row gets the total.
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtTilikartta = x\r\n");
    tiliointi->AsetaTiliointipohja(QStringLiteral("3"));
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("Myyjä Oy|||124.00")}));
}

TEST_F(TiliointiTesti, EditingKeepsTheStoredRowsAndGetsNoDefaultRow)
{
    // Without editing on, the start gives one row with the payables account, still without a
    // description or an amount.
    tiliointi->AlustaTiliointi();
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("||2871|")}));

    tiliointi->korjaustila = true;
    tiliointi->AlustaTiliointi();
    EXPECT_TRUE(rivit().isEmpty());
    // Added after the start, as the rows of a stored invoice would be. The template call that
    // follows must leave it as it is.
    rivi(QStringLiteral("tallennettu"), QStringLiteral("4000"), QStringLiteral("2871"), 50.0);
    tiliointi->AsetaTiliointipohja(QStringLiteral("1"));
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("tallennettu|4000|2871|50.00")}));
}

TEST_F(TiliointiTesti, TemplateListHoldsTheEmptyItemAndEachIdentifierOnceInOrder)
{
    pohja(QStringLiteral("b"), {}, {}, {});
    pohja(QStringLiteral("a"), {}, {}, {});
    pohja(QStringLiteral("b"), {}, {}, {});
    jet::Database::open(gOstoreskontraKanta)
        .execute(QStringLiteral("INSERT INTO [Tiliöintipohjat] (Selite) VALUES ('ei tunnistetta')"));
    // The row without an identifier is left out, and the two rows of "b" give one item.
    EXPECT_EQ(tiliointi->AlustaLstTiliointipohjat(),
              (QStringList{QString(), QStringLiteral("a"), QStringLiteral("b")}));
}

// ---- VAT splits --------------------------------------------------------------------------------

TEST_F(TiliointiTesti, AnAccountTypedOnAZeroRowSplitsTheGrossAmountOfTheCounterSide)
{
    struct Tapaus {
        const char* tili;
        const char* summa;
        QStringList odotettu;
    };
    // The net amount is rounded and the VAT is what remains, so the two add up to the gross: 100 /
    // 1.24 = 80.645 gives 80.65 and 19.35. The code "255" is looked up in the rate table as 25.5,
    // so 125.50 / 1.255 = 100.
    const Tapaus tapaukset[] = {
        {"4000", "124,00", {"Myyjä Oy|****|2871|124.00", "Myyjä Oy|4000||100.00", "Myyjä Oy|2939||24.00"}},
        {"4000", "100", {"Myyjä Oy|****|2871|100.00", "Myyjä Oy|4000||80.65", "Myyjä Oy|2939||19.35"}},
        {"4050", "125,50", {"Myyjä Oy|****|2871|125.50", "Myyjä Oy|4050||100.00", "Myyjä Oy|2945||25.50"}},
        // No VAT code, or a VAT account typed: nothing splits.
        {"1000", "124", {"Myyjä Oy|****|2871|124.00", "Myyjä Oy|1000||0.00"}},
        {"2939", "124", {"Myyjä Oy|****|2871|124.00", "Myyjä Oy|2939||0.00"}},
    };
    nettokirjaus();
    for (const Tapaus& t : tapaukset) {
        summa = QString::fromLatin1(t.summa);
        tyo->tyhjenna();
        rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), fe_yleisval(summa));
        rivi({}, QString::fromLatin1(t.tili), {});
        // Same order as on the grid: the added row first gets its description and, in net mode, a
        // zero amount. The column update then splits, which it does just for a zero amount.
        tiliointi->riviLisatty(1, false);
        tiliointi->sarakePaivitetty(1, tiliointi::Debet);
        QStringList odotettu;
        for (const QString& r : t.odotettu) odotettu << r;
        EXPECT_EQ(rivit(), odotettu) << t.tili << " " << t.summa;
    }
}

TEST_F(TiliointiTesti, AnAccountTypedAboveAPostedRowSplitsWhatIsStillUnpostedOnItsOwnRow)
{
    nettokirjaus();
    summa = QStringLiteral("154,00");
    struct Tapaus {
        const char* rahti;  // a freight row already posted on the debit side, or none
        QStringList odotettu;
    };
    // The gross amount is credit less what the debit side already holds: 154 - 30 = 124, which
    // gives 100 and 24. With 154 on the freight row nothing remains.
    const Tapaus tapaukset[] = {
        {"30", {"Myyjä Oy|****|2871|154.00", "|4000||100.00", "|5000||30.00", "Myyjä Oy|2939||24.00"}},
        // Everything is posted already: nothing is left to split.
        {"154", {"Myyjä Oy|****|2871|154.00", "|4000||0.00", "|5000||154.00"}},
    };
    for (const Tapaus& t : tapaukset) {
        tyo->tyhjenna();
        rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), 154.0);
        // riviLisatty is not called here, so the zero is given by hand and the description stays
        // empty. The VAT row still gets the seller's name.
        rivi({}, QStringLiteral("4000"), {}, 0.0);
        rivi({}, QStringLiteral("5000"), {}, fe_yleisval(QString::fromLatin1(t.rahti)));
        // The account is on row 1 of three. The net amount goes on that row, and the VAT row is
        // added at the end.
        tiliointi->sarakePaivitetty(1, tiliointi::Debet);
        EXPECT_EQ(rivit(), t.odotettu) << t.rahti;
        // The differences are counted again from the rows: 100 + 30 + 24 = 154 against 154.
        tiliointi->LaskeErot();
        EXPECT_EQ(tiliointi->erot().dk, 0.0) << t.rahti;
    }
}

TEST_F(TiliointiTesti, TheAccountEntrySplitNeedsAZeroAmountAndTheChart)
{
    rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), 124.0);
    rivi({}, QStringLiteral("4000"), {}, 10.0);
    // Stopped by the amount: 10 is not zero.
    tiliointi->HoidaNettokirjaus(tiliointi::Debet, 1);
    EXPECT_EQ(rivit().size(), 2);

    // The amount is now right, so the switched-off chart is what stops the next call.
    tyo->aseta(1, tiliointi::Summa, 0.0);
    tiliointi->tilikartta = false;
    tiliointi->HoidaNettokirjaus(tiliointi::Debet, 1);
    EXPECT_EQ(rivit().size(), 2);

    tiliointi->tilikartta = true;
    // Amount and chart are both right, but a description column is no account side.
    tiliointi->HoidaNettokirjaus(tiliointi::Selite, 1);
    EXPECT_EQ(rivit().size(), 2);
    tiliointi->HoidaNettokirjaus(tiliointi::Debet, 1);
    EXPECT_EQ(rivit().last(), QStringLiteral("Myyjä Oy|2939||24.00"));
}

TEST_F(TiliointiTesti, ANewTotalRedoesTheSplitOfTheTemplatesLastRow)
{
    // Two template rows, each with one side open, so both take the whole total before the last one
    // is split.
    pohja(QStringLiteral("Ostot"), QStringLiteral("velka"), QStringLiteral("****"), QStringLiteral("2871"));
    pohja(QStringLiteral("Ostot"), QStringLiteral("tavara"), QStringLiteral("4000"), QStringLiteral("****"));
    tiliointi->valitsePohja(QStringLiteral("Ostot"));
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("velka|****|2871|124.00"), QStringLiteral("tavara|4000|****|100.00"),
                           QStringLiteral("tavara|2939||24.00")}));
    // Debit 100 + 24 and credit 124. The "****" on the credit side of the cost row isn't counted.
    EXPECT_EQ(tiliointi->erot(), (Erot{0, 0}));

    // Every change of the sum box sets the sums; leaving it splits again.
    summa = QStringLiteral("248");
    // Puts 248 on the rows, but the VAT row keeps its old 24 until the split is done again.
    tiliointi->AsetaTilioinninSummat();
    // While the sum box has the focus the total may still be half typed, so the split must wait.
    tiliointi->summassaFokus = [] { return true; };
    tiliointi->HoidaNettokirjausTilPohjassa();
    EXPECT_EQ(rivit()[2], QStringLiteral("tavara|2939||24.00"));
    tiliointi->summassaFokus = [] { return false; };
    tiliointi->HoidaNettokirjausTilPohjassa();
    // 248 / 1.24 = 200 and 48. The VAT row made before is updated, and no second one is added.
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("velka|****|2871|248.00"), QStringLiteral("tavara|4000|****|200.00"),
                           QStringLiteral("tavara|2939||48.00")}));
}

TEST_F(TiliointiTesti, TheLastRowSplitStopsWithoutAChartFileOrAVatAccount)
{
    rivi(QStringLiteral("velka"), QStringLiteral("****"), QStringLiteral("2871"), 124.0);
    // Account 4040 has the code "AMN10", and the chart of the fixture has neither a rate 10 nor a
    // VAT account for it.
    rivi(QStringLiteral("tavara"), QStringLiteral("4040"), {}, 124.0);
    // Code 10 has no rate in the chart: nothing changes.
    tiliointi->HoidaNettokirjausTilPohjassa();
    EXPECT_EQ(rivit().size(), 2);
    // A rate without a VAT account: the net amount stays without a VAT row.
    jet::Database::open(kartta).execute(QStringLiteral("INSERT INTO ALVkannat VALUES ('10', 10)"));
    tiliointi->HoidaNettokirjausTilPohjassa();
    // 124 / 1.10 = 112.73 goes on the row. The remaining 11.27 has no account to go to and stays
    // unposted.
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("velka|****|2871|124.00"), QStringLiteral("tavara|4040||112.73")}));

    QFile::remove(kartta);
    // 4000 would split if the chart could be read, so the unchanged row count comes from the
    // removed file.
    tyo->aseta(1, tiliointi::Debet, QStringLiteral("4000"));
    tiliointi->HoidaNettokirjausTilPohjassa();
    EXPECT_EQ(rivit().size(), 2);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// ---- sums and totals ---------------------------------------------------------------------------

TEST_F(TiliointiTesti, TheTotalGoesOnTheFirstRowOfEachOpenSideAndOnTheFirstTwoSidedRow)
{
    // Each row has its own starting amount, so the result shows which rows took the total.
    rivi({}, QStringLiteral("4000"), QStringLiteral("2871"), 1.0);
    rivi(QStringLiteral("oma"), QStringLiteral("****"), QStringLiteral("2871"), 2.0);
    rivi({}, QStringLiteral("4000"), {}, 3.0);
    rivi({}, QStringLiteral("4000"), QStringLiteral("****"), 4.0);
    rivi({}, QStringLiteral("1000"), QStringLiteral("2871"), 5.0);
    // Row 0 is the first with both accounts, row 1 the first open on the debit side and row 2 the
    // first open on the credit side. Rows 3 and 4 come second in their groups and keep their
    // amounts, and their empty descriptions too.
    tiliointi->AsetaTilioinninSummat();
    EXPECT_EQ(rivit(),
              (QStringList{QStringLiteral("Myyjä Oy|4000|2871|124.00"), QStringLiteral("oma|****|2871|124.00"),
                           QStringLiteral("Myyjä Oy|4000||124.00"), QStringLiteral("|4000|****|4.00"),
                           QStringLiteral("|1000|2871|5.00")}));
    // D = 124 + 124 + 4 + 5 = 257, K = 124 + 124 + 5 = 253, K - S = 253 - 124.
    EXPECT_EQ(tiliointi->erot(), (Erot{4, 129}));
}

TEST_F(TiliointiTesti, ANewRowIsOfferedTheOpenAmountInGrossModeAndZeroInNetMode)
{
    rivi(myyja, QStringLiteral("****"), QStringLiteral("2871"), 124.0);
    rivi(myyja, QStringLiteral("4000"), {}, 100.0);
    // No credit account: the debit-credit difference; a credit account: the credit overshoot.
    rivi({}, {}, {});
    // Credit 124 less debit 100 gives 24. The new row has no account, so it doesn't count itself.
    tiliointi->riviLisatty(2, false);
    EXPECT_EQ(rivit()[2], QStringLiteral("Myyjä Oy|||24.00"));
    summa = QStringLiteral("100");
    rivi({}, {}, QStringLiteral("2871"));
    // Also 24, but by another way: the row has a credit account, so it gets credit 124 less the
    // new total 100.
    tiliointi->riviLisatty(3, false);
    EXPECT_EQ(rivit()[3], QStringLiteral("Myyjä Oy||2871|24.00"));
    // The account picker's row only takes the description.
    rivi({}, QStringLiteral("4000"), {});
    // The true marks a row made by the account picker, which is left without an amount.
    tiliointi->riviLisatty(4, true);
    EXPECT_EQ(rivit()[4], QStringLiteral("Myyjä Oy|4000||"));

    nettokirjaus();
    rivi(QStringLiteral("oma"), {}, {});
    tiliointi->riviLisatty(5, false);
    // Net mode offers zero, which the later split needs, and a description already there is kept.
    EXPECT_EQ(rivit()[5], QStringLiteral("oma|||0.00"));
}

TEST_F(TiliointiTesti, CellUpdatesCopyTheCellAboveAndGiveALoneRowThePayablesAccount)
{
    rivi(QStringLiteral("eka"), QStringLiteral(".4000"), {});
    // The credit side was empty and the row is alone, so it also gets the payables account 2871.
    tiliointi->sarakePaivitetty(0, tiliointi::Debet);
    // In the first row the ditto character only goes; the lone row gets payables.
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("eka|4000|2871|")}));

    rivi(QStringLiteral(","), QStringLiteral("."), {});
    // The comma and the point both mean a copy from the row above. With two rows no payables
    // account is filled in.
    tiliointi->sarakePaivitetty(1, tiliointi::Selite);
    tiliointi->sarakePaivitetty(1, tiliointi::Debet);
    EXPECT_EQ(rivit()[1], QStringLiteral("eka|4000||"));
    // A space between thousands and a decimal comma are both read. Text that is no number becomes
    // 0, and in other columns it passes unchanged.
    EXPECT_EQ(Tiliointi::ennenTallennusta(tiliointi::Summa, QStringLiteral("1 234,5")).toDouble(), 1234.5);
    EXPECT_EQ(Tiliointi::ennenTallennusta(tiliointi::Summa, QStringLiteral("abc")), QVariant(0.0));
    EXPECT_EQ(Tiliointi::ennenTallennusta(tiliointi::Selite, QStringLiteral("abc")), QVariant(QStringLiteral("abc")));
}

TEST_F(TiliointiTesti, DeletingTheOnlyRowLeavesOneEmptyRow)
{
    rivi(QStringLiteral("ainoa"), {}, QStringLiteral("2871"));
    tyo->poista(0);
    // Called after the record is gone: it finds no rows left and adds an empty one, without the
    // payables account.
    tiliointi->riviPoistettu();
    EXPECT_EQ(rivit(), QStringList{QStringLiteral("|||")});
}

TEST_F(TiliointiTesti, AccountNamesOfTheRowComeFromTheChart)
{
    rivi({}, QStringLiteral("4000"), QStringLiteral("9999"));
    const Tilinimet nimet = tiliointi->NaytaTilit(0);
    EXPECT_EQ(nimet.debet, QStringLiteral("Ostot"));
    // Account 9999 is not in the chart, so its name is empty.
    EXPECT_TRUE(nimet.kredit.isEmpty());
    // With the chart switched off no name is looked up, even though the file is there.
    tiliointi->tilikartta = false;
    EXPECT_TRUE(tiliointi->NaytaTilit(0).debet.isEmpty());
}

// ---- the work rows -----------------------------------------------------------------------------

TEST_F(TiliointiTesti, TwoProgramInstancesKeepTheirOwnWorkRowsOutsideTheCompanyFolder)
{
    Tiliointityo toinen;
    rivi(QStringLiteral("ensimmäinen"), {}, QStringLiteral("2871"));
    toinen.lisaa({{}, {}, QStringLiteral("toinen")});
    // Clearing one instance's rows must leave the other's as they were, so each needs a file of
    // its own.
    toinen.tyhjenna();
    EXPECT_EQ(rivit(), (QStringList{QStringLiteral("ensimmäinen||2871|")}));
    EXPECT_NE(toinen.tiedosto(), tyo->tiedosto());
    EXPECT_FALSE(QFileInfo(tyo->tiedosto()).absolutePath().startsWith(QDir(gYrityksenHakemisto).absolutePath()));
    // The work files must leave nothing behind in the company folder, which the program's
    // instances can share.
    EXPECT_TRUE(QDir(gYrityksenHakemisto).entryList({QStringLiteral("*.tmp")}).isEmpty());
}

TEST_F(TiliointiTesti, TheRunsWorkRowsCloseAndTheirFolderGoesWithTheProgramsState)
{
    ajonTiliointityo().lisaa({{}, {}, QStringLiteral("rivi")});
    // The path is kept as text, because the work rows are closed by the reset below.
    const QString kansio = QFileInfo(ajonTiliointityo().tiedosto()).absolutePath();
    // The folder must exist first, or its absence after the reset would prove nothing.
    ASSERT_TRUE(QFileInfo(kansio).isDir());
    resetProgramState();
    EXPECT_FALSE(QFileInfo::exists(kansio)) << "left for the exit handlers";
}

TEST_F(TiliointiTesti, PostingModeIsGrossUnlessNetIsStored)
{
    // No mode has been stored yet, and that means gross.
    EXPECT_TRUE(tiliointi::bruttokirjaus());
    nettokirjaus();
    EXPECT_FALSE(tiliointi::bruttokirjaus());
}

TEST_F(TiliointiTesti, TheGridStandsOnItsNewRowLineOnlyPastItsLastRecord)
{
    ui::RecordsetModel malli;
    malli.setRecordset(tyo->rivit());
    malli.setNewRowLine(true);
    EXPECT_TRUE(fp_OllaanLisaysrivillaTrueDBG(malli, 0));  // no current record
    rivi(QStringLiteral("a"), {}, {});
    rivi(QStringLiteral("b"), {}, {});
    // The rows were added past the model, so it must read them again before its row count is
    // right.
    malli.reload();
    // The answer depends on two things: the recordset stands on its last record and the given row
    // is past it. Two records make row 2 the new-row line.
    tyo->rivit()->moveLast();
    EXPECT_TRUE(fp_OllaanLisaysrivillaTrueDBG(malli, 2));
    EXPECT_FALSE(fp_OllaanLisaysrivillaTrueDBG(malli, 1));
    tyo->rivit()->moveFirst();
    // The same row 2, but the recordset is now on its first record, so the answer is no.
    EXPECT_FALSE(fp_OllaanLisaysrivillaTrueDBG(malli, 2));
}
