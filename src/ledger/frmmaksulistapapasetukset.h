#pragma once
// The paper payment list's settings: landscape in normal type or portrait in small type, and the
// invoice number printed in place of the BIC. Kept in mapapase.oma of the company folder, which
// the paper list reads (paperilista::asetukset).
#include <QDialog>

class QCheckBox;
class QRadioButton;

class frmMaksulistaPapAsetukset : public QDialog {
    Q_OBJECT
public:
    explicit frmMaksulistaPapAsetukset(QWidget* parent = nullptr);

    // Shows the dialog modally ("P&aperin asetukset...").
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();

    QRadioButton* optVaaka_;
    QRadioButton* optPysty_;
    QCheckBox* chkLsno_;
};
