/*
 * Stores the pointers to one EQ band's parameters, signalling on each assignment even if the
 * pointer is unchanged, and keeps the shelf or parametric choice in the type parameter itself
 * rather than in the knob.
 */
#include "Knob.h"

#include "OrvEnums.h"
#include "Parameter.h"

Knob::Knob(QObject* parent)
    : QObject(parent)
    , m_shelfType(OrvEnums::EQ_LO_SHELF)
{
}

void Knob::setFrequencyParameter(Parameter* parameter)
{
    m_frequency = parameter;
    emit frequencyParameterChanged();
}

void Knob::setGainParameter(Parameter* parameter)
{
    m_gain = parameter;
    emit gainParameterChanged();
}

void Knob::setQParameter(Parameter* parameter)
{
    m_q = parameter;
    emit qParameterChanged();
}

void Knob::setTypeParameter(Parameter* parameter)
{
    m_type = parameter;
    emit typeParameterChanged();
}

void Knob::setSlopeParameter(Parameter* parameter)
{
    m_slope = parameter;
    emit slopeParameterChanged();
}

void Knob::setEnableParameter(Parameter* parameter)
{
    m_enable = parameter;
    emit enableParameterChanged();
}

void Knob::setIsShelf(bool isShelf)
{
    // A band without a type parameter ignores the request, in step with isParametricType(), which
    // reports true for it.
    if (!m_type)
        return;
    m_type->setValueFromQml(isShelf ? m_shelfType : int(OrvEnums::EQ_PARAMETRIC));
}

bool Knob::isParametricType() const
{
    return !m_type || m_type->getValue().toInt() == OrvEnums::EQ_PARAMETRIC;
}
