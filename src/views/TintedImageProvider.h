#pragma once

// Pictures of the program's resources in one colour: every pixel takes the
// tint, keeping the picture's own coverage (alpha times the tint's alpha).
// It stands for a shader tint, which Qt Quick's software renderer skips, so
// both renderers draw the same pixels. QML asks for
//   "image://tinted/<colour>/<path>"
// where <colour> is the colour's hex digits without "#" (RRGGBB or AARRGGBB,
// as QColor reads them) and <path> a picture under qrc:/ ("images/icons/icn_kick.png");
// Theme.tinted() writes that address. Pictures outside the resources are
// refused: the provider never reads the file system. Thread-safe: an
// asynchronous Image calls it from Qt's loader thread.

#include <QQuickImageProvider>

class TintedImageProvider : public QQuickImageProvider
{
public:
    // The provider's name in "image://tinted/...".
    static const char* const name;

    TintedImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The picture at a resource path in the tint, scaled to the requested
    // size (a zero side keeps the aspect); a null image for a bad address.
    static QImage tinted(const QString& id, const QSize& requestedSize);
};
