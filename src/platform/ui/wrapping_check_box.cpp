#include "platform/ui/wrapping_check_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <limits>

namespace ui {

namespace {

constexpr int kPreferredCaptionCharacters = 60;
constexpr int kMinimumCaptionCharacters = 20;
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

int WrappingCheckBox::captionIndent() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect WrappingCheckBox::captionRect(int width) const
{
    const QRect room(captionIndent(), 0, qMax(1, width - captionIndent()), std::numeric_limits<int>::max() / 2);
    return fontMetrics().boundingRect(room, kCaptionFlags, text());
}

int WrappingCheckBox::heightForWidth(int width) const
{
    return qMax(captionRect(width).height(), style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
}

QSize WrappingCheckBox::sizeHint() const
{
    const int oneLine = QCheckBox::sizeHint().width();
    const int width = qMin(oneLine, captionIndent() + kPreferredCaptionCharacters * fontMetrics().averageCharWidth());
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    const int width =
        qMin(sizeHint().width(), captionIndent() + kMinimumCaptionCharacters * fontMetrics().averageCharWidth());
    return {width, heightForWidth(width)};
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    option.rect = QRect(0, qMax(0, (fontMetrics().height() - indicatorHeight) / 2),
                        style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this), indicatorHeight);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    style()->drawItemText(&painter, QRect(captionIndent(), 0, width() - captionIndent(), height()), kCaptionFlags,
                          palette(), isEnabled(), text(), QPalette::WindowText);
}

}  // namespace ui
