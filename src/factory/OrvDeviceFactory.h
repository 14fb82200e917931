#pragma once

#include <QObject>
#include <QString>

#include "TolvanEnums.h"

class BonjourRecord;
class OrvDevice;
class OrvDeviceDefinition;

// The only builder of mixer objects: from a discovered service record, for a
// model (offline), from a wired link's model text, or as the offline
// placeholder. Every device is assembled in a fixed order, each per-device
// object reading what the earlier steps attached. A model an operation does
// not support is logged and refused with null; nothing is built then.
class OrvDeviceFactory : public QObject
{
    Q_OBJECT

public:
    static OrvDeviceFactory *singleton();

    OrvDevice *standardDeviceFromRecord(BonjourRecord *record);
    // A discovered mixer as the mixer list shows it before it is picked: its
    // record, model and name, none of its per-device objects (null, as
    // isWhole says). Null for a model standardDeviceFromRecord refuses.
    OrvDevice *lightDeviceFromRecord(BonjourRecord *record);
    // Attaches the per-device objects to a light mixer, as
    // standardDeviceFromRecord would have built them; a whole one is left as
    // it is. False when the model has no definition (nothing attached).
    bool makeWhole(OrvDevice *device);
    OrvDevice *standardDeviceForModel(TolvanEnums::CORVANE_model model, QString name);
    OrvDevice *standardDeviceFromWiredInfo(QString modelName, QString text);
    // The offline Hollins shown while no mixer is connected.
    Q_INVOKABLE OrvDevice *defaultDevice();

    OrvDevice *standardDevice(bool wired, BonjourRecord *record, OrvDeviceDefinition &definition);
    void initializeStandardDevice(OrvDevice *device, TolvanEnums::CORVANE_model model,
                                  OrvDeviceDefinition &definition);

private:
    OrvDeviceFactory() = default;
};
