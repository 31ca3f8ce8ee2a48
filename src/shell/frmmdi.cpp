/*
 * Runs the program's main frame: an MDI area between a set-up panel and a bottom panel, and a menu
 * bar that follows the active child window. A change of work mode unloads the frame and lets a
 * start routine bring up the next one, after which palaaJosEiIkkunaa returns to the company list
 * if none is visible. State that must outlive a frame is therefore held in globals such as
 * gTyovaihe and gYritysAvattu, which MDIForm_Load reads. gPoistutaanYrityksesta tells the unload
 * whether the company is being left, and only then is a backup offered.
 */
#include "shell/frmmdi.h"

#include "backup/tarjoavarmuus.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "einvoice/finvoice.h"
#include "einvoice/frmfinvoicekatselu.h"
#include "ledger/alv.h"
#include "ledger/frmkaikki.h"
#include "ledger/frmtilikartta.h"
#include "ledger/lapsi_ikkunat.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "register/frmmykortvinkki.h"
#include "register/koastuote.h"
#include "register/kotiedosto.h"
#include "shell/aikaleima.h"
#include "shell/aloitus.h"
#include "shell/tyovaihe.h"
#include "shell/valikot_ikkunat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Unloads every window of the program that is still loaded, the latest first.
void puraKaikkiIkkunat()
{
    const QWidgetList ikkunat = QApplication::topLevelWidgets();
    for (auto i = ikkunat.rbegin(); i != ikkunat.rend(); ++i) {
        QWidget* ikkuna = *i;
        // A window with a parent is deleted along with that parent, so it needs no deletion of its
        // own here. Menus' popups and tool tips are passed over as well.
        if (ikkuna->parentWidget() || ikkuna->windowType() == Qt::Popup || ikkuna->windowType() == Qt::ToolTip)
            continue;
        // Hidden at once but deleted later, since the call comes from a menu handler that is still
        // running. palaaYritysluetteloon carries out the pending deletions before it shows the
        // list.
        ikkuna->hide();
        ikkuna->deleteLater();
    }
}

}  // namespace

// The child windows are closed before MDIForm_Unload, so that the backup it may offer comes after
// they have been told to finish.
void frmMDI::purettaessa()
{
    KoPoistaLapsiIkkunat();
    mdiAlue_->closeAllSubWindows();
    MDIForm_Unload();
}

frmMDI::frmMDI()
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("KELVIO OSTORESKONTRA"));

    mdiAlue_ = new QMdiArea;
    mdiAlue_->setObjectName(QStringLiteral("mdiAlue"));
    mdiAlue_->setBackground(palette().brush(QPalette::Dark));

    auto* keskus = new QWidget;
    auto* asettelu = new QVBoxLayout(keskus);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->setSpacing(0);
    asettelu->addWidget(rakennaJatkapaneeli());
    asettelu->addWidget(mdiAlue_, 1);
    asettelu->addWidget(rakennaAlapaneeli());
    setCentralWidget(keskus);

    // The menus come after the MDI area because rakennaValikot connects to its signals.
    rakennaValikot();
    resize(1024, 700);
    // The callbacks look the frame up when they are called instead of capturing this one, which a
    // change of work mode replaces. With no frame loaded the first gives null.
    asetaKortistonKehys({[] { return ladattu() ? ladattu()->mdiAlue() : nullptr; }, [] { Lopeta(); }});
}

// Built for every frame; naytaJatka decides whether it is seen.
QWidget* frmMDI::rakennaJatkapaneeli()
{
    pnlJatka_ = ui::control<QFrame>(this, QStringLiteral("pnlJatka"));
    static_cast<QFrame*>(pnlJatka_)->setFrameShape(QFrame::StyledPanel);
    auto* cmdJatka =
        ui::control<QPushButton>(pnlJatka_, QStringLiteral("cmdJatka"), QStringLiteral("&Jatka perustamista!"));
    ui::onClicked(cmdJatka, this, &frmMDI::cmdJatka_Click);
    auto* rivi = new QHBoxLayout(pnlJatka_);
    rivi->addWidget(cmdJatka);
    rivi->addStretch();
    return pnlJatka_;
}

QWidget* frmMDI::rakennaAlapaneeli()
{
    auto* paneeli = ui::control<QFrame>(this, QStringLiteral("pnlAlareuna"));
    paneeli->setFrameShape(QFrame::StyledPanel);
    auto* cmdTauko = ui::control<QPushButton>(paneeli, QStringLiteral("cmdTauko"), QStringLiteral("Tauolle"));
    ui::onClicked(cmdTauko, this, &frmMDI::cmdTauko_Click);
    auto* rivi = new QHBoxLayout(paneeli);
    rivi->setContentsMargins(4, 2, 4, 2);
    rivi->addWidget(cmdTauko);
    rivi->addStretch();
    return paneeli;
}

void frmMDI::rakennaValikot()
{
    using namespace valikot;
    QMenuBar* palkki = menuBar();

    QMenu* tiedosto = valikko(palkki, QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
    // The single-file import stays out of sight: the viewer below is the way in.
    kohta(tiedosto, QStringLiteral("mnuFinvoicenSisaanluku"), QStringLiteral("Tuo &Finvoice-verkkolaskuja..."), [] {
        FinvoicenSisaanluku();
        NaytaAvoimetLaskut();
    })->setVisible(false);
    kohta(tiedosto, QStringLiteral("mnuTarkasteleFinvoice"),
          QStringLiteral("&Tarkastele ja tuo Finvoice-verkkolaskuja"), [] {
              frmFinvoiceKatselu* katselu = frmFinvoiceKatselu::nayta(QStringLiteral("2"));
              // Without a viewer the command ends here and the open invoices are not brought up.
              // Otherwise the viewer is activated last, so that it ends in front of them.
              if (!katselu) return;
              NaytaAvoimetLaskut();
              katselu->activateWindow();
          });
    kohta(tiedosto, QStringLiteral("mnuLopeta"), QStringLiteral("&Lopeta"), [] { Lopeta(); });

    mnuTulosta_ = valikko(palkki, QStringLiteral("mnuTulosta"), QStringLiteral("T&ulosta"));
    QMenu* tapahtumittain = alivalikko(mnuTulosta_, QStringLiteral("mnuAlvTapahtumittain"),
                                       QStringLiteral("Päiväkirja tapahtumittain (ALV-erittely)"));
    kohta(tapahtumittain, QStringLiteral("mnuAlvTapahtumittainPaperille"), QStringLiteral("&Paperille..."),
          [] { alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("paperi")); });
    kohta(tapahtumittain, QStringLiteral("mnuAlvTapahtumittainLeike"), QStringLiteral("&Leikepöydälle"),
          [] { alv_AlvPaivakirja(QStringLiteral("tapahtumittain"), QStringLiteral("leike")); });
    QMenu* yhteissummina = alivalikko(mnuTulosta_, QStringLiteral("mnuAlvYhteissummina"),
                                      QStringLiteral("Päiväkirja &yhteissummina (ALV-erittely)"));
    kohta(yhteissummina, QStringLiteral("mnuAlvYhteissumminaPaperille"), QStringLiteral("&Paperille..."),
          [] { alv_AlvPaivakirja(QStringLiteral("yhteissummina"), QStringLiteral("paperi")); });
    kohta(yhteissummina, QStringLiteral("mnuAlvYhteissumminaLeike"), QStringLiteral("&Leikepöydälle"),
          [] { alv_AlvPaivakirja(QStringLiteral("yhteissummina"), QStringLiteral("leike")); });

    mnuTyovaihe_ = valikko(palkki, QStringLiteral("mnuTyovaihe"), QStringLiteral("Työ&vaihe"));
    mnuOstolaskut_ = kohta(mnuTyovaihe_, QStringLiteral("mnuOstolaskut"), QStringLiteral("&Ostolaskut"),
                           [this] { mnuOstolaskut_Click(); });
    mnuOstolaskut_->setCheckable(true);
    mnuMyyjakortisto_ = kohta(mnuTyovaihe_, QStringLiteral("mnuMyyjakortisto"), QStringLiteral("&Myyjäkortisto"),
                              [this] { mnuMyyjakortisto_Click(); });
    mnuMyyjakortisto_->setCheckable(true);
    // These two modes have no tick of their own. Their handlers capture nothing from the frame,
    // because vaihdaTyovaihe unloads it before the start routine runs.
    QMenu* pikakortisto = alivalikko(mnuTyovaihe_, QStringLiteral("mnuPikakortisto"), QStringLiteral("&Pikakortisto"));
    kohta(pikakortisto, QStringLiteral("mnuPikakortistoTasta"), QStringLiteral("&Tästä ostoreskontratietokannasta..."),
          [] { vaihdaTyovaihe([] { KaynnistaPikakortistoTasta(); }); });
    kohta(pikakortisto, QStringLiteral("mnuPikakortistoValitusta"), QStringLiteral("&Valitusta tietokannasta..."),
          [] { vaihdaTyovaihe([] { KaynnistaPikakortistoValitusta(); }); });

    mnuYritys_ = valikko(palkki, QStringLiteral("mnuYritys"), QStringLiteral("&Yritys"));
    kohta(mnuYritys_, QStringLiteral("mnuYritysVaihdaYritys"), QStringLiteral("&Vaihda yritys"),
          [this] { mnuYritysVaihdaYritys_Click(); });

    mnuIkkuna_ = valikko(palkki, QStringLiteral("mnuIkkuna"), QStringLiteral("&Ikkuna"));
    kohta(mnuIkkuna_, QStringLiteral("mnuLimittain"), QStringLiteral("&Limittäin"),
          [this] { jarjesta("mnuLimittain_Click", &frmMDI::asetteleLimittain); });
    kohta(mnuIkkuna_, QStringLiteral("mnuVierekkain"), QStringLiteral("&Vierekkäin"),
          [this] { jarjesta("mnuVierekkain_Click", &frmMDI::asetteleVierekkain); });
    kohta(mnuIkkuna_, QStringLiteral("mnuJarjestaKuvakkeet"), QStringLiteral("&Järjestä kuvakkeet"),
          [this] { jarjesta("mnuJarjestaKuvakkeet_Click", &frmMDI::jarjestaKuvakkeet); });
    mnuIkkuna_->addSeparator();
    kohta(mnuIkkuna_, QStringLiteral("mnuIkkunaTilikartta"), QStringLiteral("&Tilikartta"),
          [] { trapped(8998, "frmAvoimet", "mnuIkkunaTilikartta_Click", [] { frmTilikartta::nayta(); }); });
    kohta(mnuIkkuna_, QStringLiteral("mnuIkkunaKaikki"), QStringLiteral("&Kaikki reskontratapahtumat"),
          [] { frmKaikki::nayta(); });
    // The list of open windows is rebuilt each time the menu opens, so it needs no upkeep when a
    // child opens, closes or changes its title.
    connect(mnuIkkuna_, &QMenu::aboutToShow, this, &frmMDI::paivitaIkkunaluettelo);

    lisaaOhjevalikko(this, false);
    // The help menu must already be in the bar, since both lookups below go by object name. The
    // new item is placed just before mnuTietoja.
    QMenu* ohje = palkki->findChild<QMenu*>(QStringLiteral("mnuOhje"));
    QAction* debug = new QAction(QStringLiteral("Debug Mode"), ohje);
    debug->setObjectName(QStringLiteral("mnuDebugMode"));
    connect(debug, &QAction::triggered, this, [] { se_VaihdaDebugTila(); });
    ohje->insertAction(palkki->findChild<QAction*>(QStringLiteral("mnuTietoja")), debug);
    // Taken when the bar is complete, because naytaValikot builds every later bar from this list.
    // A menu added to the bar after this point would vanish at the next change of menus.
    kehyksenValikot_ = palkki->actions();
    connect(mdiAlue_, &QMdiArea::subWindowActivated, this, &frmMDI::naytaValikot);
    connect(mdiAlue_, &QMdiArea::subWindowActivated, this, &frmMDI::annaFokusLapselle);
}

// A ledger child window brings its own menus into the bar, among the frame's child-window menus;
// the report menu is the frame's own. The bar stays as it was while the application is inactive,
// when no child is active but the last active one is still current.
void frmMDI::naytaValikot()
{
    QMdiSubWindow* nykyinen = mdiAlue_->currentSubWindow();
    const auto* lapsi = nykyinen ? qobject_cast<LapsiIkkuna*>(nykyinen->widget()) : nullptr;
    QList<QAction*> valikot = kehyksenValikot_;
    if (lapsi) {
        // With the frame's menus Tiedosto, Tulosta, Työvaihe, Yritys, Ikkuna and help, a child
        // that brings A and B gives Tiedosto, A, B, Työvaihe, Yritys, Ikkuna and help. The index
        // grows with each insertion, which keeps the child's own order.
        valikot.removeOne(mnuTulosta_->menuAction());
        int paikka = 1;  // after "&Tiedosto"
        for (QMenu* oma : lapsi->omatValikot()) valikot.insert(paikka++, oma->menuAction());
    }
    QMenuBar* palkki = menuBar();
    // Moving between windows that need the same menus leaves the bar untouched instead of emptying
    // and refilling it.
    if (palkki->actions() == valikot) return;
    // Removing an action does not delete it, so the same menus can come back later. actions()
    // returns a list by value, so the loop is not disturbed by the removals.
    for (QAction* valikko : palkki->actions()) palkki->removeAction(valikko);
    palkki->addActions(valikot);
}

// Puts the keyboard in the activated child: its first visible grid, or else its first usable text
// box. If neither exists, the focus stays where it was.
void frmMDI::annaFokusLapselle()
{
    QMdiSubWindow* lapsi = mdiAlue_->activeSubWindow();
    QWidget* ikkuna = lapsi ? lapsi->widget() : nullptr;
    // Focus already inside the window is left alone, so returning to it does not move the user
    // from the field in use.
    if (!ikkuna || ikkuna->isAncestorOf(focusWidget())) return;
    for (QAbstractItemView* ruudukko : ikkuna->findChildren<QAbstractItemView*>()) {
        // Visibility is judged relative to the child window, so a hidden grid is passed over while
        // one in a window not yet on screen still counts.
        if (!ruudukko->isVisibleTo(ikkuna)) continue;
        ruudukko->setFocus();
        return;
    }
    // A window without a grid (the card view) takes the keyboard in its first box.
    for (QWidget* seuraava = ikkuna->nextInFocusChain(); seuraava != ikkuna; seuraava = seuraava->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(seuraava) && ikkuna->isAncestorOf(seuraava) && seuraava->isVisibleTo(ikkuna)
            && seuraava->isEnabled()) {
            // With the Tab reason a text box selects its contents, as if the user had tabbed into
            // it.
            seuraava->setFocus(Qt::TabFocusReason);
            return;
        }
}

QMdiSubWindow* frmMDI::lisaaLapsi(QWidget* ikkuna)
{
    QMdiSubWindow* lapsi = mdiAlue_->addSubWindow(ikkuna);
    lapsi->show();
    return lapsi;
}

// While a company is being set up, the continue button takes the place of the Työvaihe and Yritys
// menus, so the mode or company cannot be changed from them halfway. The two states are always
// opposite.
void frmMDI::naytaJatka(bool nakyvissa)
{
    pnlJatka_->setVisible(nakyvissa);
    mnuTyovaihe_->menuAction()->setVisible(!nakyvissa);
    mnuYritys_->menuAction()->setVisible(!nakyvissa);
}

void frmMDI::sidoDatALV()
{
    // Dropped first, so a company without the table leaves datALV_ null instead of bound to
    // earlier data.
    datALV_.reset();
    const QString kanta = os::nativePath(gYrityksenHakemisto + QStringLiteral("perusalv.oma"));
    // A company gets its VAT-account table when it is entered or created; until then the frame
    // has nothing to bind.
    if (!QFileInfo(kanta).isFile()) return;
    datALV_ = jet::Database::open(kanta).openRecordset(QStringLiteral("AlvTilit"), jet::RecordsetType::Dynaset);
    // In DAO a dynaset counts only the rows visited so far, so going to the last row completes the
    // count, and going back makes the first row current. An empty set has no row to move to.
    if (datALV_->recordCount() > 0) {
        datALV_->moveLast();
        datALV_->moveFirst();
    }
}

void frmMDI::MDIForm_Load()
{
    trapped(0, "frmMDI", "MDIForm_Load", [&] {
        // At most one of the two is ticked; in another mode neither is. A frame is loaded anew for
        // each mode, so the ticks are set here from gTyovaihe.
        mnuMyyjakortisto_->setChecked(gTyovaihe == QLatin1String("mk"));
        mnuOstolaskut_->setChecked(gTyovaihe == QLatin1String("ol"));
        naytaJatka(!gYritysAvattu);
        sidoDatALV();
        setWindowState(windowState() | Qt::WindowMaximized);
        gTilikartanHakukohta = 0;
    });
}

void frmMDI::MDIForm_Unload()
{
    trapped(0, "frmMDI", "MDIForm_Unload", [&] {
        // A change of work mode also unloads the frame but leaves the flag false, and so ends here
        // without a backup offer.
        if (!gPoistutaanYrityksesta) return;
        // Lets the closing of the child windows run its course before the offer appears.
        QCoreApplication::processEvents();
        TarjoaVarmuus();
        // Cleared after use, so that the next company's frame can change mode without an offer.
        gPoistutaanYrityksesta = false;
    });
}

void frmMDI::closeEvent(QCloseEvent* event)
{
    // Closed by the user or the system: leaving runs its steps, which unload the frame.
    event->ignore();
    Lopeta();
}

void frmMDI::cmdJatka_Click()
{
    Sisaantulo sisaantulo;
    // The visit counts as already begun, so if the ledger does not come up, palaaJosEiIkkunaa
    // writes the closing stamp before showing the list.
    sisaantulo.leimaAloitettu = true;
    trapped(0, "frmMDI", "cmdJatka_Click", [&] {
        // The register's windows go first: a grid still showing the register while it closes
        // reads a closed recordset when it loses the focus.
        frmMykortvinkki::pura();
        // Unloads the very frame this method belongs to; the steps after it use only globals and
        // locals.
        pura();
        if (gKortistoRs) gKortistoRs->close();
        // Both globals are set before the new frame loads, since MDIForm_Load takes the ticked
        // mode and the visibility of the set-up panel from them.
        gTyovaihe = QStringLiteral("ol");
        gYritysAvattu = true;
        LuoTietokanta(gOstoreskontraKanta);
        KaynnistaOstolaskutila();
    });
    palaaJosEiIkkunaa(sisaantulo);
}

void frmMDI::cmdTauko_Click()
{
    se_Tauko();
}

void frmMDI::mnuOstolaskut_Click()
{
    // Leaving the card register closes its recordset first, while gTyovaihe still tells which mode
    // is being left.
    if (gTyovaihe == QLatin1String("mk") && gKortistoRs) gKortistoRs->close();
    // A checkable menu item flips its own tick when clicked, so choosing the current mode would
    // clear it. The tick is put back and the frame stays loaded.
    if (gTyovaihe == QLatin1String("ol")) {
        mnuOstolaskut_->setChecked(true);
        return;
    }
    vaihdaTyovaihe([] { KaynnistaOstolaskutila(); });
}

void frmMDI::mnuMyyjakortisto_Click()
{
    if (gTyovaihe == QLatin1String("mk")) {
        mnuMyyjakortisto_->setChecked(true);
        return;
    }
    vaihdaTyovaihe([] { KaynnistaMyyjakortisto(Myyjakortisto(), false); });
}

// Unloads this frame, runs the start routine and makes sure that a window results. No member is
// used after pura. The record is marked as stamped because a company is open: if the new mode
// shows no frame, the visit gets its closing stamp and the company list returns.
void frmMDI::vaihdaTyovaihe(const std::function<void()>& kaynnista)
{
    pura();
    kaynnista();
    Sisaantulo kaynnissa;
    kaynnissa.leimaAloitettu = true;
    palaaJosEiIkkunaa(kaynnissa);
}

void frmMDI::mnuYritysVaihdaYritys_Click()
{
    trapped(0, "frmMDI", "mnuYritysVaihdaYritys_Click", [] {
        // Follows the order of Lopeta, but ends in the company list: the closing stamp is written
        // while the company's data is still open, then the flag is set so that the unload offers
        // the backup, and the remaining windows go last.
        se_KirjaaAikaleima(gYrityksenNimi, gYrityksenHakemisto, QStringLiteral("päättyi"));
        gPoistutaanYrityksesta = true;
        pura();
        puraKaikkiIkkunat();
        palaaYritysluetteloon();
    });
}

// Shared by the three arranging commands, so that each runs trapped under its own routine name.
void frmMDI::jarjesta(const char* rutiini, void (frmMDI::*tapa)())
{
    trapped(0, "frmMDI", rutiini, [&] { (this->*tapa)(); });
}

void frmMDI::asetteleLimittain()
{
    mdiAlue_->cascadeSubWindows();
}

// Each window the full width of the frame, one above the other; the register's windows side by
// side as columns.
void frmMDI::asetteleVierekkain()
{
    if (gTyovaihe != QLatin1String("ol")) {
        sijoitaSarakkeiksi(mdiAlue_);
        return;
    }
    QList<QMdiSubWindow*> avoimet;
    for (QMdiSubWindow* lapsi : mdiAlue_->subWindowList())
        if (!lapsi->isMinimized() && lapsi->isVisible()) avoimet << lapsi;
    // Also keeps the division below from dividing by zero.
    if (avoimet.isEmpty()) return;
    const QRect alue = mdiAlue_->viewport()->rect();
    // Whole pixels: an area 700 high with three windows gives 233 each, at 0, 233 and 466, and
    // leaves one pixel row free at the bottom.
    const int korkeus = alue.height() / static_cast<int>(avoimet.size());
    for (int i = 0; i < avoimet.size(); ++i) {
        // A maximised window is brought back to its normal state before it is given its share of
        // the area.
        avoimet[i]->showNormal();
        avoimet[i]->setGeometry(0, i * korkeus, alue.width(), korkeus);
    }
}

// The minimised windows side by side along the bottom edge.
void frmMDI::jarjestaKuvakkeet()
{
    const QRect alue = mdiAlue_->viewport()->rect();
    int vasen = 0;
    for (QMdiSubWindow* lapsi : mdiAlue_->subWindowList()) {
        if (!lapsi->isMinimized()) continue;
        // QRect's bottom() is the last row inside, hence the + 1. In an area 600 high it is 599,
        // so a window 30 high goes to 570 and fills the rows up to 599.
        lapsi->move(vasen, alue.bottom() - lapsi->height() + 1);
        vasen += lapsi->width();
    }
}

void frmMDI::paivitaIkkunaluettelo()
{
    // Deleting an action also takes it out of the menu. The list holds only what this method
    // added, the separator included, so the fixed items stay.
    qDeleteAll(ikkunaluettelo_);
    ikkunaluettelo_.clear();
    const QList<QMdiSubWindow*> lapset = mdiAlue_->subWindowList();
    if (lapset.isEmpty()) return;
    ikkunaluettelo_ << mnuIkkuna_->addSeparator();
    for (int i = 0; i < lapset.size(); ++i) {
        QMdiSubWindow* lapsi = lapset[i];
        // The number doubles as the access key, as in "&1 " before the first title. The title is
        // filled in last, so a percent sign in it is not taken for a place marker.
        QAction* kohta = mnuIkkuna_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(lapsi->windowTitle()));
        // Only the active window carries a check.
        kohta->setCheckable(lapsi == mdiAlue_->activeSubWindow());
        kohta->setChecked(kohta->isCheckable());
        // The guarded pointer turns null if the window is deleted after the list was built, and
        // the choice then does nothing.
        connect(kohta, &QAction::triggered, this, [this, lapsi = QPointer<QMdiSubWindow>(lapsi)] {
            if (!lapsi) return;
            ui::activateChild(lapsi);
            annaFokusLapselle();
        });
        ikkunaluettelo_ << kohta;
    }
}

// Closes the child windows but keeps the frame, and with no frame loaded it still runs the
// register's own closing. The events are processed at the end so that pending closings are handled
// before Lopeta goes on to unload the frame.
void se_UnloadMDIchildren()
{
    trapped(0, "euro", "se_UnloadMDIchildren", [] {
        KoPoistaLapsiIkkunat();
        if (frmMDI* kehys = frmMDI::ladattu()) kehys->mdiAlue()->closeAllSubWindows();
        QCoreApplication::processEvents();
    });
}
