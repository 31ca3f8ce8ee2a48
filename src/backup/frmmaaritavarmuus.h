#pragma once
// Whether leaving a company offers a backup by hand.
#include <QDialog>

class QCheckBox;

class frmMaaritaVarmuus : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaVarmuus(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();

    QCheckBox* chkKysyVarmuus_;
};
