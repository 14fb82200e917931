#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class Channel;

// The clipboard of one master's mix (QML _mixClipboard): for every channel
// that can feed the master, its level, send level, send mute and send pan in
// that mix, keyed by the channel's kind and instance so that a paste reaches
// the same strips on another master or another mixer. It keeps its content
// across a change of current mixer.
class MixClipboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit MixClipboard(QObject *parent = nullptr);

    bool isEmpty() const { return m_data.isEmpty(); }
    QMap<QString, QVariant> data() const { return m_data; }

    // The argument is the master.
    Q_INVOKABLE bool copyMixFromChannel(Channel *channel);
    Q_INVOKABLE bool pasteMixIntoChannel(Channel *channel);

signals:
    void isEmptyChanged();

private:
    QMap<QString, QVariant> m_data;
};
