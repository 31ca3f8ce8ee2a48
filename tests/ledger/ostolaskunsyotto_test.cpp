#include "ledger/ledger_fixture.h"

#include "ledger/ostolaskunsyotto.h"

TEST(Viestityyppi, TheCodeChoosesTheItemAndAnUnknownCodeGivesTheReference)
{
    const QList<QPair<QString, int>> tapaukset{
        {QStringLiteral("1 = viite"), 0}, {QStringLiteral("2 = laskun tiedot (asno, lsno, pvm)"), 1},
        {QStringLiteral("3"), 2},         {QStringLiteral("5 = jotain"), 3},
        {QStringLiteral("6 = pitkä viesti, max 420 merkkiä"), 4},
        {QStringLiteral("7"), 0},         {QStringLiteral("4 = ei listassa"), 0},
        {QString(), 0},
    };
    for (const auto& [tyyppi, indeksi] : tapaukset) EXPECT_EQ(ostolaskunsyotto::viestityypinIndeksi(tyyppi), indeksi) << tyyppi.toStdString();
    EXPECT_EQ(ostolaskunsyotto::viestityypit().size(), 5);
}

class Korjattava : public KirjanpitoTesti {};

TEST_F(Korjattava, NullsGiveEmptyBoxesAndASumOfZeroADiscountOfZeroPercent)
{
    lasku({{QStringLiteral("Summa"), 0.0}, {QStringLiteral("Kassasumma"), 0.0}});
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    const ostolaskunsyotto::Korjattava korjattava = ostolaskunsyotto::lueKorjattava(kanta, QStringLiteral("1"));
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtSumma")), QStringLiteral("0,00"));
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtKalePros")), QStringLiteral("0,00"));
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtKassaAle")), QStringLiteral("0,00"));
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtSummaValuutassa")), QString());
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtErapaiva")), QString());
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtMyyjanNimi")), QString());
}

TEST_F(Korjattava, TheIdsAreBoundValuesAndAMissingRowIsNoCurrentRecord)
{
    const QString hankala = QStringLiteral("x' OR 'a'='a");
    lasku({{QStringLiteral("Laskuntunniste"), hankala}, {QStringLiteral("Reskontratunniste"), hankala}});
    lasku({});
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Selite, Summa) VALUES ('2', 'toisen', 1)"));
    kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Selite, Summa) VALUES (?, 'oma', 2)"), {hankala});
    const ostolaskunsyotto::Korjattava korjattava = ostolaskunsyotto::lueKorjattava(kanta, hankala);
    EXPECT_EQ(korjattava.laskuntunniste, hankala);
    ASSERT_EQ(korjattava.tiliointirivit.size(), 1);
    EXPECT_EQ(korjattava.tiliointirivit[0].value(2).toString(), QStringLiteral("oma"));
    expectVbError(3021, [&] { ostolaskunsyotto::lueKorjattava(kanta, QStringLiteral("3")); }, "no such row");
}
