#pragma once
// The period question of the arrived invoices that fall due in a second period: the invoice-date
// period, the due-date period (into gErapAlku and gErapLoppu) and the title.
#include "platform/ui/loaded_window.h"
#include "reports/frmjakso.h"

class frmJaksoSaapEr : public Raporttijakso, public ui::LoadedWindow<frmJaksoSaapEr> {
    Q_OBJECT
public:
    frmJaksoSaapEr();

    QLineEdit* txtErapAlku() const { return txtErapAlku_; }
    QLineEdit* txtErapLoppu() const { return txtErapLoppu_; }

protected:
    QList<QLineEdit*> paivakentat() const override;
    QString paivavirhe() const override;
    QString rakennettuOtsikko() const override;
    void hyvaksytty() override;

private:
    QLineEdit* txtErapAlku_;
    QLineEdit* txtErapLoppu_;
};
