/*
 * An application-wide event filter widens windows whose caption would not fit. On a show or a
 * title change it passes the window to fitCaption(), which compares its width with captionWidth()
 * and only ever widens.
 */
#include "platform/ui/window_captions.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace ui {
namespace {

// Beside its caption a title bar holds the window's icon and its three buttons.
constexpr int kTitleBarExtras = 160;

bool hasTitleBar(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && (type == Qt::Window || type == Qt::Dialog)
        && !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

class CaptionWidth : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A title set while the window is hidden is skipped below by the visibility test; the
        // later Show event catches it. False is returned throughout, so the event still reaches
        // its receiver.
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowTitleChange) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        // A message box sizes itself to its caption.
        if (window && window->isVisible() && !qobject_cast<QMessageBox*>(window)) fitCaption(*window);
        return false;
    }
};

}  // namespace

int captionWidth(const QString& caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int wanted = QFontMetrics(font).horizontalAdvance(caption) + kTitleBarExtras;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Text 300 wide asks for 460; text 1900 wide asks for 2060 and is cut to 1920 on a screen that
    // wide.
    return screen ? qMin(wanted, screen->availableGeometry().width()) : wanted;
}

void fitCaption(QWidget& window)
{
    if (!hasTitleBar(window) || window.windowTitle().isEmpty()) return;
    const int needed = captionWidth(window.windowTitle());
    if (window.width() >= needed || window.isMaximized() || window.isFullScreen()) return;
    // A width fixed at 200 that needs 320 gets both limits raised to 320, so it stays fixed;
    // resize() alone would be held to the old maximum.
    if (window.minimumWidth() == window.maximumWidth()) window.setMinimumWidth(needed);
    if (window.maximumWidth() < needed) window.setMaximumWidth(needed);
    window.resize(needed, window.height());
}

void keepCaptionsWhole()
{
    qApp->installEventFilter(new CaptionWidth(qApp));
}

}  // namespace ui
