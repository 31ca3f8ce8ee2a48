#pragma once
// The print date that report headers show and whether they show one at all, saved in
// "tulpvm.oma" of the company folder.
#include <QDialog>

class QLineEdit;

class frmTulostuspaiva : public QDialog {
    Q_OBJECT
public:
    explicit frmTulostuspaiva(QWidget* parent = nullptr);

    // Shows the window modally (the menu entry "&Tulostuspäivä ja Y-tunnus...").
    static void nayta(QWidget* parent);

private:
    void Form_Load();
    void cmdOK_Click();

    QLineEdit* txtTulostuspaiva_;
};
