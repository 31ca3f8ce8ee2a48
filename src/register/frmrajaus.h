#pragma once
// "Valitse osajoukko": a field, an operator and a value that select the register rows to copy
// into the subset, after its rows or in their place.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

class frmRajaus : public QDialog {
    Q_OBJECT
public:
    explicit frmRajaus(QWidget* parent = nullptr);
    // Shows the dialog modally over the active window.
    static void nayta();

private:
    void cmdOK_Click();

    QComboBox* lstKentta_;
    QComboBox* lstOperaattori_;
    QLineEdit* txtEhto_;
    QRadioButton* optLiita_;
};
