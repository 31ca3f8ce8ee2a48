#pragma once
// "Määritä viestin oletustyyppi": the message type a new invoice starts with, kept in
// "viestyyp.oma" of the company folder.
#include <QDialog>

class QComboBox;

class frmMaaritaViestinTyyppi : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaViestinTyyppi(QWidget* parent = nullptr);

    // Shows the dialog modally (the open-items window's "&Viestin oletustyyppi...").
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();
};
