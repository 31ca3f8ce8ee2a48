/*
 * Checks the exchange of sellers and open invoices with the files of a DOS program: twelve-line
 * cards read from ".kt2", six-line padded cards written to ".kto" and 24-line invoices read from
 * ".ore". A test fills a register or ledger, queues a path with prompts.answerFile, starts the
 * work by a menu action or a direct call, and compares the database or the bytes on disk. The path
 * has to be queued before the call that shows the dialog. Errors end up in prompts.problems, where
 * the tests look for the routine's name and the error number.
 */
#include "register/kotiedosto.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/os/codepage.h"
#include "platform/ui/loaded_window.h"
#include "register/frmkohakutulos.h"
#include "register/frmrajattu.h"
#include "register/frmrivitila.h"
#include "register/kortisto_fixture.h"
#include "support/hostile.h"

#include <QAction>
#include <QFile>
#include <QTableView>

#include <sys/stat.h>

namespace {

using Rows = QList<QList<QPair<QString, QString>>>;

// A DOS card: its twelve lines in the OEM code page.
QByteArray card(const QStringList& lines, const QByteArray& lineEnd = "\r\n")
{
    // Nothing is filled up to twelve lines: card({"Toka"}) gives one line, which is how a card cut
    // short is made. The line end is added as raw bytes, outside the encoding, so a test can pass
    // CR LF, LF or CR.
    QByteArray bytes;
    for (const QString& line : lines) bytes += os::encode(line, os::CodePage::Dos850) + lineEnd;
    return bytes;
}

QStringList cardLines(const QString& name, const QString& number)
{
    return {name,   "Lisä " + name, "Katu 1", "00100 Helsinki", "09 123", "09 456",
            number, "Pankki",       "123-45", "Asno " + number, "RIVI11", "RIVI12"};
}

// Adds to the window fixture the helpers that work on bytes and on the menus. The helpers read
// what the prompts recorded, so they are called after the command they check.
class DosKortisto : public KortistoIkkunaTesti {
protected:
    void TearDown() override
    {
        // The windows go first, while the state set up by the base fixture still stands.
        ui::unloadAllWindows();
        KortistoIkkunaTesti::TearDown();
    }

    void open(const Rows& rows)
    {
        openSellerRegister(rows);
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // failure here.
        ASSERT_TRUE(prompts.problems.isEmpty());
    }

    QString kt2(const QByteArray& bytes)
    {
        const QString path = rootPath("myyjä.kt2");
        writeBytes(path, bytes);
        return path;
    }

    // The register's rows in table order.
    QStringList sellers(const QString& fields = "Nimi, Numero") const
    {
        // The list of fields goes into the SQL as it is, so a caller may pass an expression such
        // as Len(Osoite), and a name may need brackets. The values of a row come back joined by
        // "|".
        return databaseRows(gKortistoKanta, "SELECT " + fields + " FROM [Myyjät]");
    }

    // The lines of a written ".kto" file, without their line ends; each must end with CR LF.
    static QList<QByteArray> ktoLines(const QString& path)
    {
        const QByteArray bytes = readBytes(path);
        QList<QByteArray> lines = bytes.split('\n');
        // Splitting "a\r\nb\r\n" at LF gives "a\r", "b\r" and an empty last part. That part must
        // be empty, or the file did not end with a line end. An empty file gives just the empty
        // part and so no lines.
        EXPECT_TRUE(lines.takeLast().isEmpty());
        for (QByteArray& line : lines) {
            EXPECT_TRUE(line.endsWith('\r'));
            line.chop(1);
        }
        return lines;
    }

    // The first file dialog shown.
    void expectDialog(const ui::FileDialog& expected) const
    {
        // first() needs a list that is not empty, so the callers check the number of dialogs
        // before they come here.
        const ui::FileDialog& shown = prompts.fileDialogs.first();
        EXPECT_EQ(shown.title, expected.title);
        EXPECT_EQ(shown.folder, expected.folder);
        EXPECT_EQ(shown.fileName, expected.fileName);
        EXPECT_EQ(shown.filter, expected.filter);
        EXPECT_EQ(shown.defaultExtension, expected.defaultExtension);
        EXPECT_EQ(shown.save, expected.save);
    }

    void menu(QWidget* window, const char* name)
    {
        // A missing action stops the helper before it is used. A disabled one would ignore
        // trigger() without a word, so that is checked as well.
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
};

TEST_F(DosKortisto, EveryTwelveLinesBecomeANewSellerWhateverTheLineEnds)
{
    // The old seller has the number of the first card, so an import that matched by number would
    // change this row instead of adding one.
    open({{{"Nimi", "Vanha"}, {"Numero", "1001"}}});
    // 258 characters: 250 x, four letters, "|" and "CUT". The field takes 255, so the stored
    // address ends with "|" and "CUT" is lost. In UTF-8 the four letters would take eight bytes,
    // so a cut by such bytes would come too early.
    const QString longLine = QString(250, 'x') + "ääöö|CUT";
    // The two blanks at the end of the name also end the line "Lisä ...", so their removal is seen
    // in two fields.
    QStringList second = cardLines("Öljy-Äijä  ", "1003");
    second[2] = longLine;
    int rows = 1;
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(lineEnd.toHex().toStdString());
        prompts.answerFile(kt2(card(cardLines("Mäki Oy", "1001"), lineEnd) + card(second, lineEnd)));
        menu(frmRivitila::ladattu(), "mnuYhdistaDos");
        // The count goes 3, 5, 7, and mid(rows - 2) therefore starts at 1, 3, 5: the two sellers
        // this pass added.
        rows += 2;

        ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        // Nothing is compared with the sellers already there, numbers included; blanks at the end go.
        EXPECT_EQ(sellers().first(), "Vanha|1001");
        EXPECT_EQ(sellers().mid(rows - 2), (QStringList{"Mäki Oy|1001", "Öljy-Äijä|1003"}));
        EXPECT_EQ(sellers("[Lisänimi], Paikka, Puhelin, Fax, Pankki, Tili, Asno").mid(rows - 2),
                  (QStringList{"Lisä Mäki Oy|00100 Helsinki|09 123|09 456|Pankki|123-45|Asno 1001",
                               "Lisä Öljy-Äijä|00100 Helsinki|09 123|09 456|Pankki|123-45|Asno 1003"}));
        EXPECT_EQ(sellers("Osoite").last(), longLine.left(255));
        EXPECT_EQ(gKortistoRs->recordCount(), rows);
        // The grid's model has one row more than the recordset, so 8 after the last pass.
        EXPECT_EQ(frmRivitila::ladattu()->findChild<QTableView*>("grdRivitila")->model()->rowCount(), rows + 1);
    }
    // Lines 11 and 12 reach no field.
    EXPECT_TRUE(databaseRows(gKortistoKanta, "SELECT * FROM [Myyjät]").filter("RIVI1").isEmpty());
    ASSERT_EQ(prompts.fileDialogs.size(), 3);
    expectDialog(
        {"Yhdistä DOS-myyjäkortisto", gJuurenPolku, "myyjä.kt2", "myyjä12-kortisto (*.kt2)|*.kt2||", 1, "kt2", false});
}

TEST_F(DosKortisto, ACardCutShortIsReportedAndTheCardsBeforeItStay)
{
    expectProblemReports();
    open({});
    // The second card has one line of its twelve, so reading it runs out of file.
    prompts.answerFile(kt2(card(cardLines("Eka", "1")) + card({"Toka"})));
    menu(frmRivitila::ladattu(), "mnuYhdistaDos");

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSmyyjakortisto"));
    EXPECT_TRUE(prompts.problems[0].message.contains("KoTiedosto"));
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 62)"));
    // Cards are stored one at a time: the complete one stays, and the broken one leaves no
    // half-filled row.
    EXPECT_EQ(sellers(), QStringList{"Eka|1"});
    // The busy state has to end on the error path too.
    EXPECT_FALSE(prompts.busy());

    // Cancelling the file dialog is no error and adds nothing.
    menu(frmRivitila::ladattu(), "mnuYhdistaDos");
    // No path was queued for this second run, which counts as cancelling, so the numbers are still
    // those of the first run.
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(sellers(), QStringList{"Eka|1"});
}

// DOS programs ended a text file with Ctrl-Z: the file ends at that byte. A named pipe in the
// file's place is refused at once, as a file that cannot be read.
TEST_F(DosKortisto, ACardFileEndsAtCtrlZAndAPipeIsNotWaitedOn)
{
    expectProblemReports();
    open({});
    // If the byte were read as text, it would begin a second card with too few lines and give
    // error 62, as in the test before.
    prompts.answerFile(kt2(card(cardLines("Eka", "1")) + "\x1a"));
    menu(frmRivitila::ladattu(), "mnuYhdistaDos");
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(sellers(), QStringList{"Eka|1"});

    const QString pipe = rootPath("putki.kt2");
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so an import that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    prompts.answerFile(pipe);
    menu(frmRivitila::ladattu(), "mnuYhdistaDos");
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSmyyjakortisto"));
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 75)"));
    EXPECT_EQ(sellers(), QStringList{"Eka|1"});
}

TEST_F(DosKortisto, TheRegisterIsWrittenAsSixPaddedOemLinesACardAndReadsBackTheSame)
{
    // The first seller has a fax number and an address of full length; the second leaves most
    // fields empty and has a character the OEM code page lacks.
    open({{{"Nimi", "Öljy-Äijä"},
           {"Osoite", QString(255, 'o')},
           {"Puhelin", "09 123"},
           {"Fax", "09 456"},
           {"Numero", "7"}},
          {{"Nimi", "Beeta"}, {"Lisänimi", "€ ja ½"}, {"Numero", "8"}}});
    const QString kto = rootPath("ulos.kto");
    prompts.answerFile(kto);
    TallennaDOSkortistoksi("rivitila");

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    expectDialog({"Tallenna DOS-kortistoksi (Kelvio 6-tietoinen)", gJuurenPolku, "",
                  "DOS-myyjäkortisto (*.kto)|*.kto||", 1, "kto", true});

    const QList<QByteArray> lines = ktoLines(kto);
    // Two sellers of six lines each. The next check holds for empty fields too: they become 255
    // bytes of padding.
    ASSERT_EQ(lines.size(), 12);
    for (const QByteArray& line : lines) EXPECT_EQ(line.size(), 255);
    const auto text = [&](int i) { return os::decode(lines[i], os::CodePage::Dos850).trimmed(); };
    // Code page 850 has one byte for each of these letters (Ö 99, Ä 8E, ä 84 in hex), so the nine
    // characters are nine bytes.
    EXPECT_EQ(lines[0].left(9), QByteArray("\x99ljy-\x8eij\x84"));
    // The six lines are name, second name, address, place, phone and number. The fax has no line,
    // so "09 456" is not written.
    EXPECT_EQ(QStringList({text(0), text(1), text(3), text(4), text(5)}),
              (QStringList{"Öljy-Äijä", "", "", "09 123", "7"}));
    EXPECT_EQ(lines[2], QByteArray(255, 'o'));
    // The euro sign has no OEM form; the half has one.
    EXPECT_EQ(QStringList({text(6), text(7), text(10), text(11)}), (QStringList{"Beeta", "? ja ½", "", "8"}));

    // A card file of the same lines reads back into the same seller; written again, byte for byte.
    QByteArray cardFile;
    // Turns six lines into a card of twelve: five as they are, an empty one where the fax belongs,
    // the number, and five empty ones, 5 + 1 + 1 + 5.
    for (int i : {0, 1, 2, 3, 4}) cardFile += lines[i] + "\r\n";
    cardFile += QByteArray("\r\n") + lines[5] + "\r\n" + QByteArray("\r\n").repeated(5);
    // The path is given directly, so no file dialog comes up and no answer is queued for it.
    YhdistaDOSmyyjakortisto(kt2(cardFile));
    // The padding must be gone from the name, while the address keeps its 255 characters.
    EXPECT_EQ(sellers("Nimi, Numero, Puhelin, Len(Osoite)").last(), "Öljy-Äijä|7|09 123|255");
    prompts.answerFile(kto);
    TallennaDOSkortistoksi("rivitila");
    EXPECT_EQ(ktoLines(kto).mid(12), lines.mid(0, 6));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(DosKortisto, APipeChosenForTheRegisterIsReportedWithoutWaitingAndGetsNothing)
{
    expectProblemReports();
    open({{{"Nimi", "Beeta"}, {"Numero", "8"}}});
    // The pipe has to stand at the path before the save starts. Opening a pipe for writing
    // normally waits for a reader, so the refusal must come without such a wait.
    const HostileTarget pipe(Hostile::Pipe, rootPath("putki.kto"), {});
    prompts.answerFile(rootPath("putki.kto"));
    TallennaDOSkortistoksi("rivitila");
    EXPECT_TRUE(pipe.untouched());
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 75)"));
}

TEST_F(DosKortisto, TheSubsetAndTheSearchResultWriteTheirOwnRows)
{
    expectProblemReports();
    open({{{"Nimi", "Alfa"}, {"Numero", "1"}},
          {{"Nimi", "Beeta"}, {"Numero", "2"}},
          {{"Nimi", "Gamma"}, {"Numero", "3"}}});
    const QString kto = rootPath("osa.kto");

    // An empty subset: the error report and an empty file.
    writeBytes(kto, "vanha sisältö");
    prompts.answerFile(kto);
    menu(frmRajattu::ladattu(), "mnuTallennaDos");
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("TallennaDOSkortistoksi"));
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 3021)"));
    // The old text is gone although no row was written: the chosen file is emptied even when the
    // save then fails for want of rows.
    EXPECT_EQ(readBytes(kto), QByteArray());
    EXPECT_FALSE(prompts.busy());

    // Adds the register's current row, which is still the first one, "Alfa".
    frmRajattu::ladattu()->lisaaKortistonRivi();
    prompts.answerFile(kto);
    menu(frmRajattu::ladattu(), "mnuTallennaDos");
    QList<QByteArray> lines = ktoLines(kto);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].trimmed(), "Alfa");

    Hae("Numero >= '2'");
    // The save has to start from the first hit although the last one is current, and must leave
    // that position as it was.
    gKortistoRs->moveLast();
    prompts.answerFile(kto);
    menu(frmKoHakutulos::ladattu(), "mnuDosMuotoon");
    lines = ktoLines(kto);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0].trimmed(), "Beeta");
    // Index 11 is the sixth line of the second hit, its number.
    EXPECT_EQ(lines[11].trimmed(), "3");
    // The windows keep their current rows.
    EXPECT_EQ(gKortistoRs->value("Nimi").toString(), "Gamma");

    // Cancelling the save dialog writes nothing.
    QFile::remove(kto);
    menu(frmKoHakutulos::ladattu(), "mnuDosMuotoon");
    EXPECT_FALSE(QFile::exists(kto));
    // The one problem is still that of the empty subset; cancelling added none.
    EXPECT_EQ(prompts.problems.size(), 1);
}

}  // namespace

// The live import of the DOS program's open invoices takes the voucher number from line 16 and
// the IBAN and BIC from the seller's account; the earlier form is tested with the dormant routines.
TEST_F(DosKortisto, OpenInvoicesTakeTheVoucherNumberAndTheBankDetailsOfTheAccount)
{
    openCompany();
    gOstoreskontraKanta = gYrityksenHakemisto + "testi.kvo";
    // The import needs a ledger to write to, so the file is created at the path just set.
    LuoTietokanta(gOstoreskontraKanta);
    QByteArray lines;
    for (int line = 1; line <= 24; ++line)
        lines += (line == 4 ? QByteArray("123456-785") : line == 16 ? QByteArray("77") : QByteArray()) + "\r\n";
    const QString path = rootPath("avoin.ore");
    writeBytes(path, lines);
    prompts.answerFile(path);

    YhdistaDOSavoimet();

    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    // Neither IBAN nor BIC is in the file. The account 123456-785 is filled with zeros to 14
    // digits, 12345600000785, and gets the country code and check digits in front.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT Tila, [Myyjän tili], Tositenumero, IBAN, BIC FROM Ostolaskut"),
              QStringList{"1|123456-785|77|FI21 1234 5600 0007 85|NDEAFIHH"});
}

TEST_F(DosKortisto, AnOpenInvoiceFileEndsAtCtrlZAndAPipeIsNotWaitedOn)
{
    expectProblemReports();
    openCompany();
    gOstoreskontraKanta = gYrityksenHakemisto + "testi.kvo";
    LuoTietokanta(gOstoreskontraKanta);
    const QString path = rootPath("avoin.ore");
    // One line with the name and 23 empty ones make exactly one invoice of 24 lines; the end byte
    // must not start another.
    writeBytes(path, QByteArray("Myyja\r\n") + QByteArray("\r\n").repeated(23) + "\x1a");
    const QString pipe = rootPath("putki.ore");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The answers are used in the order they are queued: the first import gets the file, the
    // second the pipe.
    prompts.answerFile(path);
    prompts.answerFile(pipe);

    YhdistaDOSavoimet();
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    YhdistaDOSavoimet();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("YhdistaDOSavoimet"));
    EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 75)"));
    // The pipe added no row, and the invoice imported before it stays.
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT [Myyjän nimi] FROM Ostolaskut"), QStringList{"Myyja"});
}

