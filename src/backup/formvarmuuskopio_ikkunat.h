#pragma once
// Where the older company backup goes: the removable medium or a folder, remembered per company.
#include <QDialog>

class QLineEdit;
class QRadioButton;

class formVarmuuskopio : public QDialog {
    Q_OBJECT
public:
    explicit formVarmuuskopio(const QString& teksti, QWidget* parent = nullptr);
    // The chosen target with its trailing separator; the removable medium for the drive option.
    QString vastaus() const { return vastaus_; }

private:
    void lueValinta();
    void tallennaValinta();
    void cmdValitse_Click();
    void cmdTeeVarmuuskopio_Click();
    // The folder of the box ready as a target, the user's help asked when it is missing; empty
    // while there is none.
    QString valmisHakemisto();

    QRadioButton* optAasemaan_;
    QRadioButton* optHakemistoon_;
    QLineEdit* txtHakemisto_;
    QString vastaus_;
};
