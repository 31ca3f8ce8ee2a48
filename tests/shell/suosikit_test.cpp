/*
 * Tests the favourites menu from its text file to the key strokes its entries send. se_suosikit
 * takes a number: -2 and then 0 load the menu, -1 opens the file for editing, and a positive
 * number plays that entry. nappainpainallukset turns the key notation into strokes, and
 * lahetaNappaimet sends them to the control with the focus. The tests therefore need an active
 * window with a focused text box and real menus, and must write any favourites file before load()
 * runs.
 */
#include "support/testenv.h"

#include "core/globals.h"
#include "platform/os/codepage.h"
#include "platform/os/process.h"
#include "platform/vb/error.h"
#include "shell/suosikit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// A window laid out as the open-items window holds the favourites: its own menu "&Suoritukset"
// for the default entries to walk, the favourites menu with its template and edit entries, and
// a text box with the focus.
class Ikkuna : public QMainWindow {
public:
    Ikkuna()
    {
        // The default favourites depend on these letters and on this order. "%S{RIGHT}{ENTER}"
        // opens this menu with Alt+S, enters its first submenu and takes the first item there, so
        // "&Merkitse" must stay first. "%Spk" goes by the letters P and K instead.
        QMenu* suoritukset = menuBar()->addMenu(QStringLiteral("&Suoritukset"));
        QMenu* merkitse = suoritukset->addMenu(QStringLiteral("&Merkitse"));
        connect(merkitse->addAction(QStringLiteral("&Kaikki maksettaviksi")), &QAction::triggered, this,
                [this] { chosen << QStringLiteral("kaikki maksettaviksi"); });
        QMenu* poista = suoritukset->addMenu(QStringLiteral("&Poista"));
        connect(poista->addAction(QStringLiteral("&Kaikki merkinnät")), &QAction::triggered, this,
                [this] { chosen << QStringLiteral("merkinnät pois"); });

        suosikit = menuBar()->addMenu(QStringLiteral("Suosikit (&f)"));
        suosikit->setObjectName(QStringLiteral("mnuSuosikit"));
        // Hidden at the start so that a test can see the load make it visible.
        suosikit->menuAction()->setVisible(false);
        // The template has index 0 and is hidden by the load; the entries made from the file are
        // named from mnuSuosikki_1 on.
        suosikit->addAction(QStringLiteral("Suosikki 1"))->setObjectName(QStringLiteral("mnuSuosikki_0"));
        suosikit->addAction(QStringLiteral("Muokkaa suosikkeja"))
            ->setObjectName(QStringLiteral("mnuMuokkaaSuosikkeja"));

        text = new QLineEdit(this);
        setCentralWidget(text);
    }

    struct Entry {
        QString caption;
        QString keys;
        bool enabled;
        bool separator;
        bool operator==(const Entry&) const = default;
    };
    // Gives the loaded entries in menu order. The name prefix leaves out the edit entry and the
    // visibility check leaves out the hidden template. The key text is read from the action's
    // data, where the load puts it.
    QList<Entry> entries() const
    {
        QList<Entry> list;
        for (QAction* action : suosikit->actions()) {
            if (!action->objectName().startsWith(QLatin1String("mnuSuosikki_")) || !action->isVisible()) continue;
            list << Entry{action->text(), action->data().toString(), action->isEnabled(), action->isSeparator()};
        }
        return list;
    }

    QMenu* suosikit;
    QLineEdit* text;
    QStringList chosen;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print
// entries when a comparison fails, so it must stay in the same namespace as Ikkuna.
void PrintTo(const Ikkuna::Entry& e, std::ostream* os)
{
    *os << e.caption.toStdString() << " = " << e.keys.toStdString() << (e.enabled ? "" : " (grey)")
        << (e.separator ? " (separator)" : "");
}

class Suosikit : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        window = std::make_unique<Ikkuna>();
        window->show();
        window->activateWindow();
        // Key strokes go to the focus widget, which needs an active window. If the wait fails,
        // this assertion ends SetUp and GoogleTest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->text->setFocus();
    }

    void TearDown() override
    {
        window.reset();
        TestEnv::TearDown();
    }

    QString rootFile() const { return rootPath(QStringLiteral("suosikit.oma")); }

    // What the open-items window's load does.
    void load()
    {
        se_suosikit(window.get(), -2);
        se_suosikit(window.get(), 0);
    }

    std::unique_ptr<Ikkuna> window;
};

using Entry = Ikkuna::Entry;

}  // namespace

TEST_F(Suosikit, WithoutAFileTheDefaultIsWrittenAndGivesTwoEntriesAndASeparator)
{
    openCompany(QStringLiteral("yhtio"));
    load();

    const QByteArray bytes = readBytes(rootFile());
    const QStringList lines = os::decode(bytes, os::CodePage::Windows1252).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 20);  // 19 lines, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral("; rakenna oma suosikkivalikkosi"));
    EXPECT_EQ(lines[3], QStringLiteral("; - pelkästään tekee valikkoon jakoviivan komentojen ryhmittelemiseksi"));
    EXPECT_TRUE(bytes.contains("pelk\xe4st\xe4\xe4n")) << "Windows-1252";
    EXPECT_EQ(lines[14],
              QStringLiteral("; Kopioimalla suosikit.oma ohjelmakansiosta (esim ") + gJuurenPolku
                  + QStringLiteral("suosikit.oma) yrityksen kansioon (esim ") + gYrityksenHakemisto
                  + QStringLiteral("suosikit.oma) saat yrityskohtaisen suosikit valikon"));
    // The 20 pieces have indexes 0 to 19, so this takes the three entry lines at 16 to 18 and the
    // empty piece after the last CR LF.
    EXPECT_EQ(lines.mid(16),
              (QStringList{QStringLiteral("Merkitse kaikki maksettaviksi=%S{RIGHT}{ENTER}{ESC}"),
                           QStringLiteral("Poista merkinnät=%Spk"), QStringLiteral("-"), QString()}));

    EXPECT_TRUE(window->suosikit->menuAction()->isVisible());
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("mnuSuosikki_0"))->isVisible());
    EXPECT_EQ(window->entries(),
              (QList<Entry>{{QStringLiteral("Merkitse kaikki maksettaviksi"), QStringLiteral("%S{RIGHT}{ENTER}{ESC}"),
                             true, false},
                            {QStringLiteral("Poista merkinnät"), QStringLiteral("%Spk"), true, false},
                            {QStringLiteral("-"), QString(), true, true}}));
    // New entries have to be inserted before the edit entry; if they were appended, it would no
    // longer be last.
    const QList<QAction*> actions = window->suosikit->actions();
    EXPECT_EQ(actions.last()->objectName(), QStringLiteral("mnuMuokkaaSuosikkeja"))
        << "entries stand before the edit entry";
}

TEST_F(Suosikit, TheCompanysOwnFileIsUsedAndNoDefaultIsWritten)
{
    openCompany(QStringLiteral("yhtio"));
    writeBytes(rootPath(QStringLiteral("yhtio/suosikit.oma")), "Oma=abc\r\n");

    load();

    EXPECT_FALSE(QFile::exists(rootFile()));
    EXPECT_EQ(window->entries(), (QList<Entry>{{QStringLiteral("Oma"), QStringLiteral("abc"), true, false}}));

    // The recorder is not passed to se_suosikit, so it has to exist before the call to catch the
    // file being opened.
    os::RecordingLauncher launcher;
    se_suosikit(window.get(), -1);
    EXPECT_FALSE(QFile::exists(rootFile()));
    ASSERT_EQ(launcher.opened.size(), 1) << "the file opens in the user's editor";
    EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(rootPath(QStringLiteral("yhtio/suosikit.oma"))));
}

// Spaces around the caption and keys are trimmed, and an empty line gives nothing. A line without
// "=" becomes a disabled heading. A trailing ";" or "_" joins the next line that is not a comment:
// "%S{RIGHT};" and "{ENTER}" become "%S{RIGHT}{ENTER}". Of "A=B=C" only A and B are kept, and a
// line that starts with ";" is a comment. One line ends in LF alone, which must work like CR LF.
TEST_F(Suosikit, LinesBecomeEntriesHeadingsSeparatorsAndContinuations)
{
    writeBytes(rootFile(),
               "  &Tulosta = %U  \r\n"
               "Otsikko\n"
               "\r\n"
               "-\r\n"
               "Pitk\xe4=%S{RIGHT};\r\n"
               "; a comment between a line and its continuation\r\n"
               "   {ENTER}  \r\n"
               "Alaviiva=%S_\r\n"
               "{DOWN 2}\r\n"
               "A=B=C\r\n"
               ";Piilotettu=%X\r\n");

    load();

    EXPECT_EQ(window->entries(),
              (QList<Entry>{
                  {QStringLiteral("&Tulosta"), QStringLiteral("%U"), true, false},
                  {QStringLiteral("Otsikko"), QString(), false, false},
                  {QStringLiteral("-"), QString(), true, true},
                  {QStringLiteral("Pitkä"), QStringLiteral("%S{RIGHT}{ENTER}"), true, false},
                  {QStringLiteral("Alaviiva"), QStringLiteral("%S{DOWN 2}"), true, false},
                  {QStringLiteral("A"), QStringLiteral("B"), true, false},
              }));
}

TEST_F(Suosikit, NotationGivesKeyStrokes)
{
    using P = Nappainpainallus;
    const Qt::KeyboardModifiers none;
    struct Case {
        const char* text;
        QList<P> strokes;
    };
    // Strokes with Alt or Ctrl and the arrow and function keys carry no text. Shift holds for the
    // whole group in "+(ab)c" and ends before the c. A capital typed as such, like the B in "a~B",
    // has its text but no Shift modifier. Shift with Tab becomes Key_Backtab, as Qt itself reports
    // it. Braces make a special character literal, and a number inside them repeats the key.
    const Case cases[] = {
        {"%S{RIGHT}{ENTER}{ESC}",
         {{Qt::Key_S, Qt::AltModifier, {}},
          {Qt::Key_Right, none, {}},
          {Qt::Key_Return, none, "\r"},
          {Qt::Key_Escape, none, "\x1b"}}},
        {"a~B", {{Qt::Key_A, none, "a"}, {Qt::Key_Return, none, "\r"}, {Qt::Key_B, none, "B"}}},
        {"{down 3}", {{Qt::Key_Down, none, {}}, {Qt::Key_Down, none, {}}, {Qt::Key_Down, none, {}}}},
        {"+(ab)c", {{Qt::Key_A, Qt::ShiftModifier, "A"}, {Qt::Key_B, Qt::ShiftModifier, "B"}, {Qt::Key_C, none, "c"}}},
        {"^+c", {{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, {}}}},
        {"+{TAB}{BS}", {{Qt::Key_Backtab, Qt::ShiftModifier, "\t"}, {Qt::Key_Backspace, none, "\b"}}},
        {"{+}{%}{{}{}}{~ 2}",
         {{Qt::Key_Plus, none, "+"},
          {Qt::Key_Percent, none, "%"},
          {Qt::Key_BraceLeft, none, "{"},
          {Qt::Key_BraceRight, none, "}"},
          {Qt::Key_AsciiTilde, none, "~"},
          {Qt::Key_AsciiTilde, none, "~"}}},
        {"\xc3\xa4{F12}", {{Qt::Key_Adiaeresis, none, "\xc3\xa4"}, {Qt::Key_F12, none, {}}}},
    };
    for (const Case& c : cases) {
        QList<P> got;
        ASSERT_NO_THROW(got = nappainpainallukset(QString::fromUtf8(c.text))) << c.text;
        // An assertion, not an expectation, because the loop below indexes both lists by the size
        // of the first.
        ASSERT_EQ(got.size(), c.strokes.size()) << c.text;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].nappain, c.strokes[i].nappain) << c.text << " #" << i;
            EXPECT_EQ(got[i].muuntimet, c.strokes[i].muuntimet) << c.text << " #" << i;
            EXPECT_EQ(got[i].teksti, c.strokes[i].teksti) << c.text << " #" << i;
        }
    }
    // An unknown name, a brace or parenthesis without its partner and a count that is not a number
    // must each raise vb::Error; an exception of another type is not caught here and fails the
    // test.
    for (const char* broken : {"{NOPE}", "{DOWN", "(ab", "ab)", "}", "{DOWN x}"}) {
        try {
            nappainpainallukset(QString::fromLatin1(broken));
            ADD_FAILURE() << broken << " was accepted";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 5) << broken;
        }
    }
}

TEST_F(Suosikit, KeysReachTheFocusedControl)
{
    // Step by step the box holds "abc", "ab", "abD" and, after Home, "xabD". End and Left put the
    // cursor before the D, and Delete removes it.
    lahetaNappaimet(QStringLiteral("abc{BS}+d{HOME}x{END}{LEFT}{DEL}"), true);
    EXPECT_EQ(window->text->text(), QStringLiteral("xab"));
}

TEST_F(Suosikit, ChosenEntriesWalkTheWindowsMenusByTheirAccessLetters)
{
    load();

    window->findChild<QAction*>(QStringLiteral("mnuSuosikki_1"))->trigger();
    EXPECT_EQ(window->chosen, QStringList{QStringLiteral("kaikki maksettaviksi")});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "{ESC} closed what was left open";

    // Plays the second entry by number, where the first was started through its menu action; both
    // ways must reach the window's menus.
    se_suosikit(window.get(), 2);
    EXPECT_EQ(window->chosen, (QStringList{QStringLiteral("kaikki maksettaviksi"), QStringLiteral("merkinnät pois")}));
    EXPECT_EQ(window->text->text(), QString()) << "menu letters are not typed into the box";
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Suosikit, ABrokenKeyTextIsReportedAndSendsNothing)
{
    expectProblemReports();
    // The valid "ab" before the bad name shows that the whole text is parsed before the first key
    // is sent; otherwise the box would hold "ab".
    writeBytes(rootFile(), "Rikki=ab{NOPE}\r\n");
    load();

    // The answer must be ready beforehand, because the problem is reported while se_suosikit is
    // still running.
    prompts.answerProblem(true);
    se_suosikit(window.get(), 1);

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("se_suosikit")));
    EXPECT_EQ(window->text->text(), QString());
}
