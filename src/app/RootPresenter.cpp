/*
 * Holds which primary view, slideover and panels the window shows, and passes the part that
 * matters on to the current device's presenter. View, slideover and device changes all end in
 * setDeviceInfo(), which reads the members and so has to run after they are set. Access limits
 * work the other way: when one is enabled, its handler moves the window off the view it covers or
 * hides the quick access panel, and disabling it brings nothing back.
 */
#include "RootPresenter.h"

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "ChannelLayout.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDevicePresenter.h"

#include <QSysInfo>

namespace {

// Matched exactly against AccessLimit::name(). The channel view is left once all of these are
// enabled, not at the first.
const char* const channelViewLimits[] = { "FX", "Input DSP", "Input Routing", "Master DSP", "Master Routing" };

} // namespace

// Made on the first call and kept until the process ends; it has no parent and nothing here
// deletes it.
RootPresenter* RootPresenter::singleton()
{
    static RootPresenter* const instance = new RootPresenter(nullptr, QSysInfo::productType());
    return instance;
}

RootPresenter::RootPresenter(QObject* parent, const QString& productType)
    : QObject(parent)
    , m_currentPrimaryView(productType == QLatin1String("b2qt") ? PRIMARY_VIEW_CHANNELVIEW : PRIMARY_VIEW_MIXERVIEW)
{
    MixerManager* mixers = MixerManager::singleton();
    connect(mixers, &MixerManager::currentDeviceChanged, this, &RootPresenter::currentDeviceChanged);
    m_device = mixers->getCurrentDevice();
    // The signal connected above tells of later switches, so the device already current is brought
    // up to date here.
    setDeviceInfo();

    if (AccessLimit* overview = limitNamed(QStringLiteral("Overview")))
        connect(overview, &AccessLimit::enabledChanged, this, &RootPresenter::overviewLimitDidChange);
    for (const char* name : channelViewLimits) {
        if (AccessLimit* limit = limitNamed(QString::fromLatin1(name)))
            connect(limit, &AccessLimit::enabledChanged, this, &RootPresenter::channelLimitPossiblyChanged);
    }
    if (AccessLimit* qap = limitNamed(QStringLiteral("Quick Access")))
        connect(qap, &AccessLimit::enabledChanged, this, &RootPresenter::quickAccessLimitDidChange);
}

// Gives the first limit of that exact name, or null; callers have to allow for a limit that does
// not exist.
AccessLimit* RootPresenter::limitNamed(const QString& name)
{
    for (AccessLimit* limit : AccessLimits::singleton()->allLimits()) {
        if (limit && limit->name() == name)
            return limit;
    }
    return nullptr;
}

void RootPresenter::setDeviceInfo()
{
    auto* device = qobject_cast<OrvDevice*>(m_device.data());
    if (!device || !device->presenter())
        return;
    OrvDevicePresenter* presenter = device->presenter();
    // A slideover on top counts as the mixer view not showing, even though the primary view stays
    // the same beneath it.
    const bool mixerViewShowing = m_currentPrimaryView == PRIMARY_VIEW_MIXERVIEW && m_currentSlideover == SLIDEOVER_NONE;
    presenter->setViewIsMixerView(mixerViewShowing);
    ChannelLayout* layout = presenter->getChannelLayout();
    // Masters mode is ended on entering the channel view and is not restored on leaving it.
    if (m_currentPrimaryView == PRIMARY_VIEW_CHANNELVIEW && layout && layout->getIsMastersMode())
        layout->setIsMastersMode(false);
}

void RootPresenter::setCurrentPrimaryView(PRIMARY_VIEW view)
{
    if (view == m_currentPrimaryView)
        return;
    const PRIMARY_VIEW old = m_currentPrimaryView;
    m_currentPrimaryView = view;
    emit currentPrimaryViewChanged();
    setDeviceInfo();
    // Told when the devices view is entered or left: going from it to the mixer view sends false,
    // the reverse sends true, and a switch between two other views sends nothing.
    if (old == PRIMARY_VIEW_DEVICES || view == PRIMARY_VIEW_DEVICES)
        emit isDevicesSlideoverVisibleChanged(view == PRIMARY_VIEW_DEVICES);
}

void RootPresenter::setCurrentSlideover(SLIDEOVER_TYPE slideover)
{
    if (slideover == m_currentSlideover)
        return;
    // Sent before the member changes, so a directly connected slot must take the state from the
    // argument; m_currentSlideover still holds the old slideover.
    if (m_currentSlideover == SLIDEOVER_DEVICES || slideover == SLIDEOVER_DEVICES)
        emit isDevicesSlideoverVisibleChanged(slideover == SLIDEOVER_DEVICES);
    m_currentSlideover = slideover;
    emit currentSlideoverChanged();
    setDeviceInfo();
}

void RootPresenter::setConnectedDevicesVisible(bool visible)
{
    // With no check for an equal value, this setter and the next two signal on each call, unlike
    // setSelectedFx().
    m_connectedDevicesVisible = visible;
    emit connectedDevicesVisibleChanged();
}

void RootPresenter::setQapVisible(bool visible)
{
    m_qapVisible = visible;
    emit qapVisibleChanged();
}

void RootPresenter::setQuickAssignVisible(bool visible)
{
    m_quickAssignVisible = visible;
    emit quickAssignVisibleChanged();
}

void RootPresenter::setSelectedFx(uint fx)
{
    if (fx == m_selectedFx)
        return;
    m_selectedFx = fx;
    emit selectedFxChanged();
}

void RootPresenter::currentDeviceChanged()
{
    m_device = MixerManager::singleton()->getCurrentDevice();
    setDeviceInfo();
}

void RootPresenter::overviewLimitDidChange()
{
    AccessLimit* overview = limitNamed(QStringLiteral("Overview"));
    // An enabled limit withdraws the overview, so this acts just when the overview is on screen.
    // Neither the view left nor the one entered is the devices view, so no devices signal is due.
    if (!overview || !overview->enabled() || m_currentPrimaryView != PRIMARY_VIEW_OVERVIEW)
        return;
    m_currentPrimaryView = PRIMARY_VIEW_MIXERVIEW;
    emit currentPrimaryViewChanged();
    setDeviceInfo();
}

void RootPresenter::channelLimitPossiblyChanged()
{
    if (m_currentPrimaryView != PRIMARY_VIEW_CHANNELVIEW)
        return;
    for (const char* name : channelViewLimits) {
        AccessLimit* limit = limitNamed(QString::fromLatin1(name));
        // A missing limit counts as not enabled and keeps the channel view open. With four of the
        // five enabled the view stays; enabling the fifth runs the loop to its end and falls back
        // to the mixer view.
        if (!limit || !limit->enabled())
            return;
    }
    m_currentPrimaryView = PRIMARY_VIEW_MIXERVIEW;
    emit currentPrimaryViewChanged();
    setDeviceInfo();
}

void RootPresenter::quickAccessLimitDidChange()
{
    AccessLimit* qap = limitNamed(QStringLiteral("Quick Access"));
    if (!qap || !qap->enabled())
        return;
    // Hides the panel when the limit comes on; when it goes off the check above returns first,
    // leaving the panel as it was.
    m_qapVisible = false;
    emit qapVisibleChanged();
}
