#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Complete, so that QML receives the taper as the object it is.
#include "Taper.h"

class Parameter;

// What the effects view and the readout's text field ask of a parameter: its
// value as text with its unit, the names, buttons, visibility and taper of
// typed effect parameters, and the conversion of a typed number (feet,
// milliseconds of sound travel, Fahrenheit, percent, pre-amp steps) into the
// stored unit. Stateless; one instance is published to QML.
//
// Rules key on the parameter kind and the section kind. For typed effect
// parameters these are the effect code (0 to 56) and the effect type; the two
// number spaces overlap and the rules apply by number unless they test the
// is-effect flag. Numbers are written with a point whatever the locale.
class ParameterFormatter : public QObject
{
    Q_OBJECT

public:
    enum ParameterUnit {
        Decibel = 0,
        Milliseconds = 1,
        Seconds = 2,
        Hertz = 3,
        Percent = 4,
        Temperature = 5,
        None = 6
    };
    Q_ENUM(ParameterUnit)

    explicit ParameterFormatter(QObject* parent = nullptr);

    // The bare number behind the readout; waveform and sweep-type codes read
    // the parameter's own value instead of value.
    QString valueToString(Parameter* parameter, const QVariant& value, bool scaleThousands) const;
    // The unit the readout appends.
    static ParameterUnit unitForParameter(const Parameter* parameter, bool isFx);
    // Pre-amp gain step of a mixer model; 0.5 for models without one of their own.
    static float preampGainStep(int model);

public slots:
    QString readoutForCurrentParameterValue(Parameter* parameter, QVariant currentValue, bool isFx);
    QString readoutForCurrentParameterValue(Parameter* parameter, QVariant currentValue);
    QString nameForFxParameter(Parameter* parameter);
    QString buttonNameForFxTapParameter(Parameter* parameter);
    QStringList buttonNamesForFxParameter(Parameter* parameter);
    QVariantList buttonValuesForFxParameter(Parameter* parameter);
    int selectionForParameter(Parameter* parameter, QVariant value);
    float convertedValueForParameter(Parameter* parameter, QVariant inValue, uint textFieldIndex);
    Taper* taperForFxParameter(Parameter* parameter);
    bool isWaveformParameter(Parameter* parameter);
    bool isRateParameter(Parameter* parameter);
    bool isDepthParameter(Parameter* parameter);
    bool isFeedbackParameter(Parameter* parameter);
    bool isSweepFilterParameter(Parameter* parameter);
    bool isSweepFilterTypeParameter(Parameter* parameter);
    bool isDelay1Parameter(Parameter* parameter);
    bool isDelay2Parameter(Parameter* parameter);
    bool isHiddenParameter(Parameter* parameter);
};
