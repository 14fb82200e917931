/*
 * Stores the values of one master's mix and writes them into another master by matching keys. Both
 * directions walk the master's source channels and join a prefix for the source with a suffix for
 * the control. Keys name neither master nor mixer, so whatever has the same key on the target
 * receives the value.
 */
#include "MixClipboard.h"

#include "Channel.h"
#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"

namespace {

using E = OrvEnums;

QList<Channel *> sourcesOf(Channel *master)
{
    // The current mixer is preferred; the master's own is used only when there is none.
    OrvDevice *device = ChannelServices::currentDevice();
    if (!device)
        device = master->getDevice();
    OrvDeviceChannelModel *channels = device ? device->channelModel() : nullptr;
    if (!channels)
        return QList<Channel *>();
    return master->isMatrix() ? channels->matrixInputChannels() : channels->inputChannels();
}

QString prefixOf(Channel *source)
{
    if (source->isMainout()) {
        if (!source->isLinkedOrAlwaysLinked())
            return QStringLiteral("Mainout_Unlinked");
        return source->isLeftChannel() ? QStringLiteral("Mainout_Left") : QStringLiteral("Mainout_Right");
    }
    // The instance is counted from 1 in the key: type value 2 with instance 0 gives "2.1", and its
    // fader "2.1.fader".
    return QStringLiteral("%1.%2").arg(int(source->getType())).arg(source->getInstance() + 1);
}

struct Entry {
    const char *suffix;
    Parameter *parameter;
};

// Parameters may be null where the source has no such control for this master; both callers test
// for that.
QList<Entry> entriesOf(Channel *source, Channel *master)
{
    return { { ".fader", source->faderParameterForMasterChannel(master) },
             { ".sendFader", source->sendFaderParameterForMasterChannel(master) },
             { ".sendMute", source->sendMuteParameterForMasterChannel(master) },
             { ".sendPan", source->sendPanOrBalParameterForMasterChannel(master) } };
}

} // namespace

MixClipboard::MixClipboard(QObject *parent)
    : QObject(parent)
{
}

bool MixClipboard::copyMixFromChannel(Channel *channel)
{
    if (!channel)
        return false;
    // Earlier content goes first, so the clipboard holds a single mix and ends up empty if no
    // source is found.
    m_data.clear();
    for (Channel *source : sourcesOf(channel)) {
        const QString prefix = prefixOf(source);
        for (const Entry &entry : entriesOf(source, channel)) {
            if (entry.parameter)
                m_data.insert(prefix + QLatin1String(entry.suffix), entry.parameter->getValue());
        }
    }
    emit isEmptyChanged();
    return true;
}

bool MixClipboard::pasteMixIntoChannel(Channel *channel)
{
    if (!channel || m_data.isEmpty())
        return false;
    for (Channel *source : sourcesOf(channel)) {
        const QString prefix = prefixOf(source);
        for (const Entry &entry : entriesOf(source, channel)) {
            // A key that was not copied gives an invalid QVariant, and that control keeps its
            // present value.
            const QVariant value = m_data.value(prefix + QLatin1String(entry.suffix));
            if (entry.parameter && value.isValid())
                entry.parameter->setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        }
    }
    // Reports that there was something to paste, even if no key matched.
    return true;
}
