// The keyboard's rules of every window: a dialog shown again starts where it started the first
// time, an access key of nothing types nothing (not in a box, not in a grid, not in a grid's
// editor) while the keys that menus and shown controls own still work.
#include "common/frmsepaksi.h"
#include "ledger/frmkustpyhteenveto.h"
#include "ledger/ledger_fixture.h"
#include "payments/frmlmp.h"
#include "payments/frmmonipankkilahetayksiyritys.h"
#include "payments/frmmonipankkinoutoyksiyritys.h"
#include "payments/frmsepatilisiirto.h"
#include "register/frmhaku.h"
#include "register/frmmykortvinkki.h"
#include "register/frmmyyjanavoimet.h"
#include "register/frmostotmyyjalta.h"
#include "register/frmrajaussql.h"
#include "reports/frmjakso.h"
#include "reports/frmjaksosaaper.h"
#include "reports/frmmyyjatilastonjakso.h"
#include "reports/frmostolaskupaivakirja.h"
#include "reports/frmostolpvkkontta.h"
#include "reports/frmreskausi.h"
#include "reports/frmsqltilasto.h"
#include "reports/frmsuorituspaivakirja.h"
#include "reports/frmsuorpvktileittain.h"
#include "reports/frmtavaraostot.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmperustiedot.h"
#include "platform/ui/default_button.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/prompt.h"
#include "platform/ui/tab_order.h"
#include "support/focus.h"
#include "support/keyboard_checks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

class Nappaimisto : public KirjanpitoTesti {};

struct DialogKind {
    const char* name;
    std::function<QDialog*()> load;
    std::function<void()> unload;
};

template <class W>
DialogKind kind(const char* name)
{
    return {name, [] { return static_cast<QDialog*>(W::lataa()); }, [] { W::pura(); }};
}

// Every dialog the program keeps loaded, and so hides and shows again, that the user types into
// (the waiting and progress messages take no keys).
QList<DialogKind> keptDialogs()
{
    return {kind<frmJakso>("frmJakso"),
            kind<frmJaksoSaapEr>("frmJaksoSaapEr"),
            kind<frmTavaraostot>("frmTavaraostot"),
            kind<frmOstolaskupaivakirja>("frmOstolaskupaivakirja"),
            kind<frmSuorituspaivakirja>("frmSuorituspaivakirja"),
            kind<frmSuorPvkTileittain>("frmSuorPvkTileittain"),
            kind<frmOstolPvkKontta>("frmOstolPvkKontta"),
            kind<frmMyyjatilastonJakso>("frmMyyjatilastonJakso"),
            kind<frmKustpYhteenveto>("frmKustpYhteenveto"),
            kind<frmResKausi>("frmResKausi"),
            kind<frmHaku>("frmHaku"),
            kind<frmRajausSQL>("frmRajausSQL"),
            kind<frmMykortvinkki>("frmMykortvinkki"),
            kind<frmMyyjanAvoimet>("frmMyyjanAvoimet"),
            kind<frmOstotMyyjalta>("frmOstotMyyjalta"),
            kind<frmSepaksi>("frmSepaksi"),
            kind<frmSEPAtilisiirto>("frmSEPAtilisiirto"),
            kind<frmLMP>("frmLMP"),
            kind<frmMonipankkiNoutoYksiYritys>("frmMonipankkiNoutoYksiYritys"),
            kind<frmMonipankkiLahetaYksiYritys>("frmMonipankkiLahetaYksiYritys"),
            kind<frmKayttajakohtainenLevyasema>("frmKayttajakohtainenLevyasema"),
            kind<frmPerustiedot>("frmPerustiedot")};
}

// Shows and activates the window; where the focus then stands.
QString shownFocus(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return QStringLiteral("<not active>");
    return focus::focusedName();
}

// A dialog with a box, a labelled second box, an "&Ok" that counts its clicks, a hidden "&Lisää"
// and a disabled "&Zeta" button, and a grid whose cells take typed keys.
struct Dialog {
    QDialog window;
    QLineEdit* box = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QTableView* grid = new QTableView(&window);
    QStandardItemModel cells{2, 2};
    int okClicks = 0;

    Dialog()
    {
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("&Nimi"), &window);
        label->setBuddy(second);
        auto* ok = new QPushButton(QStringLiteral("&Ok"), &window);
        auto* hidden = new QPushButton(QStringLiteral("&Lisää"), &window);
        auto* disabled = new QPushButton(QStringLiteral("&Zeta"), &window);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        for (QWidget* control : QList<QWidget*>{box, label, second, grid, ok, hidden, disabled})
            layout->addWidget(control);
        hidden->hide();
        disabled->setEnabled(false);
        grid->setModel(&cells);
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed);
        cells.setData(cells.index(0, 0), QStringLiteral("solu"));
        box->setText(QStringLiteral("NDEAFIHH"));
    }
};

}  // namespace

// The focus goes where the window's activation puts it, the first time and the next: there the
// value typed the first time is typed over, not added to, the next time.
TEST_F(Nappaimisto, EveryKeptDialogShownAgainHasTheFocusWhereItFirstHadAndItsValueIsTypedOver)
{
    const QString typed = QStringLiteral("1.11.2026");
    for (const DialogKind& dialog : keptDialogs()) {
        SCOPED_TRACE(dialog.name);
        QDialog* window = dialog.load();
        ASSERT_NE(window, nullptr);
        const QString first = shownFocus(window);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box) {
            box->clear();
            QTest::keyClicks(box, typed);
        }
        const QString value = box ? box->text() : QString();
        // The user goes on through the dialog before it closes.
        for (int press = 0; press < 2 && QApplication::focusWidget(); ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        window->hide();
        EXPECT_EQ(shownFocus(window), first);
        if (box && box == QApplication::focusWidget()) {
            QTest::keyClicks(box, typed);
            EXPECT_EQ(box->text(), value);
        }
        window->hide();
        dialog.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Nappaimisto, AnAccessKeyOfNothingTypesNothingWhileOwnedOnesWork)
{
    Dialog d;
    ASSERT_NE(shownFocus(&d.window), QStringLiteral("<not active>"));
    const QModelIndex cell = d.cells.index(0, 0);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        for (Qt::Key key : {Qt::Key_L, Qt::Key_Z, Qt::Key_Q, Qt::Key_Adiaeresis, Qt::Key_5}) {
            d.box->setFocus();
            QTest::keyClick(d.box, key, Qt::AltModifier);
            QTest::keyClick(d.box, key, Qt::AltModifier | Qt::ShiftModifier);
            EXPECT_EQ(d.box->text(), QStringLiteral("NDEAFIHH")) << key;

            d.grid->setFocus();
            d.grid->setCurrentIndex(cell);
            QTest::keyClick(d.grid, key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), d.grid) << "no editor opened: " << key;
            EXPECT_EQ(cell.data().toString(), QStringLiteral("solu")) << key;
        }
        // A cell being edited.
        d.grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(editor->text(), QStringLiteral("solu"));
        QTest::keyClick(editor, Qt::Key_Escape);

        QTest::keyClick(d.box, Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.second);
        QTest::keyClick(d.second, Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&d, time] { return d.okClicks == time; }));
    }
}

TEST_F(Nappaimisto, AMenusAccessKeyOpensItAndItsItemsTakeTheirLetters)
{
    QMainWindow window;
    auto* box = new QLineEdit;
    window.setCentralWidget(box);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Tiedosto"));
    int quits = 0;
    QObject::connect(file->addAction(QStringLiteral("&Lopeta")), &QAction::triggered, [&quits] { ++quits; });
    ASSERT_NE(shownFocus(&window), QStringLiteral("<not active>"));
    for (int time = 1; time <= 2; ++time) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(box, Qt::Key_T, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), file) << time;
        QTest::keyClick(file, Qt::Key_L);
        EXPECT_EQ(quits, time);
        EXPECT_EQ(box->text(), QString());
    }
}

// Tab and Ctrl+Tab in a multi-line box type no tab character; Tab moves on, as from any other
// control: the SQL boxes of the query tool and of the search.
TEST_F(Nappaimisto, TabInAMultiLineBoxMovesOn)
{
    gKasiteltavaTietokanta = gOstoreskontraKanta;
    frmSQLtilasto queries;
    const std::pair<QDialog*, const char*> boxes[] = {{&queries, "txtKysely"}, {frmHaku::lataa(), "txtSQL"}};
    for (const auto& [window, name] : boxes) {
        SCOPED_TRACE(name);
        ASSERT_NE(shownFocus(window), QStringLiteral("<not active>"));
        auto* box = window->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        box->setPlainText(QStringLiteral("SELECT 1"));
        for (const Qt::KeyboardModifiers held : {Qt::ControlModifier, Qt::NoModifier}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Tab, held);
            EXPECT_EQ(box->toPlainText(), QStringLiteral("SELECT 1")) << held;
        }
        EXPECT_NE(QApplication::focusWidget(), box);
        window->hide();
    }
    frmHaku::pura();
}

// A named button is no auto default and Enter presses it while it has the focus, also when it has
// other children of its own (a shortcut, say) before it is first shown.
TEST_F(Nappaimisto, ANamedButtonWithChildrenOfItsOwnIsPressedByEnterOnlyWhenFocused)
{
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("Selaa..."), &window);
    button->setObjectName(QStringLiteral("cmdSelaa"));
    new QObject(button);
    layout->addWidget(box);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    ASSERT_NE(shownFocus(&window), QStringLiteral("<not active>"));
    EXPECT_FALSE(button->autoDefault());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

// An access key presses its button as a click does: the box left does its leaving work first (here
// it fills a second box, which the button's handler reads), and a box that refuses its value on
// leaving keeps the keyboard and the button is not pressed.
TEST_F(Nappaimisto, AnAccessKeyLeavesTheBoxBeforeItsButtonIsPressed)
{
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* account = new QLineEdit(&window);
    auto* filled = new QLineEdit(&window);
    auto* store = new QPushButton(QStringLiteral("Päi&vitä"), &window);
    store->setObjectName(QStringLiteral("cmdPaivita"));
    for (QWidget* control : QList<QWidget*>{account, filled, store}) layout->addWidget(control);
    struct LeavingWork : QObject {
        QLineEdit* account;
        QLineEdit* filled;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::FocusOut) return false;
            if (account->text() == QStringLiteral("väärä"))
                account->setFocus();
            else
                filled->setText(QStringLiteral("FI21 ") + account->text());
            return false;
        }
    } leaving;
    leaving.account = account;
    leaving.filled = filled;
    account->installEventFilter(&leaving);
    QStringList stored;
    QObject::connect(store, &QPushButton::clicked, [&] { stored << filled->text(); });
    ASSERT_NE(shownFocus(&window), QStringLiteral("<not active>"));

    account->setFocus();
    QTest::keyClicks(account, QStringLiteral("1234"));
    QTest::keyClick(account, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&stored] { return !stored.isEmpty(); }));
    EXPECT_EQ(stored, QStringList{"FI21 1234"});

    account->setFocus();
    account->setText(QStringLiteral("väärä"));
    QTest::keyClick(account, Qt::Key_V, Qt::AltModifier);
    EXPECT_FALSE(store->isDown());
    EXPECT_EQ(QApplication::focusWidget(), account);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored.size(), 1);
}

// An access key, a click of the mouse and Enter on the default button press it alike: the box
// left asks its question first, in a real message box that has the keyboard while it is shown (and
// the release of the mouse press with it); answered "Kyllä", the button is pressed once, answered
// "Ei", the box keeps the keyboard and the button is not pressed.
TEST_F(Nappaimisto, AfterTheQuestionOfTheBoxLeftTheButtonIsPressedUnlessTheValueIsRefused)
{
    const QString question = QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?");
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* account = new QLineEdit(&window);
    auto* store = new QPushButton(QStringLiteral("Päi&vitä"), &window);
    store->setObjectName(QStringLiteral("cmdPaivita"));
    store->setDefault(true);
    layout->addWidget(account);
    layout->addWidget(store);
    struct LeavingWork : QObject {
        QLineEdit* account;
        QString question;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusOut && !account->text().isEmpty()
                && ui::MsgBox(question, ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes)
                ui::focusToReplace(account);
            return false;
        }
    } leaving;
    leaving.account = account;
    leaving.question = question;
    account->installEventFilter(&leaving);
    int stored = 0;
    QObject::connect(store, &QPushButton::clicked, [&stored] { ++stored; });
    ASSERT_NE(shownFocus(&window), QStringLiteral("<not active>"));
    keyboard_checks::RealQuestions questions;

    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Alt+V", [&] { QTest::keyClick(account, Qt::Key_V, Qt::AltModifier); }},
        {"Enter", [&] { QTest::keyClick(account, Qt::Key_Return); }},
        {"a click", [&] { keyboard_checks::clickAsTheUser(store); }},
    };
    for (const auto& [name, press] : presses) {
        for (const Qt::Key answer : {Qt::Key_E, Qt::Key_K}) {
            SCOPED_TRACE(std::string(name) + (answer == Qt::Key_K ? ", Kyllä" : ", Ei"));
            const int before = stored;
            account->setFocus();
            account->setText(QStringLiteral("123456-789"));
            questions.asked.clear();
            questions.answer(answer);
            press();
            EXPECT_EQ(questions.asked, QStringList{question});
            if (answer == Qt::Key_K) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return stored == before + 1; }));
                EXPECT_EQ(window.focusWidget(), store);
            } else {
                EXPECT_FALSE(store->isDown());
                EXPECT_EQ(window.focusWidget(), account);
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(stored, before + (answer == Qt::Key_K ? 1 : 0));
            account->clear();
        }
    }
}

// A frame's child window takes Enter and Esc as a dialog does: Enter presses the default button it
// names (a focused button itself), Esc its cancel button; a child minimised while in front gives
// the keyboard back to the one before it, and a control of a minimised child given the keyboard
// by the program does not keep it.
TEST_F(Nappaimisto, AChildWindowTakesEnterAndEscAndAMinimisedOneNoKeys)
{
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    QStringList pressed;
    const auto child = [&](const QString& name) {
        auto* content = new QWidget;
        content->setObjectName(name);
        auto* layout = new QVBoxLayout(content);
        auto* box = new QLineEdit(content);
        box->setObjectName(name + QStringLiteral("Box"));
        layout->addWidget(box);
        for (const char* caption : {"&Valitse", "&Peruuta", "&Muu"}) {
            auto* button = new QPushButton(QString::fromUtf8(caption), content);
            button->setObjectName(name + QString::fromUtf8(caption).remove(u'&'));
            QObject::connect(button, &QPushButton::clicked, [&pressed, button] { pressed << button->objectName(); });
            layout->addWidget(button);
        }
        content->findChild<QPushButton*>(name + QStringLiteral("Valitse"))->setDefault(true);
        ui::setCancelButton(content->findChild<QPushButton*>(name + QStringLiteral("Peruuta")));
        QMdiSubWindow* window = area->addSubWindow(content);
        window->show();
        return window;
    };
    frame.resize(800, 600);
    ASSERT_NE(shownFocus(&frame), QStringLiteral("<not active>"));
    QMdiSubWindow* first = child(QStringLiteral("a"));
    QMdiSubWindow* second = child(QStringLiteral("b"));
    auto* box = second->widget()->findChild<QLineEdit*>();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    auto* other = second->widget()->findChild<QPushButton*>(QStringLiteral("bMuu"));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(pressed, (QStringList{"bValitse", "bPeruuta", "bMuu"}));

    box->setFocus();
    second->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), first);
    EXPECT_TRUE(first->isAncestorOf(QApplication::focusWidget()));
    area->setActiveSubWindow(second);
    box->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Z3"));
    EXPECT_EQ(box->text(), QString());
    ui::activateChild(second);
    EXPECT_FALSE(second->isMinimized());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Z3"));
    EXPECT_EQ(box->text(), QStringLiteral("Z3"));
}

// A child that filled the frame's work area fills it again when the child brought in front of it
// is minimised, each time.
TEST_F(Nappaimisto, AMaximisedChildComesBackMaximisedAfterTheOneInFrontIsMinimised)
{
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    ASSERT_NE(shownFocus(&frame), QStringLiteral("<not active>"));
    const auto child = [area](const QString& name) {
        auto* content = new QLineEdit;
        content->setObjectName(name);
        QMdiSubWindow* window = area->addSubWindow(content);
        window->show();
        return window;
    };
    QMdiSubWindow* first = child(QStringLiteral("a"));
    QMdiSubWindow* second = child(QStringLiteral("b"));
    area->setActiveSubWindow(first);
    first->showMaximized();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        ui::activateChild(second);
        QCoreApplication::processEvents();
        second->showMinimized();
        QCoreApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), first);
        EXPECT_TRUE(first->isMaximized());
    }
}

