/*
 * Checks the table printers that leave the print job open, so that a caller can put several tables
 * in one job. A test opens a recorded job with omaTyo, prints a recordset made by taulu and looks
 * at the texts, lines and positions on the recorded page, in centimetres. Since the printers do
 * not end the job, the loops end it with endDoc before they open the next. Widths and formats are
 * semicolon lists with one item per column.
 */
#include "dormant/euro_paperille.h"

#include "dormant/paperille_fixture.h"

#include <algorithm>
#include <optional>

namespace {

using namespace paperille;

const double rivi = 1.1 * korkeus;

class Tyohon : public Paperille {
protected:
    // Widths and formats are taken by value because the printer wants strings that it can write
    // to; what it writes there is dropped with the copies.
    void taulukko(jet::Recordset& rs, const QString& otsikko, const QString& otsikot, QString leveydet,
                  QString muodot, std::optional<qint16> tapa = std::nullopt)
    {
        dormant::se_RsPaperilleEiEnddoc(rs, otsikko, QString(), QString(), otsikot, leveydet, muodot, QString(), 0,
                                        QString(), tapa);
    }
    // The record texts of the first column: at the left margin in the body font, but the title.
    QStringList ensimmainenSarake(const QString& otsikko) const
    {
        QStringList tekstit;
        for (const RecordedOp& o : sivu().ops)
            if (o.kind == RecordedOp::Text && lahella(o.x, 1.5) && o.font.size == 10 && o.text != otsikko)
                tekstit.append(o.text);
        return tekstit;
    }
};

TEST_F(Tyohon, ModesLeaveOutZeroRowsAndShortenMeterNames)
{
    const QString vesi = QStringLiteral("Mittari 1234: Vesi");
    const QString sahko = QStringLiteral("Mittari 12: Sähkö");  // no colon at the 13th character
    const QString lampo = QStringLiteral("Mittari 1234: Lämpö");
    // Lukema is 0 for vesi and lampo, so modes 2 and 3 print sahko alone and the Kpl total falls
    // from 1 + 2 + 4 = 7 to 2. Mode 1 cuts a name after a colon at the 13th character: "Mittari
    // 1234: Vesi" becomes Vesi, while "Mittari 12: Sähkö" has its colon at the 11th and stays
    // whole.
    const struct {
        std::optional<qint16> tapa;
        QStringList nimet;
        QString kplSumma;
    } tapaukset[] = {
        {std::nullopt, {vesi, sahko, lampo}, QStringLiteral("7,00")},
        {1, {QStringLiteral("Vesi"), sahko, QStringLiteral("Lämpö")}, QStringLiteral("7,00")},
        {2, {sahko}, QStringLiteral("2,00")},
        {3, {sahko}, QStringLiteral("2,00")},
        {4, {vesi, sahko, lampo}, QStringLiteral("7,00")},
    };
    auto rs = taulu(QStringLiteral("Nimi TEXT(30), Kpl DOUBLE, Lukema DOUBLE"),
                    {"'" + vesi + "', 1, 0", "'" + sahko + "', 2, 5", "'" + lampo + "', 4, 0"});
    for (const auto& t : tapaukset) {
        omaTyo(0);
        // The same recordset is printed in each round without a rewind here, so the printer must
        // begin from the first record by itself.
        taulukko(*rs, QStringLiteral("Mittarit"), QStringLiteral("*"), QStringLiteral("5;2;2"),
                 QStringLiteral("v;0.00;0.00"), t.tapa);
        EXPECT_EQ(ensimmainenSarake(QStringLiteral("Mittarit")), t.nimet) << t.tapa.value_or(0);
        // The totals are the last texts on the page. The Lukema total is 5 in each mode, as the
        // rows left out add nothing to it.
        EXPECT_EQ(sivu().texts().mid(sivu().texts().size() - 2), (QStringList{t.kplSumma, QStringLiteral("5,00")}))
            << t.tapa.value_or(0);
        EXPECT_EQ(tyo().end, RecordedJob::Open);
        print::current().endDoc();
    }

    // A zero as text is no zero row.
    auto teksti = taulu(QStringLiteral("Nimi TEXT(10), Lukema TEXT(10)"), {"'tekstinä', '0'"});
    omaTyo(0);
    taulukko(*teksti, QStringLiteral("Tekstit"), QString(), QStringLiteral("5;2"), QStringLiteral("v;v"), 2);
    EXPECT_TRUE(sivu().findText(QStringLiteral("tekstinä")).has_value());
}

TEST_F(Tyohon, CellsKeepUpToEightDecimalsAndTotalWithTwo)
{
    // The format decides the total and the side of the cell. With 0.00 the cell keeps 1,23456
    // whole and the total alone is rounded to 1,23, while r pads the cell to 2,50 and has no
    // total.
    const struct {
        const char* muoto;
        const char* arvo;
        const char* solu;
        const char* summa;  // empty: none
        bool oikealle;
    } tapaukset[] = {
        {"0.00", "1.23456", "1,23456", "1,23", true},
        {"r", "2.5", "2,50", "", true},
        {".", "0.5", "0,5", " .5", true},
        {"v", "0.5", "0,5", "", false},
        {"0.00##", "1.5", "1,5", "", false},
    };
    for (const auto& t : tapaukset) {
        auto rs = taulu(QStringLiteral("A DOUBLE"), {QString::fromLatin1(t.arvo)});
        omaTyo(0);
        taulukko(*rs, QStringLiteral("Solut"), QStringLiteral("A"), QStringLiteral("3"), QString::fromLatin1(t.muoto));
        QStringList odotetut{QStringLiteral("Solut"), QStringLiteral("A"), QString::fromLatin1(t.solu)};
        if (*t.summa) odotetut.append(QString::fromLatin1(t.summa));
        EXPECT_EQ(sivu().texts(), odotetut) << t.muoto;
        const RecordedOp solu = op(sivu(), QString::fromLatin1(t.solu));
        // The column starts at 1.5 and is 3 wide, so a right-aligned cell ends at 1.5 + 3 = 4.5.
        EXPECT_NEAR(t.oikealle ? oikeaReuna(solu) : solu.x, t.oikealle ? 4.5 : 1.5, tarkkuus) << t.muoto;
        print::current().endDoc();
    }
}

TEST_F(Tyohon, TwoTablesShareAPageEachWithItsHeaderAndCornerLines)
{
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("optKylla"), QStringLiteral("True"));
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("txtTulostuspaiva"), QStringLiteral("12.3.2025"));
    auto a = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {"'a1', 1", "'a2', 2"});
    auto b = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {"'b1', 10"});
    print::Printer& p = omaTyo(0);
    taulukko(*a, QStringLiteral("Taulukko A"), QString(), QStringLiteral("4;3"), QStringLiteral("v;0.00"));
    const double summaY = op(sivu(), QStringLiteral("3,00")).y;
    // The printer is left standing on the totals line, so the caller needs a printLine before the
    // next table; without it the second title would land on the totals.
    EXPECT_NEAR(p.currentY(), summaY, tarkkuus);
    p.printLine();
    taulukko(*b, QStringLiteral("Taulukko B"), QString(), QStringLiteral("4;3"), QStringLiteral("v;0.00"));

    ASSERT_EQ(tyo().pages.size(), 1);
    EXPECT_EQ(tyo().end, RecordedJob::Open);
    EXPECT_NEAR(op(sivu(), QStringLiteral("Taulukko A")).y, 1, tarkkuus);
    EXPECT_NEAR(op(sivu(), QStringLiteral("Taulukko B")).y, summaY + korkeus, tarkkuus);
    EXPECT_FALSE(sivu().findText(QStringLiteral("Testiyhtiö Oy")).has_value());
    QList<RecordedOp> kulmat;
    for (const RecordedOp& o : sivu().ops)
        if (o.text == QStringLiteral("Tulostettu 12.3.2025")) kulmat.append(o);
    ASSERT_EQ(kulmat.size(), 2);
    EXPECT_NEAR(kulmat[1].x, kulmat[0].x, tarkkuus);
    // The corner text of the second table goes to the top of the page, on the same spot as the
    // first, though its table begins further down.
    EXPECT_NEAR(kulmat[1].y, 1, tarkkuus);
    EXPECT_TRUE(sivu().findText(QStringLiteral("10,00")).has_value());
}

TEST_F(Tyohon, EmptyTablePrintsItsHeaderARuleAndZeroTotals)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {});
    omaTyo(0);
    // Empty strings ask for defaults, which the printer writes back: equal widths, v for the text
    // field and 0.00 for the number. With no titles given, the field names are printed.
    QString leveydet;
    QString muodot;
    dormant::se_RsPaperilleEiEnddoc(*rs, QStringLiteral("Tyhjä"), QString(), QString(), QString(), leveydet, muodot,
                                    QString(), 0, QString());
    // (19.9 - 1.5 - 0.3 - 2 x 0.1) / 2 = 8.95 cm.
    EXPECT_EQ(leveydet, QStringLiteral("8,95;8,95;"));
    EXPECT_EQ(muodot, QStringLiteral("v;0.00;"));
    EXPECT_EQ(sivu().texts(), (QStringList{QStringLiteral("Tyhjä"), QStringLiteral("Nimi"), QStringLiteral("Summa"),
                                           QStringLiteral("0,00")}));
    EXPECT_EQ(sivu().lines().size(), 3);
}

TEST_F(Tyohon, TheTwoTablePrintersDifferInBottomMarginAndTheRuleAboveTheTotals)
{
    const struct {
        bool qek;
        double alareuna;
        int katkoviivoja;
    } tapaukset[] = {{false, 2, 0}, {true, 2.5, 1}};
    // The 70 rows do not fit on one page, so the title must be repeated on the second, and the
    // total there, 70 x 1 = 70,00, must cover both pages.
    auto rs = taulu(QStringLiteral("Nro LONG, Summa DOUBLE"), numeroidut(QStringLiteral("%1, 1"), 70));
    for (const auto& t : tapaukset) {
        omaTyo(0);
        QString leveydet = QStringLiteral("3;3");
        QString muodot = QStringLiteral("0;0.00");
        if (t.qek)
            dormant::se_RsPaperilleEiEnddocQek(*rs, QStringLiteral("Pitkä"), QString(), QString(), QString(), leveydet,
                                               muodot, QString(), 0, QString());
        else
            dormant::se_RsPaperilleEiEnddoc(*rs, QStringLiteral("Pitkä"), QString(), QString(), QString(), leveydet,
                                            muodot, QString(), 0, QString());
        ASSERT_EQ(tyo().pages.size(), 2) << t.qek;
        const double jalanY = sivunKorkeus - t.alareuna;
        const QList<RecordedOp> viivat1 = viivat(sivu(0));
        EXPECT_TRUE(std::any_of(viivat1.begin(), viivat1.end(), [&](const RecordedOp& v) {
            return lahella(v.y, jalanY) && lahella(v.x, 1.5) && lahella(v.x2, sivunLeveys);
        })) << t.qek;
        EXPECT_TRUE(sivu(1).findText(QStringLiteral("Pitkä")).has_value());
        EXPECT_EQ(viivat(sivu(1), print::vbDash).size(), t.katkoviivoja) << t.qek;
        EXPECT_EQ(sivu(1).texts().last(), QStringLiteral("70,00"));
        print::current().endDoc();
    }
}

TEST_F(Tyohon, ColumnTitleLineStandsOnTheCurrentLineOverARuleFromOneCentimetre)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(10), Summa DOUBLE"), {});
    print::Printer& p = omaTyo(5);
    QString leveydet;
    QString muodot;
    dormant::se_RsPaperilleOtsikkoEiEnddocQek(*rs, QStringLiteral("ei"), QString(), QString(), QString(), leveydet,
                                              muodot, QString(), 0, QString());
    EXPECT_EQ(leveydet, QStringLiteral("8,95;8,95;"));
    EXPECT_EQ(muodot, QStringLiteral("v;0.00;"));
    // The table title ei is not among the texts: this routine prints just the column titles, at
    // the height where the printer stood.
    EXPECT_EQ(sivu().texts(), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Summa")}));
    EXPECT_NEAR(op(sivu(), QStringLiteral("Nimi")).y, 5, tarkkuus);
    ASSERT_EQ(sivu().lines().size(), 1);
    EXPECT_NEAR(sivu().lines()[0].x, 1, tarkkuus);
    EXPECT_NEAR(sivu().lines()[0].y, 5 + rivi, tarkkuus);

    // Start 2 and length 3 put the end at 2 + 3 = 5. The drawing style must return to solid, or
    // later rules would come out dashed.
    EXPECT_TRUE(dormant::PaperilleKatkoviiva(2, 3));
    ASSERT_EQ(viivat(sivu(), print::vbDash).size(), 1);
    EXPECT_NEAR(viivat(sivu(), print::vbDash)[0].x2, 5, tarkkuus);
    EXPECT_EQ(p.drawStyle(), print::vbSolid);
}

}  // namespace
