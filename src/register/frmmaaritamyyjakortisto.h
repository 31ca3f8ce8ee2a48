#pragma once
// "Määritä myyjäkortisto": the path of the company's seller register, saved in "mykort.oma" of
// the company folder. The path is not checked; the next look-up of the register uses it.
#include <QDialog>

class QLineEdit;

class frmMaaritaMyyjakortisto : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaMyyjakortisto(QWidget* parent = nullptr);

    // Shows the window modally.
    static void nayta(QWidget* parent);

private:
    void Form_Load();
    void cmdOK_Click();

    QLineEdit* txtPolku_;
};
