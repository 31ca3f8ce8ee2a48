#pragma once
// Whether leaving a company offers a backup by hand.
#include "backup/varmuusasetus_ikkunat.h"

class QCheckBox;

class frmMaaritaVarmuus : public VarmuusasetusIkkuna {
    Q_OBJECT
public:
    explicit frmMaaritaVarmuus(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void tallenna() override;

    QCheckBox* chkKysyVarmuus_;
};
