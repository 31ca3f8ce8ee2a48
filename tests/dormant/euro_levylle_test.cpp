/*
 * Checks the routines that write a recordset to disk as fixed-width text, CSV or an address sheet,
 * by comparing the bytes they produce with expected ones. Tests fill a Jet table, open it as a
 * recordset and hand it to a routine, either with a file they have opened or with a path queued as
 * the answer to the file dialog. Files opened through the fixture share one QFile, so one must be
 * closed before the next is opened. Dialogs, messages and problem reports are read back from the
 * recorded prompts.
 */
#include "dormant/euro_levylle.h"

#include "core/globals.h"
#include "dormant/raportit.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "support/testenv.h"

#include <QFile>

namespace {

using namespace dormant;

// The recording printer's "0" at 10 points is 5 points wide: 2,82 cm make 16 characters, 1,94 cm
// 11 and 1,23 cm 7.
class Levylle : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        // The text report prints this name under its title, so the expected bytes depend on it.
        gYrityksenNimi = QStringLiteral("Testi Oy");
        kanta = jet::Database::create(rootPath(QStringLiteral("l.mdb")));
    }
    // Each string in rivit is the inside of one VALUES list, so texts bring their own quotes. The
    // counter names the tables T1, T2 and so on, which lets one test hold several at once.
    std::shared_ptr<jet::Recordset> taulu(const QString& sarakkeet, const QStringList& rivit)
    {
        const QString nimi = QStringLiteral("T%1").arg(++tauluja_);
        kanta.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(nimi, sarakkeet));
        for (const QString& r : rivit) kanta.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(nimi, r));
        return kanta.openRecordset(nimi);
    }
    // The rows cover values that fit, a name and an amount too wide for their columns, and Nulls
    // in both number fields.
    std::shared_ptr<jet::Recordset> raportti()
    {
        return taulu(QStringLiteral("Nimi TEXT(30), Piilo TEXT(5), Summa DOUBLE, Maara DOUBLE"),
                     {"'Alpha', 'x', 1234.567, 10", "'Pitkä nimi joka ylittää', 'y', 123456789012, 2.5",
                      "'Tyhjä', 'z', Null, Null"});
    }
    // A file the caller has opened for writing.
    QFile& avoin(const QString& nimi)
    {
        // A QFile must not be renamed while it is open, so the caller closes the previous file
        // first. WriteOnly also empties a file that exists.
        tiedosto_.setFileName(rootPath(nimi));
        EXPECT_TRUE(tiedosto_.open(QIODevice::WriteOnly));
        return tiedosto_;
    }
    QByteArray kirjoitettu()
    {
        // The file is read back by name while the test may still hold it open, so buffered bytes
        // have to reach the disk first.
        tiedosto_.flush();
        return readBytes(tiedosto_.fileName());
    }

    jet::Database kanta;
    // Widths are centimetres with a decimal comma. The 0 hides Piilo, whose title and values are
    // absent from the expected table.
    const QString leveydet = QStringLiteral("2,82;0;1,94;1,23");
    // "0.00" gives two decimals; "." keeps the decimals as stored, so 10 and 2,5 stand in the same
    // column.
    const QString muodot = QStringLiteral("v;v;0.00;.");

private:
    int tauluja_ = 0;
    QFile tiedosto_;
};

// A line is 16 + 11 + 7 characters and a blank after each column, 37 in all. Long text loses its
// end, while a wide number keeps its tail behind ">": 123456789012,00 becomes >6789012,00. The
// total 123456790246,57 is cut the same way. The "." total has a decimal point where its cells
// have a comma.
const QByteArray kTaulukko =
    "-------------------------------------\r\n"
    "Nimi                   Summa   M\xe4\xe4r\xe4 \r\n"
    "-------------------------------------\r\n"
    "Alpha                1234,57      10 \r\n"
    "Pitk\xe4 nimi joka  >6789012,00     2,5 \r\n"
    "Tyhj\xe4                                \r\n"
    "-------------------------------------\r\n"
    "                 >6790246,57    12.5 ";

TEST_F(Levylle, TextReportIsLaidOutFromTheColumnSpecification)
{
    const QString polku = rootPath(QStringLiteral("raportti.txt"));
    prompts.answerFile(polku);
    auto rs = raportti();
    se_RsLevylleTxt(*rs, QStringLiteral("Raportti"), QStringLiteral("Ala 2"), QString(),
                    QStringLiteral("Nimi;Piilo;Summa;Määrä"), leveydet, muodot, QString(), 0, QString());
    EXPECT_EQ(readBytes(polku), QByteArray("Raportti\r\nTesti Oy\r\nAla 2\r\n\r\n") + kTaulukko);
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Tilasto levylle"));

    // The piece has no title lines but ends its totals with a line break, which the full report
    // leaves out. It gets the recordset the report has just gone through and must still print all
    // the rows.
    se_RsLevylleTxtPatka(avoin(QStringLiteral("pala.txt")), *rs, QStringLiteral("Nimi;Piilo;Summa;Määrä"), leveydet,
                         muodot, QString(), 0, QString());
    EXPECT_EQ(kirjoitettu(), kTaulukko + "\r\n");
}

TEST_F(Levylle, EmptyTitleEntryAndDefaultLayout)
{
    auto rs = taulu(QStringLiteral("A TEXT(5), B DOUBLE"), {"'a', 1"});
    // An empty entry before the semicolon means a blank title, not the field name A. Without
    // formats the double gets two decimals and a total. Both columns are 7 characters, so the rule
    // is 2 x (7 + 1) = 16 long.
    se_RsLevylleTxtPatka(avoin(QStringLiteral("pala.txt")), *rs, QStringLiteral(";B"), QStringLiteral("1,23;1,23"),
                         QString(), QString(), 0, QString());
    EXPECT_EQ(kirjoitettu(), QByteArray("----------------\r\n"
                                        "              B \r\n"
                                        "----------------\r\n"
                                        "a          1,00 \r\n"
                                        "----------------\r\n"
                                        "           1,00 \r\n"));
}

TEST_F(Levylle, ManyFieldsAreTotalled)
{
    QStringList sarakkeet, arvot;
    // Column i holds i in both rows, so its total is 2 x i: 2,00 in the first column and 90,00 in
    // the last.
    for (int i = 1; i <= 45; ++i) {
        sarakkeet << QStringLiteral("K%1 DOUBLE").arg(i);
        arvot << QString::number(i);
    }
    auto rs = taulu(sarakkeet.join(u','), {arvot.join(u','), arvot.join(u',')});
    se_RsLevylleTxtPatka(avoin(QStringLiteral("pala.txt")), *rs, {}, QStringLiteral("1,5;").repeated(45), QString(),
                         QString(), 0, QString());
    // The pieces are rule, titles, rule, two rows, rule, totals and the empty rest after the last
    // line break: eight, with the totals at index 6.
    const QList<QByteArray> rivit = kirjoitettu().split('\n');
    ASSERT_EQ(rivit.size(), 8);
    EXPECT_TRUE(rivit[6].trimmed().endsWith("90,00")) << rivit[6].toStdString();
    EXPECT_TRUE(rivit[6].trimmed().startsWith("2,00")) << rivit[6].toStdString();
}

TEST_F(Levylle, EqualColumnsWithTotals)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(40), Summa DOUBLE, Kpl LONG"),
                    {"'Ensimmäinen', 1.5, 3", "'Toinen', Null, Null"});
    // The 30 is the width of the first column and the others take 15, so a line is 31 + 16 + 16 =
    // 63. Titles are right-aligned even above text. The LONG column gets no total, and Null adds
    // nothing to Summa.
    se_RsLevylleTasa(*rs, avoin(QStringLiteral("tasa.txt")), 30);
    const QByteArray viiva(63, '-');
    EXPECT_EQ(kirjoitettu(), viiva + "\r\n"
                                 "                          Nimi           Summa             Kpl \r\n"
                             + viiva + "\r\n"
                                 "Ensimm\xe4inen                               1,50               3 \r\n"
                                 "Toinen                                                         \r\n"
                             + viiva + "\r\n"
                                 "                                          1,50                 \r\n");

    auto tyhja = taulu(QStringLiteral("Nimi TEXT(40), Summa DOUBLE"), {});
    // A QFile of its own, because the fixture's is still open on tasa.txt.
    QFile tyhjanTiedosto(rootPath(QStringLiteral("tyhja.txt")));
    ASSERT_TRUE(tyhjanTiedosto.open(QIODevice::WriteOnly));
    // Without the width argument the first column is 15 as well, so a line is 32. No rows still
    // give titles, rules and a totals line, blank instead of 0,00.
    se_RsLevylleTasa(*tyhja, tyhjanTiedosto);
    tyhjanTiedosto.close();
    const QByteArray lyhyt(32, '-');
    EXPECT_EQ(readBytes(tyhjanTiedosto.fileName()), lyhyt + "\r\n"
                                 "           Nimi           Summa \r\n"
                             + lyhyt + "\r\n" + lyhyt + "\r\n" + QByteArray(32, ' ') + "\r\n");
}

TEST_F(Levylle, CsvPiecesQuoteValuesButNotNames)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(30), Summa DOUBLE"), {"'Oy \"Esimerkki\" Ab', 1.5", "'B', Null"});
    QFile& csv = avoin(QStringLiteral("pala.csv"));
    se_RsLevylleCsvPatka(*rs, csv);
    // After success the file is still open, and closing it is the caller's task.
    EXPECT_TRUE(csv.isOpen());
    csv.close();
    EXPECT_EQ(kirjoitettu(), QByteArray("Nimi;Summa;\r\n\"Oy \"\"Esimerkki\"\" Ab\";\"1,5\";\r\n\"B\";\"\";\r\n"));

    QStringList sarakkeet, arvot;
    for (int i = 1; i <= 25; ++i) {
        sarakkeet << QStringLiteral("K%1 LONG").arg(i);
        arvot << QString::number(i);
    }
    auto leveä = taulu(sarakkeet.join(u','), {arvot.join(u',')});
    QFile& winqh = avoin(QStringLiteral("winqh.csv"));
    // Of the 25 fields only the 3rd, 7th and 25th are written.
    se_RsLevylleCsvPatkaWINQH(*leveä, winqh);
    winqh.close();
    EXPECT_EQ(kirjoitettu(), QByteArray("K3;K7;K25;\r\n\"3\";\"7\";\"25\";\r\n"));

    expectProblemReports();
    QFile& kapea = avoin(QStringLiteral("kapea.csv"));
    // Two fields are too few for this layout. Here the routine closes the caller's file itself,
    // leaves it empty and reports the error.
    se_RsLevylleCsvPatkaWINQH(*rs, kapea);
    EXPECT_FALSE(kapea.isOpen());
    EXPECT_EQ(kirjoitettu(), QByteArray());
    raportit::odotaRaportti(prompts, 9307, QStringLiteral("euro"), QStringLiteral("se_RsLevylleCsvPatkaWINQH"));
}

TEST_F(Levylle, AddressSheetIsSortedUpperCasedAndInTheDosCodePage)
{
    auto rs = taulu(QStringLiteral("nimi TEXT(40), osoite TEXT(40), postinumero TEXT(5), paikka TEXT(30)"),
                    {"'Turun Oy', 'Aurakatu 1', '20100', 'Turku'",
                     "'Espoon Ab', 'Tapiolantie 123456789012345678901', '02100', 'Espoo'",
                     "'Hämeen ky', 'Raatihuoneenkatu 1', '13100', 'Hämeenlinna'",
                     "'Alku Oy', 'Aapelinkatu 1', '02150', 'Espoo'"});
    const QString polku = rootPath(QStringLiteral("osoitteet.001"));
    prompts.answerFile(polku);
    se_rsTallennaLakana(*rs);
    const auto rivi = [](const char* a, const char* b, const char* c, const char* d) {
        // The expected fields are cut to 25 bytes as well: "TAPIOLANTIE 12345678901234" has 26
        // characters and loses its last digit here.
        const auto kentta = [](const char* s) { return QByteArray(s).leftJustified(25, ' ', true); };
        return kentta(a) + kentta(b) + kentta(c) + kentta(d) + "\r\n";
    };
    // The rows come in name order, so 02150 stands before 02100. Byte 0x8E is Ä in the DOS code
    // page, and as a single byte it keeps the columns at 25.
    EXPECT_EQ(readBytes(polku), rivi("ALKU OY", "AAPELINKATU 1", "02150", "ESPOO")
                                    + rivi("ESPOON AB", "TAPIOLANTIE 12345678901234", "02100", "ESPOO")
                                    + rivi("H\x8e" "MEEN KY", "RAATIHUONEENKATU 1", "13100", "H\x8e" "MEENLINNA")
                                    + rivi("TURUN OY", "AURAKATU 1", "20100", "TURKU"));
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title,
              QStringLiteral("Lehti:Tallennetaan 4 osoitetta lakanatiedostoksi (vaihtoehto 3)"));
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("osoitteet.001"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tallennettu 4 kpl"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("VALMIS"));

    // The queued path was used up by the first call, so this dialog gets no file and nothing is
    // saved.
    se_rsTallennaLakana(*rs);
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Ei tallennettu !"));
    auto tyhja = taulu(QStringLiteral("nimi TEXT(5), osoite TEXT(5), postinumero TEXT(5), paikka TEXT(5)"), {});
    // A path is queued here, so the message comes from the missing rows and not from an unanswered
    // dialog.
    prompts.answerFile(rootPath(QStringLiteral("tyhja.001")));
    se_rsTallennaLakana(*tyhja);
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Ei tallennettavaa !"));
}

}  // namespace
