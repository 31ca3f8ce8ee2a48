/*
 * Simulates Tab and Shift+Tab by stepping through Qt's focus chain and compares the rings that
 * result. A single step is found by next, and walk repeats it until it is back at the start or
 * begins to repeat. The input controls that ought to be reached come from boxes; faults walks both
 * ways from the first of them and reports what is missed or differs. The focus is not moved, so
 * the answer holds for the visibility, enabled state and chain of the moment.
 */
#include "support/tab_ring.h"

#include "platform/ui/form_state.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>

namespace tab_ring {
namespace {

// The window whose Tab ring the control is in: its frame's child window, or its own window.
QWidget* ringOf(QWidget* control)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget())
        if (widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget)) return widget;
    return nullptr;
}

// Follows the proxies to the last one, where the keyboard really lands; null when the widget has
// none.
QWidget* deepestProxy(QWidget* widget)
{
    QWidget* proxy = widget->focusProxy();
    while (proxy && proxy->focusProxy()) proxy = proxy->focusProxy();
    return proxy;
}

// As Qt judges a control in the chain: one that takes Tab, shown and enabled in the same ring, and
// no part of a compound control that Tab would enter from the wrong side.
bool takesTab(QWidget* ring, QWidget* from, QWidget* test, bool forward)
{
    QWidget* proxy = deepestProxy(test);
    const bool policy = ((proxy ? proxy : test)->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    // Tab passes over an editor that hands its focus to the combo box around it, and Shift+Tab
    // over a container that hands it to a child; otherwise one control would count as two stops.
    const bool composite = proxy && (forward ? proxy->isAncestorOf(test) : test->isAncestorOf(proxy));
    return policy && !composite && ringOf(test) == ring && test->isVisibleTo(ring) && test->isEnabled()
        && from != proxy;
}

// A part of a compound control (the editor of a combo box or a spin box, a grid's cell editor).
bool isPart(const QWidget* control)
{
    for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
            || qobject_cast<const QAbstractItemView*>(parent))
            return true;
    return false;
}

QString nameOf(const QWidget* control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                            : control->objectName();
}

QString names(const QList<QWidget*>& controls)
{
    QStringList all;
    for (const QWidget* control : controls) all << nameOf(control);
    return all.join(QLatin1Char(' '));
}

}  // namespace

QWidget* next(QWidget* window, QWidget* from, bool forward)
{
    QWidget* ring = ringOf(window);
    QWidget* found = nullptr;
    // The chain is circular and is followed forwards only. Tab takes the first fitting control;
    // for Shift+Tab later ones replace it, so the last before coming back wins. In a chain A B C
    // D, from C the tests go D, A, B: Tab gives D, Shift+Tab gives B.
    for (QWidget* test = from->nextInFocusChain(); test && test != from; test = test->nextInFocusChain()) {
        if (!takesTab(ring, from, test, forward)) continue;
        found = test;
        if (forward) break;
    }
    if (!found) return nullptr;
    QWidget* proxy = deepestProxy(found);
    return proxy ? proxy : found;
}

QList<QWidget*> walk(QWidget* window, QWidget* start, bool forward)
{
    QList<QWidget*> visited{start};
    for (QWidget* control = next(window, start, forward); control && control != start;
         control = next(window, control, forward)) {
        // The repeated control is added before stopping, so that a loop leaving out the start can
        // be seen in the result, as in A B C B.
        const bool roundAgain = visited.contains(control);
        visited << control;
        if (roundAgain) break;
    }
    return visited;
}

QList<QWidget*> boxes(QWidget* window)
{
    QList<QWidget*> found;
    QWidget* ring = ringOf(window);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const ui::ControlKind kind = ui::Control(control).kind();
        const bool box = kind == ui::ControlKind::TextBox || kind == ui::ControlKind::ComboBox
            || kind == ui::ControlKind::ListBox;
        const QString name = control->objectName();
        if (box && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && ringOf(control) == ring
            && control->isVisibleTo(ring) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)
            && !isPart(control))
            found << control;
    }
    return found;
}

QStringList faults(QWidget* window)
{
    const QList<QWidget*> all = boxes(window);
    if (all.isEmpty()) return {};
    QWidget* first = all.first();
    const QList<QWidget*> forward = walk(window, first, true);
    QStringList found;
    if (forward.size() > 1 && forward.last() != first && forward.indexOf(forward.last()) < forward.size() - 1)
        found << QStringLiteral("Tab from %1 goes round without coming back: %2").arg(nameOf(first), names(forward));
    QStringList missed;
    for (QWidget* box : all)
        if (!forward.contains(box)) missed << nameOf(box);
    if (!missed.isEmpty()) found << QStringLiteral("Tab from %1 never reaches %2").arg(nameOf(first), missed.join(u' '));
    // Both walks begin at the first box and do not repeat it at the end, so only the rest is
    // reversed: A C B becomes A B C, which must equal the walk by Tab.
    QList<QWidget*> back = walk(window, first, false);
    std::reverse(back.begin() + 1, back.end());
    if (found.isEmpty() && back != forward)
        found << QStringLiteral("Shift+Tab goes round %1, Tab %2").arg(names(back), names(forward));
    return found;
}

}  // namespace tab_ring
