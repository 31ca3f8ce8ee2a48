#include "register/frmavaataulu.h"

#include "core/globals.h"

frmAvaaTaulu::frmAvaaTaulu(const QStringList& taulut, int valittu, QWidget* parent)
    : Taulunvalitsin(QStringLiteral("frmAvaaTaulu"), QStringLiteral("Avaa kortisto"),
                     QStringLiteral("Valitse avattava taulu"), taulut, valittu, parent)
{}

void frmAvaaTaulu::valitse(const QString& taulu)
{
    gKortistoTaulu = taulu;
}
