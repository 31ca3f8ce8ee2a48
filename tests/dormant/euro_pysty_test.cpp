/*
 * Checks the routine that prints each record vertically, one field to a line with the label at the
 * left and the value at the right. Tests print a small table through tulosta into a recorded job
 * and compare texts, positions and pages. With the program code QH the labels come from a
 * translation database, which kaannokset has to create before printing. Errors reach the caller
 * with the job still open, so what was drawn before the failure can be checked too.
 */
#include "dormant/euro_paperille.h"

#include "dormant/paperille_fixture.h"

namespace {

using namespace paperille;

class Pysty : public Paperille {
protected:
    void tulosta(jet::Recordset& rs, const QString& otsikko = QStringLiteral("Kortit"))
    {
        dormant::se_RsPaperillePystyEiEndDoc(rs, otsikko, QStringLiteral("Ala"), QString(), 0, QString());
    }
    // The translation database of the program code QH, with the given labels.
    void kaannokset(const QStringList& ruotsiksi)
    {
        jet::Database veroh = jet::Database::create(rootPath(QStringLiteral("veroh.qhv")));
        veroh.execute(QStringLiteral("CREATE TABLE [Yhdistelmä] (Suomeksi TEXT(100), Ruotsiksi TEXT(255))"));
        for (const QString& teksti : ruotsiksi)
            veroh.execute(QStringLiteral("INSERT INTO [Yhdistelmä] VALUES ('x', ?)"), {teksti});
        // Closed here so that the print opens the finished file by itself.
        veroh.close();
    }
    // The texts standing on the line of the given one.
    static QStringList rivinTekstit(const RecordedPage& sivu, const QString& teksti)
    {
        QStringList tekstit;
        for (const RecordedOp& o : rivilla(sivu, teksti)) tekstit.append(o.text);
        return tekstit;
    }
};

TEST_F(Pysty, RecordsPrintAsLabelAndValueLinesWithAnEmptyLineBetween)
{
    auto rs = taulu(QStringLiteral("Nimi TEXT(20), Summa DOUBLE, Kpl LONG"), {"'Aalto', 12.5, 3", "'Böök', 7, NULL"});
    omaTyo(0);
    tulosta(*rs);
    // A NULL value leaves its label standing alone, which is why the list ends with Kpl. Numbers
    // print without padded decimals: 12,5 and 7.
    EXPECT_EQ(sivu().texts(), (QStringList{QStringLiteral("Kortit"), QStringLiteral("Ala"), QStringLiteral("Nimi"),
                                           QStringLiteral("Aalto"), QStringLiteral("Summa"), QStringLiteral("12,5"),
                                           QStringLiteral("Kpl"), QStringLiteral("3"), QStringLiteral("Nimi"),
                                           QStringLiteral("Böök"), QStringLiteral("Summa"), QStringLiteral("7"),
                                           QStringLiteral("Kpl")}));
    const RecordedOp otsikko = op(sivu(), QStringLiteral("Kortit"));
    EXPECT_TRUE(otsikko.font.bold && otsikko.font.size == 14);
    EXPECT_EQ(rivinTekstit(sivu(), QStringLiteral("Aalto")), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Aalto")}));
    EXPECT_NEAR(op(sivu(), QStringLiteral("Nimi")).x, 1.5, tarkkuus);
    EXPECT_NEAR(oikeaReuna(op(sivu(), QStringLiteral("12,5"))), 19, tarkkuus);
    // Two line heights from the last line of one record to the first of the next leave exactly one
    // empty line.
    EXPECT_NEAR(op(sivu(), QStringLiteral("Böök")).y - op(sivu(), QStringLiteral("3")).y, 2 * korkeus, tarkkuus);
    EXPECT_EQ(sivu().lines().size(), 1);
    EXPECT_LT(sivu().lines()[0].y, op(sivu(), QStringLiteral("Aalto")).y);
    EXPECT_EQ(tyo().end, RecordedJob::Open);
}

TEST_F(Pysty, AValueThatReachesTheLabelColumnGoesToItsOwnLine)
{
    // Values end at 19 cm, so this one would start at 19 - 12.2 = 6.8 cm. Labels start at 1.5 cm
    // and may take 7 cm, which gives the limit of 8.5.
    const QString leveä = QString(69, u'x');  // 12.2 cm: it would start left of 8.5 cm
    auto rs = taulu(QStringLiteral("Nimi TEXT(100), Lyhyt TEXT(10)"), {"'" + leveä + "', 'y'"});
    omaTyo(0);
    tulosta(*rs);
    const RecordedOp nimi = op(sivu(), QStringLiteral("Nimi"));
    const RecordedOp arvo = op(sivu(), leveä);
    EXPECT_NEAR(arvo.y, nimi.y + korkeus, tarkkuus);
    EXPECT_NEAR(oikeaReuna(arvo), 19, tarkkuus);
    EXPECT_EQ(rivinTekstit(sivu(), QStringLiteral("Lyhyt")), (QStringList{QStringLiteral("Lyhyt"), QStringLiteral("y")}));
}

TEST_F(Pysty, LabelsAreCutToSevenCentimetresAndTranslationsToThirteen)
{
    // The name has 54 characters and the translation 85, so both are longer than their limits and
    // the cut is really tested.
    const QString pitkaNimi = QStringLiteral("Kentta jonka nimi ei millaan mahdu seitsemaan senttiin");
    const QString kaannos = QStringLiteral("Namn ") + QString(80, u'n');
    auto rs = taulu(QStringLiteral("Namn TEXT(10), [O'Brien] TEXT(10), [%1] TEXT(10)").arg(pitkaNimi),
                    {"'a', 'b', 'c'"});
    // Other program codes take the names as they are and open no database.
    omaTyo(0);
    tulosta(*rs);
    EXPECT_TRUE(sivu().findText(QStringLiteral("Namn")).has_value());
    EXPECT_TRUE(sivu().findText(QStringLiteral("O'Brien")).has_value());
    EXPECT_TRUE(sivu().findText(pitkaNimi.left(39)).has_value());  // 7 cm hold 39 characters
    print::current().endDoc();

    // Set only after the first print, which must work while no translation file exists.
    gQYProjekti = QStringLiteral("QH");
    // Each label is found by the beginning of the Ruotsiksi text, ignoring case: Namn finds the
    // long text and O'Brien the lower-case one. The apostrophe must not break the search. The long
    // field name has no match and keeps its own text, cut at 7 cm.
    kaannokset({QStringLiteral("Muu"), kaannos, QStringLiteral("o'brien på svenska")});
    omaTyo(0);
    tulosta(*rs);
    EXPECT_TRUE(sivu().findText(kaannos.left(73)).has_value());  // 13 cm hold 73
    EXPECT_TRUE(sivu().findText(QStringLiteral("o'brien på svenska")).has_value());
    EXPECT_TRUE(sivu().findText(pitkaNimi.left(39)).has_value());
}

TEST_F(Pysty, AMissingTranslationDatabaseGoesToTheCaller)
{
    gQYProjekti = QStringLiteral("QH");
    auto rs = taulu(QStringLiteral("Nimi TEXT(10)"), {"'a'"});
    omaTyo(0);
    expectVbError(3024, [&] { tulosta(*rs); }, "veroh.qhv");
    // The title is already on the page when the database fails to open, and the job is neither
    // ended nor cancelled; that is left to the caller.
    EXPECT_TRUE(sivu().findText(QStringLiteral("Kortit")).has_value());
    EXPECT_EQ(tyo().end, RecordedJob::Open);
}

TEST_F(Pysty, APrinterFailureGoesToTheCaller)
{
    // Created before omaTyo so that the job goes to this printer, whose jobs are read below
    // instead of those of the fixture.
    print::RecordingSystem katkeava{
        {RecordingPrinterSpec{QStringLiteral("Katkeava"), QSizeF(sivunLeveys, sivunKorkeus), 100, true, false, 4}}};
    auto rs = taulu(QStringLiteral("Nimi TEXT(10)"), {"'a'"});
    omaTyo(0);
    // The subtitle, the rule and the label are drawn; the value fails.
    expectVbError(print::PrinterError, [&] { tulosta(*rs, QString()); }, "value");
    // The routine itself must not report the failure to the user, or the caller would report it a
    // second time.
    EXPECT_TRUE(prompts.problems.isEmpty());
    ASSERT_EQ(katkeava.jobs.size(), 1);
    EXPECT_EQ(katkeava.jobs[0].end, RecordedJob::Open);
    EXPECT_EQ(katkeava.jobs[0].texts(), (QStringList{QStringLiteral("Ala"), QStringLiteral("Nimi")}));
}

TEST_F(Pysty, ARecordGoesOnOnTheNextPageAfterTheFooter)
{
    auto rs = taulu(QStringLiteral("Eka TEXT(10), Toka TEXT(10), Kolmas TEXT(10), Neljas TEXT(10), Viides TEXT(10), "
                                   "Kuudes TEXT(10)"),
                    toista(QStringLiteral("'1', '2', '3', '4', '5', '6'"), 12));
    omaTyo(0);
    tulosta(*rs);
    ASSERT_EQ(tyo().pages.size(), 2);
    EXPECT_TRUE(sivu(0).findText(QStringLiteral("Sivu 1")).has_value());
    EXPECT_FALSE(sivu(1).findText(QStringLiteral("Kortit")).has_value());
    ASSERT_FALSE(sivu(1).ops.isEmpty());
    const RecordedOp ensimmainen = sivu(1).ops.first();
    EXPECT_NEAR(ensimmainen.y, 1, tarkkuus);
    // If a layout change moves the break to a record boundary, this fails; change the number of
    // fields or rows so that a record is split again.
    EXPECT_NE(ensimmainen.text, QStringLiteral("Eka")) << "the page should end inside a record";
    // One for each record: no field is lost or printed twice at the page break.
    EXPECT_EQ(tyo().texts().count(QStringLiteral("Kuudes")), 12);
}

}  // namespace
