#include "LogarithmicTaper.h"
#include "LogCategories.h"

#include <QtGlobal>
#include <cmath>

LogarithmicTaper::LogarithmicTaper(QObject *parent, float min, float max)
    : Taper(parent)
{
    setMinumumMaximum(min, max);
}

void LogarithmicTaper::setMinumumMaximum(float min, float max)
{
    if (!(min < max)) {
        qCWarning(lcCore, "Taper: minimum cannot be larger than maximum");
        return;
    }
    // The logarithm of zero or of a negative bound has no finite value; a
    // negative minimum is refused like zero so the taper never answers NaN.
    if (min <= 0.0f || max == 0.0f) {
        qCWarning(lcCore, "Taper: max or min cannot be equal to zero");
        return;
    }
    m_minimum = min;
    m_maximum = max;
    m_lnMinimum = std::log(min);
    m_lnMaximum = std::log(max);
    m_valid = true;
}

float LogarithmicTaper::valueFromPercent(float percent)
{
    if (!m_valid || !(percent > 0.0f))
        return m_minimum;
    if (percent >= 1.0f)
        return m_maximum;
    return std::exp(m_lnMinimum + (m_lnMaximum - m_lnMinimum) * percent);
}

float LogarithmicTaper::percentFromValue(float value)
{
    if (!m_valid || !(value > m_minimum))
        return 0.0f;
    if (value >= m_maximum)
        return 1.0f;
    return (std::log(value) - m_lnMinimum) / (m_lnMaximum - m_lnMinimum);
}
