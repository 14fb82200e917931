/*
 * Turns the bytes of preset files into maps and back, and converts an older preset's dictionary
 * into the same form. Reading runs through bounds in turn: the size before parsing, then the
 * binary JSON, then for values the nesting depth. Failures come back as false, an empty result or
 * a null picture. The methods are static and share no state, so a result depends on the arguments
 * and, for readFile, on the file.
 */
#include "PresetFormat.h"
#include "LogCategories.h"

#include "BinaryJson.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

constexpr int kDepthLimit = PresetFormat::maxNesting;

// Returns the deepest level reached below value, given that value itself stands at depth. A map
// holding a list of numbers gives 2: map 0, list 1, number 2. An empty container adds no level of
// its own.
int depthOf(const QVariant& value, int depth)
{
    // Stops one past the limit, at 9 for a limit of 8, and the loops then end too. Recursion is
    // thus bounded however deep the input goes.
    if (depth > kDepthLimit)
        return depth;
    int deepest = depth;
    if (value.userType() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd() && deepest <= kDepthLimit; ++it)
            deepest = qMax(deepest, depthOf(it.value(), depth + 1));
    } else if (value.userType() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        for (int i = 0; i < list.size() && deepest <= kDepthLimit; ++i)
            deepest = qMax(deepest, depthOf(list.at(i), depth + 1));
    }
    return deepest;
}

} // namespace

QByteArray PresetFormat::toBinaryJson(const QJsonObject& object)
{
    return BinaryJson::fromObject(object);
}

bool PresetFormat::fromBinaryJson(const QByteArray& bytes, QJsonObject* object)
{
    return BinaryJson::toObject(bytes, object);
}

QVariantMap PresetFormat::readMetaMap(const QByteArray& bytes)
{
    QJsonObject object;
    // The size is tested before parsing. Failure and an empty object look alike to the caller, and
    // readMeta refuses both.
    if (bytes.size() > maxMetaSize || !fromBinaryJson(bytes, &object))
        return QVariantMap();
    return object.toVariantMap();
}

bool PresetFormat::readMeta(const QByteArray& bytes, Meta* meta)
{
    const QVariantMap map = readMetaMap(bytes);
    if (map.isEmpty())
        return false;
    // A missing or non-numeric type or era reads as 0. Only the fx type tells absence apart, as
    // -1.
    meta->type = map.value(QStringLiteral("presettype")).toInt();
    meta->era = map.value(QStringLiteral("presetera")).toInt();
    meta->fxType = map.contains(QStringLiteral("presetfxtype")) ? map.value(QStringLiteral("presetfxtype")).toInt()
                                                                 : -1;
    const QVariant name = map.value(QStringLiteral("presetname"));
    // Text alone counts as a name: toString would turn a number into a name too. The resulting
    // empty name makes stageImportedPreset refuse the preset.
    meta->name = name.userType() == QMetaType::QString ? name.toString() : QString();
    return true;
}

QByteArray PresetFormat::writeMeta(const Meta& meta)
{
    QJsonObject object;
    object.insert(QStringLiteral("presetimage"), QJsonValue::Null);
    object.insert(QStringLiteral("presetname"), meta.name);
    object.insert(QStringLiteral("presettype"), meta.type);
    object.insert(QStringLiteral("presetera"), meta.era);
    object.insert(QStringLiteral("presetfxtype"), meta.fxType);
    return toBinaryJson(object);
}

// For callers that need not tell damaged bytes from a preset without values; both give an empty
// map.
QVariantMap PresetFormat::readData(const QByteArray& bytes)
{
    QVariantMap map;
    readData(bytes, &map);
    return map;
}

bool PresetFormat::readData(const QByteArray& bytes, QVariantMap* map)
{
    // Emptied first and filled only at the end by the swap, so on false the caller holds an empty
    // map, not stale values.
    map->clear();
    // Qt writes an empty object as no bytes at all: a preset without
    // values (reverb and delay presets stored from a channel).
    if (bytes.isEmpty())
        return true;
    QJsonObject object;
    if (bytes.size() > maxDataSize || !fromBinaryJson(bytes, &object))
        return false;
    QVariantMap read = object.toVariantMap();
    // The outer map is level 0, so values may sit up to level 8; one at level 9 refuses the whole
    // data.
    if (nesting(read) > maxNesting) {
        qCWarning(lcLibrary, "preset data nested deeper than %d levels is refused", maxNesting);
        return false;
    }
    map->swap(read);
    return true;
}

QByteArray PresetFormat::writeData(const QVariantMap& map)
{
    return toBinaryJson(QJsonObject::fromVariantMap(map));
}

QByteArray PresetFormat::readFile(const QString& path, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    if (file.size() > maxSize) {
        qCWarning(lcLibrary, "%s is larger than %lld bytes and is not read", qPrintable(path), static_cast<long long>(maxSize));
        return QByteArray();
    }
    // Caps the result at maxSize even if the file has grown since its size was checked.
    return file.read(maxSize + 1).left(int(maxSize));
}

// Exact up to maxNesting; anything deeper is reported as maxNesting + 1, so use it to test the
// limit, not to measure.
int PresetFormat::nesting(const QVariant& value)
{
    return depthOf(value, 0);
}

QImage PresetFormat::pictureFromBase64(const QVariant& text)
{
    if (text.userType() != QMetaType::QString)
        return QImage();
    // A character outside Latin-1 becomes '?', which is not in the Base64 alphabet, so the strict
    // decoding below rejects it.
    const QByteArray encoded = text.toString().toLatin1();
    // Base64 spends 4 characters on every 3 bytes, the last group rounded up. For 8388608 bytes
    // that is 2796203 groups, so 11184812 characters are the most accepted.
    if (encoded.isEmpty() || encoded.size() > (maxPictureBytes / 3 + 1) * 4)
        return QImage();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(decoded.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked of the reader before the picture is decoded, so a small file claiming huge dimensions
    // is turned away before its pixels take memory. A format that reports no size is refused as
    // well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxPictureSide || size.height() > maxPictureSide)
        return QImage();
    return reader.read();
}

// Splits the old dictionary in two: what describes the preset goes into "meta", the remaining
// values into "data". Pictures are returned apart as images.
PresetFormat::Converted PresetFormat::convertArchive(const QVariantMap& archive)
{
    Converted result;
    QVariantMap values = archive.value(QStringLiteral("presetvaluedictionary")).toMap();
    // Too deep a dictionary is cut down to its type and name instead of failing. The later lookups
    // then find nothing: era becomes 2, the fx type -1, and both pictures are null.
    if (nesting(values) > maxNesting) {
        qCWarning(lcLibrary, "older preset nested deeper than %d levels: its values are left out", maxNesting);
        const QVariant type = values.value(QStringLiteral("presettype"));
        const QVariant name = values.value(QStringLiteral("presetname"));
        values.clear();
        values.insert(QStringLiteral("presettype"), type);
        values.insert(QStringLiteral("presetname"), name);
    }

    Meta meta;
    meta.type = values.value(QStringLiteral("presettype")).toInt();
    const QVariant name = values.value(QStringLiteral("presetname"));
    meta.name = name.userType() == QMetaType::QString ? name.toString() : QString();
    result.name = meta.name;
    // A "model" of 0 gives era 1, any other number gives 0, and no "model" at all gives 2.
    if (values.contains(QStringLiteral("model")))
        meta.era = values.value(QStringLiteral("model")).toInt() == 0 ? 1 : 0;
    else
        meta.era = 2;
    meta.fxType = values.contains(QStringLiteral("typeid")) ? values.value(QStringLiteral("typeid")).toInt() : -1;

    result.picture = pictureFromBase64(values.value(QStringLiteral("presetimage_png")));
    QJsonObject metaObject = QJsonObject::fromVariantMap(QVariantMap());
    metaObject.insert(QStringLiteral("presetimage"), QJsonValue::Null);
    if (!result.picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        result.picture.save(&buffer, "PNG");
        // Nothing reads this text back; it is kept for earlier readers.
        metaObject.insert(QStringLiteral("presetimage"), QString::fromUtf8(png));
    }
    metaObject.insert(QStringLiteral("presetname"), meta.name);
    metaObject.insert(QStringLiteral("presettype"), meta.type);
    metaObject.insert(QStringLiteral("presetera"), meta.era);
    metaObject.insert(QStringLiteral("presetfxtype"), meta.fxType);
    result.meta = toBinaryJson(metaObject);

    // These now live in "meta". The "model" and "typeid" keys are read above but stay among the
    // values.
    values.remove(QStringLiteral("presetimage"));
    values.remove(QStringLiteral("presettype"));
    values.remove(QStringLiteral("presetname"));
    // Has to be decoded before its key is removed below. The index is added only for a picture
    // that decoded, so the data does not refer to one that is absent.
    result.channelPicture = pictureFromBase64(values.value(QStringLiteral("channelImage_png")));
    if (!result.channelPicture.isNull())
        values.insert(QStringLiteral("channelImageIndex"), 0);
    values.remove(QStringLiteral("presetimage_png"));
    values.remove(QStringLiteral("channelImage_png"));
    result.data = writeData(values);
    return result;
}
