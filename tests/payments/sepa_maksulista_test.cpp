#include "payments/sepa.h"

#include "common/pankkitilit_fixture.h"
#include "payments/lmp.h"
#include "payments/maksulista.h"
#include "payments/sepa_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString iban = QStringLiteral("FI21 1234 5600 0007 85");

class Maksulista : public SepaYritys {
protected:
    QStringList sepaRivit(const QString& kentat)
    {
        return databaseRows(maksulistanTiedosto(Maksulistalaji::Sepa),
                            QStringLiteral("SELECT %1 FROM Maksulista").arg(kentat));
    }
};

}  // namespace

// Reference date 31.5.2024. Every row: Summa 100, Kassasumma 98 (a discount of 2.00) unless said.
TEST_F(Maksulista, AmountsAndPaymentDatesFollowTheMarkAndTheMode)
{
    const QDate vertailu(2024, 5, 31);
    const QVariant ei;
    struct Tapaus {
        const char* merkki;
        double avoinna;
        QVariant kassapaiva;
        QVariant erapaiva;
        // Maksetaan|Alennus|Ylikorko|Avoimeksi|Maksupäivä in the modes kassapäivä, eräpäivä, vertailupäivä
        const char* kassa;
        const char* era;
        const char* vertailu;
        QVariant kassasumma = 98.0;
    };
    const Tapaus tapaukset[] = {
        // "x" with the cash date on the reference date
        {"x", 100, vertailu, QDate(2024, 6, 14), "98|2|0|0|31.5.2024", "100|0|0|0|14.6.2024", "98|2|0|0|31.5.2024"},
        // "x" with both dates passed, and with no dates at all
        {"X", 100, QDate(2024, 5, 1), QDate(2024, 5, 15), "100|0|0|0|31.5.2024", "100|0|0|0|31.5.2024",
         "100|0|0|0|31.5.2024"},
        {"x", 100, ei, ei, "100|0|0|0|31.5.2024", "100|0|0|0|31.5.2024", "100|0|0|0|31.5.2024"},
        // part-paid: the discount still reaches the open amount
        {"x", 60, QDate(2024, 6, 3), QDate(2024, 6, 14), "58|2|0|0|3.6.2024", "60|0|0|0|14.6.2024",
         "58|2|0|0|31.5.2024"},
        // typed amounts above the open amount
        {"120,00", 100, ei, QDate(2024, 6, 14), "120|0|20|0|14.6.2024", "120|0|20|0|14.6.2024", "120|0|20|0|31.5.2024"},
        {"-5", -10, ei, ei, "-5|0|0|-5|31.5.2024", "-5|0|0|-5|31.5.2024", "-5|0|0|-5|31.5.2024"},
        // typed amounts below it: the discount covers the rest only in "kassapäivä" and only
        // when the rest is not larger than the discount
        {"60.00", 100, QDate(2024, 6, 3), QDate(2024, 6, 14), "60|0|0|40|3.6.2024", "60|0|0|40|14.6.2024",
         "60|0|0|40|31.5.2024"},
        {"98", 100, QDate(2024, 6, 3), QDate(2024, 6, 14), "98|2|0|0|3.6.2024", "98|0|0|2|14.6.2024",
         "98|0|0|2|31.5.2024"},
        {"1 000", 1000.5, QDate(2024, 6, 3), ei, "1000|0.5|0|0|3.6.2024", "1000|0|0|0.5|31.5.2024",
         "1000|0|0|0.5|31.5.2024"},
        // a cash date without a cash sum gives no discount: paid in full on the due date, as the
        // recording after the file pays it
        {"x", 100, vertailu, QDate(2024, 6, 14), "100|0|0|0|14.6.2024", "100|0|0|0|14.6.2024", "100|0|0|0|31.5.2024",
         ei},
        {"99", 100, QDate(2024, 6, 3), QDate(2024, 6, 14), "99|0|0|1|14.6.2024", "99|0|0|1|14.6.2024",
         "99|0|0|1|31.5.2024", ei},
    };
    // The open items in the order of the cases.
    writeBytes(yrityksenTiedosto(ostolaskut::jarjestysTiedosto), "Laskunnumero\r\n");
    int numero = 10;
    for (const Tapaus& t : tapaukset) {
        lisaaLasku({{QStringLiteral("Laskunnumero"), QString::number(numero++)},
                    {QStringLiteral("Maksuehdotus"), QString::fromUtf8(t.merkki)},
                    {QStringLiteral("Avoinna"), t.avoinna},
                    {QStringLiteral("Kassasumma"), t.kassasumma},
                    {QStringLiteral("Kassapäivä"), t.kassapaiva},
                    {QStringLiteral("Eräpäivä"), t.erapaiva},
                    {QStringLiteral("IBAN"), iban}});
    }
    lisaaLasku({{QStringLiteral("Maksuehdotus"), QStringLiteral("  ")}, {QStringLiteral("IBAN"), iban}});
    for (const char* tapa : {"kassapäivä", "eräpäivä", "vertailupäivä"}) {
        gMaksupaivaTapa = QString::fromUtf8(tapa);
        ASSERT_TRUE(TeeSEPAmaksulistaTaulu(*avoimet(), QStringLiteral("31.5.2024"))) << tapa;
        QStringList odotetut;
        for (const Tapaus& t : tapaukset) {
            odotetut += QString::fromUtf8(gMaksupaivaTapa == QStringLiteral("kassapäivä")     ? t.kassa
                                              : gMaksupaivaTapa == QStringLiteral("eräpäivä") ? t.era
                                                                                              : t.vertailu);
        }
        EXPECT_EQ(
            sepaRivit(QStringLiteral("Maksetaan, Alennus, Ylikorko, Avoimeksi, Maksupäivä")).join(u'\n').toStdString(),
            odotetut.join(u'\n').toStdString())
            << tapa;
    }
}

TEST_F(Maksulista, TheTableCopiesTheInvoiceAndLeavesTheCallersRowWhereItWas)
{
    gMaksupaivaTapa = QStringLiteral("eräpäivä");
    lisaaLasku({{QStringLiteral("Myyjän nimi"), QStringLiteral("Eka")}, {QStringLiteral("Maksuehdotus"), QVariant()}});
    lisaaLasku({{QStringLiteral("Myyjän nimi"), QStringLiteral("Toka")},
                {QStringLiteral("Osoite1"), QStringLiteral("Katu 1")},
                {QStringLiteral("Osoite2"), QStringLiteral("Kylä")},
                {QStringLiteral("Maakoodi"), QStringLiteral("FI")},
                {QStringLiteral("Myyjän nro"), QStringLiteral("7")},
                {QStringLiteral("Laskunnumero"), QStringLiteral("L1")},
                {QStringLiteral("Laskun pvm"), QDate(2024, 5, 2)},
                {QStringLiteral("Tavaran selostus"), QStringLiteral("Tavara")},
                {QStringLiteral("Viitenumero"), QStringLiteral("13")},
                {QStringLiteral("Myyjän tili"), QStringLiteral("123456-785")},
                {QStringLiteral("IBAN"), QStringLiteral("fi21 1234 5600 0007 85")},
                {QStringLiteral("BIC"), QStringLiteral("ndeafihh")},
                {QStringLiteral("Viestin tyyppi"), QStringLiteral("1 = viite")},
                {QStringLiteral("Viesti"), QStringLiteral("V")},
                {QStringLiteral("endToEndViesti"), QStringLiteral("E")}});
    gAvoimetRs = avoimet();
    gAvoimetRs->moveLast();
    ASSERT_TRUE(TeeSEPAmaksulistaTaulu(QStringLiteral("31.5.2024")));
    EXPECT_EQ(gAvoimetRs->value(QStringLiteral("Myyjän nimi")).toString(), QStringLiteral("Toka"));
    EXPECT_EQ(sepaRivit(QStringLiteral("*")),
              QStringList{QStringLiteral(
                  "Toka|Katu 1|Kylä|FI|7|L1|2.5.2024|Tavara|13|123456-785|FI21 1234 5600 0007 85|NDEAFIHH|"
                  "<null>|<null>|100|<null>|100|100|0|0|0|31.5.2024|1 = viite|V|E")});
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Rows that are all unmarked give an empty table and no word to the user.
    jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = Null"));
    EXPECT_TRUE(TeeSEPAmaksulistaTaulu(*avoimet(), QStringLiteral("31.5.2024")));
    EXPECT_EQ(sepaRivit(QStringLiteral("Count(*)")), QStringList{QStringLiteral("0")});

    // No open items at all, or none loaded.
    jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
    EXPECT_FALSE(TeeSEPAmaksulistaTaulu(*avoimet(), QStringLiteral("31.5.2024")));
    gAvoimetRs.reset();
    EXPECT_FALSE(TeeSEPAmaksulistaTaulu(QStringLiteral("31.5.2024")));
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Ei maksettavia."), QStringLiteral("Ei maksettavia.")}));
}

TEST_F(Maksulista, AnInvalidOrMissingIbanStopsTheSepaTableButNotTheLm02One)
{
    const auto lohkot = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    QStringList kelvolliset;
    QStringList virheelliset{QString(), QStringLiteral("   "), QStringLiteral("FI21 1234 5600 0007 86")};
    for (const VectorBlock& lohko : lohkot) {
        if (lohko.listsValidNumbers()) kelvolliset += lohko.numbers;
        if (lohko.description.contains(QStringLiteral("broken checksums"))) virheelliset += lohko.numbers;
    }
    if (lohkot.empty()) std::cout << "[ skipped  ] the IBAN vectors of the shared corpus are not present\n";
    for (const QString& kelvollinen : kelvolliset) {
        if (kelvollinen.contains(u'-') || kelvollinen.contains(u'.')) continue;  // the published, not the stored, form
        lisaaLasku({{QStringLiteral("IBAN"), kelvollinen}});
    }
    for (const QString& virheellinen : virheelliset) {
        jet::Database::open(gOstoreskontraKanta)
            .execute(QStringLiteral("DELETE * FROM Ostolaskut WHERE Laskunnumero = 'X1'"));
        lisaaLasku({{QStringLiteral("Myyjän nimi"), QStringLiteral("Väärä Oy")},
                    {QStringLiteral("Laskunnumero"), QStringLiteral("X1")},
                    {QStringLiteral("IBAN"), virheellinen}});
        prompts.messages.clear();
        EXPECT_FALSE(TeeSEPAmaksulistaTaulu(*avoimet(), QStringLiteral("31.5.2024"))) << virheellinen.toStdString();
        EXPECT_EQ(
            prompts.messageTexts(),
            QStringList{
                QStringLiteral("SEPA-maksutiedostoa ei voi muodostaa, koska mm. \nMyyjän Väärä Oy\nlaskussa nro X1\n"
                               "oleva IBAN ")
                + virheellinen
                + QStringLiteral("\nei ole kelvollinen.\n\n"
                                 "Etsi virheelliset IBANit valinnalla muokkaa / tarkasta IBAN tilinumerot\n"
                                 "Etsi puuttuvat IBANit valinnalla muokkaa / Etsi seuraava, josta puuttuu IBAN\n")})
            << virheellinen.toStdString();
        Lmp(*avoimet(), QStringLiteral("31.5.2024"));
        EXPECT_EQ(
            databaseRows(maksulistanTiedosto(Maksulistalaji::Lmp), QStringLiteral("SELECT Count(*) FROM Maksulista")),
            QStringList{QString::number(avoimet()->recordCount())});
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}
