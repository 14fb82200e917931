// Song list reader ("Songs.dat", "Music.dat"): a file is accepted only when
// it is exactly its header and the records it announces; a merge of what
// was accepted keeps one entry per name. The first byte may ask for the
// record count to be fitted to the bytes (FileFixups.h), so that a mutation
// that adds or removes bytes still reaches the records.

#include "FileFixups.h"
#include "ShowFuzzSupport.h"
#include "SongListFile.h"

#include <QByteArray>
#include <QSet>
#include <cstdint>

namespace {

// Cuts the bytes to whole records and writes their count in the header.
void fitSongListCount(QByteArray& bytes)
{
    if (bytes.size() < SongListFile::headerBytes)
        return;
    const int count = (bytes.size() - SongListFile::headerBytes) / SongListFile::recordBytes;
    bytes.truncate(SongListFile::headerBytes + count * SongListFile::recordBytes);
    FileFixups::putWord(bytes, SongListFile::headerBytes - 4, quint32(count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileFixups::Input in = FileFixups::take(data, size);
    if (in.repair)
        fitSongListCount(in.bytes);
    const QByteArray& bytes = in.bytes;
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
