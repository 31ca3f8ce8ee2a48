/*
 * Runs the automatic backup and then, if the setting allows, asks about one by hand, with a
 * wording that depends on whether the automatic one is on. Both entry points run inside an error
 * trap of their own. Yes points the working database at the ledger and opens the backup dialog in
 * its leaving mode.
 */
#include "backup/tarjoavarmuus.h"

#include "backup/euroyht2.h"
#include "backup/frmvarmuusautoodota.h"
#include "backup/frmvarmuusyhteinen.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/prompt.h"


namespace {

// The wait window for the length of a scope.
struct Odotus {
    Odotus() { frmVarmuusAutoOdota::nayta(); }
    ~Odotus() { frmVarmuusAutoOdota::pura(); }
    Odotus(const Odotus&) = delete;
    Odotus& operator=(const Odotus&) = delete;
};

}  // namespace

void TarjoaVarmuus()
{
    trapped(13, "ZavAloitus", "TarjoaVarmuus", [] {
        VarmuuskopiointiAutomaattisesti();
        if (!kysytaankoVarmuus()) return;
        const QString kysymys = automaattinenVarmuus().tehdaan ? QStringLiteral("Tallennetaanko lisäksi toinen varmuuskopio ?")
                                                                : QStringLiteral("Tallennetaanko varmuuskopio ?");
        if (ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes) return;
        gKasiteltavaTietokanta = gOstoreskontraKanta;
        ui::restorePointer();
        frmVarmuusYhteinen::nayta(nullptr, true);
    });
}

void VarmuuskopiointiAutomaattisesti()
{
    trapped(7489, "ZoriVudUru2", "VarmuuskopiointiAutomaattisesti", [] {
        if (!automaattinenVarmuus().tehdaan) return;
        Kopiointiajo ajo;
        {
            const Odotus odotus;
            kopioiAutomaattisesti(ajo);
        }
        // The inner block has ended by now, so the wait window is gone before the run is closed
        // and can report what it could not copy.
        ajo.lopeta();
    });
}
