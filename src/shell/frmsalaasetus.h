#pragma once
// Sets, changes or clears the start password. The old password must be given when one is in
// force; the new one twice. The new password takes effect at the next start.
#include <QDialog>

class QLineEdit;

class frmSalaAsetus : public QDialog {
    Q_OBJECT
public:
    explicit frmSalaAsetus(QWidget* parent = nullptr);

    // The typed passwords go with the dialog, however it is closed.
    void done(int tulos) override;

private:
    void cmndOK_Click();
    bool vanhaKelpaa() const;

    QLineEdit* txtVanha_;
    QLineEdit* txtUusi1_;
    QLineEdit* txtUusi2_;
};
