/*
 * Draws a module pattern as a picture in a temporary folder and has zbarimg read it. A failed save
 * or run gives an empty text, just as an unread code does.
 */
#include "support/barcode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString barcodeReader()
{
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
}

QString decodeBarcode(const QString& pattern, const QString& symbology)
{
    // In pixels: 95 modules give 95 * 3 + 2 * 40 = 365 across.
    constexpr int module = 3, margin = 40;
    QImage image(int(pattern.size()) * module + 2 * margin, 120, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (pattern[i] == u'1') painter.fillRect(margin + int(i) * module, 20, module, 80, Qt::black);
    // Painting must end before the image is saved.
    painter.end();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("barcode.png"));
    if (!image.save(path)) return {};
    QProcess reader;
    // Options apply in order: everything is disabled first, then the one symbology enabled.
    reader.start(barcodeReader(),
                 {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                  QStringLiteral("-S%1.enable").arg(symbology), path});
    if (!reader.waitForFinished()) return {};
    return QString::fromLatin1(reader.readAllStandardOutput()).trimmed();
}
