#pragma once

class Channel;
class ChannelLayout;
class OrvDevice;
class Parameter;

// What channels ask of a mixer's views, which sit above them: the master
// whose mix the mixer view edits, the view's layout, and the readout of the
// last changed control. The device factory, which assembles the views,
// installs it; with none installed there is no master, no layout, and the
// readout is left alone. GUI thread.
class ChannelViewLink
{
public:
    virtual ~ChannelViewLink();

    virtual Channel *masterChannel(OrvDevice *device) const = 0;
    virtual ChannelLayout *channelLayout(OrvDevice *device) const = 0;
    virtual Parameter *lastChangedParameter(OrvDevice *device) const = 0;
    // Puts the parameter in the readout; forced even when it is the one
    // shown.
    virtual void showInReadout(OrvDevice *device, Parameter *parameter, bool force) = 0;

    static void install(ChannelViewLink *link);
    static ChannelViewLink *installed();

    // The installed link's answers; null without one or without a device.
    static Channel *masterChannelOf(OrvDevice *device);
    static ChannelLayout *channelLayoutOf(OrvDevice *device);
    static Parameter *lastChangedParameterOf(OrvDevice *device);
    static void showParameterInReadout(OrvDevice *device, Parameter *parameter, bool force);
};
