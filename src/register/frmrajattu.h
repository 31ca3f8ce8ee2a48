#pragma once
// The subset window "Rajattu osakortisto": the subset "zzRajattu" of the open register in a grid
// on its own recordset, with the commands that fill, empty and copy it. Rows arrive from the
// selection dialogs, from the row view by a double-click or a drop on the grid, and from the
// clipboard.
#include "platform/ui/loaded_window.h"

#include <QWidget>

#include <memory>

class QTableView;

namespace jet {
class Recordset;
}
namespace ui {
class DataControl;
class RecordsetModel;
}  // namespace ui

class frmRajattu : public QWidget, public ui::LoadedWindow<frmRajattu> {
    Q_OBJECT
public:
    // Opens the subset anew and shows its rows (after it was filled or emptied elsewhere).
    void paivita();
    // Shows the subset in the order of the clause ("[field] ASC"), the table left in its own order.
    void jarjesta(const QString& jarjestys);
    // Appends a copy of the register's current row.
    void lisaaKortistonRivi();
    const std::shared_ptr<jet::Recordset>& rsRajattu() const;
    QTableView* grdRajattu() const { return grdRajattu_; }

protected:
    // Only the register's own closing unloads the window.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmRajattu>;
    frmRajattu();
    void ladattaessa();
    void purettaessa();
    void rakennaValikot();
    void Form_Load();

    void mnuLiita_Click();
    void RajatutMuokkaaPoista();
    void mnuTyhjenna_Click();

    ui::DataControl* datRajattu_;
    QTableView* grdRajattu_;
    ui::RecordsetModel* malli_;
};
