#include "LocalDiskAudioInterface.h"

LocalDiskAudioInterface* LocalDiskAudioInterface::singleton()
{
    static LocalDiskAudioInterface* const instance = new LocalDiskAudioInterface;
    return instance;
}

LocalDiskAudioInterface::LocalDiskAudioInterface(QObject* parent)
    : QObject(parent)
{
}

void LocalDiskAudioInterface::connectivityChanged() {}
