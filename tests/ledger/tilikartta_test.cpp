/*
 * Checks the chart-of-accounts helpers one by one: the VAT lookup, the text search, the picker's
 * line format, the balance columns and the writing of a picked account into a grid. The database
 * tests first build a chart with tilikartta(), because opening it needs the file on disk. The
 * search keeps its position in the global gTilikartanHakukohta, so the steps of that test depend
 * on their order. The grid test uses the fake Kirjausrivit, which records the calls it gets.
 */
#include "tilikartta_fixture.h"

#include "ledger/tilikartta.h"

namespace {

using Tilikartta = TilikarttaTesti;

// What the lookup should give for one account. An empty prosentti means that no rate was found,
// and jaetaan can be true without a VAT account.
struct AlvTapaus {
    const char* tili;
    const char* laji;
    const char* koodi;
    std::optional<double> prosentti;
    const char* alvTili;
    bool jaetaan;
};

}  // namespace

TEST_F(Tilikartta, VatCodeOfAnAccountGivesItsRateAndVatAccount)
{
    tilikartta();
    // The first three characters of the chart's code are the kind and the rest is the rate code:
    // "AMN24" gives "AMN" and "24". The same cut turns "MA24" into "MA2" and "4", and as no rate
    // has the code 4, a VAT account never splits itself.
    const AlvTapaus tapaukset[] = {
        {"4000", "AMN", "24", 24.0, "2939", true},      {"4010", "AON", "24", 24.0, "2940", true},
        {"4030", "AMN", "14", 14.0, "", true},  // a rate without a VAT account in the chart
        {"4040", "AMN", "10", std::nullopt, "", false},  // no rate for the code
        {"4020", "RHV", "24", std::nullopt, "", false},  // reverse charge
        {"1000", "", "", std::nullopt, "", false},  // no VAT code
        {"2939", "MA2", "4", std::nullopt, "", false},  // a VAT account itself
        {"9999", "", "", std::nullopt, "", false},  // not in the chart
    };
    jet::Database kanta = jet::Database::open(kartta, jet::OpenMode::ReadOnly);
    for (const AlvTapaus& t : tapaukset) {
        const TilinAlv alv = tilinAlv(kanta, QString::fromLatin1(t.tili));
        SCOPED_TRACE(t.tili);
        EXPECT_EQ(alv.laji, QLatin1String(t.laji));
        EXPECT_EQ(alv.koodi, QLatin1String(t.koodi));
        EXPECT_EQ(alv.prosentti, t.prosentti);
        EXPECT_EQ(alv.alvTili, QLatin1String(t.alvTili));
        EXPECT_EQ(alv.jaetaan(), t.jaetaan);
    }
}

TEST_F(Tilikartta, VatCodeOfALowerCaseCodeAndAMissingChart)
{
    // The lower-case "amn24" must still find the rate 24 and the account marked "MA24".
    tilikartta({{QStringLiteral("4000"), QStringLiteral("Ostot"), QStringLiteral("amn24")},
                {QStringLiteral("2939"), QStringLiteral("Alv"), QStringLiteral("MA24")}});
    const TilinAlv alv = tilinAlv(kartta, QStringLiteral("4000"));
    EXPECT_TRUE(alv.jaetaan());
    EXPECT_EQ(alv.alvTili, QStringLiteral("2939"));

    // A chart file that doesn't exist gives an account without a split, and no problem is
    // reported.
    EXPECT_FALSE(tilinAlv(rootPath(QStringLiteral("puuttuu.qnp")), QStringLiteral("4000")).jaetaan());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST(TilikartanHaku, SearchesFromTheSharedPositionAndWrapsOnce)
{
    const QStringList rivit = {QStringLiteral("1000   Kassa"), QStringLiteral("2939   MA24   Alv-velka"),
                               QStringLiteral("3000   Myynti"), QStringLiteral("2940   OA24   ALV ostoista"),
                               QStringLiteral("4000   Ostot")};
    struct Askel {
        bool eteenpain;
        const char* teksti;
        int loytyy;
        int kohtaJalkeen;
    };
    const Askel askeleet[] = {
        {true, "alv", 1, 2},  // from the start
        {true, "alv", 3, 4},  // the next match after the first
        {true, "alv", 1, 2},  // past the last match: round to the first
        {false, "alv", 1, 0},  // backwards from the position
        {false, "alv", 3, 2},  // before the first: round from the end
        {true, "puuttuu", -1, 0},  // no match: back to the start
        {false, "OSTOT", 4, 3},  // letter case aside; from 0 back, then round from the end
    };
    // The position outlives a search, so it is set before the first step. A forward hit on row 1
    // leaves 2, a backward hit on row 3 leaves 2.
    gTilikartanHakukohta = 0;
    for (const Askel& a : askeleet) {
        SCOPED_TRACE(a.teksti);
        EXPECT_EQ(etsiTilikartasta(rivit, QString::fromLatin1(a.teksti), a.eteenpain), a.loytyy);
        EXPECT_EQ(gTilikartanHakukohta, a.kohtaJalkeen);
    }
    gTilikartanHakukohta = 7;
    EXPECT_EQ(etsiTilikartasta(rivit, QStringLiteral("kassa"), true), 0) << "a position past the end starts over";
    // The forward hit on row 0 moved the position on, so the 0 below comes from this search of an
    // empty list.
    EXPECT_EQ(etsiTilikartasta({}, QStringLiteral("kassa"), false), -1);
    EXPECT_EQ(gTilikartanHakukohta, 0);
}

TEST_F(Tilikartta, PickerLinesCutAndPadNumberAndCode)
{
    tilikartta({{QStringLiteral("12345678"), QStringLiteral("Pitkä numero"), QStringLiteral("AMN24XYZ")},
                {QStringLiteral("1"), QStringLiteral("Lyhyt"), {}}});
    // The row inserted second is read first: the query sorts the accounts.
    const auto rs = jet::Database::open(kartta).openRecordset(tilikarttakysely, jet::RecordsetType::Snapshot);
    EXPECT_EQ(tilikartanRivi(*rs),
              QStringLiteral("1      "
                             "       "
                             "Lyhyt"));
    rs->moveNext();
    const QString rivi = tilikartanRivi(*rs);
    EXPECT_EQ(rivi, QStringLiteral("123456 AMN24X Pitkä numero"));
    // The account is read back from the cut line, so a number longer than six characters doesn't
    // come back whole.
    EXPECT_EQ(rivinTili(rivi), QStringLiteral("123456"));
}

TEST_F(Tilikartta, BalanceColumnsAreThoseEndingInDebetOrRedit)
{
    EXPECT_TRUE(onSaldosarake(QStringLiteral("Saldodebet")));
    EXPECT_TRUE(onSaldosarake(QStringLiteral("Alkukredit")));
    EXPECT_FALSE(onSaldosarake(QStringLiteral("SaldoDebet"))) << "compared as written";
    EXPECT_FALSE(onSaldosarake(QStringLiteral("Tilinnimi")));

    // Null and zero both count as no balance, and one side with an amount is enough.
    tilikartta({{QStringLiteral("1"), QStringLiteral("Tyhjä"), {}, QVariant(), QVariant()},
                {QStringLiteral("2"), QStringLiteral("Nolla"), {}, 0.0, 0.0},
                {QStringLiteral("3"), QStringLiteral("Kredit"), {}, QVariant(), 5.5}});
    const auto rs = jet::Database::open(kartta).openRecordset(tilikarttakysely);
    EXPECT_FALSE(onSaldoja(*rs));
    rs->moveNext();
    EXPECT_FALSE(onSaldoja(*rs));
    rs->moveNext();
    EXPECT_TRUE(onSaldoja(*rs));
    // Clears the balances of the current row, which the same recordset then shows without being
    // opened again.
    nollaaSaldot(*rs);
    EXPECT_FALSE(onSaldoja(*rs));
}

TEST(TilinKirjaus, AccountGoesToTheCurrentRowOrANewOne)
{
    Kirjausrivit grid;
    grid.rivit = {QStringLiteral("debet=2430")};
    grid.nykyinen = 0;
    kirjaaTiliKohteeseen(grid, kreditiksi, QStringLiteral("4000"));
    EXPECT_EQ(grid.rivit, QStringList{QStringLiteral("kredit=4000")});
    // The pending edit is stored before the account is set in the row.
    EXPECT_EQ(grid.kutsut, (QStringList{QStringLiteral("tallenna"), QStringLiteral("aseta")}));

    grid.kutsut.clear();
    grid.lisaysrivilla = true;
    kirjaaTiliKohteeseen(grid, debetiksi, QStringLiteral("4010"));
    // The new-row line wins although nykyinen still points at row 0.
    EXPECT_EQ(grid.rivit, (QStringList{QStringLiteral("kredit=4000"), QStringLiteral("debet=4010")}));
    EXPECT_EQ(grid.kutsut, QStringList{QStringLiteral("lisaa")}) << "a new row stores no pending edit first";

    Kirjausrivit tyhja;
    // With nykyinen at -1 asetaNykyiseen returns false, which leads to a new row.
    kirjaaTiliKohteeseen(tyhja, debetiksi, QStringLiteral("1000"));
    EXPECT_EQ(tyhja.rivit, QStringList{QStringLiteral("debet=1000")}) << "no current row: a new one";
    EXPECT_EQ(debetiksi.sarake, 4);
    EXPECT_EQ(kreditiksi.sarake, 5);
}
