#pragma once
// "Valitse maksutili": the company's bank account the payments are made from, chosen before
// recording and before a payment list or payment file. The accounts offered depend on
// gMaksuaineisto: "LMP" wants a domestic account number, "SEPA" an IBAN, none any account.
#include <QDialog>
#include <QStringList>

class QComboBox;

class frmMaksutili : public QDialog {
    Q_OBJECT
public:
    explicit frmMaksutili(const QString& otsikko = QStringLiteral("Tallenna maksut"), QWidget* parent = nullptr);

    // Shows the dialog modally with the caption; false when the user cancelled (gPeruttu).
    static bool kysy(const QString& otsikko);

    // The list's entries for the mode: the empty one first, then the company's accounts.
    static QStringList vaihtoehdot(const QString& aineisto);
    // The account key an entry stands for: its leading number, "****" for none.
    static QString tiliKohdasta(const QString& kohta);

    // "&Peruuta", Esc and the close box cancel.
    void reject() override;

private:
    void AlustaLstMaksutili();
    void cmdOK_Click();

    QComboBox* lstMaksutili_;
};
