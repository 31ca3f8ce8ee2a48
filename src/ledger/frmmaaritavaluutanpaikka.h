#pragma once
// "Määritä valuutan paikka ...": whether the currency boxes of invoice entry stand at the bottom
// or directly under the due date, kept in "valpaikk.oma" of the company folder. The entry window
// follows the choice the next time it opens.
#include <QDialog>

class frmMaaritaValuutanPaikka : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaValuutanPaikka(QWidget* parent = nullptr);

    // Shows the dialog modally (the open-items window's "Va&luutan paikka ostolaskunlisäysikkunassa...").
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();
};
