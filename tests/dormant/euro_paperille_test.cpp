/*
 * Checks the routines that print recordsets as tables, page headers and totals, by looking at what
 * a recording printer was told to draw. A test makes a table, calls a printer and then examines
 * the texts, rules and positions of the recorded pages in centimetres. Some printers start and end
 * a job of their own; others draw into a job the test has opened with omaTyo() and must end
 * itself. Expected positions build on a left margin of 1.5 and a gap of 0.1 after each column. The
 * last tests make the recordset or the printer fail and check the report and the state of the job.
 */
#include "dormant/euro_paperille.h"

#include "common/euro.h"

#include "dormant/paperille_fixture.h"

#include <functional>

namespace {

using namespace paperille;

const double rivi = 1.1 * korkeus;  // one line step
const double printRivi = 1.1 * 2 * merkki;  // se_Print's step: the width of "dq"

// Gathers the tests of the table printers and gives them a short call for the basic one.
class Perus : public Paperille {
protected:
    // The width and format lists are taken by value, because the printer wants variables it can
    // write to and most tests pass literals. A list with fewer than three closing lines also
    // works, as value() gives an empty string for a missing entry.
    void tulosta(jet::Recordset& rs, const QString& otsikot, QString leveydet, QString muodot,
                 const QStringList& loppurivit = {QString(), QString(), QString()}, bool eiYritysta = false)
    {
        dormant::se_RsPaperillePerus(rs, QStringLiteral("Perusluettelo"), QString(), QString(), loppurivit.value(0),
                                     loppurivit.value(1), loppurivit.value(2), otsikot, leveydet, muodot, QString(), 0,
                                     QString(), eiYritysta);
    }
};

// ---- the basic table printer ----

TEST_F(Perus, EmptyRecordsetPrintsAndSaysNothing)
{
    auto rs = taulu(QStringLiteral("A TEXT(10)"), {});
    // No job is started and no message shown, unlike the group list printer, which tells the user
    // about an empty recordset.
    tulosta(*rs, {}, {}, {});
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Perus, HiddenColumnTakesNoRoomInRowsOrTotals)
{
    auto rs = taulu(QStringLiteral("A TEXT(10), B TEXT(10), C TEXT(10), D DOUBLE"),
                    {"'a1', 'b1', 'c1', 7", "'a2', 'b2', 'c2', 8"});
    // Width 0 hides B together with its title and its gap. C therefore starts at 1.5 + 2 + 0.1 =
    // 3.6, and D ends at 3.6 + 3.1 + 2 = 8.7, where both its cells and the total 7 + 8 = 15 must
    // end.
    tulosta(*rs, QStringLiteral("Aa;Bb;Cc;Dd"), QStringLiteral("2;0;3;2"), QStringLiteral("v;v;v;0"));
    const QStringList tekstit = sivu().texts();
    EXPECT_FALSE(tekstit.contains(QStringLiteral("b1")) || tekstit.contains(QStringLiteral("Bb")));
    EXPECT_NEAR(op(sivu(), QStringLiteral("Cc")).x, 3.6, tarkkuus);
    EXPECT_NEAR(op(sivu(), QStringLiteral("c1")).x, 3.6, tarkkuus);
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("8"))), 3.6 + 3.1 + 2, tarkkuus);
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("15"))), 3.6 + 3.1 + 2, tarkkuus);
    EXPECT_EQ(tyo().end, RecordedJob::Ended);
}

TEST_F(Perus, EmptyListsAreFilledInAndGivenBack)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE, Pvm DATETIME, Lisa TEXT(10)"),
                    {"'eka', 1234.567, #2/1/2024#, 'x'"});
    // Left empty on purpose: the printer writes the widths and formats it has chosen back into
    // these variables.
    QString leveydet;
    QString muodot;
    dormant::se_RsPaperillePerusVakio(*rs, QStringLiteral("Oletukset"), QString(), QString(), QString(), leveydet,
                                      muodot, QString(), 0, QString());
    // (19.9 - 1.5 - 4 x 0.1) / 4 = 4.5 cm per field.
    EXPECT_EQ(leveydet, QStringLiteral("4,50;4,50;4,50;4,50;"));
    // The format follows the field type: two decimals for the double, "v" for text and for the
    // date.
    EXPECT_EQ(muodot, QStringLiteral("v;0.00;v;v;"));
    // The double stands right-aligned and totals; the date is left-aligned text.
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("Summa"))), 1.5 + 4.6 + 4.5, tarkkuus);
    // Twice, as the cell and as the total, which are equal when there is one row.
    EXPECT_EQ(sivu().texts().count(QStringLiteral("1234,57")), 2);
    // The SQL literal has the month first, so #2/1/2024# is the first of February and prints as
    // 1.2.2024.
    EXPECT_NEAR(op(sivu(), QStringLiteral("1.2.2024")).x, 1.5 + 2 * 4.6, tarkkuus);
}

TEST_F(Perus, PrintedAmountsTotalAsPrintedAndStoredValuesAsStored)
{
    // The value 1.004 tells the two ways of adding apart. Under "0.00" each cell prints 1,00 and
    // the total is 2,00, while adding the stored values would give 2.008 and print 2,01. Under "."
    // the cells print 1,004 and the total is the exact 2.008.
    auto rs = taulu(QStringLiteral("A DOUBLE, B DOUBLE, C DOUBLE"), toista(QStringLiteral("1.004, 1.004, 0.5"), 2));
    tulosta(*rs, QStringLiteral("Pyöristetty;Tarkka;Muu"), QStringLiteral("3;3;3"), QStringLiteral("0.00;.;v"));
    const QStringList tekstit = sivu().texts();
    EXPECT_EQ(tekstit.count(QStringLiteral("1,00")), 2);
    EXPECT_EQ(tekstit.count(QStringLiteral("1,004")), 2);
    // Text codes print numbers in the plain form with a point.
    EXPECT_EQ(tekstit.count(QStringLiteral(".5")), 2);
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("2,00"))), 4.5, tarkkuus);
    // The plain number form has a decimal point and a leading blank, and the blank is part of the
    // text looked for. The right edge is 1.5 + 3.1 + 3 = 7.6.
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral(" 2.008"))), 7.6, tarkkuus);
}

TEST_F(Perus, WideNumbersStartAtTheColumnsLeftEdgeAndAreCut)
{
    auto rs = taulu(QStringLiteral("A DOUBLE"), {"123456789"});
    // Nine digits take 1.59 cm, about 0.177 each. Five need 0.88 cm and fit in the 1 cm column,
    // six would need 1.06.
    tulosta(*rs, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0"));
    // The cell and its total alike: 1.59 cm of text keeps what fits in 1 cm.
    QList<double> xt;
    for (const RecordedOp& teksti : sivu().ops)
        if (teksti.text == QStringLiteral("12345")) xt.append(teksti.x);
    // Has to stop the test when it fails, since the next lines read both elements.
    ASSERT_EQ(xt.size(), 2) << sivu().texts().join(u'|').toStdString();
    EXPECT_NEAR(xt[0], 1.5, tarkkuus);
    EXPECT_NEAR(xt[1], 1.5, tarkkuus);
}

TEST_F(Perus, MarksPrintAsEurosInAEuroCompany)
{
    auto rs = taulu(QStringLiteral("A TEXT(30)"), {"'12,50 mk alv 0'"});
    tulosta(*rs, QStringLiteral("Summa"), QStringLiteral("5"), QStringLiteral("v"));
    // In a euro company the mark and the "alv 0" after it give way to the euro sign, even inside
    // the text of a cell. The amount itself is not converted.
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("12,50 €")));
    // The currency is read at printing time, so the same recordset now prints its text unchanged.
    gRahayksikko = QStringLiteral("mk");
    tulosta(*rs, QStringLiteral("Summa"), QStringLiteral("5"), QStringLiteral("v"));
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("12,50 mk alv 0")));
}

TEST_F(Perus, TotalsThatDoNotFitUnderTheLastRowGoToANewPageWithoutARule)
{
    // A one-row print gives the height of the first row, from which the number of rows that fill a
    // page is worked out.
    auto yksi = taulu(QStringLiteral("A DOUBLE"), {"1"});
    tulosta(*yksi, QStringLiteral("Arvo"), QStringLiteral("3"), QStringLiteral("0"));
    const double ensimmainenY = op(sivu(), QStringLiteral("1")).y;
    // The most rows that fit: the last one ends within two line heights of the bottom margin.
    const double raja = sivunKorkeus - 2.5 - korkeus;
    // Rows stand one step, 1.1 line heights, apart, so the whole steps between the first row and
    // the limit give the row count.
    const int riveja = int(std::floor((raja - ensimmainenY) / rivi));
    // Rounding down only promises that the place after the last row is within 1.1 line heights of
    // the limit. The test needs it within one, so that the totals cannot fit; if the page measures
    // change, it stops here instead of testing another case.
    ASSERT_GT(ensimmainenY + riveja * rivi, raja - korkeus);

    auto taynna = taulu(QStringLiteral("A DOUBLE"), toista(QStringLiteral("1"), riveja));
    tulosta(*taynna, QStringLiteral("Arvo"), QStringLiteral("3"), QStringLiteral("0"));
    ASSERT_EQ(tyo().pages.size(), 2);
    EXPECT_EQ(sivu(0).texts().count(QStringLiteral("1")), riveja);
    // Page 1: the header's two rules and the footer's; page 2 the same and the totals at once.
    EXPECT_EQ(sivu(0).lines().size(), 3);
    EXPECT_EQ(sivu(1).lines().size(), 3);
    // Each row holds 1, so the total equals the number of rows. It stands where the first row of a
    // page would.
    EXPECT_NEAR(op(sivu(1), QString::number(riveja)).y, ensimmainenY, tarkkuus);
}

TEST_F(Perus, ClosingLinesFollowAnEmptyLine)
{
    auto rs = taulu(QStringLiteral("A DOUBLE"), {"2", "3"});
    // Only the middle closing line has text. The empty ones leave no text on the page, so "Loppu
    // kaksi" comes straight after the total 2 + 3 = 5.
    tulosta(*rs, QStringLiteral("Arvo"), QStringLiteral("3"), QStringLiteral("0"),
            {QString(), QStringLiteral("Loppu kaksi"), QString()});
    const QStringList tekstit = sivu().texts();
    const qsizetype summa = tekstit.indexOf(QStringLiteral("5"));
    // Without this stop a missing total would give index -1, and mid(0) below would compare the
    // whole page.
    ASSERT_GE(summa, 0);
    EXPECT_EQ(tekstit.mid(summa + 1), (QStringList{QStringLiteral("Loppu kaksi"), QStringLiteral("Sivu 1")}));
    EXPECT_NEAR(op(sivu(), QStringLiteral("Loppu kaksi")).y, op(sivu(), QStringLiteral("5")).y + printRivi, tarkkuus);

    // The entry with one closing line is the live printer's, count keyword included.
    dormant::se_RsPaperilleLoppurivilla(*rs, QStringLiteral("Lista"), QString(), QString(), QStringLiteral("Arvo"),
                                        QStringLiteral("3"), QStringLiteral("0"), QString(), 0, QString(),
                                        QStringLiteral("*qe*as"));
    // The keyword replaces the sum with a count: two rows print as "Yhteensä 2 kpl", not as 5.
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("Yhteensä 2 kpl")));
}

TEST_F(Perus, NoCompanyFlagLeavesTheCompanyOffEveryPage)
{
    // Sixty rows are enough for a second page, so the header that starts a new page is tested as
    // well as the first one.
    auto rs = taulu(QStringLiteral("A TEXT(10)"), toista(QStringLiteral("'rivi'"), 60));
    tulosta(*rs, {}, QStringLiteral("4"), {}, {QString(), QString(), QString()}, true);
    ASSERT_EQ(tyo().pages.size(), 2);
    for (const RecordedPage& s : tyo().pages) {
        EXPECT_TRUE(s.findText(QStringLiteral("Perusluettelo")).has_value());
        EXPECT_FALSE(s.findText(QStringLiteral("Testiyhtiö Oy")).has_value());
    }
    // The same print without the flag has the company on page 2, which shows that its absence
    // above comes from the flag.
    tulosta(*rs, {}, QStringLiteral("4"), {});
    EXPECT_TRUE(sivu(1).findText(QStringLiteral("Testiyhtiö Oy")).has_value());
}

// ---- separator rows and column spacing ----

TEST_F(Perus, ColumnsAfterRightAlignedOnesStandFurtherRight)
{
    // In each case the first column is 3 cm and the second a right-aligned 2 cm amount. The column
    // printed after it must stand 0.3 cm further right than widths and gaps alone would put it.
    const struct {
        const char* leveydet;
        const char* muodot;
        const char* viimeinen;  // the title of the last printed column
        bool oikealle;
    } tapaukset[] = {
        {"3;2;4", "v;0.00;v", "T3", false},
        {"3;2;0;4", "v;0.00;v;v", "T4", false},  // a hidden column between does not stop it
        {"3;2;2", "v;0.00;0.00", "T3", true},  // after two amounts the second moves as well
    };
    // All fields are text, so the alignment and the total come from the format "0.00" and not from
    // the field type: '5' prints as 5,00.
    auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(5), C TEXT(5), D TEXT(5)"), {"'a', '5', '6', '7'"});
    for (const auto& t : tapaukset) {
        QString leveydet = QString::fromLatin1(t.leveydet);
        QString muodot = QString::fromLatin1(t.muodot);
        dormant::se_RsPaperilleQnpEriPvk(*rs, QStringLiteral("Ryhmät"), QString(), QString(), QString(), QString(),
                                         QString(), QStringLiteral("T1;T2;T3;T4"), leveydet, muodot, QString(), 0,
                                         QString());
        const double x = 1.5 + 3.1 + 2.1 + 0.3;  // 7.0 cm
        // The amount column: its title, its cell and its total end at its right edge.
        EXPECT_NEAR(op(sivu(), QStringLiteral("T2")).x, 1.5 + 3.1 + 2 - 2 * merkki, tarkkuus) << t.leveydet;
        EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("5,00"))), 6.6, tarkkuus) << t.leveydet;
        const RecordedOp otsikko = op(sivu(), QString::fromLatin1(t.viimeinen));
        // Widths of the last printed column: 2 cm in the case with two amounts, whose right edge
        // is 7.0 + 2 = 9.0, and 4 cm in the others, which are measured at their left edge.
        const double leveys = t.oikealle ? 2 : 4;
        EXPECT_NEAR(t.oikealle ? oikeaReuna(otsikko) : otsikko.x, t.oikealle ? x + leveys : x, tarkkuus) << t.leveydet;
        // This local rivi hides the line step constant of the same name inside the loop. Three
        // cells are expected, because either the field without a width or the one with width 0 is
        // left out.
        const QList<RecordedOp> rivi = rivilla(sivu(), QStringLiteral("a"));
        ASSERT_EQ(rivi.size(), 3) << t.leveydet;
        EXPECT_NEAR(t.oikealle ? oikeaReuna(rivi[2]) : rivi[2].x, t.oikealle ? x + leveys : x, tarkkuus) << t.leveydet;
    }
}

TEST_F(Perus, SeparatorCellsDrawARuleInAShortRow)
{
    // The second row has the dashes in B and ordinary values around them, so both the rule and the
    // cells beside it can be checked.
    auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(20), C DOUBLE"),
                    {"'a', 'eka', 1", "'b', '----------', 2", "'c', 'kolmas', 3"});
    QString leveydet = QStringLiteral("3;4;2");
    QString muodot = QStringLiteral("v;v;0.00");
    dormant::se_RsPaperilleQnpEriPvk(*rs, QStringLiteral("Ryhmät"), QString(), QString(), QString(), QString(),
                                     QString(), QStringLiteral("A;B;C"), leveydet, muodot, QString(), 0, QString());
    const double y1 = op(sivu(), QStringLiteral("a")).y;
    const double y2 = op(sivu(), QStringLiteral("b")).y;
    // The separator row begins a normal line step below the row before it; only the step after it
    // is short.
    EXPECT_NEAR(y2, y1 + rivi, tarkkuus);
    EXPECT_FALSE(sivu().findText(QStringLiteral("----------"), true).has_value());
    EXPECT_TRUE(sivu().findText(QStringLiteral("2,00")).has_value());
    bool viivaLoytyi = false;
    // The rule spans its own column alone: from 1.5 + 3.1 = 4.6 to 4.6 + 4 = 8.6, at the height of
    // the row's other texts.
    for (const RecordedOp& viiva : sivu().lines())
        viivaLoytyi |= lahella(viiva.y, y2) && lahella(viiva.x, 4.6) && lahella(viiva.x2, 8.6);
    EXPECT_TRUE(viivaLoytyi);
    // After a separator the next row comes 0.2 line heights further down instead of 1.1.
    EXPECT_NEAR(op(sivu(), QStringLiteral("c")).y, y2 + 0.2 * korkeus, tarkkuus);
    // The amount beside the rule is printed and counted: 1 + 2 + 3 = 6.
    EXPECT_TRUE(sivu().findText(QStringLiteral("6,00")).has_value());
}

TEST_F(Perus, EmptyGroupListSaysSoUnlessAskedNotTo)
{
    auto rs = taulu(QStringLiteral("A TEXT(10)"), {});
    QString leveydet;
    QString muodot;
    // Both calls find no rows, but only the one without the flag may speak, so exactly one message
    // is expected after the loop.
    for (const bool eiIlmoitusta : {false, true})
        dormant::se_RsPaperilleQnpEriPvk(*rs, QStringLiteral("Ryhmät"), {}, {}, {}, {}, {}, {}, leveydet, muodot, {},
                                         0, {}, eiIlmoitusta);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ei tulostettavia rivejä."));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tulostus ruudulle"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbInformation);
    EXPECT_TRUE(printers.jobs.isEmpty());
}

// ---- page header variants ----

TEST_F(Perus, CornerLinesNeedExactlyTrueAndLeaveThePositionAlone)
{
    // The setting is compared letter for letter: "true" and "1" count as no.
    const struct {
        const char* arvo;
        bool tulostetaan;
    } tapaukset[] = {{"True", true}, {"true", false}, {"1", false}};
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("txtTulostuspaiva"), QStringLiteral("12.3.2025"));
    for (const auto& t : tapaukset) {
        asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("optKylla"), QString::fromLatin1(t.arvo));
        asetus(gJuurenPolku + QStringLiteral("tulraha.oma"), QStringLiteral("optKylla"), QString::fromLatin1(t.arvo));
        print::Printer& p = omaTyo(5);
        p.setCurrentX(3);
        p.printText(QStringLiteral("alku"));
        // The starting point is put at x = 3, y = 5 so that a routine which moves the position and
        // does not restore it is noticed below.
        p.setCurrentX(3);
        dormant::se_TulostaPvmJaRaha();
        EXPECT_NEAR(p.currentX(), 3, tarkkuus) << t.arvo;
        EXPECT_NEAR(p.currentY(), 5, tarkkuus) << t.arvo;
        // The text "alku" is there in every case; the date and the currency line make it three.
        EXPECT_EQ(sivu().texts().size(), t.tulostetaan ? 3 : 1) << t.arvo;
        if (!t.tulostetaan) {
            // The job must be ended here too, as the next round opens a new one.
            p.endDoc();
            continue;
        }
        const RecordedOp paiva = op(sivu(), QStringLiteral("Tulostettu 12.3.2025"));
        const RecordedOp raha = op(sivu(), QStringLiteral("Rahayksikkö = euro"));
        // Both lines end at 19 cm and stand at the top of the page, 1 cm down and one line height
        // below that, wherever the caller was printing.
        EXPECT_NEAR(oikeaReuna(paiva), 19, tarkkuus);
        EXPECT_NEAR(paiva.y, 1, tarkkuus);
        EXPECT_NEAR(oikeaReuna(raha), 19, tarkkuus);
        EXPECT_NEAR(raha.y, 1 + korkeus, tarkkuus);
        p.endDoc();
    }
    gRahayksikko = QStringLiteral("mk");
    // The loop left this setting at "1", which prints nothing, so it has to be switched on again
    // for the currency check.
    asetus(gJuurenPolku + QStringLiteral("tulraha.oma"), QStringLiteral("optKylla"), QStringLiteral("True"));
    omaTyo();
    dormant::se_TulostaPvmJaRaha();
    EXPECT_TRUE(sivu().findText(QStringLiteral("Rahayksikkö = mk")).has_value());
}

// The printer fails at the date line: the failure is told and the job stays open for the page.
TEST_F(Perus, CornerLinesThatFailAreToldAndTheJobGoesOn)
{
    // The last value lets one text through: "alku" is printed, and the date line after it fails.
    print::RecordingSystem katkeava{
        {RecordingPrinterSpec{QStringLiteral("Katkeava"), QSizeF(sivunLeveys, sivunKorkeus), 100, true, false, 2}}};
    expectProblemReports();
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("optKylla"), QStringLiteral("True"));
    print::Printer& p = omaTyo(5);
    p.printText(QStringLiteral("alku"));
    dormant::se_TulostaPvmJaRaha();
    odotaRaportti(8642, QStringLiteral("se_TulostaPvmJaRaha"));
    // Unlike a failing table printer, this routine does not cancel the job, so the caller can go
    // on and end it normally.
    EXPECT_TRUE(p.printing());
    p.endDoc();
    EXPECT_EQ(katkeava.lastJob().end, RecordedJob::Ended);
}

TEST_F(Perus, HeaderOnTheCurrentLineRightAlignsTwoDecimalTitlesAndKeepsMarks)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {"'a', 1"});
    // The job stands at the top of the page, and the title is expected at y = 0, so this header
    // starts where the caller is.
    omaTyo(0);
    QString leveydet;
    dormant::se_RsPaperilleOtsikkoPvmRaha(*rs, QStringLiteral("Ylhäällä"), QString(), QString(),
                                          QStringLiteral("Nimi;Summa mk"), leveydet, QStringLiteral("v;2"), QString(),
                                          0, QString());
    EXPECT_NEAR(op(sivu(), QStringLiteral("Ylhäällä")).y, 0, tarkkuus);
    // (19.9 - 1.5 - 2 x 0.1) / 2 = 9.1 cm each.
    EXPECT_EQ(leveydet, QStringLiteral("9,10;9,10;"));
    // Format "2" makes the title right-aligned, ending at 1.5 + 9.2 + 9.1 = 19.8. "mk" stays
    // although the company uses euros.
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("Summa mk"))), 1.5 + 9.2 + 9.1, tarkkuus);
    EXPECT_TRUE(sivu().findText(QStringLiteral("Testiyhtiö Oy")).has_value());

    // The live page header keeps the title of a "2" column at its left edge.
    se_RsPaperilleOtsikko(*rs, QStringLiteral("Elävä"), QString(), QString(), QStringLiteral("Nimi;Summa mk"),
                          QStringLiteral("9.1;9.1"), QStringLiteral("v;2"), QString(), 0, QString());
    // The same format and title give another result here: the left edge of the column, 1.5 + 9.2 =
    // 10.7, and the euro sign.
    EXPECT_NEAR(op(sivu(), QStringLiteral("Summa €")).x, 1.5 + 9.2, tarkkuus);
}

TEST_F(Perus, TitleBlockHasTheBareDateTheTitleAndARule)
{
    // The title block takes its date from the company directory, while the corner lines take
    // theirs from the root directory. It needs no optKylla setting and prints the date without the
    // word "Tulostettu".
    asetus(gYrityksenHakemisto + QStringLiteral("tulpvm.oma"), QStringLiteral("txtTulostuspaiva"),
           QStringLiteral("12.3.2025"));
    omaTyo(0);
    dormant::se_PaperilleOtsikko(QStringLiteral("Pelkkä otsikko"), QStringLiteral("Ala"), QString());
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("12.3.2025"))), 19, tarkkuus);
    // The title comes 1 cm down although the job stood at 0. The last, empty subtitle leaves no
    // text.
    EXPECT_NEAR(op(sivu(), QStringLiteral("Pelkkä otsikko")).y, 1, tarkkuus);
    EXPECT_EQ(sivu().texts(), (QStringList{QStringLiteral("12.3.2025"), QStringLiteral("Pelkkä otsikko"),
                                           QStringLiteral("Testiyhtiö Oy"), QStringLiteral("Ala")}));
    EXPECT_EQ(sivu().lines().size(), 1);
}

// ---- failures ----

// Every printer traps its own errors (a closed recordset here), ends the job and reports its place.
TEST_F(Perus, FailuresAreReportedUnderTheirPlaceAndRoutine)
{
    // Announces that the reports to come are expected. The recordset is closed before the calls,
    // which makes each printer fail on it.
    expectProblemReports();
    auto rs = taulu(QStringLiteral("A TEXT(10)"), {"'a'"});
    rs->close();
    QString l;
    QString m;
    const QString o;
    // The reported name is not always the name of the function called: se_RsPaperillePerus reports
    // as se_RsPaperille, and two header printers share se_RsPaperilleOtsikko. Place numbers are
    // shared as well, so a report needs both to be traced.
    const struct {
        int paikka;
        const char* rutiini;
        std::function<void()> kutsu;
    } tapaukset[] = {
        {2029, "se_RsPaperille", [&] { dormant::se_RsPaperillePerus(*rs, o, o, o, o, o, o, o, l, m, o, 0, o); }},
        {2029, "se_RsPaperilleQnpEriPvk",
         [&] { dormant::se_RsPaperilleQnpEriPvk(*rs, o, o, o, o, o, o, o, l, m, o, 0, o); }},
        {2031, "se_RsPaperilleOtsikko",
         [&] { dormant::se_RsPaperilleOtsikkoValistaen(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2031, "se_RsPaperilleOtsikko",
         [&] { dormant::se_RsPaperilleOtsikkoPvmRaha(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2046, "se_RsPaperilleEiEnddoc", [&] { dormant::se_RsPaperilleEiEnddoc(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2046, "se_RsPaperilleEiEnddocQek",
         [&] { dormant::se_RsPaperilleEiEnddocQek(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2047, "se_RsPaperilleOtsikkoEiEnddoc",
         [&] { dormant::se_RsPaperilleOtsikkoEiEnddoc(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2047, "se_RsPaperilleOtsikkoEiEnddocQek",
         [&] { dormant::se_RsPaperilleOtsikkoEiEnddocQek(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2045, "se_RsPaperillePatka",
         [&] { dormant::se_RsPaperillePatkaIlmanSummaa(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2045, "se_RsPaperillePatkaLukema",
         [&] { dormant::se_RsPaperillePatkaLukema(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2031, "se_RsPaperilleOtsikkoRivi",
         [&] { dormant::se_RsPaperilleOtsikkoRivi(*rs, o, o, o, o, l, m, o, 0, o); }},
        {2945, "se_RsPaperillePatkaIsTod",
         [&] { dormant::se_RsPaperillePatkaIsTod(*rs, o, o, o, o, l, m, 0, 0, o, o); }},
        {2931, "se_RsPaperilleOtsikkoIsTod",
         [&] { dormant::se_RsPaperilleOtsikkoIsTod(*rs, o, o, o, o, l, m, 0, 0, o, 9); }},
        {2931, "se_RsPaperilleOtsikkoRiviIsTod",
         [&] { dormant::se_RsPaperilleOtsikkoRiviIsTod(*rs, o, o, o, o, l, m, 0, 0, o, 9); }},
    };
    for (const auto& t : tapaukset) {
        // Old reports are removed so that the check sees the one made in this round.
        prompts.problems.clear();
        omaTyo(3);
        t.kutsu();
        odotaRaportti(t.paikka, QString::fromLatin1(t.rutiini));
        // The printers cancel the caller's job when they fail. The endDoc() after this closes it,
        // so that the next round starts with a new one.
        EXPECT_TRUE(print::current().cancelled()) << t.rutiini;
        print::current().endDoc();
    }

    // Drawing on a printer that cannot print: the corner lines, the title block and the dashed
    // rule report every error.
    print::RecordingSystem rikki{{RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false}}};
    // Without this setting the corner lines would have nothing to draw, and so no error to report.
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("optKylla"), QStringLiteral("True"));
    const struct {
        int paikka;
        const char* rutiini;
        std::function<void()> kutsu;
    } piirrot[] = {
        {8642, "se_TulostaPvmJaRaha", [] { dormant::se_TulostaPvmJaRaha(); }},
        {2031, "se_PaperilleOtsikko", [] { dormant::se_PaperilleOtsikko(QStringLiteral("x"), {}, {}); }},
        {2033, "PaperilleViiva", [] { EXPECT_FALSE(dormant::PaperilleKatkoviiva(1)); }},
    };
    for (const auto& t : piirrot) {
        prompts.problems.clear();
        t.kutsu();
        odotaRaportti(t.paikka, QString::fromLatin1(t.rutiini));
        print::current().endDoc();
    }
}

// A printer that fails in the middle of a job: the routine ends silently, the job is cancelled,
// and a printer inside the same job finds it cancelled and adds nothing.
TEST_F(Perus, PrinterFailureEndsSilentlyWithTheJobCancelled)
{
    // Fails at the first thing drawn, so that no text at all may be found in the jobs.
    print::RecordingSystem katkeava{
        {RecordingPrinterSpec{QStringLiteral("Katkeava"), QSizeF(sivunLeveys, sivunKorkeus), 100, true, false, 1}}};
    auto rs = taulu(QStringLiteral("A TEXT(10), B DOUBLE"), {"'a', 1", "'b', 2"});
    QString l;
    QString m;
    const QString o = QStringLiteral("Otsikko");
    const struct {
        // Decides how many jobs two calls leave behind: two when the routine starts its own each
        // time, one when both draw into the caller's.
        bool omaTyo;  // the printer starts a job of its own at every call
        std::function<void()> kutsu;
    } tapaukset[] = {
        {true, [&] { dormant::se_RsPaperillePerus(*rs, o, o, o, o, o, o, o, l, m, o, 0, o); }},
        {true, [&] { dormant::se_RsPaperilleQnpEriPvk(*rs, o, o, o, o, o, o, o, l, m, o, 0, o); }},
        {false, [&] { dormant::se_RsPaperilleEiEnddoc(*rs, o, o, o, o, l, m, o, 0, o); }},
        {false, [&] { dormant::se_RsPaperilleEiEnddocQek(*rs, o, o, o, o, l, m, o, 0, o); }},
        {false, [&] { dormant::se_RsPaperilleOtsikkoPvmRaha(*rs, o, o, o, o, l, m, o, 0, o); }},
        {false, [&] { dormant::se_RsPaperillePatkaIlmanSummaa(*rs, o, o, o, o, l, m, o, 0, o); }},
        {false, [&] { dormant::se_RsPaperillePatkaLukema(*rs, o, o, o, o, l, m, o, 0, o); }},
        {false, [&] { dormant::se_RsPaperillePatkaIsTod(*rs, o, o, o, o, l, m, 0, 0, o, o); }},
    };
    int n = 0;
    for (const auto& t : tapaukset) {
        ++n;
        // The count below is for this round alone, so the jobs of earlier rounds are dropped
        // first.
        katkeava.jobs.clear();
        omaTyo(0);
        t.kutsu();
        // The second call finds the job cancelled by the first. It must return without a report
        // and without adding a text.
        t.kutsu();
        // A failing printer leaves no problem report, whereas a closed recordset does. The number
        // n, counted from 1, tells which entry of the table went wrong.
        EXPECT_TRUE(prompts.problems.isEmpty()) << n;
        ASSERT_EQ(katkeava.jobs.size(), t.omaTyo ? 2 : 1) << n;
        for (const RecordedJob& j : katkeava.jobs) {
            // Killed means the job was cancelled and not ended, so a half-printed page does not
            // pass for a finished one.
            EXPECT_EQ(j.end, RecordedJob::Killed) << n;
            EXPECT_TRUE(j.texts().isEmpty()) << n;
        }
        print::current().endDoc();
    }
}

}  // namespace
