/*
 * Keeps the spectrogram history and holds the application's view of the analyser against the
 * mixer's two parameters. While at least one spectrogram is counted, a timer calls update(), which
 * shifts the history by one row and colours the band levels into the front. On the control side,
 * m_analyserOn and m_currentSource are stored first and written to the parameters afterwards, and
 * the valueChanged slots clear the flag when the mixer's values no longer agree with it.
 */
#include "RtaManager.h"

#include <QTimer>

#include "Channel.h"
#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"

RtaManager::RtaManager(OrvDevice *device)
    : QObject(device)
    , m_timer(new QTimer(this))
    , m_device(device)
{
    m_timer->setInterval(rowIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &RtaManager::update);
    resetHuesAndLightnesses();

    OrvDeviceParameterModel *parameters = device ? device->parameterModel() : nullptr;
    if (parameters) {
        m_enableParameter = parameters->rtaEnable();
        m_inputParameter = parameters->rtaInputChannel();
    }
    if (m_inputParameter) {
        m_currentSource = m_inputParameter->getValue().toInt();
        connect(m_inputParameter, &Parameter::valueChanged, this, &RtaManager::rtaChannelParamChanged);
    }
    if (m_enableParameter)
        connect(m_enableParameter, &Parameter::valueChanged, this, &RtaManager::rtaEnabledParamChanged);
}

RtaManager::~RtaManager()
{
    m_timer->stop();
    m_timer->disconnect(this);
}

bool RtaManager::getRtaEnabledForCurrentSource() const
{
    if (!m_inputParameter)
        return m_analyserOn;
    return m_analyserOn && m_inputParameter->getValue().toInt() == m_currentSource;
}

void RtaManager::setRedValue(int value)
{
    m_redValue = value;
    emit redValueChanged();
}

void RtaManager::setBlueValue(int value)
{
    m_blueValue = value;
    emit blueValueChanged();
}

bool RtaManager::isTimerRunning() const
{
    return m_timer->isActive();
}

// With blue at -60 and red at 0, level -30 gives t = 0.5, hue 0.33 and lightness 0.5. Lightness is
// full from t = 0.05, here -57, so only the bottom of the range fades to black, while the hue runs
// from blue (0.67) to red (0) over all of it.
void RtaManager::colourOf(int level, int blueValue, int redValue, qreal *hue, qreal *lightness)
{
    float t;
    if (redValue == blueValue) {
        // No range to spread over: all or nothing at the one level.
        t = level >= redValue ? 1.0f : 0.0f;
    } else {
        t = float(level - blueValue) / float(redValue - blueValue);
    }
    t = qBound(0.0f, t, 1.0f);
    *hue = qreal((1.0f - t) * 0.6666667f);
    *lightness = qreal(qMin(10.0f * t, 0.5f));
}

// A code is the base of the channel's type plus its instance, which relies on consecutive codes
// within a type. The main output has a single code, so its instance is not added.
int RtaManager::routingSourceForRta(const Channel *channel)
{
    // The analyser taps a channel after its processing (outputs at their
    // output); strips without such a tap cannot feed it.
    if (!channel)
        return OrvEnums::ROUTINGSRC_NONE;
    const int instance = channel->getInstance();
    switch (channel->getType()) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return OrvEnums::ROUTINGSRC_INPUT_POSTDSP + instance;
    case OrvEnums::ORVCHANNEL_IPADIN:
        return OrvEnums::ROUTINGSRC_RETURN_POSTDSP + instance;
    case OrvEnums::ORVCHANNEL_FXRETURN:
        return OrvEnums::ROUTINGSRC_FXRETURN_POSTDSP + instance;
    case OrvEnums::ORVCHANNEL_SUBGROUP:
        return OrvEnums::ROUTINGSRC_SUBGROUP_OUTPUT + instance;
    case OrvEnums::ORVCHANNEL_AUX:
        return OrvEnums::ROUTINGSRC_AUX_OUTPUT + instance;
    case OrvEnums::ORVCHANNEL_MATRIX:
        return OrvEnums::ROUTINGSRC_MATRIX_OUTPUT + instance;
    case OrvEnums::ORVCHANNEL_MAINOUT:
        return OrvEnums::ROUTINGSRC_MAIN_OUTPUT;
    default:
        return OrvEnums::ROUTINGSRC_NONE;
    }
}

void RtaManager::update()
{
    // Drops the oldest row and puts an empty one in front, so the length stays at 50 times 62 =
    // 3100 values and the indexes below address the new row.
    for (int i = 0; i < valuesPerRow; ++i) {
        m_huesAndLightnesses.removeLast();
        m_huesAndLightnesses.prepend(0.0);
    }
    OrvDeviceParameterModel *parameters = m_device ? m_device->parameterModel() : nullptr;
    for (int b = 0; b < bandCount; ++b) {
        MeterParameter *band = parameters ? parameters->rtaMeterBand(b) : nullptr;
        // A band without a meter reads as silence.
        const int level = band ? qRound(band->getValue().toFloat()) : -300;
        colourOf(level, m_blueValue, m_redValue, &m_huesAndLightnesses[b], &m_huesAndLightnesses[bandCount + b]);
    }
    emit colorsChanged();
}

void RtaManager::resetHuesAndLightnesses()
{
    m_huesAndLightnesses.clear();
    m_huesAndLightnesses.reserve(rowCount * valuesPerRow);
    for (int i = 0; i < rowCount * valuesPerRow; ++i)
        m_huesAndLightnesses.append(0.0);
    emit colorsChanged();
}

void RtaManager::spectroAdded()
{
    const int before = m_spectroCount++;
    if (before >= 0 && !m_timer->isActive())
        m_timer->start(rowIntervalMs);
}

void RtaManager::spectroRemoved()
{
    m_spectroCount = qMax(0, m_spectroCount - 1);
    // Only the last view to close stops the timer; clearing the history makes the next one opened
    // start black.
    if (m_spectroCount == 0 && m_timer->isActive()) {
        m_timer->stop();
        resetHuesAndLightnesses();
    }
}

void RtaManager::setRtaEnabled(bool enabled)
{
    setRtaEnabled(enabled, nullptr);
}

void RtaManager::setRtaEnabled(bool enabled, Channel *channel)
{
    // A call that repeats the present state does nothing, so a channel passed while the analyser
    // is already on is not taken over here.
    if (enabled == m_analyserOn)
        return;
    // The flag changes before the parameter is written, so if the write signals straight back,
    // rtaEnabledParamChanged() finds nothing left to do.
    m_analyserOn = enabled;
    emit rtaEnabledForCurrentSourceChanged();

    if (m_enableParameter && m_enableParameter->getValue().toBool() != m_analyserOn)
        m_enableParameter->setValue(m_analyserOn, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

    if (m_analyserOn && m_inputParameter) {
        if (channel)
            setCurrentChannelRoutingSource(channel);
        // With the follow setting on, the call above may already have written the input. This
        // covers the other cases, such as follow off or no channel given.
        if (m_inputParameter->getValue().toInt() != m_currentSource)
            m_inputParameter->setValue(m_currentSource, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
}

void RtaManager::turnOffRta()
{
    if (!m_analyserOn)
        return;
    m_analyserOn = false;
    emit rtaEnabledForCurrentSourceChanged();
}

void RtaManager::setCurrentChannelRoutingSource(Channel *channel)
{
    if (!channel)
        return;
    const int source = routingSourceForRta(channel);
    if (source == m_currentSource)
        return;
    m_currentSource = source;
    emit rtaEnabledForCurrentSourceChanged();

    // With the follow setting off the mixer's input stays where it was, and
    // getRtaEnabledForCurrentSource() is false until the current source matches that input again.
    if (m_analyserOn && m_inputParameter && GlobalSettings::singleton()->getRtaFollow() != 0
        && m_inputParameter->getValue().toInt() != source)
        m_inputParameter->setValue(source, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

void RtaManager::rtaEnabledParamChanged()
{
    // Only a switch-off is taken over from the mixer; an enable reported by it leaves the flag as
    // it is.
    if (!m_enableParameter || m_enableParameter->getValue().toBool() || !m_analyserOn)
        return;
    m_analyserOn = false;
    emit rtaEnabledForCurrentSourceChanged();
}

void RtaManager::rtaChannelParamChanged()
{
    if (m_inputParameter && m_inputParameter->getValue().toInt() != m_currentSource && m_analyserOn) {
        m_analyserOn = false;
        emit rtaEnabledForCurrentSourceChanged();
    }
    // Sent even when the flag stays, because the getter reads the input parameter itself: an input
    // that has just moved onto the current source turns its result true.
    emit rtaEnabledForCurrentSourceChanged();
}
