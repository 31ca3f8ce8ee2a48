#pragma once
// The period question of the seller statistics: the first and the last day, the title printed at
// the top of every page and the order of the sellers. The caller sets the caption and the title;
// hidden after use, the dialog keeps the dates and the order for the next report of the run.
#include "common/jaksokysely_ikkunat.h"
#include "platform/ui/loaded_window.h"

class QRadioButton;

class frmMyyjatilastonJakso : public Jaksokysely, public ui::LoadedWindow<frmMyyjatilastonJakso> {
    Q_OBJECT
public:
    frmMyyjatilastonJakso();

    QLineEdit* txtOtsikko() const { return txtOtsikko_; }
    QRadioButton* optNumerojarjestys() const { return optNumerojarjestys_; }
    QRadioButton* optAakkosjarjestys() const { return optAakkosjarjestys_; }

private:
    QLineEdit* txtOtsikko_;
    QRadioButton* optNumerojarjestys_;
    QRadioButton* optAakkosjarjestys_;
};
