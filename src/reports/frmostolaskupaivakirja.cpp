/*
 * Asks for the purchase-invoice journal's settings on the period form that Jaksokysely supplies.
 * The constructor adds its rows one after another, checks the starting choice and lets kokoa put
 * the window together; valinnat then hands back all the answers as one value.
 */
#include "reports/frmostolaskupaivakirja.h"

#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

frmOstolaskupaivakirja::frmOstolaskupaivakirja()
    : Jaksokysely(QStringLiteral("frmOstolaskupaivakirja"), QStringLiteral("Ostolaskupäiväkirja"),
                  QStringLiteral("ostolask.qnp")),
      txtTositelaji_(ui::control<QLineEdit>(this, QStringLiteral("txtTositelaji"))),
      optSeliteSellaisenaan_(ui::control<QRadioButton>(this, QStringLiteral("optSeliteSellaisenaan"),
                                                       QStringLiteral("tiliöinnissä syötetty selite")))
{
    auto* optSeliteMyyjaTavara = ui::control<QRadioButton>(this, QStringLiteral("optSeliteMyyjaTavara"),
                                                           QStringLiteral("myyjän nimi + tavaran selostus"));
    // The first voucher number belongs to the journals by account; this journal keeps it hidden.
    ui::control<QLabel>(this, QStringLiteral("lblTositenumero"), QStringLiteral("Ensimmäinen tositenumero"))->hide();
    ui::control<QLineEdit>(this, QStringLiteral("txtTositenumero"))->hide();
    jaksorivit(QStringLiteral("Pää&ttyen päivään"), QStringLiteral("esim. 1.5.2001"),
               QStringLiteral("esim. 31.5.2001"));
    rivi(QStringLiteral("lblTositelaji"), QStringLiteral("Tositelaji"), txtTositelaji_);
    rivi(QStringLiteral("lblTiedosto"), QStringLiteral("Tiedoston nimi"), txtTiedosto());
    // Checked here because valinnat reports a single flag: the other button is not read in this
    // class and stands for false.
    optSeliteSellaisenaan_->setChecked(true);
    kokoa({ui::framedColumn(this, QStringLiteral("fraSelite"), QStringLiteral("Selitteeksi"),
                            {optSeliteSellaisenaan_, optSeliteMyyjaTavara})});
}

// The texts go out as typed, dates included; nothing is checked or converted here.
LaskupaivakirjanValinnat frmOstolaskupaivakirja::valinnat() const
{
    return {txtTiedosto()->text(), txtAlku()->text(), txtLoppu()->text(), txtTositelaji_->text(),
            optSeliteSellaisenaan_->isChecked()};
}
