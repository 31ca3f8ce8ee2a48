/*
 * Checks the criteria text built from a field, an operator, a value and its use, and the splitting
 * of a filter written by hand into condition and order. No database is opened: the functions are
 * judged by the strings they return and the errors they throw.
 */
#include "register/korajaus.h"

#include "support/testenv.h"

namespace {

jet::FieldDef field(const char* name, jet::DaoType type)
{
    return {QString::fromUtf8(name), type, 0};
}

// Text is quoted with its apostrophes doubled. LIKE on a number first joins the field to '' so
// that it compares as text. A Double takes a bare number: "1 000,5" loses its space and becomes
// 1000.5. A date compares as text for Tulosjoukko, but for Etsinta 1.2.2026 turns into a literal
// with the month first, #2/1/2026#, plus the time.
TEST(Korajaus, CriterionFormFollowsTypeOperatorAndUse)
{
    using enum Hakukaytto;
    const jet::FieldDef nimi = field("Nimi", jet::DaoType::Text);
    const jet::FieldDef summa = field("Summa", jet::DaoType::Double);
    const jet::FieldDef pvm = field("Erä päivä", jet::DaoType::Date);
    const jet::FieldDef numero = field("Numero", jet::DaoType::Long);
    const struct {
        jet::FieldDef kentta;
        const char* op;
        const char* arvo;
        Hakukaytto kaytto;
        const char* ehto;
    } cases[] = {
        {nimi, "LIKE", "O'Brien*", Tulosjoukko, "[Nimi] LIKE 'O''Brien*'"},
        {nimi, ">", "1005", Etsinta, "[Nimi] > '1005'"},
        {numero, "=", "12", Etsinta, "[Numero] = '12'"},
        {summa, "LIKE", "1*", Etsinta, "'' & [Summa] LIKE '1*'"},
        {summa, ">=", "1 000,5", Tulosjoukko, "[Summa] >= 1000.5"},
        {pvm, "=", "1.2.2026", Tulosjoukko, "'' & [Erä päivä] = '1.2.2026'"},
        {pvm, "=", "1.2.2026", Etsinta, "[Erä päivä] = #2/1/2026 0:00:00#"},
        {pvm, "<", "#2/1/2026#", Etsinta, "[Erä päivä] < #2/1/2026#"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hakuehto(c.kentta, QString::fromUtf8(c.op), QString::fromUtf8(c.arvo), c.kaytto),
                  QString::fromUtf8(c.ehto))
            << c.ehto;
}

// These values go into the criterion without quotes, so the whole value must parse, not just its
// start. The last date begins and ends with #, which alone does not make it a literal, and
// 31.2.2026 is no day of the calendar.
TEST(Korajaus, ValuesThatAreNoNumberOrDateAreRefused)
{
    const jet::FieldDef summa = field("Summa", jet::DaoType::Double);
    const jet::FieldDef pvm = field("Pvm", jet::DaoType::Date);
    for (const char* arvo : {"1 OR 1=1", "", "abc", "5) OR (1=1"})
        expectVbError(
            3075, [&] { hakuehto(summa, "=", QString::fromUtf8(arvo), Hakukaytto::Etsinta); }, arvo);
    for (const char* arvo : {"1.2.2026 OR 1=1", "31.2.2026", "#1/1/2026# OR 1=1#"})
        expectVbError(
            3075, [&] { hakuehto(pvm, ">", QString::fromUtf8(arvo), Hakukaytto::Etsinta); }, arvo);
}

// The words ORDER BY belong to neither part, and a filter with only an order has an empty
// condition. A semicolon is refused in either part, as is anything left over after a complete
// condition, such as [B].
TEST(Korajaus, OwnFilterSplitsAtItsOrderAndRefusesSecondStatements)
{
    const Suodatin osat = jaaSuodatin("[Tavaran selostus] LIKE '2020*' ORDER BY [Myyjän nimi] DESC");
    EXPECT_EQ(osat.ehto, "[Tavaran selostus] LIKE '2020*'");
    EXPECT_EQ(osat.jarjestys, "[Myyjän nimi] DESC");
    EXPECT_EQ(jaaSuodatin("ORDER BY [Nimi]").ehto, "");
    for (const char* huono : {"[A] = 1; DELETE * FROM [Myyjät]", "[A] = 1 ORDER BY [A]; DROP TABLE [T]", "[A] = 1 [B]"})
        EXPECT_THROW(jaaSuodatin(QString::fromUtf8(huono)), vb::Error) << huono;
}

}  // namespace
