#pragma once
// The window shown while the automatic backup copies; it has no buttons and goes when the copy
// has ended.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class frmVarmuusAutoOdota : public QDialog, public ui::LoadedWindow<frmVarmuusAutoOdota> {
    Q_OBJECT
public:
    // Loads and shows the window, painted before the copy begins.
    static void nayta();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmVarmuusAutoOdota>;
    frmVarmuusAutoOdota();
};
