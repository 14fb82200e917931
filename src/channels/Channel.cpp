/*
 * Implements the part of a mixer strip that works out identity, stereo pairing, access limits, mix
 * membership, names, colours and pictures. Most answers start from the kind and instance given at
 * construction and then read a parameter, a channel model list or an access limit at the moment of
 * the call. Pairing is the shared base: names, limits and quick-assign pictures all go through
 * isLinked() and the left, right and partner lookups. Writes go out through giveName(),
 * setColorFromColorPaletteIndex() and applyQuickAssign(). After a change of the link state,
 * handleLinkedChanged() has to run so that listeners and the connection to the partner's limit
 * follow it.
 */
#include "Channel.h"

#include "AccessLimits.h"
#include "ChannelIcons.h"
#include "ChannelLayout.h"
#include "ChannelServices.h"
#include "ChannelViewLink.h"
#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceColors.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "PresetValues.h"

#include <QVariant>

namespace {

using E = OrvEnums;

// Send levels at or below the minimum plus this much count as no send.
constexpr double kMembershipThreshold = 0.05;

// Measures from the parameter's own minimum, so the scale need not start at zero: with a minimum
// of 0, a level of 0.03 is no send and 0.2 is one. The pointer is used unchecked, so callers test
// for null first.
bool sendsAboveMinimum(Parameter *level)
{
    return level->getValue().toDouble() - level->getMin().toDouble() > kMembershipThreshold;
}

} // namespace

// The channel model becomes the QObject parent and so deletes the channel. Without a device the
// parameter model stays null.
Channel::Channel(OrvDevice *device, OrvDeviceChannelModel *model, OrvEnums::OrvChannel type,
                 int instance, Channel::ALWAYS_LINKED linkType)
    : QObject(model)
    , m_device(device)
    , m_channelModel(model)
    , m_parameterModel(device ? device->parameterModel() : nullptr)
    , m_type(type)
    , m_instance(instance)
    , m_side(linkType)
{
    // The static initialiser runs once, with the first channel built, and makes both list types
    // known to Qt by name.
    static const int listTypes[] = { qRegisterMetaType<ParameterList>("ParameterList"),
                                     qRegisterMetaType<QList<Channel *>>("QList<Channel*>") };
    Q_UNUSED(listTypes)

    if (AccessLimit *limit = getAccessLimit())
        connect(limit, &AccessLimit::enabledChanged, this, &Channel::isAccessLimitedChanged);
}

// Both FX kinds share one limit object whatever their instance, and the main output has a single
// one; the other kinds listed have one per instance. handleLinkedChanged() depends on this
// difference. The constructor calls this too, after the kind and instance are set.
AccessLimit *Channel::getAccessLimit() const
{
    AccessLimits *limits = AccessLimits::singleton();
    switch (m_type) {
    case E::ORVCHANNEL_FXSEND:
    case E::ORVCHANNEL_FXRETURN:
        return limits->fx();
    case E::ORVCHANNEL_SUBGROUP:
        return limits->subgroup(m_instance);
    case E::ORVCHANNEL_AUX:
        return limits->aux(m_instance);
    case E::ORVCHANNEL_VCA:
        return limits->vca(m_instance);
    case E::ORVCHANNEL_MATRIX:
        return limits->matrix(m_instance);
    case E::ORVCHANNEL_MAINOUT:
        return limits->lr();
    default:
        return nullptr;
    }
}

// --- Identity and kinds ---------------------------------------------------

bool Channel::isEqual(Channel *otherChannel) const
{
    // Side and device are not compared: the left and right strips of the main output are equal
    // here, and so are strips of the same kind and instance on two mixers.
    return otherChannel && otherChannel->m_type == m_type && otherChannel->m_instance == m_instance;
}

bool Channel::isValid() const
{
    // A negative instance would index the parameter tables before their
    // first row, so it never counts as valid.
    return m_channelModel && m_instance >= 0
        && m_channelModel->channelTypes().contains(m_type)
        && m_instance < m_channelModel->numberOfChannelsForType(m_type);
}

// The model's list decides, not the enum value, and without a model the answer is no. The next
// four tests work the same way, each with its own list.
bool Channel::isInputChannel() const
{
    return m_channelModel && m_channelModel->inputChannelTypes().contains(m_type);
}

bool Channel::isMasterChannel() const
{
    return m_channelModel && m_channelModel->masterChannelTypes().contains(m_type);
}

bool Channel::isHybridChannel() const
{
    return m_channelModel && m_channelModel->hybridChannelTypes().contains(m_type);
}

bool Channel::isMatrixInputChannel() const
{
    return m_channelModel && m_channelModel->matrixInputChannelTypes().contains(m_type);
}

bool Channel::isNonChannel() const
{
    return m_channelModel && m_channelModel->nonChannelTypes().contains(m_type);
}

bool Channel::isFx() const
{
    return m_type == E::ORVCHANNEL_FXSEND || m_type == E::ORVCHANNEL_FXRETURN || m_type == E::ORVCHANNEL_FX;
}

// True for the group or bus that receives assignments, not for the strip being assigned. Aux, FX
// send and matrix masters are left out.
bool Channel::isAssignedChannel() const
{
    switch (m_type) {
    case E::ORVCHANNEL_SUBGROUP:
    case E::ORVCHANNEL_VCA:
    case E::ORVCHANNEL_MAINOUT:
    case E::ORVCHANNEL_MUTEGROUP:
    case E::ORVCHANNEL_VIEWGROUP:
        return true;
    default:
        return false;
    }
}

// --- Stereo pairs ---------------------------------------------------------

bool Channel::isAlwaysLinked() const
{
    return m_type == E::ORVCHANNEL_MAINOUT || m_type == E::ORVCHANNEL_FXRETURN;
}

bool Channel::isLinkable() const
{
    // The presence of the link parameter counts here, not its value.
    return linkParameter() != nullptr;
}

// Either half's link parameter is enough. Instances 4 and 5 both look at left 4 and right 5, so
// the two halves agree even while only one parameter is set.
bool Channel::isLinked() const
{
    if (!isLinkable())
        return false;
    Channel *left = leftChannel();
    Parameter *leftLink = left ? left->linkParameter() : nullptr;
    if (leftLink && leftLink->getValue().toBool())
        return true;
    Channel *right = rightChannel();
    Parameter *rightLink = right ? right->linkParameter() : nullptr;
    return rightLink && rightLink->getValue().toBool();
}

bool Channel::isLinkedOrAlwaysLinked() const
{
    return isAlwaysLinked() || isLinked();
}

// An always-linked strip with side 0 stands for the whole and counts as both left and right. For
// other kinds parity decides: instance 4 is left, 5 is right.
bool Channel::isLeftChannel() const
{
    if (isAlwaysLinked())
        return m_side != ALWAYS_LINKED_RIGHT;
    return isLeftInstance(m_instance);
}

bool Channel::isRightChannel() const
{
    if (isAlwaysLinked())
        return m_side != ALWAYS_LINKED_LEFT;
    return isRightInstance(m_instance);
}

// Always-linked kinds keep their instance and change the side; others clear the lowest bit, so 7
// gives 6 and 6 stays 6. Callers check the result for null.
Channel *Channel::leftChannel() const
{
    if (!m_channelModel)
        return nullptr;
    if (isAlwaysLinked())
        return m_channelModel->getChannel(m_type, m_instance, ALWAYS_LINKED_LEFT);
    return m_channelModel->getChannel(m_type, leftInstance(m_instance), ALWAYS_LINKED_NO);
}

Channel *Channel::rightChannel() const
{
    if (!m_channelModel)
        return nullptr;
    if (isAlwaysLinked())
        return m_channelModel->getChannel(m_type, m_instance, ALWAYS_LINKED_RIGHT);
    return m_channelModel->getChannel(m_type, rightInstance(m_instance), ALWAYS_LINKED_NO);
}

// A whole always-linked strip counts as left, so its partner is the right side.
Channel *Channel::linkChannel() const
{
    return isLeftChannel() ? rightChannel() : leftChannel();
}

void Channel::handleLinkedChanged()
{
    // These go out before the early return below, because names depend on the link state even for
    // kinds without an access limit.
    emit isLinkedChanged();
    emit nameChanged();
    emit shortNameChanged();

    Channel *partner = linkChannel();
    AccessLimit *partnerLimit = partner ? partner->getAccessLimit() : nullptr;
    if (!partner || !partnerLimit)
        return;
    // The unique connection keeps repeated calls from notifying twice. The disconnect drops every
    // connection from that limit to this channel, including the constructor's when both halves
    // share one object.
    if (isLinked())
        connect(partnerLimit, &AccessLimit::enabledChanged, this, &Channel::isAccessLimitedChanged,
                Qt::UniqueConnection);
    else
        disconnect(partnerLimit, nullptr, this, nullptr);
    // The channel's own limit shares the partner's object for kinds limited
    // as a whole ("FX", "LR"); keep that connection.
    if (partnerLimit == getAccessLimit())
        connect(partnerLimit, &AccessLimit::enabledChanged, this, &Channel::isAccessLimitedChanged,
                Qt::UniqueConnection);
    emit isAccessLimitedChanged();
}

// --- Related channels -----------------------------------------------------

Channel *Channel::fxReturnChannel() const
{
    if (m_type != E::ORVCHANNEL_FXSEND || !m_channelModel || m_channelModel->numberOfFxReturns() < 1)
        return nullptr;
    return m_channelModel->getChannel(E::ORVCHANNEL_FXRETURN, m_instance, ALWAYS_LINKED_NO);
}

Channel *Channel::fxSendChannel() const
{
    if (!m_channelModel || m_channelModel->numberOfFxReturns() < 1)
        return nullptr;
    return m_channelModel->getChannel(E::ORVCHANNEL_FXSEND, m_instance, ALWAYS_LINKED_NO);
}

Channel *Channel::preampChannel() const
{
    // isValid() also guarantees a channel model, which is used unchecked further down.
    if (!m_device || !m_device->hasAbSource() || !isValid())
        return nullptr;
    if (m_type != E::ORVCHANNEL_INPUT && m_type != E::ORVCHANNEL_IPADIN)
        return nullptr;
    Parameter *select = inputRoutingABSelectParameter();
    if (!select)
        return nullptr;
    // A true select value means source A, false means source B.
    Parameter *source = select->getValue().toBool() ? inputRoutingASourceParameter()
                                                    : inputRoutingBSourceParameter();
    if (!source)
        return nullptr;
    const int value = source->getValue().toInt();
    // Preamps are numbered upwards from the base value: base + 3 is input 3. Sources below the
    // base or past the last input are not preamps and give null.
    const int preamp = value - E::ROUTINGSRC_MIC_PRE;
    if (value < E::ROUTINGSRC_MIC_PRE || preamp >= m_channelModel->numberOfInputChannels())
        return nullptr;
    return m_channelModel->input(preamp);
}

// --- Access limits and membership -----------------------------------------

bool Channel::isAccessLimited() const
{
    AccessLimit *own = getAccessLimit();
    if (own && own->enabled())
        return true;
    // While linked, a limit on either half limits both. Unlinked, the partner's limit has no say.
    if (isLinked()) {
        Channel *partner = linkChannel();
        AccessLimit *partnerLimit = partner ? partner->getAccessLimit() : nullptr;
        if (partnerLimit)
            return partnerLimit->enabled();
    }
    return false;
}

// Tells whether the strip belongs to the mix of the device's current master; without a master
// nothing does.
bool Channel::isInMembersOnly() const
{
    Channel *master = ChannelViewLink::masterChannelOf(m_device);
    if (!master)
        return false;

    switch (master->getType()) {
    case E::ORVCHANNEL_FXSEND:
    case E::ORVCHANNEL_AUX: {
        // Kinds excluded here are turned away before any level is looked up, since a missing level
        // would count as membership below.
        if (m_type == E::ORVCHANNEL_SUBGROUP || m_type == E::ORVCHANNEL_VCA)
            return false;
        if (master->getType() == E::ORVCHANNEL_FXSEND && m_type == E::ORVCHANNEL_FXRETURN)
            return false;
        Parameter *level = faderParameterForMasterChannel(master);
        // A strip with no level towards this master has nothing to test and counts as a member.
        return !level || sendsAboveMinimum(level);
    }
    case E::ORVCHANNEL_MAINOUT: {
        if (m_type == E::ORVCHANNEL_VCA)
            return true;
        Parameter *level = faderParameterForMasterChannel(master);
        return !level || sendsAboveMinimum(level);
    }
    default:
        return true;
    }
}

// --- Names (the texts by kind are in ChannelNames.cpp) -------------------

QString Channel::getNameParameterValue() const
{
    // A missing parameter reads as an empty name, which name() and nameIsDefault() take as the
    // default.
    const Parameter *parameter = nameParameter();
    return parameter ? parameter->getValue().toString() : QString();
}

bool Channel::nameIsDefault() const
{
    return getNameParameterValue().isEmpty();
}

// The strip's own name wins even in a linked pair; the partner's name is not consulted.
QString Channel::name() const
{
    const QString user = getNameParameterValue();
    if (!user.isEmpty())
        return user;
    return isLinked() ? linkedDefaultName() : defaultName();
}

// A linked pair goes by the left channel's name only. If the right is called "Keys" and the left
// has no name, both get their default name, not "Keys".
QString Channel::matrixName() const
{
    const bool linked = isLinked();
    if (linked) {
        Channel *left = leftChannel();
        const QString leftName = left ? left->getNameParameterValue() : QString();
        if (!leftName.isEmpty())
            return leftName;
    }
    const QString own = getNameParameterValue();
    if (linked || own.isEmpty())
        return defaultName();
    return own;
}

// --- Colours, pictures, analyser -----------------------------------------

QColor Channel::getDefaultBackgroundColor() const
{
    switch (m_type) {
    case E::ORVCHANNEL_FXSEND:
    case E::ORVCHANNEL_AUX:
    case E::ORVCHANNEL_MAINOUT:
        // This QColor constructor ignores the alpha byte, so these values without one are still
        // opaque.
        return QColor(0x2D2D2D);
    case E::ORVCHANNEL_SUBGROUP:
    case E::ORVCHANNEL_VCA:
        return QColor(0x646464);
    case E::ORVCHANNEL_MATRIX:
        return QColor(0x0F0F0F);
    default:
        return QColor(0xAAAAAA);
    }
}

// The range test relies on the order of the enum: a kind inserted between input and matrix would
// get a strip colour too.
static bool hasStripColour(OrvEnums::OrvChannel type)
{
    return (type >= E::ORVCHANNEL_INPUT && type <= E::ORVCHANNEL_MATRIX) || type == E::ORVCHANNEL_MAINOUT;
}

QColor Channel::getBackgroundColor() const
{
    if (!hasStripColour(m_type))
        return QColor();
    Parameter *colour = colorIndexParameter();
    if (!colour)
        return QColor();
    const int index = colour->getValue().toInt();
    // -1 is the stored mark for the kind's default colour; an invalid QColor above means there is
    // no colour at all.
    if (index == -1)
        return getDefaultBackgroundColor();
    return OrvDeviceColors::singleton()->colorAtIndex(index);
}

void Channel::setColorFromColorPaletteIndex(int colorIndex)
{
    if (!hasStripColour(m_type))
        return;
    Parameter *colour = colorIndexParameter();
    if (!colour)
        return;
    const int count = OrvDeviceColors::singleton()->numberOfColors();
    // Anything outside the palette is stored as -1, which getBackgroundColor() shows as the
    // default. With 12 colours, 11 is kept and 12 becomes -1.
    const int value = (colorIndex >= 0 && colorIndex < count) ? colorIndex : -1;
    colour->setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

bool Channel::giveName(const QString &name, NameWay way)
{
    Parameter *parameter = writableNameParameter();
    if (!parameter)
        return false;
    if (m_device && !m_device->isDummy() && !m_device->isOnline()) {
        // Nothing to lose when the name is the one held already.
        if (parameter->getValue().toString() == name)
            return true;
        // An empty name is reported as the default name, the text the user would have seen.
        emit m_device->requestRefused(QStringLiteral("setName"),
                                      QStringLiteral("The name \"%1\" was not sent: the mixer is not connected.")
                                          .arg(name.isEmpty() ? defaultName() : name));
        return false;
    }
    switch (way) {
    case NameTyped:
        parameter->setValueFromQml(name);
        break;
    case NamePasted:
        parameter->setValue(name, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        break;
    case NameMirrored:
        parameter->setLocalValue(name, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        break;
    }
    // Reads the value back, so a name the parameter did not take exactly as given returns false.
    return parameter->getValue().toString() == name;
}

void Channel::applyQuickAssign(QuickAssign kind, const QVariant &value)
{
    const auto set = [](Parameter *parameter, const QVariant &v) {
        if (parameter)
            parameter->setValueFromQml(v);
    };
    // Only pictures go to the left half of a linked pair; name and colour stay with this channel.
    // The lookup may give null, hence the checks below.
    Channel *pictureChannel = isLinked() ? leftChannel() : this;
    switch (kind) {
    // The result can be dropped because giveName() itself announces a name refused for a lost
    // connection.
    case QuickAssignName:
        (void)giveName(value.toString() == QLatin1String("None") ? QString() : value.toString(), NameTyped);
        break;
    case QuickAssignIcon:
        // The last icon stands for no picture.
        if (pictureChannel)
            set(pictureChannel->imageIndexParameter(),
                value.toInt() >= ChannelIcons::Count - 1 ? 0 : ChannelIcons::FirstPicture + value.toInt());
        break;
    case QuickAssignColour:
        setColorFromColorPaletteIndex(value.toInt());
        break;
    // Slots are stored one higher, so -1 becomes 0, no picture, and slot 0 becomes 1.
    case QuickAssignShowImage:
        if (pictureChannel)
            set(pictureChannel->imageIndexParameter(), value.toInt() + 1);
        break;
    }
}

void Channel::takeUserPicture(const QString &path)
{
    PresetValues::importChannelPicture(this, path);
}

QString Channel::getImagePath() const
{
    Parameter *image = imageIndexParameter();
    if (!image)
        return QString();
    // One number holds three cases: 0 is no picture, values from FirstPicture up are built-in
    // icons, and those between are user images counted from 1. Icon position 2 is stored as
    // FirstPicture + 2 and comes back as 2.
    const int value = image->getValue().toInt();
    if (value == 0)
        return QString();
    if (value >= ChannelIcons::FirstPicture)
        return ChannelServices::iconPath(value - ChannelIcons::FirstPicture);
    // User images belong to the show loaded on the current mixer.
    OrvDevice *current = ChannelServices::currentDevice();
    // Negative values get this far and are turned away here.
    if (!current || value < 1)
        return QString();
    return ChannelServices::userImagePath(current->getCurrentShow(), value - 1);
}

// Adds the instance to the first source of the kind's block, so input 3 gives the input base plus
// 3. The main output has one source and ignores the instance; kinds without a source give 0.
int Channel::routingSourceForRta() const
{
    switch (m_type) {
    case E::ORVCHANNEL_INPUT: return E::ROUTINGSRC_INPUT_POSTDSP + m_instance;
    case E::ORVCHANNEL_IPADIN: return E::ROUTINGSRC_RETURN_POSTDSP + m_instance;
    case E::ORVCHANNEL_FXRETURN: return E::ROUTINGSRC_FXRETURN_POSTDSP + m_instance;
    case E::ORVCHANNEL_SUBGROUP: return E::ROUTINGSRC_SUBGROUP_OUTPUT + m_instance;
    case E::ORVCHANNEL_AUX: return E::ROUTINGSRC_AUX_OUTPUT + m_instance;
    case E::ORVCHANNEL_MATRIX: return E::ROUTINGSRC_MATRIX_OUTPUT + m_instance;
    case E::ORVCHANNEL_MAINOUT: return E::ROUTINGSRC_MAIN_OUTPUT;
    default: return 0;
    }
}
