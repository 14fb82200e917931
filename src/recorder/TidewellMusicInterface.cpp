/*
 * Mirrors the stereo music player from a single status block, which getters decode on demand. Each
 * accepted block refreshes the current song's duration, notifies the views and requests the song
 * list if its revision differs from the one held. The downloaded list is merged in
 * handleTransportFile, which then compares revisions again. Commands are emitted as signals
 * without looking at the player state, and their effect appears only with a later status block.
 */
#include "TidewellMusicInterface.h"
#include "LogCategories.h"

#include "OrvDevice.h"
#include "SongListFile.h"
#include "TidewellPlayerSupport.h"
#include "TolvanUtils.h"

#include <QDebug>

namespace {

// Status block offsets.
constexpr int kDriveState = 0;
constexpr int kLoop = 3;
// The layout differs from the multitrack block, where offset 4 is play all and 5 the player state,
// so offsets must not be shared between the two.
constexpr int kShuffle = 4;
constexpr int kPlayAll = 5;
constexpr int kPlayerState = 6;
constexpr int kPlayPosition = 8;
constexpr int kSongLength = 12;
constexpr int kSongName = 16;
// Follows the 256-byte name field directly: 16 + 256 = 272.
constexpr int kRevision = 272;

constexpr int kStopped = 1;

const char* kMusicFile = "Music.dat";
constexpr int kChannelLimit = 2;

} // namespace

TidewellMusicInterface::TidewellMusicInterface(OrvDevice* device)
    : QObject(device)
    , m_device(device)
    , m_status(statusBlockBytes, '\0')
{
    clearSongs();
    connect(RecorderResets::singleton(), &RecorderResets::currentDeviceChanged, this,
            &TidewellMusicInterface::resetInterface);
}

quint32 TidewellMusicInterface::statusWord(int offset) const
{
    return TidewellPlayerSupport::word(m_status, offset);
}

void TidewellMusicInterface::handleStatusMessage(const QByteArray& block)
{
    // Keeps m_status at its full 276 bytes, which the unchecked reads at fixed offsets rely on.
    if (block.size() != statusBlockBytes) {
        qCWarning(lcRecorder, "Refusing a music status block of %d bytes (expected %d)", int(block.size()), statusBlockBytes);
        return;
    }
    m_status = block;
    // Set before updateDuration, which does nothing while the flag is false.
    m_statusValid = true;
    updateDuration();
    emit musicStateChanged();
    checkIfSongListIsCurrent();
}

void TidewellMusicInterface::updateDuration()
{
    const int index = getCurrentTrackIndex();
    // Without a valid status the index is 0, so the range test alone would let the first song
    // through.
    if (!m_statusValid || index < 0 || index >= m_songs.size())
        return;
    // Always the latest length, also a shorter one.
    QVariantMap entry = m_songs.at(index).toMap();
    // Whole seconds only: 4824000 frames / 48000 gives 100, not 100.5.
    entry.insert(QStringLiteral("duration"), TolvanUtils::timeAsString(statusWord(kSongLength) / sampleRate));
    m_songs[index] = entry;
    emit songsChanged();
}

bool TidewellMusicInterface::checkIfSongListIsCurrent()
{
    const int drive = statusByte(kDriveState);
    // Drive state 5, which the multitrack model accepts, does not request a list here.
    if ((drive == 2 || drive == 4) && m_stamp != statusByte(kRevision)) {
        emit requestTransportFile(QString::fromLatin1(kMusicFile));
        return true;
    }
    return false;
}

void TidewellMusicInterface::handleTransportFile(const QString& fileName)
{
    SongListFile::Contents contents;
    if (!TidewellPlayerSupport::readSongList(fileName, kMusicFile, &contents))
        return;
    // Taken before the merge fills the list; only a first load may select a song.
    const bool wasEmpty = m_songs.isEmpty();
    const QString first = SongListFile::merge(contents, kChannelLimit, &m_songs);
    if (wasEmpty && m_statusValid && statusByte(kPlayerState) == kStopped && !first.isNull())
        setCurrentTrack(first);
    // Storing the file's own revision lets the check below notice a drive that changed during the
    // download.
    m_stamp = contents.revision;
    emit songsChanged();
    emit musicStateChanged();
    checkIfSongListIsCurrent();
}

quint64 TidewellMusicInterface::getPosition() const
{
    return m_statusValid ? statusWord(kPlayPosition) : 0;
}

quint64 TidewellMusicInterface::getMaxPosition() const
{
    // The 1 stands in for a length until a status is valid, while the position is 0.
    return m_statusValid ? statusWord(kSongLength) : 1;
}

QString TidewellMusicInterface::getPositionAsString() const
{
    return TolvanUtils::timeAsString(getPosition() / sampleRate);
}

QString TidewellMusicInterface::getTimeRemainingAsString() const
{
    return TidewellPlayerSupport::timeRemainingText(getMaxPosition(), getPosition(), sampleRate);
}

QString TidewellMusicInterface::getTrackName() const
{
    return m_statusValid ? SongListFile::textFromField(m_status.constData() + kSongName, 256) : QString();
}

int TidewellMusicInterface::getCurrentTrackIndex() const
{
    // The 0 without a valid status is no proof that a first song exists.
    return m_statusValid ? TidewellPlayerSupport::indexOfSong(m_songs, getTrackName()) : 0;
}

RecordingEnums::MUSIC_LOOP_STATE TidewellMusicInterface::getLoopState() const
{
    return RecordingEnums::MUSIC_LOOP_STATE(m_statusValid ? statusByte(kLoop) : 0);
}

// The byte means play all, so it is inverted here and again in setPlayOne.
bool TidewellMusicInterface::getPlayOne() const { return m_statusValid && statusByte(kPlayAll) == 0; }
bool TidewellMusicInterface::getShuffle() const { return m_statusValid && statusByte(kShuffle) != 0; }

QString TidewellMusicInterface::getSongs() const
{
    return SongListFile::songsAsJson(m_songs);
}

void TidewellMusicInterface::setPosition(int position) { emit sendCommand(19, uint(position)); }
void TidewellMusicInterface::setLoopState(RecordingEnums::MUSIC_LOOP_STATE state) { emit sendCommand(69, uint(state)); }
void TidewellMusicInterface::setPlayOne(bool playOne) { emit sendCommand(70, playOne ? 0 : 1); }
void TidewellMusicInterface::setShuffle(bool shuffle) { emit sendCommand(71, shuffle ? 1 : 0); }
// Sent in every state, whereas the multitrack model skips a stop when already stopped.
void TidewellMusicInterface::stop() { emit sendCommand(13, 0); }
void TidewellMusicInterface::play() { emit sendCommand(14, 0); }
void TidewellMusicInterface::rewind() { emit sendCommand(15, 0); }
void TidewellMusicInterface::fastForward() { emit sendCommand(16, 0); }
void TidewellMusicInterface::pause() { emit sendCommand(17, 0); }
void TidewellMusicInterface::previous() { emit sendCommand(20, 0); }
void TidewellMusicInterface::next() { emit sendCommand(21, 0); }
// The same number as the multitrack model's refresh.
void TidewellMusicInterface::refresh() { emit sendCommand(23, 0); }
void TidewellMusicInterface::setCurrentTrack(QString name) { emit sendStringCommand(1002, name); }

void TidewellMusicInterface::clearSongs()
{
    // Also called by the multitrack model when the drive is formatted. m_stamp is kept here; only
    // resetInterface returns it to 0.
    m_songs.clear();
    emit songsChanged();
}

void TidewellMusicInterface::resetInterface()
{
    // Invalid before the list is cleared, so views that react to songsChanged read defaults, not
    // the old block.
    m_statusValid = false;
    clearSongs();
    m_stamp = 0;
}

void TidewellMusicInterface::connectivityChanged()
{
    // The reset signals only the songs, so the state signal has to follow it.
    resetInterface();
    emit musicStateChanged();
}

void TidewellMusicInterface::setVisible(bool shown)
{
    // Asks for a fresh status on showing only; false selects the music player's block.
    if (shown)
        emit getStatus(false);
}
