/*
 * Mirrors the multitrack recorder from two fixed-size blocks and decodes their bytes whenever a
 * getter is called. A status block is stored, updates the current song's duration, notifies the
 * views and is then checked against the revision of the song list held here. A difference requests
 * the list file, and its arrival in handleTransportFile merges the songs, takes over the revision
 * and checks again. Commands change nothing locally: they only emit signals, and a later status
 * block shows the result. Before the first valid block, and again after resetInterface, getters
 * such as getPosition return fixed defaults.
 */
#include "TidewellMultitrackInterface.h"
#include "LogCategories.h"

#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SongListFile.h"
#include "TidewellMusicInterface.h"
#include "TidewellPlayerSupport.h"
#include "TolvanUtils.h"

#include <QDebug>
#include <QTime>
#include <QtEndian>

namespace {

// Status block offsets.
constexpr int kDriveState = 0;
constexpr int kLoop = 3;
constexpr int kPlayAll = 4;
// Offset 5 is in use too: playerState() reads the player state there by number.
constexpr int kRecordEnabled = 6;
constexpr int kPlayEnabled = 7;
constexpr int kPlayPosition = 8;
constexpr int kSongLength = 12;
constexpr int kSongName = 16;
constexpr int kRecordChannels = 273;
constexpr int kRecordBits = 274;
constexpr int kRecordPosition = 276;
// The field is 64 bytes long, so it ends at 343, directly before the free byte count.
constexpr int kRecordName = 280;
constexpr int kFreeBytes = 344;
constexpr int kRevision = 352;

// Player states.
constexpr int kStopped = 1;
constexpr int kPlaying = 2;
// The music player numbers its states differently: there 3 is paused.
constexpr int kRecording = 3;
constexpr int kPaused = 4;

// Transport block offsets.
constexpr int kModuleState = 16;
constexpr int kFormatPhase = 17;
constexpr int kTransportDrive = 18;

const char* kSongsFile = "Songs.dat";
constexpr int kChannelLimit = 32;

// A duration text as a time; invalid (earlier than every time) when it reads
// as neither form.
QTime durationTime(const QString& text)
{
    // "03:25" fails this form and is read by the next one as 00:03:25, so short and long texts
    // compare on one scale.
    QTime time = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("mm:ss"));
    return time;
}

bool notEarlier(const QTime& later, const QTime& earlier)
{
    // Two invalid times count as equal, so the answer is true; an invalid time against a valid one
    // gives false.
    if (!later.isValid())
        return !earlier.isValid();
    return !earlier.isValid() || later >= earlier;
}

} // namespace

// Both blocks start zero-filled at full length, so reads at the fixed offsets stay in bounds
// before anything has arrived.
TidewellMultitrackInterface::TidewellMultitrackInterface(OrvDevice* device)
    : QObject(device)
    , m_device(device)
    , m_transport(transportBlockBytes, '\0')
    , m_status(statusBlockBytes, '\0')
{
    clearSongs();
    connect(RecorderResets::singleton(), &RecorderResets::currentDeviceChanged, this,
            &TidewellMultitrackInterface::resetInterface);
}

quint32 TidewellMultitrackInterface::statusWord(int offset) const
{
    return TidewellPlayerSupport::word(m_status, offset);
}

quint64 TidewellMultitrackInterface::freeBytes() const
{
    // Eight bytes, lowest first: 00 10 followed by six zeros is 4096.
    return qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(m_status.constData() + kFreeBytes));
}

// ---- Blocks from the mixer -------------------------------------------------------------

void TidewellMultitrackInterface::handleTransportMessage(const QByteArray& block)
{
    // The getters index by fixed offset without checking, so a block of another length must never
    // be stored.
    if (block.size() != transportBlockBytes) {
        qCWarning(lcRecorder, "Refusing a transport block of %d bytes (expected %d)", int(block.size()), transportBlockBytes);
        return;
    }
    m_transport = block;
    m_transportValid = true;
    const int module = quint8(m_transport.at(kModuleState));
    const int phase = quint8(m_transport.at(kFormatPhase));
    // Phase 3 also shows as "Formatting" in getTransportState, but it does not clear the lists.
    if (module == 8 && (phase == 1 || phase == 2)) {
        // The drive is being formatted: its songs are gone.
        if (!m_songs.isEmpty()) {
            // Cleared only when there is something to clear, so repeated blocks during one format
            // do not notify the views again.
            m_songs.clear();
            emit songsChanged();
        }
        // The music player's songs are on the same drive, but it gets no transport block of its
        // own and has to be told from here.
        if (m_device) {
            if (auto* music = qobject_cast<TidewellMusicInterface*>(m_device->musicInterface()))
                music->clearSongs();
        }
    }
    emit transportStateChanged();
}

void TidewellMultitrackInterface::handleStatusMessage(const QByteArray& block)
{
    if (block.size() != statusBlockBytes) {
        qCWarning(lcRecorder, "Refusing a multitrack status block of %d bytes (expected %d)", int(block.size()), statusBlockBytes);
        return;
    }
    // The block and its flag must be set before the calls below, because getCurrentTrackIndex and
    // the getters the views use return defaults while the flag is false.
    m_status = block;
    m_statusValid = true;
    updateDuration();
    emit multitrackStateChanged();
    checkIfSongListIsCurrent();
}

void TidewellMultitrackInterface::updateDuration()
{
    const int index = getCurrentTrackIndex();
    // The flag needs its own test: without a valid status the index is 0, which would pass as the
    // first song.
    if (!m_statusValid || index < 0 || index >= m_songs.size())
        return;
    // toMap() returns a copy, so the changed entry has to be written back into the list.
    QVariantMap entry = m_songs.at(index).toMap();
    // The length is in sample frames and the division drops the part second: 500000 / 48000 gives
    // 10 seconds.
    const QString text = TolvanUtils::timeAsString(statusWord(kSongLength) / sampleRate);
    // A song's duration only grows, to the longest length reported for it.
    if (!notEarlier(durationTime(text), durationTime(entry.value(QStringLiteral("duration")).toString())))
        return;
    entry.insert(QStringLiteral("duration"), text);
    m_songs[index] = entry;
    emit songsChanged();
}

bool TidewellMultitrackInterface::checkIfSongListIsCurrent()
{
    const int drive = statusByte(kDriveState);
    // m_stamp is the revision of the list last merged. With stamp 6 and revision 7 each status
    // block requests the file again, until a list with revision 7 has been merged.
    if ((drive == 2 || drive == 4 || drive == 5) && m_stamp != statusByte(kRevision)) {
        emit requestTransportFile(QString::fromLatin1(kSongsFile));
        return true;
    }
    return false;
}

void TidewellMultitrackInterface::handleTransportFile(const QString& fileName)
{
    SongListFile::Contents contents;
    // On failure the list and stamp stay as they were, so the next status block can request the
    // file again.
    if (!TidewellPlayerSupport::readSongList(fileName, kSongsFile, &contents))
        return;
    // Must be read before the merge, which fills the same list.
    const bool wasEmpty = m_songs.isEmpty();
    const QString first = SongListFile::merge(contents, kChannelLimit, &m_songs);
    // Picks a song only for a list that was empty and a stopped player, so a reload does not
    // replace the user's choice or disturb a running song.
    if (wasEmpty && m_statusValid && statusByte(5) == kStopped && !first.isNull())
        setCurrentTrack(first);
    // The stamp comes from the file, not from the status block. If the drive changed during the
    // download, the two differ and the check at the end requests the list once more.
    m_stamp = contents.revision;
    emit songsChanged();
    emit multitrackStateChanged();
    checkIfSongListIsCurrent();
}

// ---- Getters ---------------------------------------------------------------------------

bool TidewellMultitrackInterface::getIsRecording() const { return playerState() == kRecording; }
bool TidewellMultitrackInterface::getIsPlaying() const { return playerState() == kPlaying; }
bool TidewellMultitrackInterface::getIsPaused() const { return playerState() == kPaused; }
// playerState() is 0 without a valid status, so none of these four states holds then, not even
// stopped.
bool TidewellMultitrackInterface::getIsStopped() const { return playerState() == kStopped; }
bool TidewellMultitrackInterface::getIsPlayingEnabled() const { return m_statusValid && statusByte(kPlayEnabled); }
bool TidewellMultitrackInterface::getIsRecordingEnabled() const { return m_statusValid && statusByte(kRecordEnabled); }
// The mixer stores the opposite, play all, so 0 means play one; setPlayOne inverts it in the same
// way.
bool TidewellMultitrackInterface::getPlayOne() const { return m_statusValid && statusByte(kPlayAll) == 0; }

RecordingEnums::MULTITRACK_LOOP_STATE TidewellMultitrackInterface::getLoopState() const
{
    return RecordingEnums::MULTITRACK_LOOP_STATE(m_statusValid ? statusByte(kLoop) : 0);
}

bool TidewellMultitrackInterface::getIs24Bit() const
{
    return !m_statusValid || statusByte(kRecordBits) == 24;
}

int TidewellMultitrackInterface::getChannels() const
{
    return m_statusValid ? statusByte(kRecordChannels) : 32;
}

// While recording, the name comes from the recording's own 64-byte field, otherwise from the
// 256-byte song field.
QString TidewellMultitrackInterface::getTrackName() const
{
    if (!m_statusValid)
        return QString();
    if (getIsRecording())
        return SongListFile::textFromField(m_status.constData() + kRecordName, 64);
    return SongListFile::textFromField(m_status.constData() + kSongName, 256);
}

// Returns 0 without a valid status even if the list is empty, so callers must check before they
// index with it.
int TidewellMultitrackInterface::getCurrentTrackIndex() const
{
    return m_statusValid ? TidewellPlayerSupport::indexOfSong(m_songs, getTrackName()) : 0;
}

quint64 TidewellMultitrackInterface::getPosition() const
{
    if (!m_statusValid)
        return 0;
    return statusWord(getIsRecording() ? kRecordPosition : kPlayPosition);
}

quint64 TidewellMultitrackInterface::getMaxPosition()
{
    // A maximum of 1 goes with the position 0 that getPosition returns in this state.
    if (!m_statusValid)
        return 1;
    if (!getIsRecording())
        return statusWord(kSongLength);
    const int channels = statusByte(kRecordChannels);
    const int bits = statusByte(kRecordBits);
    const quint64 seconds = TolvanUtils::secondsFromBytes(remainingBytes(), sampleRate,
                                                          channels, bits);
    // Warns once when less than a minute is left; only resetInterface arms the warning again.
    if (seconds < 60 && !m_warned) {
        m_warned = true;
        emit warnThatRecordingWillStop();
    }
    // Uses the whole free space, not what remains, because the position counts up from the
    // recording's start towards this end.
    return TolvanUtils::sampleFramesFromSpace(freeBytes(), channels, bits);
}

quint64 TidewellMultitrackInterface::remainingBytes() const
{
    const quint64 bytes = freeBytes();
    if (!getIsRecording())
        return bytes;
    const quint64 used = TolvanUtils::bytesFromSampleFrames(statusWord(kRecordPosition), statusByte(kRecordChannels),
                                                            statusByte(kRecordBits));
    // The values are unsigned, so 900 free less 1000 used would wrap to a huge number instead of
    // giving 0.
    return used >= bytes ? 0 : bytes - used;
}

int TidewellMultitrackInterface::getRemainingBytes() const
{
    return int(quint32(remainingBytes() & 0xFFFFFFFFu));
}

QString TidewellMultitrackInterface::getRemainingBytesAsString() const
{
    return TolvanUtils::bytesAsString(remainingBytes());
}

QString TidewellMultitrackInterface::getPositionAsString() const
{
    return TolvanUtils::timeAsString(getPosition() / sampleRate);
}

QString TidewellMultitrackInterface::getTimeRemainingAsString()
{
    // Reads the maximum first: while recording that may give the near-full warning.
    const quint64 max = getMaxPosition();
    return TidewellPlayerSupport::timeRemainingText(max, getPosition(), sampleRate);
}

QString TidewellMultitrackInterface::getTransportState() const
{
    if (!m_transportValid)
        return QStringLiteral("Status");
    const int module = quint8(m_transport.at(kModuleState));
    if (module == 7) {
        switch (quint8(m_transport.at(kTransportDrive))) {
        case 0: return QStringLiteral("Busy");
        case 1: return QStringLiteral("Disconnected");
        case 2:
            // The player state comes from the status block, not the transport block. Paused,
            // stopped and no valid status all end as "Ready".
            if (playerState() == kPlaying)
                return QStringLiteral("Playing");
            if (playerState() == kRecording)
                return QStringLiteral("Recording");
            return QStringLiteral("Ready");
        case 4: return QStringLiteral("Scanning");
        case 5: return QStringLiteral("Formatting");
        case 6: return QStringLiteral("Ejected");
        default: return QStringLiteral("Unknown");
        }
    }
    if (module == 8) {
        const int phase = quint8(m_transport.at(kFormatPhase));
        if (phase >= 1 && phase <= 3)
            return QStringLiteral("Formatting");
        if (phase == 0 || phase == 4)
            return QStringLiteral("Busy");
        return QStringLiteral("Error");
    }
    // Module states 7 and 8 were handled above; 0 and everything over 9 are errors.
    if ((module >= 1 && module <= 6) || module == 9)
        return QStringLiteral("Busy");
    return QStringLiteral("Error");
}

QString TidewellMultitrackInterface::getSongs() const
{
    return SongListFile::songsAsJson(m_songs);
}

bool TidewellMultitrackInterface::hasEnoughSpaceToStartRecording() const
{
    if (!m_statusValid)
        return false;
    const quint64 seconds = TolvanUtils::secondsFromBytes(remainingBytes(), sampleRate,
                                                          statusByte(kRecordChannels), statusByte(kRecordBits));
    // 60 seconds is refused and 61 accepted, so a new recording starts above the limit of 60 below
    // which getMaxPosition warns.
    return seconds >= 61;
}

// ---- Commands --------------------------------------------------------------------------

void TidewellMultitrackInterface::setPosition(int position) { emit sendCommand(8, uint(position)); }
void TidewellMultitrackInterface::setLoopState(RecordingEnums::MULTITRACK_LOOP_STATE state) { emit sendCommand(67, uint(state)); }
void TidewellMultitrackInterface::setPlayOne(bool playOne) { emit sendCommand(68, playOne ? 0 : 1); }
void TidewellMultitrackInterface::setIs24Bit(bool is24Bit) { emit sendCommand(66, is24Bit ? 24 : 16); }
void TidewellMultitrackInterface::setChannels(int channels) { emit sendCommand(65, uint(channels)); }
void TidewellMultitrackInterface::rewind() { emit sendCommand(4, 0); }
void TidewellMultitrackInterface::fastForward() { emit sendCommand(5, 0); }
void TidewellMultitrackInterface::previous() { emit sendCommand(9, 0); }
void TidewellMultitrackInterface::next() { emit sendCommand(10, 0); }
void TidewellMultitrackInterface::refresh() { emit sendCommand(23, 0); }
void TidewellMultitrackInterface::format() { emit sendCommand(24, 0); }
void TidewellMultitrackInterface::eject() { emit sendCommand(64, 0); }

void TidewellMultitrackInterface::stop()
{
    // Without a valid status getIsStopped() is false, so the command is still sent.
    if (!getIsStopped())
        emit sendCommand(1, 0);
}

void TidewellMultitrackInterface::stopRecording()
{
    // Does not check for a recording, so it also stops playback.
    stop();
}

void TidewellMultitrackInterface::play()
{
    if (!getIsPlaying())
        emit sendCommand(2, 0);
}

void TidewellMultitrackInterface::pause()
{
    if (!getIsPaused())
        emit sendCommand(6, 0);
}

void TidewellMultitrackInterface::setCurrentTrack(QString name)
{
    // While recording, getTrackName() is the recording's name, so the comparison is with that one.
    if (name != getTrackName())
        emit sendStringCommand(1000, name);
}

void TidewellMultitrackInterface::startRecording(QString name)
{
    // The name goes out before the start command. It is chosen against m_songs, so it takes
    // account only of the songs listed here.
    emit sendStringCommand(1001, TolvanUtils::nextAvailableNameForName(name, m_songs));
    emit sendCommand(3, 0);
}

// ---- Routing ---------------------------------------------------------------------------

void TidewellMultitrackInterface::selectRouteForAllChannels(int route)
{
    // Needs no valid status or current song, unlike the variant below.
    routeChannels(32, route);
}

void TidewellMultitrackInterface::selectRouteForCurrentChannels(int route)
{
    const int index = getCurrentTrackIndex();
    if (!m_statusValid || index < 0 || index >= m_songs.size())
        return;
    const int channels = m_songs.at(index).toMap().value(QStringLiteral("channels")).toInt();
    // An entry without a channel count reads as 0 and routes nothing; 40 would be cut to 32.
    routeChannels(qBound(0, channels, 32), route);
}

void TidewellMultitrackInterface::routeChannels(int count, int route)
{
    OrvDeviceParameterModel* model = m_device ? m_device->parameterModel() : nullptr;
    if (!model)
        return;
    for (int channel = 0; channel < count; ++channel) {
        // Channels count from 0, so a count of 8 sets 0 to 7. One without a parameter is skipped
        // and the rest are still set.
        if (Parameter* select = model->inputRoutingaselect(channel))
            select->setValue(route, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
}

// ---- Life cycle ------------------------------------------------------------------------

void TidewellMultitrackInterface::clearSongs()
{
    m_songs.clear();
    emit songsChanged();
}

// Only the flags are dropped; the old bytes stay in the blocks. The flags go first, so a view that
// reacts to songsChanged already reads the defaults.
void TidewellMultitrackInterface::resetInterface()
{
    m_statusValid = false;
    m_warned = false;
    m_transportValid = false;
    clearSongs();
    // With stamp 0, the next status block with another revision requests the list again.
    m_stamp = 0;
}

// resetInterface itself signals only the songs, so the two state signals are added here.
void TidewellMultitrackInterface::connectivityChanged()
{
    resetInterface();
    emit transportStateChanged();
    emit multitrackStateChanged();
}

void TidewellMultitrackInterface::setVisible(bool shown)
{
    // Hiding sends nothing; showing asks for fresh blocks.
    if (shown)
        emit getStatus(true);
}
