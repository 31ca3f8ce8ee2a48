/*
 * Builds the goods report's dialog and carries its values over between runs. The constructor fixes
 * the file name, lays out the rows and reads the saved values; purettaessa writes them to the same
 * file.
 */
#include "reports/frmtavaraostot.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "reports/tulosta.h"

#include <QComboBox>
#include <QLineEdit>

frmTavaraostot::frmTavaraostot()
    : Raporttijakso(QStringLiteral("frmTavaraostot"), QStringLiteral("Tavaraostot")),
      txtTavara_(ui::control<QLineEdit>(this, QStringLiteral("txtTavara"))),
      cboJarjestys_(ui::control<QComboBox>(this, QStringLiteral("cboJarjestys"))),
      tiedosto_(gYrityksenHakemisto + QStringLiteral("tavaraostot.oma"))
{
    jaksoriveille();
    otsikkorivi();
    rivi(QStringLiteral("lblTavara"), QStringLiteral("&Tavaran selostuksen osa"), txtTavara_);
    rivi(QStringLiteral("lblJarjestys"), QStringLiteral("&Järjestys"), cboJarjestys_);
    kokoa();
    cboJarjestys_->addItems(tulosta::tavaraostojenJarjestykset());
    cboJarjestys_->setCurrentIndex(0);
    // Comes after the orders are added and the first is selected, as a saved order can be chosen
    // only from a filled list.
    trapped(0, "frmTavaraostot", "Form_Load", [this] { se_LueLomakkeenOletukset(tiedosto_, this); });
}

void frmTavaraostot::purettaessa()
{
    trapped(0, "frmTavaraostot", "Form_Unload", [this] { se_TallennaLomakkeenOletukset(tiedosto_, this); });
}
