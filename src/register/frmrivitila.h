#pragma once
// The row view "Rivitila": the open register's table as a grid on gKortistoRs, one row per
// register row, with the register's menus. Typing edits the register at once: check digits are
// questioned before a cell is stored, the bank details fill each other after it, new rows get the
// next free seller number.
#include "platform/ui/loaded_window.h"

#include <QWidget>

class QAction;
class QMouseEvent;
class QMdiSubWindow;
class QTableView;

namespace ui {
class DataControl;
class RecordsetModel;
}  // namespace ui

class frmRivitila : public QWidget, public ui::LoadedWindow<frmRivitila> {
    Q_OBJECT
public:
    // Binds the grid to gKortistoRs again (after it was opened anew).
    void sido();
    QTableView* grdRivitila() const { return grdRivitila_; }

protected:
    // Only the register's own closing unloads the window.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmRivitila>;
    frmRivitila();
    // Loaded into the frame's register area; unloaded with its child frame.
    void ladattaessa();
    void purettaessa();
    void rakennaValikot();
    void Form_Load();

    bool grdRivitila_BeforeColUpdate(int rivi, int sarake, QVariant& arvo);
    void grdRivitila_AfterColUpdate(int rivi, int sarake);
    void grdRivitila_AfterInsert();
    void grdRivitila_DblClick();
    void rivinVaihtui(int rivi);
    void datKortisto_Reposition();
    void valitseVali(int kohde);
    bool vedaRivi(const QMouseEvent& hiiri);
    void paivitaRivit();
    void seuraaRivia(const QModelIndex& rivi);
    void naytaNykyinenRivi();

    void mnuEtsiIlmanIbania_Click();
    void mnuKorvaaRivinvaihdot_Click();
    void mnuLisaaEteen_Click();
    void mnuTilistaIbanJaBic_Click();
    void mnuVertaaTiliJaIban_Click();
    void mnuPoista_Click();

    ui::DataControl* datKortisto_;
    QTableView* grdRivitila_;
    ui::RecordsetModel* malli_;
    QAction* mnuPoista_ = nullptr;
    QAction* mnuTilistaIbanJaBic_ = nullptr;
    QAction* mnuVertaaTiliJaIban_ = nullptr;
    int ankkuri_ = -1;  // the row the grid's selection last started from
    QPoint painettu_;  // where the left button last went down on the grid
    bool seurataan_ = false;  // the grid follows a move of the recordset
};
