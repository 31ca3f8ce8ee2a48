/*
 * Checks the date functions: digit stamps, month shifts, week numbers, durations and the rules
 * that turn a short text into a deadline. Many of them depend on the current time, so the Paivat
 * fixture replaces the clock, and one test the tick counter, with fixed values that TearDown takes
 * away again. Maaraajat builds on it with a small database of phases, because some deadline rules
 * start from the date of another phase. Its saannosta helper passes the open recordset to each
 * rule.
 */
#include "dormant/zorivuduru2_paivat.h"

#include "dormant/raportit.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/environment.h"
#include "platform/vb/datetime.h"
#include "support/testenv.h"

namespace {

using namespace dormant;

class Paivat : public TestEnv {
protected:
    void TearDown() override
    {
        // The clock and the tick counter are set outside the fixture object, so without this a
        // fixed time could carry over into the next test.
        vb::setClock({});
        os::setTickCount({});
        TestEnv::TearDown();
    }
    static void kello(const QDateTime& nyt)
    {
        // The time is captured by value, since the lambda is called long after this function has
        // returned.
        vb::setClock([nyt] { return nyt; });
    }
    static void tanaan(int v, int k, int p) { kello(QDateTime(QDate(v, k, p), QTime(10, 0))); }
};

TEST_F(Paivat, DigitFormsAndStamps)
{
    // Day, month, hour, minute and second are all below ten, so a missing leading zero would show
    // in the stamps.
    kello(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    EXPECT_EQ(fe_TanaanTekstina(), QStringLiteral("5.3.2024"));
    EXPECT_EQ(fe_AikaleimaVvvvkkpp(), QStringLiteral("20240305090703"));
    EXPECT_EQ(fe_AikaleimaPpkkvvvv(), QStringLiteral("05032024090703"));
    EXPECT_EQ(fe_Ppkkvv(QDate(2024, 3, 5)), QStringLiteral("050324"));
    EXPECT_EQ(fe_Ppkkvv(QDate(2005, 3, 5)), QStringLiteral("050305"));
    EXPECT_EQ(fe_Ppkkvvvv(QDate(2024, 3, 5)), QStringLiteral("05032024"));
    // The five digits are the day 05, the month 03 and the last digit of the year, 4.
    EXPECT_EQ(fe_5pvm(QStringLiteral("5.3.2024")), QStringLiteral("05034"));
    EXPECT_EQ(fe_PpkkvvPaivamaaraArvoksi(QStringLiteral("311224")), QDate(2024, 12, 31));
    // A day past the end of the month carries over instead of failing: 32 January is 1 February.
    EXPECT_EQ(fe_PpkkvvPaivamaaraArvoksi(QStringLiteral("320124")), QDate(2024, 2, 1));
    EXPECT_EQ(fe_PpkkvvPaivamaaraArvoksi(QStringLiteral("1.2.2024")), QDate(2024, 2, 1));
    expectVbError(13, [] { fe_PpkkvvPaivamaaraArvoksi(QStringLiteral("ei päivä")); }, "ei päivämäärä");
    EXPECT_EQ(fe_PaivamaaraTaiTyhja(QStringLiteral("29.2.2024")), QStringLiteral("29.2.2024"));
    EXPECT_EQ(fe_PaivamaaraTaiTyhja(QStringLiteral("29.2.2023")), QString());
    // Two-digit years get a century, 99 as 1999 and 24 as 2024. Month 13 of 2024 is January 2025,
    // and its day 0 is the day before the first, 31.12.2024.
    EXPECT_EQ(fe_DateSerial(99, 1, 1), QDate(1999, 1, 1));
    EXPECT_EQ(fe_DateSerial(2024, 13, 0), QDate(2024, 12, 31));
    EXPECT_EQ(fe_DateSerial(24, 2, 30), QDate(2024, 3, 1));
}

TEST_F(Paivat, ShiftsPlausibilityAndDayCounts)
{
    tanaan(2024, 6, 1);
    const QDate marras(2024, 11, 15);
    // The last argument picks the form, 2 for number and year and 1 for the month's name. Shifts
    // may pass several year ends: 27 months from 11/2024 is two years and three months on, 2/2027.
    EXPECT_EQ(fe_KuukausiSiirrettyna(marras, 3, 2), QStringLiteral("2/2025"));
    EXPECT_EQ(fe_KuukausiSiirrettyna(marras, -11, 2), QStringLiteral("12/2023"));
    EXPECT_EQ(fe_KuukausiSiirrettyna(marras, 27, 2), QStringLiteral("2/2027"));
    EXPECT_EQ(fe_KuukausiSiirrettyna(marras, -35, 2), QStringLiteral("12/2021"));
    EXPECT_EQ(fe_KuukausiSiirrettyna(QDate(2024, 1, 31), 2, 1), QStringLiteral("maaliskuu 2024"));
    EXPECT_EQ(fe_KuukausiSiirrettyna(QStringLiteral("15.11.2024"), 0, 2), QStringLiteral("11/2024"));
    EXPECT_EQ(fe_KuukausiSiirrettyna(QStringLiteral("ei päivä"), 1, 2), QString());

    // With the clock in 2024 the accepted dates run from 1.1.2016 to 31.12.2033, both ends
    // included. Text that is no date is refused without an error.
    EXPECT_FALSE(fe_OnkoJarkevaPaivamaara(QDate(2015, 12, 31)));
    EXPECT_TRUE(fe_OnkoJarkevaPaivamaara(QDate(2016, 1, 1)));
    EXPECT_TRUE(fe_OnkoJarkevaPaivamaara(QStringLiteral("31.12.2033")));
    EXPECT_FALSE(fe_OnkoJarkevaPaivamaara(QDate(2034, 1, 1)));
    EXPECT_FALSE(fe_OnkoJarkevaPaivamaara(QStringLiteral("x")));

    EXPECT_EQ(fe_PaivamaaraPlusPaivat(30, QDate(2024, 1, 15)), QStringLiteral("14.2.2024"));
    // Zero days give an empty text, not the base date.
    EXPECT_EQ(fe_PaivamaaraPlusPaivat(0, QDate(2024, 1, 15)), QString());
    EXPECT_EQ(fe_PaivamaaraPlusPaivat(QStringLiteral("2"), QStringLiteral("x")), QString());
}

TEST_F(Paivat, WeekNumberOfToday)
{
    struct Tapaus {
        QDate paiva;
        int viikko;
    };
    // Weeks start on Monday, so Sunday 7.1.2024 is still in week 1. Days before the first week of
    // their year get 0 rather than the last week of the year before: Friday 1.1.2027 gives 0,
    // although the previous day is in week 53.
    const Tapaus tapaukset[] = {
        {QDate(2024, 1, 1), 1},   {QDate(2024, 1, 7), 1},   {QDate(2024, 1, 8), 2},
        {QDate(2026, 1, 2), 1},   {QDate(2027, 1, 1), 0},   {QDate(2026, 12, 31), 53},
    };
    for (const Tapaus& t : tapaukset) {
        kello(QDateTime(t.paiva, QTime(12, 0)));
        EXPECT_EQ(fe_ViikkonumeroTanaan(), t.viikko) << t.paiva.toString().toStdString();
    }
}

TEST_F(Paivat, HoursMinutesAndTicks)
{
    EXPECT_EQ(fe_SekunnitHHMMSS(3725), QStringLiteral("1:02:05"));
    // Hours are not wrapped at a full day: 90000 / 3600 = 25.
    EXPECT_EQ(fe_SekunnitHHMMSS(90000), QStringLiteral("25:00:00"));
    EXPECT_EQ(fe_SekunnitHHMMSS(QVariant()), QStringLiteral("0:00:00"));
    EXPECT_DOUBLE_EQ(fe_TunnitKymmenjarjestelmaan(QStringLiteral("1:30")), 1.5);
    // The minus sign applies to the hours alone, and the minutes are added: -1 + 30/60 = -0.5.
    EXPECT_DOUBLE_EQ(fe_TunnitKymmenjarjestelmaan(QStringLiteral("-1:30")), -0.5);
    EXPECT_DOUBLE_EQ(fe_TunnitKymmenjarjestelmaan(QStringLiteral("2,25")), 2.25);
    os::setTickCount([] { return qint64(3) * 3600000 + 7 * 60000 + 9 * 1000 + 45; });
    EXPECT_EQ(fe_TikitTekstina(), QStringLiteral("3_07_09_045"));
}

class Maaraajat : public Paivat {
protected:
    void SetUp() override
    {
        Paivat::SetUp();
        tanaan(2024, 5, 1);
        kanta = jet::Database::create(rootPath(QStringLiteral("vaiheet.mdb")));
        // Date literals in the INSERT rows below put the month first, so #5/10/2024# is 10 May.
        kanta.execute(QStringLiteral(
            "CREATE TABLE Vaiheet (Vaihenumero TEXT(10), [Määräpäivä] DATETIME, [Tavoitepäivä] DATETIME)"));
        // A generated table: phases 1 to 4, phase 2 twice, its last row the one that counts.
        const QStringList rivit{"'1', #4/1/2024#, #4/2/2024#", "'2', #5/1/2024#, #5/2/2024#",
                                "'2', #5/10/2024#, #5/12/2024#", "'3', #6/1/2024#, #6/2/2024#",
                                "'4', Null, Null"};
        for (const QString& r : rivit) kanta.execute(QStringLiteral("INSERT INTO Vaiheet VALUES (%1)").arg(r));
        vaiheet = kanta.openRecordset(QStringLiteral("Vaiheet"));
    }
    // nykyinen is the number of the current phase, from which ed looks at the phase before. A
    // tavoite of 1 reads the target date instead of the deadline, and nimetty is the phase that et
    // refers to. k and v in a rule stand for kk and vv, by default February 2024.
    QString saannosta(const char* saanto, const QVariant& nykyinen = {}, qint16 tavoite = 0,
                      const QVariant& nimetty = {}, const char* kk = "2", const char* vv = "2024")
    {
        return fe_MaaraAikaSaannosta(QString::fromUtf8(saanto), QString::fromUtf8(kk), QString::fromUtf8(vv),
                                     *vaiheet, nykyinen, tavoite, nimetty);
    }
    jet::Database kanta;
    std::shared_ptr<jet::Recordset> vaiheet;
};

TEST_F(Maaraajat, RelativeAndDayMonthYearRules)
{
    struct Tapaus {
        QString saatu;
        const char* odotettu;
    };
    // A day past the month's end is cut to its last day, and 0 or a missing day also means the
    // last day: 31.k.v gives 29.2.2024. Month 2+11 = 13 moves into January 2025. For phase 3, ed+5
    // takes the last row of phase 2, 10.5. + 5 = 15.5., and with the target date ed-5 is 12.5. - 5
    // = 7.5. With no current phase, or when phase 8 is not found, the count starts from today:
    // 1.5. + 5 = 6.5.
    const Tapaus tapaukset[] = {
        {saannosta("nyt+14"), "15.5.2024"},
        {saannosta("nyt"), "1.5.2024"},
        {saannosta("nyt-1"), "30.4.2024"},
        {saannosta("31.k.v"), "29.2.2024"},
        {saannosta("15.k+1.v"), "15.3.2024"},
        {saannosta("0.k-1.v"), "31.1.2024"},
        {saannosta("31.k+10.v"), "31.12.2024"},
        {saannosta("31.k+11.v"), "31.1.2025"},
        {saannosta("20.3.v+1"), "20.3.2025"},
        {saannosta(".k.v-1"), "28.2.2023"},
        {saannosta("ed+5"), "6.5.2024"},
        {saannosta("ed+5", 3), "15.5.2024"},
        {saannosta("ed-5", 3, 1), "7.5.2024"},
        {saannosta("ed+5", 9), "6.5.2024"},
        {saannosta("et+7", 3, 0, 1), "8.4.2024"},
        {saannosta("et+7", {}, 0, 1), "8.5.2024"},
        {saannosta("ed", 3), "1.5.2024"},
    };
    for (const Tapaus& t : tapaukset) EXPECT_EQ(t.saatu, QString::fromUtf8(t.odotettu)) << t.odotettu;
    // The rules already ran while the table was being filled, so this covers every one of them.
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(vaiheet->recordCount(), 5);
}

TEST_F(Maaraajat, RuleWithoutSignTellsAndGivesTheBase)
{
    EXPECT_EQ(saannosta("nyt*3"), QStringLiteral("1.5.2024"));
    // The base for phase 3 is the deadline of phase 2's last row, 10.5.; the unusable *3 is
    // ignored.
    EXPECT_EQ(saannosta("ed*3", 3), QStringLiteral("10.5.2024"));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Virhe määräaikasäännössä nyt*3\nnyt-sanan jälkeen pitää olla miinusmerkki tai plusmerkki"));
    EXPECT_EQ(prompts.messages[1].text,
              QStringLiteral("Virhe määräaikasäännössä ed*3\ned-sanan jälkeen pitää olla miinusmerkki tai plusmerkki"));
}

TEST_F(Maaraajat, BrokenRulesAreReportedAndGiveNothing)
{
    expectProblemReports();
    EXPECT_EQ(saannosta("1x.k.v"), QString());
    raportit::odotaRaportti(prompts, 8102, QStringLiteral("VezuVuvYhteinen"), QStringLiteral("fe_MaaraAikaSaannosta"));
    // Cleared so that the count below covers just the second rule. For phase 5, ed points to phase
    // 4, whose dates are Null.
    prompts.problems.clear();
    // A phase row without its date.
    EXPECT_EQ(saannosta("ed+1", 5), QString());
    EXPECT_EQ(prompts.problems.size(), 1);
}

TEST_F(Paivat, WeekdayAndFixedDateRules)
{
    const QDate keskiviikko(2024, 1, 3);
    struct Tapaus {
        QDate saatu;
        QDate odotettu;
        const char* mika;
    };
    // The base, 3.1.2024, is a Wednesday. A bare weekday gives the next such day, the base itself
    // included: ma is 8.1. and ke stays 3.1. A suffix can move it a whole period on: ke2 adds 7
    // days, or 21 in the three-week form, 24.1., and ma1 is a week after 8.1. An mp rule needs its
    // sign: mp10 leaves the date as it is.
    const Tapaus tapaukset[] = {
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("ma"), keskiviikko), QDate(2024, 1, 8), "ma"},
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("ke"), keskiviikko), keskiviikko, "ke"},
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("ke1"), keskiviikko), keskiviikko, "ke1"},
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("ke2"), keskiviikko), QDate(2024, 1, 10), "ke2"},
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("ma1"), keskiviikko), QDate(2024, 1, 15), "ma1"},
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("su"), keskiviikko), QDate(2024, 1, 7), "su"},
        {fe_MaaraAika3ViikkoSaannosta(QStringLiteral("ke2"), keskiviikko), QDate(2024, 1, 24), "3 ke2"},
        {fe_MaaraAika3ViikkoSaannosta(QStringLiteral("ma"), keskiviikko), QDate(2024, 1, 8), "3 ma"},
        // A rule that names no weekday, or has another suffix, keeps the base date.
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("xx"), keskiviikko), keskiviikko, "xx"},
        {fe_MaaraAikaViikkoSaannosta(QStringLiteral("ke3"), keskiviikko), keskiviikko, "ke3"},
        {fe_MaaraAika3ViikkoSaannosta(QStringLiteral("ma12"), keskiviikko), keskiviikko, "3 ma12"},
        {fe_MaaraAikaMaarapaivasta(QStringLiteral("mp-10"), QDate(2024, 5, 20)), QDate(2024, 5, 10), "mp-10"},
        {fe_MaaraAikaMaarapaivasta(QStringLiteral("mp+10"), QDate(2024, 5, 20)), QDate(2024, 5, 30), "mp+10"},
        {fe_MaaraAikaMaarapaivasta(QStringLiteral("mp10"), QDate(2024, 5, 20)), QDate(2024, 5, 20), "mp10"},
        {fe_MaaraAikaMaarapaivasta(QStringLiteral("xx+10"), QDate(2024, 5, 20)), QDate(2024, 5, 20), "xx+10"},
    };
    for (const Tapaus& t : tapaukset) EXPECT_EQ(t.saatu, t.odotettu) << t.mika;
}

}  // namespace
