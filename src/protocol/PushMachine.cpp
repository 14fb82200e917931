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

OrvDevice* PushMachine::mixer() const
{
    return device->getDevice();
}

void PushMachine::cancel()
{
    ShowLibraryLink::cancelPush(mixer());
    ShowLibraryLink::loadCurrentShow(mixer());
}

StateEvent* PushMachine::pushShowFailed(const QString& reason)
{
    awaiting = running = false;
    if (device->machines().connectMachine->isRunning())
        return device->machines().connectMachine->hitWaypoint(CONNECT_PUSH_REFUSED, nullptr);
    ShowLibraryLink::loadCurrentShow(mixer());
    if (OrvDevice* m = mixer())
        m->unlockShowOperations();
    device->alerts().collisionAlert(reason.isEmpty() ? QString::fromLatin1(collisionText) : reason);
    return nullptr;
}

// ---- The transition table ---------------------------------------------------------

const std::vector<PushMachine::Transition>& PushMachine::transitions()
{
    using M = PushMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    static const std::vector<Transition> table {
        { stopped, PUSH_START, {}, S::Started, &M::start, "PUSH SHOW (at once)" },
        { running, PUSH_START, {}, {}, nullptr, "nothing (already pushing)" },
        { running, PUSH_REFUSED, {}, {}, &M::refused,
          "stop, cancel the push; the connect sequence rechecks, else reload and collision notice" },
        { running, PUSH_ACCEPTED, { S::Started }, S::Accepted, &M::acceptedByDevice, "nothing" },
        { running, PUSH_LOCKED, { S::Accepted }, S::Locked, &M::upload, "upload the archive" },
        { running, PUSH_PROCESSED, { S::Locked }, S::Processed, &M::askShowCrc, "GET SHOW CRC" },
        { running, PUSH_PROCESS_FAILED, { S::Locked }, S::ProcessFailed, &M::processFailed,
          "stop, cancel the push; the connect sequence's answer" },
        { running, PUSH_SHOW_CRC, { S::Processed }, S::ShowCrc, &M::compareShowCrc,
          "SHOW OK when the checksums agree, else DISCONNECT (code 6)" },
        { running, PUSH_CONFIRMED, { S::ShowCrc }, S::Confirmed, nullptr, "nothing" },
        { running, PUSH_UNLOCKED, { S::Confirmed }, S::Unlocked, &M::finish,
          "stop, load the pushed show, SET SHOW CRC" },
        { running, PUSH_DISCONNECTED, { S::ShowCrc }, S::Disconnected, &M::showCorrupt,
          "stop, cancel the push, corrupt-show notice" },
        { running, PUSH_RESET, {}, {}, &M::reset, "stop, cancel a push in flight" },
    };
    return table;
}

QString PushMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* PushMachine::hitWaypoint(push_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* PushMachine::start(const WaypointInput*)
{
    running = true;
    awaiting = true;
    accepted = false;
    device->sendEvent(new StateEvent(CarilloShowRequests::pushShow(),
                                     QStringLiteral("ENQUEUEing PUSH SHOW message...")));
    return nullptr;
}

StateEvent* PushMachine::refused(const WaypointInput*)
{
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
}

StateEvent* PushMachine::acceptedByDevice(const WaypointInput*)
{
    if (awaiting) {
        awaiting = false;
        accepted = true;
    }
    return nullptr;
}

StateEvent* PushMachine::upload(const WaypointInput*)
{
    if (accepted)
        device->transfers().startPostMachine(device->transfers().getCurrentTransfer());
    return nullptr;
}

StateEvent* PushMachine::askShowCrc(const WaypointInput*)
{
    if (!accepted || !mixer() || !mixer()->parameterModel())
        return nullptr;
    return new StateEvent(CarilloParameterRequests::singleGet(
                              quint32(mixer()->parameterModel()->infoCrcId()), ORV_TARGET_INFO),
                          QStringLiteral("ENQUEUEing GET SHOW CRC message..."));
}

StateEvent* PushMachine::processFailed(const WaypointInput*)
{
    if (!accepted)
        return nullptr;
    accepted = running = false;
    cancel();
    StateEvent* answer = device->machines().connectMachine->hitWaypoint(CONNECT_PUSH_FAILED, nullptr);
    if (!answer) {
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
    }
    return answer;
}

StateEvent* PushMachine::compareShowCrc(const WaypointInput* input)
{
    if (!accepted)
        return nullptr;
    const quint32 crc = crcOf(input);
    const OrvDevice::ShowSummary pushed = mixer() ? mixer()->pushedShowSummary() : OrvDevice::ShowSummary();
    if (pushed.present && crc == pushed.crc)
        return new StateEvent(CarilloShowRequests::showOk(), QStringLiteral("ENQUEUEing SHOW OK message..."));
    return new StateEvent(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_SHOW_LOADED),
                          QStringLiteral("ENQUEUEing DISCONNECT message..."));
}

StateEvent* PushMachine::finish(const WaypointInput*)
{
    if (!accepted)
        return nullptr;
    ShowLibraryLink::loadPushedShow(mixer());
    if (OrvDevice* m = mixer())
        m->unlockShowOperations();
    accepted = running = false;
    StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    device->alerts().stopUpdateDeadline();
    GenericDialogController::singleton()->post([](GenericDialogController* dialog) { dialog->hide(false); });
    device->report(MachineReport::EndUpdate);
    OrvDevice* m = mixer();
    if (!m || !m->parameterModel())
        return nullptr;
    const OrvDevice::ShowSummary show = m->currentShowSummary();
    return new StateEvent(CarilloParameterRequests::singleSet(
                              ORV_TARGET_INFO, 0, quint32(m->parameterModel()->infoCrcId()), show.crc),
                          QStringLiteral("ENQUEUEing SET SHOW CRC message..."));
}

StateEvent* PushMachine::showCorrupt(const WaypointInput*)
{
    if (!accepted)
        return nullptr;
    accepted = running = false;
    cancel();
    device->alerts().disconnectAlert(
        QStringLiteral("The Show file received by the %1 is corrupt or partial.  Please reconnect and resync.")
            .arg(device->deviceModelName()));
    return nullptr;
}

StateEvent* PushMachine::reset(const WaypointInput*)
{
    running = false;
    if (awaiting || accepted) {
        awaiting = accepted = false;
        cancel();
    }
    return nullptr;
}
