#pragma once
// Menus of every window: named menus and items, and items whose target is not yet part of the
// program. An item runs its handler inside the trap, so a failure is reported under the window's
// and the item's names and the window stays usable.
#include <QAction>
#include <QMenu>
#include <QString>

#include <functional>

class QMenuBar;

namespace valikot {

// A menu of the menu bar (or a submenu), named for tests and settings.
QMenu* valikko(QMenuBar* palkki, const QString& nimi, const QString& otsikko);
QMenu* alivalikko(QMenu* valikko, const QString& nimi, const QString& otsikko);

// An item that runs the handler when chosen; a failure is reported with the place 0, the
// window's name as the module and the item's name and "_Click" as the routine.
QAction* kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto);
// An item whose window or routine belongs to a part of the program still to come: it carries its
// caption and stays disabled.
QAction* tulossa(QMenu* valikko, const QString& nimi, const QString& otsikko);

// Reports the exception being handled under the name of the sender's window and the routine's
// name; call inside a catch block.
void raportoiKasittelyssa(const QObject* lahettaja, const QString& rutiini);

}  // namespace valikot
