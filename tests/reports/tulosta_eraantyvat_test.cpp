// The due-date, cash-discount, seller and goods reports on small ledgers.
#include "reports/tulosta.h"

#include "raportit_fixture.h"
#include "support/workstations.h"

#include <numeric>

namespace {

// There is no common ledger here: each test adds just the invoices it needs, so its dates and sums
// can be read beside the expected rows.
class Eraantyvat : public RaporttiTesti {
protected:
    // An open invoice of the voucher, due on the date, with its cash discount when given.
    void avoinLasku(const QString& tosite, double summa, const QDateTime& erapaiva,
                    const std::optional<QDateTime>& kassapaiva = std::nullopt, const Kentat& muut = {})
    {
        // Whole sum open and dated 1.5.2023 unless the test says otherwise. The invoice number and
        // the seller name are derived from the voucher, which keeps them different from invoice to
        // invoice.
        Kentat kentat{{QStringLiteral("Tila"), QStringLiteral("1")},
                      {QStringLiteral("Tositenumero"), tosite},
                      {QStringLiteral("Laskunnumero"), QStringLiteral("L") + tosite},
                      {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä ") + tosite},
                      {QStringLiteral("Laskun pvm"), pv(1, 5)},
                      {QStringLiteral("Summa"), summa},
                      {QStringLiteral("Avoinna"), summa},
                      {QStringLiteral("Eräpäivä"), erapaiva}};
        // The discount fields are added only when a last day is given, so an invoice without one
        // shows empty discount columns. The discount is a fixed 20: a sum of 1000 gets the cash
        // sum 980.
        if (kassapaiva)
            kentat << qMakePair(QStringLiteral("Kassapäivä"), QVariant(*kassapaiva))
                   << qMakePair(QStringLiteral("Kassasumma"), QVariant(summa - 20));
        lasku(kentat + muut);
    }
};

TEST_F(Eraantyvat, DueByTheDateOrWithAValidDiscountAndOverdueDays)
{
    avoinLasku(QStringLiteral("1"), 100, pv(5, 6));
    avoinLasku(QStringLiteral("2"), 200, pv(30, 6), pv(12, 6));
    avoinLasku(QStringLiteral("3"), 300, pv(30, 6));
    // On 10.6. voucher 1 is 5 days late. Voucher 2 is due only in 20 days but comes along because
    // its discount can be used for 2 more days. Voucher 3 has the same due date and no discount,
    // so it stays out.
    tulosta::eraantymispaiva(QStringLiteral("ruutu"), QDate(2023, 6, 10));
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{"1", "2"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Aikaa")), (QStringList{"-5", "20"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Kassapäiviä")), (QStringList{"", "2"}));

    // An invoice counts as overdue already on its due date, with 0 days late. Voucher 1 falls due
    // on 5.6., the very day asked for.
    tulosta::eraantyneetLaskut(QStringLiteral("ruutu"), QDate(2023, 6, 5));
    EXPECT_EQ(ruudulla(QStringLiteral("Myöhässä")), QStringList{"0"});
}

TEST_F(Eraantyvat, DailySumsWithAndWithoutTheEmptyDays)
{
    // Due before the period starts on 5.6., so this invoice goes into the row Erääntynyt ahead of
    // the days.
    avoinLasku(QStringLiteral("1"), 100, pv(1, 6));
    avoinLasku(QStringLiteral("2"), 200, pv(6, 6));
    avoinLasku(QStringLiteral("3"), 50, pv(8, 6));
    // Cancels voucher 3 of the same day. The day then has two invoices and the sum 0, which tells
    // a day without invoices from a day without a sum.
    avoinLasku(QStringLiteral("4"), -50, pv(8, 6));
    avoinLasku(QStringLiteral("5"), 30, pv(11, 6));
    jakso(QDate(2023, 6, 5), QDate(2023, 6, 11), QStringLiteral("Viikko"));
    tulosta::paivanSummat(QStringLiteral("ruutu"), true);
    EXPECT_EQ(ruudulla(QStringLiteral("Päivä")),
              (QStringList{"Erääntynyt", "5.6.2023", "6.6.2023", "7.6.2023", "8.6.2023", "9.6.2023", "10.6.2023",
                           "11.6.2023"}));
    // 8.6. counts 2 invoices in spite of its sum 0, while 5.6. and 7.6. have none and still get a
    // row because empty days were asked for.
    EXPECT_EQ(ruudulla(QStringLiteral("Kpl")).mid(0, 5), (QStringList{"1 kpl", "0 kpl", "1 kpl", "0 kpl", "2 kpl"}));
    tulosta::paivanSummat(QStringLiteral("ruutu"), false);
    // 8.6. sums to 0 and is left out.
    EXPECT_EQ(ruudulla(QStringLiteral("Päivä")), (QStringList{"Erääntynyt", "6.6.2023", "11.6.2023"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Summa")), (QStringList{"100", "200", "30"}));
}

TEST_F(Eraantyvat, WeekBlocksRunMondayToSunday)
{
    avoinLasku(QStringLiteral("1"), 100, pv(12, 6));
    avoinLasku(QStringLiteral("2"), 200, pv(21, 6));
    // 7.6.2023 and 21.6.2023 are Wednesdays, so the first and the last block are cut to the period
    // and only the middle one is a full week. The 200 due on the last day belongs to the last
    // block.
    jakso(QDate(2023, 6, 7), QDate(2023, 6, 21));
    tulosta::viikonSummat(QStringLiteral("ruutu"));
    EXPECT_EQ(ruudulla(QStringLiteral("Jakso")),
              (QStringList{"Erääntynyt", "7.6.2023 ... 11.6.2023", "12.6.2023 ... 18.6.2023",
                           "19.6.2023 ... 21.6.2023"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Summa")), (QStringList{"0", "0", "100", "200"}));
    // A period that is exactly one week gives one block, with no empty block after its Sunday. The
    // row Erääntynyt comes first here too.
    jakso(QDate(2023, 6, 5), QDate(2023, 6, 11));
    tulosta::viikonSummat(QStringLiteral("ruutu"));
    EXPECT_EQ(ruudulla(QStringLiteral("Jakso")), (QStringList{"Erääntynyt", "5.6.2023 ... 11.6.2023"}));
}

TEST_F(Eraantyvat, TheOneDayListPrintsABlockForEachDayWithInvoices)
{
    avoinLasku(QStringLiteral("1"), 100, pv(1, 5));
    avoinLasku(QStringLiteral("2"), 200, pv(3, 5));
    jakso(QDate(2023, 5, 1), QDate(2023, 5, 3), QStringLiteral("Erääntyvät toukokuussa"));
    tulosta::paivanLaskutPaperille();
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("maanantaina 1.5.2023 erääntyvät laskut")));
    EXPECT_TRUE(tekstit.contains(QStringLiteral("keskiviikkona 3.5.2023 erääntyvät laskut")));
    // The texts are joined so that the date is searched for inside each of them. The list's own
    // contains would match only a text that equals the date.
    EXPECT_FALSE(tekstit.join(u'|').contains(QStringLiteral("2.5.2023")));

    // A period without invoices still prints a job, which holds nothing but the title.
    jakso(QDate(2023, 7, 1), QDate(2023, 7, 3), QStringLiteral("Heinäkuu"));
    tulosta::paivanLaskutPaperille();
    EXPECT_EQ(printers.lastJob().texts(), QStringList{QStringLiteral("Heinäkuu")});
}

TEST_F(Eraantyvat, CashDiscountsUpToTheirLastDayAndTheSellersOpenInvoices)
{
    // The seller number has an apostrophe, which would end a text literal early if it were put
    // into a query as it stands. The reports must find both invoices with it.
    avoinLasku(QStringLiteral("1"), 1000, pv(30, 6), pv(12, 6), {{QStringLiteral("Myyjän nro"), QStringLiteral("7'A")}});
    avoinLasku(QStringLiteral("2"), 500, pv(30, 6), std::nullopt, {{QStringLiteral("Myyjän nro"), QStringLiteral("7'A")}});
    // The last discount day is included: on 12.6. there are 0 days left and the invoice is listed.
    // A day later the list is empty and the user gets a message instead.
    tulosta::kassaAlennukset(QStringLiteral("ruutu"), QDate(2023, 6, 12));
    EXPECT_EQ(ruudulla(QStringLiteral("Kassapäiviä")), QStringList{"0"});
    tulosta::kassaAlennukset(QStringLiteral("ruutu"), QDate(2023, 6, 13));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei tulostettavia rivejä.")});

    // Both open invoices of the seller are listed, with or without a discount. Counted from 10.6.,
    // the due date 30.6. is 20 days away and the discount day 12.6. is 2 days away.
    tulosta::myyjanAvoimetLaskut(QStringLiteral("ruutu"), {QStringLiteral("7'A"), QStringLiteral("A")},
                                 QStringLiteral("10.6.2023"));
    EXPECT_EQ(ruudulla(QStringLiteral("Kassa-ale")), (QStringList{"20", ""}));
    EXPECT_EQ(ruudulla(QStringLiteral("Kassapäiviä")), (QStringList{"2", ""}));
    EXPECT_EQ(ruudulla(QStringLiteral("Aikaa")), (QStringList{"20", "20"}));
}

TEST_F(Eraantyvat, PurchasesFromASellerListEachInvoiceOnceWithItsLastPayment)
{
    toukokuu();
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    // Puts every invoice of the May ledger under one seller, so that the report has all of them to
    // list.
    kanta.execute(QStringLiteral("UPDATE Ostolaskut SET [Myyjän nro] = '5'"));
    tulosta::ostotMyyjalta(QStringLiteral("ruutu"), {QStringLiteral("5"), QStringLiteral("Viisi")},
                           QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"));
    // An invoice paid in parts has several rows in the ledger but appears once here, with the date
    // of its last payment. Unpaid invoices leave the date empty, and an invoice without a voucher
    // number comes first.
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{"", "9", "10", "11"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Suorituspäivä")), (QStringList{"", "", "20.5.2023", "20.5.2023"}));
}

TEST_F(Eraantyvat, GoodsArePartOfTheDescriptionWithTheWildcardsAndAnApostrophe)
{
    const QStringList kuvaukset{"Tietokone", "kahvi", "koneet ja laitteet", "O'Brienin kone", "Ko*e"};
    // Voucher numbers run down from 10 while the rows are added, so voucher order is the reverse
    // of the order of adding and the two sort orders give different lists.
    for (int i = 0; i < kuvaukset.size(); ++i)
        rivi(QStringLiteral("1"), QString::number(10 - i), pv(2, 5), 10,
             {{QStringLiteral("Tavaran selostus"), kuvaukset[i]}});
    const auto tavarat = [this](const QString& t, const QString& jarjestys = QStringLiteral("(oletus)")) {
        tulosta::tavaraostot(QStringLiteral("ruutu"),
                             {QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"), t, jarjestys, QStringLiteral("T")});
        return ruudulla(QStringLiteral("Tavaran selostus"));
    };
    // The word is found at the start, in the middle or at the end of a description. Ko*e is not
    // found: a star stored in the data is plain text and stands for no other letters.
    EXPECT_EQ(tavarat(QStringLiteral("kone")),
              (QStringList{"Tietokone", "koneet ja laitteet", "O'Brienin kone"}));
    // Vouchers 7, 8 and 10 in number order. Sorted as text, 10 would come first.
    EXPECT_EQ(tavarat(QStringLiteral("kone"), QStringLiteral("Tositenumero")),
              (QStringList{"O'Brienin kone", "koneet ja laitteet", "Tietokone"}));
    EXPECT_EQ(tavarat(QStringLiteral("'Brien")), QStringList{"O'Brienin kone"});
    // In the search word a question mark stands for one letter, here the a of kahvi.
    EXPECT_EQ(tavarat(QStringLiteral("k?hvi")), QStringList{"kahvi"});
}

// Two workstations list the overdue invoices of one ledger, each as of its own day: each list holds
// its own invoices and total, and the list on one screen stays as it was while the other is made.
TEST_F(Eraantyvat, OnTwoWorkstationsEachOverdueListHoldsItsOwnInvoicesAndTotal)
{
    avoinLasku(QStringLiteral("1"), 5000, pv(1, 6));
    avoinLasku(QStringLiteral("2"), 7000, pv(5, 6));
    avoinLasku(QStringLiteral("3"), 3000, pv(9, 6));
    // Adds up the amounts shown on the screen, so a row that came from the other workstation's
    // list would show in the total as well.
    const auto yhteensa = [] {
        const QStringList avoinna = ruudulla(QStringLiteral("Avoinna"));
        return std::accumulate(avoinna.begin(), avoinna.end(), 0.0,
                               [](double summa, const QString& arvo) { return summa + arvo.toDouble(); });
    };
    StartedWorkstation toinen;
    // The other side waits at its first meeting until this side has its list on screen, and
    // reports its second meeting only when its own list is made and checked. Both sides must meet
    // equally many times and in this order.
    toinen.start([&] {
        toinen.meet();
        tulosta::eraantyneetLaskut(QStringLiteral("ruutu"), QDate(2023, 6, 10));
        const bool omat = ruudulla(QStringLiteral("Tositenumero")) == QStringList{"1", "2", "3"} && yhteensa() == 15000;
        toinen.meet();
        return omat;
    });
    tulosta::eraantyneetLaskut(QStringLiteral("ruutu"), QDate(2023, 6, 2));
    // The other workstation makes its list now.
    toinen.meet();
    toinen.meet();
    // Checked only after the other list is finished. As of 2.6. just voucher 1 is overdue, 5000,
    // while the other side, as of 10.6., has 5000 + 7000 + 3000 = 15000.
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), QStringList{"1"});
    EXPECT_EQ(yhteensa(), 5000);
    EXPECT_TRUE(toinen.endedWell());
}

}  // namespace
