#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include "PresetMeta.h"

// The bytes of a preset folder, without the preset object: the "meta" and
// "data" files (Qt binary JSON) and the conversion of a preset of earlier
// versions (a keyed-archive dictionary) into them. Qt Core and Gui only, so
// the readers can be fuzzed on their own.
//
// Both readers take outside bytes (imported archives, copied folders), so
// they are bounded: files above their size limit, damaged binary JSON and
// values nested deeper than maxNesting are refused; an older preset's
// pictures must be strict Base64 of a picture no larger than
// maxPictureBytes and maxPictureSide.
class PresetFormat
{
public:
    static constexpr qint64 maxMetaSize = 64 * 1024;
    static constexpr qint64 maxDataSize = 4 * 1024 * 1024;
    static constexpr int maxNesting = 8;
    static constexpr int maxPictureBytes = 8 * 1024 * 1024;
    static constexpr int maxPictureSide = 4096;

    using Meta = PresetMeta;

    // The preset converted from an older file: the two files and the pictures
    // (null when absent or undecodable).
    struct Converted
    {
        QString name;
        QByteArray meta;
        QByteArray data;
        QImage picture;
        QImage channelPicture;
    };

    static QByteArray toBinaryJson(const QJsonObject& object);
    // The object of a validated binary JSON document; false for anything else.
    static bool fromBinaryJson(const QByteArray& bytes, QJsonObject* object);

    // The "meta" object; false when it is no binary JSON object or empty.
    // The result is a valid preset only with a non-empty name.
    static bool readMeta(const QByteArray& bytes, Meta* meta);
    // The whole object as a map, as setName rewrites it; empty on failure.
    static QVariantMap readMetaMap(const QByteArray& bytes);
    static QByteArray writeMeta(const Meta& meta);
    // The "data" value map; empty on any failure.
    static QVariantMap readData(const QByteArray& bytes);
    // The same, telling a readable empty map (a preset without values,
    // written as no bytes at all) from bytes that are no value map: false
    // for those.
    static bool readData(const QByteArray& bytes, QVariantMap* map);
    static QByteArray writeData(const QVariantMap& map);

    // A file read whole when it is no larger than maxSize; empty otherwise.
    static QByteArray readFile(const QString& path, qint64 maxSize);

    // The dictionary under "presetvaluedictionary" of an older preset's
    // archive entries turned into "meta", "data" and pictures.
    static Converted convertArchive(const QVariantMap& archive);
    // A picture from strict Base64 text; null when anything is wrong.
    static QImage pictureFromBase64(const QVariant& text);
    // Depth of nested maps and lists (a plain value is 0).
    static int nesting(const QVariant& value);

private:
    PresetFormat() = delete;
};
