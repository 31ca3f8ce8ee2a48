#pragma once
// "Haetut avoimet ostolaskut": the open invoices an open-items search found. The user marks them
// for payment (a double-click toggles the mark, an amount is typed under "Maksuun"), closes the
// window or goes to one of them in the open-items window.
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QTableView;

namespace jet {
class Recordset;
}
namespace ui {
class RecordsetModel;
}

class frmAvoiHaku : public QWidget {
    Q_OBJECT
public:
    static frmAvoiHaku* ladattu();
    // Shows the found rows in the frame, loading the window when none is loaded.
    static void naytaHaetut(std::shared_ptr<jet::Recordset> haetut, double avoinnaYhteensa);
    static void unload();

    // Shows the found rows, with every column but "Maksuun" locked, and the open total.
    void nayta(std::shared_ptr<jet::Recordset> haetut, double avoinnaYhteensa);

    QTableView* grd() const { return grd_; }

protected:
    void resizeEvent(QResizeEvent* tapahtuma) override;
    // Esc closes the window as "&Sulje" does; an edited cell takes its own Esc first.
    void keyPressEvent(QKeyEvent* tapahtuma) override;

private:
    frmAvoiHaku();
    void sijoitaSummapaneelit();
    void cmdSulje_Click();
    void cmdSiirry_Click();
    void grd_DblClick();

    QFrame* SSPanel1_;
    QTableView* grd_;
    ui::RecordsetModel* dat_;
    QWidget* alapaneeli_;
    QLabel* pnlAvoinnaYht_;
    QLabel* pnlMaksuunYht_;
};
