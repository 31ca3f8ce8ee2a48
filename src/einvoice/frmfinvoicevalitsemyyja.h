#pragma once
// The seller chooser of the e-invoice import: the register's sellers in a grid, for the user to
// pick the card an invoice of an unknown seller belongs to.
#include <QDialog>
#include <QString>

class QTableView;

namespace ui {
class RecordsetModel;
}

class frmFinvoiceValitseMyyja : public QDialog {
public:
    frmFinvoiceValitseMyyja(const QString& rekisteri, const QString& myyjanNimi, QWidget* parent = nullptr);
    // The Numero of the card current in the grid.
    QString valittuNumero() const;

private:
    QTableView* grd_;
    ui::RecordsetModel* dat_;
};
