/*
 * Builds the period question for the cost-centre summary: the rows in the order they are asked,
 * then a frame with the choice of posting side, which the caller reads through the header's
 * accessors.
 */
#include "ledger/frmkustpyhteenveto.h"

#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

frmKustpYhteenveto::frmKustpYhteenveto()
    : Jaksokysely(QStringLiteral("frmKustpYhteenveto"), QStringLiteral("Kustannuspaikkayhteenveto"),
                  QStringLiteral("ostolask.qnp")),
      txtTositenumero_(ui::control<QLineEdit>(this, QStringLiteral("txtTositenumero"))),
      optDebet_(ui::control<QRadioButton>(this, QStringLiteral("optDebet"), QStringLiteral("debet-viennin riville"))),
      optKredit_(
          ui::control<QRadioButton>(this, QStringLiteral("optKredit"), QStringLiteral("kredit-viennin riville"))),
      optMolempiin_(
          ui::control<QRadioButton>(this, QStringLiteral("optMolempiin"), QStringLiteral("kaikille riveille")))
{
    // Of the four boxes placed here, only the voucher number's is made by this class; the others
    // come from Jaksokysely.
    rivi(QStringLiteral("lblAlku"), QStringLiteral("Alkaen"), txtAlku());
    rivi(QStringLiteral("lblLoppu"), QStringLiteral("Päättyen"), txtLoppu());
    rivi(QStringLiteral("lblTositenumero"), QStringLiteral("Ensimmäinen tositenumero"), txtTositenumero_);
    rivi(QStringLiteral("lblTiedosto"), QStringLiteral("tiedoston nimi"), txtTiedosto());
    auto* puoli =
        ui::framedColumn(this, QStringLiteral("fraPuoli"), QStringLiteral("Kustannuspaikka on syötetty tiliöinnissä"),
                         {optDebet_, optKredit_, optMolempiin_});
    // Credit is chosen from the start, so the question can be answered without touching the frame.
    optKredit_->setChecked(true);
    kokoa({puoli});
}
