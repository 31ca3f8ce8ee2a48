#pragma once
// The automatic backup on leaving a company: on or off, and its base folder.
#include "backup/varmuusasetus_ikkunat.h"

class QCheckBox;
class QLineEdit;

class frmMaaritaAutoVarmuusYhteinen : public VarmuusasetusIkkuna {
    Q_OBJECT
public:
    explicit frmMaaritaAutoVarmuusYhteinen(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void tallenna() override;

    QCheckBox* chkTeeAutomaattinenVarmuuskopio_;
    QLineEdit* txtHakemistoon_;
};
