#pragma once
// The options of an e-invoice import: the invoices' date, cost centres and accounts from the
// proposals, the descriptions and what is done with an unknown seller. Kept per company in
// "finvpas.oma".
#include "einvoice/finvoice.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class frmFinvoicenPaivamaara : public QDialog {
public:
    explicit frmFinvoicenPaivamaara(QWidget* parent = nullptr);

    // Shows the dialog modally: true after "Jatka" (gPeruttu cleared), false after "Peruuta" or
    // the window frame (gPeruttu set), when the dialog has already been unloaded.
    bool kysy();
    // The options the controls hold, with the settings the import shares with other windows.
    FinvoiceAsetukset asetukset() const;
    // Unloads the dialog after the import: the seller choice the run made is kept with the rest.
    void pura(const FinvoiceAsetukset& kaytetyt);

private:
    void cmdJatka_Click();
    void reject() override;
    void tallenna();

    QRadioButton* optSellaisenaan_;
    QRadioButton* optKuukaudenEnsimmainen_;
    QRadioButton* optKuukaudenPaiva_;
    QRadioButton* optTarkkaPaiva_;
    QRadioButton* optPaivanumero_;
    QRadioButton* optViimeinenPaiva_;
    QLineEdit* txtVuosi_;
    QLineEdit* txtKuukausi_;
    QLineEdit* txtTarkkaPaiva_;
    QLineEdit* txtPaivanumero_;
    QCheckBox* chkOrKpShortProp_;
    QCheckBox* chkKpKpRowAccDimText_;
    QCheckBox* chkTiliointiJokaRivi_;
    QRadioButton* optSelite2onNimike_;
    QRadioButton* optLisaaMyyjaAutomaattisesti_;
    bool purettu_ = false;
};
