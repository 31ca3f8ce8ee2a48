#pragma once
// The progress of the ledger period report over every seller: "i / N" under "Lasken myyjää",
// repainted for each seller while the run holds the user-interface thread.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QLabel;

class frmReKaEdistys : public QDialog, public ui::LoadedWindow<frmReKaEdistys> {
    Q_OBJECT
public:
    frmReKaEdistys();

    QLabel* lblAsiakas() const { return lblAsiakas_; }
    // Shows the count and repaints it at once.
    void nayta(int i, int n);

private:
    QLabel* lblAsiakas_;
};
