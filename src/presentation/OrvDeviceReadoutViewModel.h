#ifndef ORVDEVICEREADOUTVIEWMODEL_H
#define ORVDEVICEREADOUTVIEWMODEL_H

#include <QObject>

#include "Channel.h"

class OrvDevice;

// Readout of the parameter a mixer's user changed last; for now the device
// link and the channel the readout is pointed at.
class OrvDeviceReadoutViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Channel *currentChannel READ getCurrentChannel NOTIFY currentChannelChanged)

public:
    // Created as a child of the mixer object, which owns it.
    explicit OrvDeviceReadoutViewModel(OrvDevice *device);

    Channel *getCurrentChannel() const { return m_currentChannel; }
    // Null or the channel already current does nothing; otherwise stores it
    // and signals.
    void setCurrentChannel(Channel *channel);

signals:
    void currentChannelChanged();

private:
    OrvDevice *m_device;
    Channel *m_currentChannel = nullptr;
};

#endif // ORVDEVICEREADOUTVIEWMODEL_H
