#pragma once
// The main frame of an open company: the child windows of the work mode inside it, the menus of
// the work modes, the break button, and the company's VAT-account table bound for the windows
// that post discounts and overpaid interest.
//
// There is at most one frame. Unloading it takes its child windows with it; every change of work
// mode unloads it and loads a new one.
#include "platform/ui/loaded_window.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace jet {
class Recordset;
}

// Unloading the frame by program code (pura) closes its child windows, then its unload runs.
class frmMDI : public QMainWindow, public ui::LoadedWindow<frmMDI> {
    Q_OBJECT
public:
    QMdiArea* mdiAlue() const { return mdiAlue_; }
    // Shows a window of a work mode inside the frame.
    QMdiSubWindow* lisaaLapsi(QWidget* ikkuna);

    // The panel "Jatka perustamista!" of a new company's register step. While it is shown the
    // menus that need the company's ledger are hidden, since the ledger does not exist yet.
    void naytaJatka(bool nakyvissa);

    // "AlvTilit" of the company's "perusalv.oma"; empty while the company has no such file.
    std::shared_ptr<jet::Recordset> datALV() const { return datALV_; }
    // Binds "AlvTilit" anew and stands on its first row.
    void sidoDatALV();

    QMenu* mnuTulosta() const { return mnuTulosta_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ui::LoadedWindow<frmMDI>;
    frmMDI();
    void ladattaessa() { MDIForm_Load(); }
    void purettaessa();
    void rakennaValikot();
    QWidget* rakennaJatkapaneeli();
    QWidget* rakennaAlapaneeli();

    void MDIForm_Load();
    void MDIForm_Unload();
    void cmdJatka_Click();
    void cmdTauko_Click();
    void mnuOstolaskut_Click();
    void mnuMyyjakortisto_Click();
    // Unloads the frame and starts the work mode; without a frame after it the company list
    // comes back.
    static void vaihdaTyovaihe(const std::function<void()>& kaynnista);
    void mnuYritysVaihdaYritys_Click();
    void jarjesta(const char* rutiini, void (frmMDI::*tapa)());
    void asetteleLimittain();
    void asetteleVierekkain();
    void jarjestaKuvakkeet();
    void paivitaIkkunaluettelo();
    void naytaValikot();
    // The active child window takes the keyboard in its grid when the focus stands outside the
    // window's controls: Qt leaves it at times on the child's frame, where typed text and arrows
    // go nowhere. Run when a child is activated and when one is chosen from "&Ikkuna".
    void annaFokusLapselle();

    QMdiArea* mdiAlue_;
    QWidget* pnlJatka_ = nullptr;
    QMenu* mnuTulosta_ = nullptr;
    QMenu* mnuTyovaihe_ = nullptr;
    QMenu* mnuYritys_ = nullptr;
    QMenu* mnuIkkuna_ = nullptr;
    QAction* mnuOstolaskut_ = nullptr;
    QAction* mnuMyyjakortisto_ = nullptr;
    QList<QAction*> ikkunaluettelo_;
    QList<QAction*> kehyksenValikot_;
    std::shared_ptr<jet::Recordset> datALV_;
};

// Unloads every child window of the frame; the frame itself stays.
void se_UnloadMDIchildren();
