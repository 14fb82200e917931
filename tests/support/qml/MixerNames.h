#pragma once

#include <QObject>

class Channel;
class Parameter;

// For Qt Quick tests, as _mixerNames: the mixer's own name parameter of a
// channel, which QML otherwise never reaches (a view names a channel
// through Channel::giveName). A test writes it to stand in for the mixer's
// report of another controller's rename, or spies on it.
class MixerNames : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE Parameter* of(Channel* channel) const;
};
