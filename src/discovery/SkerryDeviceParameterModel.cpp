/*
 * Constructs the model with an empty user list for subclasses.
 */
#include "SkerryDeviceParameterModel.h"

SkerryDeviceParameterModel::SkerryDeviceParameterModel(QObject* parent)
    : QObject(parent)
{
}
