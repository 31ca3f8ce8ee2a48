#pragma once
// The field map of the DOS product card import: for each field of the open register the card
// line that holds it and, for a part of the line, its first character and number of characters.
#include "dormant/kenttakartta_ikkunat.h"
#include "dormant/kotiedosto.h"

class QLineEdit;

namespace dormant {

class frmDOSkentat : public Kenttakartta {
    Q_OBJECT
public:
    // `rivit`: the lines of one card (6 or 12).
    frmDOSkentat(const QStringList& kentat, int rivit, QWidget* parent = nullptr);

    // Each field's place as typed; a box that holds no number reads as 0.
    QList<DOSkentta> kartta() const;

private:
    struct Rivi {
        QLineEdit* txtDOSkentta;
        QLineEdit* txtAlkaen;
        QLineEdit* txtMerkkia;
    };
    QList<Rivi> rivit_;
};

}  // namespace dormant
