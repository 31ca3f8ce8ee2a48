#pragma once
// The company list: every folder of the data root is a company, listed with its name, folder,
// currency and the oldest due date of its open invoices. From here the user enters or creates a
// company and reaches the program-wide tools that need no open company.
//
// There is at most one list. Every load builds it anew into the temporary list database
// "yrlu0000.tmp" of the data root (a higher number when that file is held).
#include "platform/ui/loaded_window.h"

#include <QMainWindow>
#include <QString>
#include <utility>

class QMenu;
class QPushButton;
class QTableView;

namespace ui {
class RecordsetModel;
}

// Loading the list (lataa) builds it.
class frmYritykset : public QMainWindow, public ui::LoadedWindow<frmYritykset> {
    Q_OBJECT
public:
    // Loads the list when it is not loaded and shows it.
    static void nayta();
    // Builds the loaded list again where it stands, on the same row: the companies as their
    // folders and ledgers are now.
    void paivitaLuettelo();
    // The name and folder of the loaded list's selected row; both empty when no list is loaded or
    // it has no rows.
    static std::pair<QString, QString> valittuYritys();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ui::LoadedWindow<frmYritykset>;
    frmYritykset();
    void ladattaessa() { Form_Load(); }
    void purettaessa();
    void rakennaValikot();
    void rakennaTiedostovalikko();
    void rakennaMaaritysvalikko();

    void Form_Load();
    void naytaLuettelo();
    void piilotaMerkityt();
    QString valittu(int sarake) const;
    void painaOletuspainiketta();

    void cmdSiirryYritykseen_Click();
    void cmdLuoUusiYritys_Click();
    void mnuKorjaaJaTiivista_Click();
    void mnuUudelleenrakenna_Click();
    void mnuVarmuuskopioi_Click();
    void mnuPalautaVarmuuskopio_Click();
    void mnuKopioiEuroiksi_Click();
    void mnuPoistaYritys_Click();
    void mnuDebug_Click();

    QTableView* grdYritykset_;
    ui::RecordsetModel* dataNaytaYritykset_;
    QPushButton* cmdSiirryYritykseen_;
    QPushButton* cmdLuoUusiYritys_;
};

// Unloads the list and shows it again, which builds it anew.
void se_PaivitaYritysluettelo();
// The loaded list built again in place (after invoices were imported into its companies).
void paivitaYritysluettelo();
