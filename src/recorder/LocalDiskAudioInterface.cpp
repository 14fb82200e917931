/*
 * Keeps a list of the .wav songs in the documents folder and plays them through a MediaPlayback
 * that is created when first needed. Each entry of m_songs is a map describing one song, and
 * m_loaded is the index of the loaded one, or -1 for none. Loading a song hands its path to the
 * player; the playback methods at the end take the player's reports, write duration or validity
 * into the loaded entry and move on when a song ends. Signals tell listeners when the list, the
 * track, the position or the playing state changes.
 */
#include "LocalDiskAudioInterface.h"
#include "LogCategories.h"

#include "OrvDevice.h"
#include "SongListFile.h"
#include "TolvanUtils.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

namespace {

// Keys of a song's map. refreshSongs fills path, name and channels from the folder; duration and
// invalid are added once the player has reported on the song.
const QString kPath = QStringLiteral("path");
const QString kName = QStringLiteral("name");
const QString kChannels = QStringLiteral("channels");
const QString kDuration = QStringLiteral("duration");
const QString kInvalid = QStringLiteral("invalid");


// A new name that stays a plain file name inside the folder.
bool isBareName(const QString& name)
{
    // renameTrackAtIndex joins the name to the folder path, so a separator in it would move the
    // file to another folder. Both kinds of slash are refused on every platform.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

QString LocalDiskAudioInterface::documentsFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    // Qt lists the writable location first. Without any location the result is an empty string.
    return locations.isEmpty() ? QString() : locations.first();
}

LocalDiskAudioInterface* LocalDiskAudioInterface::singleton()
{
    // Created on the first call and not deleted here, so it is not torn down with the static
    // objects at exit.
    static LocalDiskAudioInterface* const instance = new LocalDiskAudioInterface;
    return instance;
}

LocalDiskAudioInterface::LocalDiskAudioInterface(QObject* parent)
    : QObject(parent)
    , m_folder(LocalDiskAudioInterface::documentsFolder(), QStringLiteral("*.wav"))
{
    // A newly loaded song also changes the position, so whoever shows the position is told without
    // having to listen for trackChanged.
    connect(this, &LocalDiskAudioInterface::trackChanged, this, &LocalDiskAudioInterface::positionChanged);
    emit songsChanged();
}

LocalDiskAudioInterface::~LocalDiskAudioInterface() = default;

// Creates the player on first use. Only play and loadSongAtIndex call this, and both allow for a
// null result; the other methods test m_player, so that a mere stop or seek does not create one.
MediaPlayback* LocalDiskAudioInterface::player()
{
    if (!m_player)
        m_player.reset(MediaPlayback::create(this));
    return m_player.get();
}

// ---- Getters ---------------------------------------------------------------------------

bool LocalDiskAudioInterface::getIsPlaying() const { return mediaState() == MediaPlayback::State::Playing; }
// Playing, paused and stopped are answered from mediaState(), not from m_state, which play, stop
// and pause set.
bool LocalDiskAudioInterface::getIsPaused() const { return mediaState() == MediaPlayback::State::Paused; }

bool LocalDiskAudioInterface::getIsStopped() const
{
    // A running recording counts as not stopped, even though the player is idle.
    return !getIsRecording() && mediaState() == MediaPlayback::State::Stopped;
}

void LocalDiskAudioInterface::setCurrentDevice(OrvDevice* device)
{
    m_currentDevice = device;
}

bool LocalDiskAudioInterface::getIsRecordingEnabled() const
{
    // The cast yields null when no device is set, so recording is then disabled.
    const auto* mixer = qobject_cast<const OrvDevice*>(m_currentDevice.data());
    return mixer && mixer->isWired() && mixer->isOnline();
}

quint64 LocalDiskAudioInterface::getPosition() const
{
    // Whole seconds, rounded down: 5999 ms gives 5. The clamp comes before the cast, which would
    // turn a negative value into a huge one.
    return quint64(qMax<qint64>(0, positionMs()) / 1000);
}

QString LocalDiskAudioInterface::getPositionAsString() const
{
    return TolvanUtils::timeAsString(getPosition());
}

quint64 LocalDiskAudioInterface::getMaxPosition() const
{
    return quint64(qMax<qint64>(0, durationMs()) / 1000);
}

QString LocalDiskAudioInterface::getTimeRemainingAsString() const
{
    if (!loadedInList())
        return QString();
    if (m_songs.at(m_loaded).toMap().value(kInvalid).toBool())
        return QStringLiteral("00:00");
    // Subtracts in milliseconds and rounds once. With 10500 ms of duration at 9900 ms, 600 ms are
    // left, shown as 0 seconds; the rounded getters would differ by 1.
    const qint64 left = durationMs() - positionMs();
    return TolvanUtils::timeAsString(quint64(qMax<qint64>(0, left) / 1000));
}

int LocalDiskAudioInterface::getRemainingBytes() const
{
    return int(quint32(quint64(QStorageInfo::root().bytesFree()) & 0xFFFFFFFFu));
}

QString LocalDiskAudioInterface::getRemainingBytesAsString() const
{
    // bytesFree() is -1 for an invalid volume, which the clamp turns into 0.
    return TolvanUtils::bytesAsString(quint64(qMax<qint64>(0, QStorageInfo::root().bytesFree())));
}

QString LocalDiskAudioInterface::getTrackName() const
{
    if (!loadedInList())
        return QStringLiteral("No Song Loaded");
    return m_songs.at(m_loaded).toMap().value(kName).toString();
}

QString LocalDiskAudioInterface::getSongs() const
{
    return SongListFile::songsAsJson(m_songs);
}

// ---- Modes -----------------------------------------------------------------------------

void LocalDiskAudioInterface::setLoopState(RecordingEnums::LOCAL_DISK_LOOP_STATE state)
{
    m_loop = state;
    emit loopStateChanged();
}

void LocalDiskAudioInterface::setPlayOne(bool playOne)
{
    m_playOne = playOne;
    emit playOneChanged();
}

void LocalDiskAudioInterface::setShuffle(bool shuffle)
{
    m_shuffle = shuffle;
    emit shuffleChanged();
}

// Takes seconds, while the player counts in milliseconds; the value is widened before the
// multiplication so that it cannot overflow an int.
void LocalDiskAudioInterface::setPosition(int seconds)
{
    // Without a player nothing is loaded, so there is nothing to seek in.
    if (m_player)
        m_player->setPosition(qint64(seconds) * 1000);
    emit positionChanged();
}

// ---- The song list ---------------------------------------------------------------------

void LocalDiskAudioInterface::connectivityChanged() {}

void LocalDiskAudioInterface::resetInterface()
{
    clearSongs();
}

void LocalDiskAudioInterface::clearSongs()
{
    m_songs.clear();
    emit songsChanged();
}

void LocalDiskAudioInterface::setVisible(bool shown)
{
    if (shown)
        refreshSongs();
}

// Merges the folder into the list by song name. Known songs are replaced in place, new ones are
// appended and none is removed, so indices, m_loaded among them, stay valid.
void LocalDiskAudioInterface::refreshSongs()
{
    m_folder.refresh();
    const QFileInfoList files = m_folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString name = file.completeBaseName();
        // Keeps the temporary recording out of the list.
        if (name == temporaryRecordingName())
            continue;
        QVariantMap entry;
        entry.insert(kPath, QUrl::fromLocalFile(file.absoluteFilePath()));
        entry.insert(kName, name);
        // A starting value, as no file is opened here; a count already in the list replaces it
        // below.
        entry.insert(kChannels, 2);
        int found = -1;
        for (int i = 0; i < m_songs.size(); ++i) {
            if (m_songs.at(i).toMap().value(kName).toString() == name) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            m_songs.append(entry);
            continue;
        }
        // The folder listing knows nothing of channels, duration or validity, so these are carried
        // over; otherwise each refresh would lose what the player had reported.
        const QVariantMap old = m_songs.at(found).toMap();
        if (old.contains(kChannels))
            entry.insert(kChannels, old.value(kChannels).toInt());
        if (old.contains(kDuration))
            entry.insert(kDuration, old.value(kDuration).toString());
        if (old.contains(kInvalid))
            entry.insert(kInvalid, old.value(kInvalid).toBool());
        m_songs[found] = entry;
    }
    emit songsChanged();
    emit stateChanged();
}

// Gives the path only when the song lies directly in the audio folder, and an empty string
// otherwise or for a bad index. Delete and rename go through this check before touching a file.
QString LocalDiskAudioInterface::songFile(int index) const
{
    if (index < 0 || index >= m_songs.size())
        return QString();
    const QString path = m_songs.at(index).toMap().value(kPath).toUrl().toLocalFile();
    const QFileInfo info(path);
    // Canonical paths resolve links and "..", so two spellings of the same folder compare equal.
    // Only the folder is resolved; the file itself need not exist.
    if (path.isEmpty() || QDir(info.absolutePath()).canonicalPath() != m_folder.canonicalPath())
        return QString();
    return info.absoluteFilePath();
}

void LocalDiskAudioInterface::loadSongAtIndex(int index)
{
    if (index == m_loaded)
        return;
    // An index outside the list, by convention -1, unloads the current song.
    if (index < 0 || index >= m_songs.size()) {
        m_loaded = -1;
        if (m_player) {
            m_player->stop();
            m_player->setSource(QUrl());
        }
        emit trackChanged();
        return;
    }
    // Set before the player gets the source, so that a status report arriving during setSource is
    // written to the new song's entry.
    m_loaded = index;
    if (MediaPlayback* playback = player())
        playback->setSource(m_songs.at(index).toMap().value(kPath).toUrl());
    emit trackChanged();
}

// Loads the first song with this name; an unknown name leaves the current one loaded.
void LocalDiskAudioInterface::setCurrentTrack(QString name)
{
    for (int i = 0; i < m_songs.size(); ++i) {
        if (m_songs.at(i).toMap().value(kName).toString() == name) {
            loadSongAtIndex(i);
            return;
        }
    }
    qCDebug(lcRecorder) << "Didn't find requested song based on name: " << name;
}

void LocalDiskAudioInterface::deleteTrackAtIndex(int index)
{
    if (index < 0 || index >= m_songs.size())
        return;
    // Takes the file away from the player before it is removed. This also sets m_loaded to -1, so
    // the index correction below does not apply to the deleted song.
    if (index == m_loaded)
        loadSongAtIndex(-1);
    const QString path = songFile(index);
    if (path.isEmpty()) {
        qCWarning(lcRecorder, "Refusing to delete a song outside the audio folder");
        return;
    }
    // The entry goes only when the file is really gone.
    if (!QFile::remove(path))
        return;
    // Later songs move down by one: with song 4 loaded, deleting song 1 makes it song 3.
    m_songs.removeAt(index);
    // The loaded song keeps its entry.
    if (m_loaded > index)
        --m_loaded;
    emit songsChanged();
}

void LocalDiskAudioInterface::renameTrackAtIndex(int index, QString newName)
{
    const QString path = songFile(index);
    // songFile checks the folder only, so existence is tested here.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!isBareName(newName)) {
        qCWarning(lcRecorder, "Refusing to rename a song to %s: not a plain file name", qPrintable(newName));
        return;
    }
    const QFileInfo info(path);
    const QString suffix = info.completeSuffix();
    const QString target = info.absolutePath() + QLatin1Char('/') + newName
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    // QFile::rename does not overwrite, so a name already taken leaves both the file and its entry
    // unchanged.
    if (!QFile::rename(path, target))
        return;
    // Name and path must change together: refreshSongs matches entries by name, while loading and
    // deleting use the path. The copied map keeps the duration and the other values.
    QVariantMap entry = m_songs.at(index).toMap();
    entry.insert(kName, newName);
    entry.insert(kPath, QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
    m_songs[index] = entry;
    emit songsChanged();
    // getTrackName reads the name from the entry, so the loaded track now has a new one to show.
    if (index == m_loaded)
        emit trackChanged();
}

// ---- Transport -------------------------------------------------------------------------

void LocalDiskAudioInterface::play()
{
    // With no song loaded this does nothing: no player is created, and neither the state nor a
    // signal changes.
    MediaPlayback* playback = loadedInList() ? player() : nullptr;
    if (!playback)
        return;
    playback->play();
    m_state = RecordingEnums::LOCAL_DISK_MUSIC_STATE_PLAYING;
    emit playingStateChanged();
}

void LocalDiskAudioInterface::stop()
{
    if (m_player)
        m_player->stop();
    m_state = RecordingEnums::LOCAL_DISK_MUSIC_STATE_STOPPED;
    emit playingStateChanged();
}

void LocalDiskAudioInterface::pause()
{
    if (m_player)
        m_player->pause();
    m_state = RecordingEnums::LOCAL_DISK_MUSIC_STATE_PAUSED;
    emit playingStateChanged();
}

void LocalDiskAudioInterface::rewind()
{
    if (m_player)
        m_player->setPosition(m_player->position() - 10000);
}

void LocalDiskAudioInterface::fastForward()
{
    if (m_player)
        m_player->setPosition(m_player->position() + 10000);
}

void LocalDiskAudioInterface::restartAndPlay()
{
    // Seeks first, so that the song does not continue from where it stood.
    if (m_player)
        m_player->setPosition(0);
    play();
}

void LocalDiskAudioInterface::previous()
{
    // On the first song, or with none loaded, there is nothing to go back to, so the song is
    // unloaded whatever its position.
    if (m_loaded <= 0) {
        loadSongAtIndex(-1);
        return;
    }
    // Within the first 5 seconds this goes to the song before; later it restarts the current one.
    // At 3000 ms song 4 gives way to song 3, at 8000 ms it starts over.
    if (positionMs() <= 5000) {
        loadSongAtIndex(m_loaded - 1);
        play();
    } else {
        restartAndPlay();
    }
}

void LocalDiskAudioInterface::next()
{
    // This mode gives a single repeat, since it is switched off as the song restarts.
    if (m_loop == RecordingEnums::LOCAL_DISK_LOOP_STATE_ONE) {
        restartAndPlay();
        setLoopState(RecordingEnums::LOCAL_DISK_LOOP_STATE_OFF);
        return;
    }
    // Also true for an empty list with nothing loaded, as -1 equals size() - 1; either branch then
    // leaves nothing loaded.
    if (m_loaded == m_songs.size() - 1) {
        if (m_loop == RecordingEnums::LOCAL_DISK_LOOP_STATE_ALL) {
            loadSongAtIndex(0);
            play();
        } else {
            loadSongAtIndex(-1);
        }
        return;
    }
    loadSongAtIndex(m_loaded < 0 ? 0 : m_loaded + 1);
    play();
}

// ---- The media player's reports --------------------------------------------------------

void LocalDiskAudioInterface::playbackStateChanged(MediaPlayback::State state)
{
    if (state == MediaPlayback::State::Paused)
        qCDebug(lcRecorder, "GOT HERE - PAUSED STATE!");
    emit playingStateChanged();
}

void LocalDiskAudioInterface::playbackPositionChanged()
{
    // Limits the signal to one per change of the whole second: reports at 4100 and 4600 ms emit
    // once, and 5050 ms emits again.
    const int second = int(qMax<qint64>(0, positionMs()) / 1000);
    if (second == m_lastSecond)
        return;
    m_lastSecond = second;
    emit positionChanged();
}

void LocalDiskAudioInterface::playbackStatusChanged(MediaPlayback::Status status)
{
    // A report has no entry to go to when no listed song is loaded.
    if (!loadedInList())
        return;
    // This is a copy, so each branch that changes it has to store it back in m_songs.
    QVariantMap entry = m_songs.at(m_loaded).toMap();
    switch (status) {
    // The duration is known only now that the song is loaded. An earlier invalid mark is cleared
    // as well.
    case MediaPlayback::Status::Loaded:
        entry.insert(kDuration, TolvanUtils::timeAsString(quint64(qMax<qint64>(0, durationMs()) / 1000)));
        entry.insert(kInvalid, false);
        m_songs[m_loaded] = entry;
        qCDebug(lcRecorder, "Validating track:  %d", m_loaded);
        qCDebug(lcRecorder, "name:  %s", qPrintable(entry.value(kName).toString()));
        qCDebug(lcRecorder, "time:  %s", qPrintable(entry.value(kDuration).toString()));
        qCDebug(lcRecorder, "Media Content %s available!", m_player && m_player->isAvailable() ? "is" : "is NOT");
        qCDebug(lcRecorder, "Metadata %s available!", m_player && m_player->isMetaDataAvailable() ? "is" : "is NOT");
        qCDebug(lcRecorder, "Available metadata keys:  %d", m_player ? m_player->metaDataCount() : 0);
        emit songsChanged();
        emit trackChanged();
        break;
    // The song stays in the list, marked; its remaining time then reads 00:00.
    case MediaPlayback::Status::Invalid:
        entry.insert(kInvalid, true);
        m_songs[m_loaded] = entry;
        qCDebug(lcRecorder, "Invalidating track:  %d", m_loaded);
        qCDebug(lcRecorder, "name:  %s", qPrintable(entry.value(kName).toString()));
        emit songsChanged();
        emit trackChanged();
        break;
    case MediaPlayback::Status::Ended:
        // With play-one set, playback ends here and the loop mode has no effect, because only
        // next() looks at it.
        if (!m_playOne)
            next();
        break;
    default:
        break;
    }
}

void LocalDiskAudioInterface::playbackMetaDataAvailable(bool available)
{
    if (!available || !m_player)
        return;
    const int rate = m_player->metaData(QStringLiteral("SampleRate")).toInt();
    qCDebug(lcRecorder, "freq:  %d", rate);
    // Guards the division when the rate is missing or zero. The quotient covers all channels:
    // 1411200 / 44100 logs 32.
    if (rate != 0)
        qCDebug(lcRecorder, "bits:  %d", m_player->metaData(QStringLiteral("AudioBitRate")).toInt() / rate);
    qCDebug(lcRecorder, "chs:   %d", m_player->metaData(QStringLiteral("ChannelCount")).toInt());
}
