#ifndef CHANNELLINKER_H
#define CHANNELLINKER_H

#include <QObject>

class Channel;
class OrvDevice;

// Stereo linking of a mixer's channel pairs; for now the device link and the
// copy of the pair's special values that a snapshot recall asks for.
class ChannelLinker : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit ChannelLinker(OrvDevice *device);

    // For a linkable channel that is linked now: the values other channels
    // direct at the pair (aux send levels and mutes, subgroup assignments)
    // are copied from the left channel's instance to the right's.
    void unlinkChannelSpecial(Channel *channel);

private:
    OrvDevice *m_device;
};

#endif // CHANNELLINKER_H
