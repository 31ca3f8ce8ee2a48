#include "register/korttiasettelu.h"

#include <gtest/gtest.h>

namespace {

QList<bool> sellerMemos()
{
    QList<bool> memo;
    for (int i = 0; i < 37; ++i) memo << (i >= 27 && i <= 31);
    return memo;
}

// The fields that open a column: those at the top.
QList<int> columnStarts(const QList<KentanPaikka>& places)
{
    QList<int> starts;
    for (int i = 0; i < places.size(); ++i)
        if (places[i].nimiYla == korttiasettelu::nimiYla) starts << i;
    return starts;
}

TEST(Korttiasettelu, ColumnsOpenWhereTheWindowsRowsRunOut)
{
    const struct {
        int height;
        QList<int> starts;
    } cases[] = {
        {3990, {0, 5, 11, 17, 23, 27, 29, 31}},
        {3990 + 800, {0, 7, 15, 23, 28, 31}},
    };
    for (const auto& c : cases) EXPECT_EQ(columnStarts(asteleKortti(c.height, sellerMemos())), c.starts) << c.height;
    EXPECT_EQ(kortinRivit(3990), 6);
    EXPECT_EQ(kortinRivit(3990 + 800), 8);
}

TEST(Korttiasettelu, WiderLabelsMoveEveryBoxRightByWhatTheyNeed)
{
    const QList<KentanPaikka> places = asteleKortti(3990, sellerMemos(), 1260 + 300);
    EXPECT_EQ(places[0].laatikkoVasen, 1590 + 300);
    EXPECT_EQ(places[4].laatikkoVasen, 1590 + 300);
    EXPECT_EQ(places[5].nimiVasen, 1590 + 300 + 2775 + 430);
    EXPECT_EQ(places[5].laatikkoVasen, places[5].nimiVasen + (1590 + 300 - 240));
    // Narrower labels keep the design's places.
    EXPECT_EQ(asteleKortti(3990, sellerMemos(), 900)[5].laatikkoVasen, asteleKortti(3990, sellerMemos())[5].laatikkoVasen);
}

TEST(Korttiasettelu, PlacesRepeatTheFirstColumnsSpacing)
{
    const QList<KentanPaikka> places = asteleKortti(3990, sellerMemos());
    // Down the first column 400 twips a field.
    EXPECT_EQ(places[4].nimiYla, 1080 + 4 * 400);
    EXPECT_EQ(places[4].teksti1Yla, 1035 + 4 * 400);
    // The second column starts 430 twips right of the first column's boxes.
    EXPECT_EQ(places[5].nimiVasen, 1590 + 2775 + 430);
    EXPECT_EQ(places[5].laatikkoVasen, places[5].nimiVasen + (1590 - 240));
    EXPECT_EQ(places[5].teksti1Yla, 1035);
    EXPECT_EQ(places[5].teksti2Yla, 1080);
    // A memo takes 1200 twips: Muistio2 stands under Muistio1; the last column holds Muistio5 and
    // the five fields after it.
    EXPECT_EQ(places[28].nimiYla, places[27].nimiYla + 1200);
    EXPECT_EQ(places[28].nimiVasen, places[27].nimiVasen);
    for (int i = 32; i < 37; ++i) EXPECT_EQ(places[i].nimiVasen, places[31].nimiVasen) << i;
    EXPECT_EQ(places[32].nimiYla, places[31].nimiYla + 1200);
}

TEST(Korttiasettelu, TooLowAWindowGivesEveryFieldAColumn)
{
    for (const int height : {1800, 0, -500}) {
        EXPECT_LE(kortinRivit(height), 0) << height;
        const QList<KentanPaikka> places = asteleKortti(height, sellerMemos());
        EXPECT_EQ(columnStarts(places).size(), 37) << height;
        for (int i = 1; i < places.size(); ++i) EXPECT_GT(places[i].nimiVasen, places[i - 1].nimiVasen);
    }
    EXPECT_EQ(kortinRivit(1835), 1);
    EXPECT_EQ(kortinRivit(1834), 0);
}

}  // namespace
