#pragma once

#include "Device.h"
#include "array_info.h"

class SkerryDeviceParameterModel;

// One networked speaker box: its model and serial (worked out once from the
// service name), where it hangs in its array, and its parameter model. The
// box's connection reports to it through queued calls; array changes go on
// to the speaker manager.
class SkerryDevice : public Device
{
    Q_OBJECT
    Q_PROPERTY(SkerryDeviceParameterModel* parameterModel READ parameterModel NOTIFY nullSignal)
    Q_PROPERTY(TolvanEnums::BRASK_model model READ model NOTIFY modelChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY modelNameChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString serial READ serialText NOTIFY serialChanged)
    Q_PROPERTY(bool arrayMismatch READ isArrayMismatch NOTIFY arrayMismatchChanged)

public:
    explicit SkerryDevice(const BonjourRecord* record, QObject* parent = nullptr);

    // Set once, right after construction; null until then.
    SkerryDeviceParameterModel* parameterModel() const { return m_parameterModel; }
    void setParameterModel(SkerryDeviceParameterModel* model) { m_parameterModel = model; }
    TolvanEnums::BRASK_model model() const { return m_model; }
    quint32 serial() const { return m_serial; }
    // The serial as six upper-case hexadecimal digits.
    QString serialText() const;
    // The box's place in its array as last reported.
    array_info arrayInfo() const { return m_arrayInfo; }
    void setArrayMismatch(bool mismatch);
    void setFlyableSub(bool flyable) { m_flyableSub = flyable; }
    // Compare-only reports that differed from the local value.
    int differingValues() const { return m_differingValues; }

    Q_INVOKABLE bool isArrayMismatch() const { return m_arrayMismatch; }
    Q_INVOKABLE bool isFlyableSub() const { return m_flyableSub; }

signals:
    // Declared for QML; the values they announce never change.
    void nullSignal();
    void modelChanged();
    void modelNameChanged();
    void nameChanged();
    void serialChanged();
    void xmlVersionChanged();
    void arrayMismatchChanged();
    // To the speaker manager: a first array record to sort, or a change of
    // the box's place in an array.
    void triageDevice(SkerryDevice* device);
    void updateArray(SkerryDevice* device);
    // Ask the box's connection to have the box identify itself.
    void detectedIdentify();
    void connectedIdentify();

public slots:
    QString modelName() const override;
    QString image() const override;
    QString name() const override;
    void update_speaker(array_info info);
    void update_meter(int meterId, const QVariant& level) override;
    void update_parameter(bool compareOnly, int target, int instance, int pid, uint raw) override;
    void update_string_parameter(bool compareOnly, int target, int labelId, const QString& text) override;

private:
    QString m_serviceName;
    TolvanEnums::BRASK_model m_model = TolvanEnums::BRASK_MODEL_GENERIC;
    quint32 m_serial = 0;
    SkerryDeviceParameterModel* m_parameterModel = nullptr;
    array_info m_arrayInfo;
    bool m_arrayMismatch = false;
    bool m_flyableSub = false;
    int m_differingValues = 0;
};

// The only builder of speaker boxes: a box of a known speaker model with its
// parameter model, or null.
class SkerryDeviceFactory : public QObject
{
    Q_OBJECT

public:
    static SkerryDeviceFactory* singleton();

    SkerryDevice* standardDeviceFromRecord(const BonjourRecord* record) const;

private:
    SkerryDeviceFactory() = default;
};
