#pragma once
// Where the multi-bank program is installed: its path in txtPolkuNimi, kept in the user's
// "mpsijain.oma". OK saves and closes, "&Peruuta" closes without saving, "Selaa.." picks the file.
#include <QDialog>

class QLineEdit;

class frmKelvioMonipankinSijainti : public QDialog {
    Q_OBJECT
public:
    explicit frmKelvioMonipankinSijainti(QWidget* parent = nullptr);
    // Shows the dialog modally.
    static void nayta(QWidget* parent);

private:
    void cmdOK_Click();
    void cmdSelaa_Click();

    QLineEdit* txtPolkuNimi_;
};
