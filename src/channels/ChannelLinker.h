#pragma once

#include <QObject>

#include "ParameterEnums.h"

class Channel;
class OrvDevice;
class Parameter;

// Keeps a mixer's mirrored state consistent when a stereo pair is linked or
// unlinked, and when a master stops taking its sends' pan or mute from the
// main mix. Only the link parameter itself is sent to the mixer; every value
// the linker copies or resets is set locally (SETTER_LINKER), since the
// mixer does the same on its side. linkDidChange announces every link change
// the linker carries out or mirrors.
class ChannelLinker : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object after its channel model.
    explicit ChannelLinker(OrvDevice *device);

    void linkChannelInternal(Channel *channel);
    void unlinkChannelInternal(Channel *channel);
    void copyToLinkChannelParametersInChannel(Channel *channel);
    void specialCopyToLinkChannelParametersInChannel(Channel *channel);
    void resetAuxPans(Channel *channel);
    void updateReadoutForPanOrBalance(Channel *channel);
    void disableUseLRPan(Channel *channel);
    void disableUseLRMute(Channel *channel);

signals:
    void linkDidChange();

public slots:
    // The user's requests; nothing for a channel that cannot be linked, or
    // is linked (link) or unlinked (unlink) already.
    void linkChannel(Channel *channel);
    void unlinkChannel(Channel *channel);
    // For a linked pair: the values other channels direct at the pair (aux
    // send levels and mutes, subgroup assignments, matrix sends) are copied
    // from the left channel's instance to the right's.
    void unlinkChannelSpecial(Channel *channel);
    void linkParameterDidChange(ParameterEnums::SPECIAL_SETTER setter);
    void panParameterDidChange(ParameterEnums::SPECIAL_SETTER setter);
    void muteParameterDidChange(ParameterEnums::SPECIAL_SETTER setter);
    void sourceParameterDidChange(ParameterEnums::SPECIAL_SETTER setter);

private:
    // The sending parameter and its channel (side none); false when the
    // sender is no parameter or names no channel.
    bool senderChannel(Parameter *&parameter, Channel *&channel) const;
    void announce(Channel *channel);

    OrvDevice *m_device;
};
