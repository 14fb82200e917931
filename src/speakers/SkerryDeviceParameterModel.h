#pragma once

#include <QList>
#include <QObject>

class MeterParameter;
class Parameter;

// The parameters of one speaker box in eleven lists by the table they belong
// to (a parameter's place in its list is its id on the wire), and the named
// accessors that hand them to QML. The concrete model fills the lists; an
// accessor whose index lies beyond its list returns null.
class SkerryDeviceParameterModel : public QObject
{
    Q_OBJECT

public:
    enum ListKind { Device, Status, User, Profile, Throw, Voicing, Fir, Xover, NoiseGate, Meter, String };

    explicit SkerryDeviceParameterModel(QObject* parent = nullptr);

    QList<Parameter*> statusParameterList() const { return m_statusParameters; }
    QList<Parameter*> userParameterList() const { return m_userParameters; }
    QList<MeterParameter*> meterParameterList() const { return m_meterParameters; }

    // The parameter at index of the named list, or null.
    Parameter* parameterAt(ListKind list, qint64 index) const;

    virtual void createParameters() {}

#define SKERRY_ACCESSOR0(name, list, index) Q_INVOKABLE Parameter* name() const;
#define SKERRY_ACCESSOR1(name, list, first, step) Q_INVOKABLE Parameter* name(int argument) const;
#include "SkerryParameterAccessors.def"
#undef SKERRY_ACCESSOR0
#undef SKERRY_ACCESSOR1

signals:
    void parameterValueChanged();
    void parameterValueChangedFromQml(Parameter* parameter);

protected:
    QList<Parameter*> m_deviceParameters;
    QList<Parameter*> m_statusParameters;
    QList<Parameter*> m_userParameters;
    QList<Parameter*> m_profileParameters;
    QList<Parameter*> m_throwParameters;
    QList<Parameter*> m_voicingParameters;
    QList<Parameter*> m_firParameters;
    QList<Parameter*> m_xoverParameters;
    QList<Parameter*> m_noiseGateParameters;
    QList<MeterParameter*> m_meterParameters;
    QList<Parameter*> m_stringParameters;
};
