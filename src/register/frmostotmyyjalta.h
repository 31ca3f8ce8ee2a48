#pragma once
// Asks the seller and the date range of the purchases-from-the-seller report.
#include "platform/ui/loaded_window.h"
#include "register/myyjanvalitsin_ikkunat.h"

class frmOstotMyyjalta : public MyyjanValitsin, public ui::LoadedWindow<frmOstotMyyjalta> {
public:
    // Shows the dialog modally; the report reads gPeruttu and the boxes afterwards.
    static void nayta();

    frmOstotMyyjalta();

protected:
    void cmdOK_Click() override;
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    // False after the warning when the box holds no date.
    bool onkoPaivamaara(QLineEdit* laatikko, const QString& varoitus) const;

    QLineEdit* txtAlku_;
    QLineEdit* txtLoppu_;
};
