#pragma once

#include <QList>
#include <QObject>
#include <QObjectList>

class Device;

// A group of speaker boxes shown as one entry: one single box or every box
// of one array, top down. The group owns its members: a member removed, and
// every member of a group destroyed, is scheduled for deferred deletion.
class Agglomeration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> devices READ getDevicesAsObjects NOTIFY devicesChanged)
    Q_PROPERTY(int deviceCount READ getDeviceCount NOTIFY deviceCountChanged)

public:
    explicit Agglomeration(QObject* parent = nullptr);
    ~Agglomeration() override;

signals:
    void devicesChanged();
    void deviceCountChanged();

public slots:
    // One member: the member's texts; several: the array's.
    QString modelName() const;
    QString name() const;
    QString image() const;
    // Null for a group without members.
    Device* getFirstDevice() const;
    QList<Device*> getDevices() const { return m_devices; }
    QObjectList getDevicesAsObjects() const { return m_objects; }
    int getDeviceCount() const { return m_devices.size(); }
    // The first member with the same service name, or null.
    Device* devicesContains(Device* device) const;
    void addDevice(Device* device);
    void removeDevice(Device* device);

private:
    QList<Device*> m_devices;
    QObjectList m_objects;
};
