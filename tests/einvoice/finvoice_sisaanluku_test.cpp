// The import of e-invoice files into the ledger: invoices, sellers, duplicates and the counters.
#include "einvoice/finvoice_fixture.h"

#include "core/tiedostot.h"
#include "core/tyokansio.h"
#include "support/fifo.h"
#include "support/finvoice_fuzz.h"
#include "support/workstations.h"
#include "test_paths.h"

#include <QElapsedTimer>
#include <QSet>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace {

using Sisaanluku = FinvoiceTesti;

#define VAATII_NAYTTEEN(nimi) \
    if (sample(nimi).isEmpty()) GTEST_SKIP() << "no corpus sample " << (nimi)

// The text as UTF-16, low byte first, without a byte-order mark.
QByteArray utf16(const QByteArray& latin1)
{
    QByteArray tavut;
    for (const char c : latin1) tavut += QByteArray{c, '\0'};
    return tavut;
}

// The import's result list of this run.
QString tuloslista()
{
    return ajonTyokansio() + QStringLiteral("~finvtu2.tmp");
}

const QString laskunKentat = QStringLiteral(
    "Laskuntunniste, Reskontratunniste, Tositenumero, Tila, [Myyjän nimi], [Myyjän nro], [Myyjän tili], IBAN, BIC, "
    "Laskunnumero, Viitenumero, [Laskun pvm], Summa, Avoinna, [Eräpäivä], [Tavaran selostus]");

TEST_F(Sisaanluku, ASampleBecomesAnInvoiceWithANewSellerAndItsPostings)
{
    VAATII_NAYTTEEN("pupenext__example_finvoice-2.01.xml");
    writeBytes(gYrityksenHakemisto + QStringLiteral("tosno.oma"), "41\r\n");
    DbTuodutAlusta();
    tuo(tiedosto(sample(QStringLiteral("pupenext__example_finvoice-2.01.xml"))));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    // The first seller name; the EpiAccountID read last decides the account.
    EXPECT_EQ(
        laskut(laskunKentat),
        QStringList{QStringLiteral("1|1|42|1|Pullin Musiikki oy|1001|195030-10|FI4819503000000010|")
                    + fe_BIC("FI4819503000000010", 0)
                    + QStringLiteral("|2013000018|RF471234567890|10.10.2015|1831.48|1831.48|28.8.2013|Nuottivihko")});
    EXPECT_EQ(
        myyjat("Numero, Nimi, Osoite, Paikka, Tili, IBAN, SellerPartyIdentifier"),
        QStringList{"1001|Pullin Musiikki oy|StreetName 99|00100  Helsinki|195030-10|FI4819503000000010|9876543-0"});
    // No proposal on any row: the payables row and the counter side.
    EXPECT_EQ(viennit(),
              (QStringList{"1|<null>|<null>|Pullin Musiikki oy|<null>|****|2430|1831.48",
                           "1|<null>|<null>|Pullin Musiikki oy|<null>|<null>|****|1831.48"}));
    EXPECT_EQ(tosno(), QStringLiteral("42"));

    QString naytetty;
    asetaTiedostonNayttaja([&](const QString& polku) { naytetty = polku; });
    DbTuodutTulosta();
    EXPECT_EQ(naytetty, ajonTyokansio() + QStringLiteral("~finvtu3.tmp"));
    const QStringList lista = QString::fromLatin1(readBytes(naytetty)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lista.size(), 5);
    EXPECT_EQ(lista[0], QStringLiteral("Sis\u00e4\u00e4nluetut Finvoice-verkkolaskut"));
    EXPECT_EQ(lista[4],
              va("Pullin Musiikki oy", 25) + u'\t' + va("Purjehdusseura Bitti ja Baatti ry", 25) + u'\t'
                  + va("2013000018", 15) + u'\t' + va("10.10.2015", 15) + u'\t' + oi("1 831,48", 15) + u'\t');
}

// The counter restarted from 0 while last year's vouchers stay in the ledger.
TEST_F(Sisaanluku, VouchersGoOnFromTheCounterWhateverTheLedgerHolds)
{
    jet::Database::open(gOstoreskontraKanta)
        .execute("INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, Tositenumero, Tila, [Myyjän nimi]) "
                 "VALUES ('1', '1', '7', '1', 'Viime vuosi')");
    writeBytes(gYrityksenHakemisto + QStringLiteral("tosno.oma"), "0\r\n");
    tuo(tiedosto(Viesti().xml()));
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(laskut("Tositenumero, [Myyjän nimi]"), (QStringList{"7|Viime vuosi", "1|Myyjä Oy"}));
    EXPECT_EQ(tosno(), QStringLiteral("1"));
}

TEST_F(Sisaanluku, ADeclinedDuplicateLeavesNothingAndTheNextMessageTakesItsVoucher)
{
    VAATII_NAYTTEEN("pupenext__example_finvoice-2.01.xml");
    const QByteArray lasku = sample(QStringLiteral("pupenext__example_finvoice-2.01.xml"));
    tuo(tiedosto(lasku));
    Viesti toinen;
    DbTuodutAlusta();
    prompts.answer(ui::vbNo);
    tuo(tiedosto(lasku + toinen.xml()));

    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral(
                  "Tietokannassa on jo ostolasku: Myyjä 1001 / Pullin Musiikki oy / Summa 1831,48 / Eräpäivä 28.8.2013 "
                  "/ Lsno 2013000018 / Viite RF471234567890\nTuodaanko ko. lasku silti?"));
    EXPECT_TRUE(gFinvoiceEiTuotu);
    EXPECT_EQ(laskut("Laskuntunniste, Tositenumero, [Myyjän nimi]"),
              (QStringList{"1|1|Pullin Musiikki oy", "3|2|Myyjä Oy"}));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT DISTINCT Laskuntunniste FROM Tiliöintirivit ORDER BY 1"),
              (QStringList{"1", "3"}));
    EXPECT_EQ(tosno(), QStringLiteral("2"));
    asetaTiedostonNayttaja([](const QString&) {});
    DbTuodutTulosta();
    EXPECT_EQ(
        databaseRows(tuloslista(), "SELECT Ostaja, Summa FROM [Tuodut Finvoice laskut] ORDER BY Ostaja"),
        (QStringList{QStringLiteral("|") + oi("124,00", 15),
                     va("EI TUOTU:Testi Oy", 25) + QStringLiteral("|") + oi("1831,48", 15) + " (oli ennestään)"}));
}

TEST_F(Sisaanluku, SellersAreFoundByIdentifierNameAndIban)
{
    jet::Database rekisteri = jet::Database::open(gYrityksenHakemisto + "myyja.qmk");
    for (const QStringList& kortti :
         {QStringList{"1001", "Tunnus Oy", "1234567-8", ""}, QStringList{"1002", "nimi oy", "", ""},
          QStringList{"1003", "Tili Oy", "", "FI48 1950 3000 0000 10"}})
        rekisteri.execute("INSERT INTO Myyjät (Numero, Nimi, SellerPartyIdentifier, IBAN) VALUES (?, ?, ?, ?)",
                          {kortti[0], kortti[1], kortti[2], kortti[3]});
    rekisteri.close();
    Viesti tunnuksella{.myyja = "Eri Nimi", .tunnus = "1234567-8"};
    Viesti nimella{.myyja = "Nimi Oy", .numero = "2"};
    Viesti tililla{.myyja = "Kolmas", .numero = "3"};
    tililla.otsikko << "<SellerAccountID IdentificationSchemeName=\"IBAN\">FI4819503000000010</SellerAccountID>";
    FinvoiceAsetukset kysyen;
    tuo(tiedosto(tunnuksella.xml() + nimella.xml() + tililla.xml()), kysyen);

    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(laskut("[Myyjän nro], [Myyjän nimi]"), (QStringList{"1001|Eri Nimi", "1002|Nimi Oy", "1003|Kolmas"}));
    EXPECT_EQ(myyjat("Numero").size(), 3);
}

// Of several cards that match, the one first in the register is taken, whatever an index of the
// register would give first.
TEST_F(Sisaanluku, TheFirstMatchingCardOfTheRegisterIsTaken)
{
    jet::Database rekisteri = jet::Database::open(gYrityksenHakemisto + "myyja.qmk");
    rekisteri.execute("CREATE INDEX TestiIban ON Myyjät (IBAN)");
    for (const QStringList& kortti :
         {QStringList{"1003", "FI4819503000000010"}, QStringList{"1001", "FI48 1950 3000 0000 10"},
          QStringList{"1002", "FI4819503000000010"}})
        rekisteri.execute("INSERT INTO Myyjät (Numero, Nimi, IBAN) VALUES (?, 'Tili Oy', ?)", {kortti[0], kortti[1]});
    rekisteri.close();
    Viesti tililla{.myyja = "Eri Nimi"};
    tililla.otsikko << "<SellerAccountID IdentificationSchemeName=\"IBAN\">FI4819503000000010</SellerAccountID>";
    FinvoiceAsetukset kysyen;
    tuo(tiedosto(tililla.xml() + Viesti{.myyja = "Tili Oy", .numero = "2"}.xml()), kysyen);

    EXPECT_EQ(laskut("[Myyjän nro]"), (QStringList{"1003", "1003"}));
}

TEST_F(Sisaanluku, OneNewSellerOfManyMessagesIsAskedOnceAddedOnceAndFoundAfter)
{
    QByteArray tiedot;
    for (const char* n : {"1", "2", "3", "4", "6"}) {
        const QByteArray osa = sample(QStringLiteral("finvoice-parser__finvoice%1-2.01.xml").arg(n));
        if (osa.isEmpty()) GTEST_SKIP() << "no corpus sample " << n;
        tiedot += osa;
    }
    Viesti toinen{.myyja = "Toinen Oy"};
    FinvoiceAsetukset kysyen;
    prompts.answer(ui::vbCancel);
    tuo(tiedosto(toinen.xml() + tiedot), kysyen);

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Myyjää ei löydy kortistosta"));
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral(
                  "Myyjäkortistosta ei löydy myyjää, jonka Nimi on Toinen Oy\nLisätäänkö myyjä Toinen Oy kortistoon?"
                  "\r\n\r\n[Kyllä] = Lisätään\r\n[Ei] = Valitse myyjä, jolle lasku kohdistetaan \r\n"
                  "[Peruuta] = Lisätään ja seuraavat myös automaattisesti, kysymättä enää lisätäänkö"));
    EXPECT_TRUE(kysyen.lisaaMyyjaAutomaattisesti);
    EXPECT_EQ(myyjat("Numero, Nimi"), (QStringList{"1001|Toinen Oy", "1002|Stockmann Oyj Abp", "1003|Fortum Oyj"}));
    // The two messages whose due date is in month 14 are not imported.
    EXPECT_EQ(laskut("Tositenumero, [Myyjän nro], [Eräpäivä]"),
              (QStringList{"1|1001|10.3.2024", "2|1002|28.2.2023", "3|1003|15.5.2023", "4|1002|24.2.2023"}));
}

TEST_F(Sisaanluku, ACompactFileAndAnEnvelopeBeforeTheMessageReadAsThePrettyPrintedOne)
{
    VAATII_NAYTTEEN("py-finvoice__finvoice-1.2-sample.xml");
    const QByteArray lasku = sample(QStringLiteral("py-finvoice__finvoice-1.2-sample.xml"));
    tuo(tiedosto(lasku));
    // Proposals on account 4000; the sub-row, the row without amount and the rows without an
    // account post nothing, so the negative row leaves a difference the counter side takes.
    const QString myyja = QStringLiteral("Pullin Musiikki Oy (Laajat tiedot)");
    EXPECT_EQ(viennit(),
              (QStringList{"1|<null>|<null>|" + myyja + "|<null>|****|2430|3352.98",
                           "1|400|<null>|TUURA|<null>|4000|****|350.02", "1|400|<null>|Tussi|<null>|4000|****|240.1",
                           "1|400|<null>|Mehu|<null>|4000|****|79.3", "1|400|4500|Mikseri|<null>|4000|****|2763.56",
                           "1|<null>|<null>|" + myyja + "|<null>|****|<null>|80"}))
        << viennit().join(u'\n').toStdString();
    const QStringList odotetut = laskut(laskunKentat).replaceInStrings(QRegularExpression("^1\\|1\\|1\\|"), {});
    const QStringList odotetutViennit = viennit().replaceInStrings(QRegularExpression("^1\\|"), {});

    QByteArray tiivis;
    for (const QByteArray& r : lasku.split('\n')) tiivis += r.trimmed();
    const QByteArray kuori = sample(QStringLiteral("py-finvoice__sample_soap.xml"));
    for (const QByteArray& tiedot : {tiivis, kuori + lasku}) {
        SCOPED_TRACE(tiedot.left(40).toStdString());
        LuoTietokanta(gOstoreskontraKanta + ".uusi");
        jet::removeChosenDatabaseFile(gOstoreskontraKanta);
        QFile::rename(gOstoreskontraKanta + ".uusi", gOstoreskontraKanta);
        tuo(tiedosto(tiedot));
        ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        EXPECT_EQ(laskut(laskunKentat).replaceInStrings(QRegularExpression("^1\\|1\\|\\d+\\|"), {}), odotetut);
        EXPECT_EQ(viennit().replaceInStrings(QRegularExpression("^1\\|"), {}), odotetutViennit);
    }
}

TEST_F(Sisaanluku, AMessageWithoutSellerEndsTheRunCleanly)
{
    VAATII_NAYTTEEN("finvoice2csv__lasku-1.3-short.xml");
    tuo(tiedosto(sample(QStringLiteral("finvoice2csv__lasku-1.3-short.xml"))));
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(laskut("[Myyjän nimi], Summa, [Eräpäivä]"), QStringList{"<null>|3013.5|5.9.2012"});
    EXPECT_EQ(tosno(), QStringLiteral("1"));
}

TEST_F(Sisaanluku, TheDateOptionsGiveTheInvoiceDate)
{
    using P = FinvoiceAsetukset::Paivays;
    struct Tapaus {
        P paivays;
        QString pvm;
        QString odotettu;
    };
    const QList<Tapaus> tapaukset{
        {P::Sellaisenaan, "20240210", "10.2.2024"},   {P::KuukaudenEnsimmainen, "20240210", "1.5.2023"},
        {P::KuukaudenPaiva, "20240131", "1.5.2023"},  // day 31 of April carries into May
        {P::TarkkaPaiva, "20240210", "5.9.2013"},     {P::Paivanumero, "20240210", "15.2.2024"},
        {P::ViimeinenPaiva, "20240210", "29.2.2024"},
    };
    QByteArray tiedot;
    int n = 0;
    for (const Tapaus& t : tapaukset) tiedot += Viesti{.pvm = t.pvm, .numero = QString::number(++n)}.xml();
    const QString polku = tiedosto(tiedot);
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.odotettu.toStdString());
        FinvoiceAsetukset valinnat{.paivays = t.paivays,
                                   .vuosi = "2023",
                                   .kuukausi = "4",
                                   .tarkkaPaiva = "5.9.2013",
                                   .paivanumero = "15",
                                   .lisaaMyyjaAutomaattisesti = true};
        if (t.paivays == P::KuukaudenEnsimmainen) valinnat.kuukausi = "5";
        jet::Database::open(gOstoreskontraKanta).execute("DELETE * FROM Ostolaskut");
        tuo(polku, valinnat);
        EXPECT_EQ(laskut("[Laskun pvm]")[int(&t - tapaukset.data())], t.odotettu);
    }
}

TEST_F(Sisaanluku, APaidMessageIsStoredPaidWithItsOwnPaymentVoucher)
{
    writeBytes(gYrityksenHakemisto + QStringLiteral("suortosn.oma"), "7\r\n");
    Viesti ensimmainen{.pvm = "20240105"};
    ensimmainen.otsikko << "<PaymentStatusCode>PAID</PaymentStatusCode>";
    Viesti toinen = ensimmainen;
    toinen.numero = "2";
    FinvoiceAsetukset valinnat{.paivays = FinvoiceAsetukset::Paivays::ViimeinenPaiva,
                               .lisaaMyyjaAutomaattisesti = true};
    tuo(tiedosto(ensimmainen.xml() + toinen.xml()), valinnat);

    EXPECT_EQ(laskut("Tila, Avoinna, Suoritus, [Monesko suoritus], Alennus, Ylikorko, [Suorituspäivä], [Laskun pvm], "
                     "[Suorituksen tositenumero]"),
              (QStringList{"3|0|124|1|0|0|5.1.2024|31.1.2024|8", "3|0|124|1|0|0|5.1.2024|31.1.2024|9"}));
    EXPECT_EQ(QString::fromLatin1(readBytes(gYrityksenHakemisto + "suortosn.oma")).trimmed(), QStringLiteral("9"));
}

TEST_F(Sisaanluku, AnErrorMidFileKeepsTheMessagesBeforeItWhole)
{
    expectProblemReports();
    // An invoice number longer than its field cannot be stored.
    Viesti keskenerainen{.numero = QString(300, u'3')};
    keskenerainen.rivit << rivi("Osa", "4000", "124,00");
    tuo(tiedosto(Viesti{}.xml() + Viesti{.numero = "2"}.xml() + keskenerainen.xml() + Viesti{.numero = "4"}.xml()));

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(vb::Err().Number, 3163);
    EXPECT_EQ(laskut("Laskuntunniste, Tositenumero"), (QStringList{"1|1", "2|2"}));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT DISTINCT Laskuntunniste FROM Tiliöintirivit ORDER BY 1"),
              (QStringList{"1", "2"}));
    EXPECT_EQ(tosno(), QStringLiteral("2"));
}

TEST_F(Sisaanluku, AChosenSellerGetsTheInvoiceAndItsIdentifier)
{
    jet::Database rekisteri = jet::Database::open(gYrityksenHakemisto + "myyja.qmk");
    rekisteri.execute("INSERT INTO Myyjät (Numero, Nimi) VALUES ('1001', 'Yksi')");
    rekisteri.execute("INSERT INTO Myyjät (Numero, Nimi) VALUES ('1002', 'Kaksi')");
    rekisteri.close();
    QString kysytty;
    qint64 toisenKirjoitus = -1;
    QStringList tallennetut;
    asetaMyyjanValitsin([&](const QString&, const QString& nimi) {
        kysytty = nimi;
        // While the user chooses, the ledger is free for others and holds the earlier message.
        QElapsedTimer kello;
        kello.start();
        jet::Database::open(gOstoreskontraKanta).execute("INSERT INTO Tiliöintipohjat (Tunniste) VALUES ('muu')");
        toisenKirjoitus = kello.elapsed();
        tallennetut = laskut("[Myyjän nimi]");
        return QStringLiteral("1002");
    });
    FinvoiceAsetukset kysyen;
    prompts.answer(ui::vbNo);
    Viesti viesti{.myyja = "O'Brien &amp; Co", .tunnus = "7654321-0", .numero = "2"};
    tuo(tiedosto(Viesti{.myyja = "Yksi"}.xml() + viesti.xml()
                 + Viesti{.myyja = "Toinen nimi", .tunnus = "7654321-0", .numero = "3"}.xml()),
        kysyen);

    EXPECT_EQ(kysytty, QStringLiteral("O\u00b4Brien & Co"));
    EXPECT_GE(toisenKirjoitus, 0);
    EXPECT_LT(toisenKirjoitus, 1000);
    EXPECT_EQ(tallennetut, QStringList{"Yksi"});
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(laskut("[Myyjän nro], [Myyjän nimi]"),
              (QStringList{"1001|Yksi", "1002|O\u00b4Brien & Co", "1002|Toinen nimi"}));
    EXPECT_EQ(myyjat("Numero, SellerPartyIdentifier"), (QStringList{"1001|<null>", "1002|7654321-0"}));
}

TEST_F(Sisaanluku, ElementsAreReadAsTheirTagsSay)
{
    const QStringList rivit{"<finvoice>",  // tags in any case
                            "<SellerPartyIdentifierUrlText>http://tunnus</SellerPartyIdentifierUrlText>",
                            "<SellerOrganisationName>Ensi &amp; Toka</SellerOrganisationName>",
                            "<SellerOrganisationName>Toinen nimi</SellerOrganisationName>",
                            "<BuyerOrganisationName>Ostaja 1</BuyerOrganisationName>",
                            "<BuyerOrganisationName>Ostaja 2</BuyerOrganisationName>",
                            "<SellerAccountID IdentificationSchemeName=\"BBAN\">12345600000785</SellerAccountID>",
                            "<InvoiceDate>20240101</InvoiceDate>",  // without its format no date
                            "<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">1</InvoiceTotalVatIncludedAmount>",
                            "<DefinitionHeaderText DefinitionCode=\"TA0001\">Työmaa-avain</DefinitionHeaderText>",
                            "",
                            "<DefinitionValue>Kohde 7</DefinitionValue>",
                            "<DefinitionHeaderText DefinitionCode=\"TA0003\">Raportoitu</DefinitionHeaderText>",
                            "<DefinitionValue>Y</DefinitionValue>",
                            "<InvoiceRow>",
                            "<ArticleName>Tavara</ArticleName>",
                            "</InvoiceRow>",
                            "</finvoice>",
                            "<Finvoice>",
                            "<SellerOrganisationName>Kolmas</SellerOrganisationName>",
                            "<SellerAccountID IdentificationSchemeName=\"BBAN\">123456-785</SellerAccountID>",
                            "<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">2</InvoiceTotalVatIncludedAmount>",
                            "<DefinitionHeaderText DefinitionCode=\"TA0003\">Raportoitu</DefinitionHeaderText>",
                            "<DefinitionValue>Y</DefinitionValue>",
                            "</Finvoice>"};
    DbTuodutAlusta();
    tuo(tiedosto(rivit.join("\r\n").toLatin1()));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    const QString iban = fe_IBAN("123456-785", 1);
    EXPECT_EQ(laskut("[Myyjän nimi], [Myyjän tili], IBAN, [Laskun pvm], [Tavaran selostus]"),
              (QStringList{"Ensi & Toka|123456-785|" + iban + "|<null>|Kohde 7 raportoitu",
                           "Kolmas|123456-785|" + iban + "|<null>| raportoitu"}))
        << laskut("[Myyjän nimi], [Myyjän tili], IBAN, [Laskun pvm], [Tavaran selostus]").join(u'\n').toStdString();
    EXPECT_EQ(myyjat("Nimi, SellerPartyIdentifier"), (QStringList{"Ensi & Toka|<null>", "Kolmas|<null>"}));
    asetaTiedostonNayttaja([](const QString&) {});
    DbTuodutTulosta();
    EXPECT_EQ(databaseRows(tuloslista(), "SELECT Ostaja FROM [Tuodut Finvoice laskut]").value(0),
              va("Ostaja 1", 25));
}

// A message without a readable amount, or with an amount or a date that is none, is not imported
// and adds no seller; the result list tells which and why.
TEST_F(Sisaanluku, BrokenMessagesAreNotImportedButListedWithTheReason)
{
    struct Tapaus {
        QByteArray xml;
        QString syy;
    };
    const auto viesti = [](const QString& numero, const std::function<void(Viesti&)>& muuta) {
        Viesti v{.myyja = "Rikki " + numero, .numero = numero};
        muuta(v);
        return v.xml();
    };
    const QList<Tapaus> tapaukset{
        {"<Finvoice>\r\n</Finvoice>\r\n", "(summa puuttuu)"},
        {viesti("2", [](Viesti& v) { v.summa.clear(); }), "(summa puuttuu)"},
        {viesti("3", [](Viesti& v) { v.summa = "NaN"; }), "(summa ei kelpaa: NaN)"},
        {viesti("4", [](Viesti& v) { v.summa = "1e20"; }), "(summa ei kelpaa: 1e20)"},
        {viesti("5", [](Viesti& v) { v.summa = "1e308"; }), "(summa ei kelpaa: 1e308)"},
        {viesti("6", [](Viesti& v) { v.pvm = "20241340"; }), "(laskun päivä ei kelpaa: 20241340)"},
        {viesti("7", [](Viesti& v) { v.erapaiva = "2024-03-10"; }), "(eräpäivä ei kelpaa: 2024-03-10)"},
        {viesti("8", [](Viesti& v) { v.rivit << rivi("Osa", "4000", "NaN"); }), "(rivin summa ei kelpaa: NaN)"},
        {viesti("14",
                [](Viesti& v) {
                    v.otsikko << "<CashDiscountAmount AmountCurrencyIdentifier=\"EUR\">200,00</CashDiscountAmount>";
                }),
         "(kassa-alennus ei kelpaa: 200,00)"},
        // Values that go on past their line: the lines cannot give them whole.
        {viesti("9", [](Viesti& v) { v.myyja = "Kahdella\r\nrivillä"; }),
         "(SellerOrganisationName: arvo ei ole yhdellä rivillä)"},
        {viesti("10", [](Viesti& v) { v.numero = "<![CDATA[12\n34]]>"; }),
         "(InvoiceNumber: arvo ei ole yhdellä rivillä)"},
        {viesti("11", [](Viesti& v) { v.summa = "10,00<!-- kommentti\r\njatkuu -->"; }),
         "(InvoiceTotalVatIncludedAmount: arvo ei ole yhdellä rivillä)"},
        {viesti("12", [](Viesti& v) { v.rivit << rivi("Osa\r\nkaksi", "4000", "1"); }),
         "(ArticleName: arvo ei ole yhdellä rivillä)"},
        {viesti("13", [](Viesti& v) { v.otsikko << "<SellerStreetName>Katu <b>1</b></SellerStreetName>"; }),
         "(SellerStreetName: arvo ei ole yhdellä rivillä)"},
    };
    QByteArray tiedot = Viesti{.myyja = "Ehja Oy"}.xml();
    for (const Tapaus& t : tapaukset) tiedot += t.xml;
    DbTuodutAlusta();
    tuo(tiedosto(tiedot));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_TRUE(gFinvoiceEiTuotu);
    EXPECT_EQ(laskut("[Myyjän nimi], Summa"), QStringList{"Ehja Oy|124"});
    EXPECT_EQ(myyjat("Nimi"), QStringList{"Ehja Oy"});
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT DISTINCT Laskuntunniste FROM Tiliöintirivit"),
              QStringList{"1"});
    asetaTiedostonNayttaja([](const QString&) {});
    DbTuodutTulosta();
    const QStringList tulokset = databaseRows(
        tuloslista(), "SELECT Ostaja, Summa FROM [Tuodut Finvoice laskut] WHERE Ostaja Like 'EI TUOTU:*'");
    ASSERT_EQ(tulokset.size(), tapaukset.size());
    for (qsizetype i = 0; i < tapaukset.size(); ++i) {
        EXPECT_TRUE(tulokset[i].startsWith(va("EI TUOTU:Testi Oy", 25) + u'|')) << tulokset[i].toStdString();
        EXPECT_TRUE(tulokset[i].endsWith(tapaukset[i].syy)) << tulokset[i].toStdString();
    }
}

// Whatever form a value takes in the message, it is read as an XML reader gives it: the text of
// CDATA sections as written, comments left out, references decoded; and no element is found in a
// CDATA section or a comment.
TEST_F(Sisaanluku, ValuesAreReadAsAnXmlReaderGivesThem)
{
    struct Tapaus {
        std::function<void(Viesti&)> muuta;
        QString kentta;
        QString odotettu;
    };
    const QList<Tapaus> tapaukset{
        {[](Viesti& v) { v.myyja = "<![CDATA[Cdata Oy]]>"; }, "[Myyjän nimi]", "Cdata Oy"},
        {[](Viesti& v) { v.myyja = "Osa<![CDATA[ & Co]]> Oy"; }, "[Myyjän nimi]", "Osa & Co Oy"},
        {[](Viesti& v) { v.myyja = "Kommentti<!-- huom --> Oy"; }, "[Myyjän nimi]", "Kommentti Oy"},
        {[](Viesti& v) { v.myyja = "A &amp; <![CDATA[B &amp; <C>]]>"; }, "[Myyjän nimi]", "A & B &amp; <C>"},
        {[](Viesti& v) { v.numero = "<![CDATA[INV-77]]>"; }, "Laskunnumero", "INV-77"},
        {[](Viesti& v) { v.numero = "12<!-- x -->34"; }, "Laskunnumero", "1234"},
        {[](Viesti& v) { v.numero = "<![CDATA[5</InvoiceNumber>6]]>"; }, "Laskunnumero", "5</InvoiceNumber>6"},
        {[](Viesti& v) { v.summa = "<![CDATA[99,50]]>"; }, "Summa", "99.5"},
        {[](Viesti& v) { v.erapaiva = "2024<!-- maaliskuu -->0320"; }, "[Eräpäivä]", "20.3.2024"},
        {[](Viesti& v) { v.otsikko << "<EpiRemittanceInfoIdentifier><![CDATA[RF47 12]]>34</EpiRemittanceInfoIdentifier>"; },
         "Viitenumero", "RF47 1234"},
        {[](Viesti& v) { v.rivit << rivi("<![CDATA[Osa <1>]]><!-- - -->", "4000", "1"); }, "[Tavaran selostus]",
         "Osa <1>"},
        // Elements in a comment or a CDATA section are text, not elements.
        {[](Viesti& v) { v.otsikko << "<!-- <EpiRemittanceInfoIdentifier>9</EpiRemittanceInfoIdentifier> -->"; },
         "Viitenumero", ""},
        {[](Viesti& v) { v.otsikko << "<!--" << "<EpiRemittanceInfoIdentifier>8</EpiRemittanceInfoIdentifier>" << "-->"; },
         "Viitenumero", ""},
        {[](Viesti& v) { v.otsikko << "<InvoiceFreeText><![CDATA[</Finvoice><Finvoice>]]></InvoiceFreeText>"; },
         "Summa", "124"},
    };
    QByteArray tiedot;
    for (qsizetype i = 0; i < tapaukset.size(); ++i) {
        Viesti v{.numero = QString::number(i)};
        tapaukset[i].muuta(v);
        tiedot += v.xml();
    }
    DbTuodutAlusta();
    tuo(tiedosto(tiedot));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_FALSE(gFinvoiceEiTuotu);
    ASSERT_EQ(laskut("Laskunnumero").size(), tapaukset.size());
    for (qsizetype i = 0; i < tapaukset.size(); ++i)
        EXPECT_EQ(laskut(tapaukset[i].kentta)[i].replace("<null>", ""), tapaukset[i].odotettu) << "case " << i;
}

// A message cut short, by the next message or by the file's end, is listed as not imported; the
// messages around it are imported whole.
TEST_F(Sisaanluku, AMessageCutShortIsListedAndTheOthersAreImported)
{
    const auto katkaistu = [](const QString& numero, const QStringList& lisarivit = {}) {
        QByteArray xml = Viesti{.myyja = "Kesken " + numero, .numero = numero}.xml();
        xml.chop(QByteArray("</Finvoice>\r\n").size());
        return xml + lisarivit.join("\r\n").toLatin1();
    };
    const QByteArray tiedot = Viesti{.myyja = "Eka", .numero = "1"}.xml() + katkaistu("2")
        + Viesti{.myyja = "Toka", .numero = "3"}.xml() + katkaistu("4").replace("\r\n", "")
        + Viesti{.myyja = "Kolmas", .numero = "5"}.xml()
        + katkaistu("6", {"<DefinitionHeaderText DefinitionCode=\"TA0001\">Työmaa-avain</DefinitionHeaderText>", ""});
    DbTuodutAlusta();
    tuo(tiedosto(tiedot));
    // A CDATA section left open to the file's end takes in what follows: a message that begins
    // there is listed too.
    tuo(tiedosto(Viesti{.myyja = "Auki", .numero = "<![CDATA[8"}.xml() + Viesti{.numero = "9"}.xml(), "auki.xml"));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_TRUE(gFinvoiceEiTuotu);
    EXPECT_EQ(laskut("Laskunnumero, [Myyjän nimi]"), (QStringList{"1|Eka", "3|Toka", "5|Kolmas"}));
    EXPECT_EQ(myyjat("Nimi"), (QStringList{"Eka", "Toka", "Kolmas"}));
    asetaTiedostonNayttaja([](const QString&) {});
    DbTuodutTulosta();
    EXPECT_EQ(databaseRows(tuloslista(), "SELECT Laskunnumero, Summa FROM [Tuodut Finvoice laskut] "
                                                     "WHERE Ostaja Like 'EI TUOTU:*'"),
              (QStringList{va("2", 15) + "|" + va("124,00", 15) + " (viesti jäi kesken, seuraava viesti alkoi)",
                           va("4", 15) + "|" + va("124,00", 15) + " (viesti jäi kesken, seuraava viesti alkoi)",
                           va("6", 15) + "|" + va("124,00", 15) + " (viesti jäi kesken, tiedosto loppui)",
                           va("", 15) + "|" + va("", 15) + " (InvoiceNumber: arvo ei ole yhdellä rivillä)",
                           va("", 15) + "|" + va("", 15)
                               + " (viesti jäi kesken, alkoi CDATA-osion tai kommentin sisällä, joka jäi auki)"}));
}

// A file of UTF-16 text holds no element the import can find: it says so instead of nothing.
TEST_F(Sisaanluku, AUtf16FileIsListedAsNotImported)
{
    DbTuodutAlusta();
    tuo(tiedosto("\xFF\xFE" + utf16(Viesti{}.xml()), QStringLiteral("utf16.xml")));
    EXPECT_TRUE(laskut("Laskunnumero").isEmpty());
    asetaTiedostonNayttaja([](const QString&) {});
    DbTuodutTulosta();
    EXPECT_EQ(databaseRows(tuloslista(), "SELECT Myyjä, Summa FROM [Tuodut Finvoice laskut]"),
              QStringList{va("utf16.xml", 25) + "|" + va("", 15) + " (UTF-16-muotoista tiedostoa ei lueta)"});
}

// A file in which no message begins imports nothing, and the user is told so.
TEST_F(Sisaanluku, AFileWithoutAnyMessageSaysItHoldsNoEInvoice)
{
    const struct {
        const char* nimi;
        QByteArray tavut;
    } tapaukset[] = {
        {"empty", ""},
        {"one byte", "<"},
        {"NUL bytes", QByteArray(4096, '\0')},
        {"line ends", "\r\n\r\n"},
        {"UTF-16", "\xFF\xFE" + utf16(Viesti{}.xml())},
        {"UTF-16 without its mark", utf16(" " + Viesti{}.xml())},
        {"other XML", "<?xml version=\"1.0\"?>\r\n<Lasku>\r\n</Lasku>\r\n"},
    };
    DbTuodutAlusta();
    for (const auto& t : tapaukset) {
        prompts.messages.clear();
        tuo(tiedosto(t.tavut));
        EXPECT_EQ(prompts.messageTexts(), QStringList{"Tiedostossa ei ole Finvoice-verkkolaskua."}) << t.nimi;
    }
    EXPECT_TRUE(laskut("Laskunnumero").isEmpty());
    EXPECT_TRUE(myyjat("Nimi").isEmpty());
}

// A named pipe in the file's place is reported at once instead of waiting for a writer.
TEST_F(Sisaanluku, APipeIsReportedWithoutWaitingForAWriter)
{
    expectProblemReports();
    const QString putki = rootPath(QStringLiteral("putki.xml"));
    const Fifo fifo(putki);
    tuo(putki);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("(virhe 75)")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("FinvoicenSisaanluku")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A seller card added for an invoice that cannot be stored (its number is longer than the field)
// goes with the invoice: neither stays.
TEST_F(Sisaanluku, ANewSellersCardIsStoredOnlyWithItsInvoice)
{
    expectProblemReports();
    tuo(tiedosto(Viesti{.myyja = "Ensimmäinen Oy"}.xml()
                 + Viesti{.myyja = "Uusi Oy", .numero = QString(300, u'9')}.xml()));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(vb::Err().Number, 3163);
    EXPECT_EQ(laskut("[Myyjän nimi]"), QStringList{"Ensimmäinen Oy"});
    EXPECT_EQ(myyjat("Nimi"), QStringList{"Ensimmäinen Oy"});
}

// Messages of the sellers "Myyjä 1" to "Myyjä n", each new to the register.
QByteArray uusienMyyjienViestit(int maara, const QString& nimi = QStringLiteral("Myyjä %1"))
{
    QByteArray tiedot;
    for (int n = 1; n <= maara; ++n)
        tiedot += Viesti{.myyja = nimi.arg(n), .numero = QString::number(n)}.xml();
    return tiedot;
}

// The import's clock moves 100 ms at each reading, so every second invoice ends a commit.
class AskeltavaKello {
public:
    explicit AskeltavaKello(std::function<void(qint64)> lukiessa = {}) : lukiessa_(std::move(lukiessa))
    {
        asetaSisaanluvunKello([this] {
            const qint64 nyt = 100 * lukemia_++;
            if (lukiessa_) lukiessa_(nyt);
            return nyt;
        });
    }
    ~AskeltavaKello() { asetaSisaanluvunKello({}); }
    AskeltavaKello(const AskeltavaKello&) = delete;
    AskeltavaKello& operator=(const AskeltavaKello&) = delete;

private:
    std::function<void(qint64)> lukiessa_;
    qint64 lukemia_ = 0;
};

// Between two commits of an import another workstation saves an invoice with the next ids and
// voucher number and adds a seller card: the import goes on past all of them.
TEST_F(Sisaanluku, OtherWorkstationsWriteBetweenTheInvoicesOfAnImport)
{
    QList<int> nahdyt;  // the import's invoices the other workstation found stored
    int tallennettuja = 0;
    // The clock is read after every invoice, and before the ledger is locked for the next commit:
    // a reading that finds more invoices stored than the one before comes after a commit.
    AskeltavaKello kello([&](qint64) {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        const int nyt =
            kanta.openRecordset("SELECT Count(*) FROM Ostolaskut", jet::RecordsetType::Snapshot)->value(0).toInt();
        if (nyt == tallennettuja) return;
        nahdyt << nyt - nahdyt.size();
        const QString tosite = QString::number(tosno().toInt() + 1);
        kanta.execute(
            "INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, Tositenumero, Tila, [Myyjän nimi]) "
            "VALUES (?, ?, ?, '1', 'Toinen työasema')",
            {VapaaLaskuntunniste(kanta), VapaaReskontratunniste(kanta), tosite});
        writeBytes(gYrityksenHakemisto + "tosno.oma", tosite.toLatin1() + "\r\n");
        jet::Database::open(gYrityksenHakemisto + "myyja.qmk")
            .execute("INSERT INTO Myyjät (Numero, Nimi) VALUES (?, 'Toinen kortti')",
                     {VapaaMyyjanumero(gYrityksenHakemisto + "myyja.qmk", "Myyjät", "Numero")});
        tallennettuja = nyt + 1;
    });
    tuo(tiedosto(uusienMyyjienViestit(5)));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(nahdyt, (QList<int>{2, 4}));
    EXPECT_EQ(
        laskut("Laskuntunniste, Reskontratunniste, Tositenumero, [Myyjän nimi], [Myyjän nro]"),
        (QStringList{"1|1|1|Myyjä 1|1001", "2|2|2|Myyjä 2|1002", "3|3|3|Toinen työasema|<null>", "4|4|4|Myyjä 3|1004",
                     "5|5|5|Myyjä 4|1005", "6|6|6|Toinen työasema|<null>", "7|7|7|Myyjä 5|1007"}));
    EXPECT_EQ(tosno(), QStringLiteral("7"));
    EXPECT_EQ(myyjat("Numero, Nimi"),
              (QStringList{"1001|Myyjä 1", "1002|Myyjä 2", "1003|Toinen kortti", "1004|Myyjä 3", "1005|Myyjä 4",
                           "1006|Toinen kortti", "1007|Myyjä 5"}));
}

// While another workstation writes the ledger, or the seller register, an import waits its turn
// and stores the invoice with its new seller's card.
TEST_F(Sisaanluku, AnImportWaitsWhileAnotherWorkstationWrites)
{
    const std::pair<QString, QString> kirjoitettavat[] = {
        {gOstoreskontraKanta, QStringLiteral("Alfa Oy")},
        {gYrityksenHakemisto + QStringLiteral("myyja.qmk"), QStringLiteral("Beeta Oy")},
    };
    for (const auto& [kanta, myyja] : kirjoitettavat) {
        SCOPED_TRACE(kanta.toStdString());
        const QString polku = tiedosto(Viesti{.myyja = myyja}.xml(), myyja + QStringLiteral(".xml"));
        EXPECT_TRUE(whileAnotherHoldsTheWriteLock(kanta, [&] { tuo(polku); }));
        ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    }
    EXPECT_EQ(laskut(QStringLiteral("Tositenumero, [Myyjän nimi], [Myyjän nro]")),
              (QStringList{"1|Alfa Oy|1001", "2|Beeta Oy|1002"}));
    EXPECT_EQ(myyjat(QStringLiteral("Numero, Nimi")), (QStringList{"1001|Alfa Oy", "1002|Beeta Oy"}));
}

// A program killed in the middle of a commit leaves the invoices and cards committed before it;
// importing the file anew, the user declines those as duplicates, and no invoice or card is lost
// or stored twice.
TEST_F(Sisaanluku, AnImportKilledMidwayLeavesWholeCommitsAndImportingAgainDoublesNothing)
{
    const QString polku = tiedosto(uusienMyyjienViestit(5));
    const pid_t lapsi = fork();
    if (lapsi == 0) {
        // Killed after the third invoice, stored with its card in the second commit.
        AskeltavaKello kello([](qint64 nyt) {
            if (nyt == 400) raise(SIGKILL);
        });
        tuo(polku);
        _exit(0);
    }
    int tila = 0;
    ASSERT_EQ(waitpid(lapsi, &tila, 0), lapsi);
    ASSERT_TRUE(WIFSIGNALED(tila) && WTERMSIG(tila) == SIGKILL);
    EXPECT_EQ(laskut("Tositenumero, [Myyjän nimi]"), (QStringList{"1|Myyjä 1", "2|Myyjä 2"}));
    EXPECT_EQ(myyjat("Nimi"), (QStringList{"Myyjä 1", "Myyjä 2"}));
    EXPECT_EQ(tosno(), QStringLiteral("2"));

    prompts.answer(ui::vbNo);
    prompts.answer(ui::vbNo);
    tuo(polku);

    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(laskut("Tositenumero, [Myyjän nimi], [Myyjän nro]"),
              (QStringList{"1|Myyjä 1|1001", "2|Myyjä 2|1002", "3|Myyjä 3|1003", "4|Myyjä 4|1004", "5|Myyjä 5|1005"}));
    EXPECT_EQ(myyjat("Numero, Nimi"),
              (QStringList{"1001|Myyjä 1", "1002|Myyjä 2", "1003|Myyjä 3", "1004|Myyjä 4", "1005|Myyjä 5"}));
    EXPECT_EQ(tosno(), QStringLiteral("5"));
}

// Two workstations import at once, each taking the ledger the moment the other has committed:
// every voucher number is given once.
TEST_F(Sisaanluku, TwoImportsAtOnceGiveEveryVoucherNumberOnce)
{
    for (const char* ajo : {"1", "2"}) {
        const auto tuonti = [&](const QString& tyoasema) {
            const QString nimi = tyoasema + QStringLiteral(" ") + QLatin1String(ajo);
            const QString polku = tiedosto(uusienMyyjienViestit(6, nimi + QStringLiteral(" %1")), nimi + ".xml");
            return [this, polku] {
                AskeltavaKello kello;
                tuo(onTestsDataRoot(polku));
                EXPECT_TRUE(prompts.problems.isEmpty());
            };
        };
        ASSERT_TRUE(runAsTwoWorkstations(tuonti("Ensimmäinen"), tuonti("Toinen"))) << ajo;
    }
    const QStringList tositteet = laskut("Tositenumero");
    EXPECT_EQ(tositteet.size(), 24);
    EXPECT_EQ(QSet<QString>(tositteet.begin(), tositteet.end()).size(), 24);
    EXPECT_EQ(tosno(), QStringLiteral("24"));
}

// Two workstations import at once, each having read its message before either stores: the one
// that takes the ledger second finds what the first stored. The same invoice is stored once (the
// second user is asked, and "No" is the default), and an unknown seller gets one card however many
// of its invoices arrive.
TEST_F(Sisaanluku, TwoWorkstationsImportingOneSellerAtOnceStoreEachInvoiceAndCardOnce)
{
    struct Tapaus {
        const char* nimi;
        bool kortilla;  // the seller has a card before
        QString toisenNumero;  // the invoice number the second workstation imports
        QStringList laskut;  // [Myyjän nro]|Laskunnumero of the invoices stored
    };
    const QList<Tapaus> tapaukset{
        {"the same invoice of a known seller", true, "7", {"1001|7"}},
        {"the same invoice of an unknown seller", false, "7", {"1001|7"}},
        {"two invoices of an unknown seller", false, "8", {"1001|7", "1001|8"}},
    };
    const QString kortisto = gYrityksenHakemisto + QStringLiteral("myyja.qmk");
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        jet::Database::open(gOstoreskontraKanta).execute("DELETE FROM Ostolaskut");
        jet::Database::open(kortisto).execute("DELETE FROM Myyjät");
        if (t.kortilla) jet::Database::open(kortisto).execute("INSERT INTO Myyjät (Numero, Nimi) VALUES (1001, 'Myyjä Oy')");
        const QString ensimmainen = tiedosto(Viesti{.numero = QStringLiteral("7")}.xml(), "a.xml");
        const QString toisen = tiedosto(Viesti{.numero = t.toisenNumero}.xml(), "b.xml");

        // Both meet where the clock is read before the ledger is locked for the invoice.
        StartedWorkstation toinen;
        bool tavattu = false;
        asetaSisaanluvunKello([&] {
            if (!std::exchange(tavattu, true)) toinen.meet();
            return qint64(0);
        });
        toinen.start([&] {
            tuo(onTestsDataRoot(toisen));
            return prompts.problems.isEmpty();
        });
        tuo(ensimmainen);
        EXPECT_TRUE(toinen.endedWell());
        asetaSisaanluvunKello({});

        EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        QStringList tallennetut = laskut("[Myyjän nro], Laskunnumero");
        tallennetut.sort();
        EXPECT_EQ(tallennetut, t.laskut);
        EXPECT_EQ(myyjat("Numero, Nimi"), QStringList{"1001|Myyjä Oy"});
        prompts.messages.clear();
    }
}

// Two imports at once, each into a company of its own, each keep their own result list: the one
// that began first writes and shows its lines after the other has made, filled and shown its list.
TEST_F(Sisaanluku, TwoImportsIntoTwoCompaniesAtOnceEachListTheirOwnInvoices)
{
    const QString ensimmainen = tiedosto(Viesti{.myyja = QStringLiteral("Ensimmäinen Oy")}.xml(), "a.xml");
    const QString toisen = tiedosto(Viesti{.myyja = QStringLiteral("Toinen Oy")}.xml(), "b.xml");
    QString naytetty;
    asetaTiedostonNayttaja([&](const QString& polku) { naytetty = QString::fromLatin1(readBytes(polku)); });
    const auto tuoJaNayta = [&](const QString& polku) {
        tuo(polku);
        DbTuodutTulosta();
        return naytetty;
    };

    StartedWorkstation toinen;
    toinen.start([&] {
        // The other workstation's user has entered another company.
        openCompany(QStringLiteral("toinen"));
        gOstoreskontraKanta = gYrityksenHakemisto + QStringLiteral("toinen.kvo");
        LuoTietokanta(gOstoreskontraKanta);
        luoKortistotiedosto(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
        asetukset({});
        toinen.meet();
        DbTuodutAlusta();
        const QString lista = tuoJaNayta(onTestsDataRoot(toisen));
        EXPECT_EQ(laskut("[Myyjän nimi]"), QStringList{"Toinen Oy"});
        return prompts.problems.isEmpty() && lista.contains(QStringLiteral("Toinen Oy"))
            && !lista.contains(QStringLiteral("Ensimmäinen Oy"));
    });
    DbTuodutAlusta();
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());
    const QString lista = tuoJaNayta(ensimmainen);

    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("Ensimmäinen Oy")));
    EXPECT_FALSE(lista.contains(QStringLiteral("Toinen Oy")));
    EXPECT_EQ(laskut("[Myyjän nimi]"), QStringList{"Ensimmäinen Oy"});
    EXPECT_TRUE(QDir(gJuurenPolku).entryList({QStringLiteral("~finvtu*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// A program killed right after it committed its invoices leaves no voucher number of theirs for
// the next import to give again.
TEST_F(Sisaanluku, AnImportKilledRightAfterItsCommitLeavesNoVoucherNumberToGiveAgain)
{
    const QString ensimmainen = tiedosto(uusienMyyjienViestit(3, QStringLiteral("Ensimmäinen %1")), "a.xml");
    ASSERT_TRUE(runKilledAfterLedgerCommit([&] {
        asetaSisaanluvunKello([] { return qint64(0); });  // one commit at the end
        tuo(ensimmainen);
    }));
    ASSERT_EQ(laskut("Tositenumero"), (QStringList{"1", "2", "3"}));

    tuo(tiedosto(uusienMyyjienViestit(3, QStringLiteral("Toinen %1")), "b.xml"));
    EXPECT_EQ(laskut("Tositenumero"), (QStringList{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(Sisaanluku, UnicodeReadAsSingleBytesIsRepairedInEveryValueTaken)
{
    // "Ã¤" is the "ä" of Unicode text read as single bytes; "Ã©" is "é".
    Viesti v;
    v.myyja = QStringLiteral(u"MyyjÃ¤ Oy");
    v.otsikko = {QStringLiteral(u"<SellerStreetName>Katu 1 CafÃ©</SellerStreetName>")};
    v.rivit = {rivi(QStringLiteral(u"PÃ¤Ã¤tuote"), QStringLiteral("4000"), QStringLiteral("100,00")),
               rivi(QStringLiteral(u"LisÃ¤osa"), QStringLiteral("4000"), QStringLiteral("24,00"))};
    DbTuodutAlusta();
    tuo(tiedosto(v.xml()));

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(laskut("[Myyjän nimi], [Tavaran selostus]"), QStringList{QStringLiteral(u"Myyjä Oy|Päätuote")});
    EXPECT_EQ(myyjat("Nimi, Osoite"), QStringList{QStringLiteral(u"Myyjä Oy|Katu 1 Café")});
    // The second row's name is read by its tags only, and repaired all the same.
    EXPECT_EQ(viennit(),
              (QStringList{QStringLiteral(u"1|<null>|<null>|Myyjä Oy|<null>|****|2430|124"),
                           QStringLiteral(u"1|<null>|<null>|Päätuote|<null>|4000|****|100"),
                           QStringLiteral(u"1|<null>|<null>|Lisäosa|<null>|4000|****|24")}));
}

}  // namespace

// The deliveries the fuzz target once found to fail, and its seeds: listed, cut out and imported
// without a fault.
TEST(FinvoiceFuzzInputs, OnceFailingInputsPass)
{
    const QDir kansio(QStringLiteral(FIXTURE_DIR "/../bench/finvoice_fuzz_inputs"));
    const QStringList nimet = kansio.entryList(QDir::Files);
    ASSERT_GE(nimet.size(), 3);
    finvoicefuzz::Ymparisto ymparisto;
    for (const QString& nimi : nimet) {
        QFile tiedosto(kansio.filePath(nimi));
        ASSERT_TRUE(tiedosto.open(QIODevice::ReadOnly));
        EXPECT_EQ(finvoicefuzz::runInput(ymparisto, tiedosto.readAll()), QString()) << nimi.toStdString();
    }
    resetGlobals();
}
