#pragma once
// "Päivämäärätarkistuksen määritys": whether invoice dates and payment dates are checked, and
// within how many days of today, kept in "pvmero.oma" of the company folder.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class frmPvmEro : public QDialog {
    Q_OBJECT
public:
    explicit frmPvmEro(QWidget* parent = nullptr);

    // Shows the dialog modally (the open-items window's "P&äivämäärien tarkistus...").
    static void nayta(QWidget* parent);

private:
    void rivi(class QGridLayout* asettelu, int paikka, QCheckBox* valinta, QLineEdit* paivia);
    void cmdOK_Click();

    QCheckBox* chkLaskunPvm_;
    QLineEdit* txtLaskunPvmEro_;
    QCheckBox* chkSuoritusPvm_;
    QLineEdit* txtSuoritusPvmEro_;
};
