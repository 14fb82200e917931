#pragma once

#include <QObject>

// The recorder and player enumerations for QML ("RecordingEnums" 1.0). The
// three loop enums share their values; the views compare every player's loop
// mode with the local-disk names.
class RecordingEnums : public QObject
{
    Q_OBJECT

public:
    explicit RecordingEnums(QObject* parent = nullptr);

    enum MULTITRACK_LOOP_STATE {
        MULTITRACK_LOOP_STATE_OFF = 0,
        MULTITRACK_LOOP_STATE_ONE = 1,
        MULTITRACK_LOOP_STATE_ALL = 2,
    };
    Q_ENUM(MULTITRACK_LOOP_STATE)

    enum MUSIC_LOOP_STATE {
        MUSIC_LOOP_STATE_OFF = 0,
        MUSIC_LOOP_STATE_ONE = 1,
        MUSIC_LOOP_STATE_ALL = 2,
    };
    Q_ENUM(MUSIC_LOOP_STATE)

    enum LOCAL_DISK_LOOP_STATE {
        LOCAL_DISK_LOOP_STATE_OFF = 0,
        LOCAL_DISK_LOOP_STATE_ONE = 1,
        LOCAL_DISK_LOOP_STATE_ALL = 2,
    };
    Q_ENUM(LOCAL_DISK_LOOP_STATE)

    enum LOCAL_DISK_MUSIC_STATE {
        LOCAL_DISK_MUSIC_STATE_NONE = 0,
        LOCAL_DISK_MUSIC_STATE_STOPPED = 1,
        LOCAL_DISK_MUSIC_STATE_PAUSED = 2,
        LOCAL_DISK_MUSIC_STATE_PLAYING = 3,
        LOCAL_DISK_MUSIC_STATE_RECORDING = 4,
    };
    Q_ENUM(LOCAL_DISK_MUSIC_STATE)
};

// Tells every recorder and player model that another device became current
// (the application forwards the mixer list's signal here), so each forgets
// what its mixer last reported.
class RecorderResets : public QObject
{
    Q_OBJECT

public:
    static RecorderResets* singleton();

signals:
    void currentDeviceChanged();

private:
    RecorderResets() = default;
};
