#include "Channel.h"

#include "AccessLimits.h"
#include "ChannelLayout.h"
#include "ChannelServices.h"
#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceColors.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

#include <QVariant>

namespace {

using E = OrvEnums;

// The presenter belongs to a higher layer; its master channel and layout are
// read through its QML properties.
QObject *presenterOf(OrvDevice *device)
{
    return device ? device->property("presenter").value<QObject *>() : nullptr;
}

Channel *masterChannelOf(QObject *presenter)
{
    return presenter ? presenter->property("masterChannel").value<Channel *>() : nullptr;
}

ChannelLayout *layoutOf(QObject *presenter)
{
    return presenter ? presenter->property("channelLayout").value<ChannelLayout *>() : nullptr;
}

// Send levels at or below the minimum plus this much count as no send.
constexpr double kMembershipThreshold = 0.05;

bool sendsAboveMinimum(Parameter *level)
{
    return level->getValue().toDouble() - level->getMin().toDouble() > kMembershipThreshold;
}

} // namespace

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
    static const int listTypes[] = { qRegisterMetaType<ParameterList>("ParameterList"),
                                     qRegisterMetaType<QList<Channel *>>("QList<Channel*>") };
    Q_UNUSED(listTypes)

    if (AccessLimit *limit = getAccessLimit())
        connect(limit, &AccessLimit::enabledChanged, this, &Channel::isAccessLimitedChanged);
}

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
    return linkParameter() != nullptr;
}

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

Channel *Channel::linkChannel() const
{
    return isLeftChannel() ? rightChannel() : leftChannel();
}

void Channel::handleLinkedChanged()
{
    emit isLinkedChanged();
    emit nameChanged();
    emit shortNameChanged();

    Channel *partner = linkChannel();
    AccessLimit *partnerLimit = partner ? partner->getAccessLimit() : nullptr;
    if (!partner || !partnerLimit)
        return;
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
    if (!m_device || !m_device->hasAbSource() || !isValid())
        return nullptr;
    if (m_type != E::ORVCHANNEL_INPUT && m_type != E::ORVCHANNEL_IPADIN)
        return nullptr;
    Parameter *select = inputRoutingABSelectParameter();
    if (!select)
        return nullptr;
    Parameter *source = select->getValue().toBool() ? inputRoutingASourceParameter()
                                                    : inputRoutingBSourceParameter();
    if (!source)
        return nullptr;
    const int value = source->getValue().toInt();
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
    if (isLinked()) {
        Channel *partner = linkChannel();
        AccessLimit *partnerLimit = partner ? partner->getAccessLimit() : nullptr;
        if (partnerLimit)
            return partnerLimit->enabled();
    }
    return false;
}

bool Channel::isInMembersOnly() const
{
    Channel *master = masterChannelOf(presenterOf(m_device));
    if (!master)
        return false;

    switch (master->getType()) {
    case E::ORVCHANNEL_FXSEND:
    case E::ORVCHANNEL_AUX: {
        if (m_type == E::ORVCHANNEL_SUBGROUP || m_type == E::ORVCHANNEL_VCA)
            return false;
        if (master->getType() == E::ORVCHANNEL_FXSEND && m_type == E::ORVCHANNEL_FXRETURN)
            return false;
        Parameter *level = faderParameterForMasterChannel(master);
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

// --- Names ----------------------------------------------------------------

QString Channel::description() const
{
    return QStringLiteral("CHANNEL: type = %1 | instance = %2").arg(int(m_type)).arg(m_instance);
}

QString Channel::accessibilityText() const
{
    QString kind;
    switch (m_type) {
    case E::ORVCHANNEL_SUBGROUP: kind = QStringLiteral("Subgroup"); break;
    case E::ORVCHANNEL_AUX: kind = QStringLiteral("Aux"); break;
    case E::ORVCHANNEL_VCA: kind = QStringLiteral("VCA"); break;
    case E::ORVCHANNEL_MATRIX: kind = QStringLiteral("Matrix"); break;
    case E::ORVCHANNEL_MAINOUT: kind = QStringLiteral("Mainout"); break;
    case E::ORVCHANNEL_INVALID: kind = QStringLiteral("Invalid"); break;
    default:
        if (isMasterChannel()) {
            kind = QStringLiteral("Master");
            break;
        }
        switch (m_type) {
        case E::ORVCHANNEL_INPUT: kind = QStringLiteral("Input"); break;
        case E::ORVCHANNEL_IPADIN: kind = QStringLiteral("iPad Input"); break;
        case E::ORVCHANNEL_FXSEND: kind = QStringLiteral("Effects Send"); break;
        case E::ORVCHANNEL_FXRETURN: kind = QStringLiteral("Effects Return"); break;
        case E::ORVCHANNEL_SOLO: kind = QStringLiteral("Solo"); break;
        case E::ORVCHANNEL_TALKBACK: kind = QStringLiteral("Talkback"); break;
        case E::ORVCHANNEL_MONITOR: kind = QStringLiteral("Monitor"); break;
        case E::ORVCHANNEL_SLOT: kind = QStringLiteral("Slot"); break;
        case E::ORVCHANNEL_ORVCS_ROUTING: kind = QStringLiteral("OrvCS Routing"); break;
        case E::ORVCHANNEL_TRANSPORT: kind = QStringLiteral("Transport"); break;
        case E::ORVCHANNEL_ROUTING: kind = QStringLiteral("Routing"); break;
        case E::ORVCHANNEL_FX: kind = QStringLiteral("Effects"); break;
        case E::ORVCHANNEL_FLEX: kind = QStringLiteral("Flex"); break;
        case E::ORVCHANNEL_MUTEGROUP: kind = QStringLiteral("Mute Group"); break;
        case E::ORVCHANNEL_VIEWGROUP: kind = QStringLiteral("View Group"); break;
        case E::ORVCHANNEL_RECORDBUS: kind = QStringLiteral("Record Bus"); break;
        case E::ORVCHANNEL_XLR: kind = QStringLiteral("XLR"); break;
        case E::ORVCHANNEL_HEADPHONE: kind = QStringLiteral("Headphone"); break;
        case E::ORVCHANNEL_AES: kind = QStringLiteral("AES"); break;
        case E::ORVCHANNEL_IPAD_USB: kind = QStringLiteral("iPad USB"); break;
        case E::ORVCHANNEL_DANTE: kind = QStringLiteral("Dante"); break;
        case E::ORVCHANNEL_FENCE: kind = QStringLiteral("Fence"); break;
        default: kind = QStringLiteral("Unknown type %1").arg(int(m_type)); break;
        }
    }
    return kind + QStringLiteral(" Channel, number ") + QString::number(m_instance + 1);
}

QString Channel::shortName(bool forceNoLinkedName) const
{
    QObject *presenter = presenterOf(m_device);
    Channel *master = masterChannelOf(presenter);
    ChannelLayout *layout = layoutOf(presenter);
    const bool masterIsMatrix = master && master->getType() == E::ORVCHANNEL_MATRIX;
    const bool mastersMode = layout && layout->getIsMastersMode();

    // Among the inputs of a matrix master a linked pair shows its two
    // channels apart.
    if (!forceNoLinkedName && isLinked() && (mastersMode || !masterIsMatrix || isMatrix()))
        return linkedShortName();

    const QString n = QString::number(m_instance + 1);
    switch (m_type) {
    case E::ORVCHANNEL_INPUT:
        //: Short name of an input channel: its number (strip buttons)
        return tr("%1").arg(n);
    case E::ORVCHANNEL_IPADIN:
        if (m_device && m_device->hasIpadInterface())
            //: Short name of the iPad input's left or right side (strip buttons)
            return m_instance == 0 ? tr("iL") : tr("iR");
        //: Short name of a return channel (strip buttons)
        return tr("R%1").arg(n);
    case E::ORVCHANNEL_FXSEND:
        //: Short name of an effects send (strip buttons)
        return tr("FX%1").arg(n);
    case E::ORVCHANNEL_FXRETURN:
        if (!m_channelModel || m_channelModel->numberOfFxReturns() < 2)
            //: Short name of the only effects return (strip buttons)
            return tr("FX");
        //: Short name of an effects return (strip buttons)
        return tr("FX%1").arg(n);
    case E::ORVCHANNEL_SUBGROUP:
        //: Short name of a subgroup (strip buttons)
        return tr("Sub%1").arg(n);
    case E::ORVCHANNEL_AUX:
        //: Short name of an aux (strip buttons)
        return tr("A%1").arg(n);
    case E::ORVCHANNEL_VCA:
        //: Short name of a VCA (strip buttons)
        return tr("VCA%1").arg(n);
    case E::ORVCHANNEL_MATRIX:
        //: Short name of a matrix (strip buttons)
        return tr("M%1").arg(n);
    case E::ORVCHANNEL_TALKBACK:
        //: Short name of the talkback channel (strip buttons)
        return tr("Talk");
    case E::ORVCHANNEL_MONITOR:
        //: Short name of the monitor channel (strip buttons)
        return tr("Mon");
    case E::ORVCHANNEL_MAINOUT:
        if (m_side == ALWAYS_LINKED_LEFT)
            //: Short name of the main output's left side (strip buttons)
            return tr("L");
        if (m_side == ALWAYS_LINKED_RIGHT)
            //: Short name of the main output's right side (strip buttons)
            return tr("R");
        //: Short name of the main output (strip buttons)
        return tr("LR");
    case E::ORVCHANNEL_MUTEGROUP:
        //: Short name of a mute group (strip buttons)
        return tr("MG%1").arg(n);
    case E::ORVCHANNEL_VIEWGROUP:
        //: Short name of a view group, lettered from A (strip buttons)
        return tr("VG%1").arg(QChar(QLatin1Char('A').unicode() + m_instance));
    default:
        return QString();
    }
}

QString Channel::linkedShortName() const
{
    Channel *left = leftChannel();
    Channel *right = rightChannel();
    const QString a = QString::number((left ? left->getInstance() : m_instance) + 1);
    const QString b = QString::number((right ? right->getInstance() : m_instance) + 1);
    switch (m_type) {
    case E::ORVCHANNEL_INPUT:
        //: Short name of a linked input pair (strip buttons)
        return tr("%1-%2").arg(a, b);
    case E::ORVCHANNEL_IPADIN:
        if (m_device && m_device->hasIpadInterface())
            //: Short name of the linked iPad input (strip buttons)
            return tr("i");
        //: Short name of a linked return pair (strip buttons)
        return tr("R%1-%2").arg(a, b);
    case E::ORVCHANNEL_SUBGROUP:
        //: Short name of a linked subgroup pair (strip buttons)
        return tr("Sub%1-%2").arg(a, b);
    case E::ORVCHANNEL_AUX:
        //: Short name of a linked aux pair (strip buttons)
        return tr("A%1-%2").arg(a, b);
    case E::ORVCHANNEL_MATRIX:
        //: Short name of a linked matrix pair (strip buttons)
        return tr("M%1-%2").arg(a, b);
    default:
        return shortName(true);
    }
}

QString Channel::defaultName() const
{
    const QString n = QString::number(m_instance + 1);
    switch (m_type) {
    case E::ORVCHANNEL_INPUT:
        //: Default name of an input channel (channel strips)
        return tr("Ch %1").arg(n);
    case E::ORVCHANNEL_IPADIN:
        if (m_device && m_device->hasIpadInterface())
            //: Default name of the iPad input's left or right side (channel strips)
            return m_instance == 0 ? tr("iPad L") : tr("iPad R");
        //: Default name of a return channel (channel strips)
        return tr("Return %1").arg(n);
    case E::ORVCHANNEL_FXSEND:
        //: Default name of an effects send (channel strips)
        return tr("FX%1").arg(n);
    case E::ORVCHANNEL_FXRETURN:
        if (!m_channelModel || m_channelModel->numberOfFxReturns() < 2)
            //: Default name of the only effects return (channel strips)
            return tr("FX");
        //: Default name of an effects return (channel strips)
        return tr("FX %1").arg(n);
    case E::ORVCHANNEL_SUBGROUP:
        //: Default name of a subgroup (channel strips)
        return tr("Sub %1").arg(n);
    case E::ORVCHANNEL_AUX:
        //: Default name of an aux (channel strips)
        return tr("Aux %1").arg(n);
    case E::ORVCHANNEL_VCA:
        //: Default name of a VCA (channel strips)
        return tr("VCA %1").arg(n);
    case E::ORVCHANNEL_MATRIX:
        //: Default name of a matrix (channel strips)
        return tr("Matrix %1").arg(n);
    case E::ORVCHANNEL_TALKBACK:
        //: Default name of the talkback channel (channel strips)
        return tr("Talkback");
    case E::ORVCHANNEL_MONITOR:
        //: Default name of the monitor channel (channel strips)
        return tr("Monitor");
    case E::ORVCHANNEL_ORVCS_ROUTING:
        //: Default name of the control surface's routing (routing views)
        return tr("Jessop Routing");
    case E::ORVCHANNEL_MAINOUT:
        if (m_side == ALWAYS_LINKED_LEFT)
            //: Default name of the main output's left side (channel strips)
            return tr("Left");
        if (m_side == ALWAYS_LINKED_RIGHT)
            //: Default name of the main output's right side (channel strips)
            return tr("Right");
        //: Default name of the main output (channel strips)
        return tr("Main");
    case E::ORVCHANNEL_ROUTING:
        //: Default name of the routing as a whole (routing views)
        return tr("All Routing");
    case E::ORVCHANNEL_MUTEGROUP:
        //: Default name of a mute group (group views)
        return tr("Mute %1").arg(n);
    case E::ORVCHANNEL_VIEWGROUP:
        //: Default name of a view group, lettered from A (group views)
        return tr("View %1").arg(QChar(QLatin1Char('A').unicode() + m_instance));
    case E::ORVCHANNEL_XLR:
        //: Default name of an XLR output (routing views)
        return tr("XLR %1").arg(n);
    case E::ORVCHANNEL_HEADPHONE:
        //: Default name of the left or right monitor output (routing views)
        return m_instance == 0 ? tr("Monitor L") : tr("Monitor R");
    case E::ORVCHANNEL_AES:
        //: Default name of an AES output (routing views)
        return tr("AES %1").arg(n);
    case E::ORVCHANNEL_IPAD_USB:
        //: Default name of a USB output (routing views)
        return tr("USB %1").arg(n);
    case E::ORVCHANNEL_DANTE:
        //: Default name of a Dante output (routing views)
        return tr("Dante %1").arg(n);
    default:
        return QString();
    }
}

QString Channel::linkedDefaultName() const
{
    Channel *left = leftChannel();
    Channel *right = rightChannel();
    const QString a = QString::number((left ? left->getInstance() : m_instance) + 1);
    const QString b = QString::number((right ? right->getInstance() : m_instance) + 1);
    switch (m_type) {
    case E::ORVCHANNEL_INPUT:
        //: Default name of a linked input pair (channel strips)
        return tr("Ch %1-%2").arg(a, b);
    case E::ORVCHANNEL_IPADIN:
        if (m_device && m_device->hasIpadInterface())
            //: Default name of the linked iPad input (channel strips)
            return tr("iPad");
        //: Default name of a linked return pair (channel strips)
        return tr("Return %1-%2").arg(a, b);
    case E::ORVCHANNEL_SUBGROUP:
        //: Default name of a linked subgroup pair (channel strips)
        return tr("Sub %1-%2").arg(a, b);
    case E::ORVCHANNEL_AUX:
        //: Default name of a linked aux pair (channel strips)
        return tr("Aux %1-%2").arg(a, b);
    case E::ORVCHANNEL_MATRIX:
        //: Default name of a linked matrix pair (channel strips)
        return tr("Matrix %1-%2").arg(a, b);
    default:
        return defaultName();
    }
}

QString Channel::getNameParameterValue() const
{
    Parameter *parameter = nameParameter();
    return parameter ? parameter->getValue().toString() : QString();
}

bool Channel::nameIsDefault() const
{
    return getNameParameterValue().isEmpty();
}

QString Channel::name() const
{
    const QString user = getNameParameterValue();
    if (!user.isEmpty())
        return user;
    return isLinked() ? linkedDefaultName() : defaultName();
}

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
    const int value = (colorIndex >= 0 && colorIndex < count) ? colorIndex : -1;
    colour->setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

QString Channel::getImagePath() const
{
    Parameter *image = imageIndexParameter();
    if (!image)
        return QString();
    const int value = image->getValue().toInt();
    if (value == 0)
        return QString();
    if (value >= 1000)
        return ChannelServices::iconPath(value - 1000);
    // User images belong to the show loaded on the current mixer.
    OrvDevice *current = ChannelServices::currentDevice();
    if (!current || value < 1)
        return QString();
    return ChannelServices::userImagePath(current->getCurrentShow(), value - 1);
}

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
