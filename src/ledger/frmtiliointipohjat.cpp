#include "ledger/frmtiliointipohjat.h"

#include "common/csvyhdistys.h"
#include "common/leikepoyta.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/numbers.h"

#include <QMenu>
#include <QTableView>

namespace {

const char* const lomake = "frmTiliointipohjat";
const QString summa = QStringLiteral("Summa");

// The text as a number, "." and "," alike as the decimal point; anything else is 0.
double summanArvo(const QString& teksti)
{
    const QString luku = teksti.trimmed().replace(u'.', u',');
    return vb::IsNumeric(luku) ? vb::CDbl(luku) : 0;
}

}  // namespace

void frmTiliointipohjat::nayta()
{
    naytaLadattuna<frmTiliointipohjat>();
}

frmTiliointipohjat::frmTiliointipohjat() : LapsiIkkuna(QStringLiteral("frmTiliointipohjat"))
{
    setWindowTitle(QStringLiteral("Tiliöintipohjat"));
    QMenu* muokkaa = omaValikko(QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    kohta(muokkaa, QStringLiteral("mnuMuokkaaLisaa"), QStringLiteral("&Lisää eteen"),
          [this] { mnuMuokkaaLisaa_Click(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaPoista"), QStringLiteral("&Poista"), [this] { poistaNykyinenRivi(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaKopioi"), QStringLiteral("&Kopioi leikepöydälle"),
          [this] { mnuMuokkaaKopioi_Click(); });
    kohta(muokkaa, QStringLiteral("mnuMuokkaaLiita"), QStringLiteral("L&iitä leikepöydältä"),
          [this] { mnuMuokkaaLiita_Click(); });
    dat()->setNewRowLine(true);
    dat()->setBeforeStore(
        [this](int rivi, int sarake, QVariant& arvo) { return grd_BeforeColUpdate(rivi, sarake, arvo); });
    siirraViimeisestaSarakkeestaSeuraavalleRiville();
    resize(860, 300);
}

bool frmTiliointipohjat::Form_Load()
{
    return trapped(0, lomake, "Form_Load", false, [&] {
        se_DebugOtsikko(this);
        sido(jet::Database::open(os::nativePath(gOstoreskontraKanta))
                 .openRecordset(QStringLiteral("Tiliöintipohjat"), jet::RecordsetType::Dynaset));
        return true;
    });
}

bool frmTiliointipohjat::grd_BeforeColUpdate(int rivi, int sarake, QVariant& arvo)
{
    return trapped(0, lomake, "grd_BeforeColUpdate", false, [&] {
        if (dat()->columns()[sarake].field == summa)
            arvo = summanArvo(arvo.toString());
        else if (toistaaEdellisen(arvo))
            arvo = edellisenRivinArvo(rivi, sarake);
        return true;
    });
}

void frmTiliointipohjat::mnuMuokkaaLisaa_Click()
{
    if (!nykyiseenRiviin()) return;
    se_RsLisaaEteen(*dat()->recordset());
    lueRivitUudelleen(grdRivi());
}

void frmTiliointipohjat::mnuMuokkaaKopioi_Click()
{
    se_RsLeikepoydalle(*dat()->recordset()->clone(), {},
                       QStringLiteral("tunniste;Ostor kp;Kirjanpidon kp;Selite;Selite2;Debet;Kredit;Summa"));
}

void frmTiliointipohjat::mnuMuokkaaLiita_Click()
{
    jet::Recordset& rs = *dat()->recordset();
    se_RsLeikepoydalta(rs);
    lueRivitUudelleen(rs.recordCount() - 1);
}
