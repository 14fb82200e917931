#ifndef ORVDEVICEREADOUTVIEWMODEL_H
#define ORVDEVICEREADOUTVIEWMODEL_H

#include <QObject>

class OrvDevice;

// Readout of the parameter a mixer's user changed last; for now only the device link.
class OrvDeviceReadoutViewModel : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit OrvDeviceReadoutViewModel(OrvDevice *device);

private:
    OrvDevice *m_device;
};

#endif // ORVDEVICEREADOUTVIEWMODEL_H
