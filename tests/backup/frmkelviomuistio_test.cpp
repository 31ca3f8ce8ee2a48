/*
 * Drives a notepad-like editor window through its buttons, menu entries and keys, and checks the
 * text, status line, title and files that result. Questions and file dialogs take their answers
 * from `prompts`, so an answer has to be given before the click or close that asks for it; what
 * was asked is read from the same object afterwards. The fixture opens the windows, finds controls
 * by name and deletes the windows still alive at the end. Several tests rest on one difference:
 * the editor holds a single character per line break, while the file and the clipboard hold CR LF.
 */
#include "backup/frmkelviomuistio.h"

#include "core/globals.h"
#include "platform/ui/clipboard.h"
#include "support/focus.h"
#include "support/modal.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps every window a test registers and wraps the lookups by control name, so the tests read as
// a list of user actions. A window that is not made through open() has to be appended to `windows`
// by the test itself.
class KelvioMuistio : public TestEnv {
protected:
    void TearDown() override
    {
        // The windows go before the base class takes the environment down, so none outlives what
        // it was opened in. A window that was deleted on closing has left a null QPointer here and
        // is skipped.
        for (const QPointer<frmKelvioMuistio>& w : windows)
            if (w) delete w.data();
        TestEnv::TearDown();
    }

    // Gives a shown window, empty or with a file adopted. The path goes through `lblTd` and the
    // change handler is called by hand, as assigning the field does not run it; both happen before
    // show(), so the window appears with its text in place.
    frmKelvioMuistio* open(const QString& path = {})
    {
        frmKelvioMuistio* w = frmKelvioMuistio::uusi();
        windows.append(w);
        if (!path.isEmpty()) {
            w->lblTd = path;
            w->lblExecute_Change();
        }
        w->show();
        return w;
    }

    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        return namedControl<T>(*w, name);
    }
    // A real mouse press and release sent to the button, so the window has to be shown first;
    // open() sees to that.
    static void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    // Triggers the action itself without opening the menu it sits in. The menu's aboutToShow is
    // therefore not emitted, and a test that depends on it has to emit it.
    static void menu(QWidget* w, const char* name) { child<QAction>(w, name)->trigger(); }
    static QPlainTextEdit* text(QWidget* w) { return child<QPlainTextEdit>(w, "txtKelvioMuistio"); }
    static QString status(QWidget* w) { return child<QLabel>(w, "lblTiedot")->text(); }
    static QString selected(QWidget* w) { return text(w)->textCursor().selectedText(); }
    static int selectionStart(QWidget* w) { return text(w)->textCursor().selectionStart(); }
    // The keys go straight to the editor whether or not it has the focus, so typing through this
    // helper proves nothing about where the focus is.
    static void type(QWidget* w, const QString& keys) { QTest::keyClicks(text(w), keys); }
    // textCursor() returns a copy: moving it changes nothing on screen until it is handed back
    // with setTextCursor().
    static void placeCaret(QWidget* w, int position)
    {
        QTextCursor c = text(w)->textCursor();
        c.setPosition(position);
        text(w)->setTextCursor(c);
    }

    // Writes the bytes exactly as given, so the caller decides on the line breaks and the
    // encoding, and returns the full path for open() or a dialog answer.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = rootPath(name);
        writeBytes(path, bytes);
        return path;
    }

    // QPointer rather than a plain pointer, since a window can be deleted by closing; TearDown
    // would otherwise delete it a second time.
    QList<QPointer<frmKelvioMuistio>> windows;
};

TEST_F(KelvioMuistio, ReadsASettingsFileAndSavesItBackByteForByte)
{
    // One byte per character: 0xC5 is Å, 0x80 is € and 0xA0 a no-break space. The digit 9 is
    // written \x39 because a plain 9 after \xa0 would be read as part of the same hex escape.
    const QByteArray bytes("Yritys = \xc5ke Oy\r\nSumma = 5 \x80\xa0\x39\r\n\tsisennys\r\n");
    const QString path = writeFile(QStringLiteral("perus.oma"), bytes);
    frmKelvioMuistio* w = open(path);
    EXPECT_EQ(w->teksti(), QStringLiteral("Yritys = Åke Oy\nSumma = 5 €\u00a09\n\tsisennys\n"));
    // The title takes the bare file name, while the status line below shows the full path. Three
    // lines ending in a break count as four, the last one empty, hence 1/4.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("perus.oma - Divividuvur"));
    EXPECT_EQ(
        status(w),
        QStringLiteral("Rivi 1/4, Sarake 1       Tiedosto:") + path + QStringLiteral("   Luettu tiedosto ") + path);
    // The file is overwritten behind the window's back, so the comparison after the save can only
    // succeed if the save really wrote. It also shows that an unchanged text is written when asked
    // for.
    writeBytes(path, "muuta");
    click(w, "cmdTallenna");
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(status(w).endsWith(QStringLiteral("   Tallennettu tiedoston ") + path));
    EXPECT_FALSE(status(w).contains(QStringLiteral("tallettamattomia")));
    type(w, QStringLiteral("x"));
    EXPECT_TRUE(status(w).contains(QStringLiteral(" (tallettamattomia muutoksia)")));
}

TEST_F(KelvioMuistio, ATextWithoutAFinalBreakIsSavedWithOneAndStaysUnchanged)
{
    frmKelvioMuistio* w = open();
    type(w, QStringLiteral("muistiinpano"));
    const QString path = rootPath(QStringLiteral("uusi.txt"));
    // The window has no file yet, so saving goes through the file dialog, which takes this path as
    // the user's choice.
    prompts.answerFile(path);
    click(w, "cmdTallenna");
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Tallenna"));
    EXPECT_EQ(prompts.fileDialogs[0].filter, QStringLiteral("Kaikki tiedostot (*.*)|*.*||"));
    // "All files" adds no extension to a name typed without one: never a wildcard.
    EXPECT_EQ(prompts.fileDialogs[0].defaultExtension, QString());
    // The break is added in the file, though none was typed.
    EXPECT_EQ(readBytes(path), QByteArray("muistiinpano\r\n"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("uusi.txt - Divividuvur"));
    EXPECT_TRUE(status(w).endsWith(QStringLiteral("   Tallennettu nimelle ") + path));

    // Read back, the text now ends in a break. It must not count as changed just because of the
    // one the save added.
    frmKelvioMuistio* luettu = open(path);
    EXPECT_FALSE(status(luettu).contains(QStringLiteral("tallettamattomia")));
}

TEST_F(KelvioMuistio, CharactersTheFileCannotHoldAreWrittenOnlyWhenTheUserAgrees)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "a\r\n");
    frmKelvioMuistio* w = open(path);
    // The cursor is a fresh copy standing at position 0, so the mark lands before the "a". That is
    // why the file later holds "?a" and not "a?".
    text(w)->textCursor().insertText(QStringLiteral("✓"));
    prompts.answer(ui::vbNo);
    click(w, "cmdTallenna");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Tekstissä on merkkejä, joita tiedostoon ei voi tallentaa "
                             "(ensimmäinen: ✓). Tallennetaanko ne kysymysmerkkeinä?"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TALLENNETAANKO?"));
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNo);
    // The second button, No, is the default, so pressing Enter at once does not lose characters.
    EXPECT_EQ(prompts.messages[0].defaultButton(), 2);
    // Refusing leaves both sides alone: the file keeps its old bytes and the text is still marked
    // unsaved, so the same question can come again.
    EXPECT_EQ(readBytes(path), QByteArray("a\r\n"));
    EXPECT_TRUE(status(w).contains(QStringLiteral("tallettamattomia")));
    prompts.answer(ui::vbYes);
    click(w, "cmdTallenna");
    EXPECT_EQ(readBytes(path), QByteArray("?a\r\n"));
}

TEST_F(KelvioMuistio, FindsForwardAndBackwardWithWrapAndRepeatsWithTheKeys)
{
    frmKelvioMuistio* w = open();
    // QApplication::focusWidget() is null unless a window of the application is active, so the
    // focus checks below need the wait.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Each line is seven characters and a break, so the three words start at 0, 8 and 16. They
    // differ only in case, which the search ignores until the box is ticked.
    w->setTeksti(QStringLiteral("Lasku 1\nlasku 2\nLASKU 3"));
    child<QLineEdit>(w, "txtEtsi")->setText(QStringLiteral("lasku"));
    click(w, "cmdEtsi_0");
    EXPECT_EQ(selectionStart(w), 0);
    EXPECT_EQ(QApplication::focusWidget(), text(w));
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(selectionStart(w), 8);
    // Ctrl+F repeats the search just as F3 does, here from 8 to 16.
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(selectionStart(w), 16);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(selectionStart(w), 0) << "wraps to the first";
    click(w, "cmdEtsi_1");
    EXPECT_EQ(selectionStart(w), 16) << "backward from the first wraps to the last";
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(selectionStart(w), 8) << "the keys repeat the last direction";

    child<QCheckBox>(w, "chkSamaKirjasinkoko")->setChecked(true);
    // The search goes on from the hit at 8: "LASKU" at 16 fails on case, then it wraps past
    // "Lasku" at 0 and comes back to 8, the only match left.
    click(w, "cmdEtsi_0");
    EXPECT_EQ(selectionStart(w), 8) << "only the lower-case one";
    EXPECT_EQ(selected(w), QStringLiteral("lasku"));

    child<QLineEdit>(w, "txtEtsi")->clear();
    // With nothing to look for, the key does not search but puts the focus in the search field.
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(w, "txtEtsi"));
}

TEST_F(KelvioMuistio, ReplacesTheSelectionAndFindsTheNext)
{
    frmKelvioMuistio* w = open();
    w->setTeksti(QStringLiteral("mk 10, mk 20"));
    // Nothing is selected yet, so the button only asks for a selection and leaves the text as it
    // is.
    click(w, "cmdKorvaa");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Valitse teksti, joka korvataan"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Kelvio Muistio"));

    child<QLineEdit>(w, "txtEtsi")->setText(QStringLiteral("mk"));
    child<QLineEdit>(w, "txtKorvaa")->setText(QStringLiteral("EUR"));
    click(w, "cmdEtsi_0");
    // Replaces the selected "mk" and moves on to the next one. "EUR" is one character longer, so
    // the second "mk", once at 7, is now found at 8. It is already selected, and the next click
    // replaces it without a new search.
    click(w, "cmdKorvaa");
    EXPECT_EQ(w->teksti(), QStringLiteral("EUR 10, mk 20"));
    EXPECT_EQ(selectionStart(w), 8);
    click(w, "cmdKorvaa");
    EXPECT_EQ(w->teksti(), QStringLiteral("EUR 10, EUR 20"));
}

TEST_F(KelvioMuistio, FontSizeGoesUpAndDownButNeverBelowFour)
{
    frmKelvioMuistio* w = open();
    const double alku = text(w)->font().pointSizeF();
    EXPECT_DOUBLE_EQ(alku, 9.75);
    click(w, "cmdSuurennaFontti");
    EXPECT_DOUBLE_EQ(text(w)->font().pointSizeF(), 10.75);
    // Sets the size straight to 5 to come near the limit without clicking down from 10.75. One
    // step reaches 4, and the next has no effect.
    QFont viisi = text(w)->font();
    viisi.setPointSizeF(5);
    text(w)->setFont(viisi);
    click(w, "cmdPienennaFontti");
    EXPECT_DOUBLE_EQ(text(w)->font().pointSizeF(), 4);
    click(w, "cmdPienennaFontti");
    EXPECT_DOUBLE_EQ(text(w)->font().pointSizeF(), 4);
}

TEST_F(KelvioMuistio, ClosingAsksAboutItsOwnTextOnlyAndRecordsItsPlace)
{
    frmKelvioMuistio* a = open();
    // The second window holds unsaved text as well, so a question about the wrong window, or about
    // both, would show in the count of messages.
    frmKelvioMuistio* b = open();
    type(a, QStringLiteral("a:n teksti"));
    type(b, QStringLiteral("b:n teksti"));
    b->move(200, 100);

    // Two ways of taking the close back: Cancel at the question, and Yes followed by a save that
    // does not happen. In both cases close() returns false and the window stays.
    prompts.answer(ui::vbCancel);
    EXPECT_FALSE(b->close());
    prompts.answer(ui::vbYes);  // save, and the save-as dialog is cancelled
    EXPECT_FALSE(b->close());
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tekstiä on muutettu. Tallennetaanko?"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TALLENNETAANKO?"));
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbYesNoCancel);

    prompts.answer(ui::vbNo);
    EXPECT_TRUE(b->close());
    EXPECT_EQ(prompts.messages.size(), 3) << "one question, about b's own text";
    EXPECT_EQ(a->teksti(), QStringLiteral("a:n teksti"));
    const QStringList place =
        QString::fromLatin1(readBytes(rootPath(QStringLiteral("muisikk.oma")))).split(QStringLiteral("\r\n"));
    // Five line breaks give six parts, since split() also returns what follows the last one.
    ASSERT_EQ(place.size(), 6);
    EXPECT_TRUE(place[0].startsWith(QStringLiteral("frmKelvioMuistio.WindowState = ")));
    EXPECT_TRUE(place[2].startsWith(QStringLiteral("frmKelvioMuistio.Left = ")));

    frmKelvioMuistio* tyhja = open();
    // Inserted through the editor, so the document has been modified, but it holds nothing except
    // blanks and a break. The count of messages stays at 3.
    text(tyhja)->insertPlainText(QStringLiteral(" \n  "));
    EXPECT_TRUE(tyhja->close()) << "a blank text is never asked about";
    EXPECT_EQ(prompts.messages.size(), 3);
}

// Shown modally, the window holds its caller until it has closed: a close the user takes back
// leaves it open.
TEST_F(KelvioMuistio, ShownModallyItReturnsOnlyOnceItHasClosed)
{
    // Made with uusi() and not open(), which would show it as an ordinary window before the modal
    // call.
    frmKelvioMuistio* w = frmKelvioMuistio::uusi();
    windows.append(w);
    const QPointer<frmKelvioMuistio> auki(w);
    bool modaalinen = false;
    // Has to be set up before naytaModaalisena(), which does not return until the window has
    // closed. The flag set inside also proves that the handler ran.
    modal::answer<frmKelvioMuistio>([&](frmKelvioMuistio& ikkuna) {
        modaalinen = ikkuna.windowModality() == Qt::ApplicationModal;
        EXPECT_FALSE(child<QAction>(&ikkuna, "mnuMonista")->isVisible());
        type(&ikkuna, QStringLiteral("teksti"));
        prompts.answer(ui::vbCancel);
        EXPECT_FALSE(ikkuna.close());
        prompts.answer(ui::vbNo);
        EXPECT_TRUE(ikkuna.close());
    });
    w->naytaModaalisena();
    EXPECT_TRUE(modaalinen);
    EXPECT_FALSE(auki) << "the window is gone when the call returns";
}

TEST_F(KelvioMuistio, ClearingAndOpeningAskFirstAboutAChangedText)
{
    const QString path = writeFile(QStringLiteral("b.txt"), "toinen\r\n");
    frmKelvioMuistio* w = open(writeFile(QStringLiteral("a.txt"), "eka\r\n"));
    type(w, QStringLiteral("muutos "));

    // The question comes before the file dialog. After Cancel no dialog is recorded; after No the
    // dialog opens and the chosen file replaces the text.
    prompts.answer(ui::vbCancel);
    menu(w, "mnuAvaa");
    EXPECT_TRUE(prompts.fileDialogs.isEmpty()) << "cancelled before the dialog";
    prompts.answer(ui::vbNo);
    prompts.answerFile(path);
    menu(w, "mnuAvaa");
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Avaa"));
    EXPECT_EQ(w->teksti(), QStringLiteral("toinen\n"));
    EXPECT_EQ(w->tiedosto(), path);

    type(w, QStringLiteral("x"));
    prompts.answer(ui::vbNo);
    menu(w, "mnuUusi");
    EXPECT_EQ(w->teksti(), QString());
    EXPECT_EQ(w->tiedosto(), QString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Divividuvur"));
    EXPECT_TRUE(status(w).endsWith(QStringLiteral("   Tyhjennetty")));
    // One question for each of the three attempts: the cancelled opening, the second opening and
    // the clearing.
    EXPECT_EQ(prompts.messages.size(), 3);
}

TEST_F(KelvioMuistio, ADuplicateCarriesTextFolderAndExtensionButNoFile)
{
    QDir(rootPath()).mkpath(QStringLiteral("Data"));
    const QString path = writeFile(QStringLiteral("Data/perus.oma"), "a = 1\r\n");
    frmKelvioMuistio* w = open(path);
    menu(w, "mnuMonista");
    // The menu entry hands back no pointer, so the copy is found as the visible window of this
    // type that is not the original. It is then added to `windows` so that TearDown deletes it.
    const auto tops = QApplication::topLevelWidgets();
    frmKelvioMuistio* kopio = nullptr;
    for (QWidget* t : tops)
        if (auto* m = qobject_cast<frmKelvioMuistio*>(t); m && m != w && m->isVisible()) kopio = m;
    ASSERT_NE(kopio, nullptr);
    windows.append(kopio);
    EXPECT_EQ(kopio->teksti(), QStringLiteral("a = 1\n"));
    EXPECT_EQ(kopio->tiedosto(), QString());
    EXPECT_FALSE(status(kopio).contains(QStringLiteral("tallettamattomia")));
    EXPECT_TRUE(status(kopio).contains(QStringLiteral("Kopioitu toisen ikkunan sisältö tähän Kelvio Muistioon ")));
    // Folder and file type come from the path of the original, Data/perus.oma, although the copy
    // has no file of its own. Both dialogs below start from them.
    EXPECT_EQ(kopio->lblHakemisto, rootPath(QStringLiteral("Data")));
    EXPECT_EQ(kopio->lblSuodatin(), QStringLiteral("Määrittelytiedosto"));

    menu(kopio, "mnuTallenna");
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].folder, rootPath(QStringLiteral("Data")));
    EXPECT_EQ(prompts.fileDialogs[0].filter, QStringLiteral("Määrittelytiedosto (*.oma)|*.oma||"));
    // A named type supplies its extension, unlike the "all files" filter, which supplies none.
    EXPECT_EQ(prompts.fileDialogs[0].defaultExtension, QStringLiteral("oma"));
    menu(kopio, "mnuAvaa");
    EXPECT_EQ(prompts.fileDialogs[1].folder, rootPath(QStringLiteral("Data")));
    EXPECT_EQ(prompts.fileDialogs[1].filter, QStringLiteral("Määrittelytiedosto (*.oma)|*.oma||"));
}

TEST_F(KelvioMuistio, AFileThatCannotBeWrittenIsReportedAndTheTextStaysUnsaved)
{
    expectProblemReports();
    QDir(rootPath()).mkpath(QStringLiteral("kansio"));
    frmKelvioMuistio* w = open(writeFile(QStringLiteral("kansio/a.txt"), "a\r\n"));
    // The folder disappears after the file was read, so the save has nowhere to write.
    QDir(rootPath(QStringLiteral("kansio"))).removeRecursively();
    type(w, QStringLiteral("b"));
    click(w, "cmdTallenna");
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("cmdTallenna_Click")));
    EXPECT_TRUE(status(w).contains(QStringLiteral("tallettamattomia")));
    // Yes starts a save that fails again. Closing at that point would lose the text, so the close
    // is refused.
    prompts.answer(ui::vbYes);
    EXPECT_FALSE(w->close()) << "the failed save keeps the window open";
}

TEST_F(KelvioMuistio, EscPutsTheWindowInTheCornerAndEverySecondPressRecordsItsPlace)
{
    frmKelvioMuistio* w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Moved well away from the corner first, so that a smaller x shows the key moved it. The
    // window stays visible: Esc does not close it.
    w->move(300, 200);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_LT(w->pos().x(), 300);
    // The first press only moves the window; the place is written to the file on the second.
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("muisikk.oma"))));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("muisikk.oma"))));
}

TEST_F(KelvioMuistio, AMissingFileToAdoptLeavesTheWindowEmptyAndSilent)
{
    // The path is adopted as in the other tests, but no such file exists. The window then behaves
    // as a new one and keeps no file name.
    frmKelvioMuistio* w = open(rootPath(QStringLiteral("ei ole.txt")));
    EXPECT_EQ(w->teksti(), QString());
    EXPECT_EQ(w->tiedosto(), QString());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(KelvioMuistio, TheStatusLineCountsLinesAndColumnsAsTheFileHoldsThem)
{
    frmKelvioMuistio* w = open();
    w->setTeksti(QStringLiteral("eka\ntoka\nkolmas"));
    // Rows and columns start from 1, and a caret at the end of a line still belongs to it. "eka"
    // ends at 3, giving column 4, while 4 is the start of row 2. "kolmas" starts at 9, so 15 is
    // column 7.
    const std::pair<int, const char*> cases[] = {
        {0, "Rivi 1/3, Sarake 1"}, {3, "Rivi 1/3, Sarake 4"}, {4, "Rivi 2/3, Sarake 1"}, {15, "Rivi 3/3, Sarake 7"}};
    for (const auto& [caret, place] : cases) {
        placeCaret(w, caret);
        // The blank after the place keeps "Sarake 1" from also matching a longer number such as
        // 12.
        EXPECT_TRUE(status(w).startsWith(QString::fromLatin1(place) + u' '))
            << caret << ": " << status(w).toStdString();
    }

    // 21,845 lines of "a" are 65,535 characters in the file: the caret's place counts the breaks.
    w->setTeksti(QStringLiteral("a\n").repeated(21845));
    // Two lines stand before the caret. In the editor they take 4 characters, in the file 6, and
    // counting from 1 gives 7.
    placeCaret(w, 4);
    EXPECT_TRUE(status(w).startsWith(QStringLiteral("pos: 7 ")));
    w->setTeksti(QString(70000, u'x'));
    placeCaret(w, 41);
    EXPECT_TRUE(status(w).startsWith(QStringLiteral("pos: 42 ")));
    EXPECT_FALSE(status(w).contains(QStringLiteral("tallettamattomia")));
    // At 65,533 characters the row and column are shown again, so the change to a plain position
    // comes above this length and at 65,535 at the latest.
    w->setTeksti(QString(65533, u'x'));
    EXPECT_TRUE(status(w).startsWith(QStringLiteral("Rivi 1/1")));
}

TEST_F(KelvioMuistio, CopiesPastesAndRepairsUtf8)
{
    frmKelvioMuistio* w = open();
    w->setTeksti(QStringLiteral("rivi 1\nrivi 2"));
    // No part is selected, and the whole text is copied. Its single break becomes CR LF on the
    // clipboard.
    menu(w, "mnuKopioi");
    EXPECT_EQ(ui::clipboard().text(), QStringLiteral("rivi 1\r\nrivi 2"));
    ui::clipboard().setText(QStringLiteral("X\r\nY"));
    QTextCursor c = text(w)->textCursor();
    c.setPosition(0);
    // Moving with KeepAnchor selects the first four characters, "rivi". The paste replaces them,
    // and its CR LF becomes one break in the editor.
    c.setPosition(4, QTextCursor::KeepAnchor);
    text(w)->setTextCursor(c);
    menu(w, "mnuLiita");
    EXPECT_EQ(w->teksti(), QStringLiteral("X\nY 1\nrivi 2"));

    // An ä takes the two bytes C3 A4 in UTF-8; read as one byte per character they appear as two
    // letters. The menu entry joins each such pair into one again.
    w->setTeksti(QStringLiteral("P\u00c3\u00a4iv\u00c3\u00a4"));
    menu(w, "mnuUTF8toANSI");
    EXPECT_EQ(w->teksti(), QStringLiteral("Päivä"));
}

TEST_F(KelvioMuistio, PrintsTheWholeTextInTheWindowsFontOverAsManyPagesAsItNeeds)
{
    frmKelvioMuistio* w = open();
    QStringList rivit;
    for (int i = 1; i <= 150; ++i) rivit << QStringLiteral("rivi %1").arg(i);
    w->setTeksti(rivit.join(u'\n'));
    QMenu* tiedosto = child<QMenu>(w, "mnuTiedosto");
    // Emitted by hand, since the menu is not opened here; the entry's text with the printer's name
    // is read after it.
    Q_EMIT tiedosto->aboutToShow();
    EXPECT_EQ(child<QAction>(w, "mnuTulostaOletustulostimelle")->text(),
              QStringLiteral("Tulosta oletustulostimelle (Testitulostin)"));
    menu(w, "mnuTulostaOletustulostimelle");
    const print::RecordedJob& job = printers.lastJob();
    EXPECT_EQ(job.end, print::RecordedJob::Ended);
    // More than one page and the last line present together show that the text was carried on over
    // pages, not cut at the first.
    EXPECT_GT(job.pages.size(), 1);
    EXPECT_TRUE(job.texts().contains(QStringLiteral("rivi 150")));
    const auto op = job.pages[0].findText(QStringLiteral("rivi 1"));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->font.name, text(w)->font().family());
    EXPECT_DOUBLE_EQ(op->font.size, 9.75);

    menu(w, "mnuTulosta");
    EXPECT_EQ(printers.jobs.size(), 2);
}

}  // namespace

TEST_F(KelvioMuistio, OpensWithTheFocusInTheTextSoTheFirstKeysAreWrittenThere)
{
    frmKelvioMuistio* w = frmKelvioMuistio::uusi();
    windows.append(w);
    EXPECT_EQ(focus::tabWalk(w, 0), QStringList{"txtKelvioMuistio"});
    // The leading blank matters: on a focused button a space would press it instead of being
    // written. The check for a modal window below makes sure that nothing was opened by the keys.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Kuja 1"));
    EXPECT_EQ(w->teksti(), QStringLiteral(" Kuja 1"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The editor shows tab-separated files: Tab types a tab and leaves the keyboard in the text;
// Ctrl+Tab and Ctrl+Shift+Tab move on to the next and the previous control.
TEST_F(KelvioMuistio, TabTypesATabAndCtrlTabMovesOn)
{
    frmKelvioMuistio* w = open();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    text(w)->setFocus();
    type(w, QStringLiteral("Tili"));
    QTest::keyClick(text(w), Qt::Key_Tab);
    type(w, QStringLiteral("4000"));
    EXPECT_EQ(w->teksti(), QStringLiteral("Tili\t4000"));
    // Has to be asked separately, because type() reaches the editor even when the focus is
    // elsewhere.
    EXPECT_TRUE(text(w)->hasFocus());

    QTest::keyClick(text(w), Qt::Key_Tab, Qt::ControlModifier);
    const QString next = focus::focusedName();
    EXPECT_NE(next, QStringLiteral("txtKelvioMuistio"));
    // Both moves have to start from the editor. Going back from the next control would simply
    // return to the text and say nothing about the previous one.
    text(w)->setFocus();
    // Qt reports Tab with Shift as Key_Backtab, so that is the key to send here.
    QTest::keyClick(text(w), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(focus::focusedName(), QStringLiteral("txtKelvioMuistio"));
    EXPECT_NE(focus::focusedName(), next);
    EXPECT_EQ(w->teksti(), QStringLiteral("Tili\t4000"));
}
