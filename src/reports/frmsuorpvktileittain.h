#pragma once
// The question of the payment journal by account: the period, the hand-over file and the voucher
// number every row gets.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"

class frmSuorPvkTileittain : public Jaksokysely, public ui::LoadedWindow<frmSuorPvkTileittain> {
    Q_OBJECT
public:
    frmSuorPvkTileittain();

    QLineEdit* txtTositenumero() const { return txtTositenumero_; }

private:
    QLineEdit* txtTositenumero_;
};
