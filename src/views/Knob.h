#pragma once

#include <QObject>

class Parameter;

// One band handle of the EQ curve item: the parameters that its QML handle
// moves (frequency, gain, Q) and that shape its curve (type, slope, enable).
// The parameters belong to the mixer's parameter model; the knob only points
// at them.
class Knob : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Parameter* frequencyParameter READ frequencyParameter NOTIFY frequencyParameterChanged)
    Q_PROPERTY(Parameter* gainParameter READ gainParameter NOTIFY gainParameterChanged)
    Q_PROPERTY(Parameter* qParameter READ qParameter NOTIFY qParameterChanged)
    Q_PROPERTY(Parameter* typeParameter READ typeParameter NOTIFY typeParameterChanged)
    Q_PROPERTY(Parameter* slopeParameter READ slopeParameter NOTIFY slopeParameterChanged)
    Q_PROPERTY(Parameter* enableParameter READ enableParameter NOTIFY enableParameterChanged)

public:
    explicit Knob(QObject* parent = nullptr);

    int shelfType() const { return m_shelfType; }

public slots:
    Parameter* frequencyParameter() const { return m_frequency; }
    Parameter* gainParameter() const { return m_gain; }
    Parameter* qParameter() const { return m_q; }
    Parameter* typeParameter() const { return m_type; }
    Parameter* slopeParameter() const { return m_slope; }
    Parameter* enableParameter() const { return m_enable; }

    void setFrequencyParameter(Parameter* parameter);
    void setGainParameter(Parameter* parameter);
    void setQParameter(Parameter* parameter);
    void setTypeParameter(Parameter* parameter);
    void setSlopeParameter(Parameter* parameter);
    void setEnableParameter(Parameter* parameter);

    void setShelfType(int type) { m_shelfType = type; }
    // Writes the type parameter as a user edit: the knob's shelf type, or
    // parametric.
    void setIsShelf(bool isShelf);
    bool isParametricType() const;

signals:
    void frequencyParameterChanged();
    void gainParameterChanged();
    void qParameterChanged();
    void typeParameterChanged();
    void slopeParameterChanged();
    void enableParameterChanged();

private:
    Parameter* m_frequency = nullptr;
    Parameter* m_gain = nullptr;
    Parameter* m_q = nullptr;
    Parameter* m_type = nullptr;
    Parameter* m_slope = nullptr;
    Parameter* m_enable = nullptr;
    int m_shelfType;
};
