/*
 * Keeps the same boxes in two parallel lists, one typed and one of plain objects for the devices
 * property, so every change has to touch both. The texts come from the member when there is
 * exactly one; an empty group gets the array's texts too.
 */
#include "Agglomeration.h"

#include "Device.h"

Agglomeration::Agglomeration(QObject* parent)
    : QObject(parent)
{
}

Agglomeration::~Agglomeration()
{
    while (!m_devices.isEmpty()) {
        Device* device = m_devices.takeFirst();
        m_objects.removeFirst();
        device->deleteLater();
    }
}

QString Agglomeration::modelName() const
{
    if (m_devices.size() == 1)
        return m_devices.first()->modelName();
    return QStringLiteral("SKERRY-ARRAY");
}

QString Agglomeration::name() const
{
    if (m_devices.size() == 1)
        return m_devices.first()->name();
    return QStringLiteral("Array");
}

QString Agglomeration::image() const
{
    if (m_devices.size() == 1)
        return m_devices.first()->image();
    return QStringLiteral("qrc:/images/SKERRY_A_group.png");
}

Device* Agglomeration::getFirstDevice() const
{
    return m_devices.isEmpty() ? nullptr : m_devices.first();
}

Device* Agglomeration::devicesContains(Device* device) const
{
    if (!device)
        return nullptr;
    // Compares record names, not pointers, so another object for the same box also finds its
    // member.
    const QString name = device->record()->name;
    for (Device* member : m_devices) {
        if (member->record()->name == name)
            return member;
    }
    return nullptr;
}

void Agglomeration::addDevice(Device* device)
{
    if (!device)
        return;
    m_devices.append(device);
    m_objects.append(device);
    emit devicesChanged();
    emit deviceCountChanged();
}

void Agglomeration::removeDevice(Device* device)
{
    if (!device)
        return;
    m_devices.removeAll(device);
    m_objects.removeAll(device);
    // Receivers run while the device still exists but is already out of both lists.
    emit devicesChanged();
    emit deviceCountChanged();
    device->deleteLater();
}
