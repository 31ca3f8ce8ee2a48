#pragma once
// The program's own icon, drawn in code: a ledger page with its rows and a coin, on a tile. Every
// window of the program carries it in its title bar and the desktop's task list.
#include <QIcon>

namespace ui {

QIcon programIcon();

}  // namespace ui
