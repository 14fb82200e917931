#pragma once

#include "Device.h"
#include "array_info.h"

class SkerryDeviceParameterModel;

// One networked speaker box; for now its type for QML, the device operations
// it must supply and the members its device connection is wired to.
class SkerryDevice : public Device
{
    Q_OBJECT

public:
    explicit SkerryDevice(const BonjourRecord* record, QObject* parent = nullptr);

    // Set once, right after construction; null until then.
    SkerryDeviceParameterModel* parameterModel() const { return m_parameterModel; }
    void setParameterModel(SkerryDeviceParameterModel* model) { m_parameterModel = model; }
    // The box's place in its array as last reported.
    array_info arrayInfo() const { return m_arrayInfo; }

signals:
    // Ask the box's connection to have the box identify itself.
    void detectedIdentify();
    void connectedIdentify();

public slots:
    QString modelName() const override;
    QString image() const override;
    QString name() const override;
    void update_speaker(array_info info);
    void update_meter(int meterId, const QVariant& level) override;
    void update_parameter(bool compareOnly, int target, int unused, int pid, uint raw) override;
    void update_string_parameter(bool compareOnly, int target, int labelId, const QString& text) override;

private:
    QString m_serviceName;
    SkerryDeviceParameterModel* m_parameterModel = nullptr;
    array_info m_arrayInfo;
};
