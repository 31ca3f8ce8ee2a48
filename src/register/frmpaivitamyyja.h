#pragma once
// Rewrites the register row of invoice entry's seller number with what invoice entry now holds,
// and hands the main values back to invoice entry. The row is written through the view the dialog
// read it from, only while it is stored as the dialog showed it: after another workstation saved
// the seller meanwhile, OK is refused (told), the dialog shows the row as it is now with what the
// user and invoice entry changed kept over it, and the next OK writes that.
#include "register/myyjadialogit_ikkunat.h"

#include <QStringList>
#include <memory>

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
    // The boxes from the row as stored now; those changed since the row was last shown keep
    // their texts when `pidaMuutetut`.
    void naytaRivi(bool pidaMuutetut);

    bool ladattu_ = false;
    std::shared_ptr<jet::Recordset> rivi_;
    QStringList naytetyt_;  // the texts of the row last shown, by field
};
