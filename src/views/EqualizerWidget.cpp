/*
 * Draws the response of a six-knob equalizer: an area per knob and a white line for the sum of the
 * enabled ones. setChannel hands the channel's parameters to the knobs and watches them, so a
 * changed value schedules a repaint. On repaint updatePaintNode gets each knob's filter sections
 * from appendKnobSections, samples their magnitude along a logarithmic frequency axis and fills
 * scene graph geometry or, through paintCurves, shapes for the software renderer. The knob order
 * is fixed throughout: 0 is the high-pass, 1 to 4 are the bands, 5 is the low-pass.
 */
#include "EqualizerWidget.h"
#include "LogCategories.h"

#include "Biquad.h"
#include "Channel.h"
#include "Knob.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ColoredTrianglesNode.h"
#include "PaintedShapesNode.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSysInfo>

#include <cmath>

namespace {

constexpr double log20 = 1.30103;  // log10 of 20 Hz, the left edge
constexpr float shelfQ = 0.786f;

// flag, red, green, blue, alpha; the flag asks for premultiplication.
struct ColourRecord {
    unsigned char flag, red, green, blue, alpha;
};
constexpr ColourRecord bandColours[EqualizerWidget::knobCount] = {
    { 1, 0, 255, 0, 128 },     // high-pass
    { 1, 0, 167, 198, 144 },   // band 1
    { 1, 21, 77, 217, 144 },   // band 2
    { 1, 156, 101, 229, 144 }, // band 3
    { 1, 185, 66, 200, 144 },  // band 4
    { 1, 66, 200, 185, 128 },  // low-pass
};
constexpr ColourRecord disabledFill = { 1, 211, 211, 211, 128 };

// Integer division rounds down: band 1's green 167 and blue 198 at alpha 144 become 94 and 111.
void premultiplied(const ColourRecord& c, unsigned char rgba[4])
{
    if (c.flag) {
        rgba[0] = (unsigned char)((int(c.red) * int(c.alpha)) / 255);
        rgba[1] = (unsigned char)((int(c.green) * int(c.alpha)) / 255);
        rgba[2] = (unsigned char)((int(c.blue) * int(c.alpha)) / 255);
    } else {
        rgba[0] = c.red;
        rgba[1] = c.green;
        rgba[2] = c.blue;
    }
    rgba[3] = c.alpha;
}

// Translates the slope parameter into the kind number that the high-pass and low-pass design
// functions take; an unknown slope is drawn like SLOPE_SLOPE_18.
int designKindOfSlope(int slope)
{
    switch (slope) {
    case OrvEnums::SLOPE_SLOPE_6:
        return 1;
    case OrvEnums::SLOPE_SLOPE_12:
        return 4;
    case OrvEnums::SLOPE_SLOPE_18:
        return 6;
    case OrvEnums::SLOPE_SLOPE_24:
        return 9;
    default:
        return 6;
    }
}

} // namespace

EqualizerWidget::EqualizerWidget(QQuickItem* parent)
    : QQuickItem(parent)
{
    for (int i = 0; i < knobCount; ++i) {
        Knob* knob = new Knob(this);
        if (i == 4)
            knob->setShelfType(OrvEnums::EQ_HI_SHELF);
        m_knobs.append(knob);
    }
    setAntialiasing(false);
    setSmooth(true);
    setFlag(ItemHasContents, true);
    emit knobsChanged();
}

QQmlListProperty<Knob> EqualizerWidget::knobsProperty()
{
    return QQmlListProperty<Knob>(this, &m_knobs);
}

void EqualizerWidget::setLineWidth(float width)
{
    m_lineWidth = width;
    emit lineWidthChanged();
}

void EqualizerWidget::setIsChannelStrip(bool isChannelStrip)
{
    m_isChannelStrip = isChannelStrip;
    emit isChannelStripChanged();
}

void EqualizerWidget::setChannel(Channel* channel)
{
    // The previous channel's parameters must be let go before the list is cleared, or their
    // changes would go on repainting an item that no longer shows them.
    for (Parameter* parameter : qAsConst(m_watched)) {
        if (parameter)
            disconnect(parameter, &Parameter::valueChanged, this, &QQuickItem::update);
    }
    m_watched.clear();

    m_channel = channel;
    if (!channel || !channel->hasParametricEqualizer())
        return;

    m_eqEnable = channel->eqEnableParameter();
    m_hpfEnable = channel->hpfEnableParameter();
    m_hpfFrequency = channel->hpfFrequencyParameter();
    m_hpfSlope = channel->hpfSlopeParameter();
    m_lpfEnable = channel->lpfEnableParameter();
    m_lpfFrequency = channel->lpfFrequencyParameter();
    m_lpfSlope = channel->lpfSlopeParameter();
    m_eqTypes = channel->eqTypeParameters();
    m_eqFrequencies = channel->eqFrequencyParameters();
    m_eqGains = channel->eqGainParameters();
    m_eqQs = channel->eqQParameters();

    m_watched << m_eqEnable << m_hpfEnable << m_hpfFrequency << m_hpfSlope << m_lpfEnable << m_lpfFrequency << m_lpfSlope
              << m_eqTypes << m_eqFrequencies << m_eqGains << m_eqQs;
    // Null entries are skipped here as they are when disconnecting. update only schedules, so
    // several changes in a row end in one repaint.
    for (Parameter* parameter : qAsConst(m_watched)) {
        if (parameter)
            connect(parameter, &Parameter::valueChanged, this, &QQuickItem::update);
    }

    // A list shorter than four gives null for the missing bands, and appendKnobSections then
    // leaves them flat.
    const auto at = [](const QList<Parameter*>& list, int i) { return list.value(i, nullptr); };
    Knob* hpf = m_knobs[0];
    hpf->setFrequencyParameter(m_hpfFrequency);
    hpf->setGainParameter(nullptr);
    hpf->setQParameter(nullptr);
    hpf->setTypeParameter(nullptr);
    hpf->setSlopeParameter(m_hpfSlope);
    hpf->setEnableParameter(m_hpfEnable);
    for (int band = 0; band < 4; ++band) {
        Knob* knob = m_knobs[band + 1];
        knob->setFrequencyParameter(at(m_eqFrequencies, band));
        knob->setGainParameter(at(m_eqGains, band));
        knob->setQParameter(at(m_eqQs, band));
        // Only the outer bands have a type: entry 0 of the list goes to band 0 and entry 1 to band
        // 3. The inner bands get null and are drawn as parametric.
        knob->setTypeParameter(band == 0 ? at(m_eqTypes, 0) : band == 3 ? at(m_eqTypes, 1) : nullptr);
        knob->setSlopeParameter(nullptr);
        knob->setEnableParameter(m_eqEnable);
    }
    Knob* lpf = m_knobs[5];
    lpf->setFrequencyParameter(m_lpfFrequency);
    lpf->setGainParameter(nullptr);
    lpf->setQParameter(nullptr);
    lpf->setTypeParameter(nullptr);
    lpf->setSlopeParameter(m_lpfSlope);
    lpf->setEnableParameter(m_lpfEnable);

    resetEqualizer();
    emit channelChanged();
}

// Signals every knob's frequency and gain as changed even when the values are the same, so
// whatever is bound to them reads them again, then repaints.
void EqualizerWidget::resetEqualizer()
{
    for (Knob* knob : qAsConst(m_knobs)) {
        emit knob->frequencyParameterChanged();
        emit knob->gainParameterChanged();
    }
    update();
}

Knob* EqualizerWidget::knobAtIndex(int index) const
{
    return (index >= 0 && index < m_knobs.size()) ? m_knobs.at(index) : nullptr;
}

float EqualizerWidget::frequency2point(float frequency) const
{
    // The width spans three decades, 20 Hz to 20 kHz, so 200 Hz falls at a third of it. The
    // frequency must be above zero.
    return float((std::log10(frequency) - log20) * width() / 3.0);
}

float EqualizerWidget::gain2point(float gain) const
{
    // +15 dB is the top edge, 0 dB the middle and -15 dB the bottom; values beyond that land
    // outside the item.
    return float((15.0 - gain) * height() / 30.0);
}

float EqualizerWidget::point2frequency(float x) const
{
    return float(std::pow(10.0, 3.0 * x / width() + log20));
}

float EqualizerWidget::point2gain(float y) const
{
    return float(15.0 - 30.0 * y / height());
}

void EqualizerWidget::bandColour(int knob, bool enabled, bool channelStrip, unsigned char rgba[4])
{
    // On a channel strip an enabled band is grey too and differs from a disabled one only by its
    // alpha, 128 against 32. Elsewhere an enabled band has its own colour and a disabled one is
    // grey at alpha 128.
    if (enabled)
        premultiplied(channelStrip ? disabledFill : bandColours[knob], rgba);
    else
        premultiplied(ColourRecord{ 1, 211, 211, 211, (unsigned char)(channelStrip ? 32 : 128) }, rgba);
}

// Adds the biquad sections of one knob to out, one for a band and two for a high-pass or low-pass,
// designed from the current parameter values. If the channel, the filter or a needed parameter is
// missing, out stays as it was, which the caller draws as a flat 0 dB response. Whether the knob
// is enabled is not looked at, since disabled knobs are drawn as well.
void EqualizerWidget::appendKnobSections(int index, QVector<BIQUAD_coeffs_direct>& out) const
{
    if (!m_channel || index < 0 || index >= knobCount)
        return;
    if (index == 0 && !m_channel->hasHighPassFilter())
        return;
    if (index == 5 && !m_channel->hasLowPassFilter())
        return;
    const Knob* knob = m_knobs.at(index);
    Parameter* frequency = knob->frequencyParameter();
    if (!frequency)
        return;
    if (index >= 1 && index <= 4) {
        Parameter* gain = knob->gainParameter();
        Parameter* q = knob->qParameter();
        Parameter* type = knob->typeParameter();
        if (!gain || !q || ((index == 1 || index == 4) && !type))
            return;
        const int bandType = type ? type->getValue().toInt() : int(OrvEnums::EQ_PARAMETRIC);
        BIQUAD_coeffs_direct section;
        // Each outer band has its own shelf, low on knob 1 and high on knob 4, with shelfQ in
        // place of the band's Q. Any other type value is drawn as a parametric band.
        if ((index == 1 && bandType == OrvEnums::EQ_LO_SHELF) || (index == 4 && bandType == OrvEnums::EQ_HI_SHELF)) {
            const BIQUAD_band band{ frequency->getValue().toFloat(), shelfQ, gain->getValue().toFloat(), bandType };
            BIQUAD_mzt_two_pole_shelf(&band, &section, sampleRate);
        } else {
            const BIQUAD_band band{ frequency->getValue().toFloat(), q->getValue().toFloat(), gain->getValue().toFloat(),
                                    OrvEnums::EQ_PARAMETRIC };
            BIQUAD_mzt_two_pole_PEQ(&band, &section, sampleRate);
        }
        out.append(section);
        return;
    }
    Parameter* slope = knob->slopeParameter();
    if (!slope)
        return;
    const int kind = designKindOfSlope(slope->getValue().toInt());
    BIQUAD_coeffs_direct s[4];
    const double f = frequency->getValue().toFloat();
    if (index == 0)
        BIQUAD_mzt_four_pole_high_pass(kind, &s[0], &s[1], &s[2], &s[3], f, sampleRate);
    else
        BIQUAD_mzt_four_pole_low_pass(kind, &s[0], &s[1], &s[2], &s[3], f, sampleRate);
    out.append(s[0]);
    out.append(s[1]);
}

int EqualizerWidget::sampleStep()
{
    // Determined once per process. On Boot to Qt devices a column every 10 pixels instead of every
    // 2 leaves about a fifth of the points to compute.
    static const int step = QSysInfo::productType() == QLatin1String("b2qt") ? 10 : 2;
    return step;
}

QVector<float> EqualizerWidget::sampleColumns(int width, int step)
{
    // The last pixel is added by itself so that the curve reaches the right edge whatever the
    // step: width 8 with step 2 gives 0, 2, 4, 6, 7 and width 7 gives 0, 2, 4, 6. Width 1 still
    // gives one column.
    QVector<float> columns;
    for (int x = 0; x < width - 1; x += step)
        columns.append(float(x));
    columns.append(float(width - 1));
    return columns;
}

QSGNode* EqualizerWidget::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // This may run on the render thread, but the GUI thread waits meanwhile, which is what allows
    // it to read the knobs and parameters directly.
    const int W = int(width());
    const int H = int(height());
    // Without a channel nothing is drawn. The nodes go as well: the batch
    // renderer does not take back a geometry node that once had no vertices
    // when its count grows again, so empty nodes would keep a curve from
    // showing when a channel arrives later.
    if (W < 1 || H < 1 || !m_channel) {
        delete oldNode;
        return nullptr;
    }
    const int step = sampleStep();
    const QVector<float> columns = sampleColumns(W, step);
    const int n = columns.size();
    QVector<float> frequencies(n);
    for (int i = 0; i < n; ++i)
        frequencies[i] = float(std::pow(10.0, 3.0 * columns[i] / W + log20));
    QVector<float> total(n, 0.0f);
    QVector<float> scratch(n);
    QVector<BIQUAD_coeffs_direct> sections;
    // Each knob's response, then whether it is on.
    QVector<QVector<float>> responses(knobCount, QVector<float>(n, 0.0f));
    bool enabled[knobCount] = {};
    bool anyEnabled = false;
    for (int k = 0; k < knobCount; ++k) {
        Parameter* enable = m_knobs.at(k)->enableParameter();
        // A knob without an enable parameter counts as off. The response of a knob that is off is
        // still computed for its grey area but left out of the total.
        enabled[k] = enable && enable->getValue().toBool();
        anyEnabled = anyEnabled || enabled[k];
        sections.clear();
        appendKnobSections(k, sections);
        QVector<float>& response = responses[k];
        for (const BIQUAD_coeffs_direct& section : qAsConst(sections)) {
            BIQUAD_magnitude(&section, frequencies.constData(), scratch.data(), uint16_t(n));
            // The sections work in series, so their gains multiply and their dB values add.
            for (int i = 0; i < n; ++i)
                response[i] += scratch[i];
        }
        if (enabled[k]) {
            for (int i = 0; i < n; ++i)
                total[i] += response[i];
        }
    }

    // A response beyond +-15 dB runs on past the item's edge: the curves are
    // not clamped, the item is clipped where it is placed.
    const float half = H / 2.0f;
    const auto yOf = [H](float db) { return (15.0f - db) * H / 30.0f; };
    const bool hideLine = m_isChannelStrip && !anyEnabled;

    if (drawsWithSoftwareRenderer(window()))
        return paintCurves(oldNode, columns, responses, enabled, total, hideLine, yOf);

    const int lineCount = lineVertexCount(W, step);
    const int fillCount = fillVertexCount(W, step);
    // A node left by the software path does not have the fill and line children used below, so it
    // is dropped and the tree built anew.
    QSGNode* root = dynamic_cast<PaintedShapesNode*>(oldNode) ? nullptr : oldNode;
    if (!root)
        delete oldNode;
    QSGGeometryNode* fill = nullptr;
    QSGGeometryNode* line = nullptr;
    if (!root) {
        root = new QSGNode;
        fill = newColoredTrianglesNode(fillCount);
        line = new QSGGeometryNode;
        auto* lineGeometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), lineCount);
        lineGeometry->setDrawingMode(QSGGeometry::DrawLineStrip);
        lineGeometry->setLineWidth(m_lineWidth);
        line->setGeometry(lineGeometry);
        line->setFlag(QSGNode::OwnsGeometry);
        auto* white = new QSGFlatColorMaterial;
        white->setColor(Qt::white);
        line->setMaterial(white);
        line->setFlag(QSGNode::OwnsMaterial);
        // The order matters twice: later children draw on top, so the line covers the areas, and
        // the branch for an existing root finds the two by index.
        root->appendChildNode(fill);
        root->appendChildNode(line);
    } else {
        fill = static_cast<QSGGeometryNode*>(root->childAtIndex(0));
        line = static_cast<QSGGeometryNode*>(root->childAtIndex(1));
        fill->geometry()->allocate(fillCount);
        line->geometry()->allocate(lineCount);
    }
    QSGGeometry* fillGeometry = fill->geometry();
    QSGGeometry* lineGeometry = line->geometry();

    QSGGeometry::ColoredPoint2D* fv = fillGeometry->vertexDataAsColoredPoint2D();
    const int triangleVertices = fillGeometry->vertexCount();
    int fillIndex = 0;
    for (int k = 0; k < knobCount; ++k) {
        const QVector<float>& response = responses.at(k);
        unsigned char c[4];
        bandColour(k, enabled[k], m_isChannelStrip, c);
        for (int i = 0; i + 1 < n; ++i) {
            const float x0 = columns[i], x1 = columns[i + 1];
            const float y0 = yOf(response[i]), y1 = yOf(response[i + 1]);
            // Two triangles cover the strip between the response and the 0 dB line at half the
            // height. Over six knobs that makes 36 vertices per pair of neighbouring columns, so 5
            // columns give 144.
            const float points[6][2] = { { x0, y0 }, { x1, y1 }, { x0, half }, { x0, half }, { x1, y1 }, { x1, half } };
            for (const auto& p : points) {
                // The buffer size comes from fillVertexCount while the loops follow the column
                // count; should the two disagree, the index starts over rather than running past
                // the end.
                if (fillIndex >= triangleVertices) {
                    qCWarning(lcApp, "** warning: fill index overflow! index=%d", fillIndex);
                    fillIndex = 0;
                }
                fv[fillIndex++].set(p[0], p[1], c[0], c[1], c[2], c[3]);
            }
        }
    }
    if (fillIndex < triangleVertices)
        qCWarning(lcApp, "** warning: fill index underflow! (fill_index = %d, triangle_vertices_count = %d)", fillIndex,
                 triangleVertices);

    QSGGeometry::Point2D* lv = lineGeometry->vertexDataAsPoint2D();
    const int lineVertices = lineGeometry->vertexCount();
    int lineIndex = 0;
    for (int i = 0; i < n; ++i) {
        if (lineIndex >= lineVertices) {
            qCWarning(lcApp, "** warning: line index overflow!, index=%d", lineIndex);
            lineIndex = 0;
        }
        // A hidden line has all its points in one corner, which draws nothing but keeps the vertex
        // count, so the node does not become empty.
        if (hideLine)
            lv[lineIndex++].set(0, 0);
        else
            lv[lineIndex++].set(columns[i], yOf(total[i]));
    }
    // An odd width with the 2-pixel step has one column less than the line
    // has vertices: the last point repeats, which draws nothing more.
    while (lineIndex > 0 && lineIndex < lineVertices) {
        lv[lineIndex] = lv[lineIndex - 1];
        ++lineIndex;
    }
    if (lineIndex < lineVertices)
        qCWarning(lcApp, "** warning: line index underflow! (line_index = %d, line_vertices_count = %d)", lineIndex, lineVertices);

    fill->markDirty(QSGNode::DirtyGeometry);
    line->markDirty(QSGNode::DirtyGeometry);
    return root;
}

// The software renderer's form of the same picture: each band's area
// between its response and the 0 dB line as one polygon, then the line.
template<typename Y>
QSGNode* EqualizerWidget::paintCurves(QSGNode* oldNode, const QVector<float>& columns,
                                      const QVector<QVector<float>>& responses, const bool* enabled,
                                      const QVector<float>& total, bool hideLine, Y yOf)
{
    auto* node = dynamic_cast<PaintedShapesNode*>(oldNode);
    if (!node) {
        delete oldNode;
        node = new PaintedShapesNode(window(), boundingRect());
    }
    node->reset(boundingRect());
    const int n = columns.size();
    const float half = float(height()) / 2.0f;
    QPolygonF area;
    area.reserve(n + 2);
    for (int k = 0; k < knobCount; ++k) {
        const QVector<float>& response = responses.at(k);
        area.clear();
        for (int i = 0; i < n; ++i)
            area.append(QPointF(columns[i], yOf(response[i])));
        // Two points on the 0 dB line close the polygon, right before left so that its lower side
        // runs back to the start.
        area.append(QPointF(columns[n - 1], half));
        area.append(QPointF(columns[0], half));
        unsigned char c[4];
        bandColour(k, enabled[k], m_isChannelStrip, c);
        // The band colours are premultiplied.
        const int a = c[3];
        // QColor takes straight alpha, so the premultiplication is undone: 94 and 111 at alpha 144
        // come back as 166 and 196, slightly under the table's 167 and 198 because both steps
        // round down. An alpha of zero cannot be divided by and becomes transparent.
        node->addPolygon(area, a ? QColor(c[0] * 255 / a, c[1] * 255 / a, c[2] * 255 / a, a) : QColor(Qt::transparent));
    }
    if (!hideLine) {
        QPolygonF line;
        line.reserve(n);
        for (int i = 0; i < n; ++i)
            line.append(QPointF(columns[i], yOf(total[i])));
        node->addPolyline(line, m_lineWidth, Qt::white);
    }
    node->commit();
    return node;
}
