#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVector>

class MeterParameter;
class MeterPresenter;

// One meter of a channel strip drawn straight on the scene graph: a column
// of LED segments lit up to the presenter's level, the held peak as a line
// and the clip lamp at the top; or, in the gain-reduction form, a bar that
// grows with the reduction a gate or compressor reports (the reading / 20 dB,
// limited to 0..1), read from its meter parameter with no presenter.
//
// Readings reach it through C++ connections: no binding or script runs per
// reading, and it asks for a new frame only when what it draws moves by a
// pixel or the lamp changes. Geometry is rebuilt on the render thread from
// the values copied here on the GUI thread (updatePaintNode runs while the
// GUI thread is blocked).
class StripMeter : public QQuickItem
{
    Q_OBJECT
    // The level form: the presenter of the channel's meter.
    Q_PROPERTY(MeterPresenter* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)
    // The gain-reduction form: the gate or compressor reduction meter.
    Q_PROPERTY(MeterParameter* reductionParameter READ reductionParameter WRITE setReductionParameter
                   NOTIFY reductionParameterChanged)
    Q_PROPERTY(bool horizontal READ horizontal WRITE setHorizontal NOTIFY appearanceChanged)
    Q_PROPERTY(bool showPeak READ showPeak WRITE setShowPeak NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor lowColor MEMBER m_lowColor WRITE setLowColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor highColor MEMBER m_highColor WRITE setHighColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor clipColor MEMBER m_clipColor WRITE setClipColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor peakColor MEMBER m_peakColor WRITE setPeakColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor reductionColor MEMBER m_reductionColor WRITE setReductionColor NOTIFY appearanceChanged)
    // Where the lit part of the level form turns from low to high colour
    // (a fraction of the height: the taper's -15 dB).
    Q_PROPERTY(qreal highFrom MEMBER m_highFrom WRITE setHighFrom NOTIFY appearanceChanged)
    // What is drawn now, 0..1 (tests read these).
    Q_PROPERTY(qreal shownLevel READ shownLevel NOTIFY shownChanged)
    Q_PROPERTY(qreal shownPeak READ shownPeak NOTIFY shownChanged)
    Q_PROPERTY(bool shownClip READ shownClip NOTIFY shownChanged)
    // Frames requested since the item was made (a steady meter asks none).
    Q_PROPERTY(int repaintCount READ repaintCount NOTIFY shownChanged)

public:
    explicit StripMeter(QQuickItem* parent = nullptr);
    ~StripMeter() override;

    MeterPresenter* presenter() const;
    void setPresenter(MeterPresenter* presenter);
    MeterParameter* reductionParameter() const;
    void setReductionParameter(MeterParameter* parameter);
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal);
    bool showPeak() const { return m_showPeak; }
    void setShowPeak(bool show);
    void setTrackColor(const QColor& c) { setColour(m_trackColor, c); }
    void setLowColor(const QColor& c) { setColour(m_lowColor, c); }
    void setHighColor(const QColor& c) { setColour(m_highColor, c); }
    void setClipColor(const QColor& c) { setColour(m_clipColor, c); }
    void setPeakColor(const QColor& c) { setColour(m_peakColor, c); }
    void setReductionColor(const QColor& c) { setColour(m_reductionColor, c); }
    void setHighFrom(qreal fraction);

    qreal shownLevel() const { return m_level; }
    qreal shownPeak() const { return m_peak; }
    bool shownClip() const { return m_clip; }
    int repaintCount() const { return m_repaints; }

    // A rectangle of the meter in one colour, as it is drawn.
    struct Quad {
        QRectF rect;
        QColor colour;
    };

signals:
    void presenterChanged();
    void reductionParameterChanged();
    void appearanceChanged();
    void shownChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void takeLevel();
    void takeReduction();
    // Stores the new values and asks for a frame when a pixel moves.
    void show(qreal level, qreal peak, bool clip);
    void setColour(QColor& member, const QColor& colour);
    void repaint();

    QPointer<MeterPresenter> m_presenter;
    QPointer<MeterParameter> m_reduction;
    QMetaObject::Connection m_connections[3];
    bool m_horizontal = false;
    bool m_showPeak = true;
    QColor m_trackColor = QColor(0x0B, 0x0B, 0x0C);
    QColor m_lowColor = QColor(0x3D, 0xBE, 0x29);
    QColor m_highColor = QColor(0xF9, 0xC8, 0x2B);
    QColor m_clipColor = QColor(0xE0, 0x20, 0x20);
    QColor m_peakColor = QColor(0xFF, 0xFF, 0xFF);
    QColor m_reductionColor = QColor(0xF0, 0x8A, 0x24);
    qreal m_highFrom = 0.767;
    qreal m_level = 0;
    qreal m_peak = 0;
    bool m_clip = false;
    int m_repaints = 0;
    // A change while hidden is drawn when the meter shows again.
    bool m_stale = false;
    // What the render thread draws, kept so no frame allocates it anew.
    QVector<Quad> m_quads;
};
