#ifndef SHOW_H
#define SHOW_H

#include "TolvanEnums.h"

#include <QObject>
#include <atomic>

// One stored show; for now only the snapshot-load signals that a mixer object
// relays for its current show, and the checksum and model that the connect
// sequence compares (set by whoever builds the show until the show's files
// are read here).
class Show : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint32 crc READ getCrc NOTIFY crcChanged)
    Q_PROPERTY(int deviceModel READ deviceModelValue NOTIFY deviceModelChanged)

public:
    explicit Show(QObject *parent = nullptr);

    // The show checksum (the CRC-32 that ends its show data); read directly
    // from the communications thread.
    quint32 getCrc() const { return m_crc.load(); }
    void setCrc(quint32 crc);
    // The mixer model the show belongs to.
    TolvanEnums::CORVANE_model getDeviceModel() const { return m_deviceModel.load(); }
    void setDeviceModel(TolvanEnums::CORVANE_model model);
    int deviceModelValue() const { return int(getDeviceModel()); }

signals:
    void crcChanged();
    void deviceModelChanged();
    void snapshotLoadDidStart();
    void snapshotLoadDidEnd();

private:
    std::atomic<quint32> m_crc { 0 };
    std::atomic<TolvanEnums::CORVANE_model> m_deviceModel { TolvanEnums::CORVANE_MODEL_GENERIC };
};

#endif // SHOW_H
