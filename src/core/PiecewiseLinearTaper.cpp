/*
 * Maps a control position to a value and back along straight lines joining break points. The
 * constructor checks the list once and sets m_valid only when it passes; otherwise both
 * conversions fall back to the minimum or position 0. They walk the points in the same way,
 * carrying the start of the current segment along.
 */
#include "PiecewiseLinearTaper.h"
#include "LogCategories.h"

#include <QtGlobal>

PiecewiseLinearTaper::PiecewiseLinearTaper(QObject *parent, float min, float max,
                                           const QList<PiecewiseLinearSegment> &segments)
    : Taper(parent)
{
    // Range stored directly: the minimum is deliberately not checked against
    // the maximum or the first break point.
    m_minimum = min;
    m_maximum = max;
    if (!segmentsAcceptable(max, segments))
        return;
    m_segments = segments;
    m_valid = true;
}

bool PiecewiseLinearTaper::segmentsAcceptable(float max, const QList<PiecewiseLinearSegment> &segments)
{
    if (segments.isEmpty()) {
        qCWarning(lcCore, "Taper: Piecewise taper has no segments.");
        return false;
    }
    const PiecewiseLinearSegment &last = segments.last();
    if (last.value > max) {
        qCWarning(lcCore, "Taper: Last segment value is greater than taper maximum.");
        return false;
    }
    if (last.percent != 1.0f) {
        qCWarning(lcCore, "Taper: Last segment percent is not 100 percent.");
        return false;
    }
    // Positions must rise strictly, as their difference is a divisor later; equal neighbouring
    // values pass and make a flat stretch.
    for (int i = 1; i < segments.size(); ++i) {
        if (segments.at(i).value < segments.at(i - 1).value
            || !(segments.at(i).percent > segments.at(i - 1).percent)) {
            qCWarning(lcCore, "Taper: Taper segments malformed or not in ascending order.");
            return false;
        }
    }
    return true;
}

float PiecewiseLinearTaper::valueFromPercent(float percent)
{
    // The negated comparison also sends NaN to the minimum.
    if (!m_valid || !(percent > 0.0f))
        return m_minimum;
    if (percent >= 1.0f)
        return m_maximum;

    float startPercent = 0.0f;
    float startValue = m_minimum;
    for (const PiecewiseLinearSegment &end : m_segments) {
        // Strictly greater: a position on a break point gets that point's value.
        if (end.percent > percent) {
            // With minimum 0 and points (0.5, 500) and (1, 5000), position 0.75 gives slope 9000
            // and 6750 - 4000 = 2750.
            const float slope = (end.value - startValue) / (end.percent - startPercent);
            return slope * percent + (end.value - end.percent * slope);
        }
        startPercent = end.percent;
        startValue = end.value;
    }
    return m_maximum;
}

float PiecewiseLinearTaper::percentFromValue(float value)
{
    if (!m_valid || !(value > m_minimum))
        return 0.0f;
    if (value >= m_maximum)
        return 1.0f;

    float startPercent = 0.0f;
    float startValue = m_minimum;
    for (const PiecewiseLinearSegment &end : m_segments) {
        // The strict test skips flat segments, so the slope divided by below is not zero; a value
        // on a flat stretch maps to its far end.
        if (end.value > value) {
            const float slope = (end.value - startValue) / (end.percent - startPercent);
            return (value - (end.value - end.percent * slope)) / slope;
        }
        startPercent = end.percent;
        startValue = end.value;
    }
    // Reached when the last break point's value is below the maximum and value lies at or above
    // it.
    return 1.0f;
}
