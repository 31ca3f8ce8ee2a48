#pragma once
// "Avaa kortisto": the table of the chosen register file to take into use.
#include "register/taulunvalitsin_ikkunat.h"

class frmAvaaTaulu : public Taulunvalitsin {
    Q_OBJECT
public:
    frmAvaaTaulu(const QStringList& taulut, int valittu, QWidget* parent = nullptr);

private:
    void valitse(const QString& taulu) override;
};
