#pragma once
// "Yhdistä kortisto": the table of another file to append to the open table.
#include "register/taulunvalitsin_ikkunat.h"

class frmYhdistaTaulu : public Taulunvalitsin {
    Q_OBJECT
public:
    frmYhdistaTaulu(const QStringList& taulut, int valittu, QWidget* parent = nullptr);

private:
    void valitse(const QString& taulu) override;
};
