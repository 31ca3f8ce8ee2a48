/*
 * Asks for the period, the first voucher number and the file name on the form shared through
 * Jaksokysely; the rows are added first, kokoa then assembles them, and the boxes are read through
 * accessors.
 */
#include "reports/frmostolpvkkontta.h"

#include "platform/ui/window_helpers.h"

#include <QLineEdit>

frmOstolPvkKontta::frmOstolPvkKontta()
    : Jaksokysely(QStringLiteral("frmOstolPvkKontta"), QStringLiteral("Ostolaskupäiväkirja"),
                  QStringLiteral("ostolask.qnp")),
      txtTositenumero_(ui::control<QLineEdit>(this, QStringLiteral("txtTositenumero")))
{
    jaksorivit(QStringLiteral("pää&ttyen päivään"), QStringLiteral("esim. 1.5.2001"),
               QStringLiteral("esim. 31.5.2001"));
    rivi(QStringLiteral("lblTositenumero"), QStringLiteral("Ensimmäinen tositenumero"), txtTositenumero_);
    rivi(QStringLiteral("lblTiedosto"), QStringLiteral("tiedoston nimi"), txtTiedosto());
    kokoa();
}
