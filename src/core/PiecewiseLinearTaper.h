#pragma once

#include "Taper.h"

#include <QList>

// One break point of a piecewise linear taper: the control position at the
// end of a segment and the value there.
struct PiecewiseLinearSegment
{
    float percent = 0.0f;
    float value = 0.0f;
};

// Straight segments through break points; the first segment starts at
// position 0 with the minimum, the last break point sits at position 1.
class PiecewiseLinearTaper : public Taper
{
    Q_OBJECT
public:
    PiecewiseLinearTaper(QObject *parent, float min, float max,
                         const QList<PiecewiseLinearSegment> &segments);

    QList<PiecewiseLinearSegment> segments() const { return m_segments; }

public slots:
    float valueFromPercent(float percent) override;
    float percentFromValue(float value) override;

private:
    static bool segmentsAcceptable(float max, const QList<PiecewiseLinearSegment> &segments);

    QList<PiecewiseLinearSegment> m_segments;
};
