#include "ledger/frmtilikartta.h"

#include "common/csvyhdistys.h"
#include "common/leikepoyta.h"
#include "core/errortrap.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/ui/view_writes.h"
#include "ledger/tilikartta.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"

#include <QMenu>

namespace {

const char* const lomake = "frmTilikartta";

}  // namespace

void frmTilikartta::nayta()
{
    naytaLadattuna<frmTilikartta>();
}

frmTilikartta::frmTilikartta() : LapsiIkkuna(QStringLiteral("frmTilikartta"))
{
    QMenu* muokkaa = omaValikko(QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    kohta(muokkaa, QStringLiteral("mnuMuokkaaLisaa"), QStringLiteral("&Lisää eteen"),
          [this] { mnuMuokkaaLisaa_Click(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaPoista"), QStringLiteral("&Poista"), [this] { mnuMuokkaaPoista_Click(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaKopioi"), QStringLiteral("&Kopioi leikepöydälle"),
          [this] { mnuMuokkaaKopioi_Click(); });
    resize(640, 480);
}

bool frmTilikartta::Form_Load()
{
    return trapped(0, lomake, "Form_Load", false, [&] {
        se_DebugOtsikko(this);
        const QString polku = tilikartanPolku();
        setWindowTitle(QStringLiteral("Tilikartta(") + polku + u')');
        if (!fe_OnkoTiedosto(polku)) {
            ui::MsgBox(
                QStringLiteral("Tilikarttaa ei löydy. Tarkista, mitä olet määritellyt valinnalla "
                               "Määritä|Perustiedot, Tiliöinti-välilehden kohdassa Tilikartta."));
            return false;
        }
        try {
            sido(
                jet::Database::open(os::nativePath(polku)).openRecordset(tilikarttakysely, jet::RecordsetType::Dynaset),
                {{QStringLiteral("Tilinumero")}, {QStringLiteral("ALVtunnus")}, {QStringLiteral("Tilinnimi")}});
        } catch (const vb::Error& virhe) {
            if (virhe.number() != jet::errFileNotFound) throw;
            ui::MsgBox(
                QStringLiteral("Tilikarttaa ei löydy. Korjaa valinnan Määritä|Perustiedot "
                               "Tiliöinti-välilehden Tilikartta-tieto."));
            return false;
        }
        return true;
    });
}

void frmTilikartta::mnuMuokkaaLisaa_Click()
{
    if (!nykyiseenRiviin()) return;
    jet::Recordset& rs = *dat()->recordset();
    const int rivi = grdRivi();
    const int riveja = rs.recordCount();
    se_RsLisaaEteen(rs);
    // A failed insertion has been reported and left the chart as it was.
    if (rs.recordCount() == riveja) return;
    nollaaSaldot(rs);
    naytaRivit(rivi);
}

void frmTilikartta::mnuMuokkaaPoista_Click()
{
    if (!nykyiseenRiviin()) return;
    jet::Recordset& rs = *dat()->recordset();
    // The balances as they are now: another workstation may have deleted the account or posted to
    // it since the grid showed it.
    runOrTellRefusal(
        [&] {
            if (onSaldoja(rs))
                ui::MsgBox(QStringLiteral("Tilillä saldoja, en voi poistaa."));
            else
                rs.remove();
        },
        riviaEiPoistettu);
    lueRivitUudelleen(grdRivi());
}

void frmTilikartta::mnuMuokkaaKopioi_Click()
{
    se_RsLeikepoydalle(*dat()->recordset()->clone());
}
