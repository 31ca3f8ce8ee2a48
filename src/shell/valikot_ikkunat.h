#pragma once
// Menus of the program's two main windows, the company list and the frame: named menu items,
// items whose target is not yet part of the program, and the help menu both windows carry.
#include <QAction>
#include <QMenu>
#include <QString>

#include <functional>

class QMainWindow;
class QMenuBar;

namespace valikot {

// A menu of the menu bar (or a submenu), named for tests and settings.
QMenu* valikko(QMenuBar* palkki, const QString& nimi, const QString& otsikko);
QMenu* alivalikko(QMenu* valikko, const QString& nimi, const QString& otsikko);

// An item that runs the handler when chosen.
QAction* kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto);
// An item whose window or routine belongs to a part of the program still to come: it carries its
// caption and stays disabled.
QAction* tulossa(QMenu* valikko, const QString& nimi, const QString& otsikko);

// The "&Ohje" menu; the company list also offers the locale report.
void lisaaOhjevalikko(QMainWindow* ikkuna, bool maaAsetukset);

}  // namespace valikot
