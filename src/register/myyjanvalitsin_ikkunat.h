#pragma once
// What the two seller pickers of the reports share: the seller found by a part of its name (a
// result grid whose rows 1 to 26 are picked with Ctrl+A … Ctrl+Z) or by its number, the keys that
// move the focus, and OK and Peruuta setting gPeruttu. The dialog is hidden, not destroyed, so
// that its boxes keep their values for the next report.
#include <QDialog>

#include <memory>

class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace jet {
class Recordset;
}
namespace ui {
class RecordsetModel;
}

class MyyjanValitsin : public QDialog {
public:
    void cmdHaeNimella_Click();
    void cmdHaeNumerolla_Click();
    // Copies the result's current row into the name and number boxes and hides the grid.
    void omHakutulosLaatikoihin();

    void reject() override;

protected:
    MyyjanValitsin(const QString& nimi, const QString& otsikko);

    // A labelled box under the seller's boxes.
    QLineEdit* lisaaPaivamaara(const QString& nimi, const QString& otsikko);
    // The keys watched on every control; called once every control is made.
    void asennaNappaimet();
    // OK with the dates accepted.
    void hyvaksy();
    virtual void cmdOK_Click() = 0;

    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;
    QLineEdit* txtMyyjanNimi() const { return txtMyyjanNimi_; }
    QLineEdit* txtMyyjanNumero() const { return txtMyyjanNumero_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdHaeNimella() const { return cmdHaeNimella_; }
    QPushButton* cmdHaeNumerolla() const { return cmdHaeNumerolla_; }

private:
    bool pikavalinta(QObject* kohde, QKeyEvent* nappain);
    bool siirto(QObject* kohde, QKeyEvent* nappain);
    void valitseRivi(int rivi);

    QLineEdit* txtMyyjanNimi_;
    QLineEdit* txtMyyjanNumero_;
    QPushButton* cmdHaeNimella_;
    QPushButton* cmdHaeNumerolla_;
    QPushButton* cmdOK_;
    QGridLayout* laatikot_;
    QFrame* SSPanel1_;
    QTableView* grdHakutulos_;
    ui::RecordsetModel* datHakutulos_;
};
