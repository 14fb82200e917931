#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class OrvDeviceReadoutViewModel;
class Parameter;
class Taper;

// What a fader, slider or knob binds instead of doing taper maths itself:
// one parameter seen as a position along the control's travel (0 at the
// lowest end, 1 at the highest), through the taper when there is one and
// linearly between the parameter's bounds otherwise, plus the value's text:
// the first of the texts the mixer's readout gives for the parameter's own
// value (a delay distance in metres, a fader at its bottom as "off"; never a
// held EQ graph's band pair, which is the navigation bar's), or, for an
// effect row, the formatter's text of the value in its display scale. The
// text follows what the readout's text depends on besides the value (a
// channel's EQ or dynamics model, the readout's radio-button flag).
//
// Writing position or value is a user's edit: it goes through the
// parameter's QML setter, which clamps, decides whether anything changed and
// sends it. A change from anywhere else (the mixer, a recall) only moves
// position and text. The control calls touch() when the user takes hold of
// it; the view placing the control decides what a touch means (usually
// selecting the parameter's channel).
//
// GUI thread only, like the parameter it binds.
class ParameterControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Parameter* parameter READ parameter WRITE setParameter NOTIFY parameterChanged)
    Q_PROPERTY(Taper* taper READ taper WRITE setTaper NOTIFY taperChanged)
    // Linear controls only: a written value is snapped down to a multiple.
    Q_PROPERTY(qreal stepValue READ stepValue WRITE setStepValue NOTIFY stepValueChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY parameterChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(qreal minimum READ minimum NOTIFY rangeChanged)
    Q_PROPERTY(qreal maximum READ maximum NOTIFY rangeChanged)
    Q_PROPERTY(QVariant defaultValue READ defaultValue NOTIFY rangeChanged)

public:
    explicit ParameterControl(QObject* parent = nullptr);
    ~ParameterControl() override;

    Parameter* parameter() const;
    void setParameter(Parameter* parameter);
    Taper* taper() const;
    void setTaper(Taper* taper);
    qreal stepValue() const { return m_stepValue; }
    void setStepValue(qreal step);

    bool isValid() const;
    QVariant value() const;
    void setValue(const QVariant& value);
    qreal position() const;
    void setPosition(qreal position);
    QString text() const;
    qreal minimum() const;
    qreal maximum() const;
    QVariant defaultValue() const;

    // The same mapping for any value or position (ghost caps, scales, the
    // ends of a knob's scale); nothing is written.
    Q_INVOKABLE qreal positionOfValue(qreal value) const;
    Q_INVOKABLE qreal valueAtPosition(qreal position) const;

    // Back to the parameter's default, as a user's edit.
    Q_INVOKABLE void reset();
    // The user took hold of the control.
    Q_INVOKABLE void touch();

signals:
    void parameterChanged();
    void taperChanged();
    void stepValueChanged();
    void valueChanged();
    void positionChanged();
    void textChanged();
    void rangeChanged();
    void touched();

private:
    void valueMoved();
    void followTextContext();

    QPointer<Parameter> m_parameter;
    QPointer<OrvDeviceReadoutViewModel> m_readout;
    QList<QMetaObject::Connection> m_textConnections;
    QPointer<Taper> m_taper;
    qreal m_stepValue = 0;
    QMetaObject::Connection m_valueConnection;
};
