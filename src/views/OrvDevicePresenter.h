#pragma once

#include <QMetaObject>
#include <QObject>

#include "Channel.h"
#include "ChannelLayout.h"

class OrvDevice;
class Parameter;

// The UI selection state of one mixer: the mix the mixer view shows (master
// channel), the selected strip (also the channel view's channel), the input
// channel chosen last, and the mixer view's strip layout. None of the three
// channels is ever the right channel of a linked pair. A parameter the user
// touches in the mixer view moves the selection to its channel, and a
// snapshot parameter edited from QML marks the snapshot as modified.
class OrvDevicePresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Channel *masterChannel READ getMasterChannel WRITE setMasterChannel NOTIFY masterChannelChanged)
    Q_PROPERTY(Channel *selectedChannel READ getSelectedChannel WRITE setSelectedChannel NOTIFY selectedChannelChanged)
    Q_PROPERTY(Channel *inputChannel READ getInputChannel WRITE setInputChannel NOTIFY inputChannelChanged)
    Q_PROPERTY(Channel *channelViewChannel READ getSelectedChannel NOTIFY channelViewChannelChanged)
    Q_PROPERTY(ChannelLayout *channelLayout READ getChannelLayout NOTIFY channelLayoutChanged)
    Q_PROPERTY(QObject *controllerPresenter READ getControllerPresenter NOTIFY nullSignal)

public:
    // Created as a child of the mixer object after its parameter and channel
    // models; without them the presenter stays inert.
    explicit OrvDevicePresenter(OrvDevice *device);

    Channel *getMasterChannel() const { return m_masterChannel; }
    Channel *getSelectedChannel() const { return m_selectedChannel; }
    Channel *getInputChannel() const { return m_inputChannel; }
    ChannelLayout *getChannelLayout() const { return m_channelLayout; }
    // No mixer has a controller to follow.
    QObject *getControllerPresenter() const { return nullptr; }
    Q_INVOKABLE Channel *getPreviousMasterChannel() const { return m_previousMasterChannel; }
    bool getViewIsMixerView() const { return m_viewIsMixerView; }

    // Each refuses, silently, a null channel, one not valid for the model, a
    // non-channel and the null kind; the master and the selection also an
    // access-limited channel (the master excepted the main output when every
    // master is limited).
    Q_INVOKABLE void setMasterChannel(Channel *channel);
    Q_INVOKABLE void setSelectedChannel(Channel *channel);
    Q_INVOKABLE void setInputChannel(Channel *channel);
    // Set by the root presenter: true while the mixer view shows with no
    // slide-over open.
    Q_INVOKABLE void setViewIsMixerView(bool isMixerView);

public slots:
    void setSelectedChannelFromParameter(Parameter *parameter);
    void masterChannelLinkedChanged();
    void inputChannelLinkedChanged();
    void selectedChannelLinkedChanged();
    void channelLimitDidChange();
    void snapshotParameterValueDidChange();
    void parameterValueDidChange();

signals:
    void masterChannelChanged();
    void selectedChannelChanged();
    void inputChannelChanged();
    void channelViewChannelChanged(bool fromController = false);
    void channelLayoutChanged();
    void nullSignal();

private:
    static bool isSelectable(Channel *channel);
    // Moves the isLinkedChanged connection to the new channel.
    void follow(QMetaObject::Connection &connection, Channel *channel, void (OrvDevicePresenter::*slot)());
    static Channel *leftIfLinkedRight(Channel *channel);
    void setRoutingSource();

    OrvDevice *m_device;
    Channel *m_previousMasterChannel = nullptr;
    Channel *m_masterChannel = nullptr;
    Channel *m_inputChannel = nullptr;
    Channel *m_selectedChannel = nullptr;
    ChannelLayout *m_channelLayout = nullptr;
    bool m_viewIsMixerView = true;
    QMetaObject::Connection m_masterLink;
    QMetaObject::Connection m_inputLink;
    QMetaObject::Connection m_selectedLink;
};
