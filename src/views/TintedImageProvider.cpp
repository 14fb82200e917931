/*
 * Splits an id into colour and path, decodes the resource no larger than needed, then fills it
 * with the tint through its own alpha. Everything works on locals, and each failure returns a null
 * image.
 */
#include "TintedImageProvider.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>

const char* const TintedImageProvider::name = "tinted";

TintedImageProvider::TintedImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage TintedImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QImage image = tinted(id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

QImage TintedImageProvider::tinted(const QString& id, const QSize& requestedSize)
{
    const int slash = id.indexOf(QLatin1Char('/'));
    // Catches both no slash (-1) and an empty colour (0).
    if (slash <= 0)
        return QImage();
    const QColor tint(QLatin1Char('#') + id.left(slash));
    const QString path = id.mid(slash + 1);
    // The ".." test matches anywhere, so a name like "a..b.png" is refused too.
    if (!tint.isValid() || path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("..")))
        return QImage();

    QImageReader reader(QStringLiteral(":/") + path);
    QSize target = reader.size();
    if (!target.isValid())
        return QImage();
    // As an Image's sourceSize: fitted inside, never enlarged.
    if (requestedSize.width() > 0 || requestedSize.height() > 0) {
        QSize bound(requestedSize.width() > 0 ? requestedSize.width() : target.width(),
                    requestedSize.height() > 0 ? requestedSize.height() : target.height());
        // A 100x50 picture asked for at 40x0 gets the bound 40x50 and becomes 40x20; at 200x100 it
        // stays as it is.
        if (bound.width() < target.width() || bound.height() < target.height()) {
            target.scale(bound.boundedTo(target), Qt::KeepAspectRatio);
            reader.setScaledSize(target);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // SourceIn needs an alpha channel to read coverage from; a picture without one becomes a solid
    // block of tint.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each pixel: the tint at the picture's coverage.
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    return image;
}
