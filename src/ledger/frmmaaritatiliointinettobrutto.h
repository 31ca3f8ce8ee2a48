#pragma once
// "Määritä tiliöinti netto/bruttokirjauksin": whether invoice entry offers a new posting row the
// open amount (gross) or 0 (net), kept in "tilnetto.oma" of the company folder.
#include <QDialog>

class frmMaaritaTiliointiNettoBrutto : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaTiliointiNettoBrutto(QWidget* parent = nullptr);

    // Shows the dialog modally (the open-items window's "Tiliöinti netto/bruttokirjauksin...").
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();
};
