#include "shell/tyovaihe.h"

#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "shell/asetukset.h"
#include "shell/errortrap.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/virheraportti.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void siirryYrityksenHakemistoon()
{
    const QString hakemisto = os::nativePath(gYrityksenHakemisto);
    if (!QDir::setCurrent(hakemisto)) vb::raise(76, hakemisto);
}

void otsikoi(frmMDI* kehys, const QString& alku)
{
    const QString otsikko = alku + gYrityksenNimi;
    QCoreApplication::setApplicationName(otsikko);
    kehys->setWindowTitle(otsikko);
}

}  // namespace

void KaynnistaOstolaskutila()
{
    int paikka = 1;
    try {
        ui::prompts().setBusy(true);
        paikka = 3;
        siirryYrityksenHakemistoon();
        paikka = 4;
        gTyovaihe = QStringLiteral("ol");
        gRahayksikko = gPT(QStringLiteral("lstRahayksikko"));
        paikka = 5;
        frmMDI* kehys = frmMDI::lataa();
        otsikoi(kehys, QStringLiteral("KELVIO OSTORESKONTRA - "));
        paikka = 7;
        kehys->show();
        paikka = 11;
        ui::prompts().setBusy(false);
    } catch (...) {
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(0, QStringLiteral("Työvaihe"), QStringLiteral("KaynnistaOstolaskutila, paikka = %1").arg(paikka));
    }
}

void KaynnistaMyyjakortisto(const QString& polku, bool naytaJatka)
{
    trapped(0, "Työvaihe", "KaynnistaMyyjakortisto", [&] {
        ui::prompts().setBusy(true);
        gTyovaihe = QStringLiteral("mk");
        gKortistoKanta = polku;
        gRaporttiHakemisto = gJuurenPolku;
        siirryYrityksenHakemistoon();
        gKortistoTaulu = QStringLiteral("Myyjät");
        frmMDI* kehys = frmMDI::lataa();
        otsikoi(kehys, QStringLiteral("KELVIO OSTORESKONTRA - "));
        kehys->naytaJatka(naytaJatka);
        kehys->showMaximized();
        ui::prompts().setBusy(false);
    });
}

void KaynnistaMyyjakortistoVelhosta()
{
    // The register database and its windows join this step with the seller register; until then
    // the step offers the way on to the ledger.
    KaynnistaMyyjakortisto(QString(), true);
}
