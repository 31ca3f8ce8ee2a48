#pragma once
// "Hakutulos": the rows of the last search in a grid, a child window of the main frame. Choosing
// a row moves the window that searched to the same row; the window prints and copies its rows.
#include "platform/ui/loaded_window.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QMdiSubWindow;
class QTableView;

namespace jet {
class Recordset;
}
namespace ui {
class DataControl;
class RecordsetModel;
}  // namespace ui

class frmKoHakutulos : public QWidget, public ui::LoadedWindow<frmKoHakutulos> {
    Q_OBJECT
public:
    // Binds the grid to the result.
    void sido(std::shared_ptr<jet::Recordset> tulos);
    // Shows the window (in the main frame when there is one).
    void nayta();
    // Hands the chosen row back; a failure says "Valitse ensin rivi" with its reason.
    void valittu();
    // The result recordset standing on the grid's current row; error 3021 when no row is current.
    jet::Recordset& nykyinenRivi() const;
    const std::shared_ptr<jet::Recordset>& tulos() const;
    QTableView* grdHakutulos() const { return grdHakutulos_; }

    // Prints the current row of the recordset as one document, its fields one a line.
    void fpaperille(const jet::Recordset& rivi);

private:
    friend class ui::LoadedWindow<frmKoHakutulos>;
    frmKoHakutulos();
    void ladattaessa();
    void purettaessa();
    void rakennaValikot();
    void rakennaPiilotetut();
    QWidget* kehys();
    void sulje();

    void mnuEtsi_Click();
    void mnuPaperille_Click();
    void mnuVierekkain_Click();
    void mnuYksiRivi_Click();
    void mnuKaikkiRivit_Click();

    ui::DataControl* datHakutulos_;
    QTableView* grdHakutulos_;
    ui::RecordsetModel* malli_;
    QPointer<QMdiSubWindow> kehys_;
};

// Runs the filter (a condition, optionally with "ORDER BY") on the open register recordset and
// shows the matching rows in the result window; "Ei löytyneitä !" when none match.
void Hae(const QString& suodatin);
// Moves the window that searched to the chosen row, as its search-context key says.
void HakutulosValittu();
