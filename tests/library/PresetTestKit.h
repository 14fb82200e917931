#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Older ".xml" presets built in the test: a keyed archive whose top entry
// "presetvaluedictionary" is a dictionary of the given plain entries.
namespace PresetTestKit {

inline QString uid(int index)
{
    return QStringLiteral("<dict><key>CF$UID</key><integer>%1</integer></dict>").arg(index);
}

// entries: key and the property-list element of its value.
inline QByteArray olderPreset(const QList<QPair<QString, QString>>& entries)
{
    // Objects: 0 "$null", 1 the dictionary, 2 its class, then keys and values.
    QStringList objects { QStringLiteral("<string>$null</string>"), QString(),
                          QStringLiteral("<dict><key>$classname</key><string>NSMutableDictionary</string></dict>") };
    QString keys, values;
    for (const auto& entry : entries) {
        keys += uid(objects.size());
        objects << QStringLiteral("<string>%1</string>").arg(entry.first);
        values += uid(objects.size());
        objects << entry.second;
    }
    objects[1] = QStringLiteral("<dict><key>$class</key>") + uid(2) + QStringLiteral("<key>NS.keys</key><array>") + keys
        + QStringLiteral("</array><key>NS.objects</key><array>") + values + QStringLiteral("</array></dict>");
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>$archiver</key><string>NSKeyedArchiver</string><key>$top</key><dict>"
                           "<key>presetvaluedictionary</key>")
            + uid(1) + QStringLiteral("</dict><key>$objects</key><array>") + objects.join(QString())
            + QStringLiteral("</array></dict></plist>"))
        .toUtf8();
}

inline QString pngBase64(const QColor& colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace PresetTestKit
