/*
 * Paints the icon as vector shapes on a 64-unit grid, once for each pixmap size. The tile, page
 * and coin go onto one painter in that order, each over the last, and share its pen and brush
 * state.
 */
#include "platform/ui/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {
namespace {

// The drawing in a square of 64 units, scaled to the pixmap.
constexpr double kUnits = 64;

void drawTile(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0x7a));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
}

void drawPage(QPainter& painter)
{
    painter.setBrush(QColor(0xfa, 0xfa, 0xf5));
    // No outline here: the pen is still the one drawTile turned off.
    painter.drawRect(QRectF(13, 9, 32, 42));
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0x7a), 2.5, Qt::SolidLine, Qt::FlatCap));
    for (const double y : {18.0, 25.0, 32.0, 39.0}) painter.drawLine(QPointF(18, y), QPointF(40, y));
    // The column rule of a ledger page.
    painter.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.5));
    painter.drawLine(QPointF(33, 13), QPointF(33, 47));
}

// A gold coin with the two bars and the open curve of a currency sign.
void drawCoin(QPainter& painter)
{
    const QPointF centre(44, 44);
    painter.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 2));
    painter.setBrush(QColor(0xf5, 0xb8, 0x20));
    painter.drawEllipse(centre, 13, 13);
    painter.setPen(QPen(QColor(0x5a, 0x3a, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath curve;
    // Starts the path on the arc; without it arcTo would join a line from the origin.
    curve.arcMoveTo(QRectF(centre.x() - 6, centre.y() - 7, 14, 14), 50);
    // Angles run counterclockwise from three o'clock: 50 plus 260 ends at 310, leaving a
    // 100-degree gap on the right.
    curve.arcTo(QRectF(centre.x() - 6, centre.y() - 7, 14, 14), 50, 260);
    painter.drawPath(curve);
    painter.drawLine(QPointF(centre.x() - 9, centre.y() - 2), QPointF(centre.x() + 1, centre.y() - 2));
    painter.drawLine(QPointF(centre.x() - 9, centre.y() + 2), QPointF(centre.x() + 1, centre.y() + 2));
}

QPixmap drawn(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // kUnits is a double, so 16 pixels give a scale of 0.25, not an integer 0.
    painter.scale(size / kUnits, size / kUnits);
    drawTile(painter);
    drawPage(painter);
    drawCoin(painter);
    return pixmap;
}

}  // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(drawn(size));
    return icon;
}

}  // namespace ui
