#pragma once
// The automatic backup on leaving a company: on or off, and its base folder.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class frmMaaritaAutoVarmuusYhteinen : public QDialog {
    Q_OBJECT
public:
    explicit frmMaaritaAutoVarmuusYhteinen(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();

    QCheckBox* chkTeeAutomaattinenVarmuuskopio_;
    QLineEdit* txtHakemistoon_;
};
