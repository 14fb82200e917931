// The connect sequence: the state synchronisation and the comparison of the device's show with this computer's.

#include "ConnectMachine.h"
#include "ShowRecheck.h"
#include "DeviceAlerts.h"
#include "ConnectSupport.h"
#include "ConnectionTimings.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "MachineContext.h"
#include "CarilloMessager.h"
#include "Debugger.h"
#include "DeviceNames.h"
#include "DisconnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "GuiThreadCall.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "NetworkInfo.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "PostMachine.h"
#include "ProgressBarController.h"
#include "PullMachine.h"
#include "ShowLibraryLink.h"
#include "SkerryDeviceInfo.h"
#include "StateEvent.h"
#include "SubscribeMachine.h"
#include "TempFolder.h"
#include "TolvanUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>


using namespace ConnectSupport;

// ---- State and show synchronisation ---------------------------------------------------------

StateEvent* ConnectMachine::syncOk(const WaypointInput*)
{
    if (!device->session().changesLocked)
        return nullptr;
    device->session().changesLocked = false;
    device->sendEvent(device->machines().subscribeMachine->hitWaypoint(SUBSCRIBE_START, nullptr));
    if (device->identity().kind == DeviceKind::Speaker) {
        stop();
        return nullptr;
    }
    if (device->identity().model == TolvanEnums::CORVANE_MODEL_CALDER)
        return statusRequest(CARILLO_STATUS_TRANSPORT, "ENQUEUEing GET TRANSPORT STATE message...");
    return askShowInfo();
}

StateEvent* ConnectMachine::askShowInfo()
{
    showRechecks->firstAsked();
    return request(CarilloMessager::getShowInfoCarilloMessage(), "ENQUEUEing GET SHOW INFO message...");
}

void ConnectMachine::compareShows(const WaypointInput* record)
{
    const bool sameMixer = cookieMatchesDevice();
    if (sameMixer && archivedShowPending) {
        const bool* flags = device->session().lockLevelFlags;
        if (flags[0] || flags[1] || flags[2] || flags[3]) {
            device->sendEvent(showRechecks->ask(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                                      QString()));
            return;
        }
        archivedShowPending = false;
        ProgressBarController::singleton()->post(
            [](ProgressBarController* progress) { progress->setDescription(QStringLiteral("Posting archived show...")); });
        ShowLibraryLink::pushCurrentShow(device->getDevice());
        return;
    }
    if (!sameMixer)
        archivedShowPending = false;

    const ShowInfo* info = inputAs<ShowInfo>(record);
    const quint32 deviceCrc = info ? info->deviceCrc : 0;
    const quint32 hostCrc = info ? info->hostCrc : 0;
    if (deviceCrc == hostCrc) {
        device->report(MachineReport::LoadCurrentShow);
        stop();
        return;
    }

    GenericDialogController::singleton()->hide(true);
    OrvDevice* mixer = device->getDevice();
    const int previous = mixer && mixer->currentShowSummary().present ? int(mixer->getPreviousModel()) : 0;
    deviceShowKnown = ShowLibraryLink::showExists(deviceCrc);
    if (deviceShowKnown)
        deviceShowCrc = deviceCrc;
    if (previous != int(device->identity().model) || TolvanUtils::isRunningOnPhone())
        useDeviceShow();
    else
        showInformationDialog();
}

void ConnectMachine::showInformationDialog()
{
    const QString model = mixerModelName();
    const QString host = appHostDeviceName();
    const QString text = QStringLiteral("The %1 is running a different Show than this %2.  The two must be "
                                        "synchronized, which can take up to 2 seconds per Snapshot and 30 seconds "
                                        "per Image.  Which Show would you like to use?")
                             .arg(model, host);
    QPointer<ConnectMachine> self(this);
    GenericDialogController::singleton()->post([self, text, model, host](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(self.data());
        dialog->setTitleText(QStringLiteral("Show Synchronization"));
        dialog->setMessageText(text);
        dialog->setButtonCount(3);
        dialog->setButtonsText({ model, host, QStringLiteral("Go Offline") });
        if (self)
            QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, self.data(),
                             &ConnectMachine::show3ButtonPressed);
        dialog->show();
    });
}

void ConnectMachine::useDeviceShow()
{
    const bool* flags = device->session().lockLevelFlags;
    if (device->session().showChanged) {
        device->alerts().collisionAlert(
            QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
        device->sendEvent(showRechecks->ask(CarilloMessager::getShowInfoCarilloMessage(), QString()));
    } else if (flags[1] || flags[2] || flags[3]) {
        device->sendEvent(
            showRechecks->ask(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS), QString()));
    } else if (!deviceShowKnown) {
        device->sendEvent(device->machines().pullMachine->hitWaypoint(PULL_START, nullptr));
    } else {
        ShowLibraryLink::loadShowWithCrc(deviceShowCrc, device->getDevice());
        stop();
    }
}

void ConnectMachine::useHostShow()
{
    const bool* flags = device->session().lockLevelFlags;
    if (device->session().showChanged) {
        device->alerts().collisionAlert(
            QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
        device->sendEvent(showRechecks->ask(CarilloMessager::getShowInfoCarilloMessage(), QString()));
    } else if (flags[0] || flags[1] || flags[2] || flags[3]) {
        device->sendEvent(
            showRechecks->ask(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS), QString()));
    } else {
        ShowLibraryLink::pushCurrentShow(device->getDevice());
    }
}

void ConnectMachine::cancelShowAlert()
{
    goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    OrvDevice* mixer = device->getDevice();
    const OrvDevice::ShowSummary show = mixer ? mixer->currentShowSummary() : OrvDevice::ShowSummary();
    if (show.present && show.model != int(device->identity().model))
        ShowLibraryLink::loadCurrentShow(mixer);
}

void ConnectMachine::show3ButtonPressed(int button)
{
    switch (button) {
    case 1:
        useDeviceShow();
        break;
    case 2:
        useHostShow();
        break;
    case 3:
        cancelShowAlert();
        break;
    default:
        break;
    }
    GenericDialogController::singleton()->hide(false);
}

void ConnectMachine::show2ButtonPressed(int button)
{
    if (button == 1)
        useDeviceShow();
    else if (button == 2)
        cancelShowAlert();
    GenericDialogController::singleton()->hide(false);
}

void ConnectMachine::waitForShowChange(const WaypointInput* record)
{
    Q_UNUSED(record)
    if (OrvDevice* mixer = device->getDevice()) {
        if (!mixer->isAllShowOperationsLocked())
            mixer->lockAllShowOperations();
    }
    awaitingShowChange = true;
    device->alerts().collisionAlert(
        QStringLiteral("Another user is already changing the mixer's Show.  %1 will recheck the Show when the "
                       "change in progress is finished.")
            .arg(applicationName()));
}

StateEvent* ConnectMachine::unlocked(const WaypointInput*)
{
    if (!awaitingShowChange)
        return nullptr;
    awaitingShowChange = false;
    device->session().resetLocking();
    if (OrvDevice* mixer = device->getDevice())
        mixer->unlockShowOperations();
    GenericDialogController::singleton()->hide(true);
    device->session().showChanged = true;
    // The wait for another user's change is over: asked at once, never held,
    // so the UNLOCK handler sees the answer and skips its own level handling.
    return showRechecks->ask(CarilloMessager::getShowInfoCarilloMessage(), QStringLiteral("ENQUEUEing GET SHOW INFO message..."),
                   false);
}

