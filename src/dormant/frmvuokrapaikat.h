#pragma once
// The rental-place window of the family's housing program: twelve lists lstVuokrapaikat_0 …
// _11, each holding the rental place chosen for one column.
#include <QWidget>

namespace dormant {

class frmVuokrapaikat : public QWidget {
    Q_OBJECT
public:
    explicit frmVuokrapaikat(const QStringList& paikat, QWidget* parent = nullptr);
};

}  // namespace dormant
