/*
 * Turns the control last changed, or the channel last selected, into three lists of texts: channel
 * names, parameter names and values. A change from QML enters at parameterValueChanged(), and
 * show() records the new subject and rebuilds the lists in turn. Choosing a control and choosing a
 * channel call each other: updateChannelName() may select a channel, and setCurrentChannel() may
 * show that channel's fader. Both record their new state before going on, which is what ends the
 * recursion. Parameter names come from ReadoutNameTable, values from valueTexts(), and typed
 * effect rows get both from the effects formatter.
 */
#include "OrvDeviceReadoutViewModel.h"
#include "LogCategories.h"

#include <QtDebug>

#include <cmath>

#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "FxParameterModel.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "ReadoutNameTable.h"

namespace {

// Passed to tr() as the disambiguation, which is part of the key a translation is looked up by;
// editing either text can lose existing translations.
const char *const channelNameComment = "ChannelNameLabel";
const char *const valueComment = "ParameterValueTextField (Tessara)";

// Value texts with a comment of their own.
QString unitText(const char *text, const char *what)
{
    // The joined comment is a temporary that lives until the end of this full expression, so its
    // data stays valid during the tr() call.
    return OrvDeviceReadoutViewModel::staticMetaObject.tr(
        text, (QByteArray("ParameterValueTextField (Tessara): ") + what).constData());
}

QString word(const char *text)
{
    return OrvDeviceReadoutViewModel::staticMetaObject.tr(text, valueComment);
}

// A value in fixed-point notation with a point, whatever the locale; the
// value is taken in single precision first.
QString number(float value, int decimals)
{
    return QString::number(double(value), 'f', decimals);
}

// A number and its unit; with valueOnly the unit goes and the space stays.
QString withUnit(const QString &number, const QString &unit, bool valueOnly)
{
    return number + QLatin1Char(' ') + (valueOnly ? QString() : unit);
}

// A null parameter counts as not one, so callers can pass a model control that the channel may
// lack.
bool equalsOne(const Parameter *parameter)
{
    return parameter && parameter->getValue() == QVariant(1);
}

// Gives 85.5 as "85.5 Hz", 440 as "440 Hz" and 2500 as "2.50 kHz". With valueOnly the number stays
// in hertz, so 2500 reads "2500" with no unit or space. keepHertz matters only below 1000, where
// it keeps the unit despite valueOnly. The range is chosen before rounding: 999.7 reads "1000 Hz".
QString frequencyText(float f, bool valueOnly, bool keepHertz)
{
    if (f < 1000.0f)
        return withUnit(number(f, f < 100.0f ? 1 : 0), unitText("Hz", "Unit of frequency (hertz)"),
                        valueOnly && !keepHertz);
    if (valueOnly)
        return number(f, 0);
    return withUnit(number(f / 1000.0f, 2), unitText("kHz", "Unit of frequency (kilohertz)"), false);
}

// Stateless: one for the readouts of every mixer (GUI thread only).
ParameterFormatter &effectsFormatter()
{
    static ParameterFormatter formatter;
    return formatter;
}

} // namespace

// The mixer is also the QObject parent, so the readout is deleted along with it.
OrvDeviceReadoutViewModel::OrvDeviceReadoutViewModel(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
    hookupParameterChangeSignals(device);
}

// Connects the snapshot and global parameters to the readout, and the type parameter of each FX
// return to fxTypeChanged(). Without a mixer or its parameter model nothing is connected.
void OrvDeviceReadoutViewModel::hookupParameterChangeSignals(OrvDevice *device)
{
    OrvDeviceParameterModel *model = device ? device->parameterModel() : nullptr;
    if (!model)
        return;
    for (const QList<Parameter *> &list : { model->snapshotParameterList(), model->globalParameterList() }) {
        for (Parameter *parameter : list) {
            // The direct connection runs the slot inside the emit, so the readout is up to date
            // before the emitting call returns.
            if (parameter)
                connect(parameter, &Parameter::valueChangedFromQml, this,
                        &OrvDeviceReadoutViewModel::parameterValueChanged, Qt::DirectConnection);
        }
    }
    // The lambda keeps its own copy of the index, and naming this as context ends the connection
    // when the readout is destroyed.
    FxParameterModel *fx = device->fxParameterModel();
    for (int i = 0; fx && i < fx->numberOfFxReturns(); ++i) {
        if (Parameter *type = fx->typeParameter(i))
            connect(type, &Parameter::valueChanged, this, [this, i] { fxTypeChanged(i); });
    }
}

// Keeps the readout from showing a control of an effect that its FX return no longer runs. If the
// type itself is on show, only its value is refreshed; if a typed row of the same return is on
// show and its effect differs from the new type, the type parameter takes its place. Anything else
// on show is left alone.
void OrvDeviceReadoutViewModel::fxTypeChanged(int fx)
{
    const Parameter *shown = m_shown;
    Parameter *type = m_device->fxParameterModel() ? m_device->fxParameterModel()->typeParameter(fx) : nullptr;
    if (!shown || !type)
        return;
    if (shown == type) {
        updateValue(type);
        return;
    }
    // A typed row carries its 0-based FX return as its channel instance and
    // its effect type as its section.
    if (!shown->getIsFxParameter() || int(shown->getChannelInstance()) != fx
        || shown->getEffect() == type->getValue().toInt())
        return;
    setCurrentParameter(type, true);
}

int OrvDeviceReadoutViewModel::fxTypeIndexOf(const Parameter *parameter) const
{
    FxParameterModel *fx = m_device ? m_device->fxParameterModel() : nullptr;
    // Typed rows are the controls of an effect, not its type selector, so they are ruled out
    // before the search by pointer.
    if (!parameter || !fx || parameter->getIsFxParameter())
        return -1;
    for (int i = 0; i < fx->numberOfFxReturns(); ++i) {
        if (fx->typeParameter(i) == parameter)
            return i;
    }
    return -1;
}

bool OrvDeviceReadoutViewModel::isFxTypeParameter(const Parameter *parameter) const
{
    return fxTypeIndexOf(parameter) >= 0;
}

// Null tells the callers that the parameter is no effects control, or that its FX return cannot be
// found.
Channel *OrvDeviceReadoutViewModel::fxReturnOf(const Parameter *parameter) const
{
    OrvDeviceChannelModel *channels = m_device ? m_device->channelModel() : nullptr;
    if (!parameter || !channels || !m_device->fxParameterModel())
        return nullptr;
    // A typed row carries its 0-based FX return as its channel instance.
    if (parameter->getIsFxParameter())
        return channels->fxreturn(parameter->getChannelInstance());
    const int typeIndex = fxTypeIndexOf(parameter);
    return typeIndex >= 0 ? channels->fxreturn(typeIndex) : nullptr;
}

Channel *OrvDeviceReadoutViewModel::channelOf(const Parameter *parameter) const
{
    OrvDeviceChannelModel *channels = m_device ? m_device->channelModel() : nullptr;
    if (!parameter || !channels)
        return nullptr;
    // Effects parameters must branch off first: their return index is 0-based, whereas the lookup
    // below subtracts one from a 1-based instance. An ordinary control with instance 5 finds the
    // channel at index 4.
    if (parameter->getIsFxParameter() || isFxTypeParameter(parameter))
        return fxReturnOf(parameter);
    return channels->getChannel(OrvEnums::OrvChannel(parameter->getChannel()), parameter->getChannelInstance() - 1,
                                Channel::ALWAYS_LINKED_NO);
}

void OrvDeviceReadoutViewModel::parameterValueChanged(Parameter *parameter)
{
    if (!parameter)
        return;
    // Further changes of the control already on show leave the names alone and only refresh the
    // value.
    if (parameter != m_shown)
        setCurrentParameter(parameter, false);
    updateValue(parameter);
}

// A string parameter is shown as a label: it selects the channel names, but the control handed on
// is null, which empties the parameter names and values.
void OrvDeviceReadoutViewModel::setCurrentParameter(Parameter *parameter, bool forceUpdate)
{
    const bool label = parameter && parameter->getFormat() == TOLVAN_FORMAT_STRING;
    show(parameter, label ? nullptr : parameter, forceUpdate);
}

// Forced, so asking again for the name already on show rebuilds and signals it. A null channel
// leaves the readout as it is.
void OrvDeviceReadoutViewModel::showNameOf(Channel *channel)
{
    // The channel hands out its name to read only, and so does the readout.
    show(channel ? channel->nameParameter() : nullptr, nullptr, true);
}

void OrvDeviceReadoutViewModel::show(const Parameter *what, Parameter *control, bool forceUpdate)
{
    if (!what || (what == m_shown && !forceUpdate))
        return;
    // Must be set before updateChannelName(): a channel change there asks showsControlOf() about
    // m_shown, and with the old subject it would replace the new control by the channel's fader.
    m_shown = what;
    m_lastChangedParameter = control;
    updateChannelName(what);
    // The channel step may have put the new channel's fader in its place;
    // a label has no control names or values.
    updateParameterName(m_lastChangedParameter);
    updateValue(m_lastChangedParameter);
    // Emitted last, so a listener finds the three lists already rebuilt.
    emit lastChangedParameterChanged();
}

void OrvDeviceReadoutViewModel::setCurrentChannel(Channel *channel)
{
    if (!channel || channel == m_currentChannel)
        return;
    // Set before anything is shown: show() comes back through updateChannelName(), which then
    // finds this channel current and does not select it again.
    m_currentChannel = channel;
    followLinkOf(channel);
    // When the control on show already belongs to this channel it stays, as happens when touching
    // that control caused the switch. Otherwise the channel's fader is shown.
    if (showsControlOf(channel)) {
        emit currentChannelChanged();
        return;
    }
    // A channel without a fader leaves the texts unchanged, since show() ignores null, but the
    // channel change is still signalled.
    Parameter *fader = channel->faderParameter();
    show(fader, fader, false);
    emit currentChannelChanged();
}

// Compares type and instance instead of pointers. Effects controls are matched through their FX
// return, because their own instance is 0-based; an ordinary control with instance 3 belongs to
// the channel with instance 2.
bool OrvDeviceReadoutViewModel::showsControlOf(const Channel *channel) const
{
    if (!m_shown || !channel)
        return false;
    if (Channel *fxReturn = fxReturnOf(m_shown))
        return fxReturn->getType() == channel->getType() && fxReturn->getInstance() == channel->getInstance();
    return m_shown->getChannel() == int(channel->getType()) && m_shown->getChannelInstance() == channel->getInstance() + 1;
}

void OrvDeviceReadoutViewModel::followLinkOf(Channel *channel)
{
    // The old channel's connections are dropped first, or its changes would go on rebuilding the
    // names. Disconnecting a handle that is empty or already disconnected does nothing.
    QObject::disconnect(m_linkConnection);
    m_linkConnection = connect(channel, &Channel::isLinkedChanged, this,
                               &OrvDeviceReadoutViewModel::currentChannelLinkChanged);
    QObject::disconnect(m_nameConnection);
    if (const Parameter *name = channel->nameParameter())
        m_nameConnection = connect(name, &Parameter::valueChanged, this,
                                   &OrvDeviceReadoutViewModel::currentChannelLinkChanged);
}

// Serves renames as well as link changes: both can alter the channel names, while the parameter
// names and values are not rebuilt here.
void OrvDeviceReadoutViewModel::currentChannelLinkChanged()
{
    if (m_shown)
        updateChannelName(m_shown);
}

// Only stores the flag; texts on show are not rebuilt, so it has to be set before the change it
// should affect. It selects the stepped ratio texts and is passed to the name table.
void OrvDeviceReadoutViewModel::setIsRadioButtonPress(bool value)
{
    m_isRadioButtonPress = value;
    emit isRadioButtonPressChanged();
}

// Takes effect at the next rebuild: while set, an equalizer control reads as the gain and
// frequency of its band.
void OrvDeviceReadoutViewModel::setIsEqGraphTouch(bool value)
{
    m_isEqGraphTouch = value;
    emit isEqGraphTouchChanged();
}

void OrvDeviceReadoutViewModel::setIsKnobTurn(bool value)
{
    m_isKnobTurn = value;
    emit isKnobTurnChanged();
}

void OrvDeviceReadoutViewModel::updateParameterName(Parameter *parameter)
{
    m_parameterNames = parameterNameForParameter(parameter);
    emit parameterNamesChanged();
}

void OrvDeviceReadoutViewModel::updateValue(Parameter *parameter)
{
    m_values = parameterValueForParameter(parameter, false);
    emit valuesChanged();
}

void OrvDeviceReadoutViewModel::setChannelNames(const QStringList &names)
{
    m_channelNames = names;
    emit channelNamesChanged();
    emit channelNamesCountChanged();
}

// Picks the channel names by the first case that fits: effects control, string, control with a
// channel kind, and last the controls that have none. The order matters because the fields of
// effects controls would be misread by the later tests.
void OrvDeviceReadoutViewModel::updateChannelName(const Parameter *parameter)
{
    if (!parameter)
        return;
    const int kind = parameter->getChannel();
    const int section = parameter->getEffect();
    const int control = parameter->getParameter();
    Channel *channel = channelOf(parameter);
    // A control without a channel leaves the previous channel current, because setCurrentChannel()
    // ignores null.
    if (!m_currentChannel || channel != m_currentChannel)
        setCurrentChannel(channel);

    // A typed effect row and an effect type id belong to their FX return,
    // whatever their own fields say (a type number where a section would be).
    if (parameter->getIsFxParameter() || isFxTypeParameter(parameter)) {
        updateForChannel(channel, false);
        return;
    }

    if (parameter->getFormat() == TOLVAN_FORMAT_STRING) {
        // Only the current channel's own name, matched by pid, sets the channel names; for any
        // other string they stay as they were.
        const Parameter *name = m_currentChannel ? m_currentChannel->nameParameter() : nullptr;
        if (name && name->getPid() == parameter->getPid())
            updateForChannel(m_currentChannel, QString(), false);
        return;
    }

    if (kind != OrvEnums::ORVCHANNEL_NULL) {
        if (!channel || !channel->nameParameter()) {
            // These kinds show the channel's default name although it has no name parameter; the
            // rest get an empty list. The range test relies on the enum order, so a kind inserted
            // between XLR and DANTE is included.
            const bool namedByKind = kind == OrvEnums::ORVCHANNEL_TALKBACK || kind == OrvEnums::ORVCHANNEL_MONITOR
                                     || (kind >= OrvEnums::ORVCHANNEL_XLR && kind <= OrvEnums::ORVCHANNEL_DANTE);
            updateForChannel(namedByKind ? channel : nullptr, QString(), false);
        } else if (control == OrvEnums::ORVPARAMETER_ROUTING || control == OrvEnums::ORVPARAMETER_ROUTINGA
                   || control == OrvEnums::ORVPARAMETER_ROUTINGB) {
            // Routing names the single channel even when it is linked, instead of the pair.
            updateForMonoChannel(channel);
        } else if (section == OrvEnums::ORVEFFECT_PREAMP) {
            // The text replaces both the default and the user name: instance 3 reads "Mic Pre 3".
            updateForChannel(channel, tr("Mic Pre ", channelNameComment) + QString::number(parameter->getChannelInstance()),
                             false);
        } else {
            // A control in the matrix section keeps the unlinked default name of its channel, even
            // when that channel is linked.
            updateForChannel(channel, section == OrvEnums::ORVEFFECT_MATRIX);
        }
        return;
    }

    // The space at the end of each text belongs to the translation key and separates the number,
    // as in "Mute Group 3". Controls of other sections get one blank entry, not an empty list.
    if (section == OrvEnums::ORVEFFECT_FUNCTION_GENERATOR)
        updateForChannel(channel, tr("Oscillator ", channelNameComment), false);
    else if (section == OrvEnums::ORVEFFECT_MUTEGROUP)
        updateForChannel(channel, tr("Mute Group ", channelNameComment) + QString::number(parameter->getEffectInstance()),
                         false);
    else
        updateForChannel(nullptr, QStringLiteral(" "), false);
}

// A non-empty text becomes the only entry. Otherwise the list holds the default name, followed by
// the user's name if there is one; with neither text nor channel it is empty.
void OrvDeviceReadoutViewModel::updateForChannel(Channel *channel, const QString &text, bool keepUnlinkedName)
{
    if (channel) {
        // A linked matrix pair is represented by its left channel, so touching the right half
        // makes the left one current and takes the names from there.
        if (channel->getType() == OrvEnums::ORVCHANNEL_MATRIX && channel->isLinked() && channel->leftChannel())
            channel = channel->leftChannel();
        if (channel != m_currentChannel)
            setCurrentChannel(channel);
    }
    QStringList names;
    if (!text.isEmpty()) {
        names << text;
    } else if (channel) {
        names << ((channel->isLinked() && !keepUnlinkedName) ? channel->linkedDefaultName() : channel->defaultName());
        const QString user = channel->getNameParameterValue();
        if (!user.isEmpty())
            names << user;
    }
    // Written after the channel switch, since setCurrentChannel() may show a fader and set names
    // of its own; the later write stands.
    setChannelNames(names);
}

void OrvDeviceReadoutViewModel::updateForChannel(Channel *channel, bool keepUnlinkedName)
{
    updateForChannel(channel, QString(), keepUnlinkedName);
}

// Unlike updateForChannel(), never uses the linked name and never moves to the left half of a
// pair.
void OrvDeviceReadoutViewModel::updateForMonoChannel(Channel *channel)
{
    if (channel != m_currentChannel)
        setCurrentChannel(channel);
    QStringList names;
    if (channel) {
        names << channel->defaultName();
        const QString user = channel->getNameParameterValue();
        if (!user.isEmpty())
            names << user;
    }
    setChannelNames(names);
}

QStringList OrvDeviceReadoutViewModel::parameterNameForParameter(Parameter *parameter) const
{
    if (!parameter || parameter->getFormat() == TOLVAN_FORMAT_STRING)
        return {};
    // A typed effect row is named by the effects formatter.
    if (parameter->getIsFxParameter()) {
        // An empty name becomes an empty list, so the readout has no blank entry.
        const QString name = effectsFormatter().nameForFxParameter(parameter);
        return name.isEmpty() ? QStringList() : QStringList { name };
    }
    Channel *channel = channelOf(parameter);
    OrvDeviceChannelModel *channels = m_device ? m_device->channelModel() : nullptr;

    ReadoutNameTable::Context c;
    c.kind = parameter->getParameter();
    c.section = parameter->getEffect();
    c.sectionInstance = parameter->getEffectInstance();
    c.qualifier = parameter->getQualifier();
    c.qualifierInstance = parameter->getQualifierInstance();
    c.channelKind = parameter->getChannel();
    c.channelInstance = parameter->getChannelInstance();
    // Taken from the equalizer model alone, whatever section the parameter belongs to; the gate
    // and compressor models are looked at only for the values.
    c.vintage = channel && equalsOne(channel->eqModelParameter());
    c.linked = channel && channel->isLinked();
    c.eqGraphTouch = m_isEqGraphTouch;
    c.radioButtonPress = m_isRadioButtonPress;
    // Numbers a destination for people, from a 0-based instance: 2 gives "3", or "3-4" when that
    // channel is linked with the next one. If no channel is found, the instance plus one is used.
    c.destination = [channels](int kind, int instance) {
        Channel *destination = channels ? channels->getChannel(OrvEnums::OrvChannel(kind), instance,
                                                               Channel::ALWAYS_LINKED_NO)
                                        : nullptr;
        if (!destination)
            return QString::number(instance + 1);
        if (destination->isLinked() && destination->leftChannel() && destination->rightChannel())
            return QString::number(destination->leftChannel()->getInstance() + 1) + QLatin1Char('-')
                   + QString::number(destination->rightChannel()->getInstance() + 1);
        return QString::number(destination->getInstance() + 1);
    };
    return ReadoutNameTable::names(c);
}

QStringList OrvDeviceReadoutViewModel::parameterValueForParameter(Parameter *parameter, bool valueOnly) const
{
    return valueTexts(parameter, valueOnly, m_isEqGraphTouch);
}

// The control's own value even during an equalizer graph touch, when parameterValueForParameter()
// would give the band's gain and frequency.
QStringList OrvDeviceReadoutViewModel::ownValueForParameter(Parameter *parameter, bool valueOnly) const
{
    return valueTexts(parameter, valueOnly, false);
}

// Effects rows and FX types are settled first, then the band pair, then the parameter's format,
// and only floats reach the choice of units at the end. An empty list means there is no text for
// the value. Effects texts and worded values take no notice of valueOnly.
QStringList OrvDeviceReadoutViewModel::valueTexts(Parameter *parameter, bool valueOnly, bool bandPair) const
{
    if (!parameter)
        return {};
    const int section = parameter->getEffect();
    const int kind = parameter->getParameter();
    const QVariant value = parameter->getValue();

    // A typed effect row: the effects formatter's text, in its display scale
    // (a feedback of 0.2 as 20 %), as the effects view shows it. Its fields
    // are an effect code and a type number, not a mixer control's.
    if (parameter->getIsFxParameter()) {
        ParameterFormatter &formatter = effectsFormatter();
        const float shown = formatter.convertedValueForParameter(parameter, value, 1);
        const QString text = formatter.readoutForCurrentParameterValue(parameter, shown, true);
        return text.isEmpty() ? QStringList() : QStringList { text };
    }
    // An FX return's type id reads as the type's name.
    if (isFxTypeParameter(parameter))
        return { m_device->fxParameterModel()->nameForFxType(value.toInt()) };

    if (section == OrvEnums::ORVEFFECT_PEQ && bandPair) {
        const int qualifier = parameter->getQualifier();
        // Relies on the qualifiers running from HIGH up to LOW. The band counts back from LOW,
        // which is band 0, so a value outside the range would give an index that matches no band.
        if (qualifier < OrvEnums::ORVQUALIFIER_HIGH || qualifier > OrvEnums::ORVQUALIFIER_LOW) {
            qCWarning(lcPresentation, "** warning: unrecognized parameter qualifier value");
            return {};
        }
        const int band = OrvEnums::ORVQUALIFIER_LOW - qualifier;
        Channel *channel = channelOf(parameter);
        Parameter *gain = channel ? channel->eqGainParameter(band) : nullptr;
        Parameter *frequency = channel ? channel->eqFrequencyParameter(band) : nullptr;
        // Both texts are needed, so one missing control drops the pair instead of showing half of
        // it.
        if (!gain || !frequency) {
            qCWarning(lcPresentation, "** warning: null EQ gain or frequency parameter on current channel");
            return {};
        }
        // Units mostly stay here despite valueOnly: a gain of 3 at 440 Hz reads "3.0 dB" and "440
        // Hz" either way. Only from 1000 Hz up does the frequency lose its unit.
        return { withUnit(QString::number(gain->getValue().toDouble(), 'f', 1), unitText("dB", "Unit of gain (decibel)"),
                          false),
                 frequencyText(frequency->getValue().toFloat(), valueOnly, true) };
    }

    switch (parameter->getFormat()) {
    // The only format that goes on to the units below; the other cases return their text here.
    case TOLVAN_FORMAT_FLOAT:
        break;
    case TOLVAN_FORMAT_INT: {
        const int v = value.toInt();
        // Uses the value as an index into the words, so their order must follow the enum: a delay
        // type of 2 reads "Stereo". A value outside the list gives no text.
        auto pick = [v](std::initializer_list<const char *> words) -> QStringList {
            if (v < 0 || v >= int(words.size()))
                return {};
            return { word(*(words.begin() + v)) };
        };
        if (section == OrvEnums::ORVEFFECT_DELAY && kind == OrvEnums::ORVPARAMETER_TYPE)
            return pick({ "Mono", "Tape Echo", "Stereo", "Ping-Pong", "Multi-Tap" });
        // Several types share a word: 3, 5 and 11 all read "low shelf", so the text does not
        // identify the type.
        if (section == OrvEnums::ORVEFFECT_PEQ && kind == OrvEnums::ORVPARAMETER_TYPE)
            return pick({ "low pass", "high pass", "bell", "low shelf", "high shelf", "low shelf", "high shelf",
                          "notch", "band pass", "low pass", "high pass", "low shelf", "high shelf" });
        if ((section == OrvEnums::ORVEFFECT_HPF || section == OrvEnums::ORVEFFECT_LPF)
            && kind == OrvEnums::ORVPARAMETER_SLOPE) {
            static const char *const slopes[] = { "6", "12", "18", "24" };
            if (v < 0 || v > 3)
                return {};
            const char *const eqComment = "ModernEqualizerView (Tessara)";
            // A slope of 1 reads "12db/oct"; the unit words are translated under the comment of
            // another view.
            return { QLatin1String(slopes[v]) + staticMetaObject.tr("db", eqComment) + QLatin1Char('/')
                     + staticMetaObject.tr("oct", eqComment) };
        }
        if (kind == OrvEnums::ORVPARAMETER_ROUTING || kind == OrvEnums::ORVPARAMETER_ROUTINGA
            || kind == OrvEnums::ORVPARAMETER_ROUTINGB) {
            // Route names depend on the mixer model; without a mixer the generic model is used.
            const TolvanEnums::CORVANE_model model = m_device ? m_device->model() : TolvanEnums::CORVANE_MODEL_GENERIC;
            return { OrvDeviceInfo::singleton()->stringForRoute(OrvEnums::TOLVAN_routingsrc(v), model) };
        }
        if (kind == OrvEnums::ORVPARAMETER_MODEL)
            return pick({ "modern", "vintage" });
        if (kind == OrvEnums::ORVPARAMETER_KNEE)
            return { v == 0 ? unitText("soft", "'soft' knee type") : unitText("hard", "'hard' knee type") };
        if (kind == OrvEnums::ORVPARAMETER_SOURCE)
            return pick({ "post fader", "pre fader", "pre dsp" });
        if (section == OrvEnums::ORVEFFECT_FUNCTION_GENERATOR && kind == OrvEnums::ORVPARAMETER_FUNCTION)
            return pick({ "pink", "white", "100 Hz", "1 kHz", "10 kHz", "variable" });
        // Integer controls not matched above have no text.
        return {};
    }
    case TOLVAN_FORMAT_BOOL:
        if (kind == OrvEnums::ORVPARAMETER_ROUTINGASELECT)
            return { value.toBool() ? word("A") : word("B") };
        return { value.toBool() ? word("on") : word("off") };
    default:
        return {};
    }

    const float v = value.toFloat();
    const QString dB = unitText("dB", "Unit of gain (decibel)");
    const QString ms = unitText("ms", "Unit of time (milliseconds)");
    Channel *channel = nullptr;
    switch (kind) {
    case OrvEnums::ORVPARAMETER_FADER:
        // At -120 dB or below the fader reads "off", but with valueOnly the number is kept, as
        // "-120.0 ".
        if (v > -120.0f || valueOnly)
            return { withUnit(number(v, 1), dB, valueOnly) };
        return { word("off") };
    case OrvEnums::ORVPARAMETER_DISTANCE: {
        Parameter *temperature = m_device && m_device->parameterModel() ? m_device->parameterModel()->temperature()
                                                                       : nullptr;
        const float t = temperature ? temperature->getValue().toFloat() : 0.0f;
        const float feet = 3.28084f * v;
        // Delay from the speed of sound at the set temperature: 10 m at 20 °C gives 10000 / 343,
        // shown as "29.2 ms". Without a temperature control 0 °C is assumed, which gives 331 m/s.
        const float milliseconds = 1000.0f * v / (331.0f + 0.6f * t);
        return { withUnit(number(v, 1), unitText("m", "Unit of distance (meter)"), valueOnly),
                 withUnit(number(feet, 1), unitText("ft", "Unit of distance (foot)"), valueOnly),
                 withUnit(number(milliseconds, 1), unitText("ms", "Unit of time (millisecond)"), valueOnly) };
    }
    case OrvEnums::ORVPARAMETER_FREQ:
        return { frequencyText(v, valueOnly, false) };
    case OrvEnums::ORVPARAMETER_TEMPERATURE:
        return { withUnit(number(v, 1), unitText("°C", "Unit of temperature (Celsius)"), valueOnly),
                 withUnit(number(1.8f * v + 32.0f, 1), unitText("°F", "Unit of temperature (Fahrenheit)"), valueOnly) };
    case OrvEnums::ORVPARAMETER_GAIN:
    case OrvEnums::ORVPARAMETER_TRIM:
    case OrvEnums::ORVPARAMETER_THRESH:
    case OrvEnums::ORVPARAMETER_RANGE:
        return { withUnit(number(v, 1), dB, valueOnly) };
    case OrvEnums::ORVPARAMETER_ATTACK:
    case OrvEnums::ORVPARAMETER_RELEASE: {
        channel = channelOf(parameter);
        // Only the model of the control's own section counts: a vintage compressor does not change
        // how the gate times read.
        const bool vintage = channel
                             && ((section == OrvEnums::ORVEFFECT_GATE && equalsOne(channel->gateModelParameter()))
                                 || (section == OrvEnums::ORVEFFECT_COMP && equalsOne(channel->compModelParameter())));
        if (vintage) {
            const bool attack = kind == OrvEnums::ORVPARAMETER_ATTACK;
            // Vintage times read as words with separate limits: 80 ms is "Medium" for an attack
            // but "Fast" for a release.
            if (v < (attack ? 50.0f : 100.0f))
                return { word("Fast") };
            if (v < (attack ? 300.0f : 1000.0f))
                return { word("Medium") };
            return { word("Slow") };
        }
        return { withUnit(number(v, v < 100.0f ? 1 : 0), ms, valueOnly) };
    }
    case OrvEnums::ORVPARAMETER_HOLD:
    case OrvEnums::ORVPARAMETER_DELAY:
        return { withUnit(number(v, 1), ms, valueOnly) };
    case OrvEnums::ORVPARAMETER_RATIO:
        // The value is raised to the next button step: 3 reads "4:1", and anything above 12 reads
        // "20:1".
        if (m_isRadioButtonPress) {
            if (v <= 2.0f)
                return { QStringLiteral("2:1") };
            if (v <= 4.0f)
                return { QStringLiteral("4:1") };
            if (v <= 8.0f)
                return { QStringLiteral("8:1") };
            if (v <= 12.0f)
                return { QStringLiteral("12:1") };
            return { QStringLiteral("20:1") };
        }
        // Exactly 100 still reads "100.0:1"; above that the text is "inf:1", unless valueOnly asks
        // for the number.
        if (v <= 100.0f || valueOnly)
            return { number(v, 1) + (valueOnly ? QString() : QStringLiteral(":1")) };
        return { QStringLiteral("inf:1") };
    case OrvEnums::ORVPARAMETER_Q:
        channel = channelOf(parameter);
        // The vintage equalizer has two words instead of a number, split at 1.0.
        if (channel && equalsOne(channel->eqModelParameter()))
            return { v < 1.0f ? word("Wide") : word("Narrow") };
        return { number(v, 1) };
    case OrvEnums::ORVPARAMETER_PAN:
    case OrvEnums::ORVPARAMETER_BAL: {
        const float percent = 100.0f * v;
        // Keeps the sign in place of the side: -0.25 reads "-25" here and "25 L" below.
        if (valueOnly)
            return { number(percent, 0) };
        // Tested before rounding, so a small offset such as -0.004 reads "0 L" and not "center".
        if (v != 0.0f)
            return { number(std::fabs(percent), 0) + QLatin1Char(' ')
                     + (v < 0.0f ? unitText("L", "Abbreviation for 'Left'") : unitText("R", "Abbreviation for 'Right'")) };
        return { word("center") };
    }
    default:
        // Other float controls show one decimal and no unit.
        return { number(v, 1) };
    }
}
