/*
 * Finds the description of an unpacked archive by picking one file by its name and handing its
 * bytes to the parser for that format. The choice rests on existence alone, so a "meta_descr" that
 * cannot be read or parsed gives an empty text and "meta.xml" is not tried.
 */
#include "ImportDescription.h"

#include "BinaryJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

namespace ImportDescription {

QString fromBinary(const QByteArray& bytes)
{
    QJsonObject object;
    if (!BinaryJson::toObject(bytes, &object) || object.isEmpty())
        return QString();
    return object.value(QStringLiteral("description")).toVariant().toString();
}

QString fromOlderXml(const QByteArray& bytes)
{
    static const QString separator = QStringLiteral("<key>metadataUserDescription</key>\n\t<string>");
    // Text from the first zero byte on is dropped, so padding behind the XML cannot reach the
    // description.
    const int zero = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
    const int start = text.indexOf(separator);
    if (start < 0)
        return QString();
    const QString rest = text.mid(start + separator.size());
    int end = rest.size();
    // The nearer of the closing tag and a second key ends the text; with neither, it runs to the
    // end.
    for (const QString& stop : { QStringLiteral("</string>"), separator }) {
        const int at = rest.indexOf(stop);
        if (at >= 0)
            end = std::min(end, at);
    }
    return rest.left(end);
}

namespace {

bool readSmallFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    // The size is checked before reading, so a larger file is refused whole, not cut short.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return false;
    *bytes = file.read(maxFileSize);
    return true;
}

} // namespace

QString fromFolder(const QString& folder)
{
    const QDir root(folder);
    QByteArray bytes;
    const QString binary = root.filePath(QStringLiteral("meta_descr"));
    if (QFileInfo::exists(binary))
        return readSmallFile(binary, &bytes) ? fromBinary(bytes) : QString();
    const QString xml = root.filePath(QStringLiteral("meta.xml"));
    if (QFileInfo::exists(xml))
        return readSmallFile(xml, &bytes) ? fromOlderXml(bytes) : QString();
    return QString();
}

} // namespace ImportDescription
