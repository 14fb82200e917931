#pragma once

#include "RecorderBlockSink.h"
#include "RecordingEnums.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class OrvDevice;

// Model of a mixer's USB-drive multitrack recorder for the recording views:
// it mirrors the recording module from the transport and status blocks the
// mixer sends, turns gestures into transport commands, keeps the drive's
// song list and switches the input channels between their A and B sources.
// It reaches the mixer only through its four request signals, wired to the
// mixer's connection while connected.
class TidewellMultitrackInterface : public QObject, public RecorderBlockSink
{
    Q_OBJECT
    Q_INTERFACES(RecorderBlockSink)
    Q_PROPERTY(bool isRecording READ getIsRecording NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool isPlaying READ getIsPlaying NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool isPaused READ getIsPaused NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool isStopped READ getIsStopped NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool playEnabled READ getIsPlayingEnabled NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool recordingEnabled READ getIsRecordingEnabled NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool allDisabled READ getAllDisabled NOTIFY multitrackStateChanged)
    Q_PROPERTY(quint64 position READ getPosition WRITE setPosition NOTIFY multitrackStateChanged)
    Q_PROPERTY(QString positionAsString READ getPositionAsString NOTIFY multitrackStateChanged)
    Q_PROPERTY(QString timeRemainingAsString READ getTimeRemainingAsString NOTIFY multitrackStateChanged)
    Q_PROPERTY(quint64 maxPosition READ getMaxPosition NOTIFY multitrackStateChanged)
    Q_PROPERTY(int remainingBytes READ getRemainingBytes NOTIFY multitrackStateChanged)
    Q_PROPERTY(QString remainingBytesString READ getRemainingBytesAsString NOTIFY multitrackStateChanged)
    Q_PROPERTY(QString trackName READ getTrackName NOTIFY multitrackStateChanged)
    Q_PROPERTY(int currentTrackIndex READ getCurrentTrackIndex NOTIFY multitrackStateChanged)
    Q_PROPERTY(RecordingEnums::MULTITRACK_LOOP_STATE loopState READ getLoopState WRITE setLoopState NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool playOne READ getPlayOne WRITE setPlayOne NOTIFY multitrackStateChanged)
    Q_PROPERTY(bool is24Bit READ getIs24Bit WRITE setIs24Bit NOTIFY multitrackStateChanged)
    Q_PROPERTY(int channels READ getChannels WRITE setChannels NOTIFY multitrackStateChanged)
    Q_PROPERTY(QString transportState READ getTransportState NOTIFY multitrackStateChanged)
    Q_PROPERTY(QString songs READ getSongs NOTIFY songsChanged)

public:
    // Created as a child of the mixer object, which owns it.
    explicit TidewellMultitrackInterface(OrvDevice* device);

    static constexpr int transportBlockBytes = 20;
    static constexpr int statusBlockBytes = 356;
    // The module records and plays at this rate; it is never read from the mixer.
    static constexpr int sampleRate = 48000;

    QByteArray transportBlock() const { return m_transport; }
    QByteArray statusBlock() const { return m_status; }
    bool isStatusValid() const { return m_statusValid; }
    bool isTransportValid() const { return m_transportValid; }
    QList<QVariant> songList() const { return m_songs; }
    int songListStamp() const { return m_stamp; }

    // From the connection, on this object's thread: copies of the mixer's
    // blocks; one of any other length is refused and logged.
    void handleStatusMessage(const QByteArray& block) override;
    void handleTransportMessage(const QByteArray& block) override;

    bool checkIfSongListIsCurrent();

public slots:
    bool getIsRecording() const;
    bool getIsPlaying() const;
    bool getIsPaused() const;
    bool getIsStopped() const;
    bool getIsPlayingEnabled() const;
    bool getIsRecordingEnabled() const;
    bool getAllDisabled() const { return !m_statusValid; }
    quint64 getPosition() const;
    QString getPositionAsString() const;
    QString getTimeRemainingAsString();
    quint64 getMaxPosition();
    int getRemainingBytes() const;
    QString getRemainingBytesAsString() const;
    QString getTrackName() const;
    int getCurrentTrackIndex() const;
    RecordingEnums::MULTITRACK_LOOP_STATE getLoopState() const;
    bool getPlayOne() const;
    bool getIs24Bit() const;
    int getChannels() const;
    QString getTransportState() const;
    QString getSongs() const;

    void setPosition(int position);
    void setLoopState(RecordingEnums::MULTITRACK_LOOP_STATE state);
    void setPlayOne(bool playOne);
    void setIs24Bit(bool is24Bit);
    void setChannels(int channels);

    void connectivityChanged();
    void resetInterface();
    void setVisible(bool shown);
    bool hasShuffle() const { return false; }
    bool hasEnoughSpaceToStartRecording() const;
    void clearSongs();
    void setCurrentTrack(QString name);
    void startRecording(QString name);
    void stopRecording();
    void play();
    void stop();
    void pause();
    void rewind();
    void fastForward();
    void previous();
    void next();
    void refresh();
    void eject();
    void format();
    void selectRouteForAllChannels(int route);
    void selectRouteForCurrentChannels(int route);

    // From the connection: the named song list was downloaded into the
    // private temporary folder. Only "Songs.dat" is read.
    void handleTransportFile(const QString& fileName) override;

signals:
    void sendCommand(uint command, uint data);
    void sendStringCommand(uint command, QString data);
    // true: transport and multitrack status; false: music player status
    void getStatus(bool transportAndMultitrack);
    void requestTransportFile(QString fileName);
    void songsChanged();
    void transportStateChanged();
    void multitrackStateChanged();
    void warnThatRecordingWillStop();
    // Of the interface the three players share; never emitted here.
    void recordingStateChanged();
    void playingStateChanged();
    void positionChanged();
    void playOneChanged();
    void shuffleChanged();
    void loopStateChanged();

private:
    quint8 statusByte(int offset) const { return quint8(m_status.at(offset)); }
    quint32 statusWord(int offset) const;
    quint64 freeBytes() const;
    // Free bytes less what the running recording has taken, never below 0.
    quint64 remainingBytes() const;
    int playerState() const { return m_statusValid ? statusByte(5) : 0; }
    void updateDuration();
    void routeChannels(int count, int route);

    OrvDevice* m_device;
    QByteArray m_transport;
    QByteArray m_status;
    bool m_transportValid = false;
    bool m_statusValid = false;
    bool m_warned = false;
    QList<QVariant> m_songs;
    int m_stamp = 0;
};
