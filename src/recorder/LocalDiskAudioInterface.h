#pragma once

#include <QObject>

// The local audio-file player; for now only the object published to QML.
class LocalDiskAudioInterface : public QObject
{
    Q_OBJECT

public:
    static LocalDiskAudioInterface* singleton();

    explicit LocalDiskAudioInterface(QObject* parent = nullptr);

public slots:
    // The current mixer went online or offline: nothing to do, local files
    // do not depend on the mixer.
    void connectivityChanged();
};
