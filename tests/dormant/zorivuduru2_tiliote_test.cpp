#include "dormant/zorivuduru2_tiliote.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "platform/os/codepage.h"
#include "platform/vb/datetime.h"
#include "platform/vb/strings.h"
#include "support/testenv.h"

#include <QDir>
#include <QRegularExpression>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

namespace {

using namespace dormant;

// A record with its fields laid at their 1-based positions.
QString tietue(const char* tyyppi, std::initializer_list<std::pair<int, QString>> kentat)
{
    QString t = QString::fromLatin1(tyyppi).leftJustified(200, u' ');
    for (const auto& [paikka, arvo] : kentat) t.replace(paikka - 1, arvo.size(), arvo);
    return vb::Trim(t);
}

QString t00(const char* nro)
{
    return tietue("T00322100", {{10, QStringLiteral("15723500026601")}, {24, QString::fromLatin1(nro)},
                                {27, QStringLiteral("240301240331240401")}, {66, QStringLiteral("240229")},
                                {72, QStringLiteral("+000000000000123450")}, {148, QStringLiteral("Yritys Oy")}});
}

QString t10(int nro, const char* kirjattu, const QString& nimi, const char* viite = "00000000000000000000")
{
    return tietue("T10188", {{7, QStringLiteral("%1").arg(nro, 6, 10, QChar(u'0'))},
                             {13, QStringLiteral("ARK%1").arg(nro, 15, 10, QChar(u'0'))},
                             {31, QString::fromLatin1(kirjattu)}, {37, QString::fromLatin1(kirjattu)},
                             {43, QString::fromLatin1(kirjattu)}, {50, QStringLiteral("710Viitemaksu")},
                             {88, QStringLiteral("+000000000000001050")}, {107, QStringLiteral("1A")}, {109, nimi},
                             {144, QStringLiteral("K")}, {160, QString::fromLatin1(viite)}});
}

class Tiliote : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        vb::setClock([] { return QDateTime(QDate(2024, 4, 2), QTime(10, 0)); });
        core::hooks().openWebPage = [this](const QString& sivu) { avatut << sivu; };
    }
    void TearDown() override
    {
        core::hooks().openWebPage = {};
        vb::setClock({});
        TestEnv::TearDown();
    }
    QString kirjoita(const QStringList& rivit)
    {
        const QString polku = rootPath(QStringLiteral("ote.txt"));
        writeBytes(polku, os::encode(rivit.join(QStringLiteral("\r\n")), os::CodePage::Windows1252));
        return polku;
    }
    QString sivu() const { return QDir(gYrityksenHakemisto).filePath(QStringLiteral("~ote.htm")); }
    QStringList avatut;
};

// The table rows of each sheet.
QList<int> rivejaSivuilla(const QString& html)
{
    QList<int> rivit;
    for (const QString& osa : html.split(QStringLiteral("<tbody>")).mid(1))
        rivit << int(osa.left(osa.indexOf(QStringLiteral("</tbody>"))).count(QStringLiteral("<tr>")));
    return rivit;
}

TEST_F(Tiliote, StatementsBecomeSheetsOfFortySevenRows)
{
    QStringList rivit{QStringLiteral("ÿþ") + t00("001")};
    // Transactions of five rows with their booking date and reference: the tenth moves whole to sheet 2.
    for (int i = 1; i <= 14; ++i) {
        rivit << t10(i, QStringLiteral("2403%1").arg(i, 2, 10, QChar(u'0')).toLatin1().constData(),
                     i == 3 ? QStringLiteral("<b>x</b> & {|}") : QStringLiteral("Maksaja %1").arg(i),
                     "00000000000000012345");
    }
    rivit << tietue("T11", {{9, QString(35, u'a') + QString(35, u'b') + QString(5, u'c')}});
    rivit << tietue("T11", {{9, QStringLiteral("NOTPROVIDED")}});
    rivit << tietue("T40", {{7, QStringLiteral("240331+000000000000200000-000000000000000100")}});
    rivit << tietue("T50", {{7, QStringLiteral("2")}, {14, QStringLiteral("00000012+000000000000012600")},
                            {41, QStringLiteral("00000001-000000000000000500")}});
    rivit << t00("002") << t10(1, "240314", QStringLiteral("Toinen €"));
    se_TiliotteenHtmlTuloste(kirjoita(rivit));

    ASSERT_EQ(avatut, QStringList{sivu()});
    const QByteArray tavut = readBytes(sivu());
    EXPECT_TRUE(tavut.endsWith("</body></html>\r\n"));
    EXPECT_EQ(tavut.count("\r\n"), 1 + 3);  // the document's end and the three T11 pieces
    const QString html = os::decode(tavut, os::CodePage::Iso8859_15);

    // Rows weigh by their printed lines (a transaction with its reference 4, its booking date 1):
    // sheet 1 holds the opening balance and nine transactions (46) and gets no fillers when the
    // tenth moves whole to sheet 2; sheet 2 (32) and the second statement's sheet (4) are filled
    // to 47 with one-line fillers.
    EXPECT_EQ(rivejaSivuilla(html), (QList<int>{1 + 9 * 2, 5 * 2 + 2 + 15, 2 + 43}));
    EXPECT_EQ(html.count(QStringLiteral("class=\"mypg\"")), 2);
    EXPECT_EQ(html.count(QStringLiteral("class=\"mypg_last\"")), 1);
    EXPECT_EQ(html.count(QStringLiteral("Sivu&nbsp;&nbsp;&nbsp;&nbsp;1<")), 2);
    EXPECT_EQ(html.count(QStringLiteral("Sivu&nbsp;&nbsp;&nbsp;&nbsp;2<")), 1);
    EXPECT_EQ(html.count(QStringLiteral("id=\"TITO_02.24.huhtikuu_1\"")), 2);
    EXPECT_EQ(html.count(QStringLiteral(" Saldo</td>")), 2);  // the opening balances, not on sheet 2
    // The second statement's transaction keeps the booking date remembered from the first.
    EXPECT_EQ(html.count(QStringLiteral("Kirjauspäivä ")), 14);
    EXPECT_TRUE(html.contains(QStringLiteral("Kirjauspäivä 12.03.")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; äöå")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>x</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<pre>12345</pre>")));
    EXPECT_TRUE(html.contains(QString(35, u'a') + QStringLiteral("\r\n") + QString(35, u'b') + QStringLiteral("\r\nc")));
    EXPECT_FALSE(html.contains(QStringLiteral("NOTPROVIDED")));
    EXPECT_TRUE(html.contains(QStringLiteral("Valuutta<br>EUR")));
    EXPECT_TRUE(html.contains(QStringLiteral("2 000,00+<br>1,00-")));
    EXPECT_TRUE(html.contains(QStringLiteral("Panot/kausi&nbsp;&nbsp;&nbsp;12 kpl<br>Otot/kausi&nbsp;&nbsp;&nbsp;1 kpl")));
    EXPECT_TRUE(html.contains(QStringLiteral("Toinen €")));
    EXPECT_TRUE(tavut.contains("Toinen \xa4"));  // the euro sign of ISO-8859-15
    EXPECT_TRUE(html.contains(QStringLiteral("1 234,50+")));

    htmlDocPtr dokumentti = htmlReadMemory(tavut.constData(), int(tavut.size()), nullptr, nullptr,
                                           HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    ASSERT_NE(dokumentti, nullptr);
    xmlXPathContextPtr haku = xmlXPathNewContext(dokumentti);
    xmlXPathObjectPtr lihavat = xmlXPathEvalExpression(BAD_CAST "//div[@class='pg_main']//td//b", haku);
    EXPECT_TRUE(!lihavat->nodesetval || lihavat->nodesetval->nodeNr == 0);
    xmlXPathFreeObject(lihavat);
    xmlXPathObjectPtr sivut = xmlXPathEvalExpression(BAD_CAST "//div[@class='pg_main']", haku);
    ASSERT_NE(sivut->nodesetval, nullptr);
    EXPECT_EQ(sivut->nodesetval->nodeNr, 3);
    xmlXPathFreeObject(sivut);
    xmlXPathFreeContext(haku);
    xmlFreeDoc(dokumentti);
}

// A file without a header record still shows its transactions on sheet 1, and what stands in
// the header's balance fields is shown as text.
TEST_F(Tiliote, EveryRecordReachesThePageAsText)
{
    se_TiliotteenHtmlTuloste(kirjoita({t10(1, "240301", QStringLiteral("Ilman otsikkoa")), t10(2, "240302", QStringLiteral("Toinen"))}));
    QString html = os::decode(readBytes(sivu()), os::CodePage::Iso8859_15);
    EXPECT_TRUE(html.contains(QStringLiteral("Ilman otsikkoa")) && html.contains(QStringLiteral("Toinen")));
    // Two booking-date rows and two transactions (8 lines), filled to 47 with one-line fillers.
    EXPECT_EQ(rivejaSivuilla(html), QList<int>{4 + 39});

    QString otsikko = t00("001");
    otsikko.replace(65, 7, QStringLiteral("<i>x</b"));
    se_TiliotteenHtmlTuloste(kirjoita({otsikko}));
    html = os::decode(readBytes(sivu()), os::CodePage::Iso8859_15);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;/.&gt;x.20&lt;i Saldo"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("1 234,50b")));
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")) || html.contains(QStringLiteral("</.")));

    // Control characters reach the page as references, never as raw bytes of the document.
    se_TiliotteenHtmlTuloste(kirjoita({t00("001"), t10(1, "240301", QStringLiteral("A\x01" "B\x1b" "xC\x7f"))}));
    const QByteArray tavut = readBytes(sivu());
    EXPECT_TRUE(tavut.contains("A&#1;B&#27;xC&#127;")) << tavut.toStdString();
    EXPECT_EQ(std::count_if(tavut.begin(), tavut.end(),
                            [](char c) { return (uchar(c) < 0x20 && c != '\r' && c != '\n') || c == '\x7f'; }),
              0);
}

// A statement written in UTF-8 with its byte-order mark reads as the same statement in the
// Windows code page does.
TEST_F(Tiliote, AStatementInUtf8WithItsByteOrderMarkReadsAsWritten)
{
    const QStringList rivit{t00("001"), t10(1, "240301", QStringLiteral("Pääkkönen Åke"))};
    const QString polku = rootPath(QStringLiteral("ote.txt"));
    writeBytes(polku, "\xEF\xBB\xBF" + rivit.join(QStringLiteral("\r\n")).toUtf8());
    se_TiliotteenHtmlTuloste(polku);
    const QString utf8 = os::decode(readBytes(sivu()), os::CodePage::Iso8859_15);
    se_TiliotteenHtmlTuloste(kirjoita(rivit));
    EXPECT_EQ(utf8, os::decode(readBytes(sivu()), os::CodePage::Iso8859_15));
    EXPECT_TRUE(utf8.contains(QStringLiteral("Pääkkönen Åke")));
}

TEST_F(Tiliote, OverlongOrMissingStatementsAreRefusedBeforeAnythingIsWritten)
{
    QStringList rivit{t00("001")};
    for (int i = 0; i < 10000; ++i) rivit << QStringLiteral("T99");
    expectVbError(7, [&] { se_TiliotteenHtmlTuloste(kirjoita(rivit)); }, "liian pitkä");
    expectVbError(53, [&] { se_TiliotteenHtmlTuloste(rootPath(QStringLiteral("puuttuu.txt"))); }, "puuttuu");
    EXPECT_FALSE(QFile::exists(sivu()));
    EXPECT_TRUE(avatut.isEmpty());
    EXPECT_EQ(fe_7bitToAnsi(QStringLiteral("P{{t|s [\\]}")), QStringLiteral("Päätös ÄÖÅå"));
}

}  // namespace
