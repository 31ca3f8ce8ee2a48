#include "support/keyboard_checks.h"

#include "platform/ui/keyboard_rules.h"
#include "platform/ui/window_helpers.h"
#include "support/modal.h"
#include "support/tab_ring.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace keyboard_checks {
namespace {

std::string where(const QWidget* control)
{
    const QWidget* window = control;
    while (!window->isWindow() && !qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        window = window->parentWidget();
    return (control->objectName() + QStringLiteral(" of ") + window->objectName()).toStdString();
}

// The text the control holds and the part of it selected.
std::pair<QString, QString> textAndSelection(const QWidget* control)
{
    const auto* box = qobject_cast<const QLineEdit*>(control);
    if (const auto* list = qobject_cast<const QComboBox*>(control)) box = list->lineEdit();
    return box ? std::pair(box->text(), box->selectedText()) : std::pair<QString, QString>();
}

// A clearing or saving-and-going-on button, by its caption.
bool startsOver(const QAbstractButton* button)
{
    const QString caption = button->text().remove(u'&');
    return caption.contains(QStringLiteral("tyhjennä"), Qt::CaseInsensitive)
        || caption.contains(QStringLiteral("jatka"), Qt::CaseInsensitive);
}

const char* const firstCell = "check_firstCell";

// The cell the grid started on when first shown; the first cell it shows when it had none then.
QModelIndex startCell(const QTableView* grid)
{
    const QVariant first = grid->property(firstCell);
    const QAbstractItemModel* model = grid->model();
    if (!first.isValid() || !model || model->rowCount() == 0) return {};
    const QPoint cell = first.toPoint();
    return cell.x() >= 0 ? model->index(std::min(cell.y(), model->rowCount() - 1), cell.x())
                         : model->index(0, ui::firstVisibleColumn(*grid));
}

// A check made once the events posted before it have been handled.
class Later : public QEvent {
public:
    explicit Later(std::function<void()> check) : QEvent(type()), check(std::move(check)) {}
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    const std::function<void()> check;
};

// The last line box the keyboard left: where a question asked on leaving sends the user back.
QPointer<QLineEdit> lastLeft;

class KeyboardChecks : public QObject {
public:
    using QObject::QObject;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != Later::type()) return QObject::event(event);
        static_cast<Later*>(event)->check();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (!event->spontaneous()) shownOrHidden(watched, event->type() == QEvent::Show);
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow())
                focused(static_cast<QWidget*>(watched));
            break;
        case QEvent::FocusOut:
            if (auto* box = qobject_cast<QLineEdit*>(watched)) lastLeft = box;
            break;
        case QEvent::ChildRemoved:
            childGoes(ui::ChildGoing::onRemoval(watched, static_cast<QChildEvent*>(event)->child()));
            break;
        case QEvent::ShortcutOverride: accessKeyPressed(watched, *static_cast<QKeyEvent*>(event)); break;
        case QEvent::KeyPress: keyPressed(watched); break;
        default: break;
        }
        return false;
    }

private:
    void shownOrHidden(QObject* watched, bool shown)
    {
        if (shown && isProgramWindow(watched)) checkTabRingOnceShown(static_cast<QWidget*>(watched));
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
            shown ? dialogShown(dialog) : dialogHidden(dialog);
        } else if (!shown) {
            childGoes(ui::ChildGoing::onHide(watched));
        } else if (auto* grid = qobject_cast<QTableView*>(watched)) {
            const QModelIndex cell = grid->currentIndex();
            if (!grid->property(firstCell).isValid())
                grid->setProperty(firstCell, cell.isValid() ? QPoint(cell.column(), cell.row()) : QPoint(-1, -1));
        } else if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            if (startsOver(button) && !button->property("check_startsOver").isValid()) watchStartOver(button);
            if (!button->property("check_pressed").isValid()) watchKeyboardAfterPress(button);
        } else if (const auto* box = qobject_cast<QPlainTextEdit*>(watched)) {
            EXPECT_EQ(box->tabChangesFocus(), !ui::typesTabs(box)) << "Tab into " << where(box);
        } else if (const auto* text = qobject_cast<QTextEdit*>(watched)) {
            EXPECT_TRUE(text->tabChangesFocus()) << "Tab types into " << where(text);
        }
    }

    // ---- a dialog shown again starts where it started ----

    struct Showing {
        QPointer<QWidget> first;  // where the focus first went when the dialog was first shown
        QPointer<QWidget> atHide;
        bool again = false;
        bool waiting = true;  // for the showing's first focus
        bool movedWhileHidden = false;
    };

    void dialogShown(QDialog* dialog)
    {
        auto showing = dialogs_.find(dialog);
        if (showing == dialogs_.end()) {
            dialogs_.insert(dialog, {});
            connect(dialog, &QObject::destroyed, this, [this, dialog] { dialogs_.remove(dialog); });
            return;
        }
        showing->movedWhileHidden = dialog->focusWidget() != showing->atHide;
        showing->again = showing->waiting = true;
    }

    void dialogHidden(QDialog* dialog)
    {
        auto showing = dialogs_.find(dialog);
        if (showing == dialogs_.end()) return;
        showing->atHide = dialog->focusWidget();
        showing->waiting = false;
    }

    void focused(QWidget* control)
    {
        auto showing = dialogs_.find(qobject_cast<QDialog*>(control->window()));
        if (showing == dialogs_.end() || !std::exchange(showing->waiting, false)) return;
        if (!showing->again) {
            showing->first = control;
            return;
        }
        if (showing->movedWhileHidden || !showing->first) return;
        EXPECT_EQ(control, showing->first.data())
            << "shown again, " << control->window()->objectName().toStdString() << " has the focus in "
            << control->objectName().toStdString() << ", not in " << showing->first->objectName().toStdString();
        const auto [text, selected] = textAndSelection(control);
        EXPECT_EQ(selected, text) << "shown again, the value of " << where(control) << " is not selected";
    }

    QHash<const QDialog*, Showing> dialogs_;

    // ---- Tab walks one ring through every box ----

    // A window of the program (named as specified, not one of Qt's own dialogs) or the content of a
    // frame's child window.
    static bool isProgramWindow(QObject* watched)
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !(window->isWindow() || qobject_cast<QMdiSubWindow*>(window->parentWidget()))) return false;
        const QString name = window->objectName();
        const bool qtOwn = QString::fromLatin1(window->metaObject()->className()).startsWith(u'Q')
            && !name.startsWith(QLatin1String("frm"));
        return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qtOwn;
    }

    // Once the window is shown with its boxes as the program enables them.
    void checkTabRingOnceShown(QWidget* window)
    {
        QCoreApplication::postEvent(this, new Later([window = QPointer(window)] {
                                        if (!window || !window->isVisible()) return;
                                        for (const QString& fault : tab_ring::faults(window))
                                            ADD_FAILURE() << window->objectName().toStdString() << ": "
                                                          << fault.toStdString();
                                    }),
                                    Qt::LowEventPriority);
    }

    // ---- no press leaves the keyboard on a delete button ----

    static bool deletes(const QWidget* control)
    {
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        return button && button->text().remove(u'&').contains(QStringLiteral("poista"), Qt::CaseInsensitive);
    }

    // Once a button's work is done (its handlers are connected before this watch) the keyboard is
    // not on a delete button the user did not go to: a second Enter would delete what was just
    // stored.
    void watchKeyboardAfterPress(QAbstractButton* button)
    {
        button->setProperty("check_pressed", true);
        auto before = std::make_shared<QPointer<QWidget>>();
        connect(button, &QAbstractButton::pressed, this, [before] { *before = QApplication::focusWidget(); });
        connect(button, &QAbstractButton::clicked, this, [button, before] {
            QWidget* focus = QApplication::focusWidget();
            if (!deletes(focus) || focus == button || focus == *before) return;
            ADD_FAILURE() << "after " << where(button) << " the keyboard is on " << where(focus);
        });
    }

    // ---- clearing and saving-and-going-on start the grids over ----

    void watchStartOver(QAbstractButton* button)
    {
        button->setProperty("check_startsOver", true);
        auto changed = std::make_shared<QList<QPointer<QTableView>>>();
        auto watches = std::make_shared<QList<QMetaObject::Connection>>();
        connect(button, &QAbstractButton::pressed, this, [button, changed, watches] {
            for (QTableView* grid : button->window()->findChildren<QTableView*>()) {
                if (!grid->property(firstCell).isValid() || !grid->model()) continue;
                const auto change = [changed, grid = QPointer(grid)] {
                    if (!changed->contains(grid)) changed->append(grid);
                };
                const QAbstractItemModel* model = grid->model();
                *watches << connect(model, &QAbstractItemModel::dataChanged, change)
                         << connect(model, &QAbstractItemModel::modelReset, change)
                         << connect(model, &QAbstractItemModel::rowsInserted, change)
                         << connect(model, &QAbstractItemModel::rowsRemoved, change);
            }
        });
        connect(button, &QAbstractButton::clicked, this, [button, changed, watches] {
            for (const QMetaObject::Connection& watch : std::exchange(*watches, {})) disconnect(watch);
            for (const QPointer<QTableView>& grid : std::exchange(*changed, {})) {
                if (!grid) continue;
                const QModelIndex current = grid->currentIndex();
                const QModelIndex start = startCell(grid);
                EXPECT_EQ(std::pair(current.row(), current.column()), std::pair(start.row(), start.column()))
                    << where(grid) << " is not on its first cell after " << button->objectName().toStdString();
            }
        });
    }

    // ---- an access key of a button acts as a click: the keyboard leaves the box first ----

    // Once the key is handled: a button it started pressing (shown down until its click) has the
    // keyboard.
    void accessKeyPressed(QObject* receiver, const QKeyEvent& key)
    {
        const QChar letter = ui::accessKey(key);
        if (letter.isNull() || receiver != QApplication::focusWidget()) return;
        QPointer<QWidget> window = static_cast<QWidget*>(receiver)->window();
        QCoreApplication::postEvent(this, new Later([window, letter] {
            if (!window) return;
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (!button->isDown() || ui::mnemonic(button->text()) != letter || button->focusPolicy() == Qt::NoFocus)
                    continue;
                EXPECT_TRUE(button->hasFocus()) << where(button) << " was pressed by its access key without the keyboard";
            }
        }));
    }

    // ---- a minimised child window takes no keys ----

    static void keyPressed(QObject* receiver)
    {
        if (receiver != QApplication::focusWidget()) return;  // passed on to the parents
        const QMdiSubWindow* minimised = ui::minimisedChildHolding(static_cast<QWidget*>(receiver));
        EXPECT_EQ(minimised, nullptr) << "a key went to " << where(static_cast<QWidget*>(receiver))
                                      << " in the minimised " << minimised->windowTitle().toStdString();
    }

    // ---- a child window going gives the frame back to the one current before it ----

    // Once the going and what the program does right after it are done, in the same turn of the
    // event loop.
    void childGoes(const std::optional<ui::ChildGoing>& going)
    {
        if (!going) return;
        QCoreApplication::postEvent(this, new Later([going = *going] {
                                        if (!going.stillGoing()) return;
                                        const QMdiSubWindow* current = going.area()->currentSubWindow();
                                        const QMdiSubWindow* previous = going.previous();
                                        EXPECT_EQ(current, previous)
                                            << "a child window went and "
                                            << (current ? current->windowTitle().toStdString() : "none")
                                            << " is active, not " << previous->windowTitle().toStdString()
                                            << " active before it";
                                        EXPECT_TRUE(previous->isAncestorOf(QApplication::focusWidget()))
                                            << "the keyboard is not in " << previous->windowTitle().toStdString();
                                        EXPECT_TRUE(!going.filled() || previous->isMaximized())
                                            << previous->windowTitle().toStdString()
                                            << " does not fill the work area the child that went filled";
                                    }),
                                    Qt::LowEventPriority);
    }
};

KeyboardChecks* installed = nullptr;

// A box the user is sent back to after "Ei" has its value selected, so that what is typed replaces
// it, once the program has done with the answer.
void checkSentBack(const QPointer<QLineEdit>& left)
{
    if (!installed) return;
    QCoreApplication::postEvent(installed, new Later([left] {
                                    // The window's keyboard: the window system may not have it active again yet.
                                    if (!left || left->window()->focusWidget() != left) return;
                                    EXPECT_EQ(left->selectedText(), left->text())
                                        << "after \"Ei\" the value of " << where(left) << " is not selected";
                                }),
                                Qt::LowEventPriority);
}

}  // namespace

void install(QObject* parent)
{
    installed = new KeyboardChecks(parent);
    qApp->installEventFilter(installed);
}

RealQuestions::RealQuestions() : previous_(&ui::prompts())
{
    ui::setPromptService(this);
}

RealQuestions::~RealQuestions()
{
    ui::setPromptService(previous_);
}

int RealQuestions::message(const ui::Message& message)
{
    if (answers_.isEmpty()) return previous_->message(message);
    asked << message.text;
    const Qt::Key key = answers_.takeFirst();
    const QPointer<QLineEdit> left = lastLeft;
    modal::answer<QMessageBox>([key](QMessageBox& box) {
        // Shown, the box is given the keyboard once the window system's activation comes.
        ASSERT_TRUE(QTest::qWaitFor([&box] { return QApplication::activeWindow() == &box; }));
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        // The key shows its button pressed for a moment before the click answers.
        EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible(); })) << "Alt+" << char(key);
        // As the window system does, once the box has gone, the window under it is active again.
        if (QWidget* under = box.parentWidget())
            QTimer::singleShot(0, under, [under] { under->window()->activateWindow(); });
    });
    const int answer = QtPromptService::message(message);
    if (key == Qt::Key_E) checkSentBack(left);
    return answer;
}

void clickAsTheUser(QWidget* control)
{
    const QPointer<QWindow> window = control->window()->windowHandle();
    const QPoint place = control->mapTo(control->window(), control->rect().center());
    QTimer::singleShot(0, [window, place] {
        if (window) QTest::mouseRelease(window, Qt::LeftButton, {}, place);
    });
    QTest::mousePress(window, Qt::LeftButton, {}, place);
}

}  // namespace keyboard_checks
