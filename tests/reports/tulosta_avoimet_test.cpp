// The open-items reports: the invoices open now with their day counts, and those open at a past
// date with the amount open then, rebuilt from the payment rows.
#include "reports/tulosta.h"

#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "raportit_fixture.h"
#include "reports/frmavperpvmjarj.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// The tests share eight rows for vouchers 1 to 7, dated and paid on both sides of D, so that the
// amount open at D often differs from the amount stored now. A changed date or sum in SetUp moves
// the expected lists further down.
class AvoimetPaivana : public RaporttiTesti {
protected:
    void SetUp() override
    {
        RaporttiTesti::SetUp();
        const Kentat a{{QStringLiteral("Laskuntunniste"), QStringLiteral("A")},
                       {QStringLiteral("Myyjän nimi"), QStringLiteral("Sama Oy")}};
        // Paid 400.00 before D and 600.00 after it: the history row keeps the first part.
        rivi(QStringLiteral("4"), QStringLiteral("1"), pv(1, 5), 1000,
             a + maksettu(pv(10, 5), 400) + avoinna(600));
        // The second part of voucher 1, tied to the row above by the invoice id A. It was paid on
        // 10.6.2023, after D, so 1000 - 400 = 600 was open at D although this row stores 0.
        rivi(QStringLiteral("3"), QStringLiteral("1"), pv(1, 5), 1000, a + maksettu(pv(10, 6), 600) + avoinna(0));
        rivi(QStringLiteral("3"), QStringLiteral("2"), pv(2, 5), 1000, maksettu(pv(5, 6), 1000) + avoinna(0));
        rivi(QStringLiteral("3"), QStringLiteral("3"), pv(3, 5), 1000, maksettu(pv(20, 5), 1000) + avoinna(0));
        // 950 paid and 50 of discount settle the 1000 on 25.5.2023, before D. Without the discount
        // the voucher would be listed with 50 open. Voucher 5 has the same figures but a payment
        // after D, so its whole 1000 is open.
        rivi(QStringLiteral("3"), QStringLiteral("4"), pv(4, 5), 1000, maksettu(pv(25, 5), 950, 50) + avoinna(0));
        rivi(QStringLiteral("3"), QStringLiteral("5"), pv(5, 5), 1000, maksettu(pv(5, 6), 950, 50) + avoinna(0));
        rivi(QStringLiteral("1"), QStringLiteral("6"), pv(1, 6), 500, avoinna(500));
        // Has the seller name of voucher 1, which gives the sums by seller two invoices to add
        // together.
        rivi(QStringLiteral("1"), QStringLiteral("7"), pv(6, 5), 300,
             avoinna(300) + Kentat{{QStringLiteral("Myyjän nimi"), QStringLiteral("Sama Oy")}});
    }

    static Kentat maksettu(const QDateTime& pvm, double suoritus, double alennus = 0)
    {
        return {{QStringLiteral("Suorituspäivä"), pvm},
                {QStringLiteral("Suoritus"), suoritus},
                {QStringLiteral("Alennus"), alennus}};
    }
    static Kentat avoinna(double summa) { return {{QStringLiteral("Avoinna"), summa}}; }

    // Leaves the filter where the report looks for it, in the saved settings of the form, because
    // avoimetPerPvm takes no filter as an argument. The tick and the text are both written.
    void rajaus(const QString& ehto)
    {
        se_IniKirjoita(tulosta::perPvmLomake(), QString(), QStringLiteral("chkRajataan"), QStringLiteral("1"));
        se_IniKirjoita(tulosta::perPvmLomake(), QString(), QStringLiteral("txtRajaus"), ehto);
    }

    // Reads the work table itself instead of the screen, so a test can see what the report left
    // there after it failed. Val orders the vouchers as numbers.
    static QStringList tyotaulu()
    {
        return databaseRows(tyotiedosto(QStringLiteral("avperpvm.tmp")),
                            QStringLiteral("SELECT Tositenumero, Avoinna FROM [Avoimet-per-pvm] ORDER BY Val(Tositenumero)"));
    }

    const QDate D{2023, 5, 31};
};

TEST_F(AvoimetPaivana, TheAmountOpenAtTheDateIsRebuiltFromThePayments)
{
    tulosta::avoimetPerPvm(QStringLiteral("ruutu"), D, false);
    EXPECT_EQ(ruudunOtsikko(), QStringLiteral("Avoimet ostolaskut per pvm 31.5.2023"));
    // In due-date order: the part payment before D counts, those after it do not, a discount counts
    // with its payment, the invoice of June and those settled by D are not listed.
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{"1", "2", "5", "7"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Avoinna")), (QStringList{"600", "1000", "1000", "300"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Laskuntunniste")).first(), QStringLiteral("A"));

    // The order file names the field to sort by, and the next run picks it up: 300, 600, 1000,
    // 1000 gives vouchers 7, 1, 2, 5.
    se_KirjoitaTiedosto(gYrityksenHakemisto + tulosta::perPvmJarjestysTiedosto, QStringLiteral("Avoinna"));
    tulosta::avoimetPerPvm(QStringLiteral("ruutu"), D, false);
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{"7", "1", "2", "5"}));
}

TEST_F(AvoimetPaivana, TheSellersSumsIgnoreTheFilterWhichTheListApplies)
{
    rajaus(QStringLiteral("[Avoinna] > 500"));
    // Sama Oy keeps its 300 from voucher 7 in the sum, 600 + 300 = 900, though the filter asks for
    // more than 500. The list further down drops that voucher.
    tulosta::avoimetPerPvm(QStringLiteral("ruutu"), D, true);
    EXPECT_EQ(ruudulla(QStringLiteral("Myyjän nimi")), (QStringList{"Myyjä 2", "Myyjä 5", "Sama Oy"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Avoin")), (QStringList{"1000", "1000", "900"}));

    tulosta::avoimetPerPvm(QStringLiteral("ruutu"), D, false);
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{"1", "2", "5"}));
}

TEST_F(AvoimetPaivana, AFilterThatWouldWriteIsRefusedAndTheWorkTableStays)
{
    // The first condition adds a statement after a semicolon, the second closes the bracket and
    // puts an UPDATE inside the expression.
    for (const QString& ehto : {QStringLiteral("1 = 1; DELETE * FROM [Avoimet-per-pvm]"),
                                QStringLiteral("1 = 1) OR ([Summa] = (UPDATE [Avoimet-per-pvm] SET Avoinna = 0)")}) {
        rajaus(ehto);
        EXPECT_THROW(tulosta::avoimetPerPvm(QStringLiteral("ruutu"), D, false), vb::Error) << ehto.toStdString();
        // The four rows are already built when the filter is refused. A DELETE that ran would
        // leave none of them, and an UPDATE that ran would show 0 as each amount.
        EXPECT_EQ(tyotaulu(), (QStringList{"1|600", "2|1000", "5|1000", "7|300"})) << ehto.toStdString();
    }
}

TEST_F(AvoimetPaivana, TheMenuRoutineAsksTheDateAndTheOrderAndReportsAFaultyFilter)
{
    expectProblemReports();
    rajaus(QStringLiteral("[Summa] >"));
    // There is no month 13, so the date is asked again and the second answer, in the short form
    // ddmmyy, is taken. The answers are queued first because the prompts and the dialog open
    // inside the menu routine.
    prompts.answerInput(QStringLiteral("31.13.2023"));
    prompts.answerInput(QStringLiteral("310523"));
    modal::answer<frmAvPerPvmJarj>([](frmAvPerPvmJarj& d) {
        EXPECT_EQ(d.lstKentta()->currentText(), QStringLiteral("Eräpäivä"));
        EXPECT_EQ(d.lstKentta()->itemText(0), QStringLiteral("Reskontratunniste"));
        EXPECT_TRUE(d.txtRajaus()->isEnabled());
        d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    });
    AvoimetPerPvm(QStringLiteral("ruutu"));
    ASSERT_EQ(prompts.problems.size(), 1u);
    EXPECT_TRUE(prompts.problems.first().message.contains(QStringLiteral("328")))
        << prompts.problems.first().message.toStdString();
    EXPECT_EQ(prompts.inputPrompts, QStringList(2, QStringLiteral("Päivämäärä")));
    EXPECT_EQ(tyotaulu().size(), 4);
}

TEST_F(AvoimetPaivana, OpenNowCountsDaysFromTheComparisonDate)
{
    // Invoice 7 falls due on 20.5.2023, with no cash discount; 1 has one of 20.00 to 12.5.2023.
    lasku({{QStringLiteral("Tila"), QStringLiteral("2")}, {QStringLiteral("Tositenumero"), QStringLiteral("8")},
           {QStringLiteral("Laskun pvm"), pv(1, 5)}, {QStringLiteral("Summa"), 1000.0},
           {QStringLiteral("Avoinna"), 1000.0}, {QStringLiteral("Eräpäivä"), pv(30, 5)},
           {QStringLiteral("Kassasumma"), 980.0}, {QStringLiteral("Kassapäivä"), pv(12, 5)}});
    // Days are counted from 20.5.2023: voucher 7 falls due that day, 0, and voucher 8 on 30.5.,
    // 10. The discount day 12.5. has passed, hence -8, yet the discount 1000 - 980 = 20 is still
    // shown. Voucher 6, dated 1.6., is not expected.
    tulosta::avoimetLaskut(QStringLiteral("ruutu"), QDate(2023, 5, 20), QStringLiteral(" ORDER BY Eräpäivä"));
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{"7", "8"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Aikaa")), (QStringList{"0", "10"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Kassapäiviä")), (QStringList{"", "-8"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Kassa-ale")), (QStringList{"", "20"}));
}

}  // namespace
