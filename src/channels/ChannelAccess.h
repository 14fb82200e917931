#pragma once

#include <QObject>

class AccessLimit;
class Channel;

// Access-limit questions about channels for the strip layout and the QML
// views (QML _channelAccess). It holds no state. Each query exists as a
// static operation, usable as a plain predicate (the layout hands
// isChannelNotLimited to Qt's blocking filter), and as a slot of the same
// meaning whose name starts with an underscore. Queries about the mixer use
// the current mixer.
//
// The governing limit here differs from Channel::getAccessLimit: effects
// returns have none, mute and view groups have theirs. And a linked pair is
// limited through its right channel: the left channel of a linked pair is
// limited when either limit is on, the right one only by its own.
class ChannelAccess : public QObject
{
    Q_OBJECT

public:
    explicit ChannelAccess(QObject *parent = nullptr);

    // Also for QML (the views test the limit of a master), through the object.
    Q_INVOKABLE static AccessLimit *getAccessLimitForChannel(Channel *channel);
    // Called from the worker threads of the layout's filter; reads only.
    static bool isChannelLimited(Channel *channel);
    static bool isChannelNotLimited(Channel *channel);
    static bool allMastersChannelsLimited();
    static bool moreThanOneMasterAvailable();
    static bool hasNormalAndHybridMasters();
    static bool allInputChannelViewsLimited();
    static bool allMasterChannelViewsLimited();
    static Channel *firstAvailableInputChannel();
    static Channel *firstAvailableMasterChannel();

public slots:
    bool _isChannelLimited(Channel *channel) const { return isChannelLimited(channel); }
    bool _isChannelNotLimited(Channel *channel) const { return isChannelNotLimited(channel); }
    bool _allMastersChannelsLimited() const { return allMastersChannelsLimited(); }
    bool _moreThanOneMasterAvailable() const { return moreThanOneMasterAvailable(); }
    bool _hasNormalAndHybridMasters() const { return hasNormalAndHybridMasters(); }
    bool _allInputChannelViewsLimited() const { return allInputChannelViewsLimited(); }
    bool _allMasterChannelViewsLimited() const { return allMasterChannelViewsLimited(); }
    Channel *_firstAvailableInputChannel() const { return firstAvailableInputChannel(); }
    Channel *_firstAvailableMasterChannel() const { return firstAvailableMasterChannel(); }
};
