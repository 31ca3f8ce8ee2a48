#pragma once
// Window captions shown whole: the window manager cuts a caption that is wider than its window's
// title bar ("Maksu…udulle"), so a window is never shown narrower than its caption needs.
#include <QString>

class QWidget;

namespace ui {

// The width a title bar needs for the caption: its text in a bold title font, with the window's
// icon and buttons beside it; at most the screen's width.
int captionWidth(const QString& caption);
// Widens the window (a fixed-size one too) to its caption's width when it is narrower.
void fitCaption(QWidget& window);
// From now on every window and dialog is widened so when it is shown or its caption changes.
void keepCaptionsWhole();

}  // namespace ui
