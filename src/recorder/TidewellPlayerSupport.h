#pragma once

#include "SongListFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// What the multitrack recorder and the music player models do alike with
// their blocks and song lists.
namespace TidewellPlayerSupport {

// The little-endian 32-bit field at offset of a block.
quint32 word(const QByteArray& block, int offset);

// Reads the song list the connection downloaded into the private temporary
// folder, when fileName is the model's own list (expected). False, with the
// reason logged, for another name, a file that cannot be read or is refused,
// and a list whose valid byte is 0.
bool readSongList(const QString& fileName, const char* expected, SongListFile::Contents* contents);

// The index of the first song named name (case-sensitive), or -1.
int indexOfSong(const QList<QVariant>& songs, const QString& name);

// The time from position to maxPosition (never below 0) as a text.
QString timeRemainingText(quint64 maxPosition, quint64 position, int sampleRate);

} // namespace TidewellPlayerSupport
