#include "shell/aikaleima.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "shell/frmtauko.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString alkoi = QStringLiteral("alkoi");
const QString aikaleimaTaulu = QStringLiteral("Aikaleima");

QString kansioErottimella(const QString& hakemisto)
{
    if (hakemisto.endsWith(QLatin1Char('\\')) || hakemisto.endsWith(QLatin1Char('/'))) return hakemisto;
    return hakemisto + QDir::separator();
}

void luoAikaleimataulu(jet::Database& kanta)
{
    kanta.execute(
        QStringLiteral("CREATE TABLE Aikaleima (Ohjelma TEXT (255), Yritys TEXT (255), Hakemisto TEXT (255), "
                       "[Tekijä] TEXT (255), Alkoi DATETIME, [Päättyi] DATETIME)"));
}

// Other programs of the family read and write this file, also from other workstations through a
// shared company folder: it stays plain SQLite with a rollback journal, and the workstations that
// first visit a company at once all stamp into the one file made first.
std::shared_ptr<jet::Database> avaaAikaleimakanta(const QString& hakemisto)
{
    const QString polku = os::nativePath(kansioErottimella(hakemisto) + QStringLiteral("aikleima.oma"));
    jet::CreateOptions tapa;
    tapa.finnishCollation = false;
    return std::make_shared<jet::Database>(jet::Database::openOrCreate(polku, tapa, luoAikaleimataulu));
}

void aloitaLeima(const QString& yritys, const QString& hakemisto)
{
    auto kanta = avaaAikaleimakanta(hakemisto);
    auto rs = kanta->openRecordset(aikaleimaTaulu, jet::RecordsetType::Table);
    rs->addNew();
    rs->setValue(QStringLiteral("Ohjelma"), gQYProjekti);
    rs->setValue(QStringLiteral("Yritys"), yritys);
    rs->setValue(QStringLiteral("Hakemisto"), hakemisto);
    rs->setValue(QStringLiteral("Tekijä"), fe_LueEnsimmainenRivi(fe_AikaleimaTyontekijanNimitiedosto()));
    rs->setValue(QStringLiteral("Alkoi"), vb::Now());
    rs->update();
    rs->setBookmark(rs->lastModified());
    gAikaleimaKanta = std::move(kanta);
    gAikaleimaRs = std::move(rs);
}

void lopetaLeima()
{
    if (!gAikaleimaRs) return;
    gAikaleimaRs->edit();
    gAikaleimaRs->setValue(QStringLiteral("Päättyi"), vb::Now());
    gAikaleimaRs->update();
}

}  // namespace

void se_KirjaaAikaleima(const QString& yritys, const QString& hakemisto, const QString& teksti)
{
    try {
        if (teksti == alkoi) {
            aloitaLeima(yritys, hakemisto);
            return;
        }
        if (gTutkiVarattu && !gTauolla) poistaVarattumerkki(hakemisto);
        lopetaLeima();
    } catch (...) {
        // The working-time record is a convenience: a failure must never stop the user's work.
    }
}

void se_Tauko()
{
    try {
        if (ui::MsgBox(QStringLiteral("Leimaanko tauon alkaneeksi?"), ui::vbYesNo | ui::vbDefaultButton2,
                       QStringLiteral("Aikaleima tauolle"))
            != ui::vbYes)
            return;
        gTauolla = true;
        se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, QStringLiteral("päättyi"));
        frmTauko::pidaTauko(QCoreApplication::applicationName() + QStringLiteral(" - ") + gYrityksenNimi
                            + QStringLiteral(" - Tauko"));
        se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, alkoi);
    } catch (...) {
        // A break that cannot be stamped is still a break.
    }
    gTauolla = false;
}
