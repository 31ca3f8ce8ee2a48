/*
 * Checks the lines written to a tax return, the start of the construction reverse charge in 2011,
 * and the yearly payment reference kept in a database. Lines go into a memory buffer and are
 * compared byte for byte, while messages and questions are captured by the fixture. The reference
 * test runs as one story, each step relying on the rows the earlier ones stored.
 */
#include "dormant/zorivuduru2_verot.h"

#include "platform/jet/database.h"
#include "support/testenv.h"

#include <QBuffer>
#include <QFile>

using namespace dormant;

namespace {

using Verot = TestEnv;

TEST_F(Verot, TaxLinesByKind)
{
    // A line is the field number, a colon, and the amount with a decimal comma and two decimals.
    // ALV omits an amount that comes to 0,00, such as 0.004, but keeps negatives. TAS drops a
    // negative with a warning, and X writes zero as well. Text with a decimal comma is accepted as
    // a number, and a null writes nothing.
    const struct {
        QVariant arvo;
        const char* laji;
        const char* rivi;  // nullptr: nothing written
    } tapaukset[] = {
        {1234.5, "ALV", "301:1234,50\r\n"}, {-12, "ALV", "301:-12,00\r\n"}, {0.004, "ALV", nullptr},
        {-12, "TAS", nullptr},              {0, "X", "301:0,00\r\n"},      {12.995, "X", "301:13,00\r\n"},
        {QStringLiteral("0,07"), "ALV", "301:0,07\r\n"}, {QVariant(), "X", nullptr},
    };
    for (const auto& t : tapaukset) {
        QBuffer tiedosto;
        tiedosto.open(QIODevice::WriteOnly);
        // Messages pile up in the fixture, and the comparison below covers the whole list, so each
        // row starts from an empty one.
        prompts.messages.clear();
        se_KirjoitaIlmoitusKentta(tiedosto, QStringLiteral("301"), t.arvo, QString::fromLatin1(t.laji));
        EXPECT_EQ(tiedosto.data(), QByteArray(t.rivi ? t.rivi : "")) << t.arvo.toString().toStdString() << t.laji;
        // The expected warning has the amount -12 written into it, so another TAS row would need
        // its own expectation.
        EXPECT_EQ(prompts.messageTexts(),
                  qstrcmp(t.laji, "TAS") == 0
                      ? QStringList{QStringLiteral("Kenttään 301 tulisi negatiivinen luku (-12), joten jätän sen "
                                                   "tiedon pois. Tarkista, onko aineistosi oikein, ennen kuin lähetät "
                                                   "sitä eteenpäin.")}
                      : QStringList());
    }
    QBuffer aina;
    aina.open(QIODevice::WriteOnly);
    // This variant writes zero too, but a null raises the Visual Basic error 94, invalid use of
    // Null, instead of being skipped.
    se_KirjoitaIlmoitusKenttaAina(aina, QStringLiteral("302"), 0);
    EXPECT_EQ(aina.data(), QByteArray("302:0,00\r\n"));
    expectVbError(94, [&] { se_KirjoitaIlmoitusKenttaAina(aina, QStringLiteral("302"), QVariant()); }, "null");
}

TEST_F(Verot, ReverseChargeFromJuneOrAprilOf2011)
{
    // By due date the rule begins on 1.6.2011. The dates in 2010 and 2012 show that the year
    // counts before the month: December 2010 is too early although its month is later than June.
    EXPECT_FALSE(OnkoRakPalvKaannAlvErapaiva(QStringLiteral("31.5.2011")));
    EXPECT_TRUE(OnkoRakPalvKaannAlvErapaiva(QStringLiteral("1.6.2011")));
    EXPECT_TRUE(OnkoRakPalvKaannAlvErapaiva(QStringLiteral("1.1.2012")));
    EXPECT_FALSE(OnkoRakPalvKaannAlvErapaiva(QStringLiteral("31.12.2010")));
    // By reporting period, the first to qualify in 2011 is number 4 for K and number 2 for Q. V
    // goes by the year, so its period may even be the unreadable x.
    const struct {
        const char* vuosi;
        const char* kausi;
        const char* laji;
        bool tulos;
    } kaudet[] = {
        {"2011", "3", "K", false}, {"2011", "4", "K", true},  {"2011", "1", "Q", false}, {"2011", "2", "Q", true},
        {"2011", "x", "V", true},  {"2010", "12", "K", false}, {"2012", "1", "K", true},
    };
    for (const auto& k : kaudet)
        EXPECT_EQ(OnkoRakPalvKaannAlvKohdekausi(QString::fromLatin1(k.vuosi), QString::fromLatin1(k.kausi),
                                                QString::fromLatin1(k.laji)),
                  k.tulos)
            << k.vuosi << " " << k.kausi << " " << k.laji;
    // Has to come before the call, since an unreadable date is reported as a problem and then
    // answered with false.
    expectProblemReports();
    EXPECT_FALSE(OnkoRakPalvKaannAlvErapaiva(QStringLiteral("ei päivä")));
    ASSERT_EQ(prompts.problems.size(), 1);
}

TEST_F(Verot, ReferenceIsAskedOnceAndTheLatestYearsServesANewYear)
{
    const QString polku = rootPath(QStringLiteral("viitteet.mdb"));
    // A single answer serves two calls: the second finds the stored reference and must not ask
    // again.
    prompts.answerInput(QStringLiteral("1234"));
    EXPECT_EQ(fe_ViitenumeroVuodelle(2025, polku), QStringLiteral("1234"));
    EXPECT_EQ(fe_ViitenumeroVuodelle(2025, polku), QStringLiteral("1234"));
    ASSERT_EQ(prompts.inputPrompts, QStringList{QStringLiteral("Syötä oma-aloitteisten verojen viitenumero ")});

    const QString vanha = rootPath(QStringLiteral("viiteta.mdb"));
    se_LuoViitetietokanta(vanha);
    // A cancelled question returns an empty string and stores nothing, so the next call for that
    // year asks once more.
    prompts.answerInput(std::nullopt);
    EXPECT_EQ(fe_ViitenumeroVuodelle(2024, vanha), QString());
    EXPECT_EQ(prompts.inputPrompts.last(), QStringLiteral("Syötä oma-aloitteisten verojen viitenumero"));
    prompts.answerInput(QStringLiteral("2024-viite"));
    EXPECT_EQ(fe_ViitenumeroVuodelle(2024, vanha), QStringLiteral("2024-viite")) << "a cancelled year is asked again";
    EXPECT_EQ(databaseRows(vanha, QStringLiteral("SELECT Vuosi, Viitenumero FROM Viitteet")),
              QStringList{QStringLiteral("2024|2024-viite")});
    // Adds an older year directly, so that the latest year can be told apart from the row inserted
    // last.
    jet::Database kanta = jet::Database::open(vanha);
    kanta.execute(QStringLiteral("INSERT INTO Viitteet VALUES ('2023', '2023-viite')"));
    kanta.close();
    const int kysymyksia = static_cast<int>(prompts.inputPrompts.size());
    // 2025 has no row and borrows the reference of 2024, the latest year, without asking. The
    // count below shows that the borrowed value is not saved under 2025.
    EXPECT_EQ(fe_ViitenumeroVuodelle(2025, vanha), QStringLiteral("2024-viite"));
    EXPECT_EQ(fe_ViitenumeroVuodelle(2023, vanha), QStringLiteral("2023-viite"));
    EXPECT_EQ(prompts.inputPrompts.size(), kysymyksia);
    EXPECT_EQ(databaseRows(vanha, QStringLiteral("SELECT Count(*) FROM Viitteet")), QStringList{QStringLiteral("2")});
}

}  // namespace
