#ifndef ORVDEVICEPRESENTER_H
#define ORVDEVICEPRESENTER_H

#include <QObject>

#include "Channel.h"
#include "ChannelLayout.h"

class OrvDevice;

// The UI selection state of one mixer; for now the initial master, input and
// selected channels and the strip layout it creates.
class OrvDevicePresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Channel *masterChannel READ getMasterChannel NOTIFY masterChannelChanged)
    Q_PROPERTY(Channel *selectedChannel READ getSelectedChannel NOTIFY selectedChannelChanged)
    Q_PROPERTY(Channel *inputChannel READ getInputChannel NOTIFY inputChannelChanged)
    Q_PROPERTY(ChannelLayout *channelLayout READ getChannelLayout NOTIFY channelLayoutChanged)

public:
    // Created as a child of the mixer object after its parameter and channel
    // models; without them the presenter stays inert.
    explicit OrvDevicePresenter(OrvDevice *device);

    Channel *getMasterChannel() const { return m_masterChannel; }
    Channel *getSelectedChannel() const { return m_selectedChannel; }
    Channel *getInputChannel() const { return m_inputChannel; }
    ChannelLayout *getChannelLayout() const { return m_channelLayout; }
    Q_INVOKABLE Channel *getPreviousMasterChannel() const { return m_previousMasterChannel; }

    // Shows the mix of another master: refuses null, invalid and
    // access-limited channels; a linked pair is kept as its left channel.
    Q_INVOKABLE void setMasterChannel(Channel *channel);

signals:
    void masterChannelChanged();
    void selectedChannelChanged();
    void inputChannelChanged();
    void channelLayoutChanged();

private:
    OrvDevice *m_device;
    Channel *m_previousMasterChannel = nullptr;
    Channel *m_masterChannel = nullptr;
    Channel *m_inputChannel = nullptr;
    Channel *m_selectedChannel = nullptr;
    ChannelLayout *m_channelLayout = nullptr;
};

#endif // ORVDEVICEPRESENTER_H
