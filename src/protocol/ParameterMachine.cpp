/*
 * Carries one change of a show value or show name through its exchange with the mixer, driven by a
 * table whose actions are member functions. hitWaypoint hands the table the run state, waypoint
 * and step; the action updates the flags and may yield the next request. Both entry actions load
 * the change through reset. After that confirmed gates the work: another controller's change sets
 * it at once, the application's own only when SET SHOW is acknowledged, and without it nothing is
 * sent on, applied or finished.
 */
#include "ParameterMachine.h"
#include "DeviceAlerts.h"

#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "PullMachine.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

ParameterMachine::ParameterMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

// Only one of value and name is filled: id 7 with value 3 gives pid 7, value 3 and an empty name,
// while id 0 takes the name and leaves value at 0xFFFFFFFF. Input that is no ShowValueEdit leaves
// pid at -1, distinct from the 0 that means the name.
void ParameterMachine::reset(const WaypointInput* input)
{
    running = true;
    ownRequest = confirmed = false;
    pid = -1;
    value = 0xFFFFFFFFu;
    name.clear();
    const ShowValueEdit* edit = inputAs<ShowValueEdit>(input);
    if (!edit)
        return;
    pid = edit->pid;
    if (pid != 0)
        value = edit->value;
    else
        name = edit->name;
}

StateEvent* ParameterMachine::showCrcQuestion() const
{
    return ShowEditSupport::showCrcQuestion(device->getDevice());
}

// ---- The transition table ---------------------------------------------------------

const std::vector<ParameterMachine::Transition>& ParameterMachine::transitions()
{
    using M = ParameterMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    // Built on the first call and shared by every ParameterMachine, so a row must hold no state of
    // one machine. PARAMETER_UNLOCKED also lists DeviceChange, so another controller's change can
    // end before its checksum reply has come.
    static const std::vector<Transition> table {
        { stopped, PARAMETER_START, {}, S::Started, &M::start, "SET SHOW (at once)" },
        { stopped, PARAMETER_DEVICE_CHANGE, {}, S::DeviceChange, &M::deviceChange, "GET SHOW CRC (at once)" },
        { running, PARAMETER_NACK, {}, {}, &M::refused, "stop, collision notice (own request only)" },
        { running, PARAMETER_SET_SHOW_ACKED, { S::Started }, S::SetShowAcked, &M::acknowledged, "nothing" },
        { running, PARAMETER_LOCKED, { S::SetShowAcked }, S::Locked, &M::sendChange,
          "SET SHOW PARAMETER, or SET SHOW NAME for id 0" },
        { running, PARAMETER_SET_ACKED, { S::Locked }, S::SetAcked, &M::askShowCrc, "GET SHOW CRC" },
        { running, PARAMETER_STRING_ACKED, { S::Locked }, S::StringAcked, &M::askShowCrc, "GET SHOW CRC" },
        { running, PARAMETER_CRC_RECEIVED, { S::SetAcked, S::StringAcked, S::DeviceChange }, S::CrcReceived,
          &M::applyAndCompare, "apply to the show; SHOW OK when the checksums agree, else DISCONNECT (code 6)" },
        { running, PARAMETER_SHOW_OK_ACKED, { S::CrcReceived }, S::ShowOkAcked, nullptr, "nothing" },
        { running, PARAMETER_UNLOCKED, { S::ShowOkAcked, S::DeviceChange }, S::Unlocked, &M::finish,
          "stop, unlock the show operations" },
        { running, PARAMETER_DISCONNECTED, { S::CrcReceived }, S::Disconnected, &M::showCorrupt,
          "stop, corrupt-show notice" },
        { running, PARAMETER_CANCEL, {}, {}, &M::cancel, "stop" },
    };
    return table;
}

QString ParameterMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* ParameterMachine::hitWaypoint(parameter_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* ParameterMachine::start(const WaypointInput* input)
{
    reset(input);
    ownRequest = true;
    const quint32 time = inputAs<ShowValueEdit>(input) ? inputAs<ShowValueEdit>(input)->timestamp : 0u;
    // Goes out through sendEvent, so the null returned below leaves the caller nothing to send.
    device->sendEvent(new StateEvent(CarilloShowRequests::setShowAtTime(time),
                                     QStringLiteral("ENQUEUEing SET SHOW message...")));
    return nullptr;
}

StateEvent* ParameterMachine::deviceChange(const WaypointInput* input)
{
    // Another controller's change, already reported to the mixer object.
    reset(input);
    // No request of this machine awaits an acknowledgement here; without the flag applyAndCompare
    // would skip the change and finish would leave the machine running.
    confirmed = true;
    device->sendEvent(showCrcQuestion());
    return nullptr;
}

StateEvent* ParameterMachine::refused(const WaypointInput*)
{
    // ownRequest holds only from start to the acknowledgement, so a later refusal, or one during
    // another controller's change, is ignored.
    if (!ownRequest)
        return nullptr;
    ownRequest = false;
    running = false;
    if (OrvDevice* mixer = device->getDevice())
        mixer->unlockShowOperations();
    device->alerts().collisionAlert(QString::fromLatin1(ShowEditSupport::collisionText()));
    return nullptr;
}

StateEvent* ParameterMachine::acknowledged(const WaypointInput*)
{
    if (ownRequest) {
        ownRequest = false;
        confirmed = true;
    }
    return nullptr;
}

StateEvent* ParameterMachine::sendChange(const WaypointInput*)
{
    if (!confirmed)
        return nullptr;
    // A nonzero id goes out with its value as a number; the name goes as a string, under the id
    // the mixer's parameter model gives for it.
    if (pid != 0)
        return new StateEvent(CarilloParameterRequests::singleSet(ORV_TARGET_SHOW, 0, quint32(pid), value),
                              QStringLiteral("ENQUEUEing SET SHOW PARAMETER message..."));
    OrvDevice* mixer = device->getDevice();
    OrvDeviceParameterModel* parameters = mixer ? mixer->parameterModel() : nullptr;
    if (!parameters)
        return nullptr;
    return new StateEvent(CarilloParameterRequests::singleStringSet(
                              ORV_TARGET_SHOW, quint32(parameters->showNameId()), name),
                          QStringLiteral("ENQUEUEing SET SHOW NAME:  '%1' message...").arg(name));
}

StateEvent* ParameterMachine::askShowCrc(const WaypointInput*)
{
    return confirmed ? showCrcQuestion() : nullptr;
}

StateEvent* ParameterMachine::applyAndCompare(const WaypointInput* input)
{
    if (!confirmed)
        return nullptr;
    OrvDevice* mixer = device->getDevice();
    const quint32 time = device->session().lockTimestamp;
    if (pid != 0) {
        const quint32 id = quint32(pid);
        const QVariant v = QVariant(uint(value));
        ShowLibraryLink::onLibrary(mixer, [=](ShowLibraryLink* link) { link->remoteSetShowParameter(mixer, id, v, time); });
    } else {
        // The local copy lets the lambda hold the text itself; naming the member would make [=]
        // capture this instead.
        const QString text = name;
        ShowLibraryLink::onLibrary(mixer, [=](ShowLibraryLink* link) { link->remoteSetShowName(mixer, text, time); });
    }
    // Read after the change: the show's checksum now includes it.
    return ShowEditSupport::compareShowCrc(mixer, crcOf(input), device->machines().pullMachine);
}

StateEvent* ParameterMachine::finish(const WaypointInput*)
{
    if (confirmed) {
        // Stops first, so the machine is already idle, as PARAMETER_START requires, when the show
        // operations are unlocked.
        cancel(nullptr);
        if (OrvDevice* mixer = device->getDevice())
            mixer->unlockShowOperations();
    }
    return nullptr;
}

StateEvent* ParameterMachine::showCorrupt(const WaypointInput*)
{
    if (confirmed) {
        cancel(nullptr);
        device->alerts().disconnectAlert(QStringLiteral(
            "An error occurred during the last Show parameter change which has corrupted the local Show file.  "
            "Please reconnect and resync."));
    }
    return nullptr;
}

// Also the common ending of finish and showCorrupt, which can pass null because the input is not
// read. pid, value and name stay, so the getters report the last change until the next reset.
StateEvent* ParameterMachine::cancel(const WaypointInput*)
{
    running = false;
    ownRequest = confirmed = false;
    return nullptr;
}
