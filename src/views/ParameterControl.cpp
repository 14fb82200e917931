/*
 * Turns one parameter into a control's position, value and text, and carries edits back to it.
 * Position and value are worked out from the parameter on every read, so no copy here can go
 * stale. Edits go through setValueFromQml(); the parameter's valueChanged comes back to
 * valueMoved(), which fans it out to value, position and text. followTextContext() watches the
 * other objects the text depends on and runs again when the parameter is replaced.
 */
#include "ParameterControl.h"

#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceReadoutViewModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "Taper.h"

#include <QtMath>

namespace {

// The formatter keeps no state: one serves every control.
ParameterFormatter& formatter()
{
    static ParameterFormatter instance;
    return instance;
}

// The mixer a parameter belongs to: parameters are children of their
// mixer's parameter model.
OrvDevice* deviceOf(const QObject* object)
{
    // The walk starts at the parent, so an object is never its own answer; a null object gives
    // null.
    for (QObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        if (auto* device = qobject_cast<OrvDevice*>(o))
            return device;
    }
    return nullptr;
}

// The other parameters whose values the readout's text of this one reads.
QList<Parameter*> textContextOf(const Parameter* p, OrvDevice* device)
{
    QList<Parameter*> list;
    const int kind = p->getParameter();
    const int section = p->getEffect();
    const bool readsModel = kind == OrvEnums::ORVPARAMETER_ATTACK || kind == OrvEnums::ORVPARAMETER_RELEASE
                            || kind == OrvEnums::ORVPARAMETER_Q;
    OrvDeviceChannelModel* channels = device->channelModel();
    // The parameter counts channel instances from 1 and the lookup from 0: instance 3 is asked for
    // as 2.
    Channel* channel = readsModel && channels
                           ? channels->getChannel(OrvEnums::OrvChannel(p->getChannel()), p->getChannelInstance() - 1,
                                                  Channel::ALWAYS_LINKED_NO)
                           : nullptr;
    if (!channel)
        return list;
    if (kind == OrvEnums::ORVPARAMETER_ATTACK || kind == OrvEnums::ORVPARAMETER_RELEASE)
        list << (section == OrvEnums::ORVEFFECT_GATE ? channel->gateModelParameter() : channel->compModelParameter());
    if (kind == OrvEnums::ORVPARAMETER_Q)
        list << channel->eqModelParameter();
    list.removeAll(nullptr);
    // The parameter's own changes already reach the text through valueMoved(); listening here too
    // would announce them twice. The cast serves only the comparison.
    list.removeAll(const_cast<Parameter*>(p));
    return list;
}

qreal clamp01(qreal p)
{
    if (qIsNaN(p))
        return 0;
    return qBound<qreal>(0, p, 1);
}

} // namespace

ParameterControl::ParameterControl(QObject* parent)
    : QObject(parent)
{
}

ParameterControl::~ParameterControl() = default;

Parameter* ParameterControl::parameter() const
{
    return m_parameter.data();
}

void ParameterControl::setParameter(Parameter* parameter)
{
    if (m_parameter == parameter)
        return;
    // The old parameter must stop moving this control before the new one is stored. The signals
    // come last, so a slot that reads text() finds the new readout in place.
    QObject::disconnect(m_valueConnection);
    m_parameter = parameter;
    if (parameter)
        m_valueConnection = connect(parameter, &Parameter::valueChanged, this, &ParameterControl::valueMoved);
    followTextContext();
    emit parameterChanged();
    emit rangeChanged();
    valueMoved();
}

Taper* ParameterControl::taper() const
{
    return m_taper.data();
}

void ParameterControl::setTaper(Taper* taper)
{
    if (m_taper == taper)
        return;
    m_taper = taper;
    emit taperChanged();
    // A taper changes where the value sits on the travel, not the value or its text.
    emit positionChanged();
}

void ParameterControl::setStepValue(qreal step)
{
    if (qFuzzyCompare(m_stepValue, step))
        return;
    m_stepValue = step;
    emit stepValueChanged();
}

bool ParameterControl::isValid() const
{
    return !m_parameter.isNull();
}

QVariant ParameterControl::value() const
{
    return m_parameter ? m_parameter->getValue() : QVariant();
}

void ParameterControl::setValue(const QVariant& value)
{
    if (m_parameter)
        m_parameter->setValueFromQml(value);
}

qreal ParameterControl::position() const
{
    if (!m_parameter)
        return 0;
    return positionOfValue(m_parameter->getValue().toReal());
}

void ParameterControl::setPosition(qreal position)
{
    if (!m_parameter)
        return;
    // A switch has no travel to map: the upper half, 0.5 included, is on, and taper and step are
    // passed over.
    if (m_parameter->isBool()) {
        m_parameter->setValueFromQml(position >= 0.5);
        return;
    }
    qreal v = valueAtPosition(position);
    // Snaps down to a multiple counted from zero, not from minimum(): with step 0.5, 3.7 gives 7.4
    // steps, floored to 7, so 3.5. The small addition guards against rounding: 0.3 / 0.1 comes out
    // just under 3 and would otherwise drop to 0.2.
    if (!m_taper && m_stepValue > 0)
        v = m_stepValue * std::floor(v / m_stepValue + 1e-9);
    m_parameter->setValueFromQml(v);
}

QString ParameterControl::text() const
{
    if (!m_parameter)
        return QString();
    Parameter* p = m_parameter.data();
    if (!p->getIsFxParameter())
        return m_readout ? m_readout->ownValueForParameter(p, false).value(0) : QString();
    // An effect row is shown in its display scale (a feedback of 0.2 as 20 %,
    // a depth of 0.5 as 5), which the formatter's conversion gives.
    const float shown = formatter().convertedValueForParameter(p, p->getValue(), 1);
    return formatter().readoutForCurrentParameterValue(p, shown, true);
}

qreal ParameterControl::minimum() const
{
    return m_parameter ? m_parameter->getMin().toReal() : 0;
}

qreal ParameterControl::maximum() const
{
    // With no parameter the range is 0 to 1, so the linear mapping returns positions unchanged.
    return m_parameter ? m_parameter->getMax().toReal() : 1;
}

QVariant ParameterControl::defaultValue() const
{
    return m_parameter ? m_parameter->getDefaultValue() : QVariant();
}

qreal ParameterControl::positionOfValue(qreal value) const
{
    if (m_taper)
        return clamp01(m_taper->percentFromValue(float(value)));
    const qreal low = minimum();
    const qreal high = maximum();
    // An empty or reversed range would divide by zero or flip the travel; written this way the
    // test also catches NaN bounds.
    if (!(high > low))
        return 0;
    return clamp01((value - low) / (high - low));
}

qreal ParameterControl::valueAtPosition(qreal position) const
{
    // The taper clamps positions outside its travel itself.
    if (m_taper)
        return m_taper->valueFromPercent(float(qIsNaN(position) ? 0 : position));
    const qreal low = minimum();
    const qreal high = maximum();
    // From -60 to 10, position 0.5 gives -60 + 70 * 0.5 = -25.
    return low + (high - low) * clamp01(position);
}

void ParameterControl::reset()
{
    // Goes straight to the setter, so a default that is no multiple of stepValue is kept exactly.
    if (m_parameter)
        m_parameter->setValueFromQml(m_parameter->getDefaultValue());
}

void ParameterControl::touch()
{
    emit touched();
}

void ParameterControl::followTextContext()
{
    for (const QMetaObject::Connection& c : qAsConst(m_textConnections))
        QObject::disconnect(c);
    m_textConnections.clear();
    // Effect parameters get no readout, since text() formats them itself. A readout found below
    // implies a parameter and a device, so both can be used without a check.
    OrvDevice* device = m_parameter && !m_parameter->getIsFxParameter() ? deviceOf(m_parameter.data()) : nullptr;
    m_readout = device ? device->readoutViewModel() : nullptr;
    if (!m_readout)
        return;
    // The held EQ graph changes the navigation bar's texts, not a control's own.
    m_textConnections << connect(m_readout.data(), &OrvDeviceReadoutViewModel::isRadioButtonPressChanged, this,
                                 &ParameterControl::textChanged);
    for (Parameter* other : textContextOf(m_parameter.data(), device))
        m_textConnections << connect(other, &Parameter::valueChanged, this, &ParameterControl::textChanged);
}

void ParameterControl::valueMoved()
{
    emit valueChanged();
    emit positionChanged();
    emit textChanged();
}
