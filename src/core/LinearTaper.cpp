/*
 * Maps travel from 0 to 1 onto a straight line between two bounds, and back, clamping at both
 * ends.
 */
#include "LinearTaper.h"

LinearTaper::LinearTaper(QObject *parent, float min, float max)
    : Taper(parent)
{
    setMinumumMaximum(min, max);
}

float LinearTaper::valueFromPercent(float percent)
{
    // The negated comparison also catches NaN, which then gives the minimum.
    if (!m_valid || !(percent > 0.0f))
        return m_minimum;
    if (percent >= 1.0f)
        return m_maximum;
    return m_minimum + (m_maximum - m_minimum) * percent;
}

float LinearTaper::percentFromValue(float value)
{
    if (!m_valid || !(value > m_minimum))
        return 0.0f;
    if (value >= m_maximum)
        return 1.0f;
    return (value - m_minimum) / (m_maximum - m_minimum);
}
