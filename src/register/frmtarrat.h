#pragma once
// "Tarrat": how many address labels a sheet holds, across and down; OK prints the labels.
#include <QDialog>

class QLineEdit;

class frmTarrat : public QDialog {
    Q_OBJECT
public:
    frmTarrat();
    // Shows the dialog modally.
    static void nayta();

private:
    void cmdOK_Click();

    QLineEdit* txtSaroja_;
    QLineEdit* txtRiveja_;
};
