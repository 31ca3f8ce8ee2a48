// Seller statistics: which sellers and invoices the lists take, their order, the page layout of
// the invoice lists on the recording printer, the balances on screen, and the column-fitting print.
#include "reports/myyjatilastot.h"

#include "common/frmruudulle.h"
#include "platform/jet/database.h"
#include "platform/print/recording.h"
#include "raportit_fixture.h"
#include "register/koastuote.h"
#include "reports/frmmyyjatilastonjakso.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>

namespace {

class SaraanMahtuen : public TestEnv {
protected:
    // The recording system is a member, so the framework makes a new one for each test and
    // lastJob() starts from no jobs.
    print::RecordingSystem printers;
};

TEST_F(SaraanMahtuen, CutsTheTextToTheWidthAndStaysOnTheLine)
{
    // print::current() gives the printer of the recording system above, so the scale mode set here
    // is the one the printing calls below measure with.
    print::Printer& p = print::current();
    p.setScaleMode(print::vbPoints);  // 10 points: 5 points a character
    // Width is counted in the printer's scale mode, here points: 26 / 5 gives 5.2, so five whole
    // characters fit and "abcde" is left of the eight.
    TulostaSaraanMahtuen(QStringLiteral("abcdefgh"), 26.f);
    // A null value must leave no text at all; the list compared below has two texts for the three
    // calls.
    TulostaSaraanMahtuen(QVariant(), 10.f);
    // A number is printed as text with the decimal comma: "12,5" takes 20 of the 100 points, so
    // nothing is cut.
    TulostaSaraanMahtuen(12.5, 100.f);
    p.endDoc();
    EXPECT_EQ(printers.lastJob().texts(), (QStringList{QStringLiteral("abcde"), QStringLiteral("12,5")}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(SaraanMahtuen, FailureEndsTheJobAndIsReportedWithTheValue)
{
    expectProblemReports();
    // Declared inside the test, this system stands in front of the fixture's one, so the call
    // below prints to its printer and fails there.
    print::RecordingSystem rikki{{print::RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false}}};
    TulostaSaraanMahtuen(QStringLiteral("abc"), 2.5f);
    // ASSERT and not EXPECT, as the lines below index the first report.
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen")));
    // The report names each argument with its value. The width 2.5 is exact as a float, so it
    // shows as 2,5 with no stray decimals.
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("arvo=abc,leveys=2,5")));
    // The job must be given up and not left open, or later printing would go on in the half-made
    // job.
    EXPECT_TRUE(print::current().cancelled());
}

// A company (its folder name holds an apostrophe) with a seller register of three cards whose
// number order, text order of the numbers and name order all differ, and the ledger of May 2023.
class MyyjaTilastot : public RaporttiTesti {
protected:
    void SetUp() override
    {
        // The base sets up the company first; the register file and its cards are made on top of
        // it, before a test adds invoices.
        RaporttiTesti::SetUp();
        luoKortistotiedosto(Myyjakortisto());
        // The three orders: by number 999, 1001, 2000; by the numbers as text 1001, 2000, 999; by
        // name bertta, Zeta, Ähky. The cards are stored in plain number order, so a list that
        // skips its sorting shows up in both orders tested.
        kortti(QStringLiteral("999"), QStringLiteral("Ähky Oy"));
        kortti(QStringLiteral("1001"), QStringLiteral("Zeta Oy"));
        kortti(QStringLiteral("2000"), QStringLiteral("bertta"));
    }

    static void kortti(const QString& numero, const QString& nimi)
    {
        // Opened anew for each card, so a test can add cards after SetUp without keeping a
        // connection of its own.
        jet::Database kanta = jet::Database::open(Myyjakortisto());
        kanta.execute(QStringLiteral("INSERT INTO Myyjät (Numero, Nimi) VALUES (?, ?)"), {numero, nimi});
    }

    // Adds one invoice due 14 days after its date. Its number comes from the day alone, so two
    // invoices of the same day share it: day 2 gives L2 whatever the month or the seller.
    void ostolasku(const QString& myyja, const QString& tila, int paiva, double summa, double avoinna,
                   const QString& tavara = QStringLiteral("Tavara"), int kuukausi = 5)
    {
        lasku({{QStringLiteral("Myyjän nro"), myyja},
               {QStringLiteral("Tila"), tila},
               {QStringLiteral("Laskun pvm"), pv(paiva, kuukausi)},
               {QStringLiteral("Eräpäivä"), pv(paiva, kuukausi).addDays(14)},
               {QStringLiteral("Summa"), summa},
               {QStringLiteral("Avoinna"), avoinna},
               {QStringLiteral("Tavaran selostus"), tavara},
               {QStringLiteral("Laskunnumero"), QStringLiteral("L%1").arg(paiva)}});
    }

    // Every seller with an invoice of May, and what must stay out: a history row, an invoice of
    // June and one whose seller has no card.
    void toukokuu()
    {
        // What May must add up to: seller 999 has 100 + 0.50 invoiced and 0 open, 1001 has 80 and
        // 30, 2000 has 40 and 40, together 220.50 and 70.
        ostolasku(QStringLiteral("999"), QStringLiteral("3"), 2, 100, 0);
        ostolasku(QStringLiteral("999"), QStringLiteral("1"), 3, 0.5, 0);
        // The history row. Counted by mistake, it would lift the seller's sum from 100.50 to
        // 200.50 and make the seller an open one with 60.
        ostolasku(QStringLiteral("999"), QStringLiteral("4"), 2, 100, 60);
        ostolasku(QStringLiteral("1001"), QStringLiteral("2"), 4, 80, 30);
        // Dated 5 June: outside the lists of May, but part of the balances on screen, which know
        // no period.
        ostolasku(QStringLiteral("1001"), QStringLiteral("1"), 5, 20, 20, QStringLiteral("Kesäkuu"), 6);
        ostolasku(QStringLiteral("2000"), QStringLiteral("1"), 6, 40, 40);
        // No card has the number 555; the amount of 1000 is large enough to show in any total it
        // slips into.
        ostolasku(QStringLiteral("555"), QStringLiteral("1"), 7, 1000, 1000);
    }

    // The dates are given as the text a user would type, and the fourth value is the title printed
    // on the page.
    static myyjatilastot::Laskulista toukokuunLista(bool avoimet, bool nimijarjestys)
    {
        return {avoimet, QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"), QStringLiteral("Toukokuu"),
                nimijarjestys};
    }

    // The seller headings of the job, in the order printed.
    QStringList myyjat() const
    {
        QStringList otsikot;
        for (const print::RecordedPage& sivu : printers.lastJob().pages)
            for (const print::RecordedOp& op : sivu.ops)
                if (op.kind == print::RecordedOp::Text && op.font.size == 12) otsikot << op.text;
        return otsikot;
    }

    // The text ops of the job's line holding the text.
    QStringList rivi(const QString& teksti) const
    {
        // Looks at the first page of the last job only, so it suits lists that fit on one page.
        const print::RecordedPage& sivu = printers.lastJob().pages.constFirst();
        const std::optional<print::RecordedOp> kohta = sivu.findText(teksti);
        QStringList tekstit;
        if (!kohta) return tekstit;
        // Texts belong to one line when their heights differ by less than 0.01. They come in the
        // order they were drawn, so a comparison also fixes the order of the columns. A text that
        // isn't found gives an empty list.
        for (const print::RecordedOp& op : sivu.ops)
            if (op.kind == print::RecordedOp::Text && std::abs(op.y - kohta->y) < 0.01) tekstit << op.text;
        return tekstit;
    }
};

TEST_F(MyyjaTilastot, SellersComeInTheOrderChosenAndOnlyWithACardAndAnInvoiceOfThePeriod)
{
    toukokuu();
    // Number order here means the text order of the numbers, 1001 before 999. Name order
    // disregards case, with bertta before Zeta, and puts Ä after Z. In the open list seller 999
    // drops out: its invoices of May have nothing open, and the 60 stands on a history row.
    const struct {
        bool avoimet;
        bool nimijarjestys;
        QStringList myyjat;
    } tapaukset[] = {
        {false, false, {QStringLiteral("Zeta Oy  1001"), QStringLiteral("bertta  2000"), QStringLiteral("Ähky Oy  999")}},
        {false, true, {QStringLiteral("bertta  2000"), QStringLiteral("Zeta Oy  1001"), QStringLiteral("Ähky Oy  999")}},
        {true, false, {QStringLiteral("Zeta Oy  1001"), QStringLiteral("bertta  2000")}},
    };
    for (const auto& t : tapaukset) {
        // Each call prints a job of its own, so lastJob() is the one for this case.
        myyjatilastot::tulostaLaskut(toukokuunLista(t.avoimet, t.nimijarjestys));
        EXPECT_EQ(printers.lastJob().end, print::RecordedJob::Ended);
        EXPECT_EQ(myyjat(), t.myyjat) << t.avoimet << t.nimijarjestys;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(MyyjaTilastot, RowsSumsAndGrandTotalsStandInTheirColumns)
{
    toukokuu();
    myyjatilastot::tulostaLaskut(toukokuunLista(false, false));
    const print::RecordedPage& sivu = printers.lastJob().pages.constFirst();
    EXPECT_EQ(sivu.findText(QStringLiteral("Toukokuu"))->font.size, 14);
    EXPECT_TRUE(sivu.findText(QStringLiteral("Sivu 1")));
    // The printed columns and where the right-aligned ones end.
    const QStringList otsikot{QStringLiteral("Tavara"), QStringLiteral("Lsno"),     QStringLiteral("Viite"),
                              QStringLiteral("Laskun pvm"), QStringLiteral("Summa"), QStringLiteral("Eräpäivä"),
                              QStringLiteral("Avoinna")};
    // The headings are found through the text "Tavara", which is also the goods text of the rows;
    // the heading is drawn first and so is the one met first.
    EXPECT_EQ(rivi(QStringLiteral("Tavara")), otsikot);
    // Six texts under seven headings: nothing is printed under Viite for this invoice. The due
    // date is 2 May plus 14 days.
    EXPECT_EQ(rivi(QStringLiteral("L2")),
              (QStringList{QStringLiteral("Tavara"), QStringLiteral("L2"), QStringLiteral("2.5.2023"),
                           QStringLiteral("100,00"), QStringLiteral("16.5.2023"), QStringLiteral("0,00")}));
    // The sum of seller 999, 100 + 0.50. The recorded place is the left edge of the text, so the
    // right edge that the column keeps is found by adding the text's width.
    const print::RecordedOp summa = *sivu.findText(QStringLiteral("100,50"));
    EXPECT_NEAR(summa.x + print::current().textWidth(summa.text), 14.37, 0.001);
    // The history row and the invoice of June are not in the sums of their sellers.
    EXPECT_EQ(rivi(QStringLiteral("100,50")), (QStringList{QStringLiteral("100,50"), QStringLiteral("0,00")}));
    // Invoiced 100.50 + 80 + 40, open 0 + 30 + 40.
    EXPECT_EQ(rivi(QStringLiteral("Myyjät yhteensä")),
              (QStringList{QStringLiteral("Myyjät yhteensä"), QStringLiteral("220,50"), QStringLiteral("70,00")}));
    // Searched from the end of the page, because the grand totals are drawn after the sellers.
    const auto avoinna = std::find_if(sivu.ops.rbegin(), sivu.ops.rend(),
                                      [](const print::RecordedOp& op) { return op.text == QStringLiteral("70,00"); });
    ASSERT_NE(avoinna, sivu.ops.rend());
    EXPECT_NEAR(avoinna->x + print::current().textWidth(avoinna->text), 18.6, 0.001);
    // Two rules over each seller's sums.
    const QList<print::RecordedOp> viivat = sivu.lines();
    // Counts only the rule over the Summa column, from 12.5 to 14.45: one for each of the three
    // sellers. The rule over the other sum has other ends and is not counted.
    EXPECT_EQ(std::count_if(viivat.begin(), viivat.end(),
                            [](const print::RecordedOp& v) { return std::abs(v.x - 12.5) < 0.001 && std::abs(v.x2 - 14.45) < 0.001; }),
              3);
}

TEST_F(MyyjaTilastot, AnOpenSellerListsEveryOpenOrPartPaidInvoiceOfThePeriod)
{
    // This invoice has money open and brings seller 999 into the list. L3 comes along by its
    // status although nothing is open on it; the paid L4 stays out. Seller 2000 has a part-paid
    // status but nothing open, so it gets no heading at all.
    ostolasku(QStringLiteral("999"), QStringLiteral("1"), 2, 50, 50);
    ostolasku(QStringLiteral("999"), QStringLiteral("1"), 3, 10, 0);
    ostolasku(QStringLiteral("999"), QStringLiteral("3"), 4, 70, 0);
    ostolasku(QStringLiteral("2000"), QStringLiteral("2"), 5, 40, 0);
    myyjatilastot::tulostaLaskut(toukokuunLista(true, false));
    EXPECT_EQ(myyjat(), QStringList{QStringLiteral("Ähky Oy  999")});
    const QStringList tekstit = printers.lastJob().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("L2")) && tekstit.contains(QStringLiteral("L3")));
    EXPECT_FALSE(tekstit.contains(QStringLiteral("L4")));
    // L2 and L3 make 50 + 10 invoiced and 50 open; the 70 of the paid invoice is left out of the
    // totals too.
    EXPECT_EQ(rivi(QStringLiteral("Myyjät yhteensä")),
              (QStringList{QStringLiteral("Myyjät yhteensä"), QStringLiteral("60,00"), QStringLiteral("50,00")}));
}

// A seller number is one seller in either case, as the engine compares texts: the invoices and
// the cards of both spellings are one seller, named by the greatest of the cards' names. A number
// whose card has no name comes first in name order.
TEST_F(MyyjaTilastot, ANumberInEitherCaseIsOneSellerNamedByTheGreatestNameOfItsCards)
{
    kortti(QStringLiteral("ab7"), QStringLiteral("Alfa Oy"));
    kortti(QStringLiteral("AB7"), QStringLiteral("Beta Oy"));
    // The name is left out of the statement and stays null. The heading then starts with the two
    // spaces that part name and number.
    jet::Database::open(Myyjakortisto()).execute(QStringLiteral("INSERT INTO Myyjät (Numero) VALUES ('3000')"));
    ostolasku(QStringLiteral("AB7"), QStringLiteral("1"), 2, 10, 10);
    ostolasku(QStringLiteral("ab7"), QStringLiteral("3"), 3, 20, 0);
    ostolasku(QStringLiteral("3000"), QStringLiteral("1"), 4, 5, 5);
    ostolasku(QStringLiteral("2000"), QStringLiteral("1"), 6, 40, 40);
    // Printed in name order, so the nameless card comes before bertta and Beta Oy.
    myyjatilastot::tulostaLaskut(toukokuunLista(false, true));
    EXPECT_EQ(myyjat(),
              (QStringList{QStringLiteral("  3000"), QStringLiteral("bertta  2000"), QStringLiteral("Beta Oy  AB7")}));
    // Both spellings add up in one pair of sums: 10 + 20 invoiced, 10 + 0 open.
    EXPECT_EQ(rivi(QStringLiteral("30,00")), (QStringList{QStringLiteral("30,00"), QStringLiteral("10,00")}));
    // The three sellers together: 30 + 5 + 40 invoiced and 10 + 5 + 40 open.
    EXPECT_EQ(rivi(QStringLiteral("Myyjät yhteensä")),
              (QStringList{QStringLiteral("Myyjät yhteensä"), QStringLiteral("75,00"), QStringLiteral("55,00")}));
}

TEST_F(MyyjaTilastot, AnEmptyPeriodPrintsNothingAndSaysNothing)
{
    toukokuu();
    myyjatilastot::tulostaLaskut({false, QStringLiteral("1.1.2022"), QStringLiteral("31.1.2022"), QString(), false});
    // No job may be started at all; a page with just a title would fail here.
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(MyyjaTilastot, ALongSellerGoesOnUnderTheHeaderOfPageTwoAndWideValuesAreCut)
{
    const QString pitka = QStringLiteral("Hyvin pitkä tavaran selostus, joka ei mahdu");
    // The days run from 1 to 28 and start over, so all 70 dates are valid days of May and inside
    // the period.
    for (int i = 0; i < 70; ++i) ostolasku(QStringLiteral("999"), QStringLiteral("1"), i % 28 + 1, 1, 1, pitka);
    myyjatilastot::tulostaLaskut(toukokuunLista(false, false));
    const print::RecordedJob& tyo = printers.lastJob();
    // Checked before the second page is indexed below.
    ASSERT_GE(tyo.pages.size(), 2);
    const print::RecordedPage& toinen = tyo.pages[1];
    EXPECT_TRUE(toinen.findText(QStringLiteral("Sivu 2")));
    const std::optional<print::RecordedOp> otsikko = toinen.findText(QStringLiteral("Eräpäivä"));
    ASSERT_TRUE(otsikko);
    // The header stands over the continued rows.
    const auto ensimmainenRivi = std::find_if(toinen.ops.begin(), toinen.ops.end(), [&](const print::RecordedOp& op) {
        return op.text.startsWith(QStringLiteral("Hyvin"));
    });
    ASSERT_NE(ensimmainenRivi, toinen.ops.end());
    // The height grows down the page, so a greater y means the row is below the heading.
    EXPECT_GT(ensimmainenRivi->y, otsikko->y);
    // The flag lets the start of a text match, since how many characters are left after the cut
    // depends on the font.
    const std::optional<print::RecordedOp> leikattu = tyo.pages[0].findText(QStringLiteral("Hyvin"), true);
    ASSERT_TRUE(leikattu);
    EXPECT_TRUE(pitka.startsWith(leikattu->text));
    EXPECT_LT(leikattu->text.size(), pitka.size());
    // The goods text may take at most the 3.0 units of its column, or it would run into the
    // invoice number.
    EXPECT_LE(print::current().textWidth(leikattu->text), 3.0);
    EXPECT_TRUE(tyo.texts().contains(QStringLiteral("Myyjät yhteensä")));
}

TEST_F(MyyjaTilastot, TheBalancesOnScreenTakeEveryOpenInvoiceUnderTheirCaptions)
{
    toukokuu();
    MyyjienAvoimetSaldot(QStringLiteral("ruutu"));
    // Seller 999 has nothing open outside its history row and 555 has no card, so two sellers
    // remain.
    EXPECT_EQ(ruudulla(QStringLiteral("Myyjän nro")), (QStringList{QStringLiteral("1001"), QStringLiteral("2000")}));
    const frmRuudulle* ikkuna = frmRuudulle::ladattu();
    ASSERT_NE(ikkuna, nullptr);
    QStringList otsikot;
    const QAbstractItemModel* malli = ikkuna->grdRuudulle()->model();
    for (int i = 0; i < malli->columnCount(); ++i) otsikot << malli->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(otsikot, (QStringList{QStringLiteral("Myyjän nro"), QStringLiteral("Myyjän nimi"),
                                    QStringLiteral("Laskutettu"), QStringLiteral("Avoinna")}));
    {
        // The block lets go of the recordset before the balances are made again below. Row 0 is
        // seller 1001: 80 + 20 invoiced and 30 + 20 open.
        const auto rs = fe_RuudullaOlevaRaportti()->rivit;
        EXPECT_EQ(rs->valueAt(0, 2).toDouble(), 100.0);  // the June invoice too: no period
        EXPECT_EQ(rs->valueAt(0, 3).toDouble(), 50.0);
    }

    // Made anew while the window still shows the last ones.
    MyyjienAvoimetSaldot(QStringLiteral("paperi"));
    EXPECT_TRUE(printers.lastJob().texts().contains(QStringLiteral("Myyjien avoimet saldot")));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(MyyjaTilastot, TheMenuEntryAsksThePeriodAndOrderAndCancelPrintsNothing)
{
    toukokuu();
    // The answer is set before the report is asked for, because the call doesn't return until the
    // dialog has closed.
    modal::answer<frmMyyjatilastonJakso>([](frmMyyjatilastonJakso& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Myyjien kaikki laskut"));
        EXPECT_EQ(d.txtOtsikko()->text(), QStringLiteral("Myyjien kaikki laskut"));
        EXPECT_TRUE(d.optNumerojarjestys()->isChecked());
        // Six digits without points are taken as day, month and year; the next dialog shows them
        // as 1.5.2023.
        d.txtAlku()->setText(QStringLiteral("010523"));
        d.txtLoppu()->setText(QStringLiteral("31.5.2023"));
        d.optAakkosjarjestys()->setChecked(true);
        d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    });
    MyyjienKaikkiLaskut();
    // Name order was chosen in the dialog, so bertta leads. value(0) gives an empty text for an
    // empty list, and the check fails without a crash.
    EXPECT_EQ(myyjat().value(0), QStringLiteral("bertta  2000"));
    EXPECT_TRUE(printers.lastJob().texts().contains(QStringLiteral("Myyjien kaikki laskut")));

    // The first report has left a job behind, so cancelling is shown by a count that doesn't
    // change.
    const qsizetype toita = printers.jobs.size();
    modal::answer<frmMyyjatilastonJakso>([](frmMyyjatilastonJakso& d) {
        // The period and the order stay from the last report.
        EXPECT_EQ(d.txtAlku()->text(), QStringLiteral("1.5.2023"));
        EXPECT_TRUE(d.optAakkosjarjestys()->isChecked());
        d.findChild<QAbstractButton*>(QStringLiteral("cmdPeruuta"))->click();
    });
    // This is the other menu entry, the open invoices; both entries share the remembered period
    // and order.
    MyyjienAvoimetLaskut();
    EXPECT_EQ(printers.jobs.size(), toita);
}

}  // namespace
