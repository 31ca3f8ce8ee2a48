/*
 * Checks the reading and calculating behind the entry of a purchase invoice. Message types,
 * payment terms, cash discounts and bar codes are plain functions, tried mostly with tables of
 * input and expected result. Reading an invoice for correction and searching for a seller need
 * real files, so their fixtures start from a fresh ledger and write the rows first. A seller
 * search also takes the result of the previous one, which makes the order of calls part of that
 * test.
 */
#include "ledger/ledger_fixture.h"

#include "common/iban.h"
#include "core/asetukset.h"
#include "ledger/ostolaskunsyotto.h"
#include "platform/jet/database.h"
#include "register/koastuote.h"

TEST(Viestityyppi, TheCodeChoosesTheItemAndAnUnknownCodeGivesTheReference)
{
    // The index is a place in the list, not the code less one: the list has no 4, so 5 is at index
    // 3 and 6 at 4. The number decides and the words after it do not, as 5 = jotain shows. Index 0
    // is also the answer to 4, 7 and an empty text.
    const QList<QPair<QString, int>> tapaukset{
        {QStringLiteral("1 = viite"), 0},
        {QStringLiteral("2 = laskun tiedot (asno, lsno, pvm)"), 1},
        {QStringLiteral("3"), 2},
        {QStringLiteral("5 = jotain"), 3},
        {QStringLiteral("6 = pitkä viesti, max 420 merkkiä"), 4},
        {QStringLiteral("7"), 0},
        {QStringLiteral("4 = ei listassa"), 0},
        {QString(), 0},
    };
    for (const auto& [tyyppi, indeksi] : tapaukset)
        EXPECT_EQ(ostolaskunsyotto::viestityypinIndeksi(tyyppi), indeksi) << tyyppi.toStdString();
    EXPECT_EQ(ostolaskunsyotto::viestityypit().size(), 5);
}

// Inside these tests the plain name means this fixture, so the type that lueKorjattava returns is
// written with its namespace.
class Korjattava : public KirjanpitoTesti {};

TEST_F(Korjattava, NullsGiveEmptyBoxesAndASumOfZeroADiscountOfZeroPercent)
{
    // The first row of a fresh ledger gets the id 1, which is read below. Fields not given here
    // stay Null.
    lasku({{QStringLiteral("Summa"), 0.0}, {QStringLiteral("Kassasumma"), 0.0}});
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    const ostolaskunsyotto::Korjattava korjattava = ostolaskunsyotto::lueKorjattava(kanta, QStringLiteral("1"));
    EXPECT_EQ(korjattava.tekstit.value(QStringLiteral("txtSumma")), QStringLiteral("0,00"));
    // The discount is 0 of a sum of 0, and 0 / 0 has no value, so the percentage needs a case of
    // its own to come out as 0,00.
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
    // Gets the id 2, because the counter also moves for a row that brings its own ids.
    lasku({});
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    kanta.execute(
        QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Selite, Summa) VALUES ('2', 'toisen', 1)"));
    kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Selite, Summa) VALUES (?, 'oma', 2)"),
                  {hankala});
    // Pasted into the SQL text, this id would end its own quotes and add a condition true for any
    // row, and the posting of invoice 2 would come along. As a bound value it matches its own
    // posting alone.
    const ostolaskunsyotto::Korjattava korjattava = ostolaskunsyotto::lueKorjattava(kanta, hankala);
    EXPECT_EQ(korjattava.laskuntunniste, hankala);
    ASSERT_EQ(korjattava.tiliointirivit.size(), 1);
    EXPECT_EQ(korjattava.tiliointirivit[0].value(2).toString(), QStringLiteral("oma"));
    expectVbError(
        3021, [&] { ostolaskunsyotto::lueKorjattava(kanta, QStringLiteral("3")); }, "no such row");
}

class Nimihaku : public KirjanpitoTesti {
protected:
    void kortisto(const QString& polku, const QString& nimi)
    {
        luoKortistotiedosto(polku);
        jet::Database::open(polku).execute(QStringLiteral("INSERT INTO Myyjät (Nimi, Numero) VALUES (?, '1')"), {nimi});
    }
};

// A search reads the register the settings name when it is made, not the one the previous search
// kept open.
TEST_F(Nimihaku, ASearchReadsTheRegisterNamedNow)
{
    kortisto(gYrityksenHakemisto + QStringLiteral("myyja.qmk"), QStringLiteral("Tukku Oy"));
    const QString toinen = gYrityksenHakemisto + QStringLiteral("toinen.qmk");
    // This name fits the search word too, so the name found tells which register was read.
    kortisto(toinen, QStringLiteral("Tukkuliike Ky"));
    const auto nimet = [](const ostolaskunsyotto::Myyjahaku& haku) {
        QStringList loydetyt;
        for (const ostolaskunsyotto::Myyjakortti& kortti : haku.kortit) loydetyt << kortti.value(QStringLiteral("Nimi"));
        return loydetyt;
    };
    const ostolaskunsyotto::Myyjahaku ensin = ostolaskunsyotto::myyjatNimella(QStringLiteral("tukku"));
    EXPECT_EQ(nimet(ensin), QStringList{QStringLiteral("Tukku Oy")});
    EXPECT_EQ(nimet(ostolaskunsyotto::myyjatNimella(QStringLiteral("tukku"), ensin)), nimet(ensin));
    se_IniKirjoita(gYrityksenHakemisto + QStringLiteral("mykort.oma"), {}, QStringLiteral("txtPolku"), toinen);
    // Gets the earlier result on purpose: it belongs to the former register, and the path just
    // written to the settings has to win over it.
    const ostolaskunsyotto::Myyjahaku sitten = ostolaskunsyotto::myyjatNimella(QStringLiteral("tukku"), ensin);
    EXPECT_EQ(nimet(sitten), QStringList{QStringLiteral("Tukkuliike Ky")});
    EXPECT_EQ(ostolaskunsyotto::haettuKortti(sitten, 0).value(QStringLiteral("Nimi")), QStringLiteral("Tukkuliike Ky"));
}

TEST(Maksuehto, TheLeftwardDigitScanGivesTheDaysAndThePercentage)
{
    struct Tapaus {
        const char* ehdot;
        bool netto;
        int nettopaivat;
        bool kassaAle;
        const char* prosentti;
        int kassapaivat;
        const char* virhe;
    };
    // The number nearest to the left of netto gives the net days, the one left of the % sign the
    // percentage, and the next one leftwards the cash days: 7 pv 2 %, 30 pv netto gives 30, 2 and
    // 7. With nothing before the percentage, its own number is expected as the days too, as in 2%
    // 30 pv netto. Netto with a capital is not recognised, and then the 2 % is not read either.
    // Two percentages give an error but keep the 30 net days.
    const Tapaus tapaukset[] = {
        {"14 pv netto", true, 14, false, "", 0, ""},
        {"7 pv 2 %, 30 pv netto", true, 30, true, "2", 7, ""},
        {"14 pv -2% 30 pv netto", true, 30, true, "2", 14, ""},
        {"8 pv 2,5 % 30 pv netto", true, 30, true, "2,5", 8, ""},
        {"2% 30 pv netto", true, 30, true, "2", 2, ""},
        {"netto", true, 0, false, "", 0, ""},
        {"30 pv Netto 2 %", false, 0, false, "", 0, ""},
        {"14 pv netto, 30 pv netto", true, 0, false, "", 0, "Maksuehdossa 'netto'-sana useammin kuin kerran"},
        {"7 pv 2 %, 14 pv 1 %, 30 pv netto", true, 30, true, "", 0, "Maksuehdossa enemmän kuin yksi kassa-alennus"},
    };
    for (const Tapaus& t : tapaukset) {
        const ostolaskunsyotto::Maksuehto e = ostolaskunsyotto::lueMaksuehto(QString::fromUtf8(t.ehdot));
        EXPECT_EQ(e.netto, t.netto) << t.ehdot;
        EXPECT_EQ(e.nettopaivat, t.nettopaivat) << t.ehdot;
        EXPECT_EQ(e.kassaAle, t.kassaAle) << t.ehdot;
        EXPECT_EQ(e.prosentti, QString::fromUtf8(t.prosentti)) << t.ehdot;
        EXPECT_EQ(e.kassapaivat, t.kassapaivat) << t.ehdot;
        EXPECT_EQ(e.virhe, QString::fromUtf8(t.virhe)) << t.ehdot;
    }
}

TEST(KassaAle, ThePercentageAndTheDiscountGiveEachOther)
{
    // 2 % of 1234.50 is 24.69, which leaves 1209.81; the other way, 24.69 / 1234.50 gives the 2
    // back.
    const auto prosentista = ostolaskunsyotto::kassaAleProsentista(1234.5, 2);
    EXPECT_DOUBLE_EQ(prosentista.kassasumma, 1209.81);
    EXPECT_DOUBLE_EQ(prosentista.alennus, 24.69);
    const auto alennuksesta = ostolaskunsyotto::kassaAleAlennuksesta(1234.5, 24.69);
    EXPECT_DOUBLE_EQ(alennuksesta.kassasumma, 1209.81);
    EXPECT_DOUBLE_EQ(alennuksesta.prosentti, 2);
    // A sum of 0 cannot be divided by, so the percentage is 0 whatever the discount.
    EXPECT_DOUBLE_EQ(ostolaskunsyotto::kassaAleAlennuksesta(0, 5).prosentti, 0);
}

TEST(Viivakoodi, VersionsFourAndFiveAndTheDomesticOnes)
{
    const QString iban = fe_IBAN(QStringLiteral("123456-785"), 0);
    ASSERT_EQ(iban, QStringLiteral("FI2112345600000785"));
    const QString tilinumerot = iban.mid(2);
    // The lengths are 1 for the version, 16 for the IBAN without its FI, 8 for the sum in cents, 3
    // zeros, 20 for the reference and 6 for the date, 54 together. So 00123450 is 1234.50.
    const QString versio4 = QStringLiteral("4") + tilinumerot + QStringLiteral("00123450") + QStringLiteral("000")
        + QStringLiteral("00000000000000000013") + QStringLiteral("991224");
    ASSERT_EQ(versio4.size(), 54);
    // The reference's check digits 09 stand apart from its 21 digits: RF, 09 and 12345 make RF09
    // 1234 5. A date of zeros means no due date.
    const QString versio5 = QStringLiteral("5") + tilinumerot + QStringLiteral("00000999") + QStringLiteral("09")
        + QStringLiteral("000000000000000012345") + QStringLiteral("000000");
    ASSERT_EQ(versio5.size(), 54);
    const QString versio2 = QStringLiteral("2") + QStringLiteral("12345600000785") + QStringLiteral("00010000")
        + QStringLiteral("00000000000000000013") + QStringLiteral("850301") + QStringLiteral("00000");

    struct Tapaus {
        QString koodi;
        int versio;
        double summa;
        QString viite;
        QString iban;
        QString tili;
        std::optional<QDate> erapaiva;
    };
    // The same code is read with 105 in front as well. The last one has the right length but an
    // unknown version: it gives version 0 and empty fields, yet no error text, unlike the codes
    // further down.
    const Tapaus tapaukset[] = {
        {versio4, 4, 1234.50, QStringLiteral("13"), QStringLiteral("FI21 1234 5600 0007 85"), QString(),
         QDate(2099, 12, 24)},
        {QStringLiteral("105") + versio4, 4, 1234.50, QStringLiteral("13"), QStringLiteral("FI21 1234 5600 0007 85"),
         QString(), QDate(2099, 12, 24)},
        {versio5, 5, 9.99, QStringLiteral("RF09 1234 5"), QStringLiteral("FI21 1234 5600 0007 85"), QString(),
         std::nullopt},
        {versio2, 2, 100, QStringLiteral("13"), QString(), QStringLiteral("123456-785"), QDate(1985, 3, 1)},
        {QStringLiteral("3") + versio4.mid(1), 0, 0, QString(), QString(), QString(), std::nullopt},
    };
    for (const Tapaus& t : tapaukset) {
        const ostolaskunsyotto::Viivakoodi v = ostolaskunsyotto::lueViivakoodi(t.koodi);
        EXPECT_EQ(v.versio, t.versio) << t.koodi.toStdString();
        EXPECT_DOUBLE_EQ(v.summa, t.summa) << t.koodi.toStdString();
        EXPECT_EQ(v.viite, t.viite) << t.koodi.toStdString();
        EXPECT_EQ(v.iban, t.iban) << t.koodi.toStdString();
        EXPECT_EQ(v.tili, t.tili) << t.koodi.toStdString();
        EXPECT_EQ(v.erapaiva, t.erapaiva) << t.koodi.toStdString();
        EXPECT_TRUE(v.virhe.isEmpty()) << t.koodi.toStdString();
    }

    // A digit missing or extra moves every field after it, and so would a blank or a letter read
    // as nothing; an IBAN whose check digits fail is no account to pay to. None fills anything.
    const QString vaaratIbanit = QStringLiteral("4") + QStringLiteral("22") + tilinumerot.mid(2) + versio4.mid(17);
    // The blank and the X replace a digit, so the length stays 54 and the character itself must be
    // refused. The wrong IBAN also keeps the length and differs from the good code in its check
    // digits, 22 for 21.
    const QString vaarat[] = {versio4.chopped(1),
                              versio4 + QStringLiteral("0"),
                              QStringLiteral("105") + versio4.chopped(1),
                              versio4.left(30) + QStringLiteral(" ") + versio4.mid(31),
                              versio4.left(53) + QStringLiteral("X"),
                              vaaratIbanit,
                              QString()};
    for (const QString& koodi : vaarat) {
        const ostolaskunsyotto::Viivakoodi v = ostolaskunsyotto::lueViivakoodi(koodi);
        EXPECT_EQ(v.versio, 0) << koodi.toStdString();
        EXPECT_TRUE(v.iban.isEmpty() && v.viite.isEmpty() && v.summa == 0) << koodi.toStdString();
        EXPECT_FALSE(v.virhe.isEmpty()) << koodi.toStdString();
    }
    EXPECT_EQ(ostolaskunsyotto::lueViivakoodi(vaaratIbanit).virhe,
              QStringLiteral("Viivakoodin tilinumeron FI22 1234 5600 0007 85 tarkistenumerot eivät täsmää. Laskulle ei "
                             "täytetty mitään."));
}
