#include "StripMeter.h"

#include "MeterParameter.h"
#include "MeterPresenter.h"
#include "ColoredTrianglesNode.h"
#include "PaintedShapesNode.h"

#include <cmath>

namespace {

// LED segments: two lit pixels and one dark between neighbours.
constexpr qreal segmentPitch = 3;
constexpr qreal segmentGap = 1;
// The lamp above the column and the gap beneath it.
constexpr qreal lampSpace = 2;
// Segments from this fraction up show the clip colour.
constexpr qreal clipZone = 0.96;
// Unlit segments keep a trace of their colour.
constexpr qreal unlitStrength = 0.16;
// The held peak's line, ending at the peak.
constexpr qreal peakLine = 3;

QColor blend(const QColor& over, const QColor& under, qreal strength)
{
    return QColor::fromRgbF(over.redF() * strength + under.redF() * (1 - strength),
                            over.greenF() * strength + under.greenF() * (1 - strength),
                            over.blueF() * strength + under.blueF() * (1 - strength), 1.0);
}

void put(QSGGeometry::ColoredPoint2D*& v, const StripMeter::Quad& q)
{
    const float x0 = float(q.rect.left()), y0 = float(q.rect.top());
    const float x1 = float(q.rect.right()), y1 = float(q.rect.bottom());
    const uchar r = uchar(q.colour.red()), g = uchar(q.colour.green()), b = uchar(q.colour.blue());
    const uchar a = uchar(q.colour.alpha());
    (v++)->set(x0, y0, r, g, b, a);
    (v++)->set(x1, y0, r, g, b, a);
    (v++)->set(x0, y1, r, g, b, a);
    (v++)->set(x1, y0, r, g, b, a);
    (v++)->set(x1, y1, r, g, b, a);
    (v++)->set(x0, y1, r, g, b, a);
}

// Segments in the length of the column.
int segmentCount(qreal length)
{
    return qMax(1, int(std::floor((length + segmentGap) / segmentPitch)));
}

} // namespace

StripMeter::StripMeter(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

StripMeter::~StripMeter() = default;

MeterPresenter* StripMeter::presenter() const
{
    return m_presenter.data();
}

MeterParameter* StripMeter::reductionParameter() const
{
    return m_reduction.data();
}

void StripMeter::setPresenter(MeterPresenter* presenter)
{
    if (m_presenter == presenter)
        return;
    for (QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    m_presenter = presenter;
    m_reduction = nullptr;
    if (presenter) {
        m_connections[0] = connect(presenter, &MeterPresenter::valueChanged, this, &StripMeter::takeLevel);
        m_connections[1] = connect(presenter, &MeterPresenter::peakValueChanged, this, &StripMeter::takeLevel);
        m_connections[2] = connect(presenter, &MeterPresenter::meterClippingChanged, this, &StripMeter::takeLevel);
    }
    emit presenterChanged();
    takeLevel();
}

void StripMeter::setReductionParameter(MeterParameter* parameter)
{
    if (m_reduction == parameter)
        return;
    for (QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    m_reduction = parameter;
    m_presenter = nullptr;
    if (parameter)
        m_connections[0] = connect(parameter, &Parameter::valueChanged, this, &StripMeter::takeReduction);
    emit reductionParameterChanged();
    takeReduction();
}

void StripMeter::setHorizontal(bool horizontal)
{
    if (m_horizontal == horizontal)
        return;
    m_horizontal = horizontal;
    emit appearanceChanged();
    repaint();
}

void StripMeter::setShowPeak(bool show)
{
    if (m_showPeak == show)
        return;
    m_showPeak = show;
    emit appearanceChanged();
    repaint();
}

void StripMeter::setHighFrom(qreal fraction)
{
    if (qFuzzyCompare(m_highFrom, fraction))
        return;
    m_highFrom = fraction;
    emit appearanceChanged();
    repaint();
}

void StripMeter::setColour(QColor& member, const QColor& colour)
{
    if (member == colour)
        return;
    member = colour;
    emit appearanceChanged();
    repaint();
}

void StripMeter::takeLevel()
{
    if (!m_presenter) {
        show(0, 0, false);
        return;
    }
    show(qBound<qreal>(0, m_presenter->getPercentValue(), 1), qBound<qreal>(0, m_presenter->getPercentPeakValue(), 1),
         m_presenter->getMeterClipping());
}

void StripMeter::takeReduction()
{
    // dB of reduction over a 20 dB scale; nothing at or below 0.
    const qreal reduction = m_reduction ? m_reduction->getValue().toDouble() : 0;
    show(qBound<qreal>(0, reduction / 20.0, 1), 0, false);
}

void StripMeter::show(qreal level, qreal peak, bool clip)
{
    if (qIsNaN(level))
        level = 0;
    if (qIsNaN(peak))
        peak = 0;
    // Only what moves a segment or the peak line by a pixel is drawn anew.
    const qreal length = qMax<qreal>(1, m_horizontal ? width() : height());
    const int segments = segmentCount(length);
    const bool moved = std::lround(level * segments) != std::lround(m_level * segments)
                       || std::lround(peak * length) != std::lround(m_peak * length) || clip != m_clip;
    m_level = level;
    m_peak = peak;
    m_clip = clip;
    if (moved)
        repaint();
}

void StripMeter::repaint()
{
    // A hidden meter asks for no frame.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    ++m_repaints;
    update();
    emit shownChanged();
}

void StripMeter::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_stale) {
        m_stale = false;
        repaint();
    }
}

void StripMeter::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* StripMeter::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const qreal w = width();
    const qreal h = height();
    if (w <= 0 || h <= 0) {
        delete oldNode;
        return nullptr;
    }

    const bool level = !m_reduction;
    // The column runs along the length; the lamp (level form only) sits at
    // its far end.
    const qreal length = m_horizontal ? w : h;
    const qreal thickness = m_horizontal ? h : w;
    const qreal lamp = level ? qMin<qreal>(6, length * 0.04) : 0;
    const qreal start = 0;
    const qreal end = length - (lamp > 0 ? lamp + lampSpace : 0);
    const qreal columnLength = qMax<qreal>(1, end - start);
    const qreal inset = thickness > 4 ? 1 : 0;
    const int segments = segmentCount(columnLength);
    const qreal pitch = columnLength / segments;
    const int lit = int(std::lround(m_level * segments));

    // A rectangle from a span along the column (0 at its start) across the
    // thickness.
    const auto span = [&](qreal from, qreal to, qreal across0, qreal across1) {
        if (m_horizontal)
            return QRectF(from, across0, to - from, across1 - across0);
        return QRectF(across0, h - to, across1 - across0, to - from);
    };

    // The same quads in every frame of one size (the track, each segment,
    // the lamp and the peak line, a line of no area while it is not shown),
    // so a reading rewrites the vertices in place and the renderer keeps its
    // batches. Opaque colours draw in the opaque pass, unblended, where of
    // one node's overlapping triangles the first drawn stays: there the
    // quads go top first, else (blended) track first.
    m_quads.clear();
    m_quads.append({ QRectF(0, 0, w, h), m_trackColor });
    for (int i = 0; i < segments; ++i) {
        const qreal centre = (i + 0.5) / segments;
        QColor colour = !level ? m_reductionColor : centre >= clipZone ? m_clipColor : centre >= m_highFrom ? m_highColor : m_lowColor;
        if (i >= lit)
            colour = blend(colour, m_trackColor, unlitStrength);
        const qreal from = start + i * pitch;
        m_quads.append({ span(from, from + pitch - segmentGap, inset, thickness - inset), colour });
    }
    if (level) {
        m_quads.append({ span(length - lamp, length, inset, thickness - inset),
                         m_clip ? m_clipColor : blend(m_clipColor, m_trackColor, unlitStrength) });
    } else {
        m_quads.append({ QRectF(), m_trackColor });
    }
    if (level && m_showPeak && m_peak > 0) {
        const qreal at = start + m_peak * columnLength;
        m_quads.append({ span(qMax(start, at - peakLine), qMax(start + peakLine, at), 0, thickness), m_peakColor });
    } else {
        m_quads.append({ QRectF(), m_peakColor });
    }

    // The software renderer paints the same quads, track first.
    if (drawsWithSoftwareRenderer(window())) {
        auto* painted = dynamic_cast<PaintedShapesNode*>(oldNode);
        if (!painted) {
            delete oldNode;
            painted = new PaintedShapesNode(window(), boundingRect());
        }
        painted->reset(boundingRect());
        for (const Quad& q : qAsConst(m_quads)) {
            if (!q.rect.isEmpty())
                painted->addRect(q.rect, q.colour);
        }
        painted->commit();
        return painted;
    }

    auto* node = dynamic_cast<QSGGeometryNode*>(oldNode);
    if (oldNode && !node)
        delete oldNode;
    const bool opaque = m_trackColor.alpha() == 255 && m_lowColor.alpha() == 255 && m_highColor.alpha() == 255
                        && m_clipColor.alpha() == 255 && m_peakColor.alpha() == 255 && m_reductionColor.alpha() == 255;
    if (node && bool(node->material()->flags() & QSGMaterial::Blending) == opaque) {
        delete node;
        node = nullptr;
    }
    if (!node)
        node = newColoredTrianglesNode(0, opaque);
    QSGGeometry* geometry = node->geometry();
    if (geometry->vertexCount() != m_quads.size() * 6)
        geometry->allocate(m_quads.size() * 6);
    QSGGeometry::ColoredPoint2D* v = geometry->vertexDataAsColoredPoint2D();
    if (opaque) {
        for (int i = m_quads.size() - 1; i >= 0; --i)
            put(v, m_quads.at(i));
    } else {
        for (const Quad& q : qAsConst(m_quads))
            put(v, q);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
