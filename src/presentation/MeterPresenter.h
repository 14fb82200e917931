#pragma once

#include <QObject>

class MeterParameter;
class Taper;

// What one meter shows: the displayed level, the held peak and the clip lamp
// of one MeterParameter, in dB and as fractions of the strip meter's taper.
// Owned by MeterPresenterManager. The ballistics that move the displayed level
// towards the readings are not here yet: the levels stay where construction
// or reset() put them, and only the reported level follows the parameter.
class MeterPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float value READ getValue NOTIFY valueChanged)
    Q_PROPERTY(float percentValue READ getPercentValue NOTIFY valueChanged)
    Q_PROPERTY(float peakValue READ getPeakValue NOTIFY peakValueChanged)
    Q_PROPERTY(float percentPeakValue READ getPercentPeakValue NOTIFY peakValueChanged)
    Q_PROPERTY(bool meterClipping READ getMeterClipping NOTIFY meterClippingChanged)

public:
    static constexpr float silence = -300.0f;

    // A null parameter gives a presenter that never receives readings.
    MeterPresenter(QObject* parent, MeterParameter* parameter);

    MeterParameter* parameter() const { return m_parameter; }

signals:
    void valueChanged();
    void reportedValueChanged();
    void peakValueChanged();
    void meterClippingChanged();

public slots:
    // Takes the parameter's current value as the newest reading.
    void updateActualValue();
    float getValue() const { return m_value; }
    float getPercentValue() const { return percent(m_value); }
    float getReportedValue() const { return m_reported; }
    float getPeakValue() const { return m_peak; }
    float getPercentPeakValue() const { return percent(m_peak); }
    bool getMeterClipping() const { return m_clipping; }
    // Silence: every level to -300 dB and the clip lamp off, all signalled.
    void reset();

private:
    float percent(float level) const;

    MeterParameter* m_parameter = nullptr;
    float m_value = silence;
    float m_reported = silence;
    Taper* m_taper = nullptr;
    float m_peak = silence;
    bool m_clipping = false;
};
