#ifndef CHANNELLINKER_H
#define CHANNELLINKER_H

#include <QObject>

class OrvDevice;

// Stereo linking of a mixer's channel pairs; for now only the device link.
class ChannelLinker : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit ChannelLinker(OrvDevice *device);

private:
    OrvDevice *m_device;
};

#endif // CHANNELLINKER_H
