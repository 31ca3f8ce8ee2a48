#pragma once
// Adds the seller typed into invoice entry to the company's register with the next free number,
// and hands the stored values back to invoice entry.
#include "register/myyjadialogit_ikkunat.h"

class frmLisaaMyyja : public MyyjaDialogi {
public:
    // Shows the dialog modally over invoice entry.
    static void nayta(QWidget* laskunsyotto);

    explicit frmLisaaMyyja(QWidget* laskunsyotto);

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;
    void cmdOK_Click() override;

private:
    void Form_Load();
    void Text1_LostFocus(int kentta);
    // The stored number: the next free one taken again while writing when box 10 still holds the
    // proposed number, else the typed one.
    QString tallennaRivi();
    void palautaLaskunsyottoon() const;

    QString ehdotettuNumero_;
};
