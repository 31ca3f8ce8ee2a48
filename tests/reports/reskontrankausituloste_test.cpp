// The ledger period report on a small ledger: opening and closing balances, the events of the
// period with the running balance, the sellers left out, and the grand totals.
#include "reports/reskontrankausituloste.h"

#include "common/frmruudulle.h"
#include "common/tyotiedostot.h"
#include "platform/ui/recordset_model.h"
#include "raportit_fixture.h"
#include "register/koastuote.h"

#include <QLabel>

namespace {

// Adds a seller register to the ledger fixture. kirjanpito writes the sellers' invoices and
// payments, the tests run the report for one seller or for all, and taulu reads the resulting
// lines from the working file.
class Kausiraportti : public RaporttiTesti {
protected:
    void SetUp() override
    {
        // The base goes first because it opens the company and creates the ledger that the rows
        // below are written to.
        RaporttiTesti::SetUp();
        luoKortistotiedosto(Myyjakortisto());
        jet::Database kortisto = jet::Database::open(Myyjakortisto());
        // Sellers 3, 4 and 10 are left out of the register on purpose of the name column: a seller
        // found only in the ledger is listed with an empty name. The apostrophe in 5'B tests the
        // number as a search key.
        for (const auto& [numero, nimi] : {std::pair{"5'B", "Beta Oy"}, std::pair{"9", "Yhdeksän"}})
            kortisto.execute(QStringLiteral("INSERT INTO Myyjät (Numero, Nimi) VALUES (?, ?)"),
                             {QString::fromUtf8(numero), QString::fromUtf8(nimi)});
    }

    void myyjanRivi(const QString& myyja, const QString& tila, const QString& lasku, const QDateTime& pvm,
                    double summa, const Kentat& muut = {})
    {
        // rivi itself sets the invoice number to "L" and the voucher number. The same field given
        // later in the list must win, since the tests expect "Ostolasku 51" and not "Ostolasku
        // L51"; keep this order.
        rivi(tila, lasku, pvm, summa,
             Kentat{{QStringLiteral("Myyjän nro"), myyja}, {QStringLiteral("Laskunnumero"), lasku}} + muut);
    }

    static Kentat maksettu(const QDateTime& pvm, double suoritus, double alennus = 0)
    {
        // Unlike maksu of the base this sets a discount, and no voucher or part number.
        return {{QStringLiteral("Suorituspäivä"), pvm},
                {QStringLiteral("Suoritus"), suoritus},
                {QStringLiteral("Alennus"), alennus}};
    }

    // Sellers 9, 10, 3, 4 and 5'B around the period May 2023.
    void kirjanpito()
    {
        // Invoiced before the period and paid within it: opening balance 500, closing balance 0.
        myyjanRivi(QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("91"), pv(1, 4), 500, maksettu(pv(10, 5), 500));
        // Invoiced and paid before May, so the opening balance is 100 - 100 = 0 and nothing
        // happens in the period.
        myyjanRivi(QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("101"), pv(1, 3), 100, maksettu(pv(1, 4), 100));
        // Still open and without events in May: the opening and the closing balance are both 120.
        myyjanRivi(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("31"), pv(1, 4), 120);
        // Dated after the period, so it belongs to neither balance.
        myyjanRivi(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("41"), pv(1, 7), 80);
        // The payment and the discount together settle the invoice: 980 + 20 = 1000.
        myyjanRivi(QStringLiteral("5'B"), QStringLiteral("3"), QStringLiteral("51"), pv(2, 5), 1000,
                   maksettu(pv(15, 5), 980, 20));
        // Paid in two parts: the history row keeps the first part.
        const Kentat tunniste{{QStringLiteral("Laskuntunniste"), QStringLiteral("B")}};
        // Both rows of invoice 52 carry the full sum of 300 and the same identifier. The report
        // must count the invoice once but both payments, 100 and 200.
        myyjanRivi(QStringLiteral("5'B"), QStringLiteral("4"), QStringLiteral("52"), pv(3, 5), 300,
                   maksettu(pv(10, 5), 100) + tunniste);
        myyjanRivi(QStringLiteral("5'B"), QStringLiteral("3"), QStringLiteral("52"), pv(3, 5), 300,
                   maksettu(pv(20, 5), 200) + tunniste);
    }

    static QStringList taulu()
    {
        return databaseRows(tyotiedosto(QStringLiteral("~reskau1.tmp")),
                            QStringLiteral("SELECT Myyjänumero, [Myyjän nimi], Selite, Päiväys, Summa, Saldo "
                                           "FROM Kausituloste"));
    }
};

TEST_F(Kausiraportti, OneSellerGetsTheBalancesAndEveryEventOfThePeriod)
{
    kirjanpito();
    reka_YhdestaAsiakkaasta(QStringLiteral("5'B"), QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"),
                            QStringLiteral("muu"));
    // The balance runs 0 + 1000 + 300 - 100 - 980 - 20 - 200 = 0. Events go by date, with the
    // payment before its discount on the 15th, and just the opening line carries the seller's
    // number and name.
    EXPECT_EQ(taulu(), (QStringList{
                           "5'B|Beta Oy|Alkusaldo|1.5.2023|<null>|0",
                           "<null>|<null>|Ostolasku 51|2.5.2023|1000|1000",
                           "<null>|<null>|Ostolasku 52|3.5.2023|300|1300",
                           "<null>|<null>|Suoritus laskuun 52|10.5.2023|-100|1200",
                           "<null>|<null>|Suoritus laskuun 51|15.5.2023|-980|220",
                           "<null>|<null>|Kassa-alennus laskusta 51|15.5.2023|-20|200",
                           "<null>|<null>|Suoritus laskuun 52|20.5.2023|-200|0",
                           "<null>|<null>|Loppusaldo|31.5.2023|<null>|0",
                       }));
}

TEST_F(Kausiraportti, AllSellersInNumberOrderWithGrandTotalsThatAddUp)
{
    kirjanpito();
    reka_KaikistaAsiakkaista(QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"), QStringLiteral("ruutu"));
    const QStringList rivit = taulu();
    // 10 sums to 0 before the period and 4 has only later events: neither is listed.
    QStringList avaukset;
    // There is one opening line per listed seller, so these lines show who is in the report and in
    // which order.
    for (const QString& r : rivit)
        if (r.contains(QStringLiteral("|Alkusaldo|"))) avaukset << r;
    EXPECT_EQ(avaukset, (QStringList{"3||Alkusaldo|1.5.2023|<null>|120", "5'B|Beta Oy|Alkusaldo|1.5.2023|<null>|0",
                                     "9|Yhdeksän|Alkusaldo|1.5.2023|<null>|500"}));
    EXPECT_TRUE(rivit.contains(QStringLiteral("<null>|<null>|Suoritus laskuun 91|10.5.2023|-500|0")));
    // The totals add up over sellers 3, 5'B and 9: opening 120 + 0 + 500 = 620, invoices 1000 +
    // 300 = 1300, payments 500 + 100 + 980 + 200 = 1780. The closing 620 + 1300 - 1780 - 20 = 120
    // is what seller 3 still has open.
    EXPECT_EQ(rivit.mid(rivit.size() - 6),
              (QStringList{"<null>|Asiakkaat yhteensä|<null>|<null>|<null>|<null>",
                           "<null>|<null>|Saldot kauden alussa|<null>|<null>|620",
                           "<null>|<null>|Ostolaskut kauden aikana|<null>|<null>|1300",
                           "<null>|<null>|Suoritukset kauden aikana|<null>|<null>|-1780",
                           "<null>|<null>|Kassa-alennukset kauden aikana|<null>|<null>|-20",
                           "<null>|<null>|Saldot kauden lopussa|<null>|<null>|120"}));
    // The screen shows the table without sum boxes.
    frmRuudulle* ikkuna = frmRuudulle::ladattu();
    ASSERT_TRUE(ikkuna);
    // The grid holds the same rows as the file, the grand totals included.
    EXPECT_EQ(ikkuna->datRuudulle()->recordset()->recordCount(), rivit.size());
    for (int i = 0; i < 6; ++i) {
        const QLabel* summa = ikkuna->lblSumma(i);
        EXPECT_TRUE(!summa || summa->isHidden()) << i;
    }

    // The next run makes the file anew while the window showed the last one.
    reka_KaikistaAsiakkaista(QStringLiteral("1.6.2023"), QStringLiteral("30.6.2023"), QStringLiteral("leike"));
    // The window has to be gone by now: its grid read the very file that this run replaces, and
    // output to the clipboard opens no new one.
    EXPECT_FALSE(frmRuudulle::ladattu());
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("Saldot kauden lopussa")));
}

TEST_F(Kausiraportti, ASellerWithoutRowsGivesAnEmptyReportAndAMissingDateIsTold)
{
    kirjanpito();
    // No ledger row has seller 77, so a message takes the place of the print job.
    reka_YhdestaAsiakkaasta(QStringLiteral("77"), QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"),
                            QStringLiteral("paperi"));
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei tulostettavia rivejä.")});

    // Seller 3 already has invoice 31 of 120, which alone would give a report. This second row has
    // an amount but no date, and that is enough to drop the seller.
    lasku({{QStringLiteral("Tila"), QStringLiteral("1")}, {QStringLiteral("Myyjän nro"), QStringLiteral("3")},
           {QStringLiteral("Summa"), 5.0}});
    reka_YhdestaAsiakkaasta(QStringLiteral("3"), QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"),
                            QStringLiteral("paperi"));
    // The seller is left out whole.
    EXPECT_EQ(prompts.messageTexts().mid(1),
              (QStringList{"Laskun/suorituksen päiväys tyhjä. Myyjänumero = 3", "Ei tulostettavia rivejä."}));
}

TEST_F(Kausiraportti, ThePaperReportCarriesTheTitleAndPeriod)
{
    kirjanpito();
    reka_YhdestaAsiakkaasta(QStringLiteral("9"), QStringLiteral("1.5.2023"), QStringLiteral("31.5.2023"),
                            QStringLiteral("paperi"));
    // Stops the test here if nothing was printed, as the next line needs a job to read.
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    // Each of these must be a whole printed text, so the period is expected as one piece with its
    // dash.
    for (const char* odotettu : {"Reskontran kausituloste", "1.5.2023 - 31.5.2023", "Tapahtuma", "Loppusaldo"})
        EXPECT_TRUE(tekstit.contains(QString::fromUtf8(odotettu))) << odotettu << tekstit.join(u'|').toStdString();
}

}  // namespace
