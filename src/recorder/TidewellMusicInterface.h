#pragma once

#include "RecorderBlockSink.h"
#include "RecordingEnums.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class OrvDevice;

// Model of the stereo music player of a mixer's recording module, the twin
// of the multitrack recorder model: status block, song list "Music.dat" and
// transport commands. It plays songs from the drive and cannot record; the
// drive's transport state is the multitrack model's.
class TidewellMusicInterface : public QObject, public RecorderBlockSink
{
    Q_OBJECT
    Q_INTERFACES(RecorderBlockSink)
    Q_PROPERTY(bool isPlaying READ getIsPlaying NOTIFY musicStateChanged)
    Q_PROPERTY(bool isPaused READ getIsPaused NOTIFY musicStateChanged)
    Q_PROPERTY(bool isStopped READ getIsStopped NOTIFY musicStateChanged)
    Q_PROPERTY(bool playEnabled READ getIsPlayingEnabled NOTIFY musicStateChanged)
    Q_PROPERTY(bool recordingEnabled READ getIsRecordingEnabled NOTIFY musicStateChanged)
    Q_PROPERTY(bool allDisabled READ getAllDisabled NOTIFY musicStateChanged)
    Q_PROPERTY(quint64 position READ getPosition WRITE setPosition NOTIFY musicStateChanged)
    Q_PROPERTY(QString positionAsString READ getPositionAsString NOTIFY musicStateChanged)
    Q_PROPERTY(QString timeRemainingAsString READ getTimeRemainingAsString NOTIFY musicStateChanged)
    Q_PROPERTY(quint64 maxPosition READ getMaxPosition NOTIFY musicStateChanged)
    Q_PROPERTY(QString trackName READ getTrackName NOTIFY musicStateChanged)
    Q_PROPERTY(int currentTrackIndex READ getCurrentTrackIndex NOTIFY musicStateChanged)
    Q_PROPERTY(RecordingEnums::MUSIC_LOOP_STATE loopState READ getLoopState WRITE setLoopState NOTIFY musicStateChanged)
    Q_PROPERTY(bool playOne READ getPlayOne WRITE setPlayOne NOTIFY musicStateChanged)
    Q_PROPERTY(bool shuffle READ getShuffle WRITE setShuffle NOTIFY musicStateChanged)
    Q_PROPERTY(QString songs READ getSongs NOTIFY songsChanged)

public:
    // Created as a child of the mixer object, which owns it.
    explicit TidewellMusicInterface(OrvDevice* device);

    static constexpr int statusBlockBytes = 276;
    static constexpr int sampleRate = 48000;

    QByteArray statusBlock() const { return m_status; }
    bool isStatusValid() const { return m_statusValid; }
    QList<QVariant> songList() const { return m_songs; }
    int songListStamp() const { return m_stamp; }

    // From the connection: a copy of the music status block; one of any
    // other length is refused and logged. The player has no transport block.
    void handleStatusMessage(const QByteArray& block) override;
    void handleTransportMessage(const QByteArray&) override {}

    bool checkIfSongListIsCurrent();

public slots:
    bool getIsPlaying() const { return playerState() == 2; }
    bool getIsPaused() const { return playerState() == 3; }
    bool getIsStopped() const { return playerState() == 1; }
    bool getIsPlayingEnabled() const { return true; }
    bool getIsRecordingEnabled() const { return false; }
    bool getAllDisabled() const { return !m_statusValid; }
    quint64 getPosition() const;
    QString getPositionAsString() const;
    QString getTimeRemainingAsString() const;
    quint64 getMaxPosition() const;
    QString getTrackName() const;
    int getCurrentTrackIndex() const;
    RecordingEnums::MUSIC_LOOP_STATE getLoopState() const;
    bool getPlayOne() const;
    bool getShuffle() const;
    QString getSongs() const;

    void setPosition(int position);
    void setLoopState(RecordingEnums::MUSIC_LOOP_STATE state);
    void setPlayOne(bool playOne);
    void setShuffle(bool shuffle);

    void connectivityChanged();
    void resetInterface();
    void setVisible(bool shown);
    bool hasShuffle() const { return true; }
    void clearSongs();
    void setCurrentTrack(QString name);
    void play();
    void stop();
    void pause();
    void rewind();
    void fastForward();
    void previous();
    void next();
    void refresh();

    // From the connection: the named song list was downloaded into the
    // private temporary folder. Only "Music.dat" is read.
    void handleTransportFile(const QString& fileName) override;

signals:
    void sendCommand(uint command, uint data);
    void sendStringCommand(uint command, QString data);
    // true: transport and multitrack status; false: music player status
    void getStatus(bool transportAndMultitrack);
    void requestTransportFile(QString fileName);
    void songsChanged();
    void musicStateChanged();
    // Of the interface the three players share; never emitted here.
    void playingStateChanged();
    void positionChanged();
    void playOneChanged();
    void shuffleChanged();
    void loopStateChanged();

private:
    quint8 statusByte(int offset) const { return quint8(m_status.at(offset)); }
    quint32 statusWord(int offset) const;
    int playerState() const { return m_statusValid ? statusByte(6) : 0; }
    void updateDuration();

    OrvDevice* m_device;
    QByteArray m_status;
    bool m_statusValid = false;
    QList<QVariant> m_songs;
    int m_stamp = 0;
};
