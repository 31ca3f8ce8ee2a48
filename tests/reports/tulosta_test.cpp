/*
 * Checks how printing turns between portrait and landscape, and what the arrival and payment
 * reports of a period show. The orientation tests need no ledger: they write settings and then
 * look at the current one of two recorded printers. The report tests load the ledger of May 2023
 * and set the period, which the reports read from shared state, so it must be set before a report
 * is called. Results are read back from the screen, the clipboard or the recorded print jobs. The
 * tests of the menu routine let the dialog set the period instead.
 */
#include "reports/tulosta.h"

#include "core/asetukset.h"
#include "ledger/alv.h"
#include "platform/jet/database.h"
#include "platform/print/recording.h"
#include "raportit_fixture.h"
#include "reports/frmjakso.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

// ---- orientation ----

class Suunta : public TestEnv {
protected:
    // Writes the settings the orientation routines read. It has to be called before them, as they
    // take no arguments.
    void asetus(const QString& avain, const QString& arvo)
    {
        se_IniKirjoita(rootPath(QStringLiteral("kysytulo.oma")), QString(), avain, arvo);
    }
    // Pysty, the first in the list, is the current printer when a test starts.
    print::RecordingSystem printers{QStringList{QStringLiteral("Pysty"), QStringLiteral("Vaaka A3")}};
};

TEST_F(Suunta, WithoutAPrinterOfItsOwnTheCurrentPrinterTurns)
{
    AsetaTulostusVaakasuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORLandscape);
    AsetaTulostusPystysuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
}

TEST_F(Suunta, TheLandscapePrinterIsTakenAndLeftForThePrinterUsedBefore)
{
    asetus(QStringLiteral("chkVaakaKirjoitin"), QStringLiteral("1"));
    asetus(QStringLiteral("cboVaakaKirjoitin"), QStringLiteral("Vaaka A3"));
    AsetaTulostusVaakasuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Vaaka A3"));
    // Taking the landscape printer replaces the turning: its orientation stays portrait. The scale
    // and the font are expected on the newly taken printer as well.
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
    EXPECT_EQ(print::current().scaleMode(), print::vbCentimeters);
    EXPECT_EQ(print::current().fontName(), QStringLiteral("Times New Roman"));
    // Going back returns to the printer that was current before the change, not merely to portrait
    // on the landscape printer.
    AsetaTulostusPystysuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
}

TEST_F(Suunta, TickedWithoutAPrinterChangesNothing)
{
    // The box is ticked but no printer is named. The tick alone rules out turning the current
    // printer, and without a name there is none to change to.
    asetus(QStringLiteral("chkVaakaKirjoitin"), QStringLiteral("1"));
    AsetaTulostusVaakasuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
    AsetaTulostusPystysuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
}

// ---- the period reports ----

class Jaksoraportit : public RaporttiTesti {
protected:
    // The base fixture goes first because the ledger rows need its company and database. The
    // period covers the whole of May, and a test that needs another one sets it again.
    void SetUp() override
    {
        RaporttiTesti::SetUp();
        toukokuu();
        jakso(QDate(2023, 5, 1), QDate(2023, 5, 31));
    }

    // The first field of the clipboard's rows, which come without a title line.
    QStringList leikepoydalla() const
    {
        QStringList arvot;
        // Rows end in a carriage return and a line feed, so the split leaves an empty piece at the
        // end, which is skipped. A row with an empty first field is kept, since it still begins
        // with a tab.
        for (const QString& rivi : clipboard.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            arvot << rivi.section(u'\t', 0, 0);
        return arvot;
    }
};

TEST_F(Jaksoraportit, ArrivalsListEachInvoiceOnceInVoucherOrderInEveryOutput)
{
    // The invoice without a voucher number comes first, then the numbers by value. As text, 9
    // would come after 10 and 11.
    const QStringList tositteet{QString(), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")};
    tulosta::saapuneet(QStringLiteral("ruutu"), false);
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), tositteet);
    EXPECT_EQ(ruudulla(QStringLiteral("Summa")), (QStringList{"20", "50", "100", "30"}));

    tulosta::saapuneet(QStringLiteral("leike"), false);
    EXPECT_TRUE(clipboard.text().startsWith(QStringLiteral("\tMyyjä \t")));
    EXPECT_EQ(leikepoydalla(), tositteet);

    tulosta::saapuneet(QStringLiteral("paperi"), false);
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("Otsikko")));
    EXPECT_TRUE(tekstit.contains(QStringLiteral("Myyjän nimi")));
    // The total row on paper: 20 + 50 + 100 + 30.
    EXPECT_TRUE(tekstit.contains(QStringLiteral("200,00"))) << tekstit.join(u'|').toStdString();

    // An output name the report does not know prints nothing, so the number of jobs stays at 1.
    tulosta::saapuneet(QStringLiteral("muu"), false);
    EXPECT_EQ(printers.jobs.size(), 1);
}

TEST_F(Jaksoraportit, ArrivalsFallingDueTakeTheSecondPeriodToo)
{
    // The second period limits the due dates and applies together with the arrival period set in
    // SetUp. Two of the four invoices pass both.
    gErapAlku = QDate(2023, 5, 19);
    gErapLoppu = QDate(2023, 5, 20);
    tulosta::saapuneet(QStringLiteral("ruutu"), true);
    EXPECT_EQ(ruudulla(QStringLiteral("Tositenumero")), (QStringList{QString(), QStringLiteral("9")}));
}

TEST_F(Jaksoraportit, PaymentsListEachPartOnceInDateAndVoucherOrder)
{
    tulosta::maksetut(QStringLiteral("ruutu"));
    EXPECT_EQ(ruudunOtsikko(), QStringLiteral("Maksetut ostolaskut 1.5.2023 - 31.5.2023"));
    // Invoice A was paid in two parts, 40 and 60, and each is a row of its own. The payment of
    // invoice 5 falls between them in the order.
    EXPECT_EQ(ruudulla(QStringLiteral("Laskuntunniste")), (QStringList{"A", "5", "A"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Suoritus")), (QStringList{"40", "30", "60"}));

    tulosta::maksetut(QStringLiteral("leike"));
    EXPECT_EQ(leikepoydalla(), (QStringList{"A", "5", "A"}));

    tulosta::maksuerat(QStringLiteral("ruutu"));
    EXPECT_EQ(ruudulla(QStringLiteral("Maksueränumero")), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(ruudulla(QStringLiteral("Suorituksen tositenumero")), (QStringList{"7", "", "8"}));

    tulosta::maksuerat(QStringLiteral("paperi"));
    const QStringList tekstit = printers.lastJob().texts();
    // The total 130,00 is 40 + 30 + 60, so each payment part is counted once on paper too.
    for (const char* odotettu : {"Erä", "SuorTosno", "130,00"})
        EXPECT_TRUE(tekstit.contains(QString::fromUtf8(odotettu))) << odotettu << tekstit.join(u'|').toStdString();
}

// The VAT journal of the report on screen finds the account each part of an invoice was paid
// from by the payment the row shows.
TEST_F(Jaksoraportit, TheVatJournalOfPaymentsPutsEachPartOnItsOwnAccount)
{
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), QByteArrayLiteral("txtOstovelatTili = 2430\r\n"));
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    // The two parts of invoice A get different accounts: the row in state 4 gets 1910 and the
    // other one 1920. If the journal looked up the account by invoice alone, both parts would land
    // on the same one.
    kanta.execute(QStringLiteral("UPDATE Ostolaskut SET Maksutili = IIf(Tila = '4', '1910', '1920')"));
    kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Selite, Debet, Kredit, Summa) "
                                 "VALUES ('A', 'Ostovelat', '2430', '****', 100)"));
    // The journal works from the report on screen, so the payments have to be listed before it is
    // called.
    tulosta::maksetut(QStringLiteral("ruutu"));
    alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("leike"));
    QStringList tilit;
    for (const QString& rivi : clipboard.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        tilit << rivi.split(u'\t').mid(7, 3).join(u'|');
    EXPECT_EQ(tilit, (QStringList{"1910|****|40", "1920|****|60"}));
}

TEST_F(Jaksoraportit, AReversedPeriodGivesNoRows)
{
    // The start is after the end. Both reports then find nothing, tell the user so and leave no
    // report on screen.
    jakso(QDate(2023, 5, 31), QDate(2023, 5, 1));
    tulosta::saapuneet(QStringLiteral("ruutu"), false);
    tulosta::maksetut(QStringLiteral("ruutu"));
    EXPECT_FALSE(fe_RuudullaOlevaRaportti());
    EXPECT_EQ(prompts.messageTexts(), QStringList(2, QStringLiteral("Ei tulostettavia rivejä.")));
}

TEST_F(Jaksoraportit, TheMenuRoutineAsksThePeriodAndCancelStopsIt)
{
    modal::answer<frmJakso>([](frmJakso& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Maksetut ostolaskut"));
        // The short form 010523 is read as 1.5.2023, as the title of the finished report shows.
        d.txtAlku()->setText(QStringLiteral("010523"));
        d.txtLoppu()->setText(QStringLiteral("31.5.2023"));
        d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    });
    MaksetutLaskut(QStringLiteral("ruutu"));
    EXPECT_EQ(ruudunOtsikko(), QStringLiteral("Maksetut ostolaskut 1.5.2023 - 31.5.2023"));
    EXPECT_EQ(gOtsikko, QStringLiteral("Maksetut ostolaskut 1.5.2023 - 31.5.2023"));

    // After a cancel the routine must stop before printing, otherwise the list of the earlier
    // period would go on paper.
    modal::answer<frmJakso>([](frmJakso& d) { d.findChild<QAbstractButton*>(QStringLiteral("cmdPeruuta"))->click(); });
    Maksueralista(QStringLiteral("paperi"));
    EXPECT_TRUE(printers.jobs.isEmpty());
}

}  // namespace
