#pragma once
// The screen report window shown modally: the live screen report window's grid, data control and
// sum boxes in a window of its own, with narrower margins and a close button.
#include "common/frmruudulle.h"

class QPushButton;

namespace dormant {

class frmRuudulleModaalinen : public Ruutuikkuna {
    Q_OBJECT
public:
    explicit frmRuudulleModaalinen(QWidget* parent = nullptr);

    QPushButton* cmdSulje() const { return cmdSulje_; }

    // Every column gets an equal share of the outer width less 700 twips; a window no wider than
    // that keeps its widths.
    void tasaaSarakkeet();
    // The panel over the window less the bottom strip, and the sum boxes in that strip.
    void asetaSummaluukut();

protected:
    void resizeEvent(QResizeEvent* tapahtuma) override;

private:
    QPushButton* cmdSulje_;
};

}  // namespace dormant
