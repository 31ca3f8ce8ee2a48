#pragma once
// The question of the one-cost-centre report: the period, the centre, screen or paper and the
// columns shown. Its choices are kept per company in "ykskustp.oma".
#include "ledger/yhdenkustp.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class frmYhdenKustp : public QDialog {
    Q_OBJECT
public:
    explicit frmYhdenKustp(QWidget* parent = nullptr);

    // Refills the centre list (nothing chosen).
    void asetaKustannuspaikat(const QStringList& paikat);
    YksKustpValinnat valinnat() const;
    bool ruudulle() const;

private:
    void cmdOK_Click();
    void reject() override;

    QLineEdit* txtAlkaen_;
    QLineEdit* txtPaattyen_;
    QComboBox* lstKustannuspaikat_;
    QRadioButton* optRuudulle_;
    QRadioButton* optKirjoittimelle_;
    QCheckBox* chkMyyjanNimi_;
    QCheckBox* chkSelite_;
};
