#include "WhiteMachine.h"
#include "LogCategories.h"

#include "BlackMachine.h"
#include "MachineContext.h"
#include "CarilloSystemRequests.h"
#include "OrvDeviceInfo.h"
#include "StateEvent.h"
#include "TolvanUtils.h"
#include "UpdateTimings.h"

#include <QCoreApplication>

WhiteMachine::WhiteMachine(MachineContext* device, QObject* parent)
    : FirmwareUpdateMachine(UpdateFlow::Updater, device, parent)
{
}

WhiteMachine::~WhiteMachine() = default;

StateEvent* WhiteMachine::hitWaypoint(int waypoint, const WaypointInput* input)
{
    if (!running) {
        if (waypoint == WHITE_WAYPOINT_START) {
            running = true;
            step = WHITE_WAYPOINT_START;
        }
        return nullptr;
    }

    switch (waypoint) {
    case WHITE_WAYPOINT_START:
        return nullptr;

    case WHITE_WAYPOINT_SOFT_INFO:
        if (step == WHITE_WAYPOINT_START) {
            step = WHITE_WAYPOINT_SOFT_INFO;
            return request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_BOOT_CODE),
                           "ENQUEUEing GET BOOT CODE message...");
        }
        mixerReturned();
        return nullptr;

    case WHITE_WAYPOINT_BOOT_CODE: {
        if (step != WHITE_WAYPOINT_SOFT_INFO)
            return nullptr;
        step = WHITE_WAYPOINT_BOOT_CODE;
        const quint32 code = inputAs<BootCode>(input) ? inputAs<BootCode>(input)->code : 0u;
        auto* black = qobject_cast<BlackMachine*>(device->machines().blackMachine);
        const bool fullUpdateStarted = black && black->isFullUpdateStarted();
        if (black)
            black->clearFullUpdateStarted();
        if (code == CARILLO_BOOT_CODE_UPDATE && fullUpdateStarted)
            return request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message...");
        showConfirmation(false);
        return nullptr;
    }

    case WHITE_WAYPOINT_UPDATE_BEGUN:
        if (step != WHITE_WAYPOINT_BOOT_CODE)
            return nullptr;
        step = WHITE_WAYPOINT_UPDATE_BEGUN;
        return postNextFile(true);

    case WHITE_WAYPOINT_FILE_OPENED:
        if (step != WHITE_WAYPOINT_UPDATE_BEGUN && step != WHITE_WAYPOINT_PROCESS_SUCCESS)
            return nullptr;
        step = WHITE_WAYPOINT_FILE_OPENED;
        progressText(fileStepText(QStringLiteral("Posting file %1 of %2...")));
        return nullptr;

    case WHITE_WAYPOINT_FILE_SENT:
        if (step != WHITE_WAYPOINT_FILE_OPENED)
            return nullptr;
        step = WHITE_WAYPOINT_FILE_SENT;
        progressText(fileStepText(QStringLiteral("Computing CRC for file %1 of %2...")));
        return nullptr;

    case WHITE_WAYPOINT_FILE_CLOSED:
        if (step != WHITE_WAYPOINT_FILE_SENT)
            return nullptr;
        step = WHITE_WAYPOINT_FILE_CLOSED;
        progressText(fileStepText(QStringLiteral("Processing file %1 of %2...")));
        return nullptr;

    case WHITE_WAYPOINT_PROCESS_SUCCESS:
        if (step != WHITE_WAYPOINT_FILE_CLOSED)
            return nullptr;
        step = WHITE_WAYPOINT_PROCESS_SUCCESS;
        if (!files.isEmpty())
            return postNextFile(false);
        return finalReboot();

    case WHITE_WAYPOINT_PROCESS_FAILURE:
        if (step != WHITE_WAYPOINT_FILE_CLOSED)
            return nullptr;
        step = WHITE_WAYPOINT_PROCESS_FAILURE;
        failInstall();
        return nullptr;

    case WHITE_WAYPOINT_REBOOTED:
        if (step == WHITE_WAYPOINT_PROCESS_SUCCESS)
            step = WHITE_WAYPOINT_REBOOTED;
        return nullptr;

    case WHITE_WAYPOINT_CANCELLED:
        if (step == WHITE_WAYPOINT_SOFT_INFO)
            running = false;
        return nullptr;

    case WHITE_WAYPOINT_TIMER:
    case WHITE_WAYPOINT_ABORT:
        step = waypoint;
        running = false;
        endUpdate();
        return nullptr;

    default:
        endUpdate();
        return nullptr;
    }
}

StateEvent* WhiteMachine::finalReboot()
{
    const UpdateTimings& t = UpdateTimings::current();
    return rebootInto(OrvDeviceInfo::singleton()->mainAppId(model()), t.finalRebootMs, t.finalTimerMs,
                      "ENQUEUEing REBOOT (2) message...");
}

void WhiteMachine::showConfirmation(bool wifiWarning)
{
    if (!wifiWarning && TolvanUtils::isRunningOnPhone()) {
        ask(QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Please use a tablet "
                           "or desktop computer to perform a firmware update.")
                .arg(device->deviceModelName(), QCoreApplication::applicationName()),
            { QStringLiteral("Reboot"), QStringLiteral("Go Offline") },
            [this](int button) { kickButtonPressed(button); });
        return;
    }
    ask(wifiWarning ? wifiWarningText() : confirmationText(),
        { QStringLiteral("Yes, Update"), QStringLiteral("No, Reboot"), QStringLiteral("No, Go Offline") },
        [this](int button) { mixerUpdateButtonPressed(button); });
}

void WhiteMachine::reboot()
{
    device->enqueueMessage(
        CarilloSystemRequests::reboot(quint32(OrvDeviceInfo::singleton()->mainAppId(model()))));
}

void WhiteMachine::mixerUpdateButtonPressed(int button)
{
    switch (button) {
    case 1:
        if (wifiWarningShown) {
            wifiWarningShown = false;
            performUpdate();
        } else if (isWifiModel(device->identity().model)) {
            wifiWarningShown = true;
            showConfirmation(true);
        } else {
            performUpdate();
        }
        return;
    case 2:
        wifiWarningShown = false;
        running = false;
        reboot();
        break;
    case 3:
        wifiWarningShown = false;
        running = false;
        goOffline();
        break;
    default:
        wifiWarningShown = false;
        break;
    }
    hideDialog();
}

void WhiteMachine::kickButtonPressed(int button)
{
    if (button == 1) {
        running = false;
        reboot();
    } else if (button == 2) {
        running = false;
        goOffline();
    }
    hideDialog();
}

void WhiteMachine::performUpdate()
{
    showUpdateProgress(QStringLiteral("Beginning full firmware update..."));
    device->enqueueMessage(CarilloSystemRequests::beginUpdate());
}
