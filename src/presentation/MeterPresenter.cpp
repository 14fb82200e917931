/*
 * Turns the readings of one meter parameter into a displayed level, a held peak and a clip lamp. A
 * reading is only stored by updateActualValue(); the ticks of update() then move the level towards
 * it. The peak follows the displayed level, while the lamp follows the raw reading. A differing
 * reading signals readingMoved(), and the result of update() tells the caller whether further
 * ticks are needed.
 */
#include "MeterPresenter.h"

#include <cmath>

#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "OrvEnums.h"
#include "Taper.h"
#include "TaperDistributor.h"

MeterPresenter::HoldTimes MeterPresenter::holdTimesFor(int meterClipHold, int meterPeakHold, int rtaPeakHold)
{
    HoldTimes holds;
    switch (meterClipHold) {
    case OrvEnums::CLIPHOLD_SLOW:
        holds.meterClip = 2500;
        break;
    case OrvEnums::CLIPHOLD_REALLY_SLOW:
        holds.meterClip = 5000;
        break;
    default:
        holds.meterClip = 1250;
        break;
    }
    // PEAKHOLD_OFF holds like PEAKHOLD_FAST: only the views hide the marker.
    holds.meterPeak = meterPeakHold == OrvEnums::PEAKHOLD_SLOW ? 5400 : 1350;
    holds.rtaPeak = rtaPeakHold == OrvEnums::PEAKHOLD_SLOW ? 3600 : 600;
    return holds;
}

MeterPresenter::HoldTimes MeterPresenter::holdTimesFromSettings()
{
    GlobalSettings* settings = GlobalSettings::singleton();
    return holdTimesFor(settings->getMeterClipHold(), settings->getMeterPeakHold(), settings->getRtaPeakHold());
}

MeterPresenter::MeterPresenter(QObject* parent, MeterParameter* parameter)
    : QObject(parent)
    , m_parameter(parameter)
    , m_taper(TaperDistributor::singleton()->channelStripMeterTaper())
{
    // Without a parameter the presenter stays at silence and counts as an ordinary meter.
    if (!m_parameter)
        return;
    connect(m_parameter, &Parameter::valueChanged, this, &MeterPresenter::updateActualValue);
    // Only the reading is taken here, without a signal; the displayed level is still silence and
    // rises on the first tick.
    m_reported = m_parameter->getValue().toFloat();
    m_analyserBand = m_parameter->getChannel() == OrvEnums::METERTYPE_RTA_BAND;
}

void MeterPresenter::updateActualValue()
{
    if (!m_parameter)
        return;
    const float previous = m_reported;
    m_reported = m_parameter->getValue().toFloat();
    emit reportedValueChanged();
    // An exact comparison: a repeated reading must not ask for ticks again, or a still meter would
    // keep the timer busy.
    if (m_reported != previous)
        emit readingMoved();
}

void MeterPresenter::update(float decayA, float decayB, float timeElapsed)
{
    update(decayA, decayB, timeElapsed, holdTimesFromSettings());
}

bool MeterPresenter::update(float decayA, float decayB, float timeElapsed, const HoldTimes& holds)
{
    // Instant rise, exponential fall towards the reading. The fall is done
    // once a tick no longer moves the level by a visible step.
    const float candidate = m_reported < m_value ? decayA * m_reported + decayB * m_value : m_reported;
    // With weights 0.1 and 0.9, a level of -20 and a reading of -40 give -22. Once the gap is
    // under 0.5 dB the step is under 0.05, so the level rests slightly above its reading.
    const bool moved = std::fabs(candidate - m_value) > minimumStep;
    if (moved) {
        m_value = candidate;
        emit valueChanged();
    }

    // The lamp goes out on the first tick that finds the hold used up.
    if (m_reported >= clipThreshold) {
        // Refilled on each tick at or above the threshold, so the countdown begins only after the
        // reading falls.
        m_clipHoldLeft = m_analyserBand ? 0 : holds.meterClip;
        if (!m_clipping) {
            m_clipping = true;
            emit meterClippingChanged();
        }
    } else if (m_clipping) {
        if (m_clipHoldLeft <= 0) {
            m_clipping = false;
            emit meterClippingChanged();
        } else {
            // With 1250 ms and 30 ms ticks, the 42nd tick below the threshold leaves -10 and the
            // 43rd puts the lamp out.
            m_clipHoldLeft = int(float(m_clipHoldLeft) - timeElapsed);
        }
    }

    // A new peak restarts the hold; a hold run out drops the peak to the
    // displayed level and holds that.
    if (m_value - m_peak > minimumStep || m_peakHoldLeft <= 0) {
        m_peakHoldLeft = m_analyserBand ? holds.rtaPeak : holds.meterPeak;
        if (std::fabs(m_peak - m_value) > minimumStep) {
            m_peak = m_value;
            emit peakValueChanged();
        }
    } else {
        m_peakHoldLeft = int(float(m_peakHoldLeft) - timeElapsed);
    }
    return moved || (m_clipping && m_reported < clipThreshold) || m_peak - m_value > minimumStep;
}

void MeterPresenter::reset()
{
    m_value = silence;
    // Clearing the reading too keeps the next tick from raising the level back to the old one.
    m_reported = silence;
    m_peak = silence;
    m_clipping = false;
    emit valueChanged();
    emit peakValueChanged();
    emit meterClippingChanged();
}

float MeterPresenter::percent(float level) const
{
    if (m_taper)
        return m_taper->percentFromValue(level);
    // Without a taper, -60 to 0 dB maps linearly: -30 gives 0.5, and levels above 0 dB exceed 1.
    return level > -60.0f ? (level + 60.0f) / 60.0f : 0.0f;
}
