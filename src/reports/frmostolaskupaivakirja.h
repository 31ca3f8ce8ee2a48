#pragma once
// The purchase-invoice journal's question: the period, the voucher type, the hand-over file and
// whether the lines carry the postings' own descriptions or the seller and the goods.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"
#include "reports/paivakirjat.h"

class QRadioButton;

class frmOstolaskupaivakirja : public Jaksokysely, public ui::LoadedWindow<frmOstolaskupaivakirja> {
    Q_OBJECT
public:
    frmOstolaskupaivakirja();

    LaskupaivakirjanValinnat valinnat() const;

private:
    QLineEdit* txtTositelaji_;
    QRadioButton* optSeliteSellaisenaan_;
};
