/*
 * Checks the calculator and the money and number functions, mostly through tables that pair an
 * input with the result it must give. The results depend on two globals as well as on the
 * arguments: gQYProjekti changes the form of a calculated result and gRahayksikko is the current
 * currency, so the tests set them before the calls that rely on them. Dialogs go through the
 * prompts object of TestEnv, which hands out replies queued beforehand and keeps what was shown,
 * to be checked afterwards.
 */
#include "dormant/zorivuduru2_luvut.h"

#include "core/globals.h"
#include "dormant/raportit.h"
#include "platform/vb/strings.h"
#include "support/testenv.h"

namespace {

using namespace dormant;

class Luvut : public TestEnv {};

// The calculator writes to the variable it is given, so the text is taken by value: a test can
// pass a temporary, and its own text stays unchanged.
QString laske(QString lauseke)
{
    return MatemaattisestiLaskettuQn(lauseke);
}

TEST_F(Luvut, CalculatorEvaluatesProductsFirstThenSubtractionsThenAdditions)
{
    struct Tapaus {
        const char* lauseke;
        const char* odotettu;
    };
    // In 10-2+3 the subtraction goes first, 8+3 = 11, where adding first would give 10-5.
    // Multiplication and division run from the left, so 8/2*2 is 4*2 = 8. A minus right after an
    // operator belongs to the number: 10/-4+1 is -2,5+1. Point and comma both work as the decimal
    // mark. Division by zero gives a bare 0, and 1/3 keeps 15 decimals instead of the mask's two.
    const Tapaus tapaukset[] = {
        {"2*3", "6,00"},        {"10/4", "2,50"},      {"1/0", "0"},          {"1,5+2.5", "4,00"},
        {"10-2+3", "11,00"},    {"10+2-3", "9,00"},    {"10-2*3", "4,00"},    {"10-2-3", "5,00"},
        {"-5+3", "-  2,00"},      {"5--3", "8,00"},      {"2x3", "6,00"},       {"8/2*2", "8,00"},
        {"8/2/2", "2,00"},      {"", "0,00"},          {"2*-3", "-  6,00"},     {"10/-4+1", "-  1,50"},
        {"1/3", "0,333333333333333"},                  {"12,5", "12,50"},     {"1000000*1000000", "1000000 000 000,00"},
        // An intermediate value too large for 15 digits is written back whole, not as 1E+20.
        {"1E10*1E10+5", "100000000000000 000 000,00"},
    };
    // The blanks of the mask are literal: the sign goes in front of them, and digits beyond the
    // mask's groups stand ungrouped in front.
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(vb::Trim(laske(QString::fromUtf8(t.lauseke))), QString::fromUtf8(t.odotettu)) << t.lauseke;

    QString kutsujan = QStringLiteral("=2*3");
    EXPECT_EQ(vb::Trim(MatemaattisestiLaskettuQn(kutsujan)), QStringLiteral("6,00"));
    EXPECT_EQ(kutsujan, QStringLiteral("2*3"));

    // With QN the result has no blanks in front or between groups, hence no Trim here, and 1/3
    // comes with two decimals.
    gQYProjekti = QStringLiteral("QN");
    EXPECT_EQ(laske(QStringLiteral("1000*1,24")), QStringLiteral("1240,00"));
    EXPECT_EQ(laske(QStringLiteral("1/3")), QStringLiteral("0,33"));
}

// A text of close to a megabyte: each step is reduced where it stands, not found again from the
// start of the text.
TEST_F(Luvut, CalculatorTakesALongTextStepByStep)
{
    QString lauseke;
    // Each round adds 2*3-1 = 5, so 150000 rounds make 750000. The 0 appended below gives the last
    // plus sign its right-hand number.
    for (int i = 0; i < 150000; ++i) lauseke += QStringLiteral("2*3-1+");
    EXPECT_EQ(vb::Trim(laske(lauseke + QStringLiteral("0"))), QStringLiteral("750 000,00"));
}

TEST_F(Luvut, CalculatorHelpersReverseAndStripOperators)
{
    EXPECT_EQ(TakaperinQn(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_EQ(TakaperinQn({}), QString());
    EXPECT_EQ(fe_ilmanMatemaattisiaOperaattoreita(QStringLiteral("12-3*4/2+1")), QStringLiteral("123421"));
    // The number first becomes text with a decimal comma, -2,5, and then loses its minus sign as
    // an operator.
    EXPECT_EQ(fe_ilmanMatemaattisiaOperaattoreita(-2.5), QStringLiteral("2,5"));
    EXPECT_EQ(fe_ilmanMatemaattisiaOperaattoreita(QString()), QString());
}

TEST_F(Luvut, CurrencyWordsFollowTheCompanyCurrency)
{
    // odotetut lists the words in the order in which saadut calls the functions below, so the two
    // must change together.
    struct Tapaus {
        const char* valuutta;
        QStringList odotetut;
    };
    const auto s = [](std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* x : l) r.append(QString::fromUtf8(x));
        return r;
    };
    // In all three rows fe_LyhytVastaRahayksikko gives mk for 1 and euro for 2, while 0 and 3
    // follow the current currency. They differ when it is mk: 0 gives euro, 3 an empty text.
    const Tapaus tapaukset[] = {
        {"mk", s({"euroina", "EURO", " (mk)", "euro", "mk", "euro", "", " (EURO)", " (EURO)"})},
        {"EURO", s({"markkoina", "mk", " (EURO)", "mk", "mk", "euro", "mk", " (mk)", " (mk)"})},
        {"", s({"markkoina", "", "", "", "mk", "euro", "", "", " (EURO)"})},
    };
    for (const Tapaus& t : tapaukset) {
        gRahayksikko = QString::fromUtf8(t.valuutta);
        const QStringList saadut{fe_VastaRahanaSana(),          fe_VastaRahayksikko(),
                                 fe_RahayksikkoSuluissa(),      fe_LyhytVastaRahayksikko(0),
                                 fe_LyhytVastaRahayksikko(1),   fe_LyhytVastaRahayksikko(2),
                                 fe_LyhytVastaRahayksikko(3),   fe_VastaRahayksikkoSuluissa(0),
                                 fe_VastaRahayksikkoSuluissa(1)};
        EXPECT_EQ(saadut, t.odotetut) << t.valuutta;
    }
}

TEST_F(Luvut, AmountsConvertIntoTheOtherCurrency)
{
    // The factor is 5.94573 mk to the euro: 100 / 5.94573 = 16,82 and 100 * 5.94573 = 594,57. The
    // current currency decides the direction.
    gRahayksikko = QStringLiteral("mk");
    EXPECT_EQ(fe_VastaRahamaara(QStringLiteral("100")), QStringLiteral("16,82"));
    EXPECT_EQ(fe_VastaRahamaaraVar(100), QStringLiteral("16,82"));
    gRahayksikko = QStringLiteral("EURO");
    EXPECT_EQ(fe_VastaRahamaara(QStringLiteral("100")), QStringLiteral("594,57"));
    EXPECT_TRUE(fe_SyotettyVastaArvo(QStringLiteral("100mk")));
    EXPECT_FALSE(fe_SyotettyVastaArvo(QStringLiteral("100")));
    EXPECT_EQ(fe_RahayksikkoNykyiseksi(QStringLiteral("Summa MK")), QStringLiteral("Summa euro"));
    EXPECT_EQ(fe_RahayksikkoNykyiseksi2(QStringLiteral("Summa Euro")), QStringLiteral("Summa euro"));
    EXPECT_EQ(fe_RahayksikkoNykyiseksi(QStringLiteral("Summa")), QStringLiteral("Summa"));
    gRahayksikko = QStringLiteral("mk");
    EXPECT_EQ(fe_RahayksikkoNykyiseksi(QStringLiteral("Yhteensä euro")), QStringLiteral("Yhteensä mk"));

    gRahayksikko = QStringLiteral("EURO");
    se_VaihdaRahayksikko();
    EXPECT_EQ(gRahayksikko, QStringLiteral("mk"));
    se_VaihdaRahayksikko();
    EXPECT_EQ(gRahayksikko, QStringLiteral("EURO"));
    gRahayksikko.clear();
    se_VaihdaRahayksikko();
    EXPECT_EQ(gRahayksikko, QStringLiteral("mk"));
}

TEST_F(Luvut, EuroCalculatorShowsBothConversionsUntilAnEmptyReply)
{
    // Each reply is converted both ways into the text of the next prompt, so two amounts and the
    // empty reply that ends the loop make three prompts. Before the first reply the amount is
    // blank and both results are 0,00.
    prompts.answerInput(QStringLiteral("100"));
    prompts.answerInput(QStringLiteral("1 000,5"));
    prompts.answerInput(QString());
    se_Eurolaskin();
    ASSERT_EQ(prompts.inputPrompts.size(), 3);
    const QString loppu = QStringLiteral("Anna muunnettava rahamäärä:");
    EXPECT_EQ(prompts.inputPrompts[0],
              QStringLiteral("\n\n\n\n mk = 0,00 EURO \n\n EURO = 0,00 mk\n\n") + loppu);
    EXPECT_EQ(prompts.inputPrompts[1],
              QStringLiteral("\n\n\n\n100,00 mk = 16,82 EURO \n\n100,00 EURO = 594,57 mk\n\n") + loppu);
    EXPECT_EQ(prompts.inputPrompts[2],
              QStringLiteral("\n\n\n\n1000,50 mk = 168,27 EURO \n\n1000,50 EURO = 5948,70 mk\n\n") + loppu);

    se_MuuntokerroinKiintea();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Muuntokertoimen arvo on kiinteä: 5.94573"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Muuntokerrointa ei voi muuttaa!"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbExclamation);
}

TEST_F(Luvut, RoundingRules)
{
    struct Tapaus {
        QVariant arvo;
        const char* saanto;
        const char* odotettu;
    };
    // The character after the backslash picks the step. 5 rounds to the nearest 0,05, so 12.37
    // goes down to 12,35 and 12.38 up to 12,40. k rounds to tenths and m to whole units, with
    // halves away from zero: -12.5 gives -13,00. l drops the decimals, so -12.99 gives -12,00. The
    // unknown q leaves the value unrounded.
    const Tapaus tapaukset[] = {
        {12.32, "x\\5", "12,30"},  {12.33, "x\\5", "12,35"},  {12.34, "x\\5", "12,35"}, {12.35, "x\\5", "12,35"},
        {12.37, "x\\5", "12,35"},  {12.38, "x\\5", "12,40"},  {12.39, "x\\5", "12,40"}, {-12.38, "x\\5", "-12,40"},
        {0.01, "x\\5", "0,00"},    {12.34, "x\\K", "12,30"},  {12.35, "x\\k", "12,40"}, {-12.35, "x\\k", "-12,40"},
        {12.5, "x\\m", "13,00"},   {-12.5, "x\\M", "-13,00"}, {12.49, "x\\m", "12,00"}, {12.99, "x\\l", "12,00"},
        {-12.99, "x\\l", "-12,00"}, {12.345, "x\\q", "12,345"}, {QStringLiteral("7 mk"), "", "7 mk"},
    };
    gRahayksikko = QStringLiteral("mk");
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(fe_PyoristaSaannolla(t.arvo, QString::fromUtf8(t.saanto)), QString::fromUtf8(t.odotettu))
            << t.arvo.toString().toStdString() << " " << t.saanto;
}

TEST_F(Luvut, NumberReaders)
{
    EXPECT_TRUE(fe_OnkoNumero(QStringLiteral("0")));
    EXPECT_FALSE(fe_OnkoNumero(QStringLiteral("00")));
    EXPECT_FALSE(fe_OnkoNumero(QStringLiteral("-5")));
    EXPECT_TRUE(fe_OnkoNumero(QStringLiteral("5 kg")));
    // -2.5 gives -3, so the decimals are not simply cut off. Null counts as 0, but 1e12 is too
    // large and raises VB's overflow error 6.
    EXPECT_EQ(fe_KokonaislukuTaiNolla(QStringLiteral("-2.5")), -3);
    EXPECT_EQ(fe_KokonaislukuTaiNolla(QVariant()), 0);
    expectVbError(6, [] { fe_KokonaislukuTaiNolla(QStringLiteral("1e12")); }, "ylivuoto");
    EXPECT_EQ(fe_DesimaalejaKpl(1.25), 2);
    EXPECT_EQ(fe_DesimaalejaKpl(10), 0);
    EXPECT_FALSE(fe_VainNumeroita(QStringLiteral("12a")));
    EXPECT_TRUE(fe_VainNumeroita(QStringLiteral("0012")));
    EXPECT_TRUE(fe_VainNumeroita(QString()));
    // Reading stops at a second decimal mark, whether point or comma: 1.234,56 gives 1.234, not
    // 1234.56.
    EXPECT_DOUBLE_EQ(fe_yleisvalEiRaha(QStringLiteral("1.234,56")), 1.234);
    EXPECT_DOUBLE_EQ(fe_yleisvalEiRaha(QStringLiteral("1 234,5 mk")), 1234.5);
    EXPECT_EQ(fe_yleisValStringPilkuksi(QStringLiteral("1 234.5")), QStringLiteral("1234,5"));
    EXPECT_EQ(fe_yleisValStringPilkuksi(QStringLiteral("  ")), QStringLiteral("0"));
    EXPECT_TRUE(fe_TyhjaTaiNolla(QStringLiteral("  0,0 ")));
    EXPECT_FALSE(fe_TyhjaTaiNolla(QStringLiteral("0.0")));
    EXPECT_TRUE(fe_TyhjaTaiNolla(QString()));
    // Compared exactly on purpose: plain double addition gives 0.30000000000000004, so the sum
    // must be rounded before it is returned.
    EXPECT_EQ(fe_LiukulukuYhteenlasku(0.1, 0.2), 0.3);
    EXPECT_EQ(fe_LiukulukuYhteenlasku(1.25, 1), 2.25);
    // The second argument is a width in characters that counts the point and the minus sign: six
    // hold 123.46 but only -123.5. The whole part is kept even when it is wider, as 123457 in
    // four.
    EXPECT_DOUBLE_EQ(fe_liukuluvustaNumeroa(123.456, 6), 123.46);
    EXPECT_DOUBLE_EQ(fe_liukuluvustaNumeroa(-123.456, 6), -123.5);
    EXPECT_DOUBLE_EQ(fe_liukuluvustaNumeroa(0.5, 4), 0.5);
    EXPECT_DOUBLE_EQ(fe_liukuluvustaNumeroa(123456.7, 4), 123457);
    EXPECT_DOUBLE_EQ(Log10(1000), 3);
}

TEST_F(Luvut, AmountForms)
{
    // Cents carry no separator or sign and are padded to three digits, so 0.07 gives 007. 12.995
    // rounds to 13,00 first.
    EXPECT_EQ(fe_SummaSentteina(1234.5), QStringLiteral("123450"));
    EXPECT_EQ(fe_SummaSentteina(0.07), QStringLiteral("007"));
    EXPECT_EQ(fe_SummaSentteina(12.995), QStringLiteral("1300"));
    EXPECT_EQ(fe_SummaSentteina(-12.5), QStringLiteral("1250"));
    EXPECT_EQ(fe_SummaTekstiksi(1234567.891), QStringLiteral("1234567,89"));
    EXPECT_EQ(fe_RahamaaraTaiTyhja(0), QString());
    EXPECT_EQ(fe_RahamaaraTaiTyhja(0.5), QStringLiteral("0,50"));
    EXPECT_EQ(fe_RahamaaraTaiTyhja(-12.345), QStringLiteral("-12,35"));
    // The discounts are applied one after another, not added: 0.9 * 0.95 * 0.98 = 0.8379 of the
    // price remains, which makes 16.21 percent.
    EXPECT_DOUBLE_EQ(fe_YhdistettyAlennusprosentti(QStringLiteral("10 5 2")), 16.21);
    EXPECT_DOUBLE_EQ(fe_YhdistettyAlennusprosentti(QStringLiteral("50 50")), 75);
    EXPECT_DOUBLE_EQ(fe_YhdistettyAlennusprosentti(QStringLiteral("0")), 0);
    EXPECT_DOUBLE_EQ(fe_YhdistettyAlennusprosentti(QStringLiteral("-10")), 10);
    // Two blanks in a row end the list.
    EXPECT_DOUBLE_EQ(fe_YhdistettyAlennusprosentti(QStringLiteral("10  50")), 10);
}

TEST_F(Luvut, Log10OfZeroIsReportedAndGivesZero)
{
    expectProblemReports();
    EXPECT_EQ(Log10(0), 0);
    raportit::odotaRaportti(prompts, 9057, QStringLiteral("ZoriVudUru2"), QStringLiteral("Log10"));
}

}  // namespace
