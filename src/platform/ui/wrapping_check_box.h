#pragma once

#include <QCheckBox>

namespace ui {

// A check box whose caption wraps onto further lines when the box is narrower than it; the
// whole box, caption included, toggles on a click as a plain check box does.
class WrappingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    int captionIndent() const;
    QRect captionRect(int width) const;
};

}  // namespace ui
