#pragma once

#include "MediaPlayback.h"
#include "RecordingEnums.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

class OrvDevice;

// The local audio-file player (QML _audioInterface): plays the "*.wav" files
// of the user's documents folder through the platform's media player, with
// the QML interface of the mixer's recorder models. It records nothing.
// Renames and deletes stay inside that folder.
class LocalDiskAudioInterface : public QObject, private MediaPlayback::Listener
{
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ getIsRecording NOTIFY playingStateChanged)
    Q_PROPERTY(bool isPlaying READ getIsPlaying NOTIFY playingStateChanged)
    Q_PROPERTY(bool isPaused READ getIsPaused NOTIFY playingStateChanged)
    Q_PROPERTY(bool isStopped READ getIsStopped NOTIFY playingStateChanged)
    Q_PROPERTY(bool playEnabled READ getIsPlayingEnabled NOTIFY songsChanged)
    Q_PROPERTY(bool recordingEnabled READ getIsRecordingEnabled NOTIFY playingStateChanged)
    Q_PROPERTY(bool allDisabled READ getAllDisabled NOTIFY playingStateChanged)
    Q_PROPERTY(quint64 position READ getPosition WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(QString positionAsString READ getPositionAsString NOTIFY positionChanged)
    Q_PROPERTY(QString timeRemainingAsString READ getTimeRemainingAsString NOTIFY positionChanged)
    Q_PROPERTY(quint64 maxPosition READ getMaxPosition NOTIFY positionChanged)
    Q_PROPERTY(int remainingBytes READ getRemainingBytes NOTIFY positionChanged)
    Q_PROPERTY(QString remainingBytesString READ getRemainingBytesAsString NOTIFY positionChanged)
    Q_PROPERTY(QString trackName READ getTrackName NOTIFY trackChanged)
    Q_PROPERTY(int currentTrackIndex READ getCurrentTrackIndex NOTIFY trackChanged)
    Q_PROPERTY(RecordingEnums::LOCAL_DISK_LOOP_STATE loopState READ getLoopState WRITE setLoopState NOTIFY loopStateChanged)
    Q_PROPERTY(bool playOne READ getPlayOne WRITE setPlayOne NOTIFY playOneChanged)
    Q_PROPERTY(float sampleRate READ getSampleRate WRITE setSampleRate NOTIFY stateChanged)
    Q_PROPERTY(bool is24Bit READ getIs24Bit WRITE setIs24Bit NOTIFY stateChanged)
    Q_PROPERTY(int channels READ getChannels WRITE setChannels NOTIFY stateChanged)
    Q_PROPERTY(bool shuffle READ getShuffle WRITE setShuffle NOTIFY shuffleChanged)
    Q_PROPERTY(QString songs READ getSongs NOTIFY songsChanged)

public:
    static LocalDiskAudioInterface* singleton();
    // The first of the platform's documents locations, where the player's
    // files live; "" when there is none.
    static QString documentsFolder();

    explicit LocalDiskAudioInterface(QObject* parent = nullptr);
    ~LocalDiskAudioInterface() override;

    // The base name of the temporary recording file, never listed.
    static QString temporaryRecordingName() { return QStringLiteral("tessara_temporary_recording"); }

    QList<QVariant> songList() const { return m_songs; }
    // Null until a song is first loaded: the media framework (a module of
    // its own) is loaded then, as it is only wanted for audio.
    MediaPlayback* mediaPlayer() const { return m_player.get(); }
    RecordingEnums::LOCAL_DISK_MUSIC_STATE playerState() const { return m_state; }
    QString folderPath() const { return m_folder.absolutePath(); }
    // The mixer the application has current; recording is offered only
    // while it is wired and online.
    void setCurrentDevice(OrvDevice* device);

signals:
    void playingStateChanged();
    void trackChanged();
    void positionChanged();
    void playOneChanged();
    void shuffleChanged();
    void loopStateChanged();
    void songsChanged();
    void stateChanged();
    // Of the interface the three players share; never emitted here.
    void recordingStateChanged();
    void warnThatRecordingWillStop();

public slots:
    bool getIsRecording() const { return m_state == RecordingEnums::LOCAL_DISK_MUSIC_STATE_RECORDING; }
    bool getIsPlaying() const;
    bool getIsPaused() const;
    bool getIsStopped() const;
    bool getIsPlayingEnabled() const { return !m_songs.isEmpty(); }
    bool getIsRecordingEnabled() const;
    bool getAllDisabled() const { return false; }
    quint64 getPosition() const;
    QString getPositionAsString() const;
    QString getTimeRemainingAsString() const;
    quint64 getMaxPosition() const;
    int getRemainingBytes() const;
    QString getRemainingBytesAsString() const;
    QString getTrackName() const;
    int getCurrentTrackIndex() const { return m_loaded; }
    RecordingEnums::LOCAL_DISK_LOOP_STATE getLoopState() const { return m_loop; }
    void setLoopState(RecordingEnums::LOCAL_DISK_LOOP_STATE state);
    bool getPlayOne() const { return m_playOne; }
    void setPlayOne(bool playOne);
    float getSampleRate() const { return 0; }
    void setSampleRate(float) {}
    bool getIs24Bit() const { return false; }
    void setIs24Bit(bool) {}
    int getChannels() const { return 2; }
    void setChannels(int) {}
    bool getShuffle() const { return m_shuffle; }
    void setShuffle(bool shuffle);
    QString getSongs() const;
    void setPosition(int seconds);

    // The current mixer went online or offline: local files do not depend on it.
    void connectivityChanged();
    void resetInterface();
    void clearSongs();
    void refreshSongs();
    void setVisible(bool shown);
    void loadSongAtIndex(int index);
    void deleteTrackAtIndex(int index);
    // The new name is a bare file name: one with a folder separator, "." or
    // ".." is refused, so the file stays in the documents folder.
    void renameTrackAtIndex(int index, QString newName);
    void setCurrentTrack(QString name);
    void play();
    void stop();
    void pause();
    void rewind();
    void fastForward();
    void previous();
    void next();
    bool hasShuffle() const { return true; }
    bool hasEnoughSpaceToStartRecording() const { return false; }
    void startRecording(QString) {}
    void askMic() {}
    void recorderPositionChanged() {}

private:
    void playbackStateChanged(MediaPlayback::State state) override;
    void playbackPositionChanged() override;
    void playbackStatusChanged(MediaPlayback::Status status) override;
    void playbackMetaDataAvailable(bool available) override;

    bool loadedInList() const { return m_loaded >= 0 && m_loaded < m_songs.size(); }
    // The song file of an entry, only when it lies directly in the folder.
    QString songFile(int index) const;
    void restartAndPlay();
    // The media player, made on first use; null when the media module
    // cannot be loaded.
    MediaPlayback* player();
    qint64 positionMs() const { return m_player ? m_player->position() : 0; }
    qint64 durationMs() const { return m_player ? m_player->duration() : 0; }
    MediaPlayback::State mediaState() const { return m_player ? m_player->state() : MediaPlayback::State::Stopped; }

    QDir m_folder;
    QPointer<QObject> m_currentDevice;
    std::unique_ptr<MediaPlayback> m_player;
    QList<QVariant> m_songs;
    int m_loaded = -1;
    int m_lastSecond = 0;
    RecordingEnums::LOCAL_DISK_MUSIC_STATE m_state = RecordingEnums::LOCAL_DISK_MUSIC_STATE_NONE;
    bool m_playOne = false;
    bool m_shuffle = false;
    RecordingEnums::LOCAL_DISK_LOOP_STATE m_loop = RecordingEnums::LOCAL_DISK_LOOP_STATE_OFF;
};
