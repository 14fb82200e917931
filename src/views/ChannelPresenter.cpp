/*
 * Decides which view of the selected channel is on show and where a swipe leads. A map gives the
 * ordered views for a channel kind; it is rebuilt when tablet mode or a DSP or routing limit
 * changes, and a limit change may then replace the current view. A new selection on the current
 * device's presenter runs a similar check. Swipes leave the stored view and the selection alone:
 * they emit a signal naming the target, and setCurrentChannelView records a view chosen from
 * outside.
 */
#include "ChannelPresenter.h"

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "Channel.h"
#include "ChannelLayout.h"
#include "ChannelServices.h"
#include "GlobalSettings.h"
#include "OrvDevice.h"
#include "OrvDevicePresenter.h"
#include "TolvanUtils.h"

namespace {

using E = OrvEnums;

// An enabled limit means the area is closed to the user; a null limit closes nothing.
bool on(AccessLimit* limit)
{
    return limit && limit->enabled();
}

} // namespace

ChannelPresenter* ChannelPresenter::singleton()
{
    static ChannelPresenter* const instance = new ChannelPresenter;
    return instance;
}

ChannelPresenter::ChannelPresenter(QObject* parent)
    : QObject(parent)
{
    AccessLimits* limits = AccessLimits::singleton();
    connect(ChannelServices::notifier(), &CurrentDeviceNotifier::currentDeviceChanged, this,
            &ChannelPresenter::currentDeviceChanged);
    connect(GlobalSettings::singleton(), &GlobalSettings::tabletModeActiveChanged, this,
            &ChannelPresenter::createChannelMap);
    for (AccessLimit* limit : { limits->inputDSP(), limits->masterDSP(), limits->inputRouting(), limits->masterRouting() })
        connect(limit, &AccessLimit::enabledChanged, this, &ChannelPresenter::createChannelMap);
    // The signals report later changes only, so the starting state is fetched by hand; the map
    // must exist before the view is chosen at the end.
    currentDeviceChanged();
    createChannelMap();
    // After the map connections, so a limit change rebuilds the map first.
    connect(limits->masterDSP(), &AccessLimit::enabledChanged, this, [this] { accessLimitChanged(true); });
    connect(limits->masterRouting(), &AccessLimit::enabledChanged, this, [this] { accessLimitChanged(true); });
    connect(limits->inputDSP(), &AccessLimit::enabledChanged, this, [this] { accessLimitChanged(false); });
    connect(limits->inputRouting(), &AccessLimit::enabledChanged, this, [this] { accessLimitChanged(false); });
    channelViewChannelChanged(false);
}

OrvDevicePresenter* ChannelPresenter::currentPresenter()
{
    OrvDevice* device = ChannelServices::currentDevice();
    return device ? device->presenter() : nullptr;
}

Channel* ChannelPresenter::viewChannel()
{
    OrvDevicePresenter* presenter = currentPresenter();
    return presenter ? presenter->getSelectedChannel() : nullptr;
}

void ChannelPresenter::setCurrentChannelView(CHANNEL_VIEW_TYPE type)
{
    // Stores the type without checking it against the map, and announces it even if it is
    // unchanged.
    m_currentChannelView = type;
    emit currentChannelViewChanged();
}

void ChannelPresenter::setViewFlippingEnabled(bool enabled)
{
    m_viewFlippingEnabled = enabled;
    emit viewFlippingEnabledChanged();
}

void ChannelPresenter::currentDeviceChanged()
{
    // Selections on the former device's presenter must no longer move the view. On the first run
    // the connection is empty and disconnecting it does nothing.
    disconnect(m_presenterConnection);
    m_presenterConnection = QMetaObject::Connection();
    if (OrvDevicePresenter* presenter = currentPresenter())
        m_presenterConnection = connect(presenter, &OrvDevicePresenter::channelViewChannelChanged, this,
                                        &ChannelPresenter::channelViewChannelChanged);
}

void ChannelPresenter::createChannelMap()
{
    m_channelMap.clear();
    AccessLimits* limits = AccessLimits::singleton();
    const bool desktop = TolvanUtils::isRunningOnDesktopOS() && GlobalSettings::singleton()->getTabletModeActive() == 0;
    // These four are true when the area is open, the reverse of on().
    const bool inputDsp = !on(limits->inputDSP());
    const bool masterDsp = !on(limits->masterDSP());
    const bool inputRouting = !on(limits->inputRouting());
    const bool masterRouting = !on(limits->masterRouting());

    QList<CHANNEL_VIEW_TYPE> input;
    if (inputRouting)
        input << CHANNEL_VIEW_ROUTING;
    if (inputRouting && desktop)
        input << CHANNEL_VIEW_SENDS;
    // Copied before the equaliser and dynamics are added, so FX returns get no dynamics. With no
    // limits on a desktop, inputs get routing, sends, equaliser and dynamics, and FX returns the
    // first three.
    QList<CHANNEL_VIEW_TYPE> fxReturn = input;
    if (inputDsp) {
        input << CHANNEL_VIEW_EQUALIZER << CHANNEL_VIEW_DYNAMICS;
        fxReturn << CHANNEL_VIEW_EQUALIZER;
    }
    m_channelMap.insert(E::ORVCHANNEL_INPUT, input);
    m_channelMap.insert(E::ORVCHANNEL_IPADIN, input);
    m_channelMap.insert(E::ORVCHANNEL_FXRETURN, fxReturn);

    QList<CHANNEL_VIEW_TYPE> subgroup;
    // Subgroups and VCAs lose a view when either the input or the master limit is on; the VCA copy
    // is taken before the DSP views, leaving it routing at most.
    if (inputRouting && masterRouting)
        subgroup << CHANNEL_VIEW_ROUTING;
    QList<CHANNEL_VIEW_TYPE> vca = subgroup;
    if (inputDsp && masterDsp)
        subgroup << CHANNEL_VIEW_EQUALIZER << CHANNEL_VIEW_DYNAMICS;
    m_channelMap.insert(E::ORVCHANNEL_SUBGROUP, subgroup);
    m_channelMap.insert(E::ORVCHANNEL_VCA, vca);

    // The list order is the order of swiping: masters start at the equaliser and end at routing,
    // where inputs start at routing.
    QList<CHANNEL_VIEW_TYPE> master;
    if (masterDsp)
        master << CHANNEL_VIEW_EQUALIZER << CHANNEL_VIEW_GRAPHIC_EQUALIZER << CHANNEL_VIEW_DYNAMICS;
    if (masterRouting)
        master << CHANNEL_VIEW_ROUTING;
    for (E::OrvChannel kind : { E::ORVCHANNEL_MAINOUT, E::ORVCHANNEL_AUX, E::ORVCHANNEL_MATRIX })
        m_channelMap.insert(kind, master);

    QList<CHANNEL_VIEW_TYPE> fxSend;
    if (masterRouting)
        fxSend << CHANNEL_VIEW_ROUTING;
    m_channelMap.insert(E::ORVCHANNEL_FXSEND, fxSend);
    emit channelMapChanged();
}

QVariantList ChannelPresenter::getChannelMapForChannel(Channel* channel) const
{
    QVariantList list;
    if (!channel)
        return list;
    for (CHANNEL_VIEW_TYPE type : m_channelMap.value(channel->getType()))
        list << int(type);
    return list;
}

bool ChannelPresenter::isTypeAccessLimitedForChannel(Channel* channel, CHANNEL_VIEW_TYPE type) const
{
    if (!channel)
        return true;
    AccessLimits* limits = AccessLimits::singleton();
    AccessLimit* masterLimit = nullptr;
    AccessLimit* inputLimit = nullptr;
    switch (type) {
    case CHANNEL_VIEW_ROUTING:
    case CHANNEL_VIEW_SENDS:
        masterLimit = limits->masterRouting();
        inputLimit = limits->inputRouting();
        break;
    case CHANNEL_VIEW_EQUALIZER:
    case CHANNEL_VIEW_GRAPHIC_EQUALIZER:
    case CHANNEL_VIEW_DYNAMICS:
        masterLimit = limits->masterDSP();
        inputLimit = limits->inputDSP();
        break;
    default:
        return false;
    }
    if (channel->isMasterChannel() && on(masterLimit))
        return true;
    if (channel->isInputChannel())
        return on(inputLimit);
    return false;
}

ChannelPresenter::CHANNEL_VIEW_TYPE ChannelPresenter::nextAvailableTypeForChannel(Channel* channel, bool backwards) const
{
    if (!channel)
        return CHANNEL_VIEW_NONE;
    const QList<CHANNEL_VIEW_TYPE> list = m_channelMap.value(channel->getType());
    if (list.isEmpty())
        return CHANNEL_VIEW_NONE;
    const int count = list.size();
    // A view missing from the list counts as position 0, so a forward search tries position 1
    // first and position 0 last.
    const int start = qMax(0, list.indexOf(m_currentChannelView));
    const int step = backwards ? -1 : 1;
    // Adding count keeps the remainder from going negative: backwards from 0 in a list of four
    // gives (0 - 1 + 4) % 4 = 3. The walk wraps round and stops on its return to start.
    for (int index = (start + step + count) % count; index != start; index = (index + step + count) % count) {
        if (!isTypeAccessLimitedForChannel(channel, list.at(index)))
            return list.at(index);
    }
    // Reached when the other entries are limited or there are none; the entry at start is used if
    // it is open itself.
    return isTypeAccessLimitedForChannel(channel, list.at(start)) ? CHANNEL_VIEW_NONE : list.at(start);
}

void ChannelPresenter::channelViewChannelChanged(bool fromController)
{
    if (fromController)
        return;
    Channel* channel = viewChannel();
    if (!channel)
        return;
    // A view that suits the new channel is kept. The graphic equaliser of an aux does not exist
    // for an input, so that move picks another view.
    if (!m_channelMap.value(channel->getType()).contains(m_currentChannelView)
        || isTypeAccessLimitedForChannel(channel, m_currentChannelView)) {
        m_currentChannelView = nextAvailableTypeForChannel(channel, false);
        emit currentChannelViewChanged();
    }
}

void ChannelPresenter::accessLimitChanged(bool isMasterLimit)
{
    Channel* channel = viewChannel();
    if (!channel || channel->isMasterChannel() != isMasterLimit)
        return;
    // Testing for no view as well lets one come back once a limit is lifted.
    if (m_currentChannelView == CHANNEL_VIEW_NONE || isTypeAccessLimitedForChannel(channel, m_currentChannelView)) {
        m_currentChannelView = nextAvailableTypeForChannel(channel, false);
        emit currentChannelViewChanged();
    }
}

void ChannelPresenter::didSwipeUp()
{
    emit animateToNewType(nextAvailableTypeForChannel(viewChannel(), false), true);
}

void ChannelPresenter::didSwipeDown()
{
    emit animateToNewType(nextAvailableTypeForChannel(viewChannel(), true), false);
}

void ChannelPresenter::didSwipeLeft()
{
    swipeFromCurrentIndex(1);
}

void ChannelPresenter::didSwipeRight()
{
    swipeFromCurrentIndex(-1);
}

void ChannelPresenter::swipeFromCurrentIndex(int step)
{
    if (step == 0) {
        emit animateNoGo(true);
        return;
    }
    OrvDevicePresenter* presenter = currentPresenter();
    ChannelLayout* layout = presenter ? presenter->getChannelLayout() : nullptr;
    Channel* channel = viewChannel();
    if (layout && channel) {
        const QList<Channel*> strips = layout->getCurrentLayout();
        const int index = strips.indexOf(channel);
        // Clamped to the row of strips: on the last of 8, index 7 with step 1 stays 7, so nothing
        // moves and the bounce alone is sent. A selected channel that is not in the layout has
        // index -1 and leads to strip 0 either way.
        const int target = qBound(0, index + step, strips.size() - 1);
        // A move is announced together with the bounce; the view changes the
        // selection after it has taken its picture.
        if (!strips.isEmpty() && channel != presenter->getMasterChannel() && target != index)
            emit animateToNewChannel(strips.at(target), step >= 0);
    }
    emit animateNoGo(step >= 0);
}
