#pragma once
// "Korvaa": an old value, a new value and the field of the register in which every whole old
// value becomes the new one.
#include <QDialog>

class QComboBox;
class QLineEdit;

class frmKorvaa : public QDialog {
    Q_OBJECT
public:
    explicit frmKorvaa(QWidget* parent = nullptr);
    // Shows the dialog modally over the active window; a replace shows the register's windows anew.
    static void nayta();

private:
    void cmdOK_Click();

    QLineEdit* txtVanha_;
    QLineEdit* txtUusi_;
    QComboBox* lstKentta_;
};
