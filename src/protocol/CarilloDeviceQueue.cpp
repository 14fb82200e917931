// What the link asks of its connection: restarts, the tick's own phases, and
// the start of a state synchronisation.

#include "CarilloDevice.h"

#include "CarilloSystemRequests.h"
#include "DeviceAlerts.h"
#include "MixerListLink.h"
#include "StateEvent.h"

void CarilloDevice::restartLink(uint delayMs, char reason)
{
    resetConnectionWithDelay(delayMs, reason);
}

void CarilloDevice::resendsExhausted()
{
    const QString text = QStringLiteral("The %1 did not accept a request after %2 attempts. "
                                        "The connection is being restarted.")
                             .arg(deviceModelName())
                             .arg(DeviceLink::maxResends + 1);
    resetConnectionWithDelay(0, 'r');
    deviceAlerts->disconnectAlert(text);
}

void CarilloDevice::tickPhaseRun(int phase)
{
    if (phase == 0) {
        // The device's request to disconnect is carried out once its
        // acknowledgement has left; closing first would drop it.
        if (sessionState.disconnectPending && (!deviceLink->isLive() || !deviceLink->replyQueued())) {
            sessionState.disconnectPending = false;
            disconnectDevice(carillo_disconnect_code(sessionState.disconnectCode));
        }
    } else if (phase == 2 && !changesLocked) {
        updateParameters();
    }
}

StateEvent* CarilloDevice::kickstartSync()
{
    sessionState.syncCompare = (deviceIdentity.kind == DeviceKind::Speaker);
    announceSyncing(true);
    return new StateEvent(CarilloSystemRequests::syncCurrentState(),
                          QStringLiteral("ENQUEUEing SYNC CURRENT STATE message..."));
}

void CarilloDevice::disconnectDevice(carillo_disconnect_code code)
{
    closeConnection('E', false);
    MixerListLink::returnToOffline(TolvanEnums::CORVANE_model(deviceIdentity.model));
    deviceAlerts->disconnectAlert(DeviceAlerts::disconnectTextForCode(quint32(code), deviceModelName()));
}
