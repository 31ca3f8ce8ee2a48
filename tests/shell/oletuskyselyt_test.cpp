/*
 * Checks how se_OletusKyselyt writes and updates the numbered query files of a company,
 * sqlkysely1.oma and on. Each test puts the company folder into some state, runs the function and
 * compares the files by their bytes or by the query they hold. The starting states are an empty
 * folder, files of an earlier run with one removed, and files with older or edited query texts.
 * The default dates follow the current year, so the fixture fixes the clock, and a test that wants
 * another year must set it before it runs the function.
 */
#include "support/testenv.h"

#include "core/asetukset.h"
#include "platform/vb/datetime.h"
#include "shell/oletuskyselyt.h"

#include <QDir>
#include <QFile>

namespace {

class OletusKyselyt : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        // Only the year matters to the expected texts: 2025 gives the dates 1.1.2025 and
        // 31.12.2025.
        vb::setClock([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 0)); });
    }
    void TearDown() override
    {
        // The clock is set through a free function, not held by the fixture, so the fixed time has
        // to be taken out here or it could reach a later test in the same process.
        vb::setClock({});
        TestEnv::TearDown();
    }
    // The folder name must agree with the company that openCompany() opens when it gets no name.
    QString file(int n) const { return rootPath(QStringLiteral("testi/sqlkysely%1.oma").arg(n)); }
    QString query(int n) const { return fe_LueAsetus(file(n), {}, QStringLiteral("txtKysely")); }
};

// Shared by two tests, because a newly written file 5 and an updated old one must end with the
// same text. The parentheses matter: AND binds tighter than OR in SQL, so without them the date
// limits would apply to the last alternative only. The account %3 stands twice, once for each side
// of the posting.
const QString currentQuery5 = QStringLiteral(
    "SELECT Ostolaskut.Tositenumero, Ostolaskut.[Laskun pvm], Tiliöintirivit.[kirjanp kp], Tiliöintirivit.Selite, "
    "Tiliöintirivit.Debet, Tiliöintirivit.Kredit, Tiliöintirivit.Summa FROM Ostolaskut INNER JOIN Tiliöintirivit ON "
    "Ostolaskut.Laskuntunniste = Tiliöintirivit.Laskuntunniste WHERE (Ostolaskut.Tila = '1' OR Ostolaskut.Tila = '2' "
    "OR "
    "Ostolaskut.Tila = '3') AND (Tiliöintirivit.Debet = '%3' OR Tiliöintirivit.Kredit = '%3') AND "
    "CDate(Ostolaskut.[Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2')");

}  // namespace

TEST_F(OletusKyselyt, NewCompanyGetsSixFilesWithTheirTwelveLines)
{
    se_OletusKyselyt();

    // The whole file is compared, so the order of the lines, the CR LF ends, the two spaces after
    // "cboKysely =" and the missing space after an empty value's "=" are all fixed. toLatin1()
    // turns each ä into the single byte the file holds.
    const QByteArray expected1 =
        QStringLiteral(
            "optTallenna = False\r\n"
            "optSijoita = False\r\n"
            "optSailyta = True\r\n"
            "txtOtsikko = Ostot myyjiltä\r\n"
            "txtVastaus(2) =\r\n"
            "txtVastaus(1) = 31.12.2025\r\n"
            "txtKysymys(2) =\r\n"
            "txtKysymys(1) = Loppupäivä\r\n"
            "txtKysely = SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM Ostolaskut WHERE "
            "(Tila = '1' OR Tila = '2' OR Tila = '3') AND CDate([Laskun pvm]) BETWEEN DateValue('%1') AND "
            "DateValue('%2') "
            "GROUP BY [Myyjän nro] ORDER BY Max([Myyjän nimi])\r\n"
            "cboKysely =  1 - Ostot myyjiltä\r\n"
            "txtVastaus(0) = 1.1.2025\r\n"
            "txtKysymys(0) = Alkupäivä\r\n")
            .toLatin1();
    EXPECT_EQ(readBytes(file(1)), expected1);

    const QByteArray file5 = readBytes(file(5));
    EXPECT_TRUE(file5.contains(QStringLiteral("txtVastaus(2) = 4000\r\n").toLatin1()));
    EXPECT_TRUE(file5.contains(QStringLiteral("txtKysymys(2) = Kp-tili\r\n").toLatin1()));
    EXPECT_TRUE(file5.contains(QStringLiteral("cboKysely =  5 - Ostolaskupäiväkirja yhdetä tilistä\r\n").toLatin1()));
    EXPECT_EQ(query(5), currentQuery5);

    const QByteArray file6 = readBytes(file(6));
    // The narrow literals are UTF-8 in this source, so they go through QString to reach the
    // one-byte form of the file.
    for (const char* line : {"txtVastaus(1) = 20\r\n", "txtKysymys(1) = Tositenumeroon\r\n", "txtVastaus(0) = 1\r\n",
                             "txtKysymys(0) = Tositenumerosta\r\n", "txtOtsikko = Ostolaskut tositenumeroväliltä\r\n"})
        EXPECT_TRUE(file6.contains(QString::fromUtf8(line).toLatin1())) << line;
    EXPECT_EQ(query(6),
              QStringLiteral("SELECT Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], "
                             "Summa, Eräpäivä FROM Ostolaskut WHERE (Ostolaskut.Tila = '1' OR Ostolaskut.Tila = '2' "
                             "OR Ostolaskut.Tila = '3') AND Val('' & [Tositenumero]) BETWEEN %1 AND %2 "
                             "ORDER BY Val('' & [Tositenumero])"));
    // One search over three lines joined by CR LF also proves that they follow each other directly
    // in this order.
    EXPECT_TRUE(readBytes(file(2)).contains(QStringLiteral("txtVastaus(2) = 1001\r\ntxtVastaus(1) = 31.12.2025\r\n"
                                                           "txtKysymys(2) = Myyjänumero\r\n")
                                                .toLatin1()));
}

TEST_F(OletusKyselyt, SecondRunChangesNothingAndAMissingFileIsWrittenAnew)
{
    se_OletusKyselyt();
    const QByteArray before = readBytes(file(2));
    // The clock moves to the next year between the runs, so a file written by the second run can
    // be told from one left alone by its dates.
    vb::setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(9, 0)); });
    QFile::remove(file(3));

    se_OletusKyselyt();

    // File 2 was written with 2025 dates; had the second run written it again, it would now say
    // 2026.
    EXPECT_EQ(readBytes(file(2)), before) << "files of an earlier year keep their dates";
    EXPECT_TRUE(readBytes(file(3)).contains("txtVastaus(0) = 1.1.2026\r\n"));
}

// All files are prepared first and one run handles them together. A query equal to a known earlier
// text is replaced by the current one, while any other text stays.
TEST_F(OletusKyselyt, EarlierQueryTextsAreBroughtUpToDateAndEditedOnesKept)
{
    const QString join = QStringLiteral(
        "FROM Ostolaskut INNER JOIN Tiliöintirivit ON Ostolaskut.Laskuntunniste = Tiliöintirivit.Laskuntunniste "
        "WHERE ");
    // The pieces are joined with + because the queries contain %1 to %3 themselves, which
    // QString::arg() would take for its own places.
    const QString dates = QStringLiteral("CDate(Ostolaskut.[Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2')");
    struct Case {
        int n;
        QString earlier;
        QString current;  // empty: the file stays as it was
    };
    // The earlier text of query 3 ends in a stray ¿ that belongs to the match and is gone from the
    // current text. The earlier query 5 looked at the debit side only. Query 2 holds a text of the
    // user's own, so its current text is left empty.
    const QList<Case> cases{
        {1,
         QStringLiteral("SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM Ostolaskut WHERE "
                        "CDate([Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2') GROUP BY [Myyjän nro] "
                        "ORDER BY Max([Myyjän nimi])"),
         QStringLiteral("SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM Ostolaskut WHERE "
                        "(Tila = '1' OR Tila = '2' OR Tila = '3') AND CDate([Laskun pvm]) BETWEEN DateValue('%1') AND "
                        "DateValue('%2') GROUP BY [Myyjän nro] ORDER BY Max([Myyjän nimi])")},
        {3,
         QStringLiteral("SELECT Ostolaskut.[Myyjän nimi] AS Myyjä, Ostolaskut.[Laskun pvm] AS Päivämäärä, "
                        "Tiliöintirivit.Summa AS [Tilille kirjattu] ")
             + join + QStringLiteral("Tiliöintirivit.Debet = '%3' AND ") + dates
             + QStringLiteral(" ORDER BY Ostolaskut.[Laskun pvm]¿"),
         QStringLiteral("SELECT Ostolaskut.[Myyjän nimi] AS Myyjä, Ostolaskut.[Laskun pvm] AS Päivämäärä, "
                        "Tiliöintirivit.Summa AS [Tilille kirjattu] ")
             + join
             + QStringLiteral("(Ostolaskut.Tila = '1' OR Ostolaskut.Tila = '2' OR Ostolaskut.Tila = '3') AND "
                              "Tiliöintirivit.Debet = '%3' AND ")
             + dates + QStringLiteral(" ORDER BY Ostolaskut.[Laskun pvm]")},
        {5,
         QStringLiteral("SELECT Ostolaskut.Tositenumero, Ostolaskut.[Laskun pvm], Tiliöintirivit.[kirjanp kp], "
                        "Tiliöintirivit.Selite, Tiliöintirivit.Debet, Tiliöintirivit.Kredit, Tiliöintirivit.Summa ")
             + join + QStringLiteral("Tiliöintirivit.Debet = '%3' AND ") + dates,
         currentQuery5},
        {6,
         QStringLiteral(
             "SELECT Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], Summa, "
             "Eräpäivä FROM Ostolaskut WHERE Val([Tositenumero]) BETWEEN %1 AND %2 ORDER BY Val([Tositenumero])"),
         QStringLiteral("SELECT Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], Summa, "
                        "Eräpäivä FROM Ostolaskut WHERE (Ostolaskut.Tila = '1' OR Ostolaskut.Tila = '2' OR "
                        "Ostolaskut.Tila = '3') AND Val('' & [Tositenumero]) BETWEEN %1 AND %2 ORDER BY "
                        "Val('' & [Tositenumero])")},
        {2, QStringLiteral("SELECT * FROM Ostolaskut WHERE [Myyjän nro] = '%3'"), {}},
    };
    for (const Case& c : cases) {
        // The title and the cboKysely line are deliberately not the defaults, so a file written
        // anew as a whole would show up in the comparison.
        writeBytes(file(c.n),
                   (QStringLiteral("txtOtsikko = oma\r\ntxtKysely = ") + c.earlier
                    + QStringLiteral("\r\ncboKysely =  oma\r\n"))
                       .toLatin1());
    }

    se_OletusKyselyt();

    for (const Case& c : cases) {
        const QString expected = c.current.isEmpty() ? c.earlier : c.current;
        // Everything but the query must come back byte for byte: an update replaces the value of
        // txtKysely and leaves the lines around it.
        EXPECT_EQ(
            readBytes(file(c.n)),
            (QStringLiteral("txtOtsikko = oma\r\ntxtKysely = ") + expected + QStringLiteral("\r\ncboKysely =  oma\r\n"))
                .toLatin1())
            << "query " << c.n;
    }
}
