// The open-items window's e-invoice import: the file, the options dialog, the import and its
// result list.
#include "einvoice/finvoice.h"

#include "common/rivinvaihdot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "einvoice/frmfinvoicenpaivamaara.h"

namespace {

QString finvpolkuOma()
{
    return gYrityksenHakemisto + QStringLiteral("finvpolk.oma");
}

}  // namespace

void FinvoicenSisaanluku()
{
    trapped(7001, "Finvoice", "FinvoicenSisaanluku", [&] {
        QString kansio = fe_LueEnsimmainenRivi(finvpolkuOma());
        if (kansio.isEmpty()) kansio = gYrityksenHakemisto;
        const QString tiedosto = fe_AvaaTiedosto(kansio, QStringLiteral("Finvoice-verkkolaskun sisäänluku"), QString(),
                                                 QStringLiteral("Kaikki tiedostot (*.*)|*.*||"));
        if (tiedosto.isEmpty()) return;
        se_KirjoitaTiedosto(finvpolkuOma(), fe_PaljasHakemisto(tiedosto));
        frmFinvoicenPaivamaara valinnat;
        if (!valinnat.kysy()) return;
        FinvoiceAsetukset asetukset = valinnat.asetukset();
        DbTuodutAlusta();
        const QString rivitetty = rivitetynKopionNimi(tiedosto);
        if (finv_RivinvaihdotKuntoon(tiedosto, rivitetty)) FinvoicenSisaanlukuTiedostosta(rivitetty, asetukset);
        DbTuodutTulosta();
        valinnat.pura(asetukset);
    });
}
