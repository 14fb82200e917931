/*
 * Carries a show push through a fixed chain of waypoints, each accepted only when step holds its
 * required predecessor, so a late or repeated waypoint changes nothing. Three flags sit beside
 * step: running gates everything, awaiting lasts from the queued PUSH SHOW to its answer, and
 * accepted lasts from acceptance to the end; awaiting and accepted are never both true. Library
 * work goes through ShowLibraryLink, and a running connect sequence gets to answer a refusal
 * instead of this class. A returned StateEvent is the next request; one that is not passed on has
 * to go to StateEvent::drop.
 */
#include "PushMachine.h"
#include "DeviceAlerts.h"

#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "GenericDialogController.h"
#include "GuiThreadCall.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

#include <QTimer>

namespace {

const char* const collisionText = "Another user is trying to modify the show right now - please try again later!";

} // namespace

PushMachine::PushMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

// Fetched anew on each use and may be null, hence the tests before unlocking.
OrvDevice* PushMachine::mixer() const
{
    return device->getDevice();
}

// The push is withdrawn before the current show is reloaded. Show operations stay as they are; a
// caller that wants them unlocked does it itself.
void PushMachine::cancel()
{
    ShowLibraryLink::cancelPush(mixer());
    ShowLibraryLink::loadCurrentShow(mixer());
}

StateEvent* PushMachine::pushShowFailed(const QString& reason)
{
    awaiting = running = false;
    // The connect sequence takes over here: no reload, unlock or notice, and its answer goes back
    // to the caller, whereas PUSH_REFUSED drops it.
    if (device->machines().connectMachine->isRunning())
        return device->machines().connectMachine->hitWaypoint(CONNECT_PUSH_REFUSED, nullptr);
    ShowLibraryLink::loadCurrentShow(mixer());
    if (OrvDevice* m = mixer())
        m->unlockShowOperations();
    device->alerts().collisionAlert(reason.isEmpty() ? QString::fromLatin1(collisionText) : reason);
    return nullptr;
}

StateEvent* PushMachine::hitWaypoint(push_waypoint waypoint, const WaypointInput* input)
{
    // An idle machine reacts to PUSH_START alone, so replies that arrive after a push has ended
    // are ignored, PUSH_RESET included.
    if (!running) {
        if (waypoint != PUSH_START)
            return nullptr;
        // All state is set before sendEvent, so a waypoint hit from inside that call would already
        // find the push running and awaiting. The request is sent directly, which is why the
        // caller gets null.
        running = true;
        step = PUSH_START;
        awaiting = true;
        accepted = false;
        device->sendEvent(new StateEvent(CarilloShowRequests::pushShow(),
                                         QStringLiteral("ENQUEUEing PUSH SHOW message...")));
        return nullptr;
    }

    switch (waypoint) {
    case PUSH_START:
        return nullptr;
    case PUSH_REFUSED:
        // A refusal counts only until acceptance clears awaiting; after that it is ignored.
        if (!awaiting)
            return nullptr;
        awaiting = running = false;
        ShowLibraryLink::cancelPush(mixer());
        if (device->machines().connectMachine->isRunning()) {
            StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_PUSH_REFUSED, nullptr));
            return nullptr;
        }
        ShowLibraryLink::loadCurrentShow(mixer());
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
        device->alerts().collisionAlert(QString::fromLatin1(collisionText));
        return nullptr;
    case PUSH_ACCEPTED:
        if (step != PUSH_START)
            return nullptr;
        step = PUSH_ACCEPTED;
        if (awaiting) {
            awaiting = false;
            accepted = true;
        }
        return nullptr;
    case PUSH_LOCKED:
        if (step != PUSH_ACCEPTED)
            return nullptr;
        step = PUSH_LOCKED;
        // The upload starts only under the device's lock. From here either PUSH_PROCESSED or
        // PUSH_PROCESS_FAILED moves on, and the first to arrive shuts the other out because both
        // require PUSH_LOCKED.
        if (accepted)
            device->transfers().startPostMachine(device->transfers().getCurrentTransfer());
        return nullptr;
    case PUSH_PROCESSED:
        if (step != PUSH_LOCKED)
            return nullptr;
        step = PUSH_PROCESSED;
        if (!accepted || !mixer() || !mixer()->parameterModel())
            return nullptr;
        return new StateEvent(CarilloParameterRequests::singleGet(
                                  quint32(mixer()->parameterModel()->infoCrcId()), ORV_TARGET_INFO),
                              QStringLiteral("ENQUEUEing GET SHOW CRC message..."));
    case PUSH_PROCESS_FAILED: {
        if (step != PUSH_LOCKED)
            return nullptr;
        step = PUSH_PROCESS_FAILED;
        if (!accepted)
            return nullptr;
        // The push is marked as over before the library and the connect machine are called, so
        // neither call sees it as running.
        accepted = running = false;
        cancel();
        StateEvent* answer = device->machines().connectMachine->hitWaypoint(CONNECT_PUSH_FAILED, nullptr);
        // An answer from the connect machine is the next request, and the show operations then
        // stay locked; they are unlocked here only when it has none.
        if (!answer) {
            if (OrvDevice* m = mixer())
                m->unlockShowOperations();
        }
        return answer;
    }
    case PUSH_SHOW_CRC: {
        if (step != PUSH_PROCESSED)
            return nullptr;
        step = PUSH_SHOW_CRC;
        if (!accepted)
            return nullptr;
        const quint32 crc = crcOf(input);
        const OrvDevice::ShowSummary pushed = mixer() ? mixer()->pushedShowSummary() : OrvDevice::ShowSummary();
        // Without a pushed show on record nothing can match, so that counts as a difference. A
        // device checksum of 500 against a pushed 500 gives SHOW OK, against 501 DISCONNECT. The
        // machine keeps running either way, until PUSH_CONFIRMED or PUSH_DISCONNECTED follows.
        if (pushed.present && crc == pushed.crc)
            return new StateEvent(CarilloShowRequests::showOk(), QStringLiteral("ENQUEUEing SHOW OK message..."));
        return new StateEvent(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_SHOW_LOADED),
                              QStringLiteral("ENQUEUEing DISCONNECT message..."));
    }
    case PUSH_CONFIRMED:
        if (step == PUSH_SHOW_CRC)
            step = PUSH_CONFIRMED;
        return nullptr;
    case PUSH_UNLOCKED: {
        if (step != PUSH_CONFIRMED)
            return nullptr;
        step = PUSH_UNLOCKED;
        if (!accepted)
            return nullptr;
        // The pushed show is handed to the library before currentShowSummary() is read below,
        // since that summary supplies the checksum SET on the device.
        ShowLibraryLink::loadPushedShow(mixer());
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
        accepted = running = false;
        // The connect machine's answer is dropped because this branch has its own request to
        // return.
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        device->alerts().stopUpdateDeadline();
        GenericDialogController::singleton()->post([](GenericDialogController* dialog) { dialog->hide(false); });
        device->report(MachineReport::EndUpdate);
        OrvDevice* m = mixer();
        // The push is complete by now; without a parameter model there is no id to address, so
        // only the final SET is left out.
        if (!m || !m->parameterModel())
            return nullptr;
        const OrvDevice::ShowSummary show = m->currentShowSummary();
        return new StateEvent(CarilloParameterRequests::singleSet(
                                  ORV_TARGET_INFO, 0, quint32(m->parameterModel()->infoCrcId()), show.crc),
                              QStringLiteral("ENQUEUEing SET SHOW CRC message..."));
    }
    case PUSH_DISCONNECTED:
        if (step != PUSH_SHOW_CRC)
            return nullptr;
        step = PUSH_DISCONNECTED;
        if (!accepted)
            return nullptr;
        accepted = running = false;
        cancel();
        device->alerts().disconnectAlert(
            QStringLiteral("The Show file received by the %1 is corrupt or partial.  Please reconnect and resync.")
                .arg(device->deviceModelName()));
        return nullptr;
    // Accepted at any step of a running push. step keeps its value, so getStep() still tells how
    // far the push came until the next PUSH_START.
    case PUSH_RESET:
        running = false;
        if (awaiting || accepted) {
            awaiting = accepted = false;
            cancel();
        }
        return nullptr;
    }
    return nullptr;
}
