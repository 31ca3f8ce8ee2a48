/*
 * Lays out the question of the journal by account: the period rows, then the file name and the
 * voucher number, with kokoa() last. The number is not checked here; the caller reads it from the
 * field through txtTositenumero().
 */
#include "reports/frmsuorpvktileittain.h"

#include "platform/ui/window_helpers.h"

#include <QLineEdit>

frmSuorPvkTileittain::frmSuorPvkTileittain()
    : Jaksokysely(QStringLiteral("frmSuorPvkTileittain"), QStringLiteral("Suorituspäiväkirja tileittäin yhteensä"),
                  QStringLiteral("suoritus.qnp")),
      txtTositenumero_(ui::control<QLineEdit>(this, QStringLiteral("txtTositenumero")))
{
    jaksorivit(QStringLiteral("pää&ttyen päivään"), QStringLiteral("esim. 1.5.2001"),
               QStringLiteral("esim. 31.5.2001"));
    rivi(QStringLiteral("lblTiedosto"), QStringLiteral("tiedoston nimi"), txtTiedosto());
    rivi(QStringLiteral("lblTositenumero"), QStringLiteral("tositenumero"), txtTositenumero_);
    kokoa();
}
