#include "register/frmyhdistataulu.h"

#include "core/globals.h"

frmYhdistaTaulu::frmYhdistaTaulu(const QStringList& taulut, int valittu, QWidget* parent)
    : Taulunvalitsin(QStringLiteral("frmYhdistaTaulu"), QStringLiteral("Yhdistä kortisto"),
                     QStringLiteral("Valitse yhdistettävä taulu"), taulut, valittu, parent)
{}

void frmYhdistaTaulu::valitse(const QString& taulu)
{
    gYhdistettavaTaulu = taulu;
}
