// The purchase-invoice journals by account, by account and cost centre, and the cost-centre
// summary: the sums the bookkeeping program takes, with and without a chart of accounts.
#include "paivakirjat_fixture.h"

namespace {

// Lies inside the 1.1.2024 to 31.1.2024 period that both helpers below ask for, so every invoice
// dated with it is counted.
const QDate tammikuu(2024, 1, 10);

class Tileittain : public PaivakirjaTesti {
protected:
    void SetUp() override
    {
        PaivakirjaTesti::SetUp();
        // These two invoices are the base of every expected sum: 100 + 50 = 150 on account 4000,
        // 24 + 12 = 36 on 2939, and 124 + 62 = 186 on the credit side of 2871.
        ostolasku(QStringLiteral("1"), tammikuu, 100, 24);
        ostolasku(QStringLiteral("2"), tammikuu, 50, 12);
    }

    QStringList tileittain(bool kustannuspaikoittain = false)
    {
        // EXPECT rather than ASSERT, because a googletest ASSERT can only return from a void
        // function; after a failed run the rows are still read and compared.
        EXPECT_TRUE(kirjoitaTilipaivakirja({oletus(), QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"),
                                            QStringLiteral("501"), kustannuspaikoittain}));
        return vertainen();
    }

    // Groups by the posting field named in kentta; the credit side is summed unless debet is true.
    QStringList yhteenveto(const QString& kentta, bool debet = false)
    {
        EXPECT_TRUE(kirjoitaKustannuspaikkayhteenveto(
            {oletus(), QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"), kentta, debet}));
        return vertainen();
    }
};

TEST_F(Tileittain, SumsEachDebitAccountThenEachCreditAccountUnderTheFirstVoucherAndTheEndDate)
{
    tilikartta();
    // An account of the posting that the chart lacks, one that is no number and "****" on both sides.
    lasku(QStringLiteral("3"), tammikuu);
    // The credit "ABC" gets no row since it is no number, yet its debit 4500 does, with a null
    // name because the chart lacks it. The 9 with "****" on both sides adds to no sum.
    viennit(QStringLiteral("3"),
            {{QStringLiteral("4500"), QStringLiteral("ABC"), 3}, {QStringLiteral("****"), QStringLiteral("****"), 9}});
    EXPECT_EQ(tileittain(),
              (QStringList{
                  "501|31.1.2024|<null>|<null>|<null>|Alv-saamiset|<null>|2939|****|36|<null>",
                  "501|31.1.2024|<null>|<null>|<null>|Ostot|<null>|4000|****|150|<null>",
                  "501|31.1.2024|<null>|<null>|<null>|<null>|<null>|4500|****|3|<null>",
                  "501|31.1.2024|<null>|<null>|<null>|Ostovelat|<null>|****|2871|186|<null>",
              }));
}

TEST_F(Tileittain, WithoutAChartTheRowsHaveOnlyTheirAccountAndANegativeSumMovesToTheOtherSide)
{
    lasku(QStringLiteral("3"), tammikuu);
    viennit(QStringLiteral("3"), {{QStringLiteral("4010"), QStringLiteral("****"), -40}});
    // Without the chart, voucher number and date stay null too, although 501 was passed. The -40
    // debited to 4010 becomes a credit of 40 but keeps its place among the debit accounts; its
    // debit is empty, while that of a true credit row is null.
    EXPECT_EQ(tileittain(),
              (QStringList{
                  "<null>|<null>|<null>|<null>|<null>|<null>|<null>|2939|<null>|36|<null>",
                  "<null>|<null>|<null>|<null>|<null>|<null>|<null>|4000|<null>|150|<null>",
                  "<null>|<null>|<null>|<null>|<null>|<null>|<null>||4010|40|<null>",
                  "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|2871|186|<null>",
              }));
}

TEST_F(Tileittain, ByCostCentreSumsEachCentreDebitAndCreditTogether)
{
    tilikartta();
    lasku(QStringLiteral("3"), tammikuu);
    viennit(QStringLiteral("3"),
            {{QStringLiteral("4000"), QStringLiteral("****"), 10, QStringLiteral("KP1")},
             {QStringLiteral("4000"), QStringLiteral("****"), 5, QStringLiteral("KP1")},
             {QStringLiteral("4000"), {}, 7, QStringLiteral("KP2KP2KP2")},
             {QStringLiteral("ABC"), QStringLiteral("****"), 1, QStringLiteral("KP2")}});
    // Rows come in cost-centre order. The two KP1 postings make 10 + 5 = 15, KP2KP2KP2 is cut to
    // six characters, and ABC is kept here, only without a name.
    EXPECT_EQ(tileittain(true),
              (QStringList{
                  "501|31.1.2024|<null>||<null>|Ostovelat|<null>|****|2871|186|<null>",
                  "501|31.1.2024|<null>||<null>|Alv-saamiset|<null>|2939|****|36|<null>",
                  "501|31.1.2024|<null>||<null>|Ostot|<null>|4000|****|150|<null>",
                  "501|31.1.2024|<null>|KP1|<null>|Ostot|<null>|4000|****|15|<null>",
                  "501|31.1.2024|<null>|KP2|<null>|<null>|<null>|ABC|****|1|<null>",
                  "501|31.1.2024|<null>|KP2KP2|<null>|Ostot|<null>|4000|****|7|<null>",
              }));
}

TEST_F(Tileittain, AFirstVoucherNumberBeyondTheColumnFailsTheRunBeforeAnyFileIsTouched)
{
    writeBytes(oletus(), "edellinen");
    const TilipaivakirjanValinnat valinnat{oletus(), QStringLiteral("1.1.2024"), QStringLiteral("31.1.2024"),
                                           QStringLiteral("3000000000"), false};
    // 3000000000 exceeds the 32-bit maximum of 2147483647, hence Visual Basic's error 6, overflow.
    expectVbError(
        6, [&] { kirjoitaTilipaivakirja(valinnat); }, "first voucher number");
    EXPECT_EQ(readBytes(oletus()), QByteArray("edellinen"));
    // Comma and point both work as the decimal mark; the fraction is dropped towards zero, so -3.5
    // gives -3, not -4, and empty text gives 0.
    EXPECT_EQ(ensimmainenTositenumero(QStringLiteral("12,9")), 12);
    EXPECT_EQ(ensimmainenTositenumero(QStringLiteral("-3.5")), -3);
    EXPECT_EQ(ensimmainenTositenumero({}), 0);
}

TEST_F(Tileittain, TheSummarySumsTheChosenSideByTheWholeCostCentre)
{
    lasku(QStringLiteral("3"), tammikuu);
    viennit(QStringLiteral("3"),
            {{QStringLiteral("4000"), QStringLiteral("****"), 10, {}, QStringLiteral("KP123456")},
             {QStringLiteral("4000"), QStringLiteral("****"), 5, {}, QStringLiteral("KP1")},
             {QStringLiteral("****"), QStringLiteral("2871"), 15, {}, QStringLiteral("KP1")},
             {QStringLiteral("****"), QStringLiteral("2871"), 4, QStringLiteral("A"), {}}});
    // %1 is the cost centre and %2 the sum; all other columns stay null.
    const QString osat = QStringLiteral("<null>|<null>|<null>|%1|<null>|<null>|<null>|<null>|<null>|%2|<null>");
    // KP123456 keeps its eight characters here, unlike in the journal by cost centre.
    const QStringList debet{osat.arg("", "186"), osat.arg("KP1", "5"), osat.arg("KP123456", "10")};
    // Postings without a centre in the chosen field share the empty one: 186 + 4 = 190.
    const QStringList kredit{osat.arg("", "190"), osat.arg("KP1", "15")};
    EXPECT_EQ(yhteenveto(QStringLiteral("Ostor kp"), true), debet);
    EXPECT_EQ(yhteenveto(QStringLiteral("Ostor kp")), kredit);
    // The same credits grouped by the other field: the 15 of KP1 has no centre there, so 186 + 15
    // = 201, and the 4 goes to A.
    EXPECT_EQ(yhteenveto(QStringLiteral("Kirjanp kp")), (QStringList{osat.arg("", "201"), osat.arg("A", "4")}));
}

}  // namespace
