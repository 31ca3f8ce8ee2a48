#include "payments/sepa.h"

#include "common/pankkitilit_fixture.h"
#include "payments/maksulista.h"
#include "payments/sepa_fixture.h"
#include "platform/vb/datetime.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace {

const QString maksajanIban = QStringLiteral("FI21 1234 5600 0007 85");

class Sepa : public SepaYritys {
protected:
    void SetUp() override
    {
        SepaYritys::SetUp();
        asetaAika(QDateTime(QDate(2024, 5, 31), QTime(10, 20, 30)));
        gMaksupaivaTapa = QStringLiteral("eräpäivä");
    }
    void TearDown() override
    {
        vb::setClock({});
        SepaYritys::TearDown();
    }
    static void asetaAika(const QDateTime& aika)
    {
        vb::setClock([aika] { return aika; });
    }

    // The seller register with one seller that has a customer number and one that has none.
    QString rekisteri()
    {
        const QString polku = yrityksenTiedosto(QStringLiteral("myyja.qmk"));
        if (!QFile::exists(polku)) {
            jet::Database kanta = jet::Database::create(polku);
            kanta.execute(QStringLiteral("CREATE TABLE Myyjät (Nimi TEXT(255), Numero TEXT(255), Asno TEXT(255))"));
            kanta.execute(QStringLiteral("INSERT INTO Myyjät VALUES ('Asnollinen Oy', '12', 'AS-77')"));
            kanta.execute(QStringLiteral("INSERT INTO Myyjät VALUES ('Asnoton Oy', '13', Null)"));
        }
        return polku;
    }

    // Writes Maksulista of sepa.tmp as one run does: the header, a batch per payment date in
    // date order, the end.
    void kirjoita(const QString& polku)
    {
        jet::Database taulu = jet::Database::open(maksulistanTiedosto(Maksulistalaji::Sepa));
        const auto rs = taulu.openRecordset(QStringLiteral("SELECT * FROM Maksulista ORDER BY Maksupäivä"));
        SepaTiedosto tiedosto(polku);
        SEPA_Tilisiirto_Aloita(tiedosto, rs->recordCount(), QStringLiteral("Maksaja Oy"), QStringLiteral("12345678"),
                               QStringLiteral("false"));
        QVariant paiva;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            if (rs->value(QStringLiteral("Maksupäivä")) != paiva) {
                if (paiva.isValid()) SEPA_Tilisiirto_LopetaEra(tiedosto);
                paiva = rs->value(QStringLiteral("Maksupäivä"));
                SEPA_Tilisiirto_KotimaanMaksuAloitaEra(tiedosto, vb::dateText(paiva.toDateTime()),
                                                       QStringLiteral("Maksaja Oy"), QStringLiteral("012345678"),
                                                       maksajanIban, QStringLiteral("NDEAFIHH"));
            }
            SEPA_Tilisiirto_Maksu(tiedosto, *rs, rekisteri());
        }
        if (paiva.isValid()) SEPA_Tilisiirto_LopetaEra(tiedosto);
        SEPA_Tilisiirto_Lopeta(tiedosto);
        tiedosto.sulje();
    }

    void kirjoitaMerkityt(const QString& polku)
    {
        ASSERT_TRUE(TeeSEPAmaksulistaTaulu(*avoimet(), QStringLiteral("31.5.2024")));
        kirjoita(polku);
    }

    static void odotaKelpaavan(const QString& polku, const QString& xsd = pain001Xsd)
    {
        if (corpusPath(xsd).isEmpty()) {
            std::cout << "[ skipped  ] schema check: " << xsd.toStdString() << " is not in the shared corpus\n";
            return;
        }
        EXPECT_EQ(xsdVirheet(polku, corpusPath(xsd)), QString()) << polku.toStdString();
    }

    static QString teksti(const QString& polku) { return QString::fromUtf8(readBytes(polku)); }

    // Two payment dates; every domestic message type, an unknown one, foreign payments with and
    // without an address.
    void golden()
    {
        const QVariant ei;
        const QDate kesa(2024, 6, 10);
        const QDate heina(2024, 7, 1);
        const auto lasku = [&](const QString& myyja, const QString& nro, const QString& tyyppi, const QDate& era,
                               const QVariantMap& muut) {
            QVariantMap kentat{{QStringLiteral("Myyjän nimi"), myyja},
                               {QStringLiteral("Laskunnumero"), nro},
                               {QStringLiteral("Viestin tyyppi"), tyyppi},
                               {QStringLiteral("Eräpäivä"), era},
                               {QStringLiteral("IBAN"), QStringLiteral("FI21 1234 5600 0007 85")}};
            kentat.insert(muut);
            lisaaLasku(kentat);
        };
        lasku(QStringLiteral("Åström & Co"), QStringLiteral("101"), QStringLiteral("1 = viite"), kesa,
              {{QStringLiteral("Viitenumero"), QStringLiteral("13")}, {QStringLiteral("Avoinna"), 0.5}});
        lasku(QStringLiteral("Asnoton Oy"), QStringLiteral("4711"),
              QStringLiteral("2 = laskun tiedot (asno, lsno, pvm)"), kesa,
              {{QStringLiteral("Myyjän nro"), QStringLiteral("13")},
               {QStringLiteral("Laskun pvm"), QDate(2024, 1, 31)},
               {QStringLiteral("Avoinna"), 1000.0}});
        lasku(
            QStringLiteral("Asnollinen Oy"), QStringLiteral("4712"), QStringLiteral("2"), heina,
            {{QStringLiteral("Myyjän nro"), QStringLiteral("12")}, {QStringLiteral("Laskun pvm"), QDate(2024, 2, 1)}});
        lasku(QStringLiteral("Viesti Oy"), QStringLiteral("102"), QStringLiteral("3 = 60 merkin pituinen vapaa viesti"),
              kesa, {{QStringLiteral("Viesti"), QStringLiteral("Rivi yksi\r\nrivi <kaksi>  ")}});
        lasku(QStringLiteral("Viisi Oy"), QStringLiteral("103"), QStringLiteral("5"), heina,
              {{QStringLiteral("Viesti"), QStringLiteral("Ääkköset é ñ ´")}});
        lasku(QStringLiteral("Kuusi Oy"), QStringLiteral("104"), QStringLiteral("6"), heina,
              {{QStringLiteral("Viesti"), QStringLiteral("   ")}});
        lasku(QStringLiteral("Verohallinto"), QStringLiteral("105"), QStringLiteral("7"), heina,
              {{QStringLiteral("Viitenumero"), QStringLiteral("RF18539007547034")},
               {QStringLiteral("Viesti"), QStringLiteral("Ennakkovero")}});
        lasku(QStringLiteral("Outo Oy"), QStringLiteral("106"), QStringLiteral("9 = outo"), heina, {});
        lasku(QStringLiteral("Tyhjä Oy"), QStringLiteral("107"), QString(), heina,
              {{QStringLiteral("Viitenumero"), QStringLiteral("RF03SW3EZRUFBK")}});
        lasku(QStringLiteral("Müller GmbH"), QStringLiteral("201"), QStringLiteral("1"), kesa,
              {{QStringLiteral("IBAN"), QStringLiteral("de89 3704 0044 0532 0130 00")},
               {QStringLiteral("BIC"), QStringLiteral("cobadeffxxx")},
               {QStringLiteral("Osoite1"), QStringLiteral("Hauptstraße 1")},
               {QStringLiteral("Osoite2"), QStringLiteral("Köln")},
               {QStringLiteral("Maakoodi"), QStringLiteral("DE")},
               {QStringLiteral("Viitenumero"), QStringLiteral("RF97XX5ZIC")}});
        lasku(QStringLiteral("Svensson AB"), QStringLiteral("202"), QStringLiteral("3"), heina,
              {{QStringLiteral("IBAN"), QStringLiteral("SE4550000000058398257466")},
               {QStringLiteral("Viesti"), QStringLiteral("ei tämä")},
               {QStringLiteral("endToEndViesti"), QStringLiteral("Invoice 202")}});
        lasku(QStringLiteral("Street Ltd"), QStringLiteral("203"), QStringLiteral("3"), heina,
              {{QStringLiteral("IBAN"), QStringLiteral("GB82WEST12345698765432")},
               {QStringLiteral("Osoite1"), QStringLiteral("1 High St")},
               {QStringLiteral("Viesti"), QStringLiteral("Payment")}});
        lasku(QStringLiteral("Ei ole"), QStringLiteral("300"), QStringLiteral("1"), heina,
              {{QStringLiteral("Maksuehdotus"), ei}});
    }
};

QByteArray fixture(const QString& nimi)
{
    return readBytes(QStringLiteral(FIXTURE_DIR "/payments/") + nimi);
}

}  // namespace

TEST_F(Sepa, TwoPaymentDatesGiveTheExactFileInBothTextModes)
{
    PaikallinenVyohyke helsinki("Europe/Helsinki");
    golden();
    for (const auto& [tila, nimi] : {std::pair{"ok", "sepa_utf8.xml"}, std::pair{"ei", "sepa_pelkistetty.xml"}}) {
        SCOPED_TRACE(nimi);
        gSepaUTF8 = QString::fromUtf8(tila);
        prompts.messages.clear();
        const QString polku = rootPath(QString::fromUtf8(nimi));
        kirjoitaMerkityt(polku);
        EXPECT_EQ(readBytes(polku), fixture(QString::fromUtf8(nimi)));
        odotaKelpaavan(polku);
        EXPECT_EQ(prompts.messageTexts(),
                  QStringList{QStringLiteral("Laskussa 106 on tuntematon viestin tyyppi 9 = outo")});
    }
}

TEST_F(Sepa, FinnishPayeesGetTheirBanksBicOnlyWhenAsked)
{
    lisaaLasku({{QStringLiteral("Myyjän nimi"), QStringLiteral("Saaja")},
                {QStringLiteral("IBAN"), QStringLiteral("FI5542345670000081")},
                {QStringLiteral("Viitenumero"), QStringLiteral("13")}});
    for (const bool mukaan : {false, true}) {
        gFIBICmukaan = mukaan;
        const QString polku = rootPath(QStringLiteral("bic.xml"));
        kirjoitaMerkityt(polku);
        EXPECT_EQ(teksti(polku).contains(QStringLiteral("<CdtrAgt>\r\n<FinInstnId>\r\n<BIC>ITELFIHH</BIC>")), mukaan);
        odotaKelpaavan(polku, tiukkaPain001Xsd);
    }
}

TEST_F(Sepa, LongNamesAndMessagesAreCutToTheSchemaWithoutSplittingAnEntity)
{
    const QString pitka = QString(69, u'a') + QStringLiteral("&") + QString(130, u'b');
    lisaaLasku({{QStringLiteral("Myyjän nimi"), pitka},
                {QStringLiteral("IBAN"), maksajanIban},
                {QStringLiteral("Viestin tyyppi"), QStringLiteral("6")},
                {QStringLiteral("Viesti"), pitka}});
    lisaaLasku({{QStringLiteral("Myyjän nimi"), pitka},
                {QStringLiteral("IBAN"), QStringLiteral("DE89370400440532013000")},
                {QStringLiteral("Osoite1"), pitka},
                {QStringLiteral("Osoite2"), pitka},
                {QStringLiteral("Viitenumero"), QStringLiteral("RF") + pitka}});
    lisaaLasku({{QStringLiteral("Myyjän nimi"), pitka},
                {QStringLiteral("IBAN"), maksajanIban},
                {QStringLiteral("Viestin tyyppi"), QStringLiteral("7")},
                {QStringLiteral("Viitenumero"), pitka},
                {QStringLiteral("Viesti"), pitka}});
    for (const char* tila : {"ok", "ei"}) {
        gSepaUTF8 = QString::fromUtf8(tila);
        const QString polku = rootPath(QStringLiteral("pitka.xml"));
        kirjoitaMerkityt(polku);
        odotaKelpaavan(polku);
        const QString sisalto = teksti(polku);
        EXPECT_TRUE(sisalto.contains(QStringLiteral("<Nm>") + QString(69, u'a') + QStringLiteral("&amp;</Nm>")))
            << tila;
        EXPECT_TRUE(sisalto.contains(QStringLiteral("<TwnNm>") + QString(35, u'a') + QStringLiteral("</TwnNm>")))
            << tila;
    }
}

// A control character or a non-character, as an e-invoice can bring one in a seller's name, and
// a line break become blanks in the file, which stays XML and valid; the ledger keeps them.
TEST_F(Sepa, CharactersXmlCannotHoldBecomeBlanks)
{
    const QString nimi =
        QStringLiteral("Oy\x01 Ab") + QChar(0xFFFF) + QStringLiteral("\r\nLtd ") + QStringLiteral("\U0001F600");
    lisaaLasku({{QStringLiteral("Myyjän nimi"), nimi},
                {QStringLiteral("IBAN"), maksajanIban},
                {QStringLiteral("Viestin tyyppi"), QStringLiteral("6")},
                {QStringLiteral("Viesti"), QStringLiteral("Viesti\x01\x1F\tloppu")}});
    gSepaUTF8 = QStringLiteral("ok");
    const QString polku = rootPath(QStringLiteral("merkit.xml"));
    kirjoitaMerkityt(polku);
    odotaKelpaavan(polku);
    const QString sisalto = teksti(polku);
    EXPECT_TRUE(sisalto.contains(QStringLiteral("<Nm>Oy  Ab   Ltd \U0001F600</Nm>"))) << sisalto.toStdString();
    EXPECT_TRUE(sisalto.contains(QStringLiteral(">Viesti   loppu<"))) << sisalto.toStdString();
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut")),
              QStringList{nimi});
}

// A file put in place whole is checked first: one that is not XML never reaches its place.
TEST_F(Sepa, AFileThatIsNotXmlIsNotPutInPlace)
{
    const QString polku = rootPath(QStringLiteral("rikki.xml"));
    {
        SepaTiedosto tiedosto(polku, SepaTiedosto::Kirjoitus::Valmiina);
        tiedosto.kirjoitaRivi(QStringLiteral("<Document>"));
        tiedosto.kirjoitaRivi(QStringLiteral("<Nm>\x01</Nm>"));
        expectVbError(
            5, [&] { tiedosto.valmis(); }, "not XML");
    }
    EXPECT_FALSE(QFile::exists(polku));
    {
        SepaTiedosto tiedosto(polku, SepaTiedosto::Kirjoitus::Valmiina);
        tiedosto.kirjoitaRivi(QStringLiteral("<Document>"));
        tiedosto.kirjoitaRivi(QStringLiteral("</Document>"));
        tiedosto.valmis();
    }
    EXPECT_EQ(readBytes(polku), QByteArray("<Document>\r\n</Document>\r\n"));
}

TEST_F(Sepa, AnRfReferenceNamesItsIssuer)
{
    const auto lohkot = vectorBlocks(QStringLiteral("python-stdnum__test_iso11649.doctest"));
    if (lohkot.empty()) GTEST_SKIP() << "the RF reference vectors of the shared corpus are not present";
    QStringList viitteet{QStringLiteral("13"), QStringLiteral("1232"), QStringLiteral("rf18 5390 0754 7034")};
    for (const VectorBlock& lohko : lohkot) viitteet += lohko.numbers;
    const QString polku = rootPath(QStringLiteral("viite.xml"));
    for (const QString& viite : viitteet) {
        {
            SepaTiedosto tiedosto(polku);
            SEPA_Tilisiirto_KotimaanViite(tiedosto, viite);
        }
        const bool rf = viite.startsWith(QLatin1String("rf"), Qt::CaseInsensitive);
        EXPECT_EQ(teksti(polku).contains(QStringLiteral("<Cd>SCOR</Cd>\r\n<Issr>ISO</Issr>\r\n</CdtrRefTp>")), rf)
            << viite.toStdString();
        EXPECT_TRUE(teksti(polku).contains(QStringLiteral("<CdtrRef>") + viite + QStringLiteral("</CdtrRef>")));
    }
}

// A reference of blanks is none: the payment carries its message instead, as one of another type
// would, and a country stored in small letters is written in capitals; both schemas take the file.
TEST_F(Sepa, ABlankReferenceWritesNoReferenceAndTheCountryGoesInCapitals)
{
    const auto lasku = [&](const QString& myyja, const QString& tyyppi, const QString& viite, const QString& viesti,
                           const QVariantMap& muut = {}) {
        QVariantMap kentat{{QStringLiteral("Myyjän nimi"), myyja},      {QStringLiteral("IBAN"), maksajanIban},
                           {QStringLiteral("Viestin tyyppi"), tyyppi}, {QStringLiteral("Viitenumero"), viite},
                           {QStringLiteral("Viesti"), viesti},         {QStringLiteral("Eräpäivä"), QDate(2024, 6, 10)}};
        kentat.insert(muut);
        lisaaLasku(kentat);
    };
    lasku(QStringLiteral("Viitteetön"), QStringLiteral("1 = viite"), QStringLiteral("  "), QStringLiteral("Lasku 5"));
    lasku(QStringLiteral("Tyhjä"), QStringLiteral("1"), QString(), QString());
    lasku(QStringLiteral("Vero"), QStringLiteral("7"), QString(), QStringLiteral("Ennakkovero"));
    lasku(QStringLiteral("Müller GmbH"), QStringLiteral("3"), QString(), QStringLiteral("Rechnung"),
          {{QStringLiteral("IBAN"), QStringLiteral("DE89370400440532013000")},
           {QStringLiteral("Osoite2"), QStringLiteral("Köln")},
           {QStringLiteral("Maakoodi"), QStringLiteral(" de")}});
    const QString polku = rootPath(QStringLiteral("viitteeton.xml"));
    kirjoitaMerkityt(polku);
    odotaKelpaavan(polku);
    odotaKelpaavan(polku, tiukkaPain001Xsd);
    const QString sisalto = teksti(polku);
    EXPECT_FALSE(sisalto.contains(QStringLiteral("<CdtrRef")));
    EXPECT_EQ(sisalto.count(QStringLiteral("<Ustrd>")), 3);
    EXPECT_TRUE(sisalto.contains(QStringLiteral("<Ustrd>Lasku 5</Ustrd>")));
    EXPECT_TRUE(sisalto.contains(
        QStringLiteral("<Purp>\r\n<Cd>TAXS</Cd>\r\n</Purp>\r\n<RmtInf>\r\n<Ustrd>Ennakkovero</Ustrd>")));
    EXPECT_TRUE(sisalto.contains(QStringLiteral("<Ctry>DE</Ctry>")));
}

TEST_F(Sepa, AppendingARunCountsBothAndKeepsTheOldHeaderAndBatchesFirst)
{
    const auto laskut = [&](int kpl, const QDate& era) {
        for (int i = 0; i < kpl; ++i) {
            lisaaLasku({{QStringLiteral("Myyjän nimi"), QStringLiteral("Saaja %1").arg(i)},
                        {QStringLiteral("IBAN"), maksajanIban},
                        {QStringLiteral("Eräpäivä"), era},
                        {QStringLiteral("Viitenumero"), QStringLiteral("13")}});
        }
    };
    laskut(2, QDate(2024, 6, 10));
    const QString vanha = rootPath(QStringLiteral("vanha.xml"));
    kirjoitaMerkityt(vanha);
    const QByteArray vanhaSisalto = readBytes(vanha);

    jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM Ostolaskut"));
    asetaAika(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    laskut(2, QDate(2024, 6, 10));
    laskut(1, QDate(2024, 6, 20));
    const QString uusi = rootPath(QStringLiteral("uusi.xml"));
    kirjoitaMerkityt(uusi);
    const QString tulos = rootPath(QStringLiteral("tulos.xml"));
    SEPA_YhdisteleMaksutiedostot(vanha, uusi, tulos);

    odotaKelpaavan(tulos);
    EXPECT_EQ(readBytes(vanha), vanhaSisalto);
    const QString yhdistetty = teksti(tulos);
    EXPECT_TRUE(yhdistetty.contains(QStringLiteral("<NbOfTxs>5</NbOfTxs>")));
    EXPECT_TRUE(yhdistetty.contains(QStringLiteral("<MsgId>1-12345678-20240531102030-1</MsgId>")));
    EXPECT_FALSE(yhdistetty.contains(QStringLiteral("<MsgId>1-12345678-20240601080000-2</MsgId>")));
    // Batch and end-to-end ids share one counter that goes on across files and days.
    QStringList tunnisteet;
    for (const QString& rivi : yhdistetty.split(QStringLiteral("\r\n"))) {
        if (rivi.startsWith(QLatin1String("<PmtInfId>")) || rivi.startsWith(QLatin1String("<EndToEndId>"))) {
            tunnisteet += fe_taginArvo(rivi, rivi.mid(1, rivi.indexOf(u'>') - 1));
        }
    }
    EXPECT_EQ(tunnisteet,
              (QStringList{QStringLiteral("1-12345678-20240531-1"), QStringLiteral("1-12345678-20240531-2"),
                           QStringLiteral("1-12345678-20240531-3"), QStringLiteral("1-12345678-20240601-4"),
                           QStringLiteral("1-12345678-20240601-5"), QStringLiteral("1-12345678-20240601-6"),
                           QStringLiteral("1-12345678-20240601-7"), QStringLiteral("1-12345678-20240601-8")}));
    EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), QStringLiteral("1-12345678-20240601-9"));
    EXPECT_EQ(SEPA_Tilisiirto_VapaaMsgId(), QStringLiteral("1-12345678-20240601080000-3"));
    EXPECT_EQ(
        databaseRows(yrityksenTiedosto(QStringLiteral("sepapmt.oma")), QStringLiteral("SELECT Count(*) FROM PmtInfId")),
        QStringList{QStringLiteral("9")});
}

TEST_F(Sepa, ARunLetsOthersDrawWhileItWaitsForTheUser)
{
    SepaTiedosto tiedosto(rootPath(QStringLiteral("ajo.xml")));
    EXPECT_EQ(tiedosto.vapaaPmtInfId(), QStringLiteral("1-12345678-20240531-1"));
    tiedosto.tallennaTunnisteet();
    // A counter still locked by the run would fail this draw once its wait for the lock ran out.
    EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), QStringLiteral("1-12345678-20240531-2"));
    EXPECT_EQ(tiedosto.vapaaPmtInfId(), QStringLiteral("1-12345678-20240531-3"));
    tiedosto.sulje();
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Sepa, AMergeWithABrokenExistingFileWritesNothing)
{
    const QString uusi = rootPath(QStringLiteral("uusi.xml"));
    writeBytes(uusi,
               "<GrpHdr>\r\n<NbOfTxs>1</NbOfTxs>\r\n</GrpHdr>\r\n<PmtInf>\r\n</PmtInf>\r\n</pain.001.001.02>\r\n");
    for (const QByteArray& vanhaSisalto : {QByteArray("<NbOfTxs>2</NbOfTxs>\r\n</pain.001.001.02>\r\n"),
                                           QByteArray("<NbOfTxs>2</NbOfTxs>\r\n<PmtInf>\r\n</PmtInf>\r\n")}) {
        const QString vanha = rootPath(QStringLiteral("vanha.xml"));
        writeBytes(vanha, vanhaSisalto);
        const QString tulos = rootPath(QStringLiteral("tulos.xml"));
        expectVbError(
            62, [&] { SEPA_YhdisteleMaksutiedostot(vanha, uusi, tulos); }, "broken existing file");
        EXPECT_FALSE(QFile::exists(tulos));
        EXPECT_EQ(readBytes(vanha), vanhaSisalto);
    }
}

TEST_F(Sepa, TheCreationTimeCarriesTheOffsetOfTheLocalTime)
{
    PaikallinenVyohyke helsinki("Europe/Helsinki");
    asetaAika(QDateTime(QDate(2024, 1, 15), QTime(9, 5, 7)));
    EXPECT_EQ(SEPA_Tilisiirto_Aikaleima(), QStringLiteral("2024-01-15T09:05:07+02:00"));
    asetaAika(QDateTime(QDate(2024, 7, 15), QTime(23, 59, 59)));
    EXPECT_EQ(SEPA_Tilisiirto_Aikaleima(), QStringLiteral("2024-07-15T23:59:59+03:00"));
}

TEST_F(Sepa, ValuesAreWrittenInTheFilesForms)
{
    expectProblemReports();
    const std::pair<double, const char*> summat[] = {
        {0.5, "0.50"},   {1000, "1000.00"}, {1234.5, "1234.50"}, {1234567.891, "1234567.89"}, {2.675, "2.68"},
        {1.005, "1.01"}, {0.004, "0.00"},   {99.995, "100.00"},  {1e13, "10000000000000.00"}, {-1.5, "-1.50"}};
    for (const auto& [summa, teksti] : summat) EXPECT_EQ(SEPA_Tilisiirto_Raha(summa), QString::fromUtf8(teksti));
    EXPECT_EQ(SEPA_Tilisiirto_Pvm(QStringLiteral("5.6.2024")), QStringLiteral("2024-06-05"));
    EXPECT_EQ(SEPA_Tilisiirto_Pvm(QStringLiteral("ei päivä")), QString());
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(sepa_IlmanValiviivaa(QStringLiteral(" 1234567-8 ")), QStringLiteral("12345678"));
    EXPECT_EQ(sepa_IlmanSkandeja(QStringLiteral("ÅÄÖåäö áàâéèëêïíìîóòõôüúùûýÿñ ÁÀÂÉÈËÊÏÍÌÎÓÒÕÔÜÚÙÛÝŸÑ ´`¨~^ ß€")),
              QStringLiteral("AAOaao aaaeeeeiiiioooouuuuyyn AAAEEEEIIIIOOOOUUUUYYN &apos;&apos;&apos;&apos;&apos; ß€"));
    QString bic = QStringLiteral("  NDEAFIHH ");
    EXPECT_EQ(sepa_SaajanBIC(bic, maksajanIban), QStringLiteral("NDEAFIHH"));
    EXPECT_EQ(bic, QStringLiteral("NDEAFIHH"));
    bic.clear();
    EXPECT_EQ(sepa_SaajanBIC(bic, QStringLiteral("FI5542345670000081")), QStringLiteral("ITELFIHH"));
    EXPECT_EQ(sepa_SaajanBIC(bic, QStringLiteral("DE89370400440532013000")), QString());
}

TEST_F(Sepa, ElementValuesAreCutFromOneLine)
{
    const std::tuple<const char*, const char*, const char*> tagit[] = {
        {"<NbOfTxs>12</NbOfTxs>", "NbOfTxs", "12"},
        {"<NBOFTXS>12</nboftxs>", "nbOfTxs", "12"},
        {"  <NbOfTxsX a=\"1\">7</NbOfTxsX>", "NbOfTxs", "7"},
        {"<Nm>Åke</Nm>", "nm", "Åke"},
        {"<Nm>Åke", "Nm", ""},
        {"<Other>1</Other>", "NbOfTxs", ""},
    };
    for (const auto& [rivi, nimi, arvo] : tagit) {
        EXPECT_EQ(fe_taginArvo(QString::fromUtf8(rivi), QString::fromUtf8(nimi)), QString::fromUtf8(arvo)) << rivi;
    }
    const std::pair<const char*, const char*> arvot[] = {
        {"<InvoiceNumber>123</InvoiceNumber>", "123"},
        {"<InvoiceNumber></InvoiceNumber>", ""},
        {"<InvoiceNumber>123", ""},
        {"<A>1</A><B>2</B>", "1"},
        {"jatkuu vielä</Text", "jatkuu vielä"},
    };
    for (const auto& [rivi, arvo] : arvot) {
        QString luettu = QString::fromUtf8(rivi);
        EXPECT_EQ(finv_TiedonArvo(luettu), QString::fromUtf8(arvo)) << rivi;
    }
    QString tavuina = QStringLiteral("<SellerName>") + QString::fromLatin1(QStringLiteral("Kärkkäinen").toUtf8())
        + QStringLiteral("</SellerName>");
    EXPECT_EQ(finv_TiedonArvo(tavuina, QStringLiteral("SellerName")), QStringLiteral("Kärkkäinen"));
    EXPECT_EQ(tavuina, QStringLiteral("<SellerName>Kärkkäinen</SellerName>"));
}

TEST_F(Sepa, BankDaysAreWeekdaysOutsideTheHolidays)
{
    const std::pair<const char*, const char*> paivat[] = {
        {"2.4.2021", "pitkäperjantai"},
        {"5.4.2021", "toinen pääsiäispäivä"},
        {"6.4.2021", ""},
        {"25.6.2021", "juhannusaatto"},
        {"26.6.2021", "lauantai"},
        {"6.12.2020", "sunnuntai"},
        {"1.5.2026", "vappu"},
        {"29.3.2024", "pitkäperjantai"},
        {"1.4.2024", "toinen pääsiäispäivä"},
        {"9.5.2024", "helatorstai"},
        {"21.6.2024", "juhannusaatto"},
        {"1.1.2024", "uudenvuodenpäivä"},
        {"6.1.2025", "loppiainen"},
        {"6.12.2024", "itsenäisyyspäivä"},
        {"24.12.2024", "jouluaatto"},
        {"25.12.2024", "joulupäivä"},
        {"26.12.2024", "tapaninpäivä"},
        {"14.4.2028", "pitkäperjantai"},
        {"25.5.2028", "helatorstai"},
        {"23.6.2028", "juhannusaatto"},
        {"2.6.2028", ""},
        {"31.2.2024", "ei kelvollinen päivämäärä"},
        {"", "ei kelvollinen päivämäärä"},
        {"20.6.2024", ""},
    };
    for (const auto& [pvm, syy] : paivat) {
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(QString::fromUtf8(pvm)), QString::fromUtf8(syy)) << pvm;
    }
    // Easter Sundays of 2027 to 2035 as the church calendar gives them.
    const QDate paasiaiset[] = {{2027, 3, 28}, {2028, 4, 16}, {2029, 4, 1}, {2030, 4, 21}, {2031, 4, 13},
                                {2032, 3, 28}, {2033, 4, 17}, {2034, 4, 9}, {2035, 3, 25}};
    for (const QDate& paasiainen : paasiaiset) {
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(vb::dateText(QDateTime(paasiainen.addDays(-2), QTime()))),
                  QStringLiteral("pitkäperjantai"));
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(vb::dateText(QDateTime(paasiainen.addDays(1), QTime()))),
                  QStringLiteral("toinen pääsiäispäivä"));
    }
}
