#pragma once

#include <QList>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QVector>

class Channel;
class Knob;
class Parameter;
struct BIQUAD_coeffs_direct;

// The EQ curve of a channel drawn through the scene graph: each band's
// response as a filled area against the 0 dB line and the summed response
// as a white line, over 20 Hz to 20 kHz (logarithmic) and +-15 dB. Its six
// knobs (high-pass, bands 1 to 4, low-pass) hand the QML handles the
// channel's parameters. The same item draws the full editor and the small
// pictures of channel strips (isChannelStrip).
//
// Under the software renderer the same picture is painted (one polygon per
// band and a polyline). A response beyond the scale runs along the edge:
// nothing is drawn outside the item.
//
// The curve follows the parameters by redraw requests alone: every watched
// parameter's valueChanged() schedules an update. updatePaintNode runs on the
// render thread while the GUI thread is blocked, so it reads the parameters
// directly.
class EqualizerWidget : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<Knob> knobs READ knobsProperty NOTIFY knobsChanged)
    Q_PROPERTY(float lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(Channel* channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(bool isChannelStrip READ isChannelStrip WRITE setIsChannelStrip NOTIFY isChannelStripChanged)

public:
    explicit EqualizerWidget(QQuickItem* parent = nullptr);

    static constexpr int knobCount = 6;
    static constexpr double sampleRate = 48000.0;

    QQmlListProperty<Knob> knobsProperty();

    // Premultiplied RGBA of a band fill (enabled or not, strip mode or not).
    static void bandColour(int knob, bool enabled, bool channelStrip, unsigned char rgba[4]);
    // The sections one knob contributes to the curve (appended to out).
    void appendKnobSections(int knob, QVector<BIQUAD_coeffs_direct>& out) const;
    // The sample columns of a width: 0, s, 2s, ... below width - 1, then width - 1.
    static QVector<float> sampleColumns(int width, int step);
    static int sampleStep();
    // Vertices of the line and of the fill for a width (whole pixels).
    static int lineVertexCount(int width, int step) { return (width + step - 1) / step + 1; }
    static int fillVertexCount(int width, int step) { return 36 * ((width - 1 + step - 1) / step); }

public slots:
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width);
    Channel* channel() const { return m_channel; }
    void setChannel(Channel* channel);
    bool isChannelStrip() const { return m_isChannelStrip; }
    void setIsChannelStrip(bool isChannelStrip);

    void resetEqualizer();
    Knob* knobAtIndex(int index) const;

    float frequency2point(float frequency) const;
    float gain2point(float gain) const;
    float point2frequency(float x) const;
    float point2gain(float y) const;

signals:
    void knobsChanged();
    void lineWidthChanged();
    void channelChanged();
    void isChannelStripChanged();
    // Declared for QML documents; never emitted.
    void sizeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    template<typename Y>
    QSGNode* paintCurves(QSGNode* oldNode, const QVector<float>& columns, const QVector<QVector<float>>& responses,
                         const bool* enabled, const QVector<float>& total, bool hideLine, Y yOf);

    QList<Knob*> m_knobs;
    float m_lineWidth = 5.0f;
    Channel* m_channel = nullptr;
    bool m_isChannelStrip = false;

    Parameter* m_eqEnable = nullptr;
    Parameter* m_hpfEnable = nullptr;
    Parameter* m_hpfFrequency = nullptr;
    Parameter* m_hpfSlope = nullptr;
    Parameter* m_lpfEnable = nullptr;
    Parameter* m_lpfFrequency = nullptr;
    Parameter* m_lpfSlope = nullptr;
    QList<Parameter*> m_eqTypes;
    QList<Parameter*> m_eqFrequencies;
    QList<Parameter*> m_eqGains;
    QList<Parameter*> m_eqQs;
    QList<Parameter*> m_watched;
};
