/*
 * Checks the import of one-off payments from tab-separated clipboard text into the purchase
 * ledger. A test fills the clipboard, queues the answers to the confirmation prompts, runs
 * TuoKertamaksutLeikepoydalta and then compares the Ostolaskut table with the voucher counter in
 * tosno.oma. Clipboard, prompts, database and company folder come from the base fixture, so
 * answers must be queued before the import runs.
 */
#include "ledger/ledger_fixture.h"

#include "core/asetukset.h"
#include "platform/vb/datetime.h"

#include <QFile>

namespace {

class Kertamaksut : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        // Imported rows get the current day as both invoice date and due date, so a fixed clock
        // lets the tests expect 15.3.2024.
        vb::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
    }

    void kyllaKaikkiin()
    {
        for (int i = 0; i < 3; ++i) prompts.answer(ui::vbYes);
    }

    // Returns one string per invoice with the columns joined by "|" in SELECT order. Val sorts the
    // ids as numbers, putting 10 after 2, and the tests index rows by that order.
    QStringList rivit()
    {
        return databaseRows(
            gOstoreskontraKanta,
            QStringLiteral("SELECT Laskuntunniste, Reskontratunniste, Tositenumero, Tila, [Myyjän nimi], IBAN, "
                           "Viitenumero, Summa, Avoinna, [Tavaran selostus], Laskunnumero, [Laskun pvm], "
                           "Eräpäivä FROM Ostolaskut ORDER BY Val(Reskontratunniste)"));
    }

    QString tosno() { return fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("tosno.oma")); }
};

}  // namespace

TEST_F(Kertamaksut, EveryLineBecomesAnOpenInvoiceWithTheNextVoucher)
{
    for (const char* loppu : {"\r\n", "\n"}) {
        SCOPED_TRACE(loppu[0] == '\r' ? "CR LF" : "LF");
        // The expected ids and vouchers start from 1 in both rounds, so the second needs an empty
        // table and no counter file.
        ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        QFile::remove(gYrityksenHakemisto + QStringLiteral("tosno.oma"));
        const QString rivinloppu = QString::fromLatin1(loppu);
        // Fields are name, IBAN, reference and amount. The doubled line ending makes a blank line
        // that must yield no invoice, outer spaces are dropped, "12,50" and "1 000.25" must read
        // as 12.5 and 1000.25, and a lone name gets amount 0.
        clipboard.setText(QStringLiteral("Maija Mallikas\tFI21 1234 5600 0007 85\t123\t12,50") + rivinloppu + rivinloppu
                          + QStringLiteral("  Pekka Puu\tFI21\t\t1 000.25  ") + rivinloppu + QStringLiteral("Vain Nimi")
                          + rivinloppu);
        kyllaKaikkiin();
        TuoKertamaksutLeikepoydalta();
        EXPECT_EQ(rivit(),
                  (QStringList{
                      "1|1|1|1|Maija Mallikas|FI21 1234 5600 0007 85|123|12.5|12.5|Palautus||15.3.2024|15.3.2024",
                      "2|2|2|1|Pekka Puu|FI21||1000.25|1000.25|Palautus||15.3.2024|15.3.2024",
                      "3|3|3|1|Vain Nimi|||0|0|Palautus||15.3.2024|15.3.2024",
                  }));
        EXPECT_EQ(tosno(), QStringLiteral("3"));
        ASSERT_TRUE(gAvoimetRs);
        EXPECT_EQ(gAvoimetRs->recordCount(), 2) << "an amount of 0 is not open";
    }
    EXPECT_EQ(prompts.messages[0].title,
              QStringLiteral("TYÖKALU KERTALUONTEISIEN MAKSUJEN TUONTIIN. LIITETÄÄN LEIKEPÖYDÄLTÄ"));
    EXPECT_EQ(prompts.messages[2].text, QStringLiteral("Aloitetaan, paina Kyllä"));
}

TEST_F(Kertamaksut, VouchersFollowTheCounterFileAndANoAddsNothing)
{
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("tosno.oma"), QStringLiteral("41"));
    // The larger number on an earlier invoice: the series was typed anew since.
    avoin(QStringLiteral("Vanha"), 5, QDate(2024, 1, 1), {{QStringLiteral("Tositenumero"), QStringLiteral("90")}});
    avoin(QStringLiteral("Uudempi"), 5, QDate(2024, 1, 1), {{QStringLiteral("Tositenumero"), QStringLiteral("41")}});
    clipboard.setText(QStringLiteral("Uusi\tFI21 1234 5600 0007 85\t\t5"));
    // Yes followed by No stops the import at the second prompt.
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbNo);
    TuoKertamaksutLeikepoydalta();
    EXPECT_EQ(rivit().size(), 2);

    kyllaKaikkiin();
    TuoKertamaksutLeikepoydalta();
    ASSERT_EQ(rivit().size(), 3);
    // Counter 41 gives voucher 42, not 91 from the highest voucher in the ledger.
    EXPECT_TRUE(rivit()[2].startsWith(QStringLiteral("3|3|42|"))) << rivit()[2].toStdString();
    EXPECT_EQ(tosno(), QStringLiteral("42"));
}

// The counter started anew (missing here) while last year's vouchers stay in the ledger.
TEST_F(Kertamaksut, VouchersGoOnFromTheCounterWhateverTheLedgerHolds)
{
    avoin(QStringLiteral("Viime vuosi"), 5, QDate(2024, 1, 1), {{QStringLiteral("Tositenumero"), QStringLiteral("7")}});
    clipboard.setText(QStringLiteral("Uusi\tFI21 1234 5600 0007 85\t\t5"));
    kyllaKaikkiin();
    TuoKertamaksutLeikepoydalta();
    ASSERT_EQ(rivit().size(), 2);
    // Without a counter file numbering starts at 1, although the ledger already holds voucher 7.
    EXPECT_TRUE(rivit()[1].startsWith(QStringLiteral("2|2|1|"))) << rivit()[1].toStdString();
    EXPECT_EQ(tosno(), QStringLiteral("1"));
}

TEST_F(Kertamaksut, AFailureAddsNothingAndLeavesTheCounter)
{
    expectProblemReports();
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("tosno.oma"), QStringLiteral("7"));
    // A well-formed row precedes one with a 300-character name. The empty table expected below
    // means the good first row must not remain either, and the counter stays at 7.
    clipboard.setText(QStringLiteral("Hyvä\tFI21\t\t1\r\n") + QString(300, u'x') + QStringLiteral("\tFI21\t\t2\r\n"));
    kyllaKaikkiin();
    TuoKertamaksutLeikepoydalta();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("TuoKertamaksutLeikepoydalta")));
    EXPECT_TRUE(rivit().isEmpty());
    EXPECT_EQ(tosno(), QStringLiteral("7"));
}
