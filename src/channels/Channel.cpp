#include "Channel.h"

#include "AccessLimits.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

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
    if (AccessLimit *limit = getAccessLimit())
        connect(limit, &AccessLimit::enabledChanged, this, &Channel::isAccessLimitedChanged);
}

AccessLimit *Channel::getAccessLimit() const
{
    AccessLimits *limits = AccessLimits::singleton();
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_FXSEND:
    case OrvEnums::ORVCHANNEL_FXRETURN:
        return limits->fx();
    case OrvEnums::ORVCHANNEL_SUBGROUP:
        return limits->subgroup(m_instance);
    case OrvEnums::ORVCHANNEL_AUX:
        return limits->aux(m_instance);
    case OrvEnums::ORVCHANNEL_VCA:
        return limits->vca(m_instance);
    case OrvEnums::ORVCHANNEL_MATRIX:
        return limits->matrix(m_instance);
    case OrvEnums::ORVCHANNEL_MAINOUT:
        return limits->lr();
    default:
        return nullptr;
    }
}

bool Channel::isValid() const
{
    // A negative instance would index the parameter tables before their
    // first row, so it never counts as valid.
    return m_channelModel && m_instance >= 0
        && m_channelModel->channelTypes().contains(m_type)
        && m_instance < m_channelModel->numberOfChannelsForType(m_type);
}

bool Channel::isAlwaysLinked() const
{
    return m_type == OrvEnums::ORVCHANNEL_MAINOUT || m_type == OrvEnums::ORVCHANNEL_FXRETURN;
}

Parameter *Channel::linkParameter() const
{
    if (!m_parameterModel || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputStlink(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinStlink(m_instance);
    case OrvEnums::ORVCHANNEL_SUBGROUP:
        return m_parameterModel->subgroupStlink(m_instance);
    case OrvEnums::ORVCHANNEL_AUX:
        return m_parameterModel->auxStlink(m_instance);
    case OrvEnums::ORVCHANNEL_MATRIX:
        return m_parameterModel->matrixStlink(m_instance);
    default:
        return nullptr;
    }
}

bool Channel::isLinkable() const
{
    return linkParameter() != nullptr;
}

bool Channel::isLinked() const
{
    if (!isLinkable())
        return false;
    Parameter *left = leftChannel() ? leftChannel()->linkParameter() : nullptr;
    if (left && left->getValue().toBool())
        return true;
    Parameter *right = rightChannel() ? rightChannel()->linkParameter() : nullptr;
    return right && right->getValue().toBool();
}

bool Channel::isLeftChannel() const
{
    if (isAlwaysLinked())
        return m_side != ALWAYS_LINKED_RIGHT;
    return (m_instance & 1) == 0;
}

bool Channel::isRightChannel() const
{
    if (isAlwaysLinked())
        return m_side != ALWAYS_LINKED_LEFT;
    return (m_instance & 1) == 1;
}

Channel *Channel::leftChannel() const
{
    if (!m_channelModel)
        return nullptr;
    if (isAlwaysLinked())
        return m_channelModel->getChannel(m_type, m_instance, ALWAYS_LINKED_LEFT);
    return m_channelModel->getChannel(m_type, m_instance & ~1, ALWAYS_LINKED_NO);
}

Channel *Channel::rightChannel() const
{
    if (!m_channelModel)
        return nullptr;
    if (isAlwaysLinked())
        return m_channelModel->getChannel(m_type, m_instance, ALWAYS_LINKED_RIGHT);
    return m_channelModel->getChannel(m_type, m_instance | 1, ALWAYS_LINKED_NO);
}

Channel *Channel::linkChannel() const
{
    return isLeftChannel() ? rightChannel() : leftChannel();
}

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

Parameter *Channel::soloParameter() const
{
    if (!m_parameterModel || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputSolo(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinSolo(m_instance);
    case OrvEnums::ORVCHANNEL_FXSEND:
        return m_parameterModel->fxsendSolo(m_instance);
    case OrvEnums::ORVCHANNEL_FXRETURN:
        return m_parameterModel->fxreturnSolo(m_instance);
    case OrvEnums::ORVCHANNEL_SUBGROUP:
        return m_parameterModel->subgroupSolo(m_instance);
    case OrvEnums::ORVCHANNEL_AUX:
        return m_parameterModel->auxSolo(m_instance);
    case OrvEnums::ORVCHANNEL_VCA:
        return m_parameterModel->vcaSolo(m_instance);
    case OrvEnums::ORVCHANNEL_MATRIX:
        return m_parameterModel->matrixSolo(m_instance);
    default:
        return nullptr;
    }
}

Parameter *Channel::inputRoutingABSelectParameter() const
{
    if (!m_parameterModel || !m_device || !m_device->hasAbSource() || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputRoutingaselect(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinRoutingaselect(m_instance);
    default:
        return nullptr;
    }
}

Parameter *Channel::safeParameter() const
{
    if (!m_parameterModel || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputSafe(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinSafe(m_instance);
    case OrvEnums::ORVCHANNEL_FXSEND:
        return m_parameterModel->fxsendSafe(m_instance);
    case OrvEnums::ORVCHANNEL_FXRETURN:
    case OrvEnums::ORVCHANNEL_FX:
        return m_parameterModel->fxreturnSafe(m_instance);
    case OrvEnums::ORVCHANNEL_SUBGROUP:
        return m_parameterModel->subgroupSafe(m_instance);
    case OrvEnums::ORVCHANNEL_AUX:
        return m_parameterModel->auxSafe(m_instance);
    case OrvEnums::ORVCHANNEL_VCA:
        return m_parameterModel->vcaSafe(m_instance);
    case OrvEnums::ORVCHANNEL_MATRIX:
        return m_parameterModel->matrixSafe(m_instance);
    case OrvEnums::ORVCHANNEL_MAINOUT:
        return m_parameterModel->mainoutSafe(m_instance);
    default:
        return nullptr;
    }
}

Parameter *Channel::imageIndexParameter() const
{
    if (!m_parameterModel || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputThumb(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinThumb(m_instance);
    case OrvEnums::ORVCHANNEL_FXSEND:
        return m_parameterModel->fxsendThumb(m_instance);
    case OrvEnums::ORVCHANNEL_FXRETURN:
        return m_parameterModel->fxreturnThumb(m_instance);
    case OrvEnums::ORVCHANNEL_SUBGROUP:
        return m_parameterModel->subgroupThumb(m_instance);
    case OrvEnums::ORVCHANNEL_AUX:
        return m_parameterModel->auxThumb(m_instance);
    case OrvEnums::ORVCHANNEL_VCA:
        return m_parameterModel->vcaThumb(m_instance);
    case OrvEnums::ORVCHANNEL_MATRIX:
        return m_parameterModel->matrixThumb(m_instance);
    case OrvEnums::ORVCHANNEL_MAINOUT:
        return m_parameterModel->mainoutThumb(m_instance);
    default:
        return nullptr;
    }
}

Parameter *Channel::inputRoutingASourceParameter() const
{
    if (!m_parameterModel || !m_device || !m_device->hasAbSource() || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputRoutinga(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinRoutinga(m_instance);
    case OrvEnums::ORVCHANNEL_TALKBACK:
        return m_parameterModel->talkbackRouting(m_instance);
    default:
        return nullptr;
    }
}

Parameter *Channel::inputRoutingBSourceParameter() const
{
    if (!m_parameterModel || !m_device || !m_device->hasAbSource() || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_INPUT:
        return m_parameterModel->inputRoutingb(m_instance);
    case OrvEnums::ORVCHANNEL_IPADIN:
        return m_parameterModel->ipadinRoutingb(m_instance);
    default:
        return nullptr;
    }
}

Parameter *Channel::outputRoutingSourceParameter() const
{
    if (!m_parameterModel || !m_device || !m_device->hasOutputSource() || !isValid())
        return nullptr;
    switch (m_type) {
    case OrvEnums::ORVCHANNEL_XLR:
        return m_parameterModel->xlrRouting(m_instance);
    case OrvEnums::ORVCHANNEL_HEADPHONE:
        return m_parameterModel->headphoneRouting(m_instance);
    case OrvEnums::ORVCHANNEL_AES:
        return m_parameterModel->aesRouting(m_instance);
    case OrvEnums::ORVCHANNEL_IPAD_USB:
        return m_parameterModel->ipad_usbRouting(m_instance);
    case OrvEnums::ORVCHANNEL_DANTE:
        return m_parameterModel->danteRouting(m_instance);
    default:
        return nullptr;
    }
}
