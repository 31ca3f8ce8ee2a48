/*
 * Checks the routines that carry table rows between recordsets, the clipboard and text files. The
 * import tests put tab-separated text on the clipboard of the test environment, run an import on a
 * fresh table T and read the table back from the database file. The output tests go the other way
 * and compare the text made from a recordset, an array or a file. Clipboard text has decimal
 * commas, while the rows read back have decimal points.
 */
#include "dormant/euro_leikepoyta.h"

#include "core/globals.h"
#include "core/tiedostot.h"
#include "dormant/raportit.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/recordset_model.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>

namespace {

using namespace dormant;

class Leikepoyta : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
    }
    // A fresh database with the table T.
    std::shared_ptr<jet::Recordset> taulu(const QString& sarakkeet, const QStringList& rivit)
    {
        // The earlier database may still be open in kanta when the next one is made, so each call
        // takes a new file name.
        polku = rootPath(QStringLiteral("leike%1.mdb").arg(++kantoja_));
        kanta = jet::Database::create(polku);
        kanta.execute(QStringLiteral("CREATE TABLE T (%1)").arg(sarakkeet));
        for (const QString& r : rivit) kanta.execute(QStringLiteral("INSERT INTO T VALUES (%1)").arg(r));
        return kanta.openRecordset(QStringLiteral("T"));
    }
    QStringList rivit() const { return databaseRows(polku, QStringLiteral("SELECT * FROM T")); }

    QString polku;
    jet::Database kanta;

private:
    int kantoja_ = 0;
};

// ---- imports ----

const QString kKolme = QStringLiteral("'x', 'y', 1, #1/1/2024#, 1, 'z'");

TEST_F(Leikepoyta, OverwritingImportWritesFromTheCurrentRecord)
{
    // The same two rows with and without a line end after the last: that end must not count as a
    // third, empty row, which would overwrite the third record.
    for (const QString& leike : {QStringLiteral("a\tb\r\nc\td\r\n"), QStringLiteral("a\tb\r\nc\td")}) {
        auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(10), C DOUBLE, D DATETIME, E LONG, F TEXT(10)"),
                        {kKolme, kKolme, kKolme});
        clipboard.setText(leike);
        rs->moveFirst();
        se_RsLeikepoydaltaPaallekirjoittaen(*rs);
        EXPECT_EQ(rivit(), (QStringList{"a|b|1|1.1.2024|1|z", "c|d|1|1.1.2024|1|z", "x|y|1|1.1.2024|1|z"}))
            << leike.toStdString();
        // The record after the last overwritten one is left current.
        EXPECT_EQ(rs->value(0).toString(), QStringLiteral("x"));
    }
}

TEST_F(Leikepoyta, OverwritingMoreRowsThanRecordsLeavesTheTableAsItWas)
{
    expectProblemReports();
    auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(10)"), {"'1', '1'", "'2', '2'", "'3', '3'"});
    // Four rows are offered from the second record on, where two records remain. Not even the rows
    // that would fit are stored.
    clipboard.setText(QStringLiteral("a\tb\r\nc\td\r\ne\tf\r\ng\th"));
    rs->moveFirst();
    rs->moveNext();
    se_RsLeikepoydaltaPaallekirjoittaen(*rs);
    EXPECT_EQ(rivit(), (QStringList{"1|1", "2|2", "3|3"}));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("euro:se_RsLeikepoydaltaPaallekirjoittaen")));
    EXPECT_TRUE(prompts.problems[0].step.contains(QStringLiteral("taulu on ennallaan")));
}

TEST_F(Leikepoyta, OverwritingUnderQnTakesTheVoucherNumber)
{
    gQYProjekti = QStringLiteral("QN");
    struct Tapaus {
        const char* leike;
        std::optional<QString> vastaus;
        QStringList odotettu;
    };
    // In the first case the heading line is skipped and the number 0 makes the routine ask once,
    // after which 17 goes to both rows. In the second, abc from the first row also replaces the 5
    // of the next. In the third, 4 and 5 stay as they are and nothing is asked.
    const Tapaus tapaukset[] = {
        {"Tositenumero\tSelite\r\n0\tx\r\n\ty", QStringLiteral("17"), {"17|x", "17|y", "3|3"}},
        {"abc\tx\r\n5\ty", std::nullopt, {"abc|x", "abc|y", "3|3"}},
        {"4\tx\r\n5\ty", std::nullopt, {"4|x", "5|y", "3|3"}},
    };
    for (const Tapaus& t : tapaukset) {
        auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(10)"), {"'1', '1'", "'2', '2'", "'3', '3'"});
        prompts.inputPrompts.clear();
        if (t.vastaus) prompts.answerInput(t.vastaus);
        clipboard.setText(QString::fromUtf8(t.leike));
        rs->moveFirst();
        se_RsLeikepoydaltaPaallekirjoittaen(*rs);
        EXPECT_EQ(rivit(), t.odotettu) << t.leike;
        EXPECT_EQ(prompts.inputPrompts.size(), t.vastaus ? 1 : 0) << t.leike;
    }
}

TEST_F(Leikepoyta, AligningImportWritesFourColumnsIntoFieldsThreeToSix)
{
    auto rs = taulu(QStringLiteral("A TEXT(5), B TEXT(10), C DOUBLE, D DATETIME, E LONG, F TEXT(10)"),
                    {kKolme, kKolme, kKolme});
    // In the first row 31.2.2024 is no date, so the old one stays; "7 kpl" gives 7, the text is
    // cut to ten characters and the fifth column is ignored. In the third row the empty date
    // leaves its field alone, but the empty number becomes 0 and the empty text clears its field.
    // Rows four and five find no record and are dropped.
    clipboard.setText(QStringLiteral("1,5\t31.2.2024\t7 kpl\tteksti joka on pitkä\tyli\r\n"
                                     "2\t2.3.2024\t8\tb\r\n3\t\t\t\r\n4\t1.1.2025\t1\ta\r\n5\t1.1.2025\t1\ta"));
    se_RsLeikepoydaltaTasaus(*rs);
    EXPECT_EQ(rivit(), (QStringList{"x|y|1.5|1.1.2024|7|teksti jok", "x|y|2|2.3.2024|8|b", "x|y|3|1.1.2024|0|"}));
}

TEST_F(Leikepoyta, ItemNameImportJoinsEachRowIntoNimike)
{
    auto rs = taulu(QStringLiteral("Nimike TEXT(4), Muu TEXT(5)"), {});
    prompts.answer(ui::vbYes);
    // The columns of a row are run together and cut to the four characters of the field, so abc
    // and def give abcd. The empty line in the middle still makes a record.
    clipboard.setText(QStringLiteral("a\tb\r\n\r\nabc\tdef"));
    se_RsLeikepoydaltaNimikkeeseen(*rs);
    EXPECT_EQ(rivit(), (QStringList{"ab|<null>", "|<null>", "abcd|<null>"}));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("abcd"));

    prompts.answer(ui::vbNo);
    se_RsLeikepoydaltaNimikkeeseen(*rs);
    EXPECT_EQ(rivit().size(), 3);
}

TEST_F(Leikepoyta, AppendingImportPassesOverTheCounterAndTakesTheWholePaste)
{
    auto rs = taulu(QStringLiteral("Id COUNTER, A TEXT(10), M MEMO, N LONG"), {});
    QString leike;
    // N holds whole numbers, so the last column is rounded: 0,6 is stored as 1 and 1999,6 as 2000,
    // which makes it equal to the counter in Id.
    for (int i = 0; i < 2000; ++i) leike += QStringLiteral("r%1\t%2\t%3,6\r\n").arg(i).arg(QString(8, u'x')).arg(i);
    ASSERT_GT(leike.size(), 40000);
    prompts.answer(ui::vbYes);
    clipboard.setText(leike);
    se_RsLeikepoydaltaJatkeeksi(*rs);
    const QStringList saadut = rivit();
    ASSERT_EQ(saadut.size(), 2000);
    EXPECT_EQ(saadut.first(), QStringLiteral("1|r0|xxxxxxxx|1"));
    EXPECT_EQ(saadut.last(), QStringLiteral("2000|r1999|xxxxxxxx|2000"));
}

// ---- outputs ----

TEST_F(Leikepoyta, DateColumnsAreTitledByTheirDatesWithoutTheFourthField)
{
    // The names 01122024 and 02122024 are read as day, month and year and give the titles
    // 1.12.2024 and 2.12.2024. Lisa, the fourth field, is left out with its values. CR and LF turn
    // into a blank each, which keeps the record on one line.
    auto rs = taulu(QStringLiteral("Nimi TEXT(20), Numero LONG, [Tyyppi mk] TEXT(5), Lisa TEXT(5), [01122024] DOUBLE, "
                                   "[02122024] DOUBLE"),
                    {"'Rivi\r\nkaksi', 1, 'a', 'pois', 1.5, 2", "'B', 2, 'b', 'pois', Null, 3"});
    gRahayksikko = QStringLiteral("EURO");
    se_RsLeikepoydallePaivasarakkein(*rs);
    EXPECT_EQ(clipboard.text(), QStringLiteral("Nimi\tNumero\tTyyppi euro\t1.12.2024\t2.12.2024\r\n"
                                               "Rivi  kaksi\t1\ta\t1,5\t2\r\nB\t2\tb\t\t3\r\n"));
    se_RsLeikepoydallePaivasarakkein(*rs, false, QString());
    EXPECT_EQ(clipboard.text(), QStringLiteral("Nimi\tNumero\tTyyppi euro\t1.12.2024\t2.12.2024\r\n"
                                               "Rivi  kaksi\t1\ta\t1,5\r\nB\t2\tb\t\r\n"));
}

TEST_F(Leikepoyta, SelectedRowsGoInSelectionOrderAndTheSelectionIsCleared)
{
    auto rs = taulu(QStringLiteral("A TEXT(5), B LONG"), {"'a', 1", "'b', 2", "'c', 3"});
    ui::RecordsetModel malli;
    malli.setRecordset(rs, {});
    QItemSelectionModel valinta(&malli);
    se_RsLeikepoydalleValitut(*rs, valinta);
    EXPECT_EQ(clipboard.text(), QString());
    // The third row is picked before the first to show that the text follows the order of picking
    // and not that of the table.
    valinta.select(malli.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    valinta.select(malli.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    se_RsLeikepoydalleValitut(*rs, valinta);
    EXPECT_EQ(clipboard.text(), QStringLiteral("c\t3\r\na\t1\r\n"));
    EXPECT_FALSE(valinta.hasSelection());
}

TEST_F(Leikepoyta, TextBuildersKeepOrCleanLineBreaks)
{
    auto rs = taulu(QStringLiteral("A TEXT(10), B DOUBLE, C TEXT(5)"), {"'x\r\ny', 1.5, 'c'", "'z', Null, 'd'"});
    EXPECT_EQ(fe_RsLeikepoydallePatka(*rs), QStringLiteral("x\r\ny\t1,5\tc\r\nz\t\td\r\n"));
    // An empty second argument leaves out the last field.
    EXPECT_EQ(fe_RsLeikepoydallePatka(*rs, QString()), QStringLiteral("x\r\ny\t1,5\r\nz\t\r\n"));
    EXPECT_EQ(fe_RsStringiksi(*rs), QStringLiteral("x\r\ny\t1,5\tc\r\nz\t\td\r\n"));

    // This matches no row. fe_RsStringiksi then shows a message box and fe_RsLeikepoydallePatka
    // ends in an error report, but both return an empty string.
    auto tyhja = kanta.openRecordset(QStringLiteral("SELECT * FROM T WHERE A = 'q'"));
    EXPECT_EQ(fe_RsStringiksi(*tyhja), QString());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Kopiointi leikepöydälle"));
    expectProblemReports();
    EXPECT_EQ(fe_RsLeikepoydallePatka(*tyhja), QString());
    raportit::odotaRaportti(prompts, 8274, QStringLiteral("euro"), QStringLiteral("fe_RsLeikepoydallePatka"));
}

TEST_F(Leikepoyta, RsToStringShowsTheWideFieldsAndTheSums)
{
    auto rs = taulu(QStringLiteral("[Summa mk] DOUBLE, Piilo TEXT(5), Nimi TEXT(10)"),
                    {"1.5, 'p', 'a\r\nb'", "Null, 'p', 'c'", "2, 'p', 'd'"});
    // A width of 0 hides the column, so Piilo is in neither the titles nor the rows.
    const QList<float> leveydet{2, 0, 3};
    struct Tapaus {
        const char* valuutta;
        const char* otsikko;
    };
    // The mk in a field name is replaced by the currency in lower case. The last line sums the
    // number column with the null passed over: 1,5 + 2 = 3,50.
    for (const Tapaus& t : {Tapaus{"EURO", "Summa euro"}, Tapaus{"mk", "Summa mk"}, Tapaus{"", "Summa "}}) {
        gRahayksikko = QString::fromUtf8(t.valuutta);
        EXPECT_EQ(se_RsToString(*rs, {}, leveydet),
                  QString::fromUtf8(t.otsikko) + QStringLiteral("\tNimi\r\n1,5\ta  b\r\n\tc\r\n2\td\r\n")
                      + QStringLiteral("  3,50\t\r\n"))
            << t.valuutta;
    }
    // A given title wins and an empty one falls back to the field name, so Oma stands beside Nimi.
    EXPECT_EQ(se_RsToString(*rs, {QStringLiteral("Oma"), {}, {}}, leveydet).section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Oma\tNimi"));
}

TEST_F(Leikepoyta, ArraysAndFilesGoToTheClipboard)
{
    // The outer list holds columns, not rows: the first values 1, a and 3.5 of the three lists
    // make the first line.
    se_TaulukkoLeikepoydalle({{1, 2}, {QStringLiteral("a"), QStringLiteral("b")}, {3.5, QVariant()}},
                             QStringLiteral("Taulukko"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("1\ta\t3,5\r\n2\tb\t\r\n"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Taulukko kopioitu leikepöydälle"));

    const QString puuttuva = rootPath(QStringLiteral("ei.txt"));
    se_tiedostoleikepoydalle(puuttuva);
    EXPECT_EQ(clipboard.text(), QStringLiteral("tiedostoa ") + puuttuva + QStringLiteral(" ei löydy?"));
    const QString tiedosto = rootPath(QStringLiteral("on.txt"));
    writeBytes(tiedosto, QByteArray("eka\nt\xe4ss\xe4\r\nloppu"));
    se_tiedostoleikepoydalle(tiedosto);
    EXPECT_EQ(clipboard.text(), QStringLiteral("eka\r\ntässä\r\nloppu\r\n"));
}

TEST_F(Leikepoyta, BusyClipboardIsTriedFiveTimesThenTheEditorIsOffered)
{
    QStringList naytetyt;
    asetaTiedostonNayttaja([&](const QString& t) { naytetyt << t; });
    asetaLeikepoydanOdotus(std::chrono::milliseconds(0));
    // Four refusals use up four tries, so the fifth succeeds without a box. Five refusals leave no
    // try over, and the user is asked about the editor.
    clipboard.refusals = 4;
    se_LeikepoydalleTaiMuistioon(QStringLiteral("teksti"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("teksti"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    const QString leike = QDir(gYrityksenHakemisto).filePath(QStringLiteral("~leikep.txt"));
    clipboard.refusals = 5;
    prompts.answer(ui::vbNo);
    se_LeikepoydalleTaiMuistioon(QStringLiteral("toinen"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Leikepöydän käyttö ei onnistunut\r\n(Can't open clipboard, "
                                                       "virhe 521)\r\n\r\nAvataako muistioon?"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("LEIKEPÖYDÄN KÄYTTÖ EI ONNISTUNUT"));
    // After No the file is not even written; it is made when the answer is Yes.
    EXPECT_FALSE(QFile::exists(leike));

    clipboard.refusals = 5;
    prompts.answer(ui::vbYes);
    se_LeikepoydalleTaiMuistioon(QStringLiteral("kolmas"));
    EXPECT_EQ(readBytes(leike), QByteArray("kolmas\r\n"));
    EXPECT_EQ(naytetyt, QStringList{leike});
    // The viewer keeps a reference to naytetyt, so it is taken away before that list goes out of
    // scope.
    asetaTiedostonNayttaja({});
}

TEST_F(Leikepoyta, TabPieceAppendsToTheCallersFileAndShowsIt)
{
    auto rs = taulu(QStringLiteral("A TEXT(10), B DOUBLE"), {"'Oy x\r\ny', 1.5", "'B', Null"});
    const QString tiedosto = rootPath(QStringLiteral("tab.txt"));
    QFile avoin(tiedosto);
    ASSERT_TRUE(avoin.open(QIODevice::WriteOnly));
    avoin.write("Alku\r\n");
    // The routine writes on after Alku in the open file and then closes it. The last argument
    // sends the whole file to the clipboard; the second call below leaves it out, and the file is
    // shown in the viewer.
    se_RsRuudulleMuistioonTabPatka(*rs, tiedosto, avoin, QStringLiteral("Myyjät"), std::nullopt, std::nullopt,
                                   QStringList{QStringLiteral("Nimi"), QStringLiteral("Summa")},
                                   QStringLiteral("leikep"));
    EXPECT_FALSE(avoin.isOpen());
    const QString odotettu =
        QStringLiteral("Alku\r\nMyyjät\r\n\r\nNimi\tSumma\t\r\nOy x\r\ny\t1,5\t\r\nB\t\t\r\n");
    EXPECT_EQ(readBytes(tiedosto), odotettu.toLatin1());
    EXPECT_EQ(clipboard.text(), odotettu);

    QStringList naytetyt;
    asetaTiedostonNayttaja([&](const QString& t) { naytetyt << t; });
    auto tyhja = kanta.openRecordset(QStringLiteral("SELECT * FROM T WHERE A = 'q'"));
    // Opening with WriteOnly alone empties the file, so the earlier text is gone and the empty
    // recordset leaves just its title row.
    ASSERT_TRUE(avoin.open(QIODevice::WriteOnly));
    se_RsRuudulleMuistioonTabPatka(*tyhja, tiedosto, avoin, std::nullopt, std::nullopt, std::nullopt,
                                   QStringList{QStringLiteral("Nimi")});
    EXPECT_EQ(readBytes(tiedosto), QByteArray("Nimi\t\r\n"));
    EXPECT_EQ(naytetyt, QStringList{tiedosto});
    asetaTiedostonNayttaja({});
}

}  // namespace
