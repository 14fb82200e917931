/*
 * Turns compressor or gate settings in dB into points on the unit square and draws the resulting
 * curve with the renderer the window uses. A setter that changes a value emits a signal and
 * schedules a repaint; updatePaintNode then rebuilds the polyline from the stored values and
 * scales it to pixels. The point functions supply both the handle positions and the corners of the
 * curves. The drag functions go the other way, from a height to a value, so the two groups must
 * change together.
 */
#include "DynamicsCurve.h"

#include "ColoredTrianglesNode.h"
#include "PaintedShapesNode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double span = -DynamicsCurve::floorDb;  // 80 dB across the graph

// The slope of a segment, a vertical one counting as flat.
double slopeOf(const QPointF& a, const QPointF& b)
{
    // A threshold of 0 dB puts the knee and end points both at x = 1, where the division would be
    // by zero.
    return a.x() == b.x() ? 0.0 : (b.y() - a.y()) / (b.x() - a.x());
}

struct Rgba {
    uchar r, g, b, a;
};

// Premultiplied, as the vertex-colour material expects.
Rgba premultiplied(const QColor& c, double alpha)
{
    const double a = qBound(0.0, c.alphaF() * alpha, 1.0);
    return { uchar(std::lround(c.redF() * a * 255)), uchar(std::lround(c.greenF() * a * 255)),
             uchar(std::lround(c.blueF() * a * 255)), uchar(std::lround(a * 255)) };
}

void push(QVector<QSGGeometry::ColoredPoint2D>& v, const QPointF& p, const Rgba& c)
{
    QSGGeometry::ColoredPoint2D point;
    point.set(float(p.x()), float(p.y()), c.r, c.g, c.b, c.a);
    v.append(point);
}

// Two triangles, a-b-c and c-b-d, share the edge b-c, so a and d must be opposite corners; corners
// passed in order round the shape would overlap.
void quad(QVector<QSGGeometry::ColoredPoint2D>& v, const QPointF& a, const QPointF& b, const QPointF& c,
          const QPointF& d, const Rgba& colour)
{
    push(v, a, colour);
    push(v, b, colour);
    push(v, c, colour);
    push(v, c, colour);
    push(v, b, colour);
    push(v, d, colour);
}

// The area between the curve and the lower edge, one strip per segment.
void appendFill(QVector<QSGGeometry::ColoredPoint2D>& v, const QVector<QPointF>& points, double bottom,
                const Rgba& colour)
{
    for (int i = 1; i < points.size(); ++i) {
        const QPointF& a = points.at(i - 1);
        const QPointF& b = points.at(i);
        quad(v, a, b, QPointF(a.x(), bottom), QPointF(b.x(), bottom), colour);
    }
}

// A polyline of the given width: a band per segment and a square at every
// inner point, which fills the gap a bend leaves between two bands.
void appendLine(QVector<QSGGeometry::ColoredPoint2D>& v, const QVector<QPointF>& points, double width,
                const Rgba& colour)
{
    const double half = width / 2;
    for (int i = 1; i < points.size(); ++i) {
        const QPointF& a = points.at(i - 1);
        const QPointF& b = points.at(i);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        // n is the segment's normal scaled to half the width. A zero-length segment, which a gate
        // curve can start with, has no direction; the fixed normal avoids dividing by zero and its
        // band has no area.
        const QPointF n = length > 0 ? QPointF(-d.y() / length * half, d.x() / length * half) : QPointF(0, half);
        quad(v, a + n, b + n, a - n, b - n, colour);
    }
    for (int i = 1; i + 1 < points.size(); ++i) {
        const QPointF& p = points.at(i);
        quad(v, p + QPointF(-half, -half), p + QPointF(half, -half), p + QPointF(-half, half), p + QPointF(half, half),
             colour);
    }
}

} // namespace

DynamicsCurve::DynamicsCurve(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    setAntialiasing(false);
}

// shapeChanged also announces the point properties, which are computed from the same values;
// colour and line width have their own signals because they move no point.
void DynamicsCurve::changed()
{
    emit shapeChanged();
    update();
}

void DynamicsCurve::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    changed();
}

void DynamicsCurve::setThreshold(qreal threshold)
{
    if (m_threshold == threshold)
        return;
    m_threshold = threshold;
    changed();
}

void DynamicsCurve::setRatio(qreal ratio)
{
    if (m_ratio == ratio)
        return;
    m_ratio = ratio;
    changed();
}

void DynamicsCurve::setGain(qreal gain)
{
    if (m_gain == gain)
        return;
    m_gain = gain;
    changed();
}

void DynamicsCurve::setKnee(int knee)
{
    if (m_knee == knee)
        return;
    m_knee = knee;
    changed();
}

void DynamicsCurve::setRange(qreal range)
{
    if (m_range == range)
        return;
    m_range = range;
    changed();
}

void DynamicsCurve::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void DynamicsCurve::setLineWidth(qreal width)
{
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

QPointF DynamicsCurve::thresholdPointOf(double threshold)
{
    return QPointF(1 + threshold / span, -threshold / span);
}

QPointF DynamicsCurve::ratioPointOf(double threshold, double ratio)
{
    // At 0 dB input the output is threshold minus threshold / ratio: -20 dB at 4:1 gives -15 dB,
    // so y = 0.1875. The ratio must not be zero.
    return QPointF(1, -(threshold - threshold / ratio) / span);
}

QPointF DynamicsCurve::gainPointOf(double gain)
{
    return QPointF(0, 1 - gain / span);
}

QPointF DynamicsCurve::kneePointOf(double threshold, double gain)
{
    return QPointF(1 + threshold / span, -(threshold + gain) / span);
}

QPointF DynamicsCurve::endPointOf(double threshold, double ratio, double gain)
{
    // Lifts the ratio point by gain / 80: 0.1875 with 8 dB of gain becomes 0.0875.
    return QPointF(1, ratioPointOf(threshold, ratio).y() - (1 - gainPointOf(gain).y()));
}

QPointF DynamicsCurve::rangePointOf(double threshold, double range)
{
    // The range is taken off the threshold: -20 dB with a range of 30 dB gives -50 dB, y = 0.625.
    // Anything below -80 dB stays on the lower edge.
    return QPointF(thresholdPointOf(threshold).x(), std::min(1.0, -(threshold - range) / span));
}

QVector<QPointF> DynamicsCurve::compressorCurve(double threshold, double ratio, double gain, int knee)
{
    const QPointF g = gainPointOf(gain);
    const QPointF k = kneePointOf(threshold, gain);
    const QPointF e = endPointOf(threshold, ratio, gain);
    if (knee != KneeSoft)
        return { g, k, e };
    // The corner becomes a quadratic curve between the points 5 dB before
    // and after it on the two segments, with the corner as control point.
    const double dx = kneeWidthDb / span;
    // A quadratic curve leaves and arrives along the lines to its control point, so with a and b
    // on the two segments the knee joins them without a bend. dx is 5 / 80 = 0.0625.
    const QPointF a(k.x() - dx, k.y() - slopeOf(g, k) * dx);
    const QPointF b(k.x() + dx, k.y() + slopeOf(k, e) * dx);
    QVector<QPointF> points { g };
    for (int i = 0; i <= kneeSegments; ++i) {
        const double s = double(i) / kneeSegments;
        points.append((1 - s) * (1 - s) * a + 2 * s * (1 - s) * k + s * s * b);
    }
    points.append(e);
    return points;
}

QVector<QPointF> DynamicsCurve::uncompensatedCurve(double threshold, double ratio)
{
    return { QPointF(0, 1), thresholdPointOf(threshold), ratioPointOf(threshold, ratio) };
}

QVector<QPointF> DynamicsCurve::gateCurve(double threshold, double range)
{
    const QPointF p = rangePointOf(threshold, range);
    // Below p the curve falls at the slope of the diagonal and meets the lower edge at x = range /
    // 80: 30 dB gives 0.375. When p itself was held at the lower edge, min keeps the start from
    // lying to its right.
    const double start = std::min(p.x(), 1 + (range + floorDb) / span);
    return { QPointF(start, 1), p, thresholdPointOf(threshold), QPointF(1, 0) };
}

QVector<QPointF> DynamicsCurve::curve() const
{
    return m_kind == Gate ? gateCurve(m_threshold, m_range) : compressorCurve(m_threshold, m_ratio, m_gain, m_knee);
}

double DynamicsCurve::compressorThresholdAt(double y)
{
    return floorDb * y;
}

double DynamicsCurve::compressorRatioAt(double y, double threshold)
{
    // Solves ratioPointOf for the ratio: y = 0.1875 at -20 dB gives 20 / 5 = 4. With the finger
    // level with the threshold point or lower, the divisor would be zero or negative; 0.001 makes
    // the result a very large ratio instead.
    return -threshold / std::max(0.001, -(threshold + span * y));
}

double DynamicsCurve::compressorGainAt(double y)
{
    return (1 - y) * span;
}

double DynamicsCurve::gateThresholdAt(double y, double thresholdMinimum)
{
    return y * thresholdMinimum;
}

double DynamicsCurve::gateRangeAt(double y, double thresholdMinimum, double threshold)
{
    // Inverts rangePointOf when thresholdMinimum is -80: y = 0.625 at a threshold of -20 dB gives
    // 50 - 20 = 30 dB.
    return y * -thresholdMinimum + threshold;
}

int DynamicsCurve::vertexCount(int curvePoints, int uncompensatedPoints)
{
    // A segment takes 6 vertices and an inner point 6 more, as appendLine draws them: 3 points
    // make 18.
    const auto line = [](int n) { return n < 2 ? 0 : 6 * (n - 1) + 6 * (n - 2); };
    return 6 * std::max(0, curvePoints - 1) + line(uncompensatedPoints) + line(curvePoints);
}

QSGNode* DynamicsCurve::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const double W = width();
    const double H = height();
    if (W < 1 || H < 1) {
        delete oldNode;
        return nullptr;
    }
    const auto toPixels = [W, H](QVector<QPointF> points) {
        for (QPointF& p : points)
            p = QPointF(p.x() * W, p.y() * H);
        return points;
    };
    const QVector<QPointF> line = toPixels(curve());
    const QVector<QPointF> uncompensated =
        m_kind == Compressor ? toPixels(uncompensatedCurve(m_threshold, m_ratio)) : QVector<QPointF>();

    // The software renderer paints the same: the area under the curve,
    // then the lines.
    if (drawsWithSoftwareRenderer(window())) {
        auto* painted = dynamic_cast<PaintedShapesNode*>(oldNode);
        if (!painted) {
            delete oldNode;
            painted = new PaintedShapesNode(window(), boundingRect());
        }
        painted->reset(boundingRect());
        if (line.size() > 1) {
            QPolygonF area(line);
            // The two points on the lower edge close the curve into an area, the right one first
            // so that the outline does not cross itself.
            area << QPointF(line.last().x(), H) << QPointF(line.first().x(), H);
            QColor fill = m_color;
            fill.setAlphaF(m_color.alphaF() * 0.5);
            painted->addPolygon(area, fill);
        }
        if (uncompensated.size() > 1)
            painted->addPolyline(QPolygonF(uncompensated), m_lineWidth, m_color.darker(500));
        if (line.size() > 1)
            painted->addPolyline(QPolygonF(line), m_lineWidth, m_color);
        painted->commit();
        return painted;
    }
    auto* node = dynamic_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        delete oldNode;
        node = newColoredTrianglesNode();
    }

    QVector<QSGGeometry::ColoredPoint2D> vertices;
    vertices.reserve(vertexCount(line.size(), uncompensated.size()));
    // All three shapes share one node and later triangles paint over earlier ones, so this order
    // puts the curve on top of the darker line and the fill.
    appendFill(vertices, line, H, premultiplied(m_color, 0.5));
    appendLine(vertices, uncompensated, m_lineWidth, premultiplied(m_color.darker(500), 1.0));
    appendLine(vertices, line, m_lineWidth, premultiplied(m_color, 1.0));

    QSGGeometry* geometry = node->geometry();
    // The vertex count varies between repaints, as a compressor curve has 3 points with a hard
    // knee and 19 with a soft one.
    geometry->allocate(vertices.size());
    std::copy(vertices.cbegin(), vertices.cend(), geometry->vertexDataAsColoredPoint2D());
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}
