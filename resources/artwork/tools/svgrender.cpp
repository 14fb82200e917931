// Build-time renderer of the program's artwork: one SVG source in, one
// picture out at the size the documents ask for. Colour tokens in the source
// ({{ink}}, {{accent}}, {{bg}}) are replaced first, so one drawing gives every
// tint of an icon and the whole program keeps one palette.
//
// svgrender <source.svg> <output.png|.jpg> <width> <height> <ink> <accent> <background|none>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // No window system: the channel icons' lettering needs fonts, which a
    // GUI application on the offscreen platform gives.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        std::fprintf(stderr, "usage: svgrender source output width height ink accent background|none\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "svgrender: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QByteArray svg = source.readAll();
    const QString background = args.at(7);
    svg.replace("{{ink}}", args.at(5).toLatin1());
    svg.replace("{{accent}}", args.at(6).toLatin1());
    svg.replace("{{bg}}", (background == QLatin1String("none") ? QStringLiteral("#00000000") : background).toLatin1());

    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgrender: %s is not a valid drawing\n", qPrintable(args.at(1)));
        return 1;
    }
    const int width = args.at(3).toInt();
    const int height = args.at(4).toInt();
    if (width <= 0 || height <= 0)
        return 2;

    const QString output = args.at(2);
    const bool opaque = output.endsWith(QLatin1String(".jpg")) || background != QLatin1String("none");
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? QColor(background == QLatin1String("none") ? QStringLiteral("white") : background)
                      : QColor(Qt::transparent));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Keep the drawing's proportions, centred in the picture.
        QSizeF size = renderer.viewBoxF().size();
        if (size.isEmpty())
            size = renderer.defaultSize();
        size.scale(width, height, Qt::KeepAspectRatio);
        const QRectF target((width - size.width()) / 2, (height - size.height()) / 2, size.width(), size.height());
        renderer.render(&painter, target);
    }
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, opaque && output.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG", 92)
        || !file.commit()) {
        std::fprintf(stderr, "svgrender: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
