#pragma once
// The correction-reason dialog of the family's tax-return programs: four reasons, one chosen,
// and OK.
#include <QDialog>

class QRadioButton;

namespace dormant {

class frmOikaisuperuste : public QDialog {
    Q_OBJECT
public:
    explicit frmOikaisuperuste(QWidget* parent = nullptr);

    // The code line of the chosen reason ("332:1" … "335:1"), empty when none is chosen.
    QString valittuRivi() const;

private:
    QList<QPair<QRadioButton*, QString>> perusteet_;
};

}  // namespace dormant
