// Song list reader ("Songs.dat", "Music.dat"): a file is accepted only when
// it is exactly its header and the records it announces; a merge of what
// was accepted keeps one entry per name.

#include "ShowFuzzSupport.h"
#include "SongListFile.h"

#include <QByteArray>
#include <QSet>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    SongListFile::Contents contents;
    QString error;
    const bool accepted = SongListFile::parse(bytes, &contents, &error);
    if (!accepted) {
        SHOW_FUZZ_CHECK(!error.isEmpty());
        SHOW_FUZZ_CHECK(contents.records.isEmpty());
        return 0;
    }
    if (contents.valid) {
        SHOW_FUZZ_CHECK(qint64(bytes.size())
                        == SongListFile::headerBytes + qint64(contents.records.size()) * SongListFile::recordBytes);
    }
    QList<QVariant> songs;
    SongListFile::merge(contents, 32, &songs);
    SongListFile::merge(contents, 2, &songs);
    QSet<QString> names;
    for (const QVariant& song : songs)
        names.insert(song.toMap().value(QStringLiteral("name")).toString());
    SHOW_FUZZ_CHECK(names.size() == songs.size());
    SongListFile::songsAsJson(songs);
    return 0;
}
