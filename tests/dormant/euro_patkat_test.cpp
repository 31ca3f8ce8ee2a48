/*
 * Checks the routines that print a recordset as one piece of a page: plain rows, meter readings
 * and a ruled grid. A test builds a table, sets up a job at a chosen height, prints through a
 * Patkat wrapper and reads the recorded texts and lines back. The starting height steers the
 * layout, since a piece at height 0 brings the page header and a lower one does not. Pieces share
 * the printer's position, which stays on the last printed row, so a second piece needs it moved
 * down first. The job stays open after a piece, so looping tests end it before the next case.
 */
#include "dormant/euro_paperille.h"

#include "dormant/paperille_fixture.h"

#include <QSet>

namespace {

using namespace paperille;

// Row steps as multiples of the line height: rivi for plain rows and for a grid that starts a
// page, ruudukonRivi for a grid lower down.
const double rivi = 1.1 * korkeus;
const double ruudukonRivi = 1.3 * korkeus;

class Patkat : public Paperille {
protected:
    // The lists are taken by value because the printing routines want strings they can change;
    // whatever they write there ends with the wrapper.
    void ilmanSummaa(jet::Recordset& rs, QString leveydet, QString muodot, bool ensimmainenKokonaan = false)
    {
        dormant::se_RsPaperillePatkaIlmanSummaa(rs, QStringLiteral("Pätkä"), QString(), QString(),
                                                QStringLiteral("Nimi;Summa;Kolmas"), leveydet, muodot, QString(), 0,
                                                QString(), ensimmainenKokonaan);
    }
    void lukema(jet::Recordset& rs, QString leveydet, QString muodot)
    {
        dormant::se_RsPaperillePatkaLukema(rs, QStringLiteral("Lukemat"), QString(), QString(),
                                           QStringLiteral("Nimi;Summa;Kolmas"), leveydet, muodot, QString(), 0,
                                           QString());
    }
    // Passes four titles even when a test shows fewer columns. The last argument is the heading
    // that a second page must carry. The default-widths test bypasses this wrapper, as it has to
    // read the filled-in lists.
    void ruudukko(jet::Recordset& rs, QString leveydet, QString muodot)
    {
        dormant::se_RsPaperillePatkaIsTod(rs, QStringLiteral("Ruudukko"), QString(), QString(),
                                          QStringLiteral("Nimi;Summa;Kolmas;Neljäs"), leveydet, muodot, 0, 0,
                                          QString(), QStringLiteral("Jatkoa"));
    }
    // Matches whole texts, so a cell cut to its column width does not count as the full text.
    static int maara(const RecordedPage& sivu, const QString& teksti) { return sivu.texts().count(teksti); }
    static QList<RecordedOp> pystyviivat(const RecordedPage& sivu)
    {
        QList<RecordedOp> pystyt;
        // Vertical means equal x and different y; the second condition keeps out lines of no
        // length. Drawing order is kept, so callers can take the first entry as the first rule
        // drawn.
        for (const RecordedOp& v : sivu.lines())
            if (lahella(v.x, v.x2) && !lahella(v.y, v.y2)) pystyt.append(v);
        return pystyt;
    }
};

// ---- pieces ----

TEST_F(Patkat, OnlyAPieceThatStartsAPageHasThePageHeader)
{
    // Meter readings repeat the column titles in a piece lower on the page, plain rows do not.
    // This is the number of extra title lines expected from the second piece.
    const struct {
        bool lukema;
        int otsikkorivejaAlempana;
    } tapaukset[] = {{false, 0}, {true, 1}};
    auto eka = taulu(QStringLiteral("Nimi TEXT(20), Summa DOUBLE"), {"'a', 1", "'b', 2"});
    auto toka = taulu(QStringLiteral("Nimi TEXT(20), Summa DOUBLE"), {"'x', 3"});
    for (const auto& t : tapaukset) {
        print::Printer& p = omaTyo(0);
        const auto tulosta = [&](jet::Recordset& rs) {
            t.lukema ? lukema(rs, QStringLiteral("3;3"), QStringLiteral("v;0.00"))
                     : ilmanSummaa(rs, QStringLiteral("3;3"), QStringLiteral("v;0.00"));
        };
        tulosta(*eka);
        EXPECT_EQ(maara(sivu(), QStringLiteral("Testiyhtiö Oy")), 1);
        EXPECT_TRUE(sivu().findText(QStringLiteral("Tulostettu "), true).has_value());
        // Without this move the second piece would start on the last row of the first, because a
        // piece does not step past its last row.
        const double alku = p.currentY() + 2;
        p.setCurrentY(alku);
        tulosta(*toka);
        EXPECT_EQ(maara(sivu(), QStringLiteral("Testiyhtiö Oy")), 1) << t.lukema;
        EXPECT_EQ(maara(sivu(), QStringLiteral("Nimi")), 1 + t.otsikkorivejaAlempana) << t.lukema;
        // Under a column-title line the row stands below its two rules.
        const double riviY = t.lukema ? alku + 0.1 + 0.2 * korkeus + rivi + 0.2 * korkeus : alku;
        EXPECT_NEAR(op(sivu(), QStringLiteral("x")).y, riviY, tarkkuus) << t.lukema;
        EXPECT_NEAR(p.currentY(), riviY, tarkkuus) << t.lukema;
        // The piece neither ends the job nor prints a page footer; both are left to the caller.
        EXPECT_EQ(tyo().end, RecordedJob::Open);
        EXPECT_FALSE(sivu().findText(QStringLiteral("Sivu 1")).has_value());
        p.endDoc();
    }
}

TEST_F(Patkat, PieceLeavesThePositionAtItsLastRow)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(20)"), {"'a'", "'b'", "'c'"});
    print::Printer& p = omaTyo(5);
    ilmanSummaa(*rs, QStringLiteral("3"), QStringLiteral("v"));
    EXPECT_NEAR(op(sivu(), QStringLiteral("a")).y, 5, tarkkuus);
    EXPECT_NEAR(p.currentY(), op(sivu(), QStringLiteral("c")).y, tarkkuus);
    // Three rows make two steps: the position is the top of the last row, not the free line below
    // it.
    EXPECT_NEAR(p.currentY(), 5 + 2 * rivi, tarkkuus);
}

TEST_F(Patkat, GroupRowsPrintTheirLastColumnBoldWhenItIsShown)
{
    const struct {
        const char* leveydet;
        QStringList lihavat;
    } tapaukset[] = {{"2;2;2", {QStringLiteral("5")}}, {"2;2;0", {}}};
    // Only the upper-case EROTUS makes a group row, so 5 is bold while 6 and 7 are not. With the
    // last column at width 0 there is nothing to embolden, and the other cells of the row must not
    // turn bold instead.
    auto rs = taulu(QStringLiteral("Ryhma TEXT(10), Nimi TEXT(10), Summa LONG"),
                    {"'EROTUS', 'x', 5", "'erotus', 'y', 6", "'muu', 'z', 7"});
    for (const auto& t : tapaukset) {
        omaTyo(5);
        ilmanSummaa(*rs, QString::fromLatin1(t.leveydet), QStringLiteral("v;v;0"));
        QStringList lihavat;
        for (const RecordedOp& o : sivu().ops)
            if (o.kind == RecordedOp::Text && o.font.bold) lihavat.append(o.text);
        EXPECT_EQ(lihavat, t.lihavat) << t.leveydet;
        EXPECT_TRUE(sivu().findText(QStringLiteral("y")).has_value());
        print::current().endDoc();
    }
}

TEST_F(Patkat, FirstRowRunsOverItsColumnsOnlyWhenAsked)
{
    const QString otsikko = QStringLiteral("Pitkä väliotsikko koko leveydelle");
    // Two identical rows show that the option touches the first one only: when it is on, one title
    // is whole and one is cut; when it is off, both are cut.
    auto rs = taulu(QStringLiteral("Nimi TEXT(40), Summa DOUBLE"), toista("'" + otsikko + "', 1", 2));
    for (const bool kokonaan : {true, false}) {
        omaTyo(5);
        ilmanSummaa(*rs, QStringLiteral("2;2"), QStringLiteral("v;0.00"), kokonaan);
        // 2 cm hold eleven characters.
        EXPECT_EQ(maara(sivu(), otsikko), kokonaan ? 1 : 0);
        EXPECT_EQ(maara(sivu(), otsikko.left(11)), kokonaan ? 1 : 2);
        print::current().endDoc();
    }
}

TEST_F(Patkat, MeterReadingsDropTheMeterPrefixOfTextCellsAndTwoDecimalColumnsAlignRight)
{
    auto rs = taulu(QStringLiteral("Mittari TEXT(30), Lukema TEXT(30), Summa DOUBLE"),
                    {"'Mittari_001Vesijohto', 'Mittari_002', 1.5"});
    print::Printer& p = omaTyo(0);
    // The text cell loses its first eleven characters, Mittari_001, and starts at the left margin
    // of 1.5 cm. Each column takes its width plus a 0.1 cm gap, so the second ends at 1.5 + 4.1 +
    // 3 = 8.6 cm.
    lukema(*rs, QStringLiteral("4;3;3"), QStringLiteral("v;0.00;2"));
    EXPECT_NEAR(op(sivu(), QStringLiteral("Vesijohto")).x, 1.5, tarkkuus);
    // A cell under a number format keeps the prefix.
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("Mittari_002"))), 1.5 + 4.1 + 3, tarkkuus);
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("1,50"))), 1.5 + 4.1 + 3.1 + 3, tarkkuus);
    // The title of a "2" column stays at its left edge in both headers.
    EXPECT_NEAR(op(sivu(), QStringLiteral("Kolmas")).x, 1.5 + 4.1 + 3.1, tarkkuus);
    // The second print stands lower and so takes the other header path; the title has to land at
    // the same x, 8.7 cm, in both.
    p.setCurrentY(p.currentY() + 2);
    lukema(*rs, QStringLiteral("4;3;3"), QStringLiteral("v;0.00;2"));
    QList<double> kolmannet;
    for (const RecordedOp& o : sivu().ops)
        if (o.text == QStringLiteral("Kolmas")) kolmannet.append(o.x);
    ASSERT_EQ(kolmannet.size(), 2);
    EXPECT_NEAR(kolmannet[1], 1.5 + 4.1 + 3.1, tarkkuus);
    p.endDoc();

    omaTyo(5);
    // The same data and formats through the plain piece: dropping the prefix belongs to the meter
    // readings alone.
    ilmanSummaa(*rs, QStringLiteral("4;3;3"), QStringLiteral("v;0.00;2"));
    EXPECT_TRUE(sivu().findText(QStringLiteral("Mittari_001Vesijohto")).has_value());
}

TEST_F(Patkat, EmptyPieceSaysSoUnderTheReportTitle)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(20)"), {});
    omaTyo(5);
    lukema(*rs, QString(), QString());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ei tulostettavia rivejä."));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Lukemat"));
    // Setting up the job records nothing by itself, and the empty piece must stop before it draws,
    // or a job would appear here.
    EXPECT_TRUE(printers.jobs.isEmpty());
}

// ---- the grid ----

TEST_F(Patkat, GridRulesStandBetweenTheColumnsAndUnderEveryRow)
{
    const char* leveydet[] = {"3;4;2", "3;4;0;2"};  // a hidden column gets no rule and no room
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE, Kolmas TEXT(10), Neljas TEXT(10)"),
                    toista(QStringLiteral("'a', 1.5, 'c', 'c'"), 3));
    for (const char* leveys : leveydet) {
        print::Printer& p = omaTyo(5);
        ruudukko(*rs, QString::fromLatin1(leveys), QStringLiteral("v;0.00;v;v"));
        // Rounded to whole numbers so that tiny differences between doubles do not make separate
        // set entries.
        QSet<int> xt;  // in hundredths of a centimetre
        const QList<RecordedOp> pystyt = pystyviivat(sivu());
        for (const RecordedOp& v : pystyt) xt.insert(qRound(v.x * 100));
        // Each column takes its width plus 0.2 cm from the left edge at 1 cm: 1 + 3.2 = 4.2, + 4.2
        // = 8.4, + 2.2 = 10.6. Both width lists must give the same rules.
        EXPECT_EQ(xt, (QSet<int>{100, 420, 840, 1060})) << leveys;
        ASSERT_FALSE(pystyt.isEmpty());
        EXPECT_NEAR(pystyt[0].y, 5.1, tarkkuus) << leveys;
        const QList<RecordedOp> katkot = viivat(sivu(), print::vbDash);
        ASSERT_EQ(katkot.size(), 3) << leveys;
        for (const RecordedOp& v : katkot) EXPECT_TRUE(lahella(v.x, 1) && lahella(v.x2, 10.6)) << leveys;
        // The closing rule, solid, where the vertical rules end.
        const RecordedOp sulku = viivat(sivu()).last();
        EXPECT_TRUE(lahella(sulku.x, 1) && lahella(sulku.x2, 10.6) && lahella(sulku.y, pystyt[0].y2)) << leveys;
        // The last row gets its dashed rule as well as the solid one, at the same height.
        EXPECT_NEAR(sulku.y, katkot.last().y, tarkkuus) << leveys;
        // Cells stand 0.1 cm inside their rules; rows of a piece lower on the page 1.3 lines apart.
        QList<RecordedOp> solut;
        for (const RecordedOp& o : sivu().ops)
            if (o.text == QStringLiteral("a")) solut.append(o);
        ASSERT_EQ(solut.size(), 3);
        EXPECT_NEAR(solut[0].x, 1.1, tarkkuus);
        // The number column starts at 4.2 + 0.1 and is 4 cm wide, so right-aligned text ends at
        // 8.3 cm, 0.1 cm short of the rule at 8.4.
        EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("1,50"))), 8.3, tarkkuus);
        EXPECT_NEAR(solut[1].y - solut[0].y, ruudukonRivi, tarkkuus);
        EXPECT_NEAR(p.currentY(), solut[2].y, tarkkuus);
        p.endDoc();
    }
}

TEST_F(Patkat, GridAtTheTopOfAPageHasThePageHeaderAndCloserRows)
{
    gYrityksenNimi = QStringLiteral("Ruutu Oy");
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {"'a', 1", "'b', 2"});
    print::Printer& p = omaTyo(0);
    ruudukko(*rs, QStringLiteral("3;3"), QStringLiteral("v;0.00"));
    const RecordedOp otsikko = op(sivu(), QStringLiteral("Ruudukko"));
    EXPECT_NEAR(otsikko.y, 1, tarkkuus);
    EXPECT_TRUE(otsikko.font.bold);
    EXPECT_TRUE(op(sivu(), QStringLiteral("Ruutu Oy")).font.bold);
    EXPECT_TRUE(sivu().findText(QStringLiteral("Y-tunnus "), true).has_value());
    EXPECT_NEAR(op(sivu(), QStringLiteral("b")).y - op(sivu(), QStringLiteral("a")).y, rivi, tarkkuus);
    // The vertical rules begin at the rule above the column titles, not in the title block.
    const RecordedOp ylaviiva = viivat(sivu()).first();
    // Two columns of 3 cm with 0.2 cm added to each make 6.4 cm from the left edge at 1 cm.
    EXPECT_NEAR(ylaviiva.x2, 1 + 6.4, tarkkuus);
    EXPECT_NEAR(pystyviivat(sivu()).first().y, ylaviiva.y, tarkkuus);
    EXPECT_LT(op(sivu(), QStringLiteral("Ruutu Oy")).y, ylaviiva.y);

    p.setCurrentY(p.currentY() + 2);
    auto toinen = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {"'c', 1", "'d', 2"});
    ruudukko(*toinen, QStringLiteral("3;3"), QStringLiteral("v;0.00"));
    // The lower grid repeats the column titles but not the report title, and its rows go back to
    // the wider step.
    EXPECT_EQ(maara(sivu(), QStringLiteral("Ruudukko")), 1);
    EXPECT_EQ(maara(sivu(), QStringLiteral("Nimi")), 2);
    EXPECT_NEAR(op(sivu(), QStringLiteral("d")).y - op(sivu(), QStringLiteral("c")).y, ruudukonRivi, tarkkuus);
}

TEST_F(Patkat, GridGoesOnOverAPageWithJatkuuAndTheContinuationHeading)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), numeroidut(QStringLiteral("'n%1', %1"), 60));
    omaTyo(5);
    ruudukko(*rs, QStringLiteral("3;3"), QStringLiteral("v;0.00"));
    ASSERT_EQ(tyo().pages.size(), 2);
    const RecordedPage& eka = sivu(0);
    const RecordedPage& toka = sivu(1);
    const RecordedOp jatkuu = op(eka, QStringLiteral("jatkuu..."));
    EXPECT_NEAR(jatkuu.x, 2, tarkkuus);
    // The word must be the last text on the page: a row printed after it would stand below the
    // closing rule.
    EXPECT_EQ(eka.texts().last(), QStringLiteral("jatkuu..."));
    EXPECT_NEAR(viivat(eka).last().y, jatkuu.y - 0.05, tarkkuus);
    EXPECT_FALSE(eka.findText(QStringLiteral("Sivu 1")).has_value());

    const RecordedOp otsikko = op(toka, QStringLiteral("Jatkoa"));
    EXPECT_TRUE(lahella(otsikko.x, 1) && lahella(otsikko.y, 1));
    const RecordedOp numero = op(toka, QStringLiteral("Sivu 2"));
    EXPECT_NEAR(oikeaReuna(numero), 19, tarkkuus);
    EXPECT_NEAR(numero.y, 1, tarkkuus);
    const RecordedOp poikki = toka.lines().first();
    // The heading and page number share the line at 1 cm, and the rule under them crosses the
    // whole sheet, not just the grid. The vertical rules start another line height and 0.1 cm
    // further down.
    EXPECT_TRUE(lahella(poikki.x, 0) && lahella(poikki.x2, sivunLeveys) && lahella(poikki.y, 1 + korkeus));
    EXPECT_NEAR(pystyviivat(toka).first().y, 1 + 2 * korkeus + 0.1, tarkkuus);
    EXPECT_TRUE(toka.findText(QStringLiteral("Nimi")).has_value());
    EXPECT_FALSE(toka.findText(QStringLiteral("jatkuu...")).has_value());
    // One hit for the first row on page one plus one for the last row on page two; with the check
    // below, nothing follows the last row.
    EXPECT_EQ(eka.texts().count(QStringLiteral("n1")) + toka.texts().count(QStringLiteral("n60")), 2);
    EXPECT_EQ(toka.texts().last(), QStringLiteral("60,00"));
}

TEST_F(Patkat, NoContinuationIsBegunAfterTheLastRow)
{
    auto yksi = taulu(QStringLiteral("Nimi TEXT(10)"), {"'n1'"});
    omaTyo(5);
    ruudukko(*yksi, QStringLiteral("3"), QStringLiteral("v"));
    // Measured from a one-row grid, so the row count below follows the real height of the title
    // lines.
    const double ensimmainenY = op(sivu(), QStringLiteral("n1")).y;
    print::current().endDoc();
    // The fewest rows after which the page is full.
    const double raja = sivunKorkeus - 1.5 - korkeus;
    // Rows stand at ensimmainenY plus whole steps, and the last one that fits starts at or above
    // raja. If 10.4 steps fit, floor gives 10, and with the row at step 0 that is 11 rows.
    const int riveja = int(std::floor((raja - ensimmainenY) / ruudukonRivi)) + 1;
    // With exactly riveja rows the page fills just as the data ends, so no second page may begin;
    // one row more must bring the continuation.
    for (const int n : {riveja, riveja + 1}) {
        auto rs = taulu(QStringLiteral("Nimi TEXT(10)"), numeroidut(QStringLiteral("'n%1'"), n));
        omaTyo(5);
        ruudukko(*rs, QStringLiteral("3"), QStringLiteral("v"));
        EXPECT_EQ(tyo().pages.size(), n == riveja ? 1 : 2) << n;
        EXPECT_EQ(tyo().texts().contains(QStringLiteral("jatkuu...")), n != riveja) << n;
        print::current().endDoc();
    }
}

TEST_F(Patkat, GridDefaultWidthsShareTheWidthOfThePagesOrientation)
{
    const struct {
        int suunta;
        const char* leveydet;
    } tapaukset[] = {{print::vbPRORPortrait, "5,80;5,80;5,80;"}, {print::vbPRORLandscape, "8,30;8,30;8,30;"}};
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE, Pvm DATETIME"), {"'a', 1, #2/1/2024#"});
    for (const auto& t : tapaukset) {
        print::current().setOrientation(t.suunta);
        omaTyo(5);
        // Declared inside the loop so that each orientation starts without lists; the routine
        // fills them in through its arguments. Widths kept from the first pass would hide the
        // second calculation.
        QString leveydet;
        QString muodot;
        dormant::se_RsPaperillePatkaIsTod(*rs, QString(), QString(), QString(), QString(), leveydet, muodot, 0, 0,
                                          QString(), QString());
        // (18 or 25.5 cm - 3 x 0.2) / 3
        EXPECT_EQ(leveydet, QString::fromLatin1(t.leveydet));
        EXPECT_EQ(muodot, QStringLiteral("v;0.00;v;"));
        print::current().endDoc();
    }
}

TEST_F(Patkat, GridWhoseTitlesEndTooLowStartsOnTheNextPage)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10)"), {"'a'", "'b'"});
    omaTyo(26.5);
    ruudukko(*rs, QStringLiteral("3"), QStringLiteral("v"));
    ASSERT_EQ(tyo().pages.size(), 2);
    // Page one may hold no vertical rules and no rows. The grid starts over at the top of page
    // two, 0.1 cm down just as it does below any other starting height, with its column titles.
    EXPECT_TRUE(pystyviivat(sivu(0)).isEmpty());
    EXPECT_FALSE(sivu(0).findText(QStringLiteral("a")).has_value());
    EXPECT_NEAR(pystyviivat(sivu(1)).first().y, 0.1, tarkkuus);
    EXPECT_TRUE(sivu(1).findText(QStringLiteral("Nimi")).has_value());
    EXPECT_TRUE(sivu(1).findText(QStringLiteral("b")).has_value());
}

}  // namespace
