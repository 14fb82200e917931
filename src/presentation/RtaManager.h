#ifndef RTAMANAGER_H
#define RTAMANAGER_H

#include <QObject>

class OrvDevice;

// Real-time analyser of a mixer; for now only the device link.
class RtaManager : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit RtaManager(OrvDevice *device);

private:
    OrvDevice *m_device;
};

#endif // RTAMANAGER_H
