#pragma once
// The country-code picker "Valitse maakoodi": a list of countries as "name code" lines. The
// caller fills the list, shows the window modally and reads the choice and gPeruttu back.
#include <QDialog>

class QListWidget;

class frmMaakoodi : public QDialog {
    Q_OBJECT
public:
    explicit frmMaakoodi(QWidget* parent = nullptr);

    QListWidget* lstMaakoodi() const { return lstMaakoodi_; }

    // The close box and Esc cancel as "&Peruuta" does.
    void reject() override;

private:
    void cmdVie_Click();

    QListWidget* lstMaakoodi_;
};
