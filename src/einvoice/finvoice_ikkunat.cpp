// The open-items window's e-invoice import: the file, the options dialog, the import and its
// result list.
#include "einvoice/finvoice.h"

#include "common/rivinvaihdot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "einvoice/frmfinvoicenpaivamaara.h"

namespace {

QString finvpolkuOma()
{
    return gYrityksenHakemisto + QStringLiteral("finvpolk.oma");
}

}  // namespace

std::optional<QString> haeMonipankilla(bool yritysluettelosta)
{
    const core::Hooks& hooks = core::hooks();
    // An unset hook counts as no program installed; the order of the tests keeps it from being
    // called.
    if (!hooks.bankProgramExists || !hooks.fetchBankMaterial || !hooks.bankProgramExists()) return QString();
    // Raised for the fetch alone and lowered again before either return below.
    gNoutoYritysluettelosta = yritysluettelosta;
    const QString tiedosto = hooks.fetchBankMaterial(QStringLiteral("Finvoice"));
    gNoutoYritysluettelosta = false;
    // Tested before gPeruttu: when both are set the import stops instead of going on to ask for a
    // file.
    if (gEiTuotavaa) return std::nullopt;
    return gPeruttu ? QString() : tiedosto;
}

void FinvoicenSisaanluku()
{
    trapped(7001, "Finvoice", "FinvoicenSisaanluku", [&] {
        std::optional<QString> haettu = haeMonipankilla(false);
        if (!haettu) return;
        QString tiedosto = *haettu;
        if (tiedosto.isEmpty()) {
            QString kansio = fe_LueEnsimmainenRivi(finvpolkuOma());
            if (kansio.isEmpty()) kansio = gYrityksenHakemisto;
            tiedosto = fe_AvaaTiedosto(kansio, QStringLiteral("Finvoice-verkkolaskun sisäänluku"), QString(),
                                       QStringLiteral("Kaikki tiedostot (*.*)|*.*||"));
        }
        if (tiedosto.isEmpty()) return;
        // Saved before the options are asked, so the folder is kept even if that dialog is
        // cancelled; a fetched file's folder is saved too.
        se_KirjoitaTiedosto(finvpolkuOma(), fe_PaljasHakemisto(tiedosto));
        frmFinvoicenPaivamaara valinnat;
        if (!valinnat.kysy()) return;
        FinvoiceAsetukset asetukset = valinnat.asetukset();
        DbTuodutAlusta();
        const QString rivitetty = rivitetynKopionNimi(tiedosto);
        // When this gives false nothing is imported, yet the result list is still shown.
        if (finv_RivinvaihdotKuntoon(tiedosto, rivitetty)) FinvoicenSisaanlukuTiedostosta(rivitetty, asetukset);
        DbTuodutTulosta();
        // The run may have set lisaaMyyjaAutomaattisesti in these options, so they go back to the
        // dialog only afterwards.
        valinnat.pura(asetukset);
    });
}
