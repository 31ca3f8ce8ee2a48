#pragma once
// Rewrites the register row of invoice entry's seller number with what invoice entry now holds,
// and hands the main values back to invoice entry.
#include "register/myyjadialogit_ikkunat.h"

class frmPaivitaMyyja : public MyyjaDialogi {
public:
    // Shows the dialog modally over invoice entry, unless the seller number is not in the
    // register or the register cannot be read.
    static void nayta(QWidget* laskunsyotto);

    explicit frmPaivitaMyyja(QWidget* laskunsyotto);

protected:
    void cmdOK_Click() override;

private:
    // False when the dialog closes at once.
    bool Form_Load();

    bool ladattu_ = false;
};
