/*
 * Reads an XML keyed archive in two passes. First parseMap and parseList, which call each other
 * through valueOf, turn the XML stream into nested maps and lists. Then unwrapObjects walks the
 * "$objects" table and replaces references by the values they name, and the "$top" entries pick
 * their results from that table. The parse functions share the reader's position, so each must
 * leave it on the end tag of what it read. The second pass shares a Resolution, which stops
 * cycles, deep nesting and excessive work.
 */
#include "NsKeyHolder.h"
#include "LogCategories.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QtDebug>

// Passed by reference through one whole resolution. unwrapObjects uses one for the entire table,
// so the budget covers all its entries together.
struct NsKeyHolder::Resolution
{
    QSet<int> active;  // table entries being resolved now (cycle guard)
    int depth = 0;
    // Counts unwrapMap calls, not distinct objects: an object referenced from two places is
    // resolved twice and costs two. This bounds small tables whose references fan out.
    int budget = maxResolvedObjects;
};

namespace {

const QString kDict = QStringLiteral("dict");
const QString kArray = QStringLiteral("array");

bool stillReading(const QXmlStreamReader* reader)
{
    return !reader->atEnd() && !reader->hasError();
}

} // namespace

QVariantMap NsKeyHolder::readArchiveAtPath(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "Error! Could not open an NSKeyedArchive file at the location \"%s\"", qUtf8Printable(path));
        return {};
    }
    if (file.size() > maxFileSize) {
        qCWarning(lcLibrary, "Error! The NSKeyedArchive file at \"%s\" is too large to read", qUtf8Printable(path));
        return {};
    }
    // The read is capped too, so a file that grows after the size check still yields at most
    // maxFileSize bytes.
    return readArchiveFromData(file.read(maxFileSize));
}

QVariantMap NsKeyHolder::readArchiveFromData(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    QVariantMap root;
    while (stillReading(&reader)) {
        if (reader.isStartElement() && reader.name() == kDict) {
            reader.readNext();
            // parseMap returns on the dict's end tag, and the readNext below moves past it. A
            // further dict at this level would replace root.
            root = parseMap(&reader, 1);
        }
        reader.readNext();
    }

    // Missing keys give an empty list or map, so input without a "$top" ends in an empty result.
    const QList<QVariant> objects = root.value(QStringLiteral("$objects")).toList();
    const QList<QVariant> resolved = unwrapObjects(objects);
    const QVariantMap top = root.value(QStringLiteral("$top")).toMap();
    QVariantMap result;
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        // An index outside the table keeps its key in the result, with an invalid value.
        const int index = referenceIndex(it.value());
        result.insert(it.key(), index >= 0 && index < resolved.size() ? resolved.at(index) : QVariant());
    }
    return result;
}

QVariantMap NsKeyHolder::parseMap(QXmlStreamReader* reader)
{
    return parseMap(reader, 1);
}

QVariantList NsKeyHolder::parseList(QXmlStreamReader* reader)
{
    return parseList(reader, 1);
}

// The value of the element the reader stands on (a start tag), or invalid
// for an element that carries none; true and false are stored at their end
// tag by the callers. Leaves the reader on the element's end tag.
QVariant NsKeyHolder::valueOf(QXmlStreamReader* reader, int depth, bool* isList)
{
    *isList = false;
    const QStringRef name = reader->name();
    if (name == kArray || name == kDict) {
        // The root dict has depth 1, so 64 levels of containers are read and the next one is
        // skipped whole. Skipping ends on its end tag, as the callers expect.
        if (depth >= maxNestingDepth) {
            reader->skipCurrentElement();
            return {};
        }
        // Settled before readNext, because name only refers to text held by the reader and must
        // not be used after the next token.
        const bool list = name == kArray;
        reader->readNext();
        if (list) {
            *isList = true;
            return parseList(reader, depth + 1);
        }
        return parseMap(reader, depth + 1);
    }
    if (name == QLatin1String("string"))
        return reader->readElementText(QXmlStreamReader::IncludeChildElements);
    // Text that is no integer gives 0, as toInt does on failure.
    if (name == QLatin1String("integer"))
        return reader->readElementText(QXmlStreamReader::IncludeChildElements).toInt(nullptr, 10);
    if (name == QLatin1String("real"))
        return reader->readElementText(QXmlStreamReader::IncludeChildElements).toFloat();
    if (name == QLatin1String("data"))
        return formatData(reader->readElementText(QXmlStreamReader::IncludeChildElements));
    return {};
}

QVariantMap NsKeyHolder::parseMap(QXmlStreamReader* reader, int depth)
{
    QVariantMap map;
    QString key;
    while (stillReading(reader)) {
        // Only this map's own end tag is seen here: a nested dict's end tag is consumed by the
        // readNext at the bottom of the loop.
        if (reader->isEndElement() && reader->name() == kDict)
            return map;
        if (reader->isStartElement()) {
            const QStringRef name = reader->name();
            if (name == QLatin1String("key")) {
                key = reader->readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == kArray || name == kDict || name == QLatin1String("string")
                       || name == QLatin1String("integer") || name == QLatin1String("real")
                       || name == QLatin1String("data")) {
                bool isList = false;
                // A repeated key keeps its last value. A container skipped for its depth leaves
                // the key with an invalid value.
                map.insert(key, valueOf(reader, depth, &isList));
            }
        } else if (reader->isEndElement()) {
            // The start tags of true and false are ignored above, so each is stored once, at its
            // end tag; the reader reports both tags even for an empty element.
            if (reader->name() == QLatin1String("true"))
                map.insert(key, true);
            else if (reader->name() == QLatin1String("false"))
                map.insert(key, false);
        }
        reader->readNext();
    }
    // Reached at the end of input or on an XML error, with the entries read so far.
    return map;
}

QVariantList NsKeyHolder::parseList(QXmlStreamReader* reader, int depth)
{
    QVariantList list;
    while (stillReading(reader)) {
        if (reader->isEndElement() && reader->name() == kArray)
            return list;
        if (reader->isStartElement()) {
            const QStringRef name = reader->name();
            if (name == kArray || name == kDict || name == QLatin1String("string")
                || name == QLatin1String("integer") || name == QLatin1String("real")
                || name == QLatin1String("data")) {
                bool isList = false;
                const QVariant value = valueOf(reader, depth, &isList);
                // Appending a list to a QList adds its elements, so a nested array is flattened
                // into this one: a, (b, c) becomes a, b, c. An array skipped for its depth leaves
                // isList false and adds one invalid value.
                if (isList)
                    list.append(value.toList());
                else
                    list.append(value);
            }
        } else if (reader->isEndElement()) {
            if (reader->name() == QLatin1String("true"))
                list.append(true);
            else if (reader->name() == QLatin1String("false"))
                list.append(false);
        }
        reader->readNext();
    }
    return list;
}

QString NsKeyHolder::formatData(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('\t'));
    result.remove(QLatin1Char('\n'));
    return result;
}

int NsKeyHolder::referenceIndex(const QVariant& reference)
{
    // A value that is no map also gives 0, and so names the first table entry.
    return reference.toMap().value(QStringLiteral("CF$UID")).toInt();
}

QVariant NsKeyHolder::unwrapId(const QVariant& reference, const QList<QVariant>& objects)
{
    const int index = referenceIndex(reference);
    // Returns the entry as parsed, with its own references unresolved; resolve is the counterpart
    // that follows them.
    return index >= 0 && index < objects.size() ? objects.at(index) : QVariant();
}

QString NsKeyHolder::unwrapClass(const QVariant& classRecord)
{
    return classRecord.toMap().value(QStringLiteral("$classname")).toString();
}

QList<QVariant> NsKeyHolder::unwrapObjects(const QList<QVariant>& objects)
{
    Resolution state;
    QList<QVariant> resolved;
    resolved.reserve(objects.size());
    for (int i = 0; i < objects.size(); ++i) {
        const QVariant& entry = objects.at(i);
        if (entry.type() == QVariant::Map) {
            // Marked before resolving, so a reference leading back to entry i is recognised as a
            // cycle.
            state.active.insert(i);
            resolved.append(unwrapMap(entry.toMap(), objects, state));
            state.active.remove(i);
        } else {
            // Each entry adds exactly one value, so positions match the original table and the
            // "$top" indexes stay usable.
            resolved.append(entry);
        }
    }
    return resolved;
}

QVariant NsKeyHolder::unwrapMap(const QMap<QString, QVariant>& object, const QList<QVariant>& objects)
{
    // The object's own table index is not known here, so a cycle through it is caught only once
    // resolve has entered it by index.
    Resolution state;
    return unwrapMap(object, objects, state);
}

// A referenced value, itself resolved when it is an object of a class.
QVariant NsKeyHolder::resolve(const QVariant& reference, const QList<QVariant>& objects, Resolution& state)
{
    const int index = referenceIndex(reference);
    if (index < 0 || index >= objects.size())
        return {};
    const QVariant& value = objects.at(index);
    // Plain values return before the limits are checked, so strings and numbers cost no budget.
    if (value.type() != QVariant::Map)
        return value;
    // If entry 3 is an array that refers to 3, that item becomes invalid instead of recursing
    // without end.
    if (state.active.contains(index) || state.depth >= maxNestingDepth || state.budget <= 0)
        return {};
    state.active.insert(index);
    const QVariant result = unwrapMap(value.toMap(), objects, state);
    // Only objects still being resolved count as a cycle, so a sibling may refer to the same entry
    // again.
    state.active.remove(index);
    return result;
}

QVariant NsKeyHolder::unwrapMap(const QMap<QString, QVariant>& object, const QList<QVariant>& objects,
                                Resolution& state)
{
    // Returns before depth is raised, which keeps the increment and decrement below paired.
    if (--state.budget < 0)
        return {};
    const QString className = unwrapClass(unwrapId(object.value(QStringLiteral("$class")), objects));
    const QVariantList values = object.value(QStringLiteral("NS.objects")).toList();

    ++state.depth;
    QVariant result;
    if (className == QLatin1String("NSDictionary") || className == QLatin1String("NSMutableDictionary")) {
        const QVariantList keys = object.value(QStringLiteral("NS.keys")).toList();
        QVariantMap map;
        for (int i = 0; i < keys.size(); ++i) {
            const QString key = unwrapId(keys.at(i), objects).toString();
            // Keys decide the size: with three keys and two values the third key gets an invalid
            // value, and surplus values are dropped.
            map.insert(key, i < values.size() ? resolve(values.at(i), objects, state) : QVariant());
        }
        result = map;
    } else if (className == QLatin1String("NSArray") || className == QLatin1String("NSMutableArray")) {
        QVariantList list;
        list.reserve(values.size());
        for (const QVariant& reference : values)
            list.append(resolve(reference, objects, state));
        result = list;
    } else if (className == QLatin1String("UIImage")) {
        // The image data is taken from the table as it stands. Any class not named here leaves
        // result invalid.
        result = unwrapId(object.value(QStringLiteral("UIImageData")), objects);
    }
    --state.depth;
    return result;
}
