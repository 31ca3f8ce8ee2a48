/*
 * Checks the stylesheet and the DTD that LuoXSLex and LuoDTDex write into a folder, and the root
 * start tag of finv_FinvoiceAlkutagi13. Some tests read the written files byte by byte; others
 * build a small message with viesti(), turn it into a page with sivu() and search the HTML or its
 * plain text. The fixture's paths lie under the test's root folder, and the stylesheet is written
 * at the first page a test asks for. Tests that need corpus files are skipped from the point where
 * the file is missing. The later tests cover which existing files are replaced, and what is told
 * and left behind when a write fails.
 */
#include "dormant/finvoice_vanhat.h"
#include "dormant/finvoiceyhteiset.h"

#include "platform/xml/xslt.h"
#include "support/testenv.h"

#include <libxml/parser.h>
#include <libxml/valid.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Splits on LF and drops one empty piece at the end, so "a\r\nb\r\n" and "a\r\nb" both give the
// two lines "a" and "b". Empty input gives no lines. A further blank line at the end still counts,
// which matters to the line totals checked below.
QList<QByteArray> rivit(const QByteArray& tavut)
{
    QList<QByteArray> tulos = tavut.split('\n');
    if (!tulos.isEmpty() && tulos.last().isEmpty()) tulos.removeLast();
    // At most one CR is cut from a line, so CR LF and plain LF files compare alike here. Tests
    // that care about the line ends count them in the raw bytes instead.
    for (QByteArray& rivi : tulos) rivi.chop(rivi.endsWith('\r') ? 1 : 0);
    return tulos;
}

// The page as a reader sees it: tags gone, runs of white space as single blanks.
QString sivunTeksti(const QString& html)
{
    QString teksti = html;
    // A tag becomes a blank and not nothing, or the text of neighbouring cells would run together:
    // "<td>a</td><td>b</td>" ends as "a b" once simplified() has joined the blanks.
    teksti.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    // These two entities alone are turned into characters; another one stays in the text as it is
    // written in the HTML.
    teksti.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return teksti.simplified();
}

// Whether libxml2 finds the message valid against the DTD file.
bool kelpaa(const QString& viesti, const QString& dtdPolku)
{
    // XML_PARSE_NONET keeps the parser from fetching anything over the network. A file that cannot
    // be parsed gives a null document, and the answer is then false, the same as for an invalid
    // message.
    xmlDoc* doc = xmlReadFile(QFile::encodeName(viesti).constData(), nullptr, XML_PARSE_NONET);
    xmlDtd* dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(QFile::encodeName(dtdPolku).constData()));
    bool tulos = false;
    if (doc && dtd) {
        // The empty handler keeps libxml2 from printing the validity errors of a message that is
        // meant to fail. It is a setting of the library and not of this context, so it is put back
        // to null after the validation.
        xmlSetStructuredErrorFunc(nullptr, [](void*, xmlError*) {});
        xmlValidCtxt* konteksti = xmlNewValidCtxt();
        // The message is checked against the DTD handed in here, whatever document type it may
        // name itself. The answer 1 means valid.
        tulos = xmlValidateDtd(konteksti, doc, dtd) == 1;
        xmlFreeValidCtxt(konteksti);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
    }
    // Both free functions accept null, so no separate path is needed for a file that failed to
    // load.
    xmlFreeDtd(dtd);
    xmlFreeDoc(doc);
    return tulos;
}

// Paths and helpers shared by the tests. The folder is not made here: a test that needs it
// beforehand makes it, and the DTD test lets LuoDTDex make it.
class VanhatEsitystiedostot : public TestEnv {
protected:
    QString kansio() const { return rootPath(QStringLiteral("laskut")); }
    QString xsl() const { return kansio() + QStringLiteral("/Finvoice.xsl"); }
    QString dtd() const { return kansio() + QStringLiteral("/Finvoice.dtd"); }

    // The page the written stylesheet makes of the message.
    QString sivu(const QString& viesti)
    {
        // The stylesheet is written once and then reused, so several messages in one test go
        // through the same file. The page goes to one fixed path and is read back at once, before
        // the next call uses that path.
        if (!QFileInfo::exists(xsl())) dormant::LuoXSLex(kansio(), 0);
        const QString html = rootPath(QStringLiteral("sivu.html"));
        xml::transformToFile(viesti, xsl(), html);
        return QString::fromUtf8(readBytes(html));
    }

    // Wraps the body in a version 1.2 root element. Each call writes the same viesti.xml, so a
    // returned path stands for this message only until the next call.
    QString viesti(const QString& runko)
    {
        const QString polku = rootPath(QStringLiteral("viesti.xml"));
        writeBytes(polku, (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Finvoice Version=\"1.2\">") + runko
                           + QStringLiteral("</Finvoice>"))
                              .toUtf8());
        return polku;
    }
};

// Pins the form of the stylesheet: encoding, line ends, the two opening lines, the captions in
// their order and the full list of named templates.
TEST_F(VanhatEsitystiedostot, StylesheetIsLatin1WithCrLfItsHeaderCaptionsAndTemplates)
{
    QDir().mkpath(kansio());
    // The folder is passed with blanks around it and a backslash at its end. The file must still
    // land at xsl(), so the test covers the clean-up of the typed path as well.
    dormant::LuoXSLex(QStringLiteral("  ") + kansio() + QStringLiteral("\\  "), 0);
    const QByteArray tavut = readBytes(xsl());
    ASSERT_FALSE(tavut.isEmpty());
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(tavut.count('\n'), tavut.count("\r\n"));
    EXPECT_TRUE(tavut.endsWith("\r\n"));
    // In Latin-1 these bytes are ä, ö and Ä. A file written as UTF-8 by mistake would fail at its
    // first ä, which would begin with the byte 0xc3.
    const QSet<char> sallitut = {'\xe4', '\xf6', '\xc4'};
    for (const char tavu : tavut) ASSERT_TRUE(uchar(tavu) < 0x80 || sallitut.contains(tavu)) << int(uchar(tavu));
    const QList<QByteArray> tekstiRivit = rivit(tavut);
    EXPECT_EQ(tekstiRivit[0], "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    EXPECT_EQ(tekstiRivit[1], "<!-- Kelvion ohjelmakoodista tallennettu versio 4.9.2006 -->");
    EXPECT_FALSE(tavut.contains("xsl:output"));

    const QString teksti = QString::fromLatin1(tavut);
    QStringList kuvatekstit;
    // In multiline mode the $ matches just before the LF, and the CR is still part of the text, so
    // the pattern has to take the CR itself. Without it no caption would be found.
    static const QRegularExpression muuttuja(
        QStringLiteral("^<xsl:variable name=\"(txt\\w+)\">([^<]*)</xsl:variable>\\r$"), QRegularExpression::MultilineOption);
    for (auto osuma = muuttuja.globalMatch(teksti); osuma.hasNext();) {
        const auto m = osuma.next();
        kuvatekstit << m.captured(1) + u'=' + m.captured(2);
    }
    ASSERT_EQ(kuvatekstit.size(), 86);
    // A sample of captions in the order they have in the file; the first and last of them must
    // also be the first and last of all 86.
    const QStringList otteita = {"txtINVOICE=LASKU", "txtSeller=Myyjä", "txtTaxCode=Y-tunnus",
                                 "txtInvoiceDate=Laskun päiväys", "txtArticleName=Tuote/palvelu",
                                 "txtINVOICETOTAL=LASKU YHTEENSÄ", "txtEur=euroa", "txtSellerBic=Pankin Bic-tunnus",
                                 "txtDeliveryInfo=Toimitustiedot"};
    EXPECT_EQ(kuvatekstit.first(), otteita.first());
    EXPECT_EQ(kuvatekstit.last(), otteita.last());
    // Starting from -1 lets the first caption stand at index 0. A caption that is missing gives -1
    // from indexOf, which is never greater than the previous place, so one check covers both
    // absence and wrong order.
    int edellinen = -1;
    for (const QString& ote : otteita) {
        const int paikka = kuvatekstit.indexOf(ote);
        EXPECT_GT(paikka, edellinen) << ote.toStdString();
        edellinen = paikka;
    }

    QStringList mallit;
    static const QRegularExpression malli(QStringLiteral("<xsl:template name=\"(\\w+)\">"));
    for (auto osuma = malli.globalMatch(teksti); osuma.hasNext();) mallit << osuma.next().captured(1);
    // The whole list is compared, so a template that is added, dropped, repeated or moved fails
    // here.
    EXPECT_EQ(mallit, QString("OutputLinkAndText OutputDeliveryParty OutputDeliveryParty2 OutputDeliverer "
                              "OutputDeliverer2 OutputDatePeriod OutputDate OutputEpiAccountID OutputAmount FormatEmail "
                              "OutputEmail FormatLink OutputLink OutputGrouped4 OutputEpiRemittanceInfoIdentifierGrouped "
                              "OutputSpacelessEpiRemittanceInfoIdentifier OutputEpiRemittanceInfoIdentifier OutputTitle "
                              "OutputRow")
                          .split(u' '));
}

// The checks run from the file alone to the corpus: form and inner consistency first, then a
// comparison with the published DTD, then validation of a real message. A skip ends the test at
// that point, after the earlier checks have been made.
TEST_F(VanhatEsitystiedostot, DtdHoldsThePublishedDeclarationsAndValidatesA12Message)
{
    // The folder does not exist yet, and its name is given with a slash at the end. The call has
    // to make the folder before it can write.
    dormant::LuoDTDex(kansio() + QStringLiteral("/"), 0);
    const QByteArray tavut = readBytes(dtd());
    EXPECT_EQ(tavut.count('\n'), tavut.count("\r\n"));
    for (const char tavu : tavut) ASSERT_LT(uchar(tavu), 0x80);
    const QList<QByteArray> omat = rivit(tavut);
    // Four opening lines and the 424 lines that are compared with the published file below make
    // 428.
    ASSERT_EQ(omat.size(), 428);
    EXPECT_EQ(omat[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(omat[1], "<!-- Kelvion ohjelmakoodista tallentama versio 4.9.2006 -->");
    EXPECT_TRUE(omat[2].startsWith("<!--") && omat[3].startsWith("<!--"));

    // Every element named in a content model is declared, and none twice.
    QSet<QString> julistetut;
    QSet<QString> mainitut;
    // Matches declarations that stand on one line. One broken over two lines would not be counted,
    // and the total of 269 would show it.
    static const QRegularExpression julistus(QStringLiteral("^<!ELEMENT (\\w+) (.*)>$"));
    // Names in a content model begin with a capital. The look-behind leaves out #PCDATA, whose P
    // would otherwise count as the start of a name.
    static const QRegularExpression nimi(QStringLiteral("(?<!#)\\b[A-Z]\\w*"));
    for (const QByteArray& rivi : omat) {
        const auto m = julistus.match(QString::fromLatin1(rivi));
        if (!m.hasMatch()) continue;
        EXPECT_FALSE(julistetut.contains(m.captured(1))) << m.captured(1).toStdString();
        julistetut << m.captured(1);
        for (auto osa = nimi.globalMatch(m.captured(2)); osa.hasNext();) mainitut << osa.next().captured();
    }
    EXPECT_EQ(julistetut.size(), 269);
    // QSet::contains with a set asks whether it is a subset, so the order of the declarations does
    // not matter.
    EXPECT_TRUE(julistetut.contains(mainitut)) << "an element used but not declared";
    EXPECT_EQ(omat.count(">"), 51);
    EXPECT_TRUE(omat.contains("   Version (1.0 | 1.1 | 1.2) #IMPLIED"));

    const QString julkaistu = corpusPath(QStringLiteral("xsd/pupesoft__Finvoice.dtd"));
    if (julkaistu.isEmpty()) GTEST_SKIP() << "the Finvoice 1.x DTD of the shared corpus is not here";
    // The first three lines of the published file are left out of the comparison. Its fourth line
    // then stands against the fifth written line, hence omat[i + 4], and i + 5 in the message is
    // the line number in the written file counted from one.
    const QList<QByteArray> vertailu = rivit(readBytes(julkaistu)).mid(3);
    ASSERT_EQ(vertailu.size(), 424);
    for (int i = 0; i < vertailu.size(); ++i)
        ASSERT_EQ(omat[i + 4].simplified(), vertailu[i].simplified()) << "line " << i + 5;

    const QString naytte = corpusPath(QStringLiteral("finvoice-samples/py-finvoice__finvoice-1.2-sample.xml"));
    if (naytte.isEmpty()) GTEST_SKIP() << "the Finvoice 1.2 sample of the shared corpus is not here";
    EXPECT_TRUE(kelpaa(naytte, dtd()));
    // The counterpart of the check above: it shows that kelpaa() can say no, so the accepted
    // sample means something.
    EXPECT_FALSE(kelpaa(viesti(QStringLiteral("<InvoiceDetails/>")), dtd())) << "a broken message is refused";
}

TEST_F(VanhatEsitystiedostot, CorpusMessagesBecomeFinnishInvoicePages)
{
    const QString naytte = corpusPath(QStringLiteral("finvoice-samples/py-finvoice__finvoice-1.2-sample.xml"));
    if (naytte.isEmpty()) GTEST_SKIP() << "the Finvoice samples of the shared corpus are not here";
    const QString html = sivu(naytte);
    const QString teksti = sivunTeksti(html);
    // The expected pieces are in the form sivunTeksti() leaves: a label and its value come from
    // separate cells and are joined by one blank.
    for (const char* odotettu :
         {"LASKU Myyjä:", "Laskun päiväys:", "15.12.2004 159", "3352,98 euroa 50001520000081 OKOYFIHH",
          "Pullin Musiikki Oy 20 04486 Osa maksettu", "FI27 5780 0750 1554 48 / OKOYFIHH", "LASKU YHTEENSÄ 3352,98 euroa",
          "ALV-erittely Veroton määrä: 2830,30 Alv 22 %: 622,68", "Virtuaaliviivakoodi:", "Toimitustiedot Toimitusosoite:"})
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(odotettu))) << odotettu << "\n" << teksti.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<title>LASKU - Pullin Musiikki Oy (Laajat tiedot) - 15.12.2004</title>")));
    // The shortest match ends at the first closing row tag, so one sub row is caught and not all
    // rows up to the last. The dot has to match line breaks because a row may spread over several
    // lines.
    static const QRegularExpression alarivi(QStringLiteral("<tr id=\"subRowStyle\"[^>]*>.*?</tr>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QString ensimmainen = alarivi.match(html).captured();
    EXPECT_TRUE(ensimmainen.contains(QStringLiteral("Toimitusyhteenveto"))) << ensimmainen.toStdString();
    // Links are looked for in the HTML itself, since sivunTeksti() would drop the address together
    // with the tag.
    for (const char* linkki : {"<a href=\"http://www.pankkiyhdistys.fi/verkkolasku/nettitilasto.pdf\" "
                               "target=\"_blank\">LIITE 1 (Nettitilasto)</a>",
                               "<a href=\"http://www.pankkiyhdistys.fi/verkkolasku\" target=\"_blank\">LIITE 2 "
                               "(Pankkiyhdistys)</a>"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(linkki))) << linkki;

    const QString lyhyt = corpusPath(QStringLiteral("finvoice-samples/finvoice2csv__lasku-1.3-short.xml"));
    // A message of a later format goes through the stylesheet that the first page of this test
    // already wrote.
    const QString lyhytTeksti = sivunTeksti(sivu(lyhyt));
    EXPECT_TRUE(lyhytTeksti.contains(QStringLiteral("Ostaja: ProCountor International Oy"))) << lyhytTeksti.toStdString();
    EXPECT_TRUE(lyhytTeksti.contains(QStringLiteral("Laskun päiväys:"))) << lyhytTeksti.toStdString();
}

// Runs small messages through the stylesheet one at a time; each case names a piece that must, or
// must not, be on the page.
TEST_F(VanhatEsitystiedostot, FormattingAndRowRules)
{
    // A plain row for the cases whose subject is something other than rows.
    const QString rivi = QStringLiteral("<InvoiceRow><ArticleName>Tuote</ArticleName></InvoiceRow>");
    struct Tapaus {
        QString runko;
        const char* odotettu;  // in the page text, or in the HTML when it starts with "<"
        bool loytyy;
    };
    // A date 20060904 shows as 4.9.2006 in the title, and 20060904083005 gains the time 08:30:05,
    // while the body shows no date after its label. A reference "00 123 4561" loses its blanks and
    // leading zeros to 1234561 and is grouped by five from the right, "12 34561"; an RF reference
    // keeps groups of four. A lone sub row is printed, but two sub rows holding just a name are
    // not. A row with free text alone gives a table head with one empty cell.
    const Tapaus tapaukset[] = {
        {"<InvoiceDetails><InvoiceDate Format=\"CCYYMMDD\">20060904</InvoiceDate></InvoiceDetails>" + rivi,
         "Laskun päiväys: Laskun numero:", true},
        {"<InvoiceDetails><InvoiceDate Format=\"CCYYMMDD\">20060904</InvoiceDate></InvoiceDetails>" + rivi,
         "- 4.9.2006</title>", true},
        {"<InvoiceDetails><InvoiceDate Format=\"CCYYMMDDHHMMSS\">20060904083005</InvoiceDate></InvoiceDetails>" + rivi,
         "- 4.9.2006 08:30:05</title>", true},
        {rivi + "<EpiDetails><EpiPaymentInstructionDetails><EpiRemittanceInfoIdentifier>RF18 0000 5390 0754 "
                "7034</EpiRemittanceInfoIdentifier></EpiPaymentInstructionDetails></EpiDetails>",
         "RF18 0000 5390 0754 7034", true},
        {rivi + "<EpiDetails><EpiPaymentInstructionDetails><EpiRemittanceInfoIdentifier>00 123 "
                "4561</EpiRemittanceInfoIdentifier></EpiPaymentInstructionDetails></EpiDetails>",
         " 12 34561", true},
        {rivi + "<EpiDetails><EpiPartyDetails><EpiBeneficiaryPartyDetails><EpiAccountID IdentificationSchemeName=\"IBAN\">"
                "FI2112345600000785</EpiAccountID></EpiBeneficiaryPartyDetails></EpiPartyDetails></EpiDetails>",
         " FI21 1234 5600 0007 85 ", true},
        {"<InvoiceRow><ArticleName>Pää</ArticleName><SubInvoiceRow><SubArticleName>Ala1</SubArticleName></SubInvoiceRow>"
         "<SubInvoiceRow><SubArticleName>Ala2</SubArticleName></SubInvoiceRow></InvoiceRow>",
         "Ala", false},
        {"<InvoiceRow><ArticleName>Pää</ArticleName><SubInvoiceRow><SubArticleName>Ala1</SubArticleName></SubInvoiceRow>"
         "</InvoiceRow>",
         "<tr id=\"subRowStyle\" valign=\"top\"><td align=\"left\">Ala1<br></td></tr>", true},
        {"<InvoiceRow><RowFreeText>Vain teksti</RowFreeText></InvoiceRow>",
         "<thead><tr id=\"invoiceRowStyle\" align=\"left\" valign=\"top\"><th></th></tr></thead>", true},
        {"<InvoiceRow><RowFreeText>Vain teksti</RowFreeText></InvoiceRow>", "Vain teksti", true},
        {"<InvoiceDetails><InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">12,00"
         "</InvoiceTotalVatIncludedAmount></InvoiceDetails>" + rivi,
         "LASKU YHTEENSÄ 12,00 euroa", true},
    };
    for (const Tapaus& tapaus : tapaukset) {
        const QString html = sivu(viesti(tapaus.runko));
        const QString odotettu = QString::fromUtf8(tapaus.odotettu);
        // Expectations with tags are compared with the HTML after the white space between tags is
        // taken out, so indentation does not matter. The title cases begin with "- " and are
        // recognised by their closing tag instead.
        const QString kohde = odotettu.startsWith(u'<') || odotettu.endsWith(QStringLiteral("</title>"))
                                  ? QString(html).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"))
                                  : sivunTeksti(html);
        EXPECT_EQ(kohde.contains(odotettu), tapaus.loytyy) << tapaus.runko.toStdString() << "\n expected "
                                                           << (tapaus.loytyy ? "" : "no ") << tapaus.odotettu
                                                           << "\n page: " << kohde.toStdString();
    }
}

// Tells when an existing file is replaced. Each case writes an old file, calls the writer in one
// mode and looks at what then stands in the folder.
TEST_F(VanhatEsitystiedostot, ReplaceRules)
{
    QDir().mkpath(kansio());
    struct Tapaus {
        const char* nimi;
        QByteArray vanha;
        QVariant tapa;
        bool kirjoitetaan;
    };
    // Modes 0, 1 and an empty value keep a DTD or stylesheet that is already there, also under its
    // lower-case name. A stylesheet is kept in those modes if it holds OutputGrouped4 in exactly
    // that case, so "outputgrouped4" leads to a new file. Mode 2 always writes, whether it comes
    // as a number, a text or a double.
    const Tapaus tapaukset[] = {
        {"Finvoice.xsl", "<xsl:template name=\"OutputGrouped4\">\r\n", 0, false},
        {"finvoice.xsl", "rivi\r\nOutputGrouped4\r\n", QVariant(), false},
        {"Finvoice.xsl", "<xsl:template name=\"outputgrouped4\">\r\n", 0, true},
        {"Finvoice.xsl", "<xsl:template name=\"OutputGrouped4\">\r\n", 2, true},
        {"Finvoice.xsl", "<xsl:template name=\"OutputGrouped4\">\r\n", QStringLiteral("2"), true},
        {"Finvoice.xsl", "<xsl:template name=\"OutputGrouped4\">\r\n", 2.0, true},
        {"Finvoice.dtd", "<!ELEMENT Finvoice (#PCDATA)>\r\n", 0, false},
        {"finvoice.dtd", "<!ELEMENT Finvoice (#PCDATA)>\r\n", 1, false},
        {"Finvoice.dtd", "<!ELEMENT Finvoice (#PCDATA)>\r\n", QStringLiteral("2"), true},
    };
    for (const Tapaus& tapaus : tapaukset) {
        const QString polku = kansio() + u'/' + QString::fromLatin1(tapaus.nimi);
        writeBytes(polku, tapaus.vanha);
        const bool tyylisivu = polku.endsWith(QStringLiteral(".xsl"));
        if (tyylisivu)
            dormant::LuoXSLex(kansio(), tapaus.tapa);
        else
            dormant::LuoDTDex(kansio(), tapaus.tapa);
        const QString uusi = tyylisivu ? xsl() : dtd();
        // The old contents are single lines far below 1000 bytes, so the size tells a newly
        // written file from a kept one.
        const bool kirjoitettu = readBytes(uusi).size() > 1000;
        EXPECT_EQ(kirjoitettu, tapaus.kirjoitetaan) << tapaus.nimi << " " << tapaus.vanha.constData() << " mode "
                                                    << tapaus.tapa.toString().toStdString();
        if (!tapaus.kirjoitetaan) {
            EXPECT_EQ(readBytes(polku), tapaus.vanha);
        }
        // Both spellings are removed, because they can be two separate files; one left over would
        // decide the next case.
        QFile::remove(polku);
        QFile::remove(uusi);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The parent "ei" is missing, so the folder cannot be made. Both writers show the same box, but
// then part ways: the stylesheet writer reports the problem and returns, while the DTD writer lets
// error 76 through to its caller. That is why there are two messages and one report.
TEST_F(VanhatEsitystiedostot, FolderThatCannotBeCreatedIsToldAndNoFileIsLeft)
{
    expectProblemReports();
    const QString puuttuva = rootPath(QStringLiteral("ei/ole"));
    dormant::LuoXSLex(puuttuva, 0);
    expectVbError(
        76, [&] { dormant::LuoDTDex(puuttuva, 0); }, "missing parent folder");

    ASSERT_EQ(prompts.messages.size(), 2);
    for (const auto& viesti : prompts.messages) {
        EXPECT_EQ(viesti.text, QStringLiteral("Hakemiston ") + puuttuva + QStringLiteral(" luonti ei onnistunut"));
        EXPECT_EQ(viesti.title, QStringLiteral("Hakemiston luonti ei onnistunut"));
    }
    ASSERT_EQ(prompts.problems.size(), 1);
    const QString raportti = prompts.problems[0].message;
    EXPECT_TRUE(raportti.contains(QStringLiteral("Kutsurivi      8507"))) << raportti.toStdString();
    EXPECT_TRUE(raportti.contains(QStringLiteral("Moduulista   frmFinvoiceKatselu"))) << raportti.toStdString();
    EXPECT_TRUE(raportti.contains(QStringLiteral("Rutiinista     LuoXSL"))) << raportti.toStdString();
    // Checks the parent, so a half-made path would be noticed too.
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("ei"))));
}

// Folders stand at the two file paths, so the files cannot be put in place. Mode 2 is used so that
// what already stands there is no reason to leave the writing out.
TEST_F(VanhatEsitystiedostot, FailedWriteLeavesNoPartialFile)
{
    expectProblemReports();
    QDir().mkpath(xsl());  // folders where the files should go
    QDir().mkpath(dtd());
    dormant::LuoXSLex(kansio(), 2);
    EXPECT_THROW(dormant::LuoDTDex(kansio(), 2), vb::Error);
    // Hidden entries are listed as well, so a temporary file under a dotted name would be found.
    // The two folders are not counted, since files alone are asked for.
    EXPECT_TRUE(QDir(kansio()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(prompts.problems.size(), 1);
}

// The second call must give the same text as the first, so nothing may build up between calls.
TEST(FinvoiceYhteiset, Version13RootStartTag)
{
    const QString tagi = dormant::finv_FinvoiceAlkutagi13();
    EXPECT_EQ(tagi, QStringLiteral("<Finvoice Version=\"1.3\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xsi:noNamespaceSchemaLocation=\"Finvoice.xsd\">"));
    EXPECT_EQ(dormant::finv_FinvoiceAlkutagi13(), tagi);
}

}  // namespace
