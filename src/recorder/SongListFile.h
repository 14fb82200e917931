#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

// The song lists the recording module keeps on its drive, "Songs.dat" for
// the multitrack recorder and "Music.dat" for the music player: a 268-byte
// header, then records of 680 bytes, little-endian.
namespace SongListFile {

constexpr int headerBytes = 268;
constexpr int recordBytes = 680;
// Far beyond any drive's list; a larger file is refused unread.
constexpr qint64 maxFileBytes = headerBytes + qint64(recordBytes) * 100000;

struct Record {
    QString name;
    int bits = 0;
    int channels = 0;
    quint32 frequency = 0;
};

struct Contents {
    bool valid = false;      // the header's valid byte
    int revision = 0;
    QVector<Record> records; // in file order
};

// Parses a whole file. False, with the reason, when the bytes are shorter
// than the header or are not exactly the header and the records it
// announces; a file whose valid byte is 0 parses with valid false.
bool parse(const QByteArray& data, Contents* contents, QString* error);

// Text from the drive: UTF-8 when valid, Latin-1 otherwise (as the status
// blocks' names), up to the first NUL byte within the field.
QString textFromField(const char* field, int size);

// The song entry of a record; channelLimit is 32 for the multitrack list and
// 2 for the music list.
QVariantMap entryFor(const Record& record, int channelLimit);

// Merges the file's records into a song list: names beginning "._" are
// skipped, a listed song keeps its duration (and without one its old entry),
// new songs are appended. Returns the first name kept, or empty.
QString merge(const Contents& contents, int channelLimit, QList<QVariant>* songs);

// The song list as the views read it: {"songs": [...]} as indented JSON.
QString songsAsJson(const QList<QVariant>& songs);

} // namespace SongListFile
