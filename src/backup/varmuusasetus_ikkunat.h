#pragma once
// What the backup settings dialogs share: a fixed-size dialog of a few settings above the OK and
// Cancel buttons, OK saving the settings and closing.
#include <QDialog>

class QVBoxLayout;

class VarmuusasetusIkkuna : public QDialog {
    Q_OBJECT
protected:
    VarmuusasetusIkkuna(QWidget* parent, const QString& nimi, const QString& otsikko);
    // Puts the buttons under the settings' rows; called once the settings' controls are made.
    void lopetaAsettelu(QVBoxLayout* asettelu);
    // Saves what the dialog shows.
    virtual void tallenna() = 0;

private:
    void cmdOK_Click();
};
