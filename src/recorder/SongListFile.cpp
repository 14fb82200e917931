/*
 * Decodes a song list file's bytes into records and folds them into the list that the views read
 * as JSON. parse checks the total size before it reads a record, taking its text through
 * textFromField. merge then turns each record into a map with entryFor and matches it by name to
 * the songs already listed. No state is kept between calls.
 */
#include "SongListFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>
#include <QtEndian>

namespace SongListFile {

namespace {

const char* kSkippedPrefix = "._";

qint32 readInt(const char* at)
{
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(at));
}

} // namespace

QString textFromField(const char* field, int size)
{
    // A name that fills the whole field has no NUL, so the field size must also end the scan.
    int length = 0;
    while (length < size && field[length] != '\0')
        ++length;
    // remainingChars catches a multi-byte sequence cut off at the end, which invalidChars does not
    // count.
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(field, length, &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return QString::fromLatin1(field, length);
    return text;
}

bool parse(const QByteArray& data, Contents* contents, QString* error)
{
    *contents = Contents();
    if (data.size() < headerBytes) {
        *error = QStringLiteral("song list of %1 bytes is shorter than its header").arg(data.size());
        return false;
    }
    const char* bytes = data.constData();
    contents->valid = quint8(bytes[0]) != 0;
    contents->revision = quint8(bytes[2]);
    if (!contents->valid)
        return true;
    // A negative count is taken as 0. The sum is done in 64 bits, so a huge count cannot wrap: 3
    // records need 268 + 3 * 680 = 2308 bytes.
    const qint64 count = qMax<qint32>(0, readInt(bytes + 264));
    const qint64 expected = headerBytes + count * recordBytes;
    if (data.size() != expected) {
        *error = QStringLiteral("song list of %1 bytes announces %2 records (%3 bytes)")
                     .arg(data.size())
                     .arg(count)
                     .arg(expected);
        // Set from the header above; cleared so that a caller looking at valid alone does not take
        // this for a good, empty list.
        contents->valid = false;
        return false;
    }
    contents->records.reserve(int(count));
    for (qint64 i = 0; i < count; ++i) {
        const char* record = bytes + headerBytes + i * recordBytes;
        Record r;
        r.name = textFromField(record + 12, 256);
        r.bits = quint8(record[268]);
        r.channels = quint8(record[269]);
        r.frequency = quint32(readInt(record + 272));
        contents->records.append(r);
    }
    return true;
}

QVariantMap entryFor(const Record& record, int channelLimit)
{
    // Zero bits or frequency passes. With a limit of 2, a 24-bit, 48000, 2-channel record is
    // valid, and the same with 8 channels is not.
    const bool invalid = record.channels > channelLimit || (record.bits != 0 && record.bits != 16 && record.bits != 24)
        || (record.frequency != 0 && record.frequency != 48000);
    QVariantMap entry;
    entry.insert(QStringLiteral("name"), record.name);
    entry.insert(QStringLiteral("frequency"), record.frequency);
    entry.insert(QStringLiteral("bits"), record.bits);
    entry.insert(QStringLiteral("channels"), record.channels);
    entry.insert(QStringLiteral("invalid"), invalid);
    return entry;
}

QString merge(const Contents& contents, int channelLimit, QList<QVariant>* songs)
{
    const QString nameKey = QStringLiteral("name");
    const QString durationKey = QStringLiteral("duration");
    QString first;
    for (const Record& record : contents.records) {
        if (record.name.startsWith(QLatin1String(kSkippedPrefix)))
            continue;
        if (first.isNull())
            first = record.name;
        QVariantMap entry = entryFor(record, channelLimit);
        int found = -1;
        for (int i = 0; i < songs->size(); ++i) {
            if (songs->at(i).toMap().value(nameKey).toString() == record.name) {
                found = i;
                break;
            }
        }
        // Appended entries take part in later searches, so a name repeated in the file does not
        // add a second entry.
        if (found < 0) {
            songs->append(entry);
            continue;
        }
        const QVariantMap old = songs->at(found).toMap();
        // entryFor sets no duration, so the old one is copied over before the new entry replaces
        // it.
        if (old.contains(durationKey)) {
            entry.insert(durationKey, old.value(durationKey).toString());
            (*songs)[found] = entry;
        }
    }
    return first;
}

QString songsAsJson(const QList<QVariant>& songs)
{
    QVariantMap root;
    root.insert(QStringLiteral("songs"), songs);
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(root)).toJson();
    const int nul = json.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? json : json.left(nul));
}

} // namespace SongListFile
