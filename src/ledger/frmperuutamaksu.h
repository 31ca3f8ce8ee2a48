#pragma once
// "Maksun palauttaminen avoimeksi": the latest payment of each invoice, newest first, of which the
// user takes one back.
#include <QDialog>

class QTableView;

namespace ui {
class RecordsetModel;
}

class frmPeruutaMaksu : public QDialog {
    Q_OBJECT
public:
    explicit frmPeruutaMaksu(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

    QTableView* grd() const { return grd_; }

private:
    void Form_Load();
    void cmdOK_Click();

    QTableView* grd_;
    ui::RecordsetModel* dat_;
};
