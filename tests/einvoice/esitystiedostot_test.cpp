/*
 * Checks the three presentation files written by LuoXSL, LuoDTD and LuoCSS, and the HTML page that
 * teeLaskusivu makes from an invoice message. Tests work in the data root of TestEnv: a message is
 * copied or written there, teeLaskusivu returns the page's path, and the page is compared either
 * as raw HTML or as the flat text from sivunTeksti. Small messages come from one template in which
 * a test swaps single blocks. The last part reads DTDs with libxml2 and compares their
 * declarations and validation verdicts with a reference DTD. Tests that need the shared corpus
 * skip themselves when it is absent.
 */
#include "einvoice/esitystiedostot.h"

#include "support/cputime.h"
#include "support/testenv.h"
#include "test_paths.h"

#include <libxml/parser.h>
#include <libxml/valid.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

const QStringList esitystiedostot = {QStringLiteral("Finvoice.xsl"), QStringLiteral("Finvoice.dtd"),
                                     QStringLiteral("Finvoice.css")};

// Passes the same mode to all three writers. The tests below pin two modes: 0 writes just the
// files that are not there yet, 2 replaces existing ones too.
void luoKaikki(const QString& kansio, int tapa)
{
    LuoXSL(kansio, tapa);
    LuoDTD(kansio, tapa);
    LuoCSS(kansio, tapa);
}

// The page as a reader sees it: tags gone, entities and runs of white space as single blanks.
QString sivunTeksti(const QString& sivu)
{
    QString html = QString::fromUtf8(readBytes(sivu));
    // A tag becomes a blank, not nothing, so neighbouring cells stay apart:
    // "<td>Eräpäivä</td><td>24.10.2015</td>" ends up as "Eräpäivä 24.10.2015". Attribute values
    // vanish with the tags, so links have to be checked in the raw HTML. The text of the title
    // element stays and opens the result.
    html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&#160;"), QStringLiteral(" "));
    // "&amp;" is decoded last. Done earlier, a literal "&amp;nbsp;" would first turn into "&nbsp;"
    // and then be lost as a blank.
    html.replace(QChar(0xA0), QLatin1Char(' ')).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Trims both ends as well, so startsWith sees the page's first word, and a blank at the end of
    // an expected text means that something must follow it.
    return html.simplified();
}

class Esitystiedostot : public TestEnv {
protected:
    // A copy of a corpus sample in the data root; empty (and the test skipped) without the corpus.
    QString naytteenKopio(const QString& nimi)
    {
        // The sample is copied because the page and the three presentation files are written
        // beside the message; working on the corpus path would write into the corpus.
        const QString lahde = corpusPath(QStringLiteral("finvoice-samples/") + nimi);
        // GTEST_SKIP returns only from the function it stands in, so this helper just reports an
        // empty path and the test itself has to check it and skip.
        if (lahde.isEmpty()) return {};
        const QString kopio = rootPath(nimi);
        writeBytes(kopio, readBytes(lahde));
        return kopio;
    }

    // Writes the bytes unchanged under the data root and returns the full path, ready for
    // teeLaskusivu. A second call with the same name addresses the same file.
    QString viesti(const QString& nimi, const QByteArray& sisalto)
    {
        writeBytes(rootPath(nimi), sisalto);
        return rootPath(nimi);
    }
};

TEST_F(Esitystiedostot, NewFolderGetsAllThreeInWindows1252WithCrLf)
{
    const QString kansio = rootPath(QStringLiteral("uusi"));
    // The folder does not exist yet and the path ends in a backslash; the files are still expected
    // directly inside the folder, so the writers must create it and cope with the separator.
    luoKaikki(kansio + QStringLiteral("\\"), 0);

    for (const QString& nimi : esitystiedostot) {
        const QByteArray tavut = readBytes(kansio + QLatin1Char('/') + nimi);
        // An assertion, because the line end count and the byte loop below would pass on an empty
        // file without having checked anything.
        ASSERT_FALSE(tavut.isEmpty()) << nimi.toStdString();
        EXPECT_TRUE(tavut.endsWith("\r\n")) << nimi.toStdString();
        // Equal counts mean that each LF has a CR before it. A lone CR would not be noticed here.
        EXPECT_EQ(tavut.count('\n'), tavut.count("\r\n")) << nimi.toStdString() << ": a line without CR LF";
        // Windows-1252 and ISO-8859-1 differ in bytes 0x80 to 0x9F, so a file without them reads
        // the same in both; 0xE4 for "ä" passes. The cast to uchar matters where char is signed:
        // 0x85 would be -123 and never reach 0x80.
        for (const char tavu : tavut)
            ASSERT_FALSE(uchar(tavu) >= 0x80 && uchar(tavu) < 0xA0) << nimi.toStdString() << ": not ISO-8859-1";
    }
    const QByteArray xsl = readBytes(kansio + QStringLiteral("/Finvoice.xsl"));
    EXPECT_TRUE(
        xsl.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Modified 6.11.2012 10:46 -->\r\n"
                       "<!-- Kelvion ohjelmakoodista tallentama versio 3.4.2019 -->\r\n"));
    // One byte E4, not the UTF-8 pair C3 A4, matching the encoding that the stylesheet declares in
    // its first line. The escape ends at "<" because that is no hexadecimal digit.
    EXPECT_TRUE(xsl.contains("<xsl:variable name=\"txtSeller\">Myyj\xe4</xsl:variable>"));
    EXPECT_TRUE(
        readBytes(kansio + QStringLiteral("/Finvoice.css"))
            .startsWith(
                "/* Modified 3.11.2012 15:45 */\r\n/* Kelvion ohjelmakoodista tallentama versio 3.4.2019  */\r\n"));
    EXPECT_TRUE(readBytes(kansio + QStringLiteral("/Finvoice.dtd"))
                    .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Hidden files are listed too, so a temporary file with a leading dot would raise the count
    // above three.
    EXPECT_EQ(QDir(kansio).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary file left behind";
}

TEST_F(Esitystiedostot, ModeZeroKeepsExistingFilesInAnyLetterCaseAndModeTwoRewritesAll)
{
    const QString kansio = rootPath(QStringLiteral("tyo"));
    QDir().mkpath(kansio);
    // Both existing files have contents the writers would never produce, so an unchanged read
    // proves that the file was left alone.
    writeBytes(kansio + QStringLiteral("/finvoice.css"), "body { color: red; }\r\n");
    writeBytes(kansio + QStringLiteral("/Finvoice.xsl"), "oma tyylisivu\r\n");

    // Blanks around the path and a slash at its end must not lead to another folder; the checks
    // below look in the plain one.
    luoKaikki(QStringLiteral("  ") + kansio + QStringLiteral("/  "), 0);
    EXPECT_EQ(readBytes(kansio + QStringLiteral("/finvoice.css")), "body { color: red; }\r\n");
    // This has meaning on a file system that tells letter case apart: there, ignoring the
    // lower-case name would leave a second stylesheet next to it.
    EXPECT_FALSE(QFileInfo::exists(kansio + QStringLiteral("/Finvoice.css")))
        << "the lower-case file counts as present";
    EXPECT_EQ(readBytes(kansio + QStringLiteral("/Finvoice.xsl")), "oma tyylisivu\r\n");
    // Mode 0 decides file by file: two files are present and kept, and the missing third one is
    // still written.
    EXPECT_TRUE(QFileInfo::exists(kansio + QStringLiteral("/Finvoice.dtd")));

    luoKaikki(kansio, 2);
    EXPECT_TRUE(readBytes(kansio + QStringLiteral("/Finvoice.css")).startsWith("/* Modified"));
    EXPECT_TRUE(readBytes(kansio + QStringLiteral("/Finvoice.xsl")).contains("OutputGrouped4"));
}

TEST_F(Esitystiedostot, FolderThatCannotBeCreatedIsToldAndTheWriteFailsWithoutAFile)
{
    // Two levels are missing, "ei" and "ole" under it. The writer is expected to give up instead
    // of creating the whole chain, which the last check confirms by looking for "ei".
    const QString kansio = rootPath(QStringLiteral("ei/ole"));
    expectVbError(
        76, [&] { LuoCSS(kansio, 0); }, "missing parent folder");
    // Asserted before the element is read, since indexing an empty list would be out of bounds.
    // The count also pins that the user is told once, not again when the write fails.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Hakemiston ") + kansio + QStringLiteral(" luonti ei onnistunut"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Hakemiston luonti ei onnistunut"));
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("ei"))));
}

TEST_F(Esitystiedostot, FailedWriteLeavesNoPartialFile)
{
    const QString kansio = rootPath(QStringLiteral("tyo"));
    QDir().mkpath(kansio + QStringLiteral("/Finvoice.dtd"));  // a folder where the file should go
    writeBytes(kansio + QStringLiteral("/Finvoice.css"), "vanha\r\n");

    EXPECT_THROW(LuoDTD(kansio, 2), vb::Error);
    // The filter takes files only, so the folder named Finvoice.dtd is not in the list; anything
    // besides the stylesheet would be a leftover of the failed write.
    EXPECT_EQ(QDir(kansio).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Finvoice.css")});
    EXPECT_TRUE(QFileInfo(kansio + QStringLiteral("/Finvoice.dtd")).isDir());
    EXPECT_EQ(readBytes(kansio + QStringLiteral("/Finvoice.css")), "vanha\r\n");
}

TEST_F(Esitystiedostot, CorpusSamplesBecomeReadablePages)
{
    // A sample's file name and the pieces of text its page must contain. The pieces are written as
    // sivunTeksti gives them, with a label and its value one blank apart.
    struct Tapaus {
        const char* nayte;
        QStringList odotetut;
    };
    const QList<Tapaus> tapaukset = {
        {"pupenext__example_finvoice-2.01.xml",
         {"LASKU Myyjä Pullin Musiikki oy Pullis Musik Ab", "Laskun päivä 10.10.2015", "Laskunro 2013000018",
          "Maksettava 1831,48 euroa", "Eräpäivä 24.10.2015", "IBAN FI48 1950 3000 0000 10",
          "Viitenumero RF47 1234 5678 90", "Nuottivihko", "1343,50", "LASKU YHTEENSÄ 1831,48 euroa",
          "Pankkitili: FI74 2950 1800 0000 14 / BANKFIHH", "Toimitusjakso", "3.10.2015 - 4.10.2015"}},
        {"finvoice-parser__finvoice1-2.01.xml",
         {"LASKU Myyjä Stockmann Oyj Abp", "Viitenumero 101 07445 00010 09462", "IBAN FI38 4322 4649 0005 56",
          "2,50 / D", "Tavara X", "Laskun päivä 1.2.2023", "Myyjän tiliöintiteksti: 1452"}},
        {"finvoice2csv__lasku-1.3-short.xml",
         {"Ostaja ProCountor International Oy", "Laskun päivä 28.5.2012", "Eräpäivä 5.9.2012", "Jura X9000 kahvikone",
          "2000,00 / kpl", "Asennuskulut veloitetaan erillisellä laskulla", "Toimitusosoite"}},
    };
    for (const Tapaus& tapaus : tapaukset) {
        const QString kopio = naytteenKopio(QString::fromUtf8(tapaus.nayte));
        if (kopio.isEmpty()) GTEST_SKIP() << "the Finvoice samples of the shared corpus are not here";
        const QString sivu = teeLaskusivu(kopio);
        // The page lies beside the message and only the last suffix is replaced.
        // "pupenext__example_finvoice-2.01.xml" gives "pupenext__example_finvoice-2.01.html";
        // cutting at the first dot would give "pupenext__example_finvoice-2.html".
        EXPECT_EQ(sivu, rootPath(QFileInfo(kopio).completeBaseName() + QStringLiteral(".html")));
        const QString teksti = sivunTeksti(sivu);
        for (const QString& odotettu : tapaus.odotetut)
            EXPECT_TRUE(teksti.contains(odotettu)) << tapaus.nayte << ": " << odotettu.toStdString() << "\n"
                                                   << teksti.toStdString();
    }
    // Every sample but the transport envelope: a page with its invoice data and totals,
    // or, for the one that is not well-formed XML, the parser's complaint and no page.
    for (const QString& nimi :
         QDir(corpusPath(QStringLiteral("finvoice-samples"))).entryList({QStringLiteral("*.xml")})) {
        if (nimi.contains(QStringLiteral("soap"))) continue;
        const QString kopio = naytteenKopio(nimi);
        if (nimi == QStringLiteral("finvoice-parser__finvoice3-2.01.xml")) {
            expectVbError(
                5, [&] { teeLaskusivu(kopio); }, "mismatched end tag");
            continue;
        }
        // Here only the two labels are looked for, as the values differ by sample. The blank after
        // each label fails the check if the label is the last thing on the page.
        const QString teksti = sivunTeksti(teeLaskusivu(kopio));
        EXPECT_TRUE(teksti.contains(QStringLiteral("Laskun päivä "))
                    && teksti.contains(QStringLiteral("LASKU YHTEENSÄ ")))
            << nimi.toStdString() << "\n"
            << teksti.toStdString();
    }
    // Reads the page that the loops above left in the data root, so this part must come after
    // them. It looks at tags and attributes, which sivunTeksti would have removed.
    const QString html = QString::fromUtf8(readBytes(rootPath(QStringLiteral("pupenext__example_finvoice-2.01.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"Finvoice.css\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>LASKU - Pullin Musiikki oy - 10.10.2015</title>")));
    // This test never calls the writers itself; the files are there because making a page puts
    // them in the message's folder, where the relative link to Finvoice.css finds them.
    for (const QString& nimi : esitystiedostot) EXPECT_TRUE(QFileInfo::exists(rootPath(nimi))) << nimi.toStdString();
}

TEST_F(Esitystiedostot, CreditNoteCopyGetsItsOwnHeading)
{
    const QString kopio = naytteenKopio(QStringLiteral("pupenext__example_finvoice-2.01.xml"));
    if (kopio.isEmpty()) GTEST_SKIP() << "the Finvoice samples of the shared corpus are not here";
    QByteArray tavut = readBytes(kopio);
    // If the sample did not contain this exact element, replace would change nothing, the page
    // would keep its ordinary heading and the check below would fail.
    tavut.replace("<InvoiceTypeText>Invoice</InvoiceTypeText>", "<InvoiceTypeText>Credit note</InvoiceTypeText>");
    writeBytes(kopio, tavut);
    EXPECT_TRUE(sivunTeksti(teeLaskusivu(kopio)).startsWith(QStringLiteral("HYVITYSLASKU - Pullin Musiikki oy")));
}

// A small message with one value or block changed, the rest the same.
QByteArray pieniViesti(const QMap<QString, QString>& muutokset)
{
    // The keys are the names in braces in the template below. VAT and SELLERINFO are empty by
    // default, so their places simply disappear unless a test fills them.
    QMap<QString, QString> arvot = {
        {"TYPE", "<InvoiceTypeText>LASKU</InvoiceTypeText><OriginCode>Original</OriginCode>"},
        {"DATE", "<InvoiceDate Format=\"CCYYMMDD\">20151010</InvoiceDate>"},
        {"ACCOUNT", "<EpiAccountID IdentificationSchemeName=\"IBAN\">FI4819503000000010</EpiAccountID>"},
        {"REFERENCE", "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">13</EpiRemittanceInfoIdentifier>"},
        {"AMOUNT", "<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">10,00</EpiInstructedAmount>"},
        {"ROW", "<ArticleName>Tuote</ArticleName>"},
        {"VAT", ""},
        {"SELLERINFO", ""},
    };
    // A given value replaces the default whole, tags included. A key without a place in the
    // template would have no effect and raise no error, so a misspelt key shows up only as an
    // unexpected page.
    for (auto muutos = muutokset.begin(); muutos != muutokset.end(); ++muutos) arvot[muutos.key()] = muutos.value();
    QString teksti = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Finvoice Version=\"2.01\">"
        "<SellerPartyDetails><SellerOrganisationName>Myyjä Oy</SellerOrganisationName></SellerPartyDetails>"
        "<SellerInformationDetails>{SELLERINFO}</SellerInformationDetails>"
        "<BuyerPartyDetails><BuyerOrganisationName>Ostaja Oy</BuyerOrganisationName></BuyerPartyDetails>"
        "<InvoiceDetails><InvoiceTypeCode>INV01</InvoiceTypeCode>{TYPE}<InvoiceNumber>1</InvoiceNumber>{DATE}{VAT}"
        "</InvoiceDetails><InvoiceRow>{ROW}</InvoiceRow><EpiDetails><EpiPartyDetails><EpiBeneficiaryPartyDetails>"
        "{ACCOUNT}</EpiBeneficiaryPartyDetails></EpiPartyDetails><EpiPaymentInstructionDetails>{REFERENCE}{AMOUNT}"
        "</EpiPaymentInstructionDetails></EpiDetails></Finvoice>");
    // Places are filled in the key order of QMap, from ACCOUNT to VAT. A value must therefore not
    // contain a later key in braces, as it would be filled in turn.
    for (auto arvo = arvot.begin(); arvo != arvot.end(); ++arvo)
        teksti.replace(QLatin1Char('{') + arvo.key() + QLatin1Char('}'), arvo.value());
    return teksti.toUtf8();
}

TEST_F(Esitystiedostot, FormattingRules)
{
    // One value put in the place named by kohta, with the text it must produce. Cases are
    // independent, and the rest of the message keeps its defaults.
    struct Tapaus {
        const char* kohta;
        const char* arvo;
        const char* odotettu;  // in the page text, or in the HTML when it starts with "<"
    };
    const Tapaus tapaukset[] = {
        {"DATE", "<InvoiceDate Format=\"CCYYMMDD\">20060904</InvoiceDate>", "Laskun päivä 4.9.2006"},
        {"DATE", "<InvoiceDate Format=\"CCYYMMDDHHMMSS\">20060904083005</InvoiceDate>",
         "Laskun päivä 4.9.2006 08:30:05"},
        {"DATE", "<InvoiceDate Format=\"CCYYMMDD\">20061231</InvoiceDate>", "Laskun päivä 31.12.2006"},
        {"ACCOUNT", "<EpiAccountID IdentificationSchemeName=\"IBAN\">FI48 1950 3000 0000 10</EpiAccountID>",
         "IBAN FI48 1950 3000 0000 10"},
        {"ACCOUNT", "<EpiAccountID IdentificationSchemeName=\"BBAN\">123456-785</EpiAccountID>", "IBAN 123456-785 "},
        {"REFERENCE",
         "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">00 0123 4561</EpiRemittanceInfoIdentifier>",
         "Viitenumero 12 34561"},
        {"REFERENCE",
         "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">1232</EpiRemittanceInfoIdentifier>",
         "Viitenumero 1232"},
        {"REFERENCE",
         "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">12345</EpiRemittanceInfoIdentifier>",
         "Viitenumero 12345 "},
        {"REFERENCE",
         "<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"ISO\">RF18539007547034</EpiRemittanceInfoIdentifier>",
         "Viitenumero RF18 5390 0754 7034"},
        {"AMOUNT", "<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">1831,48</EpiInstructedAmount>",
         "Maksettava 1831,48 euroa"},
        {"AMOUNT", "<EpiInstructedAmount AmountCurrencyIdentifier=\"SEK\">12.00</EpiInstructedAmount>",
         "Maksettava 12.00 SEK"},
        {"ROW", "<UnitPriceAmount AmountCurrencyIdentifier=\"EUR\" UnitPriceUnitCode=\"kpl\">2,50</UnitPriceAmount>",
         "2,50 / kpl"},
        {"ROW",
         "<UnitPriceAmount "
         "AmountCurrencyIdentifier=\"EUR\">2,50</UnitPriceAmount><RowVatRatePercent>24</RowVatRatePercent>",
         "2,50 24 %"},
        {"TYPE", "<InvoiceTypeText>Invoice</InvoiceTypeText><OriginCode>Original</OriginCode>", "LASKU Myyjä"},
        {"TYPE", "<InvoiceTypeText>faktura</InvoiceTypeText><OriginCode>Original</OriginCode>", "LASKU Myyjä"},
        {"TYPE", "<InvoiceTypeText>Credit Note</InvoiceTypeText><OriginCode>Original</OriginCode>",
         "HYVITYSLASKU Myyjä"},
        {"TYPE", "<InvoiceTypeText>KREDITERING</InvoiceTypeText><OriginCode>Original</OriginCode>",
         "HYVITYSLASKU Myyjä"},
        {"TYPE", "<InvoiceTypeText>Suoramaksu</InvoiceTypeText><OriginCode>Original</OriginCode>", "SUORAMAKSU Myyjä"},
        {"TYPE", "<InvoiceTypeText>lAsKu</InvoiceTypeText><OriginCode>Original</OriginCode>", "lAsKu Myyjä"},
        {"TYPE", "<InvoiceTypeText>Muistutus</InvoiceTypeText><OriginCode>Original</OriginCode>", "Muistutus Myyjä"},
        {"TYPE", "<InvoiceTypeText>Lasku</InvoiceTypeText><OriginCode>Copy</OriginCode><OriginText>kopia</OriginText>",
         "LASKU (KOPIO) Myyjä"},
        {"TYPE",
         "<InvoiceTypeText>INVOICE</InvoiceTypeText><OriginCode>Cancel</OriginCode><OriginText>Annullering</"
         "OriginText>",
         "LASKU (PERUUTUS) Myyjä"},
        {"TYPE",
         "<InvoiceTypeText>LASKU</InvoiceTypeText><OriginCode>Copy</OriginCode><OriginText>Jäljennös</OriginText>",
         "LASKU (Jäljennös) Myyjä"},
        {"TYPE",
         "<InvoiceTypeText>LASKU</InvoiceTypeText><OriginCode>Original</OriginCode><OriginText>Kopio</OriginText>",
         "LASKU Myyjä"},
        {"SELLERINFO",
         "<SellerCommonEmailaddressIdentifier>mailto:laskut@myyja.fi</SellerCommonEmailaddressIdentifier>",
         "<a href=\"mailto:laskut@myyja.fi\">laskut@myyja.fi</a>"},
        {"SELLERINFO", "<SellerCommonEmailaddressIdentifier>laskut@myyja.fi</SellerCommonEmailaddressIdentifier>",
         "<a href=\"mailto:laskut@myyja.fi\">laskut@myyja.fi</a>"},
        {"SELLERINFO", "<SellerWebaddressIdentifier>www.myyja.fi</SellerWebaddressIdentifier>",
         "<a href=\"http://www.myyja.fi\" target=\"_blank\">www.myyja.fi</a>"},
        {"SELLERINFO", "<SellerWebaddressIdentifier>HTTPS://myyja.fi</SellerWebaddressIdentifier>",
         "<a href=\"HTTPS://myyja.fi\" target=\"_blank\">HTTPS://myyja.fi</a>"},
    };
    int numero = 0;
    for (const Tapaus& tapaus : tapaukset) {
        // Each case gets its own file name, from tapaus1.xml on, so a page left by an earlier case
        // cannot be read as the result of a later one.
        const QString nimi = QStringLiteral("tapaus%1.xml").arg(++numero);
        const QString sivu = teeLaskusivu(viesti(nimi, pieniViesti({{tapaus.kohta, QString::fromUtf8(tapaus.arvo)}})));
        const QString odotettu = QString::fromUtf8(tapaus.odotettu);
        // Link cases expect an href, which exists only in the raw HTML; the others are compared
        // with the flat text, where markup between label and value does not matter.
        const QString tulos =
            odotettu.startsWith(QLatin1Char('<')) ? QString::fromUtf8(readBytes(sivu)) : sivunTeksti(sivu);
        EXPECT_TRUE(tulos.contains(odotettu))
            << tapaus.arvo << "\n expected: " << tapaus.odotettu << "\n page: " << tulos.toStdString();
    }
}

TEST_F(Esitystiedostot, NineVatCategoriesHaveTheirTexts)
{
    const QList<QPair<QString, QString>> luokat = {{"AB", "Marginaaliverotus"},
                                                   {"AE", "Käännetty verovelvollisuus"},
                                                   {"E", "Veroton"},
                                                   {"G", "Veroton vienti EU:n ulkopuolelle"},
                                                   {"O", "Arvonlisäveron soveltamisalan ulkopuolella"},
                                                   {"S", "Yleinen verokanta"},
                                                   {"Z", "Nollaverokanta"},
                                                   {"ZEG", "Tavaroiden yhteisömyynti"},
                                                   {"ZES", "Palvelujen yhteisömyynti"}};
    // The categories go into one message as consecutive blocks that differ only in the code, so
    // one page has to show all the texts.
    QString erittely;
    for (const auto& luokka : luokat)
        erittely += QStringLiteral(
                        "<VatSpecificationDetails><VatBaseAmount>1</VatBaseAmount><VatRatePercent>0</VatRatePercent>"
                        "<VatCode>%1</VatCode><VatRateAmount>0</VatRateAmount></VatSpecificationDetails>")
                        .arg(luokka.first);
    const QString html =
        QString::fromUtf8(readBytes(teeLaskusivu(viesti(QStringLiteral("alv.xml"), pieniViesti({{"VAT", erittely}})))));
    // The opening tag is part of the searched text, so the description must stand at the start of
    // its element and not merely somewhere on the page.
    for (const auto& luokka : luokat)
        EXPECT_TRUE(html.contains(QStringLiteral("<div class=\"VatCodeText\">") + luokka.second))
            << luokka.first.toStdString();
}

TEST_F(Esitystiedostot, MessageNamingOtherStylesheetOrOutsideEntitiesIsShownWithOurs)
{
    // Three baits in the message's own folder, where relative names would find them: a stylesheet
    // with a telltale text, an outside DTD that defines an entity, and a file for the entity test
    // further down.
    writeBytes(rootPath(QStringLiteral("paha.xsl")),
               "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:template match=\"/\"><p>PAHA TYYLI</p></xsl:template></xsl:stylesheet>");
    writeBytes(rootPath(QStringLiteral("ulko.dtd")), "<!ENTITY merkki \"DTD LUETTU\">");
    writeBytes(rootPath(QStringLiteral("salainen.txt")), "SALAINEN SISALTO");
    QByteArray tavut = pieniViesti({{"ROW", "<ArticleName>Tuote &merkki;</ArticleName>"}});
    // The blank after "<Finvoice" limits the match to the opening tag, as the closing one is
    // "</Finvoice>". The insertion lands between the XML declaration and the root element, the
    // place where a document type is allowed.
    tavut.replace("<Finvoice ",
                  "<?xml-stylesheet type=\"text/xsl\" href=\"paha.xsl\"?>"
                  "<!DOCTYPE Finvoice SYSTEM \"ulko.dtd\"><Finvoice ");

    // The entity is defined only in the outside DTD. A page must still appear, with the row's
    // plain word "Tuote" but without the entity's text, which shows that the DTD was not read.
    const QString teksti = sivunTeksti(teeLaskusivu(viesti(QStringLiteral("paha.xml"), tavut)));
    EXPECT_TRUE(teksti.startsWith(QStringLiteral("LASKU - Myyjä Oy"))) << teksti.toStdString();
    EXPECT_TRUE(teksti.contains(QStringLiteral("Tuote"))) << teksti.toStdString();
    EXPECT_FALSE(teksti.contains(QStringLiteral("PAHA")));
    EXPECT_FALSE(teksti.contains(QStringLiteral("DTD LUETTU")));

    // Entities the message declares itself, outside ones or one that stands for a flood of text
    // used over and over: no page, at once.
    const QByteArray tulva = QByteArray(100 * 1024, 'x');
    // The uses take 7 * 20000 = 140000 bytes in the message, but expanded they would be 102400 *
    // 20000, about two thousand million characters.
    const QByteArray kaytot = QByteArray("&tulva;").repeated(20000);
    // Each pair is a declaration and the row text that goes with it. The third one is never used
    // in the row: declaring an entity is already enough for refusal.
    const QList<QPair<QByteArray, QByteArray>> julistukset{
        {"<!ENTITY ulko SYSTEM \"salainen.txt\">", "&ulko;"},
        {"<!ENTITY tulva \"" + tulva + "\">", kaytot},
        {"<!ENTITY % osa \"x\">", "Tuote"},
    };
    for (const auto& [julistus, kaytto] : julistukset) {
        // Cut to 40 characters because the second declaration is over 100 kB long and would
        // otherwise fill the failure output.
        SCOPED_TRACE(julistus.left(40).toStdString());
        QByteArray omat = pieniViesti({{"ROW", "<ArticleName>" + QString::fromLatin1(kaytto) + "</ArticleName>"}});
        omat.replace("<Finvoice ", "<!DOCTYPE Finvoice [" + julistus + "]><Finvoice ");
        const QString polku = viesti(QStringLiteral("omat.xml"), omat);
        const qint64 alku = threadCpuMs();
        try {
            teeLaskusivu(polku);
            // ADD_FAILURE does not leave the test, so the time and the leftover page are still
            // checked and the remaining declarations still tried.
            ADD_FAILURE() << "a page was made";
        } catch (const vb::Error& e) {
            // Same number as for a message that is not well-formed; only the start of the
            // description tells the two refusals apart.
            EXPECT_EQ(e.number(), 5);
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Finvoice-lasku ei kelpaa"))) << e.what();
        }
        EXPECT_LT(threadCpuMs() - alku, 1000);
        // The rounds share the name omat.xml, which works because no round may produce omat.html.
        EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("omat.html"))));
    }
}

TEST_F(Esitystiedostot, MessageThatIsNotXmlGivesAnErrorAndNoPage)
{
    // InvoiceDetails is never closed, so the parser stops at the end tag of Finvoice.
    const QString rikki = viesti(QStringLiteral("rikki.xml"), "<Finvoice><InvoiceDetails></Finvoice>");
    try {
        teeLaskusivu(rikki);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& virhe) {
        EXPECT_EQ(virhe.number(), 5);
        EXPECT_TRUE(virhe.description().startsWith(QStringLiteral("XML-tiedosto ei kelpaa: ")))
            << virhe.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("rikki.html"))));
    // A missing file has a different error number from a file that cannot be parsed, so callers
    // can tell the two cases apart.
    expectVbError(
        53, [&] { teeLaskusivu(rootPath(QStringLiteral("puuttuu.xml"))); }, "missing message");
}

// ---- the document type ----

// A DTD's declarations as comparable texts: element name to its type and content model, and
// "element@attribute" to the attribute's type, default kind, default value and allowed values.
struct Rakenne {
    // QMap keeps the keys sorted, so two DTDs compare equal whatever the order of their
    // declarations.
    QMap<QString, QString> elementit;
    QMap<QString, QString> attribuutit;
};

// A null pointer gives an empty string. The attribute code below relies on this, as an attribute
// without a default value has a null one.
QString xmlTeksti(const xmlChar* teksti)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(teksti));
}

// Callback for xmlHashScan, called once for each declared element with the element, the Rakenne to
// fill and a hash key that is not needed. The texts are copied, so the result outlives the DTD.
void lisaaElementti(void* data, void* rakenne, const xmlChar*)
{
    const auto* elementti = static_cast<const xmlElement*>(data);
    // Must start as an empty string, because xmlSnprintfElementContent appends to what the buffer
    // holds. It shortens a model that does not fit, and differences past that point would go
    // unseen, hence the generous size.
    char malli[20000] = "";
    // An element declared EMPTY or ANY has no content tree. Its model stays empty and only the
    // type number before it tells the two apart.
    if (elementti->content) xmlSnprintfElementContent(malli, sizeof malli, elementti->content, 1);
    auto* kohde = static_cast<Rakenne*>(rakenne);
    kohde->elementit.insert(xmlTeksti(elementti->name), QStringLiteral("%1 %2").arg(elementti->etype).arg(malli));
    // nexth links the attributes of one element; the ordinary next pointer would walk through the
    // DTD's declarations instead.
    for (const xmlAttribute* attribuutti = elementti->attributes; attribuutti; attribuutti = attribuutti->nexth) {
        QString arvot;
        for (const xmlEnumeration* arvo = attribuutti->tree; arvo; arvo = arvo->next)
            arvot += xmlTeksti(arvo->name) + u'|';
        // The last arg call fills two places at once, so a percent sign in a default value is not
        // taken for a place to fill. With neither default nor allowed values the text ends in two
        // blanks, which the check of Finvoice@Version spells out.
        kohde->attribuutit.insert(xmlTeksti(elementti->name) + u'@' + xmlTeksti(attribuutti->name),
                                  QStringLiteral("%1 %2 %3 %4")
                                      .arg(attribuutti->atype)
                                      .arg(attribuutti->def)
                                      .arg(xmlTeksti(attribuutti->defaultValue), arvot));
    }
}

Rakenne lueRakenne(const QString& dtdPolku)
{
    xmlDtd* dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(QFile::encodeName(dtdPolku).constData()));
    Rakenne rakenne;
    // An unreadable DTD gives empty maps and no error. Two such results would be equal, so a
    // caller has to check the counts as well.
    if (!dtd) return rakenne;
    // The scan has to finish before xmlFreeDtd, which releases the elements being read.
    xmlHashScan(static_cast<xmlHashTable*>(dtd->elements), lisaaElementti, &rakenne);
    xmlFreeDtd(dtd);
    return rakenne;
}

void keraaViesti(void* viestit, xmlError* virhe)
{
    static_cast<QString*>(viestit)->append(QString::fromUtf8(virhe->message));
}

// The verdict of validating the message against the DTD, with the validator's messages.
QString validointi(const QString& viesti, const QString& dtdPolku)
{
    // The flags forbid network access and keep parse errors off the error stream. A message that
    // is not well-formed gives a null document.
    xmlDoc* doc = xmlReadFile(QFile::encodeName(viesti).constData(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlDtd* dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(QFile::encodeName(dtdPolku).constData()));
    if (!doc || !dtd) {
        // Either pointer may be null here; libxml2's free functions accept that, so the one that
        // was read is released in both cases.
        xmlFreeDtd(dtd);
        xmlFreeDoc(doc);
        return QStringLiteral("ei luettu");
    }
    QString viestit;
    // Installed after parsing, so only the validator's messages are collected. The handler
    // outlives this function and points to a local string, so it must be reset before returning.
    xmlSetStructuredErrorFunc(&viestit, keraaViesti);
    xmlValidCtxt* konteksti = xmlNewValidCtxt();
    const int kelpaa = xmlValidateDtd(konteksti, doc, dtd);
    xmlFreeValidCtxt(konteksti);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeDtd(dtd);
    xmlFreeDoc(doc);
    // The verdict is 1 for valid and 0 for not, followed by the messages. A valid document without
    // complaints gives "1 " with the blank at the end.
    return QStringLiteral("%1 %2").arg(kelpaa).arg(viestit);
}

TEST_F(Esitystiedostot, DocumentTypeDeclaresTheStandardMessageStructure)
{
    const QString julkaistu = corpusPath(QStringLiteral("xsd/pupesoft__Finvoice_1.3.dtd"));
    if (julkaistu.isEmpty()) GTEST_SKIP() << "the Finvoice DTD of the shared corpus is not here";
    LuoDTD(root.path(), 0);
    const QString oma = rootPath(QStringLiteral("Finvoice.dtd"));

    const Rakenne meidan = lueRakenne(oma);
    const Rakenne vertailu = lueRakenne(julkaistu);
    // A fixed count, so the comparisons below cannot succeed merely because both DTDs failed to
    // load and gave empty maps.
    EXPECT_EQ(meidan.elementit.size(), 584);
    QSet<QString> attribuutillisia;
    // The part before "@" is the element, and an XML name cannot contain that sign. The set counts
    // an element with several attributes once.
    for (const QString& avain : meidan.attribuutit.keys()) attribuutillisia.insert(avain.section(u'@', 0, 0));
    EXPECT_EQ(attribuutillisia.size(), 160);
    EXPECT_EQ(meidan.attribuutit.value(QStringLiteral("Finvoice@Version")),
              QStringLiteral("%1 %2  ").arg(XML_ATTRIBUTE_NMTOKEN).arg(XML_ATTRIBUTE_REQUIRED));
    EXPECT_EQ(meidan.elementit.keys(), vertailu.elementit.keys());
    // Compared one by one after the key lists, so a failure names the element whose model differs.
    // An element missing from ours reads as an empty text and is reported too.
    for (auto elementti = vertailu.elementit.begin(); elementti != vertailu.elementit.end(); ++elementti)
        EXPECT_EQ(meidan.elementit.value(elementti.key()), elementti.value()) << elementti.key().toStdString();
    EXPECT_EQ(meidan.attribuutit, vertailu.attribuutit);

    // Validation gives the same verdict and the same complaints with either text; the corpus
    // messages of this structure are all short of some required part, so a small valid one is ours.
    QStringList viestit = {QStringLiteral(FIXTURE_DIR "/einvoice/finvoice13_kelvollinen.xml")};
    // Samples that cannot be parsed are included as well: both calls then return "ei luettu",
    // which compares equal.
    for (const QString& nimi :
         QDir(corpusPath(QStringLiteral("finvoice-samples"))).entryList({QStringLiteral("*.xml")}))
        viestit << corpusPath(QStringLiteral("finvoice-samples/") + nimi);
    for (const QString& viesti : viestit)
        EXPECT_EQ(validointi(viesti, oma), validointi(viesti, julkaistu)) << viesti.toStdString();
    // Equal answers alone would also come from a validator that refuses everything. This fixes one
    // message that must be accepted, and the next check one that must be refused for its content.
    EXPECT_EQ(validointi(viestit.first(), oma), QStringLiteral("1 "));
    const QString lyhyt =
        validointi(corpusPath(QStringLiteral("finvoice-samples/finvoice2csv__lasku-1.3-short.xml")), oma);
    EXPECT_TRUE(lyhyt.startsWith(QStringLiteral("0 Element Finvoice content does not follow the DTD")))
        << lyhyt.toStdString();
}

}  // namespace
