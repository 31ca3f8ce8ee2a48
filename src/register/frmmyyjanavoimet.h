#pragma once
// Asks the seller of the seller's open invoices report and the date against which overdue days
// are counted.
#include "platform/ui/loaded_window.h"
#include "register/myyjanvalitsin_ikkunat.h"

class frmMyyjanAvoimet : public MyyjanValitsin, public ui::LoadedWindow<frmMyyjanAvoimet> {
public:
    // Shows the dialog modally; the report reads gPeruttu and the boxes afterwards.
    static void nayta();

    frmMyyjanAvoimet();

protected:
    void cmdOK_Click() override;

private:
    QLineEdit* txtPvm_;
};
