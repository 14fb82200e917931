#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class QXmlStreamReader;

// Reader of the keyed-archive XML property lists that earlier versions of the
// application wrote (show metadata, show index, presets). It parses the
// property list into plain maps and lists and resolves the archive's object
// references: dictionaries and arrays become QVariantMap and QVariantList,
// images their Base64 text, every other class an invalid value.
//
// It is the reader of outside bytes, so it stays bounded on hostile input:
// the parse stops at the end of input or the first XML error, nesting deeper
// than maxNestingDepth is not descended into, references outside the object
// table resolve to an invalid value, a reference back into an object that is
// being resolved (a cycle) resolves to an invalid value, and the number of
// objects resolved per archive is bounded.
//
// Lives in the show library, below the archive code that also uses it.
class NsKeyHolder
{
public:
    static constexpr int maxNestingDepth = 64;
    static constexpr int maxResolvedObjects = 200000;
    static constexpr qint64 maxFileSize = 32 * 1024 * 1024;

    // The entries of the archive's "$top", each resolved; empty on failure.
    static QVariantMap readArchiveAtPath(const QString& path);
    static QVariantMap readArchiveFromData(const QByteArray& data);

    // Parse the content of one dict (array), from the token after its start
    // tag to its end tag.
    static QVariantMap parseMap(QXmlStreamReader* reader);
    static QVariantList parseList(QXmlStreamReader* reader);
    // The text without tab and line-feed characters.
    static QString formatData(const QString& text);
    // The object table with every object of a class replaced by its value.
    static QList<QVariant> unwrapObjects(const QList<QVariant>& objects);
    // The resolved value of one object of a class.
    static QVariant unwrapMap(const QMap<QString, QVariant>& object, const QList<QVariant>& objects);
    // The class record's "$classname".
    static QString unwrapClass(const QVariant& classRecord);
    // The table entry a reference names ("CF$UID", 0 when missing); invalid
    // when the index lies outside the table.
    static QVariant unwrapId(const QVariant& reference, const QList<QVariant>& objects);

private:
    NsKeyHolder() = delete;
    struct Resolution;
    static QVariantMap parseMap(QXmlStreamReader* reader, int depth);
    static QVariantList parseList(QXmlStreamReader* reader, int depth);
    static QVariant valueOf(QXmlStreamReader* reader, int depth, bool* isList);
    static QVariant resolve(const QVariant& reference, const QList<QVariant>& objects, Resolution& state);
    static QVariant unwrapMap(const QMap<QString, QVariant>& object, const QList<QVariant>& objects,
                              Resolution& state);
    static int referenceIndex(const QVariant& reference);
};
