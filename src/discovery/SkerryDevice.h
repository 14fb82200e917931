#pragma once

#include "Device.h"

// One networked speaker box; for now only its type for QML and the device
// operations it must supply.
class SkerryDevice : public Device
{
    Q_OBJECT

public:
    explicit SkerryDevice(const BonjourRecord* record, QObject* parent = nullptr);

public slots:
    QString modelName() const override;
    QString image() const override;
    QString name() const override;
    void update_meter(int meterId, const QVariant& level) override;
    void update_parameter(bool compareOnly, int target, int unused, int pid, uint raw) override;
    void update_string_parameter(bool compareOnly, int target, int labelId, const QString& text) override;

private:
    QString m_serviceName;
};
