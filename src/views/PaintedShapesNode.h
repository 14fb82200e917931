#pragma once

// What the painted items draw under Qt Quick's software renderer, which
// skips geometry nodes with materials of their own: a list of filled
// rectangles, filled polygons and stroked polylines, drawn with the
// renderer's own QPainter in item coordinates. The item fills the list on
// the render thread's synchronisation (updatePaintNode, the GUI thread
// blocked); render() then reads only the list.

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QSGRenderNode>
#include <QVector>

class QQuickWindow;

class PaintedShapesNode : public QSGRenderNode
{
public:
    struct Shape {
        enum Kind { Rect, Polygon, Polyline };
        Kind kind = Rect;
        QRectF rect;
        QPolygonF points;
        QColor colour;
        qreal lineWidth = 1;
    };

    PaintedShapesNode(QQuickWindow* window, const QRectF& bounds);

    // Begins a new list; the bounds are what the node may paint (the item).
    void reset(const QRectF& bounds);
    void addRect(const QRectF& rect, const QColor& colour);
    void addPolygon(const QPolygonF& points, const QColor& colour);
    void addPolyline(const QPolygonF& points, qreal width, const QColor& colour);
    // Marks the node changed, so the renderer paints its bounds anew.
    void commit();

    const QVector<Shape>& shapes() const { return m_shapes; }

    void render(const RenderState* state) override;
    StateFlags changedStates() const override;
    RenderingFlags flags() const override;
    QRectF rect() const override;

private:
    QQuickWindow* m_window;
    QRectF m_bounds;
    QVector<Shape> m_shapes;
    int m_used = 0;
};

// Whether an item's window draws with the software renderer (there geometry
// nodes with their own materials are not drawn).
bool drawsWithSoftwareRenderer(const QQuickWindow* window);
