#ifndef FXPARAMETERMODEL_H
#define FXPARAMETERMODEL_H

#include <QObject>

class OrvDevice;

// Typed views of a mixer's effects processors; for now only the device link.
class FxParameterModel : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit FxParameterModel(OrvDevice *device);

private:
    OrvDevice *m_device;
};

#endif // FXPARAMETERMODEL_H
