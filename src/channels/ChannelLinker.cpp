#include "ChannelLinker.h"

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"

ChannelLinker::ChannelLinker(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}

namespace {

void copyValue(Parameter *from, Parameter *to)
{
    if (from && to)
        to->setLocalValue(from->getValue(), ParameterEnums::SPECIAL_SETTER::SETTER_LINKER);
}

} // namespace

void ChannelLinker::unlinkChannelSpecial(Channel *channel)
{
    if (!channel || !channel->isLinkable() || !channel->isLinked() || !m_device)
        return;
    Channel *left = channel->leftChannel();
    Channel *right = left ? left->linkChannel() : nullptr;
    OrvDeviceParameterModel *model = m_device->parameterModel();
    OrvDeviceChannelModel *channels = m_device->channelModel();
    if (!left || !right || !model || !channels)
        return;
    const int from = left->getInstance();
    const int to = right->getInstance();
    for (OrvEnums::OrvChannel kind : channels->inputChannelTypes()) {
        const int count = channels->numberOfChannelsForType(kind);
        for (int i = 0; i < count; ++i) {
            switch (left->getType()) {
            case OrvEnums::ORVCHANNEL_AUX:
                if (kind == OrvEnums::ORVCHANNEL_INPUT) {
                    copyValue(model->inputAuxsendFader(i, from), model->inputAuxsendFader(i, to));
                    copyValue(model->inputAuxsendMute(i, from), model->inputAuxsendMute(i, to));
                } else if (kind == OrvEnums::ORVCHANNEL_IPADIN) {
                    copyValue(model->ipadinAuxsendFader(i, from), model->ipadinAuxsendFader(i, to));
                    copyValue(model->ipadinAuxsendMute(i, from), model->ipadinAuxsendMute(i, to));
                } else if (kind == OrvEnums::ORVCHANNEL_FXRETURN) {
                    copyValue(model->fxreturnAuxsendFader(i, from), model->fxreturnAuxsendFader(i, to));
                    copyValue(model->fxreturnAuxsendMute(i, from), model->fxreturnAuxsendMute(i, to));
                }
                break;
            case OrvEnums::ORVCHANNEL_SUBGROUP:
                if (kind == OrvEnums::ORVCHANNEL_INPUT)
                    copyValue(model->inputSubgroupAssign(i, from), model->inputSubgroupAssign(i, to));
                else if (kind == OrvEnums::ORVCHANNEL_IPADIN)
                    copyValue(model->ipadinSubgroupAssign(i, from), model->ipadinSubgroupAssign(i, to));
                else if (kind == OrvEnums::ORVCHANNEL_FXRETURN)
                    copyValue(model->fxreturnSubgroupAssign(i, from), model->fxreturnSubgroupAssign(i, to));
                break;
            default:
                return;
            }
        }
    }
}
