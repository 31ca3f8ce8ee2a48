/*
 * Prints through a recording printer system and checks what landed on the pages: which texts,
 * where in centimetres, in which font, and how the job ended. Most tests build a small table with
 * `taulu`, call one print routine, and read the newest output through `tyo` and `sivu`. Recorded
 * characters share one width, so an expected place can be computed from the text's length; one
 * test uses the PDF printer to cover real fonts. Settings, the currency unit and the margins are
 * shared state that the print routines read when they run, so a test sets them before the call.
 */
#include "common/euro.h"

#include "common/euro_internal.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/recording.h"
#include "platform/vb/error.h"
#include "support/barcode.h"
#include "support/modal.h"
#include "support/testenv.h"
#include "support/tulosteet.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

using namespace tulosteet;
constexpr double rivi = 1.1 * korkeus;  // one line step

class Paperi : public tulosteet::TulosteTesti {
protected:
    // The expected places rest on this page of 19.5 x 28.7 cm: text begins 1.5 cm from the left,
    // columns stand 0.1 cm apart, and the bottom margin begins at 28.7 - 2.5 = 26.2 cm.
    Paperi() : TulosteTesti(QSizeF(19.5, 28.7)) {}

    void tulosta(jet::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot)
    {
        se_RsPaperilleVakio(rs, QStringLiteral("Otsikko"), QString(), QString(), otsikot, leveydet, muodot, QString(),
                            0, QString());
    }
    static double x(const RecordedPage& sivu, const QString& teksti)
    {
        // A text that was not printed gives the x of an empty RecordedOp, so the comparison fails
        // with a number instead of the test reading an empty optional.
        return sivu.findText(teksti).value_or(RecordedOp{}).x;
    }
};

// ---- the recordset printer ----

TEST_F(Paperi, EmptyRecordsetPrintsNothingAndSaysSo)
{
    auto rs = taulu(QStringLiteral("A TEXT(10)"), {});
    tulosta(*rs, {}, {}, {});
    EXPECT_TRUE(printers.jobs.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ei tulostettavia rivejä."));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tulostus ruudulle"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbInformation);
    // With the last argument true the routine stays silent about the empty recordset: the message
    // count is still 1 after the second call.
    se_RsPaperilleVakio(*rs, {}, {}, {}, {}, {}, {}, {}, 0, {}, true);
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(Paperi, HiddenColumnsTakeNoRoom)
{
    auto rs = taulu(QStringLiteral("A TEXT(10), B TEXT(10), C TEXT(10), D TEXT(10)"), {"'a1', 'b1', 'c1', 'd1'"});
    // A width of 0 and a missing width both hide the column, title included, and the 0.1 cm gap
    // goes with it. D therefore starts at 1.5 + 1.5 + 0.1 = 3.1.
    tulosta(*rs, QStringLiteral("Aa;Bb;Cc;Dd"), QStringLiteral("1.5;0;;2"), {});
    const QStringList tekstit = sivu().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("a1")) && tekstit.contains(QStringLiteral("d1")));
    EXPECT_FALSE(tekstit.contains(QStringLiteral("b1")) || tekstit.contains(QStringLiteral("c1"))
                 || tekstit.contains(QStringLiteral("Bb")));
    EXPECT_NEAR(x(sivu(), QStringLiteral("d1")), 3.1, tarkkuus);
    EXPECT_NEAR(x(sivu(), QStringLiteral("Dd")), 3.1, tarkkuus);
    EXPECT_EQ(tyo().end, RecordedJob::Ended);
}

TEST_F(Paperi, EmptyListsGiveEqualWidthsFieldNamesAndNumberColumns)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE, Kpl LONG, Lisa TEXT(10)"),
                    {"'eka', 1234.567, 3, 'x'", "'toka', 0.004, 4, 'y'"});
    // With the three lists empty the routine falls back on equal widths, the field names as
    // titles, and a format chosen by field type.
    tulosta(*rs, {}, {}, {});
    // (19.5 - 1.5 - 4 x 0.1) / 4 = 4.40 per column.
    EXPECT_NEAR(x(sivu(), QStringLiteral("Nimi")), 1.5, tarkkuus);
    EXPECT_NEAR(x(sivu(), QStringLiteral("Kpl")), 1.5 + 2 * 4.5, tarkkuus);
    // A double prints with two decimals, right-aligned, and totals; other fields are left text.
    const double summanOikea = 1.5 + 4.5 + 4.4;
    // The second column starts at 1.5 + 4.5 = 6.0 and is 4.4 wide, so its right edge is 10.4.
    // Title and value both end there, which puts their starts 5 and 7 characters to the left.
    EXPECT_NEAR(x(sivu(), QStringLiteral("Summa")), summanOikea - 5 * merkki, tarkkuus);
    EXPECT_NEAR(x(sivu(), QStringLiteral("1234,57")), summanOikea - 7 * merkki, tarkkuus);
    EXPECT_NEAR(x(sivu(), QStringLiteral("3")), 1.5 + 2 * 4.5, tarkkuus);
    EXPECT_EQ(rivilla(sivu(), QStringLiteral("1234,57")).size(), 4);
    // The total of the printed cells 1234,57 and 0,00; the whole number column has none.
    const QStringList tekstit = sivu().texts();
    // The text occurs twice, once as the cell and once as the total. The LONG column would have
    // added up to 3 + 4 = 7, which must not appear.
    EXPECT_EQ(tekstit.count(QStringLiteral("1234,57")), 2) << tekstit.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(tekstit.contains(QStringLiteral("7")));
}

TEST_F(Paperi, FormatCodesMakeTheCellsAndTotals)
{
    // Each value is printed in three records, so a total tells whether it adds printed or stored
    // values. For "0.00", three cells of 1,01 make 3,03, where 3 x 1.005 = 3.015 would print 3,02.
    // For "0", 2.5 rounds up to 3 and the total is 9, not 7.5 rounded. With "0.00##" the cells
    // have four decimals, but their sum 3.7038 prints as 3,70. The total under "." keeps a decimal
    // point while its cells have a comma.
    const struct {
        const char* muoto;
        const char* arvo;
        QStringList solut;
        QString summa;  // empty: the column has no total
        bool oikealle;
    } tapaukset[] = {
        {"v", "1234.5", {"1234.5", "1234.5", "1234.5"}, {}, false},
        {"o", "1234.5", {"1234.5", "1234.5", "1234.5"}, {}, true},
        {"P", "1234.5", {"1234,5", "1234,5", "1234,5"}, {}, false},
        {"y", "0.04", {"0,0", "0,0", "0,0"}, {}, true},
        {"R", "1.005", {"1,01", "1,01", "1,01"}, {}, true},
        {"0", "2.5", {"3", "3", "3"}, "9", true},
        {"0.0", "0.04", {"0,0", "0,0", "0,0"}, "0,0", true},
        {"0.00", "1.005", {"1,01", "1,01", "1,01"}, "3,03", true},
        {"0.00##", "1.23456", {"1,2346", "1,2346", "1,2346"}, "3,70", true},
        {".", "0.004", {"0,004", "0,004", "0,004"}, "0.012", true},
    };
    int n = 0;
    for (const auto& t : tapaukset) {
        // `sivu` has to show this round's page, so the jobs of the round before are dropped.
        printers.jobs.clear();
        // The tables of earlier rounds stay in the database, hence a new name for each round.
        const QString nimi = QStringLiteral("T%1").arg(++n);
        auto rs = taulu(QStringLiteral("A DOUBLE"), toista(QString::fromLatin1(t.arvo), 3), nimi);
        tulosta(*rs, QStringLiteral("Arvo"), QStringLiteral("3"), QString::fromLatin1(t.muoto));
        QStringList tekstit = sivu().texts();
        const qsizetype otsikko = tekstit.indexOf(QStringLiteral("Arvo"));
        ASSERT_GE(otsikko, 0) << t.muoto;
        EXPECT_EQ(tekstit.mid(otsikko + 1, 3), t.solut) << t.muoto;
        // The texts come in printing order: title, three cells, then the total. A column without a
        // total goes straight on to the footer, so "Sivu 1" in that place proves that no total was
        // printed.
        EXPECT_EQ(tekstit.value(otsikko + 4), t.summa.isEmpty() ? QStringLiteral("Sivu 1") : t.summa) << t.muoto;
        const QString solu = t.solut[0];
        // A right-aligned cell ends at 1.5 + 3 = 4.5 and starts its own length before that; a
        // left-aligned one starts at the margin.
        const double odotettuX = t.oikealle ? 1.5 + 3 - solu.size() * merkki : 1.5;
        EXPECT_NEAR(x(sivu(), solu), odotettuX, tarkkuus) << t.muoto;
    }
}

TEST_F(Paperi, TitlesAlignLikeTheirValuesExceptFourDecimals)
{
    auto rs = taulu(QStringLiteral("A DOUBLE, B DOUBLE, C DOUBLE, D DOUBLE"), {"1, 2, 3, 4"});
    // "*" leaves the title blank, while an empty entry falls back on the field name, here "B". The
    // "0.00##" column is the exception in the test's name: its values are right-aligned, but its
    // title stands at the column's left edge.
    tulosta(*rs, QStringLiteral("*;;Cc;Dd"), QStringLiteral("2;2;2;2"), QStringLiteral("0.00;0.00;0.00##;V"));
    EXPECT_FALSE(sivu().texts().contains(QStringLiteral("*")));
    EXPECT_NEAR(x(sivu(), QStringLiteral("B")), 1.5 + 2.1 + 2 - merkki, tarkkuus);
    EXPECT_NEAR(x(sivu(), QStringLiteral("Cc")), 1.5 + 4.2, tarkkuus);
    EXPECT_NEAR(x(sivu(), QStringLiteral("Dd")), 1.5 + 6.3, tarkkuus);
}

TEST_F(Paperi, WideValuesAreCutFromTheLeftEdgeAndNullsPrintNothing)
{
    auto rs = taulu(QStringLiteral("A DOUBLE, B TEXT(20)"), {"123456789, NULL", "1, 'x'"});
    tulosta(*rs, QStringLiteral("A;B"), QStringLiteral("1;1"), QStringLiteral("0;v"));
    // "123456789" is 1.59 cm wide: it starts at the left edge and keeps what fits in 1 cm.
    const auto leikattu = sivu().findText(QStringLiteral("12345"));
    // A character is about 0.176 cm wide: five take 0.88 cm and six 1.06 cm, so "12345" is what
    // stays in a column of 1 cm.
    ASSERT_TRUE(leikattu.has_value()) << sivu().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(leikattu->x, 1.5, tarkkuus);
    // The null in column B leaves no text at all, not even an empty one, so the line holds a
    // single item.
    EXPECT_EQ(rivilla(sivu(), QStringLiteral("12345")).size(), 1);
    // The total stands whole, right-aligned to the column, however wide.
    EXPECT_NEAR(x(sivu(), QStringLiteral("123456790")), 1.5 + 1 - 9 * merkki, tarkkuus);
}

TEST_F(Paperi, MarksTurnIntoEurosUnlessTheCompanyKeepsMarks)
{
    // The conversion reaches titles and cell texts alike. In the cell it also drops the tax note:
    // "120 mk ALV 0" becomes "120 €".
    auto rs = taulu(QStringLiteral("A TEXT(20)"), {"'120 mk ALV 0'"});
    tulosta(*rs, QStringLiteral("Summa mk"), QStringLiteral("5"), QStringLiteral("v"));
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("Summa €")));
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("120 €")));
    // The unit is read at each print, so the same recordset now keeps both "mk" and the tax note.
    gRahayksikko = QStringLiteral("mk");
    printers.jobs.clear();
    tulosta(*rs, QStringLiteral("Summa mk"), QStringLiteral("5"), QStringLiteral("v"));
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("Summa mk")));
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("120 mk ALV 0")));
}

TEST_F(Paperi, HeaderCarriesDateBusinessIdTitleCompanyAndSubtitles)
{
    // The date and the business id come from the company's settings files at printing time, so
    // they are written before the first print and changed again between the two prints.
    se_IniKirjoita(gYrityksenHakemisto + QStringLiteral("tulpvm.oma"), {}, QStringLiteral("txtTulostuspaiva"),
                   QStringLiteral("12.3.2025"));
    se_IniKirjoita(gYrityksenHakemisto + QStringLiteral("perus.oma"), {}, QStringLiteral("txtLYtunnus"),
                   QStringLiteral("1234567-8"));
    // 130 records do not fit on one page, which lets the loop below check that the header is
    // repeated.
    auto rs = taulu(QStringLiteral("A TEXT(10)"), toista(QStringLiteral("'rivi'"), 130));
    se_RsPaperilleVakio(*rs, QStringLiteral("Myyjät"), QStringLiteral("Alaotsikko 2"), QString(), {},
                        QStringLiteral("4"), {}, {}, 0, {});
    ASSERT_GE(tyo().pages.size(), 2);
    for (const RecordedPage& s : tyo().pages) {
        const auto paiva = s.findText(QStringLiteral("Tulostettu 12.3.2025"));
        ASSERT_TRUE(paiva.has_value());
        // The date is right-aligned: its end, start plus length, stands at 19 cm, half a
        // centimetre inside the page. The business id follows one text height lower.
        EXPECT_NEAR(paiva->x + paiva->text.size() * merkki, 19, tarkkuus);
        EXPECT_NEAR(paiva->y, 0, tarkkuus);
        EXPECT_NEAR(s.findText(QStringLiteral("Y-tunnus 1234567-8")).value_or(RecordedOp{}).y, korkeus, tarkkuus);
        const auto otsikko = s.findText(QStringLiteral("Myyjät"));
        ASSERT_TRUE(otsikko.has_value());
        EXPECT_TRUE(otsikko->font.bold && otsikko->font.size == 14);
        EXPECT_NEAR(otsikko->y, 1, tarkkuus);
        EXPECT_TRUE(s.findText(QStringLiteral("Testiyhtiö Oy")).has_value());
        EXPECT_TRUE(s.findText(QStringLiteral("Alaotsikko 2")).has_value());
    }
    const auto sivu1 = sivu().findText(QStringLiteral("Sivu 1"));
    ASSERT_TRUE(sivu1.has_value());
    EXPECT_TRUE(sivu1->font.italic && sivu1->font.size == 14);
    // At size 14 a recorded character is 7 points wide, half the font size. "Sivu 1" has 6 of them
    // and is centred on the whole page width, not between the margins.
    EXPECT_NEAR(sivu1->x, (19.5 - 6 * 7 * cmPerPoint) / 2, tarkkuus);
    EXPECT_TRUE(sivu(1).findText(QStringLiteral("Sivu 2")).has_value());

    // In this header the one switch takes away both the date and the business id. The page corner,
    // tested further down, has a separate switch for the id.
    se_IniKirjoita(gYrityksenHakemisto + QStringLiteral("tulpvm.oma"), {}, QStringLiteral("chkTulostetaan"),
                   QStringLiteral("0"));
    printers.jobs.clear();
    tulosta(*rs, {}, QStringLiteral("4"), {});
    EXPECT_FALSE(sivu().findText(QStringLiteral("Tulostettu"), true).has_value());
    EXPECT_FALSE(sivu().findText(QStringLiteral("Y-tunnus"), true).has_value());
}

// Records run to the page break test; the rows of a page and the break point follow from the
// header's height and the line step.
TEST_F(Paperi, PageBreaksRepeatTheHeaderAndKeepTheTotalsWithTheirRule)
{
    // A print of one record measures where the first record stands under this header, so the count
    // below does not depend on the header's exact height.
    auto yksi = taulu(QStringLiteral("A DOUBLE"), {"1"}, QStringLiteral("Yksi"));
    tulosta(*yksi, QStringLiteral("Arvo"), QStringLiteral("3"), QStringLiteral("0"));
    const double ensimmainenY = sivu().findText(QStringLiteral("1"))->y;
    const double raja = 28.7 - 2.5 - korkeus;
    // After n records the y is the first record's y plus n line steps, and the page breaks once
    // that has passed the limit. This is the smallest such n; the 1e-9 makes an exact hit count as
    // not yet passed, so a quotient of exactly 40 gives 41.
    const int sivulle = int(std::ceil((raja - ensimmainenY) / rivi + 1e-9));

    // The break after the last record: the next page has the header, a rule and the totals.
    printers.jobs.clear();
    auto tasan = taulu(QStringLiteral("A DOUBLE"), toista(QStringLiteral("1"), sivulle), QStringLiteral("Tasan"));
    tulosta(*tasan, QStringLiteral("Arvo"), QStringLiteral("3"), QStringLiteral("0"));
    ASSERT_EQ(tyo().pages.size(), 2);
    // The first page must hold the whole recordset, so that nothing but the totals is left for the
    // second.
    EXPECT_EQ(sivu(0).texts().count(QStringLiteral("1")), sivulle);
    const RecordedPage& toinen = sivu(1);
    EXPECT_EQ(toinen.texts().count(QStringLiteral("1")), 0);
    EXPECT_TRUE(toinen.findText(QStringLiteral("Arvo")).has_value());
    // Each record is 1, so the total equals the number of records. It stands 0.2 text heights
    // below the place where a first record would have been.
    EXPECT_NEAR(toinen.findText(QString::number(sivulle)).value_or(RecordedOp{}).y, ensimmainenY + 0.2 * korkeus,
                tarkkuus);
    // Header rule, title rule, the rule under the (absent) last line, and the footer's rule.
    EXPECT_EQ(toinen.lines().size(), 4);
}

TEST_F(Paperi, PageCornerCarriesTheDateAndBusinessIdOnlyForItsProgramCode)
{
    const QString tulpvm = gYrityksenHakemisto + QStringLiteral("tulpvm.oma");
    se_IniKirjoita(tulpvm, {}, QStringLiteral("txtTulostuspaiva"), QStringLiteral("12.3.2025"));
    se_IniKirjoita(gYrityksenHakemisto + QStringLiteral("perus.oma"), {}, QStringLiteral("txtLYtunnus"),
                   QStringLiteral("1234567-8"));
    // An empty switch counts as on: the second case prints both texts. "0" turns off just its own
    // text, and with the code "QD" nothing is printed whatever the switches say.
    const struct {
        const char* ohjelma;
        const char* paivaPois;
        const char* tunnusPois;
        QStringList tekstit;
    } tapaukset[] = {
        {"QD", "", "", {}},
        {"QB", "", "", {QStringLiteral("12.3.2025"), QStringLiteral("1234567-8")}},
        {"QB", "0", "", {QStringLiteral("1234567-8")}},
        {"QB", "", "0", {QStringLiteral("12.3.2025")}},
    };
    for (const auto& t : tapaukset) {
        gQYProjekti = QString::fromLatin1(t.ohjelma);
        se_IniKirjoita(tulpvm, {}, QStringLiteral("chkTulostetaan"), QString::fromLatin1(t.paivaPois));
        se_IniKirjoita(tulpvm, {}, QStringLiteral("chkTulostetaanYtunnus"), QString::fromLatin1(t.tunnusPois));
        print::Printer& p = print::current();
        p.setScaleMode(print::vbCentimeters);
        // The corner is drawn in the middle of someone else's page, so the caller's y must be the
        // same afterwards. The text "alku" opens the page first and is skipped by mid(1) below.
        p.setCurrentY(0.5);
        p.printText(QStringLiteral("alku"));
        se_TulostaSivunYlakulma();
        EXPECT_NEAR(p.currentY(), 0.5, tarkkuus);
        EXPECT_EQ(sivu().texts().mid(1), t.tekstit) << t.ohjelma << t.paivaPois << t.tunnusPois;
        for (const QString& teksti : t.tekstit) {
            const RecordedOp kulma = sivu().findText(teksti).value_or(RecordedOp{});
            EXPECT_NEAR(kulma.x + teksti.size() * merkki, 19, tarkkuus);
        }
        // Each round closes its job, so the next case starts on a page without the texts of this
        // one.
        p.endDoc();
    }
}

// ---- the strip printer ----

TEST_F(Paperi, StripPrintsInsideTheCallersJobWithBoldDifferenceRows)
{
    auto rs = taulu(QStringLiteral("A TEXT(10), B DOUBLE"), {"'EROTUS', 5", "'muu', 7"});
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    // The strip starts at the caller's current y, not at the top of a page: its title is expected
    // at exactly 3 cm.
    p.setCurrentY(3);
    se_RsPaperillePatka(*rs, QStringLiteral("Päivä 1"), {}, {}, {}, QStringLiteral("3;3"), QStringLiteral("v;0.00##"),
                        {}, 0, {});
    // The routine leaves the job open for the caller, and the page gets no footer because the page
    // is not finished yet.
    EXPECT_EQ(tyo().end, RecordedJob::Open);
    EXPECT_FALSE(sivu().findText(QStringLiteral("Sivu 1")).has_value());
    EXPECT_EQ(sivu().findText(QStringLiteral("Päivä 1"))->font.size, 12);
    EXPECT_NEAR(sivu().findText(QStringLiteral("Päivä 1"))->y, 3, tarkkuus);
    // The word "EROTUS" in a record makes the number on its line bold; the word itself stays in
    // the normal weight, and so does the next record.
    EXPECT_TRUE(sivu().findText(QStringLiteral("5"))->font.bold);
    EXPECT_FALSE(sivu().findText(QStringLiteral("EROTUS"))->font.bold);
    EXPECT_FALSE(sivu().findText(QStringLiteral("7"))->font.bold);
    // "0.00##" is a text code here: left-aligned, no total.
    EXPECT_NEAR(x(sivu(), QStringLiteral("7")), 1.5 + 3.1, tarkkuus);
    EXPECT_EQ(sivu().texts().last(), QStringLiteral("7"));
    const double viimeinenY = sivu().findText(QStringLiteral("7"))->y;
    // The rule one line step under the last line, and two line steps below it for the next block.
    EXPECT_NEAR(p.currentY(), viimeinenY + 3 * rivi + 0.2 * korkeus, tarkkuus);
}

TEST_F(Paperi, StripTotalsThatDoNotFitGoUnderAFullHeader)
{
    auto rs = taulu(QStringLiteral("A DOUBLE"), {"1.5", "2"});
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    // The block's header and both records fit above the bottom margin; the totals do not.
    p.setCurrentY(23.4);
    se_RsPaperillePatka(*rs, QStringLiteral("Lohko"), {}, {}, QStringLiteral("Arvo"), QStringLiteral("3"),
                        QStringLiteral("0.0"), {}, 0, {});
    // The break closes the first page with its footer, "Sivu 1". The second page gets the full
    // header with company and date, though the strip began without one, and then the total 1.5 + 2
    // = 3,5 as its last text, with no footer yet.
    ASSERT_EQ(tyo().pages.size(), 2);
    EXPECT_TRUE(sivu(0).findText(QStringLiteral("2,0")).has_value());
    EXPECT_TRUE(sivu(0).findText(QStringLiteral("Sivu 1")).has_value());
    EXPECT_TRUE(sivu(1).findText(QStringLiteral("Testiyhtiö Oy")).has_value());
    EXPECT_TRUE(sivu(1).findText(QStringLiteral("Tulostettu "), true).has_value());
    EXPECT_EQ(sivu(1).texts().last(), QStringLiteral("3,5"));
}

// ---- the own-layout printer ----

TEST_F(Paperi, OwnLayoutTestPrintStopsAfterSeventeenRecords)
{
    QStringList rivit;
    for (int i = 1; i <= 50; ++i) rivit.append(QStringLiteral("%1, 'n%1'").arg(i));
    auto rs = taulu(QStringLiteral("Nro LONG, Nimi TEXT(10)"), rivit);
    // The field list decides the column order: Nimi is printed first although Nro is the table's
    // first field. The argument "testituloste" is what limits the print to 17 records; the total
    // then covers those records alone, 17 x 18 / 2 = 153.
    se_RsOmaPaperille(*rs, QStringLiteral("Oma"), {}, {}, QStringLiteral("Nimi;Nro"), QStringLiteral("Nimi;Nro"),
                      QStringLiteral("3;2"), QStringLiteral("v;0"), QStringLiteral("testituloste"), 0, {});
    const QStringList tekstit = tyo().texts();
    EXPECT_TRUE(tekstit.contains(QStringLiteral("n17")));
    EXPECT_FALSE(tekstit.contains(QStringLiteral("n18")));
    EXPECT_TRUE(tekstit.contains(QStringLiteral("153")));  // 1 + ... + 17
    EXPECT_EQ(tyo().end, RecordedJob::Ended);
    EXPECT_FALSE(tekstit.contains(QStringLiteral("Tulostettu "), Qt::CaseSensitive));
}

TEST_F(Paperi, OwnLayoutKeepsRoomForColumnsWithoutAFieldAndTitlesOnlyForFields)
{
    auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(5), C TEXT(5), D TEXT(5)"), {"'a', 'b', 'c', 'd'"});
    // Fields may repeat or be left out of the list: A and B appear twice here and column 3 has
    // none. An entry without a field still takes its width and its gap.
    se_RsOmaPaperille(*rs, QStringLiteral("Oma"), {}, {}, QStringLiteral("A;B;;D;A;B"),
                      QStringLiteral("T1;T2;T3;;T5;T6"), QStringLiteral("1;1;2;1;1;1"), {}, {}, 0, {});
    // Column 3 has no field: 2.1 cm of room before column 4.
    EXPECT_NEAR(x(sivu(), QStringLiteral("d")), 1.5 + 1.1 + 1.1 + 2.1, tarkkuus);
    // T3 stands above the column without a field. T5 is not printed, although the values of
    // columns 5 and 6 are, as the counts of "a" and "b" show.
    EXPECT_TRUE(sivu().findText(QStringLiteral("T3")).has_value());
    EXPECT_FALSE(sivu().findText(QStringLiteral("T5")).has_value());
    EXPECT_EQ(sivu().texts().count(QStringLiteral("a")), 2);
    EXPECT_EQ(sivu().texts().count(QStringLiteral("b")), 2);
}

TEST_F(Paperi, OwnLayoutReportsAFieldTheRecordsetLacks)
{
    expectProblemReports();
    auto rs = taulu(QStringLiteral("A TEXT(5)"), {"'a'"});
    se_RsOmaPaperille(*rs, QStringLiteral("Oma"), {}, {}, QStringLiteral("Puuttuu"), {}, QStringLiteral("2"), {}, {}, 0,
                      {});
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("se_RsOmaPaperille")));
    // The unknown field cancels the job, so no half-finished print is left open or sent.
    EXPECT_EQ(tyo().end, RecordedJob::Killed);
}

// ---- the journal printer ----

class Paivakirja : public Paperi {
protected:
    std::shared_ptr<jet::Recordset> paivakirja(const QStringList& rivit)
    {
        // Debet and Kredit are text fields because they hold account numbers or "****"; the amount
        // is in Summa. The table name is fixed, so a test that needs a second journal has to drop
        // the first one before calling this again.
        return taulu(
            QStringLiteral("Tositenumero LONG, Paivamaara TEXT (11), Tositelaji TEXT (8), Kustannuspaikka TEXT (8), "
                           "Laskunnumero TEXT (8), Selite1 TEXT (30), Selite2 TEXT (30), Debet TEXT (8), "
                           "Kredit TEXT (8), Summa DOUBLE, Tunniste TEXT(1)"),
            rivit, QStringLiteral("pvk01_laskupäiväkirja"));
    }
    // The value printed beside a summary label, its blanks left out, and where it ends.
    std::pair<QString, double> yhteenveto(const QString& selite) const
    {
        // The summary comes after the last record, so it is looked up on the last page of the job.
        const RecordedPage& s = tyo().pages.last();
        const auto rivi = rivilla(s, selite);
        // A label and its value are the two texts of one line. Anything else gives an empty pair,
        // which fails the caller's comparison instead of reading past the list.
        if (rivi.size() != 2) return {};
        return {QString(rivi[1].text).remove(QLatin1Char(' ')), rivi[1].x + rivi[1].text.size() * merkki};
    }
    // The zeros hide Selite2 and Tunniste. The nine visible columns take 17.1 cm and their gaps
    // 0.9, which together with the margin of 1.5 fills the 19.5 cm page.
    const QString leveydet = QStringLiteral("1.3;2.3;1.3;1.3;1.8;4.5;0;1.3;1.3;2;0");
};

TEST_F(Paivakirja, CountsEntriesVouchersAndTheAccountBalance)
{
    // A side marked "****" adds nothing to that side's sum. Debit counts the first two records,
    // 100 + 100 = 200; credit counts the last two, 100 + 1400 = 1500, printed as negative.
    auto rs = paivakirja({"5, '1.3.2025', 'OL', '', '101', 'a', '', '4000', '****', 100, ''",
                          "5, '1.3.2025', 'OL', '', '101', 'b', '', '4000', '2871', 100, ''",
                          "6, '2.3.2025', 'OL', '', '102', 'c', '', '****', '2871', 1400, ''"});
    se_RsPaperilleSuorPvk(-1, QStringLiteral("Ostolaskut yht."), QStringLiteral("2871"),
                          rootPath(QStringLiteral("testi.mdb")), QStringLiteral("pvk01_laskupäiväkirja"), *rs,
                          QStringLiteral("Ostolaskupäiväkirja"), {}, {}, {}, leveydet, {}, {}, 0, {});
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(yhteenveto(QStringLiteral("Debet yht.")).first, QStringLiteral("200,00"));
    EXPECT_EQ(yhteenveto(QStringLiteral("Kredit yht.")).first, QStringLiteral("-1500,00"));
    EXPECT_EQ(yhteenveto(QStringLiteral("Rivejä")).first, QStringLiteral("3kpl"));
    // Entries are counted by side: two debits and two credits make 4, from 3 records. Vouchers are
    // counted by number, so the two records of voucher 5 are one and the result is 2.
    EXPECT_EQ(yhteenveto(QStringLiteral("Vientejä")).first, QStringLiteral("4kpl"));
    EXPECT_EQ(yhteenveto(QStringLiteral("Tositteita")).first, QStringLiteral("2kpl"));
    // Account 2871 stands on the credit side of the last two records, which makes its balance
    // 1500. It is printed without the minus that the credit sum has.
    EXPECT_EQ(yhteenveto(QStringLiteral("Ostolaskut yht.")).first, QStringLiteral("1500,00"));
    EXPECT_NEAR(yhteenveto(QStringLiteral("Debet yht.")).second, 19.5 - 1, tarkkuus);
    EXPECT_NEAR(x(tyo().pages.last(), QStringLiteral("Vientejä")), 13.5, tarkkuus);
    EXPECT_FALSE(sivu().texts().contains(QStringLiteral("1600,00")));  // no column totals
    EXPECT_EQ(tyo().end, RecordedJob::Ended);
}

TEST_F(Paivakirja, HiddenAccountColumnsCountNothing)
{
    // The eighth width is 0 and hides Debet, so its account 4000 is left out of the sum and the
    // entry count. Credit is still visible and gives -100 and one entry.
    auto rs = paivakirja({"1, '', '', '', '', '', '', '4000', '2871', 100, ''"});
    se_RsPaperilleSuorPvkQe(*rs, QStringLiteral("ALV"), {}, {}, {}, QStringLiteral("1;1;1;1;1;1;1;0;1;2"), {}, {}, 0,
                            {});
    EXPECT_EQ(yhteenveto(QStringLiteral("Debet yht.")).first, QStringLiteral("0,00"));
    EXPECT_EQ(yhteenveto(QStringLiteral("Kredit yht.")).first, QStringLiteral("-100,00"));
    EXPECT_EQ(yhteenveto(QStringLiteral("Vientejä")).first, QStringLiteral("1kpl"));
    EXPECT_FALSE(tyo().texts().contains(QStringLiteral("Ostolaskut yht.")));
}

TEST_F(Paivakirja, WithoutWidthsTheColumnsShareThePageByWhatTheyPrint)
{
    // The VAT journal's fields, printed as the VAT journal prints them: no widths, field names as titles.
    const QString kentat = QStringLiteral(
        "Tositenumero TEXT(255), Paivamaara TEXT(255), Tositelaji TEXT(255), Kustannuspaikka TEXT(255), "
        "Laskunnumero TEXT(255), Selite TEXT(255), Selite2 TEXT(255), Debet TEXT(255), Kredit TEXT(255), "
        "Summa DOUBLE");
    // The record mixes narrow and wide needs: "Toimistotarvikkeet" takes 18 characters and the
    // title "Kustannuspaikka" 15, while Debet and Kredit need no more than 5 and 6.
    const QString rivi =
        QStringLiteral("'12', '1.3.2025', 'OL', '', '2025-0001', 'Toimistotarvikkeet', '', '4000', '****', 1400");
    // An even share is (19.5 - 1.5 - 10 x 0.1) / 10 = 1.70 cm: nine characters, "Laskunnum".
    constexpr double tasan = 1.7;
    // The room for so many characters, rounded up to a full hundredth of a centimetre: 12
    // characters are 2.117 cm and become 2.12.
    const auto leveys = [](int merkkeja) { return std::ceil(merkkeja * merkki * 100) / 100; };
    // A column's width: from its title to the next title, less the gap.
    const auto sarake = [&](const char* otsikko, const char* seuraava) {
        // This works for columns with left-aligned titles, and both titles must have been printed
        // whole to be found.
        return x(sivu(), QString::fromLatin1(seuraava)) - x(sivu(), QString::fromLatin1(otsikko)) - 0.1;
    };

    se_RsPaperilleSuorPvkQe(*taulu(kentat, {rivi}), QStringLiteral("ALV"), {}, {}, {}, {}, {}, {}, 0, {});
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("Laskunnumero")));
    EXPECT_TRUE(sivu().texts().contains(QStringLiteral("Tositenumero")));
    const double laskunnumero = x(sivu(), QStringLiteral("Laskunnumero"));
    // "Laskunnumero" gets room for its 12 characters, more than the even share, because Debet and
    // others give up what they do not need.
    EXPECT_NEAR(sarake("Laskunnumero", "Selite"), leveys(12), tarkkuus);
    EXPECT_NEAR(sarake("Debet", "Kredit"), leveys(5), tarkkuus);
    EXPECT_LT(leveys(5), tasan);
    // The two that need more than is left share it, and are cut.
    const double kustannuspaikka = laskunnumero - 0.1 - (x(sivu(), QStringLiteral("Tositelaji")) + leveys(10) + 0.1);
    // The column's own title is cut and cannot be searched for, so its width was derived from its
    // neighbours: from the end of Tositelaji, 10 characters wide, to the start of Laskunnumero,
    // less the gaps. The other eight columns leave about 4.8 cm, so the two get about 2.4 each,
    // too little for 15 or 18 characters.
    EXPECT_NEAR(kustannuspaikka, sarake("Selite", "Selite2"), 0.01);
    EXPECT_GT(kustannuspaikka, tasan);
    EXPECT_FALSE(sivu().texts().contains(QStringLiteral("Kustannuspaikka")));
    // The columns end where the even shares ended.
    EXPECT_NEAR(x(sivu(), QStringLiteral("Summa")) + 5 * merkki, 19.5 - 0.1, 0.05);

    // When every title and cell fits in an even share, the shares are even as before.
    printers.jobs.clear();
    // The longest text is now the date with 8 characters, and an even share holds 9. The title "*"
    // prints nothing, but its column keeps its share of the page.
    se_RsPaperilleSuorPvkQe(*taulu(kentat, {"'1', '1.3.2025', 'OL', '', '101', 'a', '', '4000', '****', 100"}),
                            QStringLiteral("ALV"), {}, {},
                            QStringLiteral("Nro;Pvm;Laji;Kp;Lasku;Selite;*;Debet;Kredit;Summa"), {}, {}, {}, 0, {});
    // Column n, counted from 0, starts n steps of 1.8 cm from the margin: Lasku at 8.7, Debet at
    // 14.1 and Kredit at 15.9.
    for (const auto& [otsikko, n] : {std::pair{"Lasku", 4}, {"Debet", 7}, {"Kredit", 8}})
        EXPECT_NEAR(x(sivu(), QString::fromLatin1(otsikko)), 1.5 + n * (tasan + 0.1), tarkkuus) << otsikko;
}

TEST_F(Paivakirja, SummaryNeedingMoreRoomThanLeftGoesToANewPage)
{
    const auto rivit = [](int maara) {
        QStringList r;
        for (int i = 0; i < maara; ++i)
            r.append(QStringLiteral("%1, '', '', '', '', '', '', '4000', '****', 1, ''").arg(i));
        return r;
    };
    auto yksi = paivakirja(rivit(1));
    // The single record has voucher number 0, a text that marks the first line and lets its y be
    // measured under this header.
    se_RsPaperilleSuorPvkQe(*yksi, QStringLiteral("ALV"), {}, {}, {}, leveydet, {}, {}, 0, {});
    const double ensimmainenY = sivu().findText(QStringLiteral("0")).value_or(RecordedOp{}).y;
    // With n records the y after the last one is the first record's y + n line steps.
    const int eiMahdu = int(std::floor((28.7 - 2.5 - 6 * korkeus - ensimmainenY) / rivi)) + 1;
    // The summary needs six text heights above the bottom margin. `eiMahdu` is the smallest number
    // of records that leaves less than that, so the pair tests both sides of the limit: one record
    // fewer fits on one page, this many makes two.
    for (const int maara : {eiMahdu - 1, eiMahdu}) {
        printers.jobs.clear();
        // The table's name is the same each time, and the CREATE would fail on the one still
        // there.
        kanta.execute(QStringLiteral("DROP TABLE [pvk01_laskupäiväkirja]"));
        auto rs = paivakirja(rivit(maara));
        se_RsPaperilleSuorPvkQe(*rs, QStringLiteral("ALV"), {}, {}, {}, leveydet, {}, {}, 0, {});
        ASSERT_EQ(tyo().pages.size(), maara == eiMahdu ? 2 : 1) << maara;
        EXPECT_TRUE(tyo().pages.last().findText(QStringLiteral("Tositteita")).has_value());
        EXPECT_TRUE(tyo().pages.last().findText(QStringLiteral("Testiyhtiö Oy")).has_value());
    }
}

TEST_F(Paivakirja, PreviewTellsWhetherToPrint)
{
    auto rs = paivakirja({"5, '1.3.2025', 'OL', '', '101', 'a', '', '4000', '****', 1234.5, 'x'"});
    for (const auto& [painike, peruttu] : {std::pair{"cmdPaperille", false}, {"cmdPoistu", true}}) {
        // The flag starts with the opposite of the expected value, so a preview that never sets it
        // fails in both rounds.
        gPeruttu = !peruttu;
        bool tunnisteNakyy = true;
        // The answer is arranged before the call because the preview is modal and does not return
        // until a button is clicked. `painike` is a structured binding, which a lambda cannot
        // capture by itself before C++20, hence the copy into `nappi`.
        modal::answer<QWidget>([&, nappi = painike](QWidget& ikkuna) {
            // Column 10, counted from 0, is Tunniste, the journal's last field. Its visibility is
            // read while the window is still open, and `tunnisteNakyy` starts as true so that a
            // skipped answer would fail.
            tunnisteNakyy = !ikkuna.findChild<QTableView*>(QStringLiteral("grdRuudulle"))->isColumnHidden(10);
            ikkuna.findChild<QPushButton*>(QString::fromLatin1(nappi))->click();
        });
        se_RsRuudullePvk(rs);
        EXPECT_EQ(gPeruttu, peruttu) << painike;
        EXPECT_FALSE(tunnisteNakyy);
    }
    auto tyhja = taulu(QStringLiteral("A TEXT(5)"), {}, QStringLiteral("Tyhja"));
    gPeruttu = false;
    // No answer is arranged here: an empty recordset must return with the message alone, and the
    // flag stays as it was.
    se_RsRuudullePvk(tyhja);
    EXPECT_FALSE(gPeruttu);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei tulostettavia rivejä.")});
}

// ---- the text-block printer ----

TEST_F(Paperi, TextBlockWrapsAtBlanksBehindTheLinesIndent)
{
    QString pitka;
    for (int i = 0; i < 30; ++i) pitka += QStringLiteral("sana%1 ").arg(i, 4, 10, QLatin1Char('0'));
    const QString sisennetty = QStringLiteral("  ") + pitka;
    // A word of 120 characters is about 25 cm wide and has no blank to break at. It is printed
    // whole past the margin, so the width check below leaves it out.
    const QString sana = QString(120, QLatin1Char('x'));
    se_TulostaTekstiRivitettyna(pitka + QStringLiteral("\r\n") + sisennetty + QStringLiteral("\r\nlyhyt   \r\n")
                                + sana);
    EXPECT_EQ(tyo().end, RecordedJob::Ended);
    // The line is 17 cm wide. At size 12 a character takes 6 points, about 0.21 cm, so 80
    // characters fit on a line.
    const double leveys = 19.5 - 1.5 - 1;
    const double merkki12 = 6 * cmPerPoint;
    QList<RecordedOp> rivit;
    // Lone blanks are recorded as texts too but are no lines of the block, so they are left out
    // before the lines are counted and measured.
    for (const RecordedOp& op : sivu().ops)
        if (op.kind == RecordedOp::Text && op.text != QStringLiteral(" ")) rivit.append(op);
    ASSERT_GT(rivit.size(), 5);
    QStringList palat;
    for (const RecordedOp& r : rivit) {
        EXPECT_NEAR(r.x, 1.5, tarkkuus);
        EXPECT_EQ(r.font.name, QStringLiteral("Times New Roman"));
        EXPECT_TRUE(r.opaque);
        if (r.text != sana) {
            EXPECT_LE(r.text.size() * merkki12, leveys + tarkkuus) << r.text.toStdString();
        }
        palat.append(r.text);
    }
    // Every piece of the indented line starts with its two blanks; words are never split.
    const qsizetype ensimmainenSisennetty = palat.indexOf(QRegularExpression(QStringLiteral("  sana0000.*")));
    // The search with a regular expression matches whole items, which is why the pattern ends in
    // ".*". An index above 0 proves that the unindented line was printed first.
    ASSERT_GT(ensimmainenSisennetty, 0);
    const qsizetype lyhyt = palat.indexOf(QStringLiteral("lyhyt"));
    for (qsizetype i = ensimmainenSisennetty; i < lyhyt; ++i)
        EXPECT_TRUE(palat[i].startsWith(QStringLiteral("  sana"))) << i;
    // The pieces of the first line, joined with single blanks, must give the text back: a break
    // takes the place of one blank and loses or repeats no word.
    EXPECT_EQ(palat.mid(0, ensimmainenSisennetty).join(QLatin1Char(' ')), pitka.trimmed());
    EXPECT_EQ(palat.last(), sana);
    EXPECT_NEAR(rivit[1].y - rivit[0].y, 1.2 * 14.4 * cmPerPoint, tarkkuus);
}

TEST_F(Paperi, TextBlockContinuesOnANewPageAtTheBottomMargin)
{
    QStringList rivit;
    for (int i = 0; i < 80; ++i) rivit.append(QStringLiteral("rivi %1").arg(i));
    se_TulostaTekstiRivitettyna(rivit.join(QStringLiteral("\r\n")));
    ASSERT_EQ(tyo().pages.size(), 2);
    for (const RecordedOp& op : sivu(0).ops) EXPECT_LT(op.y, 28.7 - 2.5);
    EXPECT_NEAR(sivu(1).ops.first().x, 1.5, tarkkuus);
    // The job records one text more than the 80 lines, so the count checks that no line was lost
    // or doubled at the page break.
    EXPECT_EQ(tyo().texts().count() - 1, 80);
}

// ---- Code 39 ----

TEST(Koodi39, PatternsHaveFourteenModulesPerSymbolEndingInAGap)
{
    // A start and a stop symbol are added to the text: 3 + 2 symbols of 14 modules make 70, and an
    // empty text still gives 28.
    EXPECT_EQ(fe_Koodi39Kuvio(QStringLiteral("123")).size(), 70);
    EXPECT_EQ(fe_Koodi39Kuvio(QString()).size(), 28);
    // A lower-case letter has no symbol; its 14 modules stay blank instead of being left out.
    EXPECT_EQ(fe_Koodi39Kuvio(QStringLiteral("a")).mid(14, 14), QString(14, QLatin1Char('0')));
    EXPECT_EQ(fe_Koodi39Kuvio(QString()).left(14), QStringLiteral("10010110110100"));
    const QString merkit = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    for (const QChar m : merkit) {
        // The first 14 modules are the start symbol, so the character's own symbol begins at 14.
        // It must open with a bar and end with a narrow bar and two blank modules, or it would run
        // into its neighbour.
        const QString symboli = fe_Koodi39Kuvio(QString(m)).mid(14, 14);
        EXPECT_TRUE(symboli.startsWith(QLatin1Char('1')) && symboli.endsWith(QStringLiteral("100")))
            << QString(m).toStdString();
    }
}

// The patterns read back as the text through an independent bar code reader.
TEST(Koodi39, EveryCharacterDecodesWithAStandardReader)
{
    // The reader is an outside program, so the test is skipped where it is not installed. The four
    // texts together cover the 43 characters of the test above.
    if (barcodeReader().isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) missing";
    for (const QString& teksti : {QStringLiteral("0123456789"), QStringLiteral("ABCDEFGHIJKLM"),
                                  QStringLiteral("NOPQRSTUVWXYZ"), QStringLiteral("-. $/+%")})
        EXPECT_EQ(decodeBarcode(fe_Koodi39Kuvio(teksti), QStringLiteral("code39")), teksti);
}

TEST_F(Paperi, BarCodeDrawsJoinedBarsAndTheCharactersUnderTheirSymbols)
{
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    // The places are whole inches, 1 and 2, since the symbol's measures below are in inches: a
    // module of 0.0092 and bars 0.4 high.
    p.setCurrentX(2.54);
    p.setCurrentY(5.08);
    se_TulostaViivakoodi39(QStringLiteral("123"));
    // The routine uses Arial for the characters but must hand the caller's scale mode and font
    // back.
    EXPECT_EQ(p.scaleMode(), print::vbCentimeters);
    EXPECT_EQ(p.fontName(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(p.fontTransparent());
    p.endDoc();

    constexpr double moduuli = 0.0092 * 2.54;
    QList<RecordedOp> palkit;
    QStringList merkit;
    for (const RecordedOp& op : sivu().ops) {
        if (op.kind == RecordedOp::Rect) palkit.append(op);
        if (op.kind == RecordedOp::Text) {
            merkit.append(op.text);
            EXPECT_EQ(op.font.name, QStringLiteral("Arial"));
            EXPECT_NEAR(op.y, 5.08 + 0.4 * 2.54, tarkkuus);
            // Text i, counted from 0, starts 4 modules into its own symbol of 14. The item has
            // already been appended here, so its index is size - 1; "2" is index 2 and starts at
            // module 32.
            EXPECT_NEAR(op.x, 2.54 + (14 * (merkit.size() - 1) + 4) * moduuli, tarkkuus);
        }
    }
    EXPECT_EQ(merkit, (QStringList{"*", "1", "2", "3", "*"}));
    // 5 symbols x 5 bars; a wide bar is one rectangle two modules wide.
    EXPECT_EQ(palkit.size(), 25);
    EXPECT_NEAR(palkit.first().x, 2.54, tarkkuus);
    EXPECT_NEAR(palkit.first().y2 - palkit.first().y, 0.4 * 2.54, tarkkuus);
    const double oikea =
        std::max_element(palkit.begin(), palkit.end(), [](auto& a, auto& b) { return a.x2 < b.x2; })->x2;
    // Five symbols take 70 modules, but the last two are the blank gap, so the rightmost bar ends
    // at 68.
    EXPECT_NEAR(oikea, 2.54 + 68 * moduuli, tarkkuus);
}

// ---- choosing a printer by name ----

// The columns' places follow their lists and the page margin from one print to the next.
TEST_F(Paperi, ColumnPlacesFollowTheListsAndTheMargin)
{
    const auto sentteina = [](const paperi::Sarakkeet& sarakkeet, int kentat) {
        QList<int> x;
        // Rounding to hundredths of a centimetre gives whole numbers that can be compared exactly.
        for (const paperi::Sarake& s : paperi::nakyvatSarakkeet(sarakkeet, kentat)) x << qRound(s.x * 100);
        return x;
    };
    // The hidden middle column takes neither width nor gap: the third starts at 1.5 + 2 + 0.1 =
    // 3.6. With a field count of 1 the rest of the lists is ignored.
    paperi::Sarakkeet sarakkeet{{}, QStringLiteral("2;0;3"), QStringLiteral("v;v;o")};
    EXPECT_EQ(sentteina(sarakkeet, 3), (QList<int>{150, 360}));
    EXPECT_EQ(sentteina(sarakkeet, 1), (QList<int>{150}));
    paperi::asetaMitat({.vasenReuna = 2});
    EXPECT_EQ(sentteina(sarakkeet, 3), (QList<int>{200, 410}));
    sarakkeet.leveydet = QStringLiteral("1;1;1");
    EXPECT_EQ(sentteina(sarakkeet, 3), (QList<int>{200, 310, 420}));
    sarakkeet.muodot = QStringLiteral("v;o;v");
    // The extra spacing applies where a right-aligned column is followed by a left-aligned one:
    // the third column moves from 4.2 to 4.7, while the second stays at 3.1.
    sarakkeet.valistys = 0.5;
    EXPECT_EQ(sentteina(sarakkeet, 3), (QList<int>{200, 310, 470}));
    // The margins are shared by later prints, so they are set back to their defaults before the
    // test ends.
    paperi::asetaMitat();
}

// Chosen records of a recordset print as the whole recordset would, in the order of their
// positions, each a line lower, the last one told as the last.
TEST_F(Paperi, ChosenRecordsPrintInTheOrderOfTheirPositions)
{
    auto rs = taulu(QStringLiteral("A TEXT(10), B DOUBLE"), {"'a1', 1.5", "'a2', 2", "'a3', 4.25"});
    const paperi::Sarakkeet sarakkeet{{}, QStringLiteral("2;2"), QStringLiteral("v;0.00")};
    // One sum for each column, owned by the caller, to which the printed cells are added. The text
    // column stays at 0 and the other becomes 4.25 + 1.5 = 5.75.
    QList<double> summat(2, 0.0);
    QList<bool> viimeiset;
    print::current().setScaleMode(print::vbCentimeters);
    print::current().setCurrentY(1);
    // Positions count from 0, so {2, 0} prints the third record and then the first. The callback
    // runs once for each printed record and hears true for the last one chosen, not for the last
    // of the recordset.
    paperi::tulostaRivit(*rs, {2, 0}, sarakkeet, {}, &summat, [&](bool viimeinen) { viimeiset << viimeinen; });
    ASSERT_EQ(sivu().texts(), (QStringList{"a3", "4,25", "a1", "1,50"}));
    EXPECT_NEAR(sivu().findText(QStringLiteral("a1"))->y, 1 + rivi, tarkkuus);
    EXPECT_EQ(summat, (QList<double>{0, 5.75}));
    EXPECT_EQ(viimeiset, (QList<bool>{false, true}));
}

TEST_F(Paperi, PrinterByNameIgnoresCaseAndAnEmptyNameReturnsToTheFirst)
{
    print::RecordingSystem kaksi(QStringList{QStringLiteral("Laser"), QStringLiteral("Vaaka A3")});
    se_ValitseTulostinNimella(QStringLiteral("vaaka a3"));
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Vaaka A3"));
    // Choosing a printer also sets it up for the print routines, in centimetres and with opaque
    // text.
    EXPECT_EQ(print::current().scaleMode(), print::vbCentimeters);
    EXPECT_FALSE(print::current().fontTransparent());
    // An unknown name changes nothing: the printer chosen before stays current.
    se_ValitseTulostinNimella(QStringLiteral("ei ole"));
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Vaaka A3"));
    se_ValitseTulostinNimella(QString());
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Laser"));
}

// A cell keeps the longest start of its text that fits, found in a few measurements however long
// the text (a memo of many thousand characters in a narrow column).
TEST_F(Paperi, ACellKeepsTheLongestStartThatFitsInAFewMeasurements)
{
    print::RecordingSystem laser;
    print::current().setScaleMode(print::vbCentimeters);
    print::current().setFontSize(10);
    const QString numerot = QStringLiteral("0123456789").repeated(2000);
    // Exactly six characters and a little slack, so that rounding does not push the sixth one out.
    const double leveys = 6 * merkki + tarkkuus;
    const struct {
        qsizetype merkkeja;
        qsizetype mahtuu;
    } tapaukset[] = {{5, 5}, {6, 6}, {7, 6}, {100, 6}, {20000, 6}};
    QStringList odotetut;
    for (const auto& t : tapaukset) {
        const qint64 ennen = laser.measured.texts;
        EXPECT_TRUE(se_TulostaSaraanMahtuen(numerot.left(t.merkkeja), leveys));
        // Halving a text of 20000 characters takes about 15 steps, while trying one character at a
        // time would take thousands when started from the wrong end. The counter is read before
        // and after to get the measurements of this cell alone.
        EXPECT_LE(laser.measured.texts - ennen, 16) << t.merkkeja;
        odotetut << numerot.left(t.mahtuu);
    }
    // Not even one character fits: nothing is printed.
    EXPECT_TRUE(se_TulostaSaraanMahtuen(numerot, merkki / 2));
    print::current().endDoc();
    QStringList painetut = laser.lastJob().texts();
    // Empty texts are taken out before the comparison, so the last call, where not one character
    // fits, has to leave nothing visible behind.
    painetut.removeAll(QString());
    EXPECT_EQ(painetut, odotetut);
}

// In a real font the characters differ in width, and the first guess from the text's average
// width falls short or goes too far: the cell still keeps the longest start that fits.
TEST_F(Paperi, ACellInARealFontKeepsTheLongestStartThatFits)
{
    // This leaves the recording printers, whose characters are equally wide, for the PDF printer
    // with its real font widths.
    print::setSystem(nullptr);
    ASSERT_TRUE(print::makeCurrent(print::pdfPrinterName()));
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    p.setFontSize(10);
    // The average width is too large for the narrow start of the first text and too small for the
    // wide start of the second, so the guess misses in both directions.
    for (const QString& teksti :
         {QStringLiteral("iiiiiiiiiiiiiiiiWWWWWWWWWWWW"), QStringLiteral("WWWWWWWWWWWWiiiiiiiiiiiiiiii"),
          QStringLiteral("Åke Öhman, Tavaraa ja palveluja 1234")}) {
        for (double leveys = 0.05; leveys < p.textWidth(teksti); leveys += 0.05) {
            // The reference result is found the slow way, by adding one character at a time until
            // the next one would be too wide. It is repeated for widths 0.05 cm apart, up to the
            // width of the whole text.
            qsizetype mahtuu = 0;
            while (mahtuu < teksti.size() && p.textWidth(teksti.left(mahtuu + 1)) <= leveys) ++mahtuu;
            EXPECT_EQ(paperi::mahtuvaAlku(teksti, leveys), teksti.left(mahtuu)) << qPrintable(teksti) << " " << leveys;
        }
    }
}

TEST_F(Paperi, FailingCellTellsItsCallerAndCancelsTheJobOnce)
{
    expectProblemReports();
    print::RecordingSystem rikki{{RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false}}};
    // The false result is how the caller learns of the failure. The report names the routine and
    // the values of its arguments, which is what the checks below look for.
    EXPECT_FALSE(se_se_TulostaSaraanMahtuen(QStringLiteral("arvo"), 2));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("euro:se_se_TulostaSaraanMahtuen")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("arvo=arvo,leveys=2")));
    // A later print call in the cancelled job also returns false but adds no second report, so a
    // long print fails with one message instead of one for each cell.
    EXPECT_FALSE(se_Print(QStringLiteral("jatko")));
    EXPECT_EQ(prompts.problems.size(), 1);
}

}  // namespace
