#include "FxParameterModel.h"

#include "OrvDevice.h"

FxParameterModel::FxParameterModel(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}
