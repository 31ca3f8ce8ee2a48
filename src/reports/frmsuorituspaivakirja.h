#pragma once
// The payment journal's question: the period, the voucher type, the hand-over file and which text
// describes a payment. What was given is kept in "suorpvk.oma" of the company folder and offered
// again, also after the program has been closed.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"
#include "reports/paivakirjat.h"

class QRadioButton;

class frmSuorituspaivakirja : public Jaksokysely, public ui::LoadedWindow<frmSuorituspaivakirja> {
    Q_OBJECT
public:
    frmSuorituspaivakirja();

    SuorituspaivakirjanValinnat valinnat() const;

protected:
    // Each time the dialog goes out of sight its values are saved, so the file holds what it
    // holds when the company is left.
    void hideEvent(QHideEvent* event) override;

private:
    QString asetukset_;  // the company's file, fixed when the dialog was loaded
    QLineEdit* txtTositelaji_;
    QRadioButton* optSeliteSellaisenaan_;
    QRadioButton* optOstovelkaSeliteSellaisenaan_;
};
