/*
 * Carries a company visit from its opening time stamp to its closing one: entry from the command
 * line, the steps shared by entries, the way back to the company list and the end of the program.
 * A Sisaantulo record notes how far an entry got, and palaaJosEiIkkunaa reads it to decide what to
 * undo when no visible frame resulted. Both ways of leaving here write the closing stamp before
 * lopetaKaynti closes the shared recordsets and databases.
 */
#include "shell/aloitus.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "einvoice/finvoice.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "shell/aikaleima.h"
#include "shell/frmmdi.h"
#include "shell/frmyritykset.h"
#include "shell/oletuskyselyt.h"
#include "shell/tyovaihe.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace {

const QString paattyi = QStringLiteral("päättyi");

// The program ends when control is back in its event loop; the caller's handler finishes first.
// Outside a running loop (before start-up has shown a window) nothing is left to end.
void lopetaOhjelma()
{
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace

void aloitaKaynti(Sisaantulo& sisaantulo)
{
    se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, QStringLiteral("alkoi"));
    // Set after the stamp call has returned: if that call throws, palaaJosEiIkkunaa writes no
    // closing stamp for a visit without an opening one.
    sisaantulo.leimaAloitettu = true;
    kirjoitaTulostuspaiva();
    se_OletusKyselyt();
    LisaaKentatMyyjakortistoon();
}

void lopetaKaynti()
{
    // Recordsets close before the stamp database. The null tests and resets let a second call, or
    // one with nothing open, pass through.
    for (std::shared_ptr<jet::Recordset>* rs : {&gAikaleimaRs, &gKortistoRs, &gAvoimetRs}) {
        if (*rs) (*rs)->close();
        rs->reset();
    }
    if (gAikaleimaKanta) gAikaleimaKanta->close();
    gAikaleimaKanta.reset();
    jet::Database::closeKeptLookup();
}

void palaaYritysluetteloon()
{
    lopetaKaynti();
    const auto nayta = [] {
        // Windows released with deleteLater, as in a change of company, are destroyed here, before
        // the list appears.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        trapped(0, "Aloitus", "palaaYritysluetteloon", [] { frmYritykset::nayta(); });
    };
    // Inside a handler, maybe of one of the windows that go, they cannot be deleted yet.
    if (QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(QCoreApplication::instance(), nayta, Qt::QueuedConnection);
    else
        nayta();
}

void kirjoitaTulostuspaiva()
{
    se_IniKirjoita(gYrityksenHakemisto + QStringLiteral("tulpvm.oma"), {}, QStringLiteral("txtTulostuspaiva"),
                   vb::Format(vb::Date(), QStringLiteral("Short Date")));
}

void palaaJosEiIkkunaa(const Sisaantulo& sisaantulo)
{
    const frmMDI* kehys = frmMDI::ladattu();
    if (kehys && kehys->isVisible()) return;
    frmMDI::pura();
    if (sisaantulo.leimaAloitettu)
        se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, paattyi);
    else if (sisaantulo.merkkiKirjoitettu)
        poistaVarattumerkki(gYrityksenHakemisto, 1);
    palaaYritysluetteloon();
}

void Pikakaynnistys(const QString& polku)
{
    // Declared outside the trapped body, so the record of what was done survives an error and
    // still reaches palaaJosEiIkkunaa.
    Sisaantulo sisaantulo;
    trapped(0, "Aloitus", "Pikakaynnistys", [&] {
        gYrityksenHakemisto = fe_PaljasHakemisto(polku) + QDir::separator();
        gYrityksenNimi = gPT(QStringLiteral("txtNimi"));
        gYritysAvattu = true;
        ValitseKvo();
        if (gOstoreskontraKanta.isEmpty()) {
            ui::restorePointer();
            return;
        }
        aloitaKaynti(sisaantulo);
        KaynnistaOstolaskutila();
    });
    palaaJosEiIkkunaa(sisaantulo);
}

void Lopeta()
{
    trapped(0, "Aloitus", "Lopeta", [] {
        se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, paattyi);
        // Must precede the frame's unload, which offers the backup only while this flag is set.
        gPoistutaanYrityksesta = true;
        se_UnloadMDIchildren();
        frmMDI::pura();
        lopetaKaynti();
        lopetaOhjelma();
    });
}

void LopetaYrLuett()
{
    trapped(0, "Aloitus", "LopetaYrLuett", [] { lopetaOhjelma(); });
}
