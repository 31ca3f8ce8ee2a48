#include "reports/tulosta.h"

#include "common/euro.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/print/printers.h"

void AsetaTulostusVaakasuuntaan()
{
    trapped(342, "", "AsetaTulostusVaakasuuntaan", [] {
        const QString asetukset = gJuurenPolku + QStringLiteral("kysytulo.oma");
        if (fe_LueAsetus(asetukset, QString(), QStringLiteral("chkVaakaKirjoitin")) != QStringLiteral("1")) {
            print::current().setOrientation(print::vbPRORLandscape);
            return;
        }
        const QString vaakatulostin = fe_LueAsetus(asetukset, QString(), QStringLiteral("cboVaakaKirjoitin"));
        if (!vaakatulostin.isEmpty()) se_ValitseTulostinNimella(vaakatulostin);
    });
}
