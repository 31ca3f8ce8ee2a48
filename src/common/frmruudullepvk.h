#pragma once
// The journal preview: a journal shown modally before it is printed. gPeruttu tells the
// journal routine the answer: false after "&Paperille, poistu" (print it), true after
// "P&oistu" or when the window is closed otherwise (the routine sets it before showing).
#include <QDialog>
#include <QList>

#include <memory>

class QPushButton;
class QTableView;

namespace jet {
class Recordset;
}
namespace ui {
class RecordsetModel;
struct GridColumn;
}  // namespace ui

class frmRuudullePvk : public QDialog {
    Q_OBJECT
public:
    explicit frmRuudullePvk(QWidget* parent = nullptr);

    ui::RecordsetModel* datRuudulle() const { return datRuudulle_; }
    QTableView* grdRuudulle() const { return grdRuudulle_; }
    // Binds the journal and rebuilds the grid's columns (every field under its name when none
    // are given).
    void sido(std::shared_ptr<jet::Recordset> rs, const QList<ui::GridColumn>& sarakkeet);
    void sido(std::shared_ptr<jet::Recordset> rs);

    // Shown, the window is as wide as its columns need, within the screen.
    void setVisible(bool visible) override;

private:
    int leveysSarakkeille();

    void cmdPaperille_Click();
    void cmdPoistu_Click();
    void cmdLeikepoydalle_Click();

    ui::RecordsetModel* datRuudulle_;
    QTableView* grdRuudulle_;
};
