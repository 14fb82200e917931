/*
 * Collects coloured rectangles, polygons and polylines in a list and replays it on the software
 * renderer's QPainter. Filling runs reset(), then the add calls, then commit(): the add calls
 * overwrite entries from the front, and commit() cuts off the rest. render() draws in the order
 * added, so later shapes cover earlier ones.
 */
#include "PaintedShapesNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

PaintedShapesNode::PaintedShapesNode(QQuickWindow* window, const QRectF& bounds)
    : m_window(window)
    , m_bounds(bounds)
{
}

void PaintedShapesNode::reset(const QRectF& bounds)
{
    m_bounds = bounds;
    m_used = 0;
}

// The list keeps its entries (and their polygons' storage) from frame to
// frame; only the count in use changes.
void PaintedShapesNode::addRect(const QRectF& rect, const QColor& colour)
{
    if (m_used == m_shapes.size())
        m_shapes.append(Shape());
    Shape& s = m_shapes[m_used++];
    // A reused entry keeps the fields not written here, such as old points; kind tells render()
    // which ones to read.
    s.kind = Shape::Rect;
    s.rect = rect;
    s.colour = colour;
}

void PaintedShapesNode::addPolygon(const QPolygonF& points, const QColor& colour)
{
    if (m_used == m_shapes.size())
        m_shapes.append(Shape());
    Shape& s = m_shapes[m_used++];
    s.kind = Shape::Polygon;
    s.points = points;
    s.colour = colour;
}

void PaintedShapesNode::addPolyline(const QPolygonF& points, qreal width, const QColor& colour)
{
    if (m_used == m_shapes.size())
        m_shapes.append(Shape());
    Shape& s = m_shapes[m_used++];
    s.kind = Shape::Polyline;
    s.points = points;
    s.colour = colour;
    s.lineWidth = width;
}

void PaintedShapesNode::commit()
{
    // render() walks the whole vector and knows nothing of m_used, so leftovers must go: when 6
    // shapes follow a list of 10, the last 4 would still be painted.
    m_shapes.resize(m_used);
    markDirty(QSGNode::DirtyMaterial);
}

void PaintedShapesNode::render(const RenderState* state)
{
    QSGRendererInterface* renderer = m_window ? m_window->rendererInterface() : nullptr;
    auto* painter = renderer ? static_cast<QPainter*>(renderer->getResource(m_window, QSGRendererInterface::PainterResource))
                             : nullptr;
    if (!painter)
        return;
    // The clip first: setting it applies the transform in force. An empty
    // region is an item clipped away whole (outside a scrolled list or a
    // slide-over): nothing of it is drawn.
    const QRegion* clip = state->clipRegion();
    if (clip && clip->isEmpty())
        return;
    if (clip)
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const Shape& s : qAsConst(m_shapes)) {
        switch (s.kind) {
        case Shape::Rect:
            painter->fillRect(s.rect, s.colour);
            break;
        case Shape::Polygon:
            painter->setPen(Qt::NoPen);
            painter->setBrush(s.colour);
            painter->drawPolygon(s.points, Qt::WindingFill);
            break;
        case Shape::Polyline:
            // Square caps carry the line half its width past both end points: a width of 2 adds 1
            // at either end.
            painter->setPen(QPen(s.colour, s.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPolyline(s.points);
            break;
        }
    }
}

QSGRenderNode::StateFlags PaintedShapesNode::changedStates() const
{
    // The software backend saves and restores its painter around render(), so no state needs
    // reporting.
    return {};
}

QSGRenderNode::RenderingFlags PaintedShapesNode::flags() const
{
    // Promises that nothing is painted outside rect(). render() does not clip to the bounds, so
    // the added shapes have to lie within them.
    return BoundedRectRendering;
}

QRectF PaintedShapesNode::rect() const
{
    return m_bounds;
}

bool drawsWithSoftwareRenderer(const QQuickWindow* window)
{
    const QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
    return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
}
