// The cash-flow forecast on a fake sales database and a small ledger: per day, per week and per
// invoice, either side alone, and the rows without a due date.
#include "reports/rahoitusennuste.h"

#include "common/frmruudulle.h"
#include "common/tyotiedostot.h"
#include "platform/jet/errors.h"
#include "raportit_fixture.h"

#include <QLabel>

namespace {

// Runs the forecast on two small sources: myynnit makes the sales database, ostot fills the
// purchase ledger, aja starts the run and taulu reads back what it left in the working file.
class Ennuste : public RaporttiTesti {
protected:
    // The sales program's table as that program leaves it: due dates as text (or as dates).
    QString myynnit(const QString& erapaivaTyyppi, const QList<QVariantList>& rivit)
    {
        // The apostrophe makes a run fail if the path is put unescaped into an SQL literal.
        const QString polku = rootPath(QStringLiteral("lasku's.qcs"));
        jet::Database kanta = jet::Database::create(polku);
        kanta.execute(QStringLiteral("CREATE TABLE Reskontra ([Eräpäivä] %1, [Asiakkaan nimi] TEXT(50), "
                                     "[Avoinna mk] DOUBLE, Tila TEXT(2), Muuta TEXT(10))")
                          .arg(erapaivaTyyppi));
        // A row is due date, customer, open amount and status, in that order; the fifth column is
        // the same for all rows.
        for (const QVariantList& r : rivit)
            kanta.execute(QStringLiteral("INSERT INTO Reskontra VALUES (?, ?, ?, ?, 'x')"), r);
        return polku;
    }

    void ostot()
    {
        // The rows with status 1 and 2, 400 on the 5th and 300 on the 7th, are expected in the
        // forecast. Those with status 3 and 4 fall on the 6th, so counting one by mistake would
        // show up as a line for that day.
        for (const auto& [paiva, summa, tila] :
             {std::tuple{5, 400.0, "1"}, std::tuple{7, 300.0, "2"}, std::tuple{6, 900.0, "3"}, std::tuple{6, 50.0, "4"}})
            lasku({{QStringLiteral("Tila"), QString::fromLatin1(tila)},
                   {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä")},
                   {QStringLiteral("Avoinna"), summa},
                   {QStringLiteral("Eräpäivä"), pv(paiva, 6)}});
    }

    static QStringList taulu(const char* lause)
    {
        // The queries have no ORDER BY, so the expected lists also fix the order in which the
        // forecast stored its rows.
        return databaseRows(tyotiedosto(QStringLiteral("~rahenn.tmp")), QString::fromUtf8(lause));
    }

    // The default ledger path is evaluated at each call, so it is the one SetUp has set for the
    // running test.
    void aja(const QString& myynti, Rahoitusennuste::Tapa tapa, const QString& kirjanpito = gOstoreskontraKanta,
             const QString& tulostus = QStringLiteral("muu"))
    {
        TulostaRahoitusennuste({myynti, kirjanpito, tapa, tulostus});
    }
};

TEST_F(Ennuste, SalesAndPurchasesByDayByWeekAndByInvoice)
{
    ostot();
    const QString myynti = myynnit(QStringLiteral("TEXT(20)"),
                                   {{"5.6.2023", "Asiakas", 1000.0, "1"}, {"5.6.2023", "Maksettu", 80.0, "3"}});
    aja(myynti, Rahoitusennuste::Tapa::Paivittain);
    // The columns are date, sales, purchases, difference and running balance: 1000 - 400 = 600,
    // then 0 - 300 = -300 and 600 - 300 = 300. The paid sale of 80 is left out, and a day without
    // open invoices gets no line.
    EXPECT_EQ(taulu("SELECT * FROM [Päiväennuste]"),
              (QStringList{"5.6.2023|1000|400|600|600", "7.6.2023|0|300|-300|300"}));
    aja(myynti, Rahoitusennuste::Tapa::Viikottain);
    // 5.6.2023 is a Monday and 11.6. the Sunday of that week, so both days fall on one line: 400 +
    // 300 = 700 and 1000 - 700 = 300.
    EXPECT_EQ(taulu("SELECT * FROM Viikkoennuste"), QStringList{" ... 11.6.2023|1000|700|300|300"});
    aja(myynti, Rahoitusennuste::Tapa::Laskuittain);
    // Here purchases are negative and the balance runs from row to row: 1000, 600, 300. On the
    // same day the sale comes before the purchase.
    EXPECT_EQ(taulu("SELECT * FROM Rahoitusennuste"),
              (QStringList{"5.6.2023|myynti|Asiakas|1000|1000", "5.6.2023|osto|Myyjä|-400|600",
                           "7.6.2023|osto|Myyjä|-300|300"}));
}

TEST_F(Ennuste, EitherSideAloneAndUndatedRowsFirst)
{
    ostot();
    aja(QString(), Rahoitusennuste::Tapa::Laskuittain);
    EXPECT_EQ(taulu("SELECT Summa, Ennuste FROM Rahoitusennuste"), (QStringList{"-400|-400", "-300|-700"}));

    // Status 7 is counted like 1 and 2. The null due date needs a DATETIME column here; the text
    // column has its own test.
    const QString myynti = myynnit(QStringLiteral("DATETIME"),
                                   {{pv(12, 6), "Myöhemmin", 10.0, "7"}, {QVariant(), "Ilman", 5.0, "2"}});
    // A ledger file that does not exist counts as no purchases. The undated 5 joins the week of
    // 12.6., giving 10 + 5 = 15.
    aja(myynti, Rahoitusennuste::Tapa::Viikottain, rootPath(QStringLiteral("ei ole.kvo")));
    EXPECT_EQ(taulu("SELECT * FROM Viikkoennuste"), (QStringList{" ... 18.6.2023|15|0|15|15"}));
    // By day the undated row keeps a line of its own before the dated ones, and its 5 is already
    // in the balance of 12.6.: 5 + 10 = 15.
    aja(myynti, Rahoitusennuste::Tapa::Paivittain, QString());
    EXPECT_EQ(taulu("SELECT * FROM [Päiväennuste]"), (QStringList{"<null>|5|0|5|5", "12.6.2023|10|0|10|15"}));

    aja(QString(), Rahoitusennuste::Tapa::Paivittain, QString());
    EXPECT_EQ(taulu("SELECT * FROM Rahoitusennuste"), QStringList());
    // Holds for the four runs above together: with the output "muu" they neither print nor tell
    // anything, even about the missing ledger.
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

// Due dates kept as text: an empty or blank one is undated, any other must read as a date.
TEST_F(Ennuste, SalesDueDatesAsTextBlankOnesUndatedOthersReadOrRefused)
{
    const QString myynti =
        myynnit(QStringLiteral("TEXT(20)"),
                {{"", "Tyhjä", 1.0, "1"}, {"  ", "Välilyönti", 2.0, "2"}, {" 6.6.2023", "Päivä", 4.0, "7"}});
    // The empty and the blank date share one undated line, 1 + 2 = 3. The leading space of "
    // 6.6.2023" does not stop it from being read as a date.
    aja(myynti, Rahoitusennuste::Tapa::Paivittain, QString());
    EXPECT_EQ(taulu("SELECT * FROM [Päiväennuste]"), (QStringList{"<null>|3|0|3|3", "6.6.2023|4|0|4|7"}));

    jet::Database::open(myynti).execute(QStringLiteral("INSERT INTO Reskontra VALUES ('ei päivä', 'X', 1, '1', '')"));
    // One unreadable date stops the whole run with an error; the row is neither skipped nor taken
    // as undated.
    expectVbError(
        jet::errTypeMismatchInCriteria, [&] { aja(myynti, Rahoitusennuste::Tapa::Paivittain, QString()); },
        "a due date that is no date");
}

// The running balance is summed on no layout: its sum is not the balance at the end, nor any figure.
TEST_F(Ennuste, OnTheScreenTheRunningBalanceHasNoTotalAndTheAmountsHave)
{
    ostot();
    const struct {
        Rahoitusennuste::Tapa tapa;
        // Column numbers from 0 that must show a sum. By invoice the amount is column 3; by day
        // and by week sales, purchases and difference are 1 to 3. The balance is column 4 in each
        // layout.
        QList<int> summat;
    } tapaukset[] = {{Rahoitusennuste::Tapa::Laskuittain, {3}},
                     {Rahoitusennuste::Tapa::Paivittain, {1, 2, 3}},
                     {Rahoitusennuste::Tapa::Viikottain, {1, 2, 3}}};
    for (const auto& t : tapaukset) {
        aja(QString(), t.tapa, gOstoreskontraKanta, QStringLiteral("ruutu"));
        const frmRuudulle* ikkuna = frmRuudulle::ladattu();
        ASSERT_TRUE(ikkuna);
        EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Rahoitusennuste"));
        for (int sarake = 0; sarake < 5; ++sarake) {
            const QLabel* summa = ikkuna->lblSumma(sarake);
            // A column may have no label at all, which counts as no sum just like a hidden one.
            EXPECT_EQ(summa && !summa->isHidden(), t.summat.contains(sarake)) << int(t.tapa) << " " << sarake;
        }
    }
}

TEST_F(Ennuste, ThePrintedForecastCarriesItsTitle)
{
    ostot();
    TulostaRahoitusennuste({QString(), gOstoreskontraKanta, Rahoitusennuste::Tapa::Paivittain, QStringLiteral("paperi")});
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList tekstit = printers.lastJob().texts();
    // contains compares whole texts. The days have 400 and 300 and the balance ends at -700, so
    // "700,00" can come only from the total of the purchases.
    for (const char* odotettu : {"Rahoitusennuste", "Ostot", "Ennuste", "700,00"})
        EXPECT_TRUE(tekstit.contains(QString::fromUtf8(odotettu))) << odotettu << tekstit.join(u'|').toStdString();
}

}  // namespace
