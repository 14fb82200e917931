/*
 * Keeps the box's service name and its last array report; meter and parameter updates are accepted
 * and ignored.
 */
#include "SkerryDevice.h"

SkerryDevice::SkerryDevice(const BonjourRecord* record, QObject* parent)
    : Device(record, parent)
    , m_serviceName(record ? record->name : QString())
{
}

QString SkerryDevice::modelName() const
{
    return name2modelName(m_serviceName);
}

QString SkerryDevice::image() const
{
    return QString();
}

QString SkerryDevice::name() const
{
    return m_serviceName;
}

// Replaces the whole report; copies handed out earlier by arrayInfo() keep the old values.
void SkerryDevice::update_speaker(array_info info)
{
    m_arrayInfo = info;
}

void SkerryDevice::update_meter(int, const QVariant&) {}
void SkerryDevice::update_parameter(bool, int, int, int, uint) {}
void SkerryDevice::update_string_parameter(bool, int, int, const QString&) {}
