#include "platform/share_by_need.h"

#include <gtest/gtest.h>

namespace {

TEST(ShareByNeed, ShortColumnsTakeWhatTheyNeedAndLongOnesShareTheRest)
{
    struct Tapaus {
        const char* nimi;
        QList<double> tarpeet;
        double leveys;
        QList<double> leveydet;
    };
    const Tapaus tapaukset[] = {
        {"all fit: the even shares", {1, 2, 3}, 12, {4, 4, 4}},
        {"one wide: it gets the rest", {1, 1, 11}, 12, {1, 1, 10}},
        {"all wide: the even shares", {5, 6, 7}, 12, {4, 4, 4}},
        // 1 fits in 12/3, then 4.5 in the 11/2 left; 9 does not fit in the 6.5 left after them.
        {"settled round by round", {1, 4.5, 9}, 12, {1, 4.5, 6.5}},
        // Once the short one has settled, the wide one fits too: the room left is spread over both.
        {"all fit after a round", {0, 2.5}, 4, {0.75, 3.25}},
        {"no columns", {}, 12, {}},
    };
    for (const Tapaus& t : tapaukset) {
        const QList<double> leveydet = platform::shareByNeed(t.tarpeet, t.leveys);
        ASSERT_EQ(leveydet.size(), t.leveydet.size()) << t.nimi;
        for (qsizetype i = 0; i < leveydet.size(); ++i)
            EXPECT_DOUBLE_EQ(leveydet[i], t.leveydet[i]) << t.nimi << " " << i;
    }
}

}  // namespace
