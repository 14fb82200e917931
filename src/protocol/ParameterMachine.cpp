#include "ParameterMachine.h"
#include "DeviceAlerts.h"

#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

ParameterMachine::ParameterMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void ParameterMachine::reset(const WaypointInput* input)
{
    running = true;
    step = 0;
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

StateEvent* ParameterMachine::hitWaypoint(parameter_waypoint waypoint, const WaypointInput* input)
{
    OrvDevice* mixer = device->getDevice();
    if (!running) {
        if (waypoint == PARAMETER_START) {
            reset(input);
            ownRequest = true;
            const quint32 time = inputAs<ShowValueEdit>(input) ? inputAs<ShowValueEdit>(input)->timestamp : 0u;
            device->sendEvent(new StateEvent(CarilloShowRequests::setShowAtTime(time),
                                             QStringLiteral("ENQUEUEing SET SHOW message...")));
        } else if (waypoint == PARAMETER_DEVICE_CHANGE) {
            // Another controller's change, already reported to the mixer object.
            reset(input);
            step = 6;
            confirmed = true;
            device->sendEvent(showCrcQuestion());
        }
        return nullptr;
    }

    switch (waypoint) {
    case PARAMETER_NACK:
        if (!ownRequest)
            return nullptr;
        ownRequest = false;
        running = false;
        if (mixer)
            mixer->unlockShowOperations();
        device->alerts().collisionAlert(QString::fromLatin1(ShowEditSupport::collisionText()));
        return nullptr;
    case PARAMETER_SET_SHOW_ACKED:
        if (step != 0)
            return nullptr;
        step = 2;
        if (ownRequest) {
            ownRequest = false;
            confirmed = true;
        }
        return nullptr;
    case PARAMETER_LOCKED: {
        if (step != 2)
            return nullptr;
        step = 3;
        if (!confirmed)
            return nullptr;
        if (pid != 0)
            return new StateEvent(CarilloParameterRequests::singleSet(ORV_TARGET_SHOW, 0, quint32(pid), value),
                                  QStringLiteral("ENQUEUEing SET SHOW PARAMETER message..."));
        OrvDeviceParameterModel* parameters = mixer ? mixer->parameterModel() : nullptr;
        if (!parameters)
            return nullptr;
        return new StateEvent(CarilloParameterRequests::singleStringSet(
                                  ORV_TARGET_SHOW, quint32(parameters->showNameId()), name),
                              QStringLiteral("ENQUEUEing SET SHOW NAME:  '%1' message...").arg(name));
    }
    case PARAMETER_SET_ACKED:
    case PARAMETER_STRING_ACKED:
        if (step != 3)
            return nullptr;
        step = waypoint == PARAMETER_SET_ACKED ? 4 : 5;
        return confirmed ? showCrcQuestion() : nullptr;
    case PARAMETER_CRC_RECEIVED: {
        if (step != 4 && step != 5 && step != 6)
            return nullptr;
        step = 7;
        if (!confirmed)
            return nullptr;
        const quint32 time = device->session().lockTimestamp;
        if (pid != 0) {
            const quint32 id = quint32(pid);
            const QVariant v = QVariant(uint(value));
            ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteSetShowParameter(mixer, id, v, time); });
        } else {
            const QString text = name;
            ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteSetShowName(mixer, text, time); });
        }
        // Read after the change: the show's checksum now includes it.
        return ShowEditSupport::compareShowCrc(mixer, crcOf(input));
    }
    case PARAMETER_SHOW_OK_ACKED:
        if (step == 7)
            step = 8;
        return nullptr;
    case PARAMETER_UNLOCKED:
        if (step != 8 && step != 6)
            return nullptr;
        step = 9;
        if (confirmed) {
            StateEvent::drop(hitWaypoint(PARAMETER_CANCEL, nullptr));
            if (mixer)
                mixer->unlockShowOperations();
        }
        return nullptr;
    case PARAMETER_DISCONNECTED:
        if (step != 7)
            return nullptr;
        step = 10;
        if (confirmed) {
            StateEvent::drop(hitWaypoint(PARAMETER_CANCEL, nullptr));
            device->alerts().disconnectAlert(QStringLiteral(
                "An error occurred during the last Show parameter change which has corrupted the local Show file.  "
                "Please reconnect and resync."));
        }
        return nullptr;
    case PARAMETER_CANCEL:
        running = false;
        ownRequest = confirmed = false;
        return nullptr;
    default:
        return nullptr;
    }
}
