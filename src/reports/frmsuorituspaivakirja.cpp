/*
 * Asks for the limits of the payment journal in a dialog built on Jaksokysely and hands the
 * answers on as one value. The constructor makes the controls, lays them out and then reads the
 * saved values from the company's file. hideEvent writes them back to that same file, and valinnat
 * reads whatever the controls hold when it is called.
 */
#include "reports/frmsuorituspaivakirja.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

frmSuorituspaivakirja::frmSuorituspaivakirja()
    : Jaksokysely(QStringLiteral("frmSuorituspaivakirja"), QStringLiteral("Suorituspäiväkirja"),
                  QStringLiteral("suoritus.qnp")),
      asetukset_(gYrityksenHakemisto + QStringLiteral("suorpvk.oma")),
      txtTositelaji_(ui::control<QLineEdit>(this, QStringLiteral("txtTositelaji"))),
      optSeliteSellaisenaan_(ui::control<QRadioButton>(this, QStringLiteral("optSeliteSellaisenaan"),
                                                       QStringLiteral("tiliöinnissä syötetty selite"))),
      optOstovelkaSeliteSellaisenaan_(
          ui::control<QRadioButton>(this, QStringLiteral("optOstovelkaSeliteSellaisenaan"),
                                    QStringLiteral("tiliöinnissä syötetty selite ostovelkatili-riviltä")))
{
    auto* optSeliteMyyjaTavara = ui::control<QRadioButton>(this, QStringLiteral("optSeliteMyyjaTavara"),
                                                           QStringLiteral("Myyjän nimi + tavaran selostus"));
    jaksorivit(QStringLiteral("pää&ttyen päivään"), QStringLiteral("esim. 1.2.2023"),
               QStringLiteral("esim. 28.2.2023"));
    rivi(QStringLiteral("lblTositelaji"), QStringLiteral("tositelaji"), txtTositelaji_);
    rivi(QStringLiteral("lblTiedosto"), QStringLiteral("tiedoston nimi"), txtTiedosto());
    optSeliteMyyjaTavara->setChecked(true);
    kokoa({ui::framedColumn(this, QStringLiteral("fraSelite"), QStringLiteral("Selitteeksi"),
                            {optSeliteSellaisenaan_, optOstovelkaSeliteSellaisenaan_, optSeliteMyyjaTavara})});
    // Read last, when the controls exist and the default button is checked, so that a saved choice
    // can replace the default.
    se_LueLomakkeenOletukset(asetukset_, this);
}

SuorituspaivakirjanValinnat frmSuorituspaivakirja::valinnat() const
{
    // The seller and goods text is the fallback, so its button needs no member: it is the answer
    // whenever neither of the other two is checked.
    const SuorituksenSelite selite = optSeliteSellaisenaan_->isChecked() ? SuorituksenSelite::Sellaisenaan
        : optOstovelkaSeliteSellaisenaan_->isChecked()                   ? SuorituksenSelite::Ostovelkarivilta
                                                                         : SuorituksenSelite::MyyjaTavara;
    return {txtTiedosto()->text(), txtAlku()->text(), txtLoppu()->text(), txtTositelaji_->text(), selite};
}

void frmSuorituspaivakirja::hideEvent(QHideEvent* event)
{
    // Nothing here looks at how the dialog was closed, so the values are saved after a cancel too.
    se_TallennaLomakkeenOletukset(asetukset_, this);
    Jaksokysely::hideEvent(event);
}
