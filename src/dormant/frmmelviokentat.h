#pragma once
// The field map of the sibling product's register import: for each field of the open register
// the source field of gMelvioKentat that fills it, or none.
#include "dormant/kenttakartta_ikkunat.h"

class QComboBox;

namespace dormant {

class frmMelvioKentat : public Kenttakartta {
    Q_OBJECT
public:
    frmMelvioKentat(const QString& otsikko, const QStringList& kentat, QWidget* parent = nullptr);

    // Each field's list index: the source field from 1, 0 for none.
    QList<int> lahteet() const;

private:
    QList<QComboBox*> lstMelvioKentat_;
};

}  // namespace dormant
