#include "MeterPresenter.h"

#include "MeterParameter.h"
#include "Taper.h"
#include "TaperDistributor.h"

MeterPresenter::MeterPresenter(QObject* parent, MeterParameter* parameter)
    : QObject(parent)
    , m_parameter(parameter)
    , m_taper(TaperDistributor::singleton()->channelStripMeterTaper())
{
    if (!m_parameter)
        return;
    connect(m_parameter, &Parameter::valueChanged, this, &MeterPresenter::updateActualValue);
    m_reported = m_parameter->getValue().toFloat();
}

void MeterPresenter::updateActualValue()
{
    if (!m_parameter)
        return;
    m_reported = m_parameter->getValue().toFloat();
    emit reportedValueChanged();
}

void MeterPresenter::reset()
{
    m_value = silence;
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
    return level > -60.0f ? (level + 60.0f) / 60.0f : 0.0f;
}
