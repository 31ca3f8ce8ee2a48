#pragma once
// The window shown while the multi-bank program works. It is modal to the whole program while
// it shows, yet shown without a nested loop: the waiting routine's poll keeps the interface
// painting, but no other command can start under it. It has no cancel: the wait ends when the
// file appears or the longest wait has passed.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QLabel;

class frmMonipankinOdotusviesti : public QDialog, public ui::LoadedWindow<frmMonipankinOdotusviesti> {
    Q_OBJECT
public:
    void tayta(const QString& parametrit, const QString& sijainti);
    // Centred on the screen, modal to the program, and painted before the wait begins.
    void nayta();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmMonipankinOdotusviesti>;
    frmMonipankinOdotusviesti();

    QLabel* lblParametrit_;
    QLabel* lblMoniPankinSijainti_;
};

// Loads the wait window and fills it: its caption extended with the program's folder, name and
// version, the parameter string and the multi-bank program's location.
void se_OdotusviestinTiedot(const QString& parametrit);
