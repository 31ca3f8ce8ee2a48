/*
 * Drives the stored-query window against a test ledger and checks what a user would meet: grid
 * cells, sum panels, prompts, messages, files, clipboard and print jobs. A test first writes query
 * files or types SQL into the window, then queues the replies that prompts and modal dialogs will
 * take, and only then starts the run that consumes them. Queries live in numbered text files,
 * which is how a value passes from one window to the next. The later fixtures extend the first
 * with a fixed clock or with a window that already holds a result.
 */
#include "reports/frmsqltilasto.h"

#include "platform/os/process.h"
#include "register/frmomatuloste.h"
#include "register/hintalaput_ikkunat.h"
#include "reports/frmomalomake.h"

#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "ledger/frmavoimet.h"
#include "ledger/avoimet_fixture.h"
#include "platform/vb/datetime.h"
#include "reports/sqltilasto.h"
#include "shell/oletuskyselyt.h"
#include "support/modal.h"
#include "support/named_control.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <memory>

namespace {

// Gives the tests a ledger of two open invoices, Alfa for 100.5 and Beta for 1234.5. The expected
// values below rest on these sums: the total is 1335, a limit of 1000 leaves only Beta, and a
// range from 0 to 200 leaves only Alfa.
class Kyselytyokalu : public AvoimetIkkunaTesti {
protected:
    void SetUp() override
    {
        AvoimetIkkunaTesti::SetUp();
        gKasiteltavaTietokanta = gOstoreskontraKanta;
        const Kentat paivatty{{QStringLiteral("Laskun pvm"), QDateTime(QDate(2024, 1, 2), QTime())}};
        avoin(QStringLiteral("Alfa"), 100.5, QDate(2024, 1, 10), paivatty);
        avoin(QStringLiteral("Beta"), 1234.5, QDate(2024, 2, 10), paivatty);
    }

    // A stored query: its title, SQL text and the further "key = value" lines.
    void tallennettu(int n, const QString& otsikko, const QString& sql, const QStringList& muut = {})
    {
        // The text is written as Latin-1 with CRLF line ends, so titles with ä or ö are single
        // bytes. Indexed values go into the further lines under keys such as txtVastaus(0). A test
        // that expects the title in the window's list has to write the file before it constructs
        // the window.
        QStringList rivit{QStringLiteral("txtOtsikko = ") + otsikko, QStringLiteral("txtKysely = ") + sql};
        rivit += muut;
        writeBytes(sqltilasto::kyselynTiedosto(n), (rivit.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    // Joins the trimmed display texts of one column, top row first, with commas. The numbers carry
    // decimal commas of their own, so "100,50,1 234,50" stands for two cells, 100,50 and 1 234,50.
    static QString sarake(const frmSQLtilasto& ikkuna, int i)
    {
        QStringList arvot;
        const QAbstractItemModel* malli = ikkuna.grid()->model();
        for (int rivi = 0; rivi < malli->rowCount(); ++rivi) arvot << malli->index(rivi, i).data().toString().trimmed();
        return arvot.join(u',');
    }

    static void kirjoita(const frmSQLtilasto& ikkuna, const QString& sql)
    {
        namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->setPlainText(sql);
    }

    // Indexed controls are found by name plus zero-based index, while placeholders in the SQL
    // count from one: txtKysymys_2 and txtVastaus_2 belong to %3.
    static QLineEdit* ruutu(const frmSQLtilasto& ikkuna, const char* nimi, int i)
    {
        return namedControl<QLineEdit>(ikkuna, QStringLiteral("%1_%2").arg(QString::fromUtf8(nimi)).arg(i));
    }

    // The list grows through the whole test and is not reset by a run, so a later size check
    // counts the earlier questions too.
    QStringList kysytyt() const { return prompts.inputPrompts; }
};

TEST_F(Kyselytyokalu, OpensWithFortyOneEntriesQueryZeroLoadedAndNotRun)
{
    tallennettu(0, QStringLiteral("Nolla"), QStringLiteral("SELECT Summa FROM Ostolaskut"));
    tallennettu(7, QStringLiteral("Seitsemän"), QString());
    writeBytes(gJuurenPolku + QStringLiteral("sqlfont.oma"), "12\r\n");
    frmSQLtilasto ikkuna;
    auto* lista = namedControl<QComboBox>(ikkuna, "cboKysely");
    ASSERT_EQ(lista->count(), 41);
    EXPECT_EQ(lista->itemText(0), QStringLiteral(" 0 - Nolla"));
    EXPECT_EQ(lista->itemText(7), QStringLiteral(" 7 - Seitsemän"));
    EXPECT_EQ(lista->itemText(40), QStringLiteral(" 40 - (määrittämättä)"));
    EXPECT_EQ(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->toPlainText(), QStringLiteral("SELECT Summa FROM Ostolaskut"));
    // Loading query 0 at opening only fills the text box. A null result here proves that nothing
    // has been executed yet.
    EXPECT_EQ(ikkuna.tulos(), nullptr);
    EXPECT_TRUE(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->isVisibleTo(&ikkuna));
    EXPECT_EQ(namedControl<QLabel>(ikkuna, "lblKysymys_2")->text(), QStringLiteral("Kysymys 3 (%3) alle vast."));
    EXPECT_EQ(namedControl<QListWidget>(ikkuna, "lstFonttiKoko")->currentItem()->text(), QStringLiteral("12"));

    // Query 0 runs from the list; an empty SQL text loads and runs nothing.
    ikkuna.cboKysely_Click(0);
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("100,50,1 234,50"));
    // Query 7 has a title but no SQL. Selecting it changes the title, while the grid keeps the two
    // sums of query 0, and pressing run with the empty text leaves them there as well.
    ikkuna.cboKysely_Click(7);
    EXPECT_EQ(ikkuna.kyselynOtsikko(), QStringLiteral("Seitsemän"));
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("100,50,1 234,50"));
    ikkuna.cmdSuorita_Click();
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("100,50,1 234,50"));

    // Closing the window writes the chosen font size back to the file it was read from: row 2 of
    // the list is size 10, which replaces the 12 written above.
    namedControl<QListWidget>(ikkuna, "lstFonttiKoko")->setCurrentRow(2);
    ikkuna.reject();
    EXPECT_EQ(readBytes(gJuurenPolku + QStringLiteral("sqlfont.oma")), QByteArray("10\r\n"));
}

TEST_F(Kyselytyokalu, TheWindowFitsASmallScreenInBothViews)
{
    frmSQLtilasto ikkuna;
    ikkuna.show();
    constexpr int leveys = 1024;
    EXPECT_LE(ikkuna.width(), leveys);
    // The minimum size hint is checked besides the width because a layout whose minimum exceeds
    // 1024 pixels could not be narrowed to fit. The menu action switches the view, so the second
    // check covers the other set of visible controls.
    EXPECT_LE(ikkuna.minimumSizeHint().width(), leveys);
    namedControl<QAction>(ikkuna, "mnuNaytaMaaritykset")->trigger();
    EXPECT_LE(ikkuna.minimumSizeHint().width(), leveys);
}

TEST_F(Kyselytyokalu, MenuEntryFortyAsksItsQuestionAndRunsInTheEndUserView)
{
    tallennettu(40, QStringLiteral("Myyjä"),
                QStringLiteral("SELECT [Myyjän nimi], Summa FROM Ostolaskut WHERE [Myyjän nimi] = '%1'"),
                {QStringLiteral("txtKysymys(0) = Kuka?"), QStringLiteral("txtVastaus(0) = Alfa")});
    // The reply must be queued before the window opens, since opening entry 40 asks the question
    // at once. The file offers Alfa as the default; replying Beta makes the condition [Myyjän
    // nimi] = 'Beta', and the grid then holds only that row.
    prompts.answerInput(QStringLiteral("Beta"));
    bool nahty = false;
    // The handler is registered first because avaa shows the window modally and returns only after
    // it has been dealt with. The flag nahty guards against a window that never appears, in which
    // case the expectations inside would be skipped silently.
    modal::answer<frmSQLtilasto>([&](frmSQLtilasto& ikkuna) {
        nahty = true;
        EXPECT_EQ(namedControl<QComboBox>(ikkuna, "cboKysely")->currentIndex(), 40);
        EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("Beta"));
        EXPECT_FALSE(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->isVisible());
        EXPECT_FALSE(namedControl<QPushButton>(ikkuna, "cmdTallenna")->isVisible());
        EXPECT_FALSE(ruutu(ikkuna, "txtVastaus", 0)->isEnabled());
        EXPECT_EQ(namedControl<QLabel>(ikkuna, "lblKysymys_0")->text(), QStringLiteral("Kysymys 1:"));
        EXPECT_TRUE(namedControl<QPushButton>(ikkuna, "cmdSuorita")->isDefault());
        // The answer given becomes the stored default.
        EXPECT_EQ(ruutu(ikkuna, "txtVastaus", 0)->text(), QStringLiteral("Beta"));
        // The same action leads back to the definitions: the SQL text appears and the font list
        // goes away.
        ikkuna.findChild<QAction*>(QStringLiteral("mnuNaytaMaaritykset"))->trigger();
        EXPECT_TRUE(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->isVisible());
        EXPECT_FALSE(namedControl<QListWidget>(ikkuna, "lstFonttiKoko")->isVisible());
    });
    frmSQLtilasto::avaa(40);
    EXPECT_TRUE(nahty);
    EXPECT_EQ(kysytyt(), QStringList{QStringLiteral("Kuka?")});
    EXPECT_EQ(fe_LueAsetus(sqltilasto::kyselynTiedosto(40), {}, QStringLiteral("txtVastaus(0)")), QStringLiteral("Beta"));
}

TEST_F(Kyselytyokalu, AStoredQueryRunFromTheMenuShowsItsSumPanelAtOnceUnderItsColumn)
{
    tallennettu(3, QStringLiteral("Summat"), QStringLiteral("SELECT [Myyjän nimi], Summa FROM Ostolaskut"));
    bool nahty = false;
    modal::answer<frmSQLtilasto>([&](frmSQLtilasto& ikkuna) {
        nahty = true;
        // A panel's name ends in the index of the column it sums, so column 1, Summa, owns
        // pnlSaranSumma_1. Its text is 100.5 + 1234.5 = 1 335,00.
        const auto* paneeli = namedControl<QLabel>(ikkuna, "pnlSaranSumma_1");
        EXPECT_TRUE(paneeli->isVisible());
        EXPECT_EQ(paneeli->text().trimmed(), QStringLiteral("1 335,00"));
        const QTableView* grid = ikkuna.grid();
        // Column positions are relative to the grid's viewport and the panel's to the window, so
        // the column's left edge is mapped to window coordinates before its width is added.
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 in the comparison.
        const int sarakkeenOikea =
            grid->viewport()->mapTo(&ikkuna, QPoint(grid->columnViewportPosition(1), 0)).x() + grid->columnWidth(1);
        EXPECT_EQ(paneeli->geometry().right() + 1, sarakkeenOikea);
        EXPECT_EQ(paneeli->y(), ikkuna.height() - ui::twipsToPixels(350));
    });
    frmSQLtilasto::avaa(3);
    EXPECT_TRUE(nahty);
}

TEST_F(Kyselytyokalu, AnEntryWithoutAFileShowsTheLedgerTableAndRunsNothing)
{
    frmSQLtilasto ikkuna;
    // An entry number given as text selects that entry. With no file behind number 12 the result
    // is the ledger itself, both invoices with Reskontratunniste as first field, and the SQL box
    // is hidden. isVisibleTo is used because the window was never shown, which would make
    // isVisible false regardless.
    ikkuna.lblAction(QStringLiteral("12"));
    EXPECT_EQ(ikkuna.kyselynNumero(), 12);
    EXPECT_EQ(ikkuna.tulos()->fieldIndex(QStringLiteral("Reskontratunniste")), 0);
    EXPECT_EQ(ikkuna.tulos()->recordCount(), 2);
    EXPECT_FALSE(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->isVisibleTo(&ikkuna));
    EXPECT_TRUE(kysytyt().isEmpty());
}

TEST_F(Kyselytyokalu, QuestionsAreAskedOnlyForPlaceholdersInTheTextAndWithoutAnAnswerFromTheWindow)
{
    frmSQLtilasto ikkuna;
    // Placeholders %1 and %3 take answers from the boxes with index 0 and 2; %90 gives the company
    // folder and %94 the text [pmk_summa_]. The limit of 1000 for %3 leaves only Beta's row, so
    // each column read below has a single value.
    kirjoita(ikkuna, QStringLiteral("SELECT '%1' AS A, '%1' AS B, '%90' AS C, '%94' AS D FROM Ostolaskut "
                                    "WHERE Summa > %3"));
    ruutu(ikkuna, "txtKysymys", 0)->setText(QStringLiteral("Eka"));
    // The answer contains a placeholder on purpose. Inserted text must not be expanded again, so
    // the result is x%1 in both columns and not xx%1. As this box is filled, its question is not
    // asked; only Raja, whose box is empty, prompts.
    ruutu(ikkuna, "txtVastaus", 0)->setText(QStringLiteral("x%1"));
    ruutu(ikkuna, "txtKysymys", 2)->setText(QStringLiteral("Raja"));
    prompts.answerInput(QStringLiteral("1000"));
    ikkuna.cmdSuorita_Click();
    EXPECT_EQ(kysytyt(), QStringList{QStringLiteral("Raja")});
    EXPECT_EQ(sarake(ikkuna, 0) + u'|' + sarake(ikkuna, 1), QStringLiteral("x%1|x%1"));
    EXPECT_EQ(sarake(ikkuna, 2), gYrityksenHakemisto);
    EXPECT_EQ(sarake(ikkuna, 3), QStringLiteral("[pmk_summa_]"));
    EXPECT_EQ(ruutu(ikkuna, "txtVastaus", 2)->text(), QStringLiteral("1000"));

    // "ohita kysymykset" takes the stored answers as they are; "ohita prosentit" leaves the text.
    ikkuna.lblAction(QStringLiteral("ohita kysymykset"));
    // The count is still 1 from the first run: %3 now has 1000 in its box and the command asks
    // nothing.
    EXPECT_EQ(kysytyt().size(), 1);
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("x%1"));
    kirjoita(ikkuna, QStringLiteral("SELECT '%1' AS A FROM Ostolaskut"));
    ikkuna.lblAction(QStringLiteral("ohita prosentit"));
    // With substitution skipped, '%1' is an ordinary string constant, and without a WHERE clause
    // it comes once for both invoices.
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("%1,%1"));
}

TEST_F(Kyselytyokalu, ACancelledOrEmptyAnswerRunsAndStoresNothingAndKeepsTheGrid)
{
    const QString sql = QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut WHERE Summa > %1 AND Summa < %2");
    tallennettu(3, QStringLiteral("Väli"), sql,
                {QStringLiteral("txtVastaus(0) = 0"), QStringLiteral("txtVastaus(1) = 200")});
    frmSQLtilasto ikkuna;
    // Choosing the query from the list runs it with the stored limits 0 and 200 and without
    // prompting, which gives the grid its known content, Alfa. The file's bytes are read after
    // this run, so the later comparison covers only the interrupted runs.
    ikkuna.cboKysely_Click(3);
    ASSERT_EQ(sarake(ikkuna, 0), QStringLiteral("Alfa"));
    const QByteArray tallessa = readBytes(sqltilasto::kyselynTiedosto(3));
    // The empty optional stands for a cancelled prompt and the null string for a prompt accepted
    // with no text. Both must stop the run after the first reply, 50, has already been taken.
    for (const std::optional<QString>& vastaus : {std::optional<QString>(), std::optional<QString>(QString())}) {
        prompts.answerInput(QStringLiteral("50"));
        prompts.answerInput(vastaus);
        ikkuna.lblAction(QStringLiteral("3"));
        EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("Alfa"));
        EXPECT_EQ(readBytes(sqltilasto::kyselynTiedosto(3)), tallessa);
        // The first answer given stays in its box.
        EXPECT_EQ(ruutu(ikkuna, "txtVastaus", 0)->text(), QStringLiteral("50"));
    }
    // Two rounds with two questions each make four prompts, so the earlier choice from the list
    // asked none. Selecting query 0 afterwards shows that an interrupted run does not block moving
    // to another entry.
    EXPECT_EQ(kysytyt().size(), 4);
    ikkuna.cboKysely_Click(0);
    EXPECT_EQ(ikkuna.kyselynNumero(), 0);
}

TEST_F(Kyselytyokalu, TheAnswerHandlingDecidesWhereAGivenAnswerGoes)
{
    // One case per radio button: the choice, then what the answer box and the query file hold
    // after the run. optTallenna writes the answer to both, optSijoita to the box only, and
    // optSailyta to neither.
    struct Tapaus {
        const char* valinta;
        const char* ruudussa;
        const char* tiedostossa;
    };
    const Tapaus tapaukset[] = {{"optTallenna", "1000", "1000"}, {"optSijoita", "1000", ""}, {"optSailyta", "", ""}};
    for (const Tapaus& t : tapaukset) {
        // The file is rewritten in each round, because the first case stores 1000 in it and the
        // following cases expect no stored answer. The answer reaches the query in all three
        // cases, as the grid shows Beta whichever button is set.
        tallennettu(2, QStringLiteral("Raja"), QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut WHERE Summa > %1"));
        frmSQLtilasto ikkuna;
        ikkuna.cboKysely_Click(2);
        ikkuna.SQLLoppukayttajatilaan();
        namedControl<QRadioButton>(ikkuna, t.valinta)->setChecked(true);
        prompts.answerInput(QStringLiteral("1000"));
        ikkuna.cmdSuorita_Click();
        EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("Beta")) << t.valinta;
        EXPECT_EQ(ruutu(ikkuna, "txtVastaus", 0)->text(), QString::fromUtf8(t.ruudussa)) << t.valinta;
        EXPECT_EQ(fe_LueAsetus(sqltilasto::kyselynTiedosto(2), {}, QStringLiteral("txtVastaus(0)")),
                  QString::fromUtf8(t.tiedostossa))
            << t.valinta;
    }
}

TEST_F(Kyselytyokalu, TypographicQuotesAreRepairedWhenTheBoxIsTickedAndOfferedAfterASyntaxError)
{
    frmSQLtilasto ikkuna;
    // Holding the shared pointer keeps this result alive during the failed run, so the equality
    // check afterwards compares the same object and cannot match a new one that happens to reuse
    // its address.
    const std::shared_ptr<jet::Recordset> oletustaulu = ikkuna.tulos();
    auto* korjaus = namedControl<QCheckBox>(ikkuna, "chkKorvaaPuolilainausmerkitHeittomerkeilla");
    const QString sql = QStringLiteral("SELECT Summa FROM Ostolaskut WHERE [Myyjän nimi] = ’Beta’ AND \"x\" = \"x\"");
    korjaus->setChecked(false);
    kirjoita(ikkuna, sql);
    // Replying No leaves things as they were: the box stays unticked and the earlier result
    // remains in place.
    prompts.answer(ui::vbNo);
    ikkuna.cmdSuorita_Click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].title.startsWith(
        QStringLiteral("YRITETÄÄNKÖ KORJATA PULMA KYSELYÄ SUORITETTAESSA (Virhe 3075), vaihe 8")));
    EXPECT_FALSE(korjaus->isChecked());
    EXPECT_EQ(ikkuna.tulos(), oletustaulu);

    // Replying Yes ticks the box and rewrites the text itself. Only the typographic quotes around
    // Beta become apostrophes; the plain double quotes around x must survive.
    prompts.answer(ui::vbYes);
    ikkuna.cmdSuorita_Click();
    EXPECT_TRUE(korjaus->isChecked());
    EXPECT_EQ(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->toPlainText(),
              QStringLiteral("SELECT Summa FROM Ostolaskut WHERE [Myyjän nimi] = 'Beta' AND \"x\" = \"x\""));
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("MUUTETTU PUOLILAINUSMERKIT JA MUSTAT LAATIKOT"));
    EXPECT_TRUE(prompts.messages.last().text.startsWith(QStringLiteral("Kiitos.\n")));

    // With the box ticked the text runs repaired, the box itself left as typed.
    kirjoita(ikkuna, QStringLiteral("SELECT Summa FROM Ostolaskut WHERE [Myyjän nimi] = ’Alfa’"));
    korjaus->setChecked(false);
    // With signals blocked, ticking changes only the state of the box and nothing connected to it
    // can react. The typographic quotes are therefore still in the text when the run starts, and
    // the run has to replace them.
    korjaus->blockSignals(true);
    korjaus->setChecked(true);
    korjaus->blockSignals(false);
    ikkuna.cmdSuorita_Click();
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("100,50"));
}

TEST_F(Kyselytyokalu, DoubleColumnsAreFormattedAndSummedInPanelsUnderThem)
{
    frmSQLtilasto ikkuna;
    ikkuna.resize(900, 600);
    // The window must be shown, since isVisible is true only for a child of a visible window.
    ikkuna.show();
    kirjoita(ikkuna, QStringLiteral("SELECT [Myyjän nimi], Summa, Summa * 2 AS Tupla FROM Ostolaskut"));
    ikkuna.cmdSuorita_Click();
    EXPECT_EQ(sarake(ikkuna, 1), QStringLiteral("100,50,1 234,50"));
    auto* summa = namedControl<QLabel>(ikkuna, "pnlSaranSumma_1");
    auto* tupla = namedControl<QLabel>(ikkuna, "pnlSaranSumma_2");
    EXPECT_EQ(summa->text().trimmed(), QStringLiteral("1 335,00"));
    EXPECT_EQ(tupla->text().trimmed(), QStringLiteral("2 670,00"));
    EXPECT_TRUE(summa->isVisible());
    // The first column holds text, so no panel is created for it. Widening that column by 40
    // pixels moves the next column, and the panel must follow by the same amount while its height
    // in the window stays put.
    EXPECT_EQ(ikkuna.findChild<QLabel*>(QStringLiteral("pnlSaranSumma_0")), nullptr);
    const int vasen = summa->x();
    ikkuna.grid()->setColumnWidth(0, ikkuna.grid()->columnWidth(0) + 40);
    EXPECT_EQ(summa->x(), vasen + 40);
    EXPECT_EQ(summa->y(), ikkuna.height() - ui::twipsToPixels(350));

    kirjoita(ikkuna, QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut"));
    ikkuna.cmdSuorita_Click();
    // The new result has no number column. The panels are hidden and not deleted, so the pointers
    // fetched earlier can still be used here.
    EXPECT_FALSE(summa->isVisible());
    EXPECT_FALSE(tupla->isVisible());
}

TEST_F(Kyselytyokalu, AStatementThatWouldWriteOrTextAfterTheFirstIsRefusedAndNothingRuns)
{
    const QStringList ennen = ledger("Reskontratunniste, [Myyjän nimi], Summa");
    // A statement that changes data is told so in those words, not as a missing table.
    const QString muuttaa = QStringLiteral("Virhe kyselyssä: Kyselytyökalu suorittaa vain SELECT-kyselyjä; tietoja ei "
                                           "muutettu. (virhe 3219)");
    // The flag tells whether the message must open with the "only SELECT" wording. SELECT 1; DROP
    // TABLE is refused too, but for the text after its first statement, so its flag is false.
    // SELECT ... INTO begins like a query yet counts as a change, and lower case or a leading
    // space makes no difference.
    const std::pair<QString, bool> kielletyt[] = {{QStringLiteral("DELETE FROM Ostolaskut"), true},
                                                  {QStringLiteral("SELECT 1; DROP TABLE Ostolaskut"), false},
                                                  {QStringLiteral("SELECT * INTO Kopio FROM Ostolaskut"), true},
                                                  {QStringLiteral("UPDATE Ostolaskut SET Summa = 0"), true},
                                                  {QStringLiteral("insert into Ostolaskut (Summa) values (1)"), true},
                                                  {QStringLiteral("DROP TABLE Ostolaskut"), true},
                                                  {QStringLiteral("ATTACH 'x.db' AS x"), true},
                                                  {QStringLiteral("PRAGMA user_version = 5"), true},
                                                  {QStringLiteral(" VACUUM"), true}};
    frmSQLtilasto ikkuna;
    for (const auto& [sql, sanotaanMuuttavan] : kielletyt) {
        // Clearing the messages in each round makes the count of one apply to the current
        // statement alone.
        prompts.messages.clear();
        kirjoita(ikkuna, sql);
        ikkuna.cmdSuorita_Click();
        ASSERT_EQ(prompts.messages.size(), 1) << sql.toStdString();
        EXPECT_TRUE(prompts.messages[0].title.endsWith(QStringLiteral("vaihe 8"))) << sql.toStdString();
        EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Virhe kyselyssä: "))) << sql.toStdString();
        EXPECT_EQ(prompts.messages[0].text.startsWith(muuttaa), sanotaanMuuttavan) << sql.toStdString();
    }
    // A table's name and a missing table are still what they were.
    prompts.messages.clear();
    // A bare table name is accepted as a query and gives no message, whereas a table that does not
    // exist gives error 3078. This separates the refusals above from ordinary errors.
    kirjoita(ikkuna, QStringLiteral("Ostolaskut"));
    ikkuna.cmdSuorita_Click();
    EXPECT_TRUE(prompts.messages.isEmpty());
    kirjoita(ikkuna, QStringLiteral("SELECT * FROM Puuttuva"));
    ikkuna.cmdSuorita_Click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("(virhe 3078)")));
    // The messages alone would not prove that nothing ran, so the ledger's rows are compared with
    // those read at the start, and the table that SELECT ... INTO would have made is looked for in
    // a freshly opened database.
    EXPECT_EQ(ledger("Reskontratunniste, [Myyjän nimi], Summa"), ennen);
    EXPECT_FALSE(jet::Database::open(gOstoreskontraKanta).hasTable(QStringLiteral("Kopio")));
}

TEST_F(Kyselytyokalu, AStoredQueryLoadsAgainWithEveryValueAndNamesItsMenuEntry)
{
    // The open-invoices window has to be loaded before the query is saved, because the test checks
    // that saving also renames the entry in that window's menu. Entry 6, which nobody saved, keeps
    // its placeholder text.
    NaytaAvoimetLaskut();
    ASSERT_NE(frmAvoimet::ladattu(), nullptr);
    {
        frmSQLtilasto ikkuna;
        ikkuna.cboKysely_Click(5);
        namedControl<QLineEdit>(ikkuna, "txtOtsikko")->setText(QStringLiteral("Uusi"));
        kirjoita(ikkuna, QStringLiteral("SELECT Summa\nFROM Ostolaskut\nWHERE Summa > %1"));
        // Distinct values per index, K0 to K2 and 0, 100, 200, would reveal boxes that were
        // swapped when saved or loaded. The SQL spans three lines to check that line breaks
        // survive the file.
        for (int i = 0; i < 3; ++i) {
            ruutu(ikkuna, "txtKysymys", i)->setText(QStringLiteral("K%1").arg(i));
            ruutu(ikkuna, "txtVastaus", i)->setText(QStringLiteral("%1").arg(i * 100));
        }
        namedControl<QCheckBox>(ikkuna, "chkKorvaaPuolilainausmerkitHeittomerkeilla")->setChecked(false);
        ikkuna.TallennaSQLLomake();
        EXPECT_EQ(namedControl<QComboBox>(ikkuna, "cboKysely")->itemText(5), QStringLiteral(" 5 - Uusi"));
    }
    const QAction* kohta = frmAvoimet::ladattu()->findChild<QAction*>(QStringLiteral("mnuSQLKysely_5"));
    EXPECT_EQ(kohta->text(), QStringLiteral(" 5 - Uusi"));
    EXPECT_EQ(frmAvoimet::ladattu()->findChild<QAction*>(QStringLiteral("mnuSQLKysely_6"))->text(),
              QStringLiteral("Kysely  6 (määrittämättä)"));

    // The first window was destroyed at the end of its block, so what this one shows was read from
    // the file. Answer 0 is put in for %1, and Summa > 0 returns both invoices.
    frmSQLtilasto ikkuna;
    EXPECT_EQ(namedControl<QComboBox>(ikkuna, "cboKysely")->itemText(5), QStringLiteral(" 5 - Uusi"));
    ikkuna.cboKysely_Click(5);
    EXPECT_EQ(namedControl<QPlainTextEdit>(ikkuna, "txtKysely")->toPlainText(),
              QStringLiteral("SELECT Summa\nFROM Ostolaskut\nWHERE Summa > %1"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ruutu(ikkuna, "txtKysymys", i)->text(), QStringLiteral("K%1").arg(i));
        EXPECT_EQ(ruutu(ikkuna, "txtVastaus", i)->text(), QStringLiteral("%1").arg(i * 100));
    }
    EXPECT_FALSE(namedControl<QCheckBox>(ikkuna, "chkKorvaaPuolilainausmerkitHeittomerkeilla")->isChecked());
    EXPECT_EQ(sarake(ikkuna, 0), QStringLiteral("100,50,1 234,50"));
}

// Fixes the clock at 14 March 2025 so that results depending on the current date stay the same.
// The clock is global state: TearDown sets it back with an empty function, or the fixed time would
// leak into tests that follow.
class Oletuskyselyt : public Kyselytyokalu {
protected:
    void SetUp() override
    {
        Kyselytyokalu::SetUp();
        vb::setClock([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 0)); });
    }
    void TearDown() override
    {
        vb::setClock({});
        Kyselytyokalu::TearDown();
    }
};

TEST_F(Oletuskyselyt, TheCompanysSixQueriesLoadAsTheyAreAndRun)
{
    const QDateTime pvm(QDate(2025, 2, 1), QTime());
    lasku({{QStringLiteral("Tila"), QStringLiteral("3")}, {QStringLiteral("Myyjän nro"), QStringLiteral("1001")},
           {QStringLiteral("Myyjän nimi"), QStringLiteral("Cesium")}, {QStringLiteral("Summa"), 124.0},
           {QStringLiteral("Laskun pvm"), pvm}, {QStringLiteral("Tositenumero"), QStringLiteral("7")}});
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
    const QString vienti = QStringLiteral(
        "INSERT INTO Tiliöintirivit (Laskuntunniste, [Ostor kp], Debet, Kredit, Summa) VALUES ('3', 'K1', ?, ?, ?)");
    kanta.execute(vienti, {QStringLiteral("4000"), QStringLiteral("****"), 100.0});
    kanta.execute(vienti, {QStringLiteral("****"), QStringLiteral("2871"), 124.0});
    // The default query files are written before the window is built, so that its list and its
    // loads find them.
    se_OletusKyselyt();
    frmSQLtilasto ikkuna;
    const QStringList odotetut{QStringLiteral("Cesium"), QStringLiteral("****,4000|124,00,100,00"), QStringLiteral("Cesium"),
                               QStringLiteral("K1"), QStringLiteral("7|1.2.2025|4000|100,00"), QStringLiteral("7")};
    // For each query, the columns whose values are joined with | and compared with the text at the
    // same position in odotetut. Query 2 reads columns 0 and 1, giving "****,4000" and then the
    // sums 124,00 and 100,00.
    const QList<int> sarakkeet[] = {{1}, {0, 1}, {0}, {0}, {0, 1, 4, 6}, {0}};
    for (int n = 1; n <= 6; ++n) {
        ikkuna.cboKysely_Click(n);
        EXPECT_EQ(namedControl<QComboBox>(ikkuna, "cboKysely")->currentText(),
                  fe_LueAsetus(sqltilasto::kyselynTiedosto(n), {}, QStringLiteral("cboKysely")).prepend(u' '));
        ASSERT_NE(ikkuna.tulos(), nullptr) << n;
        QStringList rivi;
        const int sarakkeita = ikkuna.tulos()->fieldCount();
        // Columns beyond the result are left out, so a query that returns too few fails on the
        // text comparison, which names its number, and not on an invalid index.
        for (int i : sarakkeet[n - 1])
            if (i < sarakkeita) rivi << sarake(ikkuna, i);
        EXPECT_EQ(rivi.join(u'|'), odotetut[n - 1]) << n;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(kysytyt().isEmpty());
}

}  // namespace

namespace {

// Supplies a window whose result is ready for the menu actions. The SQL is typed into a new window
// and not loaded from an entry, so it runs as query 0; that is where SQL0 in the file names and
// labels below comes from.
class Tulokselle : public Kyselytyokalu {
protected:
    // The window with the result of the SQL text.
    std::unique_ptr<frmSQLtilasto> tulos(const QString& sql)
    {
        auto ikkuna = std::make_unique<frmSQLtilasto>();
        kirjoita(*ikkuna, sql);
        ikkuna->cmdSuorita_Click();
        return ikkuna;
    }

    static void valitse(const frmSQLtilasto& ikkuna, const char* kohta)
    {
        ikkuna.findChild<QAction*>(QString::fromUtf8(kohta))->trigger();
    }
};

TEST_F(Tulokselle, TheSpreadsheetFileIsTabSeparatedAndGoesToTheSpreadsheetProgram)
{
    os::RecordingLauncher ohjelmat;
    const auto ikkuna = tulos(QStringLiteral("SELECT [Myyjän nimi], Summa FROM Ostolaskut"));
    valitse(*ikkuna, "mnuVieExceliin");
    // A list to show, the run's own: none in the company folder, where another run would write over it.
    const QString tiedosto = tyotiedosto(QStringLiteral("sqltulos.xls"));
    EXPECT_FALSE(QFileInfo::exists(gYrityksenHakemisto + QStringLiteral("sqltulos.xls")));
    // The file starts with four blank lines, then a heading row, and puts a tab after the last
    // field too. \xe4 is ä in Latin-1. Numbers have a decimal comma but no thousands space, unlike
    // in the grid. The clipboard text below has neither the headings nor the closing tabs.
    EXPECT_EQ(readBytes(tiedosto), QByteArray("\r\n\r\n\r\n\r\nMyyj\xe4n nimi\tSumma\t\r\nAlfa\t100,5\t\r\nBeta\t1234,5\t\r\n"));
    ASSERT_EQ(ohjelmat.opened.size(), 1);
    EXPECT_EQ(ohjelmat.opened[0].toLocalFile(), tiedosto);

    valitse(*ikkuna, "mnuKopioi");
    EXPECT_EQ(clipboard.text(), QStringLiteral("Alfa\t100,5\r\nBeta\t1234,5\r\n"));
    valitse(*ikkuna, "mnuLaskeSarakeSummat");
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("SARAKKEIDEN SUMMAT"));
    // Columns are numbered from one in this message, so Summa is 2, and its average is 1335 / 2 =
    // 667,50.
    EXPECT_TRUE(prompts.messages.last().text.contains(QStringLiteral(" 2 - Summa: 1335,00 (Keskiarvo: 667,50)\r\n")));
}

TEST_F(Tulokselle, OwnPrintoutsStoreTestAndPrintAndNameTheirEntry)
{
    const auto ikkuna = tulos(QStringLiteral("SELECT [Myyjän nimi], Summa, Eräpäivä FROM Ostolaskut"));
    const auto maarita = [](frmOmatuloste& d, const char* nappi) {
        namedControl<QLineEdit>(d, "txtMenuNimi")->setText(QStringLiteral("Oma lista"));
        namedControl<QPushButton>(d, nappi)->click();
    };
    modal::answer<frmOmatuloste>([&](frmOmatuloste& d) {
        // Eräpäivä is the third column of the query but has index 3, so index 0 of the list is not
        // a column and column k is chosen with index k.
        EXPECT_EQ(namedControl<QComboBox>(d, "lstKentta_0")->findText(QStringLiteral("Eräpäivä")), 3);
        namedControl<QComboBox>(d, "lstKentta_0")->setCurrentIndex(1);
        namedControl<QComboBox>(d, "lstKentta_1")->setCurrentIndex(2);
        namedControl<QComboBox>(d, "lstKentta_2")->setCurrentIndex(3);
        namedControl<QComboBox>(d, "lstTabOhje_2")->setCurrentIndex(2);
        for (int i = 0; i < 3; ++i) namedControl<QLineEdit>(d, QStringLiteral("txtLeveys_%1").arg(i))->setText(QStringLiteral("4"));
        // The formats are separated by semicolons, one place per field. Only the third field was
        // given one, so p stands after two empty places.
        EXPECT_EQ(d.muodot().left(7), QStringLiteral(";;p;;;;"));
        maarita(d, "cmdTallenna");
    });
    valitse(*ikkuna, "mnuOmaTuloste_3");
    EXPECT_TRUE(printers.jobs.isEmpty());
    const QString tiedosto = gYrityksenHakemisto + QStringLiteral("SQL0tuloste3.oma");
    EXPECT_EQ(fe_LueAsetus(tiedosto, {}, QStringLiteral("txtMenuNimi")), QStringLiteral("Oma lista"));

    int naytetty = 0;
    modal::answer<frmOmatuloste>([&](frmOmatuloste& d) {
        ++naytetty;
        maarita(d, "cmdTestituloste");
        // A test print brings the dialog up again, so a second handler is set from within the
        // first. The test print and the final OK each print, which makes two showings and two
        // jobs; storing alone printed nothing.
        modal::answerWhenShown<frmOmatuloste>([&](frmOmatuloste& toinen) {
            ++naytetty;
            maarita(toinen, "cmdOK");
        });
    });
    valitse(*ikkuna, "mnuOmaTuloste_3");
    EXPECT_EQ(naytetty, 2);
    EXPECT_EQ(printers.jobs.size(), 2);
    EXPECT_TRUE(printers.lastJob().texts().contains(QStringLiteral("Beta")));
    EXPECT_EQ(ikkuna->findChild<QAction*>(QStringLiteral("mnuOmaTuloste_3"))->text(), QStringLiteral("Oma lista"));
}

TEST_F(Tulokselle, SheetLabelsAreForTheRecordCurrentInTheTool)
{
    const auto ikkuna = tulos(QStringLiteral("SELECT [Myyjän nimi], Summa FROM Ostolaskut"));
    // Row 1 is Beta. The labels must follow the grid's current row, so Alfa may not appear in the
    // job.
    ikkuna->grid()->setCurrentIndex(ikkuna->grid()->model()->index(1, 0));
    modal::answer<hintalaput>([&](hintalaput& tarrat) {
        EXPECT_EQ(namedControl<QLabel>(tarrat, "lblAction")->text(), QStringLiteral("SQL0"));
        auto* rivi = namedControl<QComboBox>(tarrat, "cboRivi_1");
        rivi->setCurrentIndex(rivi->findText(QStringLiteral("Myyjän nimi")));
        namedControl<QPushButton>(tarrat, "cmdTulosta_1")->click();
    });
    valitse(*ikkuna, "mnuArkkitarrat");
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_TRUE(printers.lastJob().texts().contains(QStringLiteral("Beta")));
    EXPECT_FALSE(printers.lastJob().texts().contains(QStringLiteral("Alfa")));
}

TEST_F(Tulokselle, TheCardPrinterOpensOnTheCurrentRecordWithItsMenuTitle)
{
    // The name holds the query number and the card's own number, here 0 and 2, and the title
    // inside becomes the text of menu entry mnuOmaLomakeSQL1_2 once the menus are read.
    writeBytes(gYrityksenHakemisto + QStringLiteral("omalomake-sql0-2.oma"), "txtOtsikko = Kortit\r\ntxtLomsov = @Summa\r\n");
    const auto ikkuna = tulos(QStringLiteral("SELECT [Myyjän nimi], Summa FROM Ostolaskut"));
    ikkuna->LueOmaLomakeValikot();
    EXPECT_EQ(ikkuna->findChild<QAction*>(QStringLiteral("mnuOmaLomakeSQL1_2"))->text(), QStringLiteral("Kortit"));
    ikkuna->grid()->setCurrentIndex(ikkuna->grid()->model()->index(1, 0));
    modal::answer<frmOmalomake>([&](frmOmalomake& kortit) {
        EXPECT_EQ(namedControl<QListWidget>(kortit, "lstKentat")->count(), 2);
        namedControl<QPushButton>(kortit, "cmdTulosta_1")->click();
    });
    valitse(*ikkuna, "mnuOmaLomakeSQL1_2");
    // @Summa is replaced by the field's value in the current record, printed as 1234,5 without the
    // grid's two decimals and thousands space.
    EXPECT_EQ(printers.lastJob().texts(), QStringList{QStringLiteral("1234,5")});
}

}  // namespace
