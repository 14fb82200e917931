#pragma once

#include <QObject>

// The local audio-file player; for now only the object published to QML.
class LocalDiskAudioInterface : public QObject
{
    Q_OBJECT

public:
    static LocalDiskAudioInterface* singleton();

    explicit LocalDiskAudioInterface(QObject* parent = nullptr);
};
