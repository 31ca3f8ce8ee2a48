/*
 * Checks the export of a recordset to the clipboard, to a tab-separated file and to a CSV file,
 * and the import of pasted rows. The fixture creates a table with five field types and three rows
 * chosen for their awkward cells, and puts a known text on the clipboard. Each export is compared
 * as a whole text, so separators and line ends count too. Answers to questions and file dialogs
 * are queued before the call that asks. The currency and the clipboard limit are globals that
 * single tests change.
 */
#include "common/leikepoyta.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/process.h"
#include "platform/ui/clipboard.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Placed on the clipboard before each test, so that finding it afterwards proves that nothing was
// copied.
const QString kEdellinen = QStringLiteral("edellinen sisältö");

// Owns the database and an open recordset on its table, which the tests pass to the functions by
// reference.
class Leikepoyta : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        db = jet::Database::create(rootPath(QStringLiteral("raportti.tmp")));
        db.execute(
            QStringLiteral("CREATE TABLE Raportti (Nimi TEXT (8), [Summa mk] DOUBLE, Pvm DATETIME, "
                           "Lkm LONG, Muistio MEMO)"));
        rs = db.openRecordset(QStringLiteral("Raportti"));
        // The three rows cover a line break inside a cell, Null cells, a tab inside a cell,
        // quotation marks and a negative number.
        add({QStringLiteral("Aa"), 12.5, QDateTime(QDate(2024, 2, 1), QTime()), 3, QStringLiteral("yksi\r\nkaksi")});
        add({QStringLiteral("Bb"), {}, {}, {}, QStringLiteral("a\tb")});
        add({QStringLiteral("\"Cc\""), 1000.25, {}, -7, {}});
        // Adding records does not leave the recordset at its start, so it is placed on the first
        // row before a test gets it.
        rs->moveFirst();
        setClipboard(kEdellinen);
    }

    void add(const QVariantList& values)
    {
        rs->addNew();
        // An invalid variant stands for Null: the field is not set at all, which differs from
        // setting it to an empty text.
        for (int i = 0; i < values.size(); ++i)
            if (values[i].isValid()) rs->setValue(i, values[i]);
        rs->update();
    }

    static void setClipboard(const QString& text) { ui::clipboard().setText(text); }
    static std::string clipboard() { return ui::clipboard().text().toStdString(); }

    std::shared_ptr<jet::Recordset> empty()
    {
        // No row has this name, so the result has the table's fields but no records.
        return db.openRecordset(QStringLiteral("SELECT * FROM Raportti WHERE Nimi = 'ei ole'"));
    }

    jet::Database db;
    std::shared_ptr<jet::Recordset> rs;
};

// The rows as they appear on the clipboard: a decimal comma, dates without leading zeros, nothing
// for Null. CR and LF inside a cell become two blanks, which keeps one record on one line. A tab
// inside a cell is passed on, so the second row shows one column more.
const std::string kRivit =
    "Aa\t12,5\t1.2.2024\t3\tyksi  kaksi\r\n"
    "Bb\t\t\t\ta\tb\r\n"
    "\"Cc\"\t1000,25\t\t-7\t\r\n";

}  // namespace

TEST_F(Leikepoyta, RowsGoToTheClipboardTabSeparatedWithoutTitles)
{
    se_RsLeikepoydalle(*rs);
    EXPECT_EQ(clipboard(), kRivit);
    // The recordset is left behind its last row, so a caller that goes on reading has to move it
    // first.
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Leikepoyta, TitleLineAndLastColumnOptions)
{
    // Any non-blank text in the first option drops the last column; what it says does not matter.
    // A title option with a semicolon is a list of titles, and missing ones stay empty: "A;B"
    // gives two titles and three empty columns. Without a semicolon the field names are used. If a
    // currency is set, it replaces the "mk" of a title in lower case.
    const struct {
        QString omit;
        std::optional<QString> titles;
        QString currency;
        std::string text;
    } cases[] = {
        {QStringLiteral("zimpapäiväkirja"),
         std::nullopt,
         {},
         "Aa\t12,5\t1.2.2024\t3\r\nBb\t\t\t\r\n\"Cc\"\t1000,25\t\t-7\r\n"},
        {QStringLiteral("  "), std::nullopt, {}, kRivit},
        {{}, QStringLiteral("A;B"), {}, "A\tB\t\t\t\r\n" + kRivit},
        {{}, QStringLiteral("kyllä"), {}, "Nimi\tSumma mk\tPvm\tLkm\tMuistio\r\n" + kRivit},
        {{}, QStringLiteral("x"), QStringLiteral("EURO"), "Nimi\tSumma euro\tPvm\tLkm\tMuistio\r\n" + kRivit},
        {QStringLiteral("x"), QStringLiteral(";Hinta mk"), QStringLiteral("EURO"),
         "\tHinta euro\t\t\t\r\n"
         "Aa\t12,5\t1.2.2024\t3\r\nBb\t\t\t\r\n\"Cc\"\t1000,25\t\t-7\r\n"},
    };
    for (const auto& c : cases) {
        // The same recordset is used again without being rewound, so the function has to start
        // from the first row by itself.
        gRahayksikko = c.currency;
        se_RsLeikepoydalle(*rs, c.omit, c.titles);
        EXPECT_EQ(clipboard(), c.text) << c.omit.toStdString() << " / " << c.titles.value_or("-").toStdString();
    }
}

TEST_F(Leikepoyta, CardFormHasOneLinePerField)
{
    se_RsLeikepoydalleKorttimuodossa(*rs);
    // Rows and columns change places: a line starts with the field name and then has one value for
    // each record. The tab inside the memo still splits its cell.
    EXPECT_EQ(clipboard(),
              "Nimi\tAa\tBb\t\"Cc\"\r\n"
              "Summa mk\t12,5\t\t1000,25\r\n"
              "Pvm\t1.2.2024\t\t\r\n"
              "Lkm\t3\t\t-7\r\n"
              "Muistio\tyksi  kaksi\ta\tb\t\r\n");
}

TEST_F(Leikepoyta, SumLineUnderTheRowsAfterTheTitleQuestion)
{
    // Yes copies the titles, No leaves them out and Cancel copies nothing; the three parts of this
    // test take them in that order.
    prompts.answer(ui::vbYes);
    se_RsLeikepoydalleSummineen(*rs);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Kopioidaanko myös otsikot?"));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbInformation | ui::vbYesNoCancel);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Kopioidaan leikepöydälle"));
    // Without a currency the "mk" of a title is dropped.
    EXPECT_EQ(clipboard(), "Nimi\tSumma \tPvm\tLkm\tMuistio\r\n" + kRivit + "\t 1 012,75\t\t\t\r\n");

    prompts.answer(ui::vbNo);
    gRahayksikko = QStringLiteral("mk");
    db.execute(QStringLiteral("UPDATE Raportti SET [Summa mk] = Null"));
    // The update went past this recordset, so it has to be run again to see the Null values. Their
    // sum is written as 0,00 and not left empty.
    rs->requery();
    se_RsLeikepoydalleSummineen(*rs);
    EXPECT_EQ(clipboard(),
              "Aa\t\t1.2.2024\t3\tyksi  kaksi\r\nBb\t\t\t\ta\tb\r\n\"Cc\"\t\t\t-7\t\r\n\t  0,00\t\t\t\r\n");

    prompts.answer(ui::vbCancel);
    setClipboard(kEdellinen);
    se_RsLeikepoydalleSummineen(*rs);
    EXPECT_EQ(clipboard(), kEdellinen.toStdString());
}

TEST_F(Leikepoyta, EmptyRecordsetGivesAMessageAndNoOutput)
{
    // The temporary pointer that empty() returns lives until the end of the whole statement, so
    // the recordset stays valid during the call.
    se_RsLeikepoydalle(*empty(), {}, QStringLiteral("x"));
    se_RsLeikepoydalleKorttimuodossa(*empty());
    se_RsLeikepoydalleSummineen(*empty());
    se_RsLevylleCsv(*empty());

    ASSERT_EQ(prompts.messages.size(), 4);
    // Listed in the order of the calls above. The CSV export has no title, and its text speaks of
    // saving instead of printing.
    const QStringList titles{QStringLiteral("Tulostus ruudulle"), QStringLiteral("Kopiointi leikepöydälle"),
                             QStringLiteral("Kopiointi leikepöydälle"), QString()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(prompts.messages[i].text,
                  i < 3 ? QStringLiteral("Ei tulostettavia rivejä.") : QStringLiteral("Ei tallennettavia rivejä."));
        EXPECT_EQ(prompts.messages[i].icon(), ui::vbInformation);
        EXPECT_EQ(prompts.messages[i].title, titles[i]);
    }
    // The check for rows comes before the file question, so the user is not asked for a name in
    // vain.
    EXPECT_TRUE(prompts.fileDialogs.isEmpty());
    EXPECT_EQ(clipboard(), kEdellinen.toStdString());
}

TEST_F(Leikepoyta, TextThatDoesNotFitKeepsTheCompleteLinesAndSaysSo)
{
    // The first two rows take 32 and 11 characters, 43 in all. The third needs 19 more, which
    // would make 62, so it is left out as a whole.
    gLeikepoydanEnimmaispituus = 50;
    se_RsLeikepoydalle(*rs);
    EXPECT_EQ(clipboard(), "Aa\t12,5\t1.2.2024\t3\tyksi  kaksi\r\nBb\t\t\t\ta\tb\r\n");
    ASSERT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Leikepöydälle mahtui vain aineiston alkuosa.")});
    EXPECT_EQ(prompts.messages[0].flags, ui::vbOKOnly);
    EXPECT_TRUE(prompts.messages[0].title.isEmpty());

    se_RsLeikepoydalleKorttimuodossa(*rs);
    // The card form is cut between cells instead of lines: two lines of 17 and 24 characters and
    // "Pvm" make 44, and the next cell with its tab would make 53.
    EXPECT_EQ(clipboard(), "Nimi\tAa\tBb\t\"Cc\"\r\nSumma mk\t12,5\t\t1000,25\r\nPvm");
    EXPECT_FALSE(prompts.busy());
}

TEST_F(Leikepoyta, TabFileKeepsLineBreaksAndOpensInTheEditorOrTheNamedProgram)
{
    // Has to exist before the calls, as it records what they start or open.
    os::RecordingLauncher launcher;
    os::setTextEditor(QStringLiteral("kirjoitin"));
    const QString file = rootPath(QStringLiteral("~veriba2.tmp"));
    // A heading that is not given writes no line, while an empty one writes a blank line. Here one
    // heading and the separating line come before the titles; the second call below has three
    // empty headings and so four line ends.
    se_RsRuudulleMuistioonTab(*rs, file, QStringLiteral("Myyjät"), std::nullopt, std::nullopt,
                              QStringList{QStringLiteral("Nimi"), QStringLiteral("Summa")});
    // Unlike on the clipboard, line breaks inside a cell are kept, and each cell is followed by a
    // tab, also the last one.
    EXPECT_EQ(readBytes(file),
              os::encode(QStringLiteral("Myyjät\r\n\r\nNimi\tSumma\t\r\n"
                                        "Aa\t12,5\t1.2.2024\t3\tyksi\r\nkaksi\t\r\n"
                                        "Bb\t\t\t\ta\tb\t\r\n"
                                        "\"Cc\"\t1000,25\t\t-7\t\t\r\n"),
                         os::CodePage::Windows1252));

    const QString excel = rootPath(QStringLiteral("sqltulos.xls"));
    se_RsRuudulleMuistioonTab(*rs, excel, QString(), QString(), QString(), QStringList{QStringLiteral("Nimi")},
                              QStringLiteral("EXCEL"));
    EXPECT_TRUE(readBytes(excel).startsWith("\r\n\r\n\r\n\r\nNimi\t\r\nAa\t"));
    // The editor setting is global, so it is cleared for the tests that follow.
    os::setTextEditor({});

    // The first file goes to the editor as an argument. The second, with a program named, is
    // opened as a document, so each list has one entry.
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, QStringLiteral("kirjoitin"));
    EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(file)});
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].toLocalFile(), excel);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Leikepoyta, CsvFileQuotesEveryCellAndDoublesInnerQuotes)
{
    const QString file = rootPath(QStringLiteral("testi/vienti.csv"));
    prompts.answerFile(file);
    se_RsLevylleCsv(*rs);

    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Tallennetaan csv siirtotiedostoksi"));
    EXPECT_EQ(QDir::cleanPath(prompts.fileDialogs[0].folder), QDir::cleanPath(gYrityksenHakemisto));
    // A semicolon follows each cell, including the last. Null becomes a pair of quotation marks,
    // and "Cc" with its own marks ends up with three on each side.
    EXPECT_EQ(readBytes(file),
              os::encode(QStringLiteral("\"Nimi\";\"Summa mk\";\"Pvm\";\"Lkm\";\"Muistio\";\r\n"
                                        "\"Aa\";\"12,5\";\"1.2.2024\";\"3\";\"yksi\r\nkaksi\";\r\n"
                                        "\"Bb\";\"\";\"\";\"\";\"a\tb\";\r\n"
                                        "\"\"\"Cc\"\"\";\"1000,25\";\"\";\"-7\";\"\";\r\n"),
                         os::CodePage::Windows1252));

    // No file name is queued any more, so this call gets a cancelled dialog and has to end without
    // a message.
    se_RsLevylleCsv(*rs);  // the dialog cancelled
    EXPECT_EQ(prompts.fileDialogs.size(), 2);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Leikepoyta, PastedRowsBecomeRecordsOfTheFieldTypes)
{
    // The lines try, in order: values that fit, an empty line, values that do not fit with one too
    // many, and too few values.
    const QString rows = QStringLiteral(
        "Uusi 1\t1 234,5\t31.12.2024\t42\tmuistio\r\n"
        "\r\n"
        "ABCDEFGHIJ\t0,25\t31.2.2024\tx\tm\tylimääräinen\r\n"
        "Vajaa\t\r\n");
    for (const QString& lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        db.execute(QStringLiteral("DELETE * FROM Raportti"));
        rs->requery();
        // The blanks after the last line end must not become a record of their own; the count of
        // four below depends on that.
        setClipboard(QString(rows).replace(QStringLiteral("\r\n"), lineEnd) + QStringLiteral("  "));
        prompts.answer(ui::vbYes);
        se_RsLeikepoydalta(*rs);

        ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        EXPECT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Vajaa"));  // left on the last record
        auto all = db.openRecordset(QStringLiteral("Raportti"));
        ASSERT_EQ(all->recordCount(), 4);
        all->moveFirst();
        EXPECT_EQ(all->value(0).toString(), QStringLiteral("Uusi 1"));
        EXPECT_EQ(all->value(1).toDouble(), 1234.5);
        EXPECT_EQ(all->value(2).toDateTime().date(), QDate(2024, 12, 31));
        EXPECT_EQ(all->value(3).toInt(), 42);
        EXPECT_EQ(all->value(4).toString(), QStringLiteral("muistio"));
        all->moveNext();  // the empty line: a record whose first field is empty
        EXPECT_EQ(all->value(0).toString(), QString());
        EXPECT_FALSE(all->value(0).isNull());
        EXPECT_TRUE(all->value(1).isNull());
        all->moveNext();
        // The text is cut to the 8 characters of the field. The date 31.2. does not exist and
        // becomes Null, "x" becomes 0 in the number field, and the sixth value is dropped.
        EXPECT_EQ(all->value(0).toString(), QStringLiteral("ABCDEFGH"));
        EXPECT_EQ(all->value(1).toDouble(), 0.25);
        EXPECT_TRUE(all->value(2).isNull());
        EXPECT_EQ(all->value(3).toInt(), 0);
        EXPECT_EQ(all->value(4).toString(), QStringLiteral("m"));
        all->moveNext();  // fewer values leave the rest unset; a trailing TAB gives an empty value
        EXPECT_EQ(all->value(0).toString(), QStringLiteral("Vajaa"));
        EXPECT_EQ(all->value(1).toDouble(), 0.0);
        EXPECT_FALSE(all->value(1).isNull());
        EXPECT_TRUE(all->value(2).isNull());
    }
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Leikepöydältä liittäminen"));
}

// Three ways to add nothing: the answer No, an empty clipboard, and a clipboard with only a line
// end. The question comes in all three, hence three messages.
TEST_F(Leikepoyta, PasteEndsAtNoOrAnEmptyClipboard)
{
    prompts.answer(ui::vbNo);
    se_RsLeikepoydalta(*rs);
    setClipboard(QString());
    prompts.answer(ui::vbYes);
    se_RsLeikepoydalta(*rs);
    setClipboard(QStringLiteral("\r\n"));
    prompts.answer(ui::vbYes);
    se_RsLeikepoydalta(*rs);

    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(prompts.messages.size(), 3);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Leikepoyta, FailedPasteLeavesTheTableAsItWasAndSaysSo)
{
    expectProblemReports();
    // The first line is fine, but the last value of the second exceeds 2147483647, the largest
    // that a LONG holds. The first line must then be taken back too.
    setClipboard(QStringLiteral("Hyvä\t1\r\nHuono\t1\t\t99999999999\r\n"));
    prompts.answer(ui::vbYes);
    se_RsLeikepoydalta(*rs);

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("se_RsLeikepoydalta")));
    EXPECT_TRUE(prompts.problems[0].step.contains(QStringLiteral("Rivillä:4")));
    EXPECT_TRUE(prompts.problems[0].step.contains(QStringLiteral("taulu on ennallaan")));
    // A new recordset shows what the table holds, and the old one that its own view has not kept
    // the added row.
    EXPECT_EQ(db.openRecordset(QStringLiteral("Raportti"))->recordCount(), 3);
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_F(Leikepoyta, PasteLongerThanTheLimitIsRefused)
{
    expectProblemReports();
    // The text has 18 characters against a limit of 10. It is refused as a whole rather than cut,
    // unlike in copying.
    gLeikepoydanEnimmaispituus = 10;
    setClipboard(QStringLiteral("Liian pitkä rivi\t1"));
    prompts.answer(ui::vbYes);
    se_RsLeikepoydalta(*rs);

    // The first message is the question whether to paste, the second the refusal.
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Liittäminen ei onnistu"));
    EXPECT_EQ(prompts.messages[1].icon(), ui::vbExclamation);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].step.contains(QStringLiteral("Rivillä:2")));
    EXPECT_EQ(rs->recordCount(), 3);
}
