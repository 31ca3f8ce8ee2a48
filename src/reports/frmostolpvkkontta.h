#pragma once
// The question of the purchase-invoice journals by account: the period, the voucher number every
// row gets and the hand-over file. The journal sets the caption.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"

class frmOstolPvkKontta : public Jaksokysely, public ui::LoadedWindow<frmOstolPvkKontta> {
    Q_OBJECT
public:
    frmOstolPvkKontta();

    QLineEdit* txtTositenumero() const { return txtTositenumero_; }

private:
    QLineEdit* txtTositenumero_;
};
