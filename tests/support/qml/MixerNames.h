#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class Channel;
class Parameter;

// A channel's name as the mixer holds it, read only, for Qt Quick tests to
// read and spy on: its value and the name parameter's signals.
class MixerName : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)

public:
    MixerName(const Parameter* name, QObject* parent);
    QString value() const;

signals:
    void valueChanged();
    void valueReadyToBeSent();

private:
    const Parameter* const name;
};

// For Qt Quick tests, as _mixerNames: the mixer's side of a channel's name,
// which QML otherwise never reaches (a view names a channel through
// Channel::giveName). A test reads the name the mixer holds, or reports a
// name as the mixer does (another controller's rename, a state read from it).
class MixerNames : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // The channel's name, read only (a MixerName); null for a channel
    // without one.
    Q_INVOKABLE QObject* of(Channel* channel);
    // The mixer reports name as the channel's name.
    Q_INVOKABLE void report(Channel* channel, const QString& name) const;

private:
    QHash<const Parameter*, MixerName*> names;
};
