#pragma once
// The notice window of the family's other programs: a caption and one line of text in
// lblTeksti, shown without blocking while a long task runs.
#include "platform/ui/loaded_window.h"

#include <QWidget>

class QLabel;

namespace dormant {

class frmIlmoitus : public QWidget, public ui::LoadedWindow<frmIlmoitus> {
    Q_OBJECT
public:
    QLabel* lblTeksti() const { return lblTeksti_; }

private:
    friend class ui::LoadedWindow<frmIlmoitus>;
    frmIlmoitus();
    QLabel* lblTeksti_;
};

}  // namespace dormant
