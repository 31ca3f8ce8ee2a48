/*
 * Tests how a mark on an open purchase invoice becomes a recorded payment. The Suoritus tests call
 * laskeSuoritus directly with tables of marks, dates and expected amounts. The Tallennus tests
 * store marked rows in a ledger, run TallennaMaksut or TallennaMaksutLmp and read back the rows,
 * the voucher counter file and the messages. These runs take their input from globals such as
 * gMaksupaiva and gKysyMaksutili, so a test sets them before the call. The later tests let a
 * second workstation, or a write that fails, come in the middle of a run.
 */
#include "ledger/ledger_fixture.h"
#include "support/workstations.h"

#include "core/asetukset.h"
#include "core/tietokanta.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <optional>

namespace {

// The tables depend on where these dates fall: 5.1. lies before the cash date and 11.1. after it,
// and both lie before the due date. Moving either constant changes which rows earn the discount.
const QDate kassapaiva(2024, 1, 10);
const QDate erapaiva(2024, 1, 20);

// The defaults describe an unpaid invoice of 100 with a cash sum of 98, so a discount of 2 up to
// the cash date. A null kassasumma means that no discount is offered.
Maksettava rivi(const QVariant& merkki, double avoinna = 100, double summa = 100, const QVariant& kassasumma = 98.0,
                const QDate& kassa = kassapaiva, const QDate& era = erapaiva)
{
    return {merkki, avoinna, summa, kassasumma, kassa, era};
}

class Tallennus : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        gMaksupaiva = QDate(2024, 1, 5);
        // A run asks for the account through this callback: it leaves the account in gMaksutili
        // and returns true to go on, while false cancels the run.
        gKysyMaksutili = [] {
            gMaksutili = QStringLiteral("1910");
            return true;
        };
    }

    void asetukset(const QByteArray& rivit) { writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), rivit); }

    // The due date follows the fixture's row counter: the first row falls due on 20.1., the second
    // on 21.1. Tests that build the same rows by hand for NaytetytMaksut repeat these dates, so
    // the two must change together. Fields in muut are added after the mark and can set another
    // state or open sum. A counter above 11 would give an invalid January date.
    void merkitty(const char* nimi, const QVariant& merkki, const Kentat& muut = {})
    {
        avoin(QString::fromUtf8(nimi), 100, QDate(2024, 1, 20 + rivit),
              Kentat{{QStringLiteral("Maksuehdotus"), merkki}} + muut);
    }
};

}  // namespace

TEST(Suoritus, TheAmountRulesGiveThePaymentDiscountOverpaymentAndWhatStaysOpen)
{
    const QDate maksupaiva(2024, 1, 5);
    const QDate myohassa(2024, 1, 11);
    struct Tapaus {
        const char* nimi;
        Maksettava rivi;
        QDate paiva;
        Suoritus odotettu;
    };
    // Expected values run payment, discount, overdue interest, sum left open, date, state; "3" is
    // settled and "2" part paid. A mark that is not a number pays what is open less the discount,
    // so 60 open gives 60 - 2 = 58. A typed amount that reaches the cash sum in time settles the
    // invoice: 99 leaves 1 as discount, while 97 is under 98 and leaves 3 open. Anything above the
    // open sum is interest: 150 - 100 = 50. The last two rows fix the edge for a discount of one
    // cent: dropped at 0.40, taken at 0.60.
    const Tapaus tapaukset[] = {
        {"x", rivi("x"), maksupaiva, {98, 2, 0, 0, maksupaiva, "3"}},
        {"x after a part payment", rivi("x", 60), maksupaiva, {58, 2, 0, 0, maksupaiva, "3"}},
        {"v as x", rivi("v"), maksupaiva, {98, 2, 0, 0, maksupaiva, "3"}},
        {"a word as x", rivi("heti"), maksupaiva, {98, 2, 0, 0, maksupaiva, "3"}},
        {"99 takes the rest as discount", rivi("99"), maksupaiva, {99, 1, 0, 0, maksupaiva, "3"}},
        {"98 equal to the cash sum", rivi("98,00"), maksupaiva, {98, 2, 0, 0, maksupaiva, "3"}},
        {"97 below the cash sum", rivi("97"), maksupaiva, {97, 0, 0, 3, maksupaiva, "2"}},
        {"150 pays overdue interest", rivi("150"), maksupaiva, {100, 0, 50, 0, maksupaiva, "3"}},
        {"40 part payment", rivi("40"), maksupaiva, {40, 0, 0, 60, maksupaiva, "2"}},
        // A typed amount is paid in cents: paid and open add up to the invoice.
        {"10,006 pays 10.01", rivi("10,006"), maksupaiva, {10.01, 0, 0, 89.99, maksupaiva, "2"}},
        {"150,004 pays 50.00 interest", rivi("150,004"), maksupaiva, {100, 0, 50, 0, maksupaiva, "3"}},
        {"credit note -50",
         rivi("-50", -100, -100, QVariant(), QDate()),
         maksupaiva,
         {-50, 0, 0, -50, maksupaiva, "2"}},
        {"credit note x", rivi("x", -100, -100, QVariant(), QDate()), maksupaiva, {-100, 0, 0, 0, maksupaiva, "3"}},
        {"x after the cash date", rivi("x"), myohassa, {100, 0, 0, 0, myohassa, "3"}},
        {"99 after the cash date", rivi("99"), myohassa, {99, 0, 0, 1, myohassa, "2"}},
        {"x on the cash date", rivi("x"), kassapaiva, {98, 2, 0, 0, kassapaiva, "3"}},
        {"x without a cash sum", rivi("x", 100, 100, QVariant()), maksupaiva, {100, 0, 0, 0, maksupaiva, "3"}},
        {"0.40 is paid in full", rivi("x", 0.40, 0.40, 0.39), maksupaiva, {0.40, 0, 0, 0, maksupaiva, "3"}},
        {"0.60 takes the discount", rivi("x", 0.60, 0.60, 0.59), maksupaiva, {0.59, 0.01, 0, 0, maksupaiva, "3"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const Suoritus s = laskeSuoritus(t.rivi, Tallennustapa::Maksupaivana, t.paiva);
        // The amounts are compared with EXPECT_DOUBLE_EQ because cent values such as 89.99 have no
        // exact binary form and may differ in the last bits.
        EXPECT_DOUBLE_EQ(s.maksu, t.odotettu.maksu);
        EXPECT_DOUBLE_EQ(s.alennus, t.odotettu.alennus);
        EXPECT_DOUBLE_EQ(s.ylikorko, t.odotettu.ylikorko);
        EXPECT_DOUBLE_EQ(s.avoinna, t.odotettu.avoinna);
        EXPECT_EQ(s.paiva, t.odotettu.paiva);
        EXPECT_EQ(s.tila, t.odotettu.tila);
    }
}

TEST(Suoritus, AfterAPaymentFileTheDateRuleDecidesTheDateAndTheDiscount)
{
    const QDate vertailu(2024, 1, 5);
    const QString kassa = QStringLiteral("kassapäivä");
    const QString era = QStringLiteral("eräpäivä");
    const QString vertailuTapa = QStringLiteral("vertailupäivä");
    struct Tapaus {
        const char* nimi;
        Maksettava rivi;
        QString tapa;
        Suoritus odotettu;
    };
    // The rule picks the date first, and the date then decides the discount. By the cash date, x
    // pays 98 on 10.1., but 97 does not earn the discount and moves to the due date, 20.1. By the
    // due date the cash date has gone by, so x pays 100. A date already behind the reference date
    // is not used: due on 2.1., the invoice is paid on 5.1. On the reference date a typed 99
    // leaves 1 open, although the same mark settles the invoice in the test above.
    const Tapaus tapaukset[] = {
        {"x by the cash date", rivi("x"), kassa, {98, 2, 0, 0, kassapaiva, "3"}},
        {"99 by the cash date", rivi("99"), kassa, {99, 1, 0, 0, kassapaiva, "3"}},
        {"97 by the cash date rule is due later", rivi("97"), kassa, {97, 0, 0, 3, erapaiva, "2"}},
        {"x by the due date takes no discount", rivi("x"), era, {100, 0, 0, 0, erapaiva, "3"}},
        {"x overdue is paid on the reference date",
         rivi("x", 100, 100, 98.0, QDate(2024, 1, 1), QDate(2024, 1, 2)),
         era,
         {100, 0, 0, 0, vertailu, "3"}},
        {"x on the reference date takes the discount", rivi("x"), vertailuTapa, {98, 2, 0, 0, vertailu, "3"}},
        {"99 on the reference date takes none", rivi("99"), vertailuTapa, {99, 0, 0, 1, vertailu, "2"}},
        {"x with a passed cash date",
         rivi("x", 100, 100, 98.0, QDate(2024, 1, 4)),
         kassa,
         {100, 0, 0, 0, erapaiva, "3"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        EXPECT_EQ(laskeSuoritus(t.rivi, Tallennustapa::Maksutiedostosta, vertailu, t.tapa), t.odotettu);
    }
}

TEST_F(Tallennus, TwoRowsShareTheBatchAndTakeVouchersByTheSettings)
{
    struct Tapaus {
        const char* nimi;
        QByteArray asetukset;
        QString tili;
        QStringList tositteet;
    };
    // The two vouchers belong to A and B. Running numbers give 1 and 2, and numbering by batch
    // gives both 1. Without a setting the batch rule applies, and it also replaces running numbers
    // when the account is "****".
    const Tapaus tapaukset[] = {
        {"juoksevasti", "optSuorTosnoJuoksevasti = True\r\n", QStringLiteral("1910"), {"1", "2"}},
        {"maksunipuittain",
         "optSuorTosnoJuoksevasti = False\r\noptSuorTosnoMaksunipuittain = True\r\n",
         QStringLiteral("1910"),
         {"1", "1"}},
        {"ei", "optSuorTosnoEi = True\r\n", QStringLiteral("1910"), {"", ""}},
        {"no keys", "txtNimi = Testi\r\n", QStringLiteral("1910"), {"1", "1"}},
        {"juoksevasti without an account", "optSuorTosnoJuoksevasti = True\r\n", QStringLiteral("****"), {"1", "1"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        // The counter file keeps the last number given, so after the first case it holds 2 and the
        // next case would start from 3 if the file stayed.
        QFile::remove(gYrityksenHakemisto + QStringLiteral("suortosn.oma"));
        rivit = 0;
        asetukset(t.asetukset);
        const QString tili = t.tili;
        // The callback stays in the global after this iteration, so it holds its own copy of the
        // account.
        gKysyMaksutili = [tili] {
            gMaksutili = tili;
            return true;
        };
        merkitty("A", QStringLiteral("x"));
        merkitty("B", QStringLiteral("40"));
        // C has no mark, so the run must leave it untouched, even though it falls due before the
        // others.
        avoin(QStringLiteral("C"), 10, QDate(2024, 1, 1));

        TallennaMaksut();

        // Both payments carry batch 1. A is settled with 100, B keeps 100 - 40 = 60 open, and the
        // mark is cleared from both so that a later run does not pay them again.
        EXPECT_EQ(
            ledger("[Suorituksen tositenumero], Maksueränumero, Maksutili, Tila, Maksuehdotus, Suoritus, Avoinna, "
                   "[Monesko suoritus], [Suorituspäivä]"),
            (QStringList{QStringLiteral("%1|1|%2|3|<null>|100|0|1|5.1.2024").arg(t.tositteet[0], tili),
                         QStringLiteral("%1|1|%2|2|<null>|40|60|1|5.1.2024").arg(t.tositteet[1], tili),
                         QStringLiteral("<null>|<null>|<null>|1|<null>|<null>|10|<null>|<null>")}));
        EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("suortosn.oma")), t.tositteet[1]);
        ASSERT_TRUE(gAvoimetRs);
        // B with its remaining 60 and the unmarked C are still open; A has dropped out.
        EXPECT_EQ(gAvoimetRs->recordCount(), 2) << "the open items are reloaded";
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tallennus, TheVoucherRestartsAtOneAndACancelledAccountRecordsNothing)
{
    asetukset("optSuorTosnoJuoksevasti = True\r\n");
    // The row already carries voucher 7, so the 1 expected at the end shows both that the
    // numbering restarted and that the old number was replaced.
    merkitty("A", QStringLiteral("x"), {{QStringLiteral("Suorituksen tositenumero"), QStringLiteral("7")}});
    gKysyMaksutili = [] { return false; };
    TallennaMaksut();
    // Cancelling must keep the mark too, since the second run below pays the invoice from it.
    EXPECT_EQ(ledger("Tila, Maksuehdotus"), QStringList{"1|x"});

    // The reset asks for confirmation, so the answer has to be ready before the call.
    prompts.answer(ui::vbYes);
    NollaaSuorituksenTositenumero();
    gKysyMaksutili = [] {
        gMaksutili = QStringLiteral("1910");
        return true;
    };
    TallennaMaksut();
    EXPECT_EQ(ledger("Tila, [Suorituksen tositenumero]"), QStringList{"3|1"});
}

TEST_F(Tallennus, ASecondPartPaymentLeavesAHistoryRowBesideTheCurrentRow)
{
    merkitty("A", QStringLiteral("40"));
    TallennaMaksut();
    // The first run cleared the mark, so the remaining 60 needs a new one before it can be paid
    // further.
    ostolaskut::avaaKirjanpito().execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = '20'"));
    gMaksupaiva = QDate(2024, 2, 1);
    TallennaMaksut();
    // The earlier row turns to state 4 and keeps its own payment, batch and date as history. The
    // new row has its own Reskontratunniste but the same Laskuntunniste, and carries the balance
    // on: 60 - 20 = 40.
    EXPECT_EQ(ledger("Reskontratunniste, Laskuntunniste, Tila, [Monesko suoritus], Suoritus, Avoinna, Maksuehdotus, "
                     "Maksueränumero, [Suorituspäivä]"),
              (QStringList{"1|1|4|1|40|60|20|1|5.1.2024", "2|1|2|2|20|40|<null>|2|1.2.2024"}));
}

// Each part-paid row of a run takes the next free ledger-entry id, the ids the run has given
// counted in; one stored by another connection between runs is counted in by the next run.
TEST_F(Tallennus, PartPaidRowsOfARunTakeTheNextFreeIdsEach)
{
    // A and B start with one payment behind them, so paying them again adds a row, while C's first
    // payment is written into its existing row.
    const Kentat osittain{{QStringLiteral("Tila"), QStringLiteral("2")},
                          {QStringLiteral("Monesko suoritus"), QStringLiteral("1")},
                          {QStringLiteral("Avoinna"), 60.0}};
    merkitty("A", QStringLiteral("20"), osittain);
    merkitty("B", QStringLiteral("20"), osittain);
    merkitty("C", QStringLiteral("x"));
    TallennaMaksut();
    // Ids 1 to 3 are in use, so the new rows of A and B get 4 and 5. If the second id were worked
    // out without counting the first, both would get 4.
    EXPECT_EQ(ledger("Reskontratunniste, Tila, [Monesko suoritus]"),
              (QStringList{"1|4|1", "2|4|1", "3|3|1", "4|2|2", "5|2|2"}));
    // The ids are stored as text, and 9 is chosen to catch a comparison as text: "9" sorts after
    // "10", so a search for the highest id by text would give 10 twice. The gap from 6 to 8 is not
    // filled.
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("INSERT INTO Ostolaskut (Reskontratunniste, Tila) VALUES ('9', '3')"));
    ostolaskut::avaaKirjanpito().execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = '10' WHERE Tila = '2'"));
    TallennaMaksut();
    // Only the new current rows end in state 2; the rows they continue, 4 and 5, have become
    // history.
    EXPECT_EQ(ledger("Reskontratunniste, Tila")
                  .filter(QRegularExpression(QStringLiteral("\\|2$"))),
              (QStringList{"10|2", "11|2"}));
}

TEST_F(Tallennus, AfterAPaymentFileOnlyTheGivenRowsAreRecorded)
{
    merkitty("A", QStringLiteral("x"));
    merkitty("B", QStringLiteral("x"));
    gMaksupaivaTapa = QStringLiteral("vertailupäivä");
    // The list is keyed by Reskontratunniste, so "2" is B. A keeps its mark and stays open because
    // the list does not name it.
    TallennaMaksutLmp(
        QStringLiteral("5.1.2024"),
        NaytetytMaksut{{QStringLiteral("2"), rivi(QStringLiteral("x"), 100, 100, {}, {}, QDate(2024, 1, 21))}});
    EXPECT_EQ(ledger("Tila, Maksuehdotus, [Suorituspäivä]"), (QStringList{"1|x|<null>", "3|<null>|5.1.2024"}));
    // Without a list the run takes what is marked in the ledger, which is now only A, and gives it
    // the next batch number.
    TallennaMaksutLmp(QStringLiteral("6.1.2024"));
    EXPECT_EQ(ledger("Tila, Maksuehdotus, [Suorituspäivä], Maksueränumero"),
              (QStringList{"3|<null>|6.1.2024|2", "3|<null>|5.1.2024|1"}));
}

// The file pays an invoice that another workstation recorded as paid meanwhile: it is no longer
// open, so the walk never meets it, yet it must be named with the changed ones for the user to
// check, as the bank pays it a second time.
TEST_F(Tallennus, APaymentOfTheFilePaidSinceIsNamedWithTheChangedOnes)
{
    merkitty("A", QStringLiteral("x"));
    merkitty("B", QStringLiteral("x"));
    // The list holds both invoices as they stood when the file was made; the update below then
    // settles B behind its back.
    const NaytetytMaksut tiedostossa{
        {QStringLiteral("1"), rivi(QStringLiteral("x"), 100, 100, {}, {}, QDate(2024, 1, 20))},
        {QStringLiteral("2"), rivi(QStringLiteral("x"), 100, 100, {}, {}, QDate(2024, 1, 21))}};
    ostolaskut::avaaKirjanpito().execute(QStringLiteral(
        "UPDATE Ostolaskut SET Tila = '3', Avoinna = 0, Maksuehdotus = NULL WHERE Reskontratunniste = '2'"));
    gMaksupaivaTapa = QStringLiteral("vertailupäivä");
    prompts.answer(ui::vbOK);
    TallennaMaksutLmp(QStringLiteral("5.1.2024"), tiedostossa);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Näiden laskujen maksuja ei tallennettu, koska laskuja on muutettu tällä "
                                         "välin toisessa ikkunassa tai toisella työasemalla:\n\nB\n\nTarkista "
                                         "laskut ja tallenna niiden maksut tarvittaessa käsin.")});
    // B keeps an empty payment date: the run reports the invoice but writes nothing to it.
    EXPECT_EQ(ledger("Tila, [Suorituspäivä]"), (QStringList{"3|5.1.2024", "3|<null>"}));
}

// Two workstations record the marked payments at once, twice, meeting before each payment so
// that both have read it before either records it. Each payment is recorded once, by one of them,
// with a voucher number of its own, and each batch number is one workstation's run; the part
// payment of 40 on the invoice of 124 leaves 84 open, which the second runs pay.
TEST_F(Tallennus, TwoWorkstationsRecordingAtOnceRecordEachPaymentOnce)
{
    asetukset("optSuorTosnoJuoksevasti = True\r\n");
    for (const char* nimi : {"A", "B", "C", "D"}) merkitty(nimi, QStringLiteral("x"));
    merkitty("Osa", QStringLiteral("40"), {{QStringLiteral("Summa"), 124.0}, {QStringLiteral("Avoinna"), 124.0}});
    // Jatko has one payment behind it, so two workstations also compete over adding a follow-up
    // row, not just over updating an existing one.
    merkitty("Jatko", QStringLiteral("20"),
             {{QStringLiteral("Tila"), QStringLiteral("2")},
              {QStringLiteral("Monesko suoritus"), QStringLiteral("1")},
              {QStringLiteral("Suoritus"), 40.0},
              {QStringLiteral("Avoinna"), 60.0}});
    for (int ajo = 1; ajo <= 2; ++ajo) {
        SCOPED_TRACE(ajo);
        StartedWorkstation toinen;
        // The hook is set before the other workstation starts because that run meets through it as
        // well; its own code has no call to meet.
        asetaEnnenMaksunTallennusta([&toinen] { toinen.meet(); });
        toinen.start([this] {
            // The other run pays from 1911 instead of 1910, so the account on a row tells which
            // workstation recorded it.
            gKysyMaksutili = [] {
                gMaksutili = QStringLiteral("1911");
                return true;
            };
            TallennaMaksut();
            return prompts.problems.isEmpty() && prompts.messages.isEmpty();
        });
        TallennaMaksut();
        ASSERT_TRUE(toinen.endedWell());
        // The hook refers to toinen, which ends with this iteration, so it is removed once the
        // other run has finished.
        asetaEnnenMaksunTallennusta({});
        // Marks the balances left by the first round, 84 for Osa and 40 for Jatko. After the
        // second round no row is in state 2 and this changes nothing.
        ostolaskut::avaaKirjanpito().execute(
            QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE Tila = '2'"));
    }

    EXPECT_EQ(databaseRows(gOstoreskontraKanta,
                           QStringLiteral("SELECT [Myyjän nimi], Tila, [Monesko suoritus], Suoritus, Avoinna FROM "
                                          "Ostolaskut ORDER BY Val(Laskuntunniste), Val([Monesko suoritus])")),
              (QStringList{"A|3|1|100|0", "B|3|1|100|0", "C|3|1|100|0", "D|3|1|100|0", "Osa|4|1|40|84", "Osa|3|2|84|0",
                           "Jatko|4|1|40|60", "Jatko|4|2|20|40", "Jatko|3|3|40|0"}));
    // Six payments in the first round and two in the second make eight vouchers. A number given
    // twice or skipped would break the sequence.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta,
                           QStringLiteral("SELECT [Suorituksen tositenumero] FROM Ostolaskut WHERE [Suorituksen "
                                          "tositenumero] <> '' ORDER BY Val([Suorituksen tositenumero])")),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("suortosn.oma")), QStringLiteral("8"));
    QStringList erat;
    // A batch used by both workstations comes back once for each account, for example 1|1910 and
    // 1|1911. The list then holds 1 twice and is longer than the set made from it.
    for (const QString& era : databaseRows(
             gOstoreskontraKanta,
             QStringLiteral("SELECT DISTINCT Maksueränumero, Maksutili FROM Ostolaskut WHERE Maksueränumero <> ''")))
        erat << era.section(u'|', 0, 0);
    EXPECT_EQ(erat.size(), QSet<QString>(erat.cbegin(), erat.cend()).size()) << erat.join(u',').toStdString();
}

// Another workstation deletes invoice B of a run of A, B and C: while the run records A, or after
// the walk has read B. With or without a list, B is passed over and named with the changed ones,
// and A and C are recorded.
TEST_F(Tallennus, AnInvoiceDeletedElsewhereDuringTheRunIsNamedAndTheOthersAreRecorded)
{
    struct Ajo {
        const char* nimi;
        bool listalta;
        std::function<void(const std::optional<NaytetytMaksut>&)> tallenna;
    };
    const Ajo ajot[] = {
        {"without a list", false, [](const std::optional<NaytetytMaksut>&) { TallennaMaksut(); }},
        {"from the screen list", true, [](const std::optional<NaytetytMaksut>& n) { TallennaMaksut(n); }},
        {"after a payment file", true,
         [](const std::optional<NaytetytMaksut>& n) { TallennaMaksutLmp(QStringLiteral("5.1.2024"), n); }},
    };
    struct Hetki {
        const char* nimi;
        int kohtaamisia;  // the meetings before the other workstation deletes B
    };
    // A takes meetings 1 and 2, and B takes 3 and 4. Deleting after the first hits while A is
    // still to be recorded; deleting after the third hits between reading B and recording it.
    const Hetki hetket[] = {{"while A is recorded", 1}, {"after the walk read B", 3}};
    gMaksupaivaTapa = QStringLiteral("vertailupäivä");
    for (const Ajo& t : ajot) {
        for (const Hetki& h : hetket) {
            SCOPED_TRACE(std::string(t.nimi) + ", " + h.nimi);
            ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
            // Starting the rows over gives B the id 2 in each case, which the deletion below
            // relies on.
            rivit = 0;
            prompts.messages.clear();
            for (const char* nimi : {"A", "B", "C"}) merkitty(nimi, QStringLiteral("x"));
            std::optional<NaytetytMaksut> naytetyt;
            // The list is collected while B still exists, so it names an invoice that is gone when
            // its turn comes. Without a list naytetyt stays empty, and the run has only the ledger
            // to go by.
            if (t.listalta) {
                NaytaAvoimetLaskut();
                ASSERT_TRUE(RsMaksettavat(&naytetyt.emplace()));
            }
            StartedWorkstation toinen;
            // Two meetings before each payment: the run goes on once the other workstation has
            // deleted B after the meeting the case names.
            asetaEnnenMaksunTallennusta([&toinen] {
                toinen.meet();
                toinen.meet();
            });
            const int kohtaamisia = h.kohtaamisia;
            toinen.start([&toinen, kohtaamisia] {
                for (int i = 0; i < kohtaamisia; ++i) toinen.meet();
                jet::Database kanta = ostolaskut::avaaKirjanpito();
                ostolaskut::poistaLasku(kanta, QStringLiteral("2"));
                return true;
            });
            t.tallenna(naytetyt);
            ASSERT_TRUE(toinen.endedWell());
            asetaEnnenMaksunTallennusta({});

            // B must not come back: a payment written for the deleted invoice would show here as a
            // third row.
            EXPECT_EQ(ledger("[Myyjän nimi], Tila, Maksuehdotus"), (QStringList{"A|3|<null>", "C|3|<null>"}));
            EXPECT_EQ(prompts.messageTexts(),
                      QStringList{QStringLiteral(
                          "Näiden laskujen maksuja ei tallennettu, koska laskuja on muutettu tällä välin toisessa "
                          "ikkunassa tai toisella työasemalla:\n\nB\n\nTarkista laskut ja tallenna niiden maksut "
                          "tarvittaessa käsin.")});
        }
    }
}

// Another workstation's next run reads the counter to number its payments: a payment whose counter
// was not written would share its voucher.
TEST_F(Tallennus, APaymentWhoseVoucherCounterCannotBeWrittenIsNotRecorded)
{
    expectProblemReports();
    merkitty("A", QStringLiteral("x"));
    // A directory with the counter's name makes writing the file fail, since a directory cannot be
    // opened as a file for writing.
    ASSERT_TRUE(QDir(gYrityksenHakemisto).mkdir(suorituksenTositelaskuri));

    TallennaMaksut();

    EXPECT_EQ(prompts.problems.size(), 1);
    // The invoice stays open with its mark, so it can still be paid by a later run.
    EXPECT_EQ(ledger("Tila, Maksuehdotus, [Suorituksen tositenumero]"), QStringList{"1|x|<null>"});
}

TEST_F(Tallennus, AFailureInsideARowLeavesThatInvoiceAsItWasAndKeepsTheRowsBefore)
{
    expectProblemReports();
    asetukset("optSuorTosnoMaksunipuittain = True\r\n");
    merkitty("A", QStringLiteral("x"));
    // B is part paid, so its payment takes two steps: turning the old row into history and adding
    // a new one. The failure has to undo both.
    merkitty("B", QStringLiteral("20"),
             {{QStringLiteral("Tila"), QStringLiteral("2")},
              {QStringLiteral("Monesko suoritus"), QStringLiteral("1")},
              {QStringLiteral("Avoinna"), 60.0}});
    // The second payment of the run would repeat the run's voucher number, which this ledger refuses.
    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("CREATE UNIQUE INDEX Tositeyksi ON Ostolaskut ([Suorituksen tositenumero])"));

    TallennaMaksut();

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("TallennaMaksut")));
    // A is recorded with voucher 1 and stays so. B would repeat that 1 and is refused, and it must
    // return to state 2 with 60 open: left in state 4 without a follow-up row, the balance would
    // no longer be on any open row.
    EXPECT_EQ(ledger("Reskontratunniste, Tila, Maksuehdotus, Avoinna, [Monesko suoritus]"),
              (QStringList{"1|3|<null>|0|1", "2|2|20|60|1"}));
}
