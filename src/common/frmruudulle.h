#pragma once
// The screen report window: a report's recordset in a grid inside the main frame, every field
// under its name in field order, Double fields with two decimals and their sums in boxes under
// their columns, and a button that copies the rows to the clipboard. Only one is open at a time.
#include "platform/ui/loaded_window.h"

#include <QList>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace jet {
class Recordset;
}
namespace ui {
class RecordsetModel;
}

// What the screen windows of reports share: the data control datRuudulle bound to the report's
// recordset itself (not a copy), the grid grdRuudulle filling the panel SSPanel1, and the sum
// boxes lblSumma, one per grid column, of which element 0 is there from the start. Callers may
// rename the grid's column headers through its model's setHeaderData and hide sum boxes.
class Ruutuikkuna : public QWidget {
    Q_OBJECT
public:
    ui::RecordsetModel* datRuudulle() const { return datRuudulle_; }
    QTableView* grdRuudulle() const { return grdRuudulle_; }
    QFrame* SSPanel1() const { return SSPanel1_; }
    // Sum box i; nullptr until it has been created.
    QLabel* lblSumma(int i) const { return i >= 0 && i < lblSumma_.size() ? lblSumma_[i] : nullptr; }

    // Binds the recordset and rebuilds the grid's columns. The sums of the Double columns go into
    // their boxes (created as needed), and only those boxes show.
    void sido(std::shared_ptr<jet::Recordset> rs);
    // Places the boxes `ylareuna` twips from the top, from 320 twips on under each visible column
    // with its width, or wider where the sum needs more, never past `oikeaReuna` pixels (the
    // window's width when negative); a box under a hidden column hides. Stops at the first column
    // without a box.
    void sijoitaSummaluukut(double ylareuna, int oikeaReuna = -1);

    // The window's inner size in twips.
    double sisakorkeus() const;
    double sisaleveys() const;

protected:
    explicit Ruutuikkuna(QWidget* parent = nullptr);
    int pikseleinaX(double twips) const;
    int pikseleinaY(double twips) const;

private:
    QLabel* luoSummaluukku(int i);

    ui::RecordsetModel* datRuudulle_;
    QFrame* SSPanel1_;
    QTableView* grdRuudulle_;
    QList<QLabel*> lblSumma_;
};

// At most one screen report window is loaded; unloading it (pura) closes its place in the frame.
class frmRuudulle : public Ruutuikkuna, public ui::LoadedWindow<frmRuudulle> {
    Q_OBJECT
public:
    explicit frmRuudulle(QWidget* parent = nullptr);

    QPushButton* cmdLeikepoydalle() const { return cmdLeikepoydalle_; }

    // The panel over the window less the bottom strip (at most 32768 twips wide) and the sum
    // boxes in that strip. A window of 400 twips or less leaves the panel where it is.
    void asetaSummaluukut();
    // Every column, hidden ones included, gets an equal share of the outer width less 1500
    // twips (less more when the copy button needs it); a window no wider than that keeps its
    // widths.
    void tasaaSarakkeet();

protected:
    bool event(QEvent* tapahtuma) override;
    void resizeEvent(QResizeEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmRuudulle>;
    void purettaessa();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void grdRuudulle_ColResize();
    void cmdLeikepoydalle_Click();
    void asetteleIkkuna();
    void seuraaAktivointia();
    // Where the copy button stands, at the right edge of the window.
    int napinVasenReuna() const;

    QPushButton* cmdLeikepoydalle_;
};
