#pragma once
// Which description an imported invoice's template rows get: the seller's name or the template
// row's own. One setting for every company, kept in the data root's "fintpsel.oma".
#include <QDialog>

class frmMaaritaFinvoiceTiliointiselite : public QDialog {
public:
    explicit frmMaaritaFinvoiceTiliointiselite(QWidget* parent = nullptr);
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();
};
