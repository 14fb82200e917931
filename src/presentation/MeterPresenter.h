#pragma once

#include <QObject>

class MeterParameter;
class Taper;

// What one meter shows, from the readings of one MeterParameter: a displayed
// level that rises at once and falls exponentially, a peak held for a while
// and then dropped to the displayed level, and a clip lamp held for a while
// after the reading falls below the clip threshold. Levels in dB; the
// percent values are fractions of the channel-strip meter taper.
//
// MeterPresenterManager owns every presenter and drives all of them from one
// timer; readings only store the reported level, ticks move the rest.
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
    // A reading at or above this lights the clip lamp.
    static constexpr float clipThreshold = -3.0f;
    // Moves smaller than this are not shown (and not signalled).
    static constexpr float minimumStep = 0.05f;

    // Hold times in ms for the hold settings, chosen when a hold starts.
    struct HoldTimes
    {
        int meterClip;  // ordinary meters; analyser bands hold no clip
        int meterPeak;
        int rtaPeak;    // analyser band meters
    };
    // From the application settings, read now.
    static HoldTimes holdTimesFromSettings();
    // The times of the three settings' values (TOLVAN_cliphold, TOLVAN_peakhold).
    static HoldTimes holdTimesFor(int meterClipHold, int meterPeakHold, int rtaPeakHold);

    // A null parameter gives a presenter that never receives readings.
    MeterPresenter(QObject* parent, MeterParameter* parameter);

    MeterParameter* parameter() const { return m_parameter; }

    // One tick with the hold times already read (the manager reads the
    // settings once per tick for every presenter). Returns whether a later
    // tick can still change what the meter shows: a fall that moved on this
    // tick, a held peak above the level or a lit clip lamp whose reading
    // went below the threshold. A presenter at rest stays so until a
    // reading differs from the one before.
    bool update(float decayA, float decayB, float timeElapsed, const HoldTimes& holds);

signals:
    void valueChanged();
    // Every new reading; no property uses it.
    void reportedValueChanged();
    // A reading differs from the one before: ticks are needed again.
    void readingMoved();
    void peakValueChanged();
    void meterClippingChanged();

public slots:
    // One tick: decayA weighs the reading and decayB the displayed level in a
    // fall; timeElapsed (ms) counts down the holds.
    void update(float decayA, float decayB, float timeElapsed);
    // Takes the parameter's current value as the newest reading.
    void updateActualValue();
    float getValue() const { return m_value; }
    float getPercentValue() const { return percent(m_value); }
    float getReportedValue() const { return m_reported; }
    float getPeakValue() const { return m_peak; }
    float getPercentPeakValue() const { return percent(m_peak); }
    bool getMeterClipping() const { return m_clipping; }
    // Silence: every level to -300 dB and the clip lamp off, all signalled.
    // The hold times left run on.
    void reset();

private:
    float percent(float level) const;

    MeterParameter* m_parameter = nullptr;
    float m_value = silence;
    float m_reported = silence;
    Taper* m_taper = nullptr;
    float m_peak = silence;
    int m_peakHoldLeft = 0;
    bool m_clipping = false;
    int m_clipHoldLeft = 0;
    bool m_analyserBand = false;
};
