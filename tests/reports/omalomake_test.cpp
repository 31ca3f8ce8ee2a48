/*
 * Tests printing cards from a template in which @field tokens stand for the values of a record.
 * The fixture makes a small table in a company folder, and the tests hand its recordset to the
 * line formatter, to the card printing or to the settings window, then compare the recorded pages
 * and prompts. Answers to questions are queued before the call that asks them. Rows must be stored
 * before the recordset is opened, and recorded jobs pile up until a test clears them. The window
 * test also saves its settings to a file, which a second window reads back.
 */
#include "reports/omalomake.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "reports/frmomalomake.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class Kortit : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The folder path ends in a separator, as file names are joined straight to it here and in
        // the window test.
        gYrityksenHakemisto = openCompany();
        kanta = jet::Database::create(gYrityksenHakemisto + QStringLiteral("kortit.db"));
        // The column name with a space needs the "*" form in tokens. The order of the columns is
        // also the order of the window's field list, which the tests pick by row.
        kanta.execute(QStringLiteral("CREATE TABLE T ([Myyjän nimi] TEXT(30), Summa DOUBLE, Nro LONG)"));
    }

    // Nro runs from 1, so the record at position p, counted from 0, has Nro p + 1. A second call
    // would add the same numbers again.
    std::shared_ptr<jet::Recordset> rivit(int maara)
    {
        for (int i = 1; i <= maara; ++i)
            kanta.execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {QStringLiteral("Myyjä %1").arg(i), 12.5, i});
        return kanta.openRecordset(QStringLiteral("SELECT * FROM T"));
    }

    // The texts of every page of the jobs, one list per page.
    QList<QStringList> sivut() const
    {
        // Jobs are flattened into pages, so the borders between jobs don't show in the result.
        QList<QStringList> kaikki;
        for (const print::RecordedJob& tyo : printers.jobs)
            for (const print::RecordedPage& sivu : tyo.pages) kaikki << sivu.texts();
        return kaikki;
    }

    jet::Database kanta;
};

TEST_F(Kortit, TokensAreReplacedByTheRecordsValues)
{
    const auto rs = rivit(1);
    struct Tapaus {
        const char* rivi;
        bool tasavalinen;
        bool kaksi;
        const char* odotettu;
    };
    // A token runs to the next space: "@SUMMA{0.00}x y" loses its x, and an unknown field takes
    // the closing bracket with it. Field names match in either case, and "*" stands for a space in
    // a name and in a mask. In fixed pitch "@Nro  Seur" has 4 + 2 places, so the value is padded
    // to 5, the "*" is the sixth and Seur keeps its column. A token with no text after it isn't
    // padded.
    const Tapaus tapaukset[] = {
        {"Nimi: @Myyjän*nimi", false, false, "Nimi: Myyjä 1"},
        {"@Summa{0.00} e ja @SUMMA{0.00}x y", false, false, "12,50 e ja 12,50 y"},
        {"@Summa @Nro", false, false, "12,5 1"},
        {"@Summa", false, true, "12,50"},
        {"[@Tuntematon]", false, false, "["},
        {"@Summa{###*##0.00}", false, false, " 12,50"},
        // Fixed pitch: the value takes the token's room less one and a "*", the next text keeps its column.
        {"@Nimi        Teksti", true, false, "\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20*Teksti"},
        {"@Myyjän*nimi Teksti", true, false, "Myyjä 1     *Teksti"},
        {"@Nro  Seur", true, false, "1    *Seur"},
        {"x @Myyjän*nimi   ", true, false, "x Myyjä 1"},
    };
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(omalomake::korttirivi(QString::fromUtf8(t.rivi), *rs, t.tasavalinen, t.kaksi),
                  QString::fromUtf8(t.odotettu))
            << t.rivi;
    // CR LF is one line break and a lone CR is another, so this gives three lines with no empty
    // one between.
    EXPECT_EQ(omalomake::pohjanRivit(QStringLiteral("a\r\nb\rc")), (QStringList{"a", "b", "c"}));
}

TEST_F(Kortit, PrintingFollowsTheButtonAndTheSheetOption)
{
    const auto rs = rivit(11);
    omalomake::Asetukset asetukset;
    asetukset.pohja = QStringLiteral("Kortti @Nro\r\n@Myyjän*nimi");

    // Eleven records ask first; No prints nothing.
    prompts.answer(ui::vbNo);
    omalomake::tulostaKortit(*rs, 3, asetukset, omalomake::Tapa::Kaikki);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tulostetaan yhteensä 11 korttia"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TULOSTETAAN KAIKKI"));
    EXPECT_TRUE(printers.jobs.isEmpty());

    // The position counts from 0, so 3 is the fourth record.
    omalomake::tulostaKortit(*rs, 3, asetukset, omalomake::Tapa::Yhdelle);
    EXPECT_EQ(sivut(), (QList<QStringList>{{"Kortti 4", "Myyjä 4"}}));
    EXPECT_EQ(printers.lastJob().pages[0].findText(QStringLiteral("Myyjä 4"))->font.name, QStringLiteral("Times New Roman"));

    // Cleared because sivut() gathers the pages of all the jobs so far.
    printers.jobs.clear();
    // The test print takes the first two records whatever position is passed.
    omalomake::tulostaKortit(*rs, 3, asetukset, omalomake::Tapa::Testi);
    EXPECT_EQ(sivut(), (QList<QStringList>{{"Kortti 1", "Myyjä 1"}, {"Kortti 2", "Myyjä 2"}}));

    printers.jobs.clear();
    // The fitting print shows the template itself, with its tokens unreplaced.
    omalomake::tulostaKortit(*rs, 3, asetukset, omalomake::Tapa::Sovitus);
    EXPECT_EQ(sivut(), (QList<QStringList>{{"Kortti @Nro", "@Myyjän*nimi"}}));

    // As many whole cards as fit: all on one page, each 2 lines under the one before.
    printers.jobs.clear();
    asetukset.arkki = omalomake::Arkki::Monta;
    asetukset.tasavalinen = true;
    asetukset.vasenMarginaali = 2;
    // Ten records are left, which is the most that print without the question; the recordset is
    // opened anew to see the deletion.
    kanta.execute(QStringLiteral("DELETE FROM T WHERE Nro > 10"));
    const auto kymmenen = kanta.openRecordset(QStringLiteral("SELECT * FROM T"));
    prompts.messages.clear();
    omalomake::tulostaKortit(*kymmenen, 0, asetukset, omalomake::Tapa::Kaikki);
    EXPECT_TRUE(prompts.messages.isEmpty());
    ASSERT_EQ(sivut().size(), 1);
    // Ten cards of two lines each.
    EXPECT_EQ(sivut()[0].size(), 20);
    const print::RecordedOp toinen = *printers.lastJob().pages[0].findText(QStringLiteral("Kortti 2"));
    EXPECT_DOUBLE_EQ(toinen.x, 2);
    EXPECT_EQ(toinen.font.name, QStringLiteral("Courier New"));
}

TEST_F(Kortit, OneCardPerJobAsksForEachAndCancelRestoresTheNamedPrinter)
{
    // This system takes over from the fixture's one, so the jobs are read from it. The first name
    // is the default printer.
    print::RecordingSystem kaksi{QStringList{QStringLiteral("Oletus"), QStringLiteral("Korttitulostin")}};
    const auto rs = rivit(3);
    omalomake::Asetukset asetukset;
    asetukset.pohja = QStringLiteral("@Nro");
    asetukset.arkki = omalomake::Arkki::YksiPerTyo;
    asetukset.tulostin = QStringLiteral("Korttitulostin");
    // Yes prints the first card, No skips the second and Cancel stops at the third: three
    // questions but one job.
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbNo);
    prompts.answer(ui::vbCancel);
    omalomake::tulostaKortit(*rs, 0, asetukset, omalomake::Tapa::Kaikki);
    ASSERT_EQ(kaksi.jobs.size(), 1);
    EXPECT_EQ(kaksi.jobs[0].deviceName, QStringLiteral("Korttitulostin"));
    EXPECT_EQ(kaksi.jobs[0].end, print::RecordedJob::Ended);
    EXPECT_EQ(kaksi.jobs[0].texts(), QStringList{QStringLiteral("1")});
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Tulostetaan 2/3: Myyjä 2"));
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Myyjän nimi: Myyjä 2\nSumma: 12,5\nNro: 2\n"));
    // The named printer is chosen for the cards only; the default must be back even when the user
    // cancels.
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Oletus"));
}

TEST_F(Kortit, TheWindowInsertsTokensAndLocksItsSettings)
{
    const auto rs = rivit(2);
    // A clone has a position of its own, so the window gets the second record as its current one
    // while rs stays where it is.
    const auto toisella = [&] {
        auto kopio = rs->clone();
        kopio->setAbsolutePosition(1);
        return kopio;
    };
    frmOmalomake ikkuna;
    ikkuna.valmistele(QStringLiteral("sql3-1"), toisella());
    auto* kentat = namedControl<QListWidget>(ikkuna, "lstKentat");
    ASSERT_EQ(kentat->count(), 3);
    auto* pohja = namedControl<QPlainTextEdit>(ikkuna, "txtLomsov");
    pohja->setPlainText(QStringLiteral("Nimi: "));
    // setPlainText leaves the cursor at the start, and tokens go in at the cursor.
    pohja->moveCursor(QTextCursor::End);
    kentat->setCurrentRow(0);
    ikkuna.cmdLisaaYksi_Click();
    EXPECT_EQ(pohja->toPlainText(), QStringLiteral("Nimi: @Myyjän*nimi "));
    // The token is selected without the space added after it.
    EXPECT_EQ(pohja->textCursor().selectedText(), QStringLiteral("@Myyjän*nimi"));
    kentat->setCurrentRow(1);
    ikkuna.cmdLisaaYksi_Click();
    // The second token goes in right after the selected one, on a new line and ahead of the first
    // token's space, which explains the two spaces at the end.
    EXPECT_EQ(pohja->toPlainText(), QStringLiteral("Nimi: @Myyjän*nimi\n@Summa  "));

    pohja->setPlainText(QStringLiteral("alku"));
    prompts.answer(ui::vbYes);
    ikkuna.cmdLisaaKaikki_Click();
    // The cursor is at the start after setPlainText, so the fields come before the old text, each
    // after a line break.
    EXPECT_EQ(pohja->toPlainText(), QStringLiteral("\n@Myyjän*nimi\n@Summa\n@Nroalku"));
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("LISÄTÄÄN KAIKKI KENTÄT"));

    namedControl<QLineEdit>(ikkuna, "txtOtsikko")->setText(QStringLiteral("Kortti"));
    namedControl<QRadioButton>(ikkuna, "optTasavalinen")->setChecked(true);
    pohja->setPlainText(QStringLiteral("@Nro\n@Myyjän*nimi"));
    ikkuna.Tallenna();
    const QByteArray tallennettu = readBytes(gYrityksenHakemisto + QStringLiteral("omalomake-sql3-1.oma"));
    EXPECT_TRUE(tallennettu.contains("txtOtsikko = Kortti\r\n"));
    // The line break of the template is stored as byte BF, which keeps the setting on one line of
    // the file; ä is the single byte E4.
    EXPECT_TRUE(tallennettu.contains("txtLomsov = @Nro\xbf@Myyj\xe4n*nimi\r\n"));

    ikkuna.cmdTulosta_Click(1);
    // Prints the current record of the clone, the second one.
    EXPECT_EQ(printers.lastJob().texts(), (QStringList{"2", "Myyjä 2"}));

    auto* lukko = namedControl<QCheckBox>(ikkuna, "chkLukitse");
    lukko->setChecked(true);
    EXPECT_FALSE(pohja->isEnabled());
    EXPECT_FALSE(namedControl<QPushButton>(ikkuna, "cmdLisaaYksi")->isEnabled());
    EXPECT_TRUE(namedControl<QPushButton>(ikkuna, "cmdTulosta_0")->isEnabled());
    EXPECT_TRUE(lukko->isEnabled());
    // Queued first, as unchecking the box asks at once. No puts the check mark back and the fields
    // stay locked.
    prompts.answer(ui::vbNo);
    lukko->setChecked(false);
    EXPECT_TRUE(lukko->isChecked());
    EXPECT_FALSE(pohja->isEnabled());
    prompts.answer(ui::vbYes);
    lukko->setChecked(false);
    EXPECT_TRUE(pohja->isEnabled());
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("SIIRRYTÄÄNKÖ MÄÄRITYSTILAAN?"));

    // A locked form opens locked, and the question is not asked while it is prepared.
    lukko->setChecked(true);
    ikkuna.Tallenna();
    // Counted before the second window is made, so a question asked while it loads its locked
    // state would show.
    const qsizetype kysymyksia = prompts.messages.size();
    frmOmalomake uusi;
    uusi.valmistele(QStringLiteral("sql3-1"), toisella());
    EXPECT_FALSE(namedControl<QPlainTextEdit>(uusi, "txtLomsov")->isEnabled());
    EXPECT_EQ(namedControl<QPlainTextEdit>(uusi, "txtLomsov")->toPlainText(), QStringLiteral("@Nro\n@Myyjän*nimi"));
    EXPECT_EQ(prompts.messages.size(), kysymyksia);
}

}  // namespace
