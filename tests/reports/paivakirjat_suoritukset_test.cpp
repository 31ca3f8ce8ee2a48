// The payment journals: the payment line's accounts, the cash discount and the overpayment
// interest split over the VAT rates, the descriptions, and the sums by account.
#include "paivakirjat_fixture.h"

#include "common/tyotiedostot.h"
#include "platform/print/printers.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Inside the journal period of March that the tests ask for.
const QDate maksupaiva(2024, 3, 15);

// A payment of an invoice: its postings, the amounts paid and the voucher numbers.
struct Tapaus {
    // Case letters serve as vouchers here, so that laskunRivit can pick out the lines of one case.
    const char* tosite;  // the invoice's voucher number, which the lines carry as Selite2
    QList<Vienti> viennit;
    double summa;  // the invoice's total
    double suoritus;
    // The members from here on have defaults, so a plain payment needs only its voucher, postings,
    // total and amount paid.
    double alennus = 0;
    double ylikorko = 0;
    const char* suorTosite = "1";  // the payment's voucher number; nullptr for none
    const char* maksutili = "1910";
    QStringList rivit = {};  // the lines as voucher number|debit|credit|amount
};

class Suoritukset : public PaivakirjaTesti {
protected:
    void SetUp() override
    {
        // The base makes the company folder and the ledger first; the chart and the VAT accounts
        // below are added to them.
        PaivakirjaTesti::SetUp();
        // The chart is only made here. The settings don't name it until a test calls kartalla(),
        // so a test can also run without a chart.
        luoTilikartta(rootPath(QStringLiteral("kartta.qnp")),
                      {{QStringLiteral("2871"), QStringLiteral("Ostovelat"), {}},
                       {QStringLiteral("1910"), QStringLiteral("Pankkitili"), {}},
                       {QStringLiteral("2939"), QStringLiteral("Alv 24"), QStringLiteral("OA24")},
                       {QStringLiteral("2940"), QStringLiteral("Alv 25,5"), QStringLiteral("OA25.5")},
                       {QStringLiteral("4000"), QStringLiteral("Ostot 24"), QStringLiteral("AON24")},
                       {QStringLiteral("4010"), QStringLiteral("Ostot 25,5"), QStringLiteral("AON25.5")},
                       {QStringLiteral("4030"), QStringLiteral("Ostot 14"), QStringLiteral("AMN14")}});
        // The accounts for cash discount and interest by VAT rate. There is no row for 14 %, which
        // case E depends on, and 24 % comes first, which the test without a chart depends on.
        jet::Database alv = jet::Database::create(gYrityksenHakemisto + QStringLiteral("perusalv.oma"));
        alv.execute(
            QStringLiteral("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,KassaAleTili TEXT(255),YlikorkoTili TEXT(255))"));
        for (const auto& [prosentti, kassaAle, ylikorko] :
             {std::tuple{24.0, "8300", "9400"}, std::tuple{25.5, "8305", "9405"}, std::tuple{0.0, "8390", "9490"}})
            alv.execute(QStringLiteral("INSERT INTO AlvTilit VALUES (?, ?, ?)"),
                        {prosentti, QString::fromLatin1(kassaAle), QString::fromLatin1(ylikorko)});
    }

    // Writes the settings file anew with the chart's path, so it takes effect for the journals
    // written after it.
    void kartalla() { asetukset(rootPath(QStringLiteral("kartta.qnp"))); }

    // Stores an invoice of 1 March paid on the payment day, then its postings.
    void maksu(const Tapaus& t)
    {
        Kentat kentat{
            {QStringLiteral("Summa"), t.summa},       {QStringLiteral("Suorituspäivä"), QDateTime(maksupaiva, QTime())},
            {QStringLiteral("Suoritus"), t.suoritus}, {QStringLiteral("Alennus"), t.alennus},
            {QStringLiteral("Ylikorko"), t.ylikorko}, {QStringLiteral("Maksutili"), QString::fromLatin1(t.maksutili)}};
        // Without a voucher number the field is left out of the row, and the journal line then
        // carries 0.
        if (t.suorTosite)
            kentat.append({QStringLiteral("Suorituksen tositenumero"), QString::fromLatin1(t.suorTosite)});
        lasku(QString::fromLatin1(t.tosite), QDate(2024, 3, 1), kentat);
        // The invoice must be stored first: rivit then holds its id, which ties the postings to
        // it.
        viennit(QString::number(rivit), t.viennit);
    }

    // Writes the journal of March and reads it back as the bookkeeping program would. A further
    // call replaces the table, so each result holds one journal only.
    QStringList suorituspaivakirja(SuorituksenSelite selite = SuorituksenSelite::MyyjaTavara)
    {
        int paikka = 0;
        EXPECT_TRUE(kirjoitaSuorituspaivakirja({suoritus(), QStringLiteral("1.3.2024"), QStringLiteral("31.3.2024"),
                                                QStringLiteral("SUORITUKSET"), selite},
                                               paikka));
        return vertainen(suoritus(), suorituspaivakirjanTaulu);
    }

    // Uses the same file and table as the journal by line, so a call replaces what the other one
    // wrote.
    QStringList tileittain()
    {
        EXPECT_TRUE(kirjoitaSuorituspaivakirjaTileittain(
            {suoritus(), QStringLiteral("1.3.2024"), QStringLiteral("31.3.2024"), QStringLiteral("88")}));
        return vertainen(suoritus(), suorituspaivakirjanTaulu);
    }

    QString suoritus() const { return gYrityksenHakemisto + QStringLiteral("suoritus.qnp"); }
};

// The lines of the invoice whose voucher number the lines carry, as voucher|debit|credit|amount.
QStringList laskunRivit(const QStringList& rivit, const QString& tosite)
{
    QStringList valitut;
    for (const QString& rivi : rivit) {
        const QStringList kentat = rivi.split(u'|');
        // Field 0 is the payment's voucher, 6 the invoice's voucher, and 7 to 9 are debit, credit
        // and amount. The texts of these tests hold no "|", which would shift the fields.
        if (kentat[6] == tosite) valitut << QStringList{kentat[0], kentat[7], kentat[8], kentat[9]}.join(u'|');
    }
    return valitut;
}

// The debt row names 2872 while the settings name 2871, so a line shows which of the two accounts
// was taken. "****" marks the side that has no account.
const QList<Vienti> velkaViimeisena{{QStringLiteral("4000"), QStringLiteral("****"), 100},
                                    {QStringLiteral("2939"), QStringLiteral("****"), 24},
                                    {QStringLiteral("****"), QStringLiteral("2872"), 124}};

TEST_F(Suoritukset, EachPaymentGivesItsLineItsDiscountOverTheRatesAndItsInterest)
{
    kartalla();
    // The discount is shared by each posting's part of the total. In C it is 2.48 × 100 / 124 =
    // 2.00 for the cost and 2.48 × 24 / 124 = 0.48 for the VAT. Each share is rounded by itself:
    // in D the three thirds of 1 are 0.33 each, so the line holds 0.99. In E half of the discount
    // belongs to account 4500, which the chart lacks, so only 1 is written, without an account, as
    // 14 % has none.
    const QList<Tapaus> tapaukset{
        // The debt row after the cost rows posts against them: the company's purchase-debt account.
        {"A", velkaViimeisena, 124, 124, 0, 0, "1", "1910", {"1|2871|1910|124"}},
        // Stored first, nothing posts against it: its own account.
        {"B",
         {{QStringLiteral("****"), QStringLiteral("2872"), 124},
          {QStringLiteral("4000"), QStringLiteral("****"), 100},
          {QStringLiteral("2939"), QStringLiteral("****"), 24}},
         124,
         124,
         0,
         0,
         "2",
         "1910",
         {"2|2872|1910|124"}},
        {"C",
         velkaViimeisena,
         124,
         121.52,
         2.48,
         0,
         "3",
         "1910",
         {"3|2871|1910|121.52", "3|2871|8300|2", "3|2871|2939|0.48"}},
        {"D",
         {{QStringLiteral("4000"), QStringLiteral("****"), 1},
          {QStringLiteral("4000"), QStringLiteral("****"), 1},
          {QStringLiteral("4000"), QStringLiteral("****"), 1},
          {QStringLiteral("****"), QStringLiteral("2871"), 3}},
         3,
         2,
         1,
         0,
         "4",
         "1910",
         {"4|2871|1910|2", "4|2871|8300|0.99"}},
        // A cost account the chart lacks gives no share; a rate without accounts no account.
        {"E",
         {{QStringLiteral("4500"), QStringLiteral("****"), 50},
          {QStringLiteral("4030"), QStringLiteral("****"), 50},
          {QStringLiteral("****"), QStringLiteral("2871"), 100}},
         100,
         98,
         2,
         0,
         "5",
         "1910",
         {"5|2871|1910|98", "5|2871|****|1"}},
        {"F", velkaViimeisena, 124, 124, 0, 0, nullptr, "1910", {"0|2871|1910|124"}},
        // A refund: the paying account takes the debit.
        {"G",
         {{QStringLiteral("2872"), QStringLiteral("****"), 62}, {QStringLiteral("****"), QStringLiteral("4000"), 62}},
         -62,
         -62,
         0,
         0,
         "7",
         "1910",
         {"7|1910|2871|62"}},
        // The general rate of 25.5 % finds its accounts.
        {"H",
         {{QStringLiteral("4010"), QStringLiteral("****"), 100},
          {QStringLiteral("2940"), QStringLiteral("****"), 25.5},
          {QStringLiteral("****"), QStringLiteral("2871"), 125.5}},
         125.5,
         123,
         2.51,
         0,
         "8",
         "1910",
         {"8|2871|1910|123", "8|2871|8305|2", "8|2871|2940|0.51"}},
        // Interest on the VAT row goes to the rate of its code, 24.
        {"I", velkaViimeisena, 124, 124, 0, 3.10, "9", "1910", {"9|2871|1910|124", "9|9400|1910|3.10"}},
        // Two VAT accounts: a VAT line for each, in the order of the postings.
        {"J",
         {{QStringLiteral("4000"), QStringLiteral("****"), 100},
          {QStringLiteral("2939"), QStringLiteral("****"), 24},
          {QStringLiteral("4010"), QStringLiteral("****"), 100},
          {QStringLiteral("2940"), QStringLiteral("****"), 25.5},
          {QStringLiteral("****"), QStringLiteral("2871"), 249.5}},
         249.5,
         244.51,
         4.99,
         0,
         "10",
         "1910",
         {"10|2871|1910|244.51", "10|2871|8305|2", "10|2871|8300|2", "10|2871|2939|0.48", "10|2871|2940|0.51"}},
        // A credit note refunded less its cash discount, its rows stored with the sides swapped: the
        // discount and its VAT are split over the credit side and clear the debt the other way.
        {"K",
         {{QStringLiteral("****"), QStringLiteral("4000"), 100},
          {QStringLiteral("****"), QStringLiteral("2939"), 24},
          {QStringLiteral("2871"), QStringLiteral("****"), 124}},
         -124,
         -121.52,
         -2.48,
         0,
         "11",
         "1910",
         {"11|1910|2871|121.52", "11|8300|2871|2", "11|2939|2871|0.48"}},
    };
    for (const Tapaus& t : tapaukset) maksu(t);
    lasku(QStringLiteral("ulkona"), QDate(2024, 3, 1),
          {{QStringLiteral("Suorituspäivä"), QDateTime(QDate(2024, 4, 1), QTime())}});
    const QStringList rivit = suorituspaivakirja();
    // Compared invoice by invoice, so a case doesn't depend on where its lines stand in the whole
    // journal.
    for (const Tapaus& t : tapaukset) EXPECT_EQ(laskunRivit(rivit, QString::fromLatin1(t.tosite)), t.rivit) << t.tosite;
    // Case F was stored sixth but has no voucher number; its 0 comes first, so the lines are
    // ordered by voucher and not by the order of storing.
    EXPECT_TRUE(rivit.first().startsWith(QStringLiteral("0|"))) << rivit.first().toStdString();
}

TEST_F(Suoritukset, WithoutAChartTheDiscountAndTheInterestGoToTheFirstRatesAccounts)
{
    // The settings name no chart, so no rate is known and nothing is split: the whole discount
    // goes to 8300 and the whole interest to 9400, the accounts of the first row, 24 %. The
    // payment is 124 - 2.48 + 2.98 = 124.50.
    maksu({"K", velkaViimeisena, 124, 124.50, 2.48, 2.98});
    EXPECT_EQ(laskunRivit(suorituspaivakirja(), QStringLiteral("K")),
              (QStringList{"1|2871|1910|124.50", "1|2871|8300|2.48", "1|9400|1910|2.98"}));
}

TEST_F(Suoritukset, TheDescriptionIsTheOneChosenAndEveryLineCarriesTheVoucherTypeAndTheInvoicesVoucher)
{
    // The goods text is far longer than the description can hold, to show the cut.
    lasku(QStringLiteral("77"), QDate(2024, 3, 1),
          {{QStringLiteral("Myyjän nimi"), QStringLiteral("Äyräpää Oy")},
           {QStringLiteral("Tavaran selostus"), QString(40, u'x')},
           {QStringLiteral("Summa"), 124.0},
           {QStringLiteral("Suorituspäivä"), QDateTime(maksupaiva, QTime())},
           {QStringLiteral("Suoritus"), 124.0},
           {QStringLiteral("Maksutili"), QStringLiteral("1910")},
           {QStringLiteral("Suorituksen tositenumero"), QStringLiteral("12")}});
    // The invoice is the first of this test, so its id is 1. The first posting has no account and
    // a sum of 0, and its description must not be taken. The spaces round 2871 must not keep the
    // debt row from being found.
    viennit(QStringLiteral("1"),
            {{QStringLiteral("****"), QStringLiteral("****"), 0, {}, {}, QStringLiteral("nolla")},
             {QStringLiteral("4000"), QStringLiteral("****"), 100, {}, {}, QStringLiteral("ostot")},
             {QStringLiteral("****"), QStringLiteral(" 2871 "), 124, {}, {}, QStringLiteral("velka")}});
    // The voucher type is the journal's title SUORITUKSET cut to eight characters.
    const QString alku = QStringLiteral("12|15.3.2024|SUORITUK|<null>|L77|");
    const QString loppu = QStringLiteral("|77|2871|1910|124|<null>");
    // The seller's and the goods' names are joined and cut to 30 characters: 11 for "Äyräpää Oy "
    // and 19 of the x's.
    EXPECT_EQ(suorituspaivakirja(), QStringList{alku + "Äyräpää Oy " + QString(19, u'x') + loppu});
    // Taken as stored, the text is that of the cost row, the first posting that has an account.
    EXPECT_EQ(suorituspaivakirja(SuorituksenSelite::Sellaisenaan), QStringList{alku + "ostot" + loppu});
    EXPECT_EQ(suorituspaivakirja(SuorituksenSelite::Ostovelkarivilta), QStringList{alku + "velka" + loppu});
}

TEST_F(Suoritukset, AnEmptyPeriodLeavesAnEmptyTable)
{
    // Paid in March, so the journal of April below has nothing to take.
    maksu({"A", velkaViimeisena, 124, 124});
    int paikka = 0;
    ASSERT_TRUE(
        kirjoitaSuorituspaivakirja({suoritus(), QStringLiteral("1.4.2024"), QStringLiteral("30.4.2024"), {}}, paikka));
    // The table must exist even with no rows, since vertainen() also checks that it opens.
    EXPECT_TRUE(vertainen(suoritus(), suorituspaivakirjanTaulu).isEmpty());
    // The work file must be removed on this path too.
    EXPECT_FALSE(QFileInfo::exists(tyotiedosto(QStringLiteral("~spkalet.tmp"))));
}

// By account: the sums of the same lines, each side apart, under the voucher number typed.
TEST_F(Suoritukset, ByAccountSumsEachSideApartUnderTheTypedVoucherAndTheEndDate)
{
    const QList<Vienti> velka{{QStringLiteral("4000"), QStringLiteral("****"), 100},
                              {QStringLiteral("****"), QStringLiteral("2871"), 100}};
    // The four payments clear 124 + 62 + 10 + 5 = 201 of the debt, and 124 + 62 = 186 of it is
    // paid from 1910.
    maksu({"A", velka, 124, 124});
    maksu({"B", velka, 62, 62});
    maksu({"C", velka, 10, 10, 0, 0, "3", "****"});  // no paying account: no credit sum
    maksu({"D", velka, 5, 5, 0, 0, "4", "2871"});  // paid from the debt account itself: both sides
    // The date is the last day of the period, not a payment day. The places to fill are the
    // account's name, debit, credit and sum.
    const QString rivi = QStringLiteral("88|31.3.2024|<null>|<null>|<null>|%1|<null>|%2|%3|%4|<null>");
    // Account 2871 gets two rows, 201 in debit and 5 in credit; they are not set off against each
    // other.
    EXPECT_EQ(tileittain(),
              (QStringList{rivi.arg("<null>", "2871", "****", "201"), rivi.arg("<null>", "****", "1910", "186"),
                           rivi.arg("<null>", "****", "2871", "5")}));
    // The same sums again with the chart named: only the description changes, from null to the
    // name of the account.
    kartalla();
    EXPECT_EQ(tileittain(),
              (QStringList{rivi.arg("Ostovelat", "2871", "****", "201"), rivi.arg("Pankkitili", "****", "1910", "186"),
                           rivi.arg("Ostovelat", "****", "2871", "5")}));
}

TEST_F(Suoritukset, ByAccountARefundLowersTheSumsAndANegativeSumChangesSides)
{
    const QList<Vienti> velka{{QStringLiteral("4000"), QStringLiteral("****"), 100},
                              {QStringLiteral("****"), QStringLiteral("2871"), 100}};
    const QString rivi = QStringLiteral("88|31.3.2024|<null>|<null>|<null>|<null>|<null>|%1|%2|%3|<null>");
    maksu({"A", velka, 100, 100});
    maksu({"B", {{QStringLiteral("2871"), QStringLiteral("****"), 30}}, -30, -30});
    // The refund of 30 lowers both sums: 100 - 30 on the debit of 2871 and on the credit of 1910.
    EXPECT_EQ(tileittain(), (QStringList{rivi.arg("2871", "****", "70"), rivi.arg("****", "1910", "70")}));
    // A refund of 80 through another account takes the debit sum of 2871 to 70 - 80 = -10, which
    // is shown as 10 in credit. Account 1920 likewise turns from -80 in credit to 80 in debit.
    // Both sides still add up to 80.
    maksu({"C", {{QStringLiteral("2871"), QStringLiteral("****"), 80}}, -80, -80, 0, 0, "3", "1920"});
    EXPECT_EQ(
        tileittain(),
        (QStringList{rivi.arg("****", "2871", "10"), rivi.arg("****", "1910", "70"), rivi.arg("1920", "****", "80")}));
}

// The printout as the user sees it, read back from a PDF; PAIVAKIRJA_PDF_KUVA names a file prefix
// for PNG pictures of its pages.
TEST_F(Suoritukset, APdfShowsTheTitlesTheInvoicesVoucherAndThePaymentsTotal)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The text is read back with an outside program, so the test is skipped where it isn't
    // installed.
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    kartalla();
    maksu({"C", velkaViimeisena, 124, 121.52, 2.48, 0, "3"});
    maksu({"G", {{QStringLiteral("2871"), QStringLiteral("****"), 62}}, -62, -62, 0, 0, "4"});
    // The journal has to be written first: the printing below is given the path of its file.
    suorituspaivakirja();
    // Takes the recording printers out of use, so the printout goes through the real printing
    // system to the PDF printer chosen in the next line.
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    const QString polku = rootPath(QStringLiteral("suoritukset"));
    // The file question is answered without an extension; the finished file is read with .pdf
    // added.
    prompts.answerFile(polku);
    SuorPvkPaperille(suoritus(), QStringLiteral("1.3.2024"), QStringLiteral("31.3.2024"));
    QProcess teksti;
    // The layout option keeps the columns of a row on one line, and "-" sends the text to standard
    // output.
    teksti.start(pdfToText, {QStringLiteral("-layout"), polku + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(teksti.waitForFinished());
    // Runs of spaces and line breaks become single spaces, so whole rows can be searched for
    // without knowing the column gaps.
    const QString sisalto = QString::fromUtf8(teksti.readAllStandardOutput()).simplified();
    const QString kuva = qEnvironmentVariable("PAIVAKIRJA_PDF_KUVA");
    if (!kuva.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                           polku + QStringLiteral(".pdf"), kuva + QStringLiteral("suoritukset")});
    // Four rows: the payment, the discount and its VAT for invoice C, and the refund for G. The
    // letter after the goods text is the invoice's own voucher number.
    for (const QString& odotettu :
         {QStringLiteral("Suorituspäiväkirja"), QStringLiteral("Jakso: 1.3.2024 - 31.3.2024"),
          QStringLiteral("Tosno Päivämäärä Tositelaji Selite1 Ostol.tosno Debet Kredit Summa"),
          QStringLiteral("3 15.3.2024 SUORIT Myyjä C Tavara C C 2871 8300 2,00"), QStringLiteral("Debet yht."), QStringLiteral("Rivejä 4 kpl"),
          // The debt cleared by the payments: 121.52 + 2.00 + 0.48 less the refund of 62.
          QStringLiteral("Suoritukset yht. 62,00")})
        EXPECT_TRUE(sisalto.contains(odotettu)) << odotettu.toStdString() << "\n" << sisalto.toStdString();
}

}  // namespace
