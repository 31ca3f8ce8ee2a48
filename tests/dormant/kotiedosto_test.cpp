#include "dormant/kotiedosto.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/os/codepage.h"
#include "ledger/ledger_fixture.h"

#include <QDir>

namespace {

using namespace dormant;

// A DOS open invoice: its 24 lines, the given ones by line number, the others blank.
QByteArray invoice(const QMap<int, QString>& lines)
{
    QByteArray bytes;
    for (int line = 1; line <= 24; ++line) bytes += os::encode(lines.value(line), os::CodePage::Dos850) + "\r\n";
    return bytes;
}

class DosAvoimet : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        jet::Database::open(gOstoreskontraKanta)
            .execute("INSERT INTO Ostolaskut (Laskuntunniste, Reskontratunniste, Tila) VALUES ('5', '7', '4')");
        core::hooks().refreshOpenItems = [this] { ++reloads; };
    }

    QString file(const QByteArray& bytes)
    {
        const QString path = rootPath("avoin.ore");
        writeBytes(path, bytes);
        return path;
    }

    QStringList rows(const QString& fields) const
    {
        return databaseRows(gOstoreskontraKanta,
                            "SELECT " + fields + " FROM Ostolaskut WHERE Tila = '1' ORDER BY Val(Laskuntunniste)");
    }

    int reloads = 0;
};

}  // namespace

TEST_F(DosAvoimet, EachInvoiceBecomesAnOpenRowWithFreshIdentifiers)
{
    prompts.answerFile(file(invoice({{1, "ÄYRÄPÄÄN SAHA ÖY"},
                                     {2, "17"},
                                     {3, "Osuuspankki"},
                                     {4, "123456-785"},
                                     {7, "Lauta"},
                                     {8, "A-1"},
                                     {9, "1232"},
                                     {10, "1.2.85"},
                                     {11, "100,00"},
                                     {12, "ei päivä"},
                                     {13, "2"},
                                     {14, "8.2.2085"},
                                     {16, "99"},
                                     {23, "60,50"}})
                           + invoice({{1, "Toinen"}, {11, "33,33"}, {12, "28.2.2024"}, {13, "2"}, {23, "33,33"}})));
    YhdistaDOSavoimetVanha();

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Yhdistä DOS-avoimet");
    EXPECT_EQ(prompts.fileDialogs[0].fileName, "avoin.ore");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "DOS-avoimet (*.ore)|*.ore||");
    EXPECT_EQ(rows("Laskuntunniste, Reskontratunniste, [Myyjän nimi], [Myyjän nro], [Myyjän pankki], [Myyjän tili], "
                   "[Tavaran selostus], Laskunnumero, Viitenumero"),
              (QStringList{"6|8|ÄYRÄPÄÄN SAHA ÖY|17|Osuuspankki|123456-785|Lauta|A-1|1232", "7|9|Toinen||||||"}));
    EXPECT_EQ(rows("[Laskun pvm], Summa, [Eräpäivä], Kassasumma, [Kassapäivä], Avoinna"),
              (QStringList{"1.2.1985|100|<null>|98|8.2.1985|60.5", "<null>|33.33|28.2.2024|32.66|<null>|33.33"}))
        << "an empty discount leaves the whole amount, a discount is rounded to cents";
    EXPECT_EQ(rows("Tositenumero, IBAN, BIC"), (QStringList{"<null>|<null>|<null>", "<null>|<null>|<null>"}))
        << "the earlier form takes no voucher number, IBAN or BIC";
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(prompts.busy());
}

TEST_F(DosAvoimet, AFileEndingInsideAnInvoiceKeepsTheWholeOnesAndACancelAddsNothing)
{
    expectProblemReports();
    QByteArray bytes = invoice({{1, "Eka"}, {11, "10"}});
    bytes += bytes.left(40);
    prompts.answerFile(file(bytes));
    YhdistaDOSavoimetVanha();

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSavoimet"));
    EXPECT_TRUE(prompts.problems[0].message.contains("KoTiedosto"));
    EXPECT_EQ(rows("[Myyjän nimi]"), QStringList{"Eka"});
    EXPECT_EQ(reloads, 0);

    YhdistaDOSavoimetVanha();  // the scripted dialog answers nothing
    EXPECT_EQ(rows("[Myyjän nimi]"), QStringList{"Eka"});
    EXPECT_EQ(prompts.problems.size(), 1);
}

TEST_F(DosAvoimet, SellerNamesOfTheModelCompanyKeepOneLeadingCapital)
{
    const QString malli = rootPath("malli/");
    QDir().mkpath(malli);
    jet::Database myyjat = jet::Database::create(malli + "myyja.qmk");
    myyjat.execute("CREATE TABLE [Myyjät] (Nimi TEXT(255))");
    for (const char* nimi : {"ACME OY", "x", "", "äITI öy"})
        myyjat.execute("INSERT INTO [Myyjät] (Nimi) VALUES (?)", {QString::fromUtf8(nimi)});
    myyjat.close();
    LuoTietokanta(malli + "malli.kvo");
    jet::Database::open(malli + "malli.kvo").execute("INSERT INTO Ostolaskut ([Myyjän nimi]) VALUES ('ÅKE AB')");
    jet::Database::open(malli + "malli.kvo").execute("INSERT INTO Ostolaskut ([Myyjän nimi]) VALUES ('')");

    YhdenmukaistaMyyjienNimet();

    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(databaseRows(malli + "myyja.qmk", "SELECT Nimi FROM [Myyjät]"),
              (QStringList{"Acme oy", "X", "", "Äiti öy"}));
    EXPECT_EQ(databaseRows(malli + "malli.kvo", "SELECT [Myyjän nimi] FROM Ostolaskut"), (QStringList{"Åke ab", ""}));
}

namespace {

// DOS card lines in the OEM code page, each ended by CR LF.
QByteArray cards(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) bytes += os::encode(line, os::CodePage::Dos850) + "\r\n";
    return bytes;
}

class DosAsiakkaat : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        kanta = rootPath("asiakas.qas");
        jet::Database rekisteri = jet::Database::create(kanta);
        rekisteri.execute("CREATE TABLE Asiakkaat (nimi TEXT(255), [Lisänimi] TEXT(255), osoite TEXT(255), "
                          "paikka TEXT(255), puhelin TEXT(255), numero TEXT(255), maksuehto TEXT(255), alennus DOUBLE, "
                          "Laskutusosoite TEXT(255), Toimitusosoite TEXT(255), koodirivi TEXT(255))");
        gKortistoRs = rekisteri.openRecordset("Asiakkaat", jet::RecordsetType::Dynaset);
        gKortistoLaji = "asiakas";
        gKortistoSana = "asiakas";
    }

    void import(const QString& name, const QStringList& lines)
    {
        writeBytes(rootPath(name), cards(lines));
        prompts.answerFile(rootPath(name));
        YhdistaDOSkortisto();
    }

    QStringList rows(const QString& fields) const { return databaseRows(kanta, "SELECT " + fields + " FROM Asiakkaat"); }

    QString kanta;
};

}  // namespace

TEST_F(DosAsiakkaat, SixLineCardsFillTheCustomerFieldsAndTheSixthLineItsColumns)
{
    const QString pitka = QString(300, u'n');
    import("asiakas.kto", {"ÄÖÅ Oy", "Lisä", "Katu 1", "00100 Helsinki", "09 1", "0123715",  //
                           pitka, "", "", "", "", "12",  //
                           "Kolmas", "", "", "", "", "7  x"});

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Yhdistä DOS-kortisto (Kelvio 6 tai 12-tietoinen)");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "asiakas 6-kortisto (*.kto)|*.kto|12-kortisto (*.kt2)|*.kt2||");
    EXPECT_EQ(rows("nimi, [Lisänimi], osoite, paikka, puhelin"),
              (QStringList{"ÄÖÅ Oy|Lisä|Katu 1|00100 Helsinki|09 1", QString(255, u'n') + "||||", "Kolmas||||"}));
    EXPECT_EQ(rows("numero, maksuehto, alennus"), (QStringList{"0123|7|15", "12  | |0", "7  x| |0"}));
    EXPECT_EQ(rows("Laskutusosoite, Toimitusosoite, koodirivi").value(0), "<null>|<null>|<null>");
    EXPECT_FALSE(prompts.busy());
}

TEST_F(DosAsiakkaat, AKt2AnywhereInThePathMeansTwelveLinesAndACardCutShortStopsTheImport)
{
    expectProblemReports();
    import("X.KT2", {"Eka", "", "", "", "", "0001", "Laskutus", "Toimitus", "Koodi", "10", "11", "12",  //
                     "Toka", "", ""});

    EXPECT_EQ(rows("nimi, Laskutusosoite, Toimitusosoite, koodirivi"), QStringList{"Eka|Laskutus|Toimitus|Koodi"});
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSasiakaskortisto"));

    // Cancelling the dialog is no error; another kind of register takes nothing.
    YhdistaDOSkortisto();
    gKortistoLaji = "myyjä";
    import("toinen.kto", {"Kolmas", "", "", "", "", ""});
    EXPECT_EQ(rows("nimi"), QStringList{"Eka"});
    EXPECT_EQ(prompts.problems.size(), 1);
}
