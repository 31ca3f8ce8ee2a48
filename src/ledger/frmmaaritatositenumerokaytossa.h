#pragma once
// "Määritä tositenumeron tarkistus": whether invoice entry checks that a new invoice's voucher
// number is not in use yet, kept in "tosnotar.oma" of the company folder.
#include <QDialog>

class frmMaaritaTositenumeroKaytossa : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaTositenumeroKaytossa(QWidget* parent = nullptr);

    // Shows the dialog modally (the open-items window's "Tositenumeron tarkistus...").
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();
};
