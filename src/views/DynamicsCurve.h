#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QVector>

// The transfer curve of a gate or a compressor on a square graph, drawn
// through the scene graph: the area under the curve at half opacity, for a
// compressor the uncompensated curve (lower-left corner, threshold, ratio
// point) in a darker shade, and the curve itself as a line.
//
// Levels in dB map onto the unit square: 0 dB at the top and right edges,
// -80 dB at the lower and left edges, so level L lies at x = 1 + L / 80 and
// y = -L / 80. The points the handles stand on are properties in that unit
// square; the views scale them by the item's size. The drag maths turn a
// finger's height (a fraction of the graph's height) into the value of the
// handle's parameter; the parameter clamps it when it is written.
//
// The item holds copies of the values it is given (QML binds them to the
// parameters), so updatePaintNode, which runs on the render thread while the
// GUI thread is blocked, reads nothing else.
class DynamicsCurve : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY shapeChanged)
    Q_PROPERTY(qreal threshold READ threshold WRITE setThreshold NOTIFY shapeChanged)
    Q_PROPERTY(qreal ratio READ ratio WRITE setRatio NOTIFY shapeChanged)
    Q_PROPERTY(qreal gain READ gain WRITE setGain NOTIFY shapeChanged)
    Q_PROPERTY(int knee READ knee WRITE setKnee NOTIFY shapeChanged)
    Q_PROPERTY(qreal range READ range WRITE setRange NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(QPointF thresholdPoint READ thresholdPoint NOTIFY shapeChanged)
    Q_PROPERTY(QPointF ratioPoint READ ratioPoint NOTIFY shapeChanged)
    Q_PROPERTY(QPointF gainPoint READ gainPoint NOTIFY shapeChanged)
    Q_PROPERTY(QPointF kneePoint READ kneePoint NOTIFY shapeChanged)
    Q_PROPERTY(QPointF endPoint READ endPoint NOTIFY shapeChanged)
    Q_PROPERTY(QPointF rangePoint READ rangePoint NOTIFY shapeChanged)

public:
    enum Kind { Compressor = 0, Gate = 1 };
    Q_ENUM(Kind)
    // The knee parameter's values.
    enum Knee { KneeSoft = 0, KneeHard = 1 };
    Q_ENUM(Knee)

    static constexpr double floorDb = -80.0;
    // The soft knee reaches this far on either side of the knee point.
    static constexpr double kneeWidthDb = 5.0;
    // Straight pieces of the soft knee's quadratic curve.
    static constexpr int kneeSegments = 16;

    explicit DynamicsCurve(QQuickItem* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    qreal threshold() const { return m_threshold; }
    void setThreshold(qreal threshold);
    qreal ratio() const { return m_ratio; }
    void setRatio(qreal ratio);
    qreal gain() const { return m_gain; }
    void setGain(qreal gain);
    int knee() const { return m_knee; }
    void setKnee(int knee);
    qreal range() const { return m_range; }
    void setRange(qreal range);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    QPointF thresholdPoint() const { return thresholdPointOf(m_threshold); }
    QPointF ratioPoint() const { return ratioPointOf(m_threshold, m_ratio); }
    QPointF gainPoint() const { return gainPointOf(m_gain); }
    QPointF kneePoint() const { return kneePointOf(m_threshold, m_gain); }
    QPointF endPoint() const { return endPointOf(m_threshold, m_ratio, m_gain); }
    QPointF rangePoint() const { return rangePointOf(m_threshold, m_range); }

    // The points of the curves in the unit square.
    static QPointF thresholdPointOf(double threshold);
    static QPointF ratioPointOf(double threshold, double ratio);
    static QPointF gainPointOf(double gain);
    static QPointF kneePointOf(double threshold, double gain);
    static QPointF endPointOf(double threshold, double ratio, double gain);
    static QPointF rangePointOf(double threshold, double range);

    // The drawn curves as polylines in the unit square, left to right.
    static QVector<QPointF> compressorCurve(double threshold, double ratio, double gain, int knee);
    static QVector<QPointF> uncompensatedCurve(double threshold, double ratio);
    static QVector<QPointF> gateCurve(double threshold, double range);
    QVector<QPointF> curve() const;

    // Drag maths: the value a handle dragged to height y (0 top, 1 bottom)
    // asks for; the ratio and range also depend on the threshold.
    Q_INVOKABLE static double compressorThresholdAt(double y);
    Q_INVOKABLE static double compressorRatioAt(double y, double threshold);
    Q_INVOKABLE static double compressorGainAt(double y);
    Q_INVOKABLE static double gateThresholdAt(double y, double thresholdMinimum);
    Q_INVOKABLE static double gateRangeAt(double y, double thresholdMinimum, double threshold);

    // Vertices drawn for a curve of n points (fill, two lines).
    static int vertexCount(int curvePoints, int uncompensatedPoints);

signals:
    void shapeChanged();
    void colorChanged();
    void lineWidthChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void changed();

    Kind m_kind = Compressor;
    qreal m_threshold = 0;
    qreal m_ratio = 1;
    qreal m_gain = 0;
    int m_knee = KneeHard;
    qreal m_range = 0;
    QColor m_color = QColor(0x04, 0xE6, 0x02);
    qreal m_lineWidth = 2;
};
