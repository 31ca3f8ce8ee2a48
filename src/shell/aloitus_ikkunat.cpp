// Start-up's windows: the program's entry routine, which shows the first window and runs the
// event loop, and the answers to later starts of the program.
#include "shell/aloitus.h"

#include "backup/euromuunnos.h"
#include "backup/zavaloitus_levyke.h"
#include "common/frmtulostin.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/frmpulma.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/omat_tiedostot.h"
#include "core/tiedostot.h"
#include "platform/os/instance.h"
#include "platform/ui/prompt.h"
#include "shell/frmaloitus.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmyritykset.h"
#include "shell/kytkennat.h"
#include "shell/zavaloitus.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

const QString sovelluksenOtsikko = QStringLiteral("KELVIO OSTORESKONTRA");

QString erottimella(const QString& kansio)
{
    const QChar erotin = QDir::separator();
    return kansio.endsWith(erotin) ? kansio : kansio + erotin;
}

void tuoEteen()
{
    for (QWidget* ikkuna : QApplication::topLevelWidgets()) {
        if (!ikkuna->isVisible()) continue;
        if (ikkuna->isMinimized()) ikkuna->showNormal();
        ikkuna->raise();
        ikkuna->activateWindow();
    }
}

// Closing the windows runs the leaving steps of the open company, as the user's own quitting does.
void vastaaMuilleKaynnistyksille(os::InstanceGuard& vahti)
{
    QObject::connect(&vahti, &os::InstanceGuard::frontRequested, &vahti, tuoEteen);
    QObject::connect(&vahti, &os::InstanceGuard::closeRequested, &vahti, [] { QApplication::closeAllWindows(); });
}

QString tyontekijanNimi()
{
    const QString nimi = fe_LueEnsimmainenRivi(fe_AikaleimaTyontekijanNimitiedosto());
    if (!nimi.isEmpty() && nimi != QStringLiteral("xx")) return nimi;
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-dd-MM-HH-mm-ss"));
}

bool tutkitaankoVarattu()
{
    try {
        return kayttajakohtainenAsetus(QStringLiteral("chkTutkiVarattu")).checkState() == 1;
    } catch (...) {
        return true;
    }
}

void naytaYritysluettelo()
{
    auto aloitus = std::make_unique<frmAloitus>();
    aloitus->lblVersioPvm()->setText(gVersio);
    aloitus->show();
    // Painted before the list is built, which keeps the event loop waiting.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    aloitus->repaint();
    frmYritykset* yritykset = frmYritykset::lataa();
    yritykset->setWindowTitle(sovelluksenOtsikko + QStringLiteral(" - Yritykset"));
    se_DebugOtsikko(yritykset);
    ui::restorePointer();
    yritykset->show();
}

// Start-up up to the first window; false when this start ends without one.
bool kaynnista(const QStringList& komentorivi, os::InstanceGuard& vahti)
{
    gQYProjekti = QStringLiteral("QD");
    gNoutoYritysluettelosta = false;
    gJuurenPolku = erottimella(fe_apppath());
    kerroOmatTiedostonimet();
    se_TarkistaAsennuspolku();
    if (!jatketaankoEdellisenRinnalla(vahti)) return false;
    vastaaMuilleKaynnistyksille(vahti);
    poistaKeskenJaaneetPalautukset();
    poistaKeskenJaaneetMuunnokset();
    gSalausAvain = fe_SalausAvain();
    if (!SaaKaynnistaa()) return false;
    se_AikaleimaKysyTyontekijamaaritys();
    ui::prompts().setBusy(true);
    gEuroKerroin = fe_Muuntokerroin();
    gMaksutili = QStringLiteral("****");
    se_AsetaVersio();
    gPoistutaanYrityksesta = false;
    gTyontekijanNimi = tyontekijanNimi();
    gVarattuTiedosto = QStringLiteral("~varattu.txt");
    gTutkiVarattu = tutkitaankoVarattu();
    gTauolla = false;
    if (!komentorivi.isEmpty()) {
        Pikakaynnistys(gJuurenPolku + komentorivi.join(u' '));
        // Start-up's hourglass ends with start-up, however far quick start got.
        ui::restorePointer();
    } else {
        naytaYritysluettelo();
    }
    return true;
}

bool ikkunaAuki()
{
    const QWidgetList ikkunat = QApplication::topLevelWidgets();
    return std::any_of(ikkunat.begin(), ikkunat.end(), [](const QWidget* w) { return w->isVisible(); });
}

}  // namespace

int Main(const QStringList& arguments)
{
    resetGlobals();
    kytkeAlakerroksiin();
    asennaPulmaIkkuna();
    asennaTulostinIkkuna();
    QApplication::setApplicationName(sovelluksenOtsikko);
    os::InstanceGuard vahti;
    const bool kaynnistyi = trapped(110101, "Aloitus", "Main", false, [&] { return kaynnista(arguments, vahti); });
    // A start that ended, by choice or by an error, leaves no window behind.
    if (!kaynnistyi || !ikkunaAuki()) return kaynnistyi ? 0 : 1;
    const int tulos = QApplication::exec();
    // The databases held in program-wide values close while the program runs, not in its exit
    // handlers.
    resetProgramState();
    return tulos;
}

QString ohjelmanOtsikko()
{
    return sovelluksenOtsikko;
}
