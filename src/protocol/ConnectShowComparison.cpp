// The connect sequence: the comparison of the device's show with this computer's.

#include "ConnectShowComparison.h"
#include "ConnectSequence.h"
#include "ConnectSupport.h"
#include "DeviceAlerts.h"
#include "LogCategories.h"
#include "MachineContext.h"
#include "PullMachine.h"
#include "ShowRecheck.h"

#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "DeviceNames.h"
#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "ProgressBarController.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"
#include "TolvanUtils.h"

#include <QPointer>

using namespace ConnectSupport;

// The ShowRecheck is given the limit, a test for whether the sequence still runs and the call to
// make when the limit is reached. The test names this->sequence because the constructor's
// parameter of the same name hides the member and is not captured.
ConnectShowComparison::ConnectShowComparison(MachineContext* device, ConnectSequence& sequence, QObject* parent)
    : QObject(parent)
    , device(device)
    , sequence(sequence)
    , showRechecks(new ShowRecheck(
          device, maxRechecks, [this] { return this->sequence.isRunning(); }, [this] { giveUpRechecks(); }, this))
{
}

void ConnectShowComparison::reset()
{
    // archivedShowPending is left alone on purpose: it is set before an update and has to survive
    // into the sequence that follows, where compare() acts on it.
    deviceShowKnown = false;
    deviceShowCrc = 0;
    awaitingShowChange = false;
    showRechecks->reset();
}

void ConnectShowComparison::stopped()
{
    showRechecks->dropHeld();
}

StateEvent* ConnectShowComparison::askShowInfo()
{
    showRechecks->firstAsked();
    return request(CarilloShowRequests::getShowInfo(), "ENQUEUEing GET SHOW INFO message...");
}

void ConnectShowComparison::compare(const WaypointInput* record)
{
    const bool sameMixer = cookieMatchesDevice(*device);
    if (sameMixer && archivedShowPending) {
        const bool* flags = device->session().lockLevelFlags;
        // The pending flag stays set while a lock is held. Once the lock status comes back as
        // unlocked, the show information is asked again and this branch gets another try.
        if (flags[0] || flags[1] || flags[2] || flags[3]) {
            recheckLockStatus();
            return;
        }
        archivedShowPending = false;
        ProgressBarController::singleton()->post(
            [](ProgressBarController* progress) { progress->setDescription(QStringLiteral("Posting archived show...")); });
        // The sequence keeps running after the push, because CONNECT_PUSH_REFUSED and
        // CONNECT_PUSH_FAILED are acted on only while it runs.
        ShowLibraryLink::pushCurrentShow(device->getDevice());
        return;
    }
    // An archived show belongs to the mixer it was pulled from, so meeting another one drops the
    // plan to push it.
    if (!sameMixer)
        archivedShowPending = false;

    const ShowInfo* info = inputAs<ShowInfo>(record);
    // Without a record both checksums become 0 and count as equal, so the current show is loaded
    // and the sequence ends.
    const quint32 deviceCrc = info ? info->deviceCrc : 0;
    const quint32 hostCrc = info ? info->hostCrc : 0;
    if (deviceCrc == hostCrc) {
        device->report(MachineReport::LoadCurrentShow);
        sequence.stop();
        return;
    }

    GenericDialogController::singleton()->hide(true);
    OrvDevice* mixer = device->getDevice();
    // No mixer or no current show gives 0. With a previous model of 5, a device of model 9 has its
    // show taken without a question, while a device of model 5 brings up the dialog, except on a
    // phone.
    const int previous = mixer && mixer->currentShowSummary().present ? int(mixer->getPreviousModel()) : 0;
    deviceShowKnown = ShowLibraryLink::showExists(deviceCrc);
    // The checksum is stored only for a show found in the library, so deviceShowCrc means
    // something only while deviceShowKnown is true.
    if (deviceShowKnown)
        deviceShowCrc = deviceCrc;
    if (previous != int(device->identity().model) || TolvanUtils::isRunningOnPhone())
        useDeviceShow();
    else
        showInformationDialog();
}

void ConnectShowComparison::showInformationDialog()
{
    const QString model = device->deviceModelName();
    const QString host = appHostDeviceName();
    const QString text = QStringLiteral("The %1 is running a different Show than this %2.  The two must be "
                                        "synchronized, which can take up to 2 seconds per Snapshot and 30 seconds "
                                        "per Image.  Which Show would you like to use?")
                             .arg(model, host);
    // The posted function runs later on the GUI thread. It therefore carries the texts by value
    // and the objects as QPointers, which become null if their object is deleted.
    QPointer<ConnectShowComparison> self(this);
    QPointer<QObject> owner(sequence.dialogOwner());
    GenericDialogController::singleton()->post([self, owner, text, model, host](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(owner.data());
        dialog->setTitleText(QStringLiteral("Show Synchronization"));
        dialog->setMessageText(text);
        dialog->setChoices(self, {
            { model, [self] { self->show3ButtonPressed(ShowAnswer::DeviceShow); } },
            { host, [self] { self->show3ButtonPressed(ShowAnswer::HostShow); } },
            { QStringLiteral("Go Offline"), [self] { self->show3ButtonPressed(ShowAnswer::GoOffline); } },
        });
        dialog->show();
    });
}

void ConnectShowComparison::useDeviceShow()
{
    // Flag 0 is not tested here, unlike in useHostShow(): with only flag 0 set, the device's show
    // can still be taken, but this computer's show cannot be pushed.
    const bool* flags = device->session().lockLevelFlags;
    if (device->session().showChanged) {
        device->alerts().collisionAlert(
            QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
        device->sendEvent(showRechecks->ask(CarilloShowRequests::getShowInfo(), QString()));
    } else if (flags[1] || flags[2] || flags[3]) {
        recheckLockStatus();
    } else if (!deviceShowKnown) {
        // The sequence is not stopped for a pull, as it is below when the library already has the
        // show.
        device->sendEvent(device->machines().pullMachine->hitWaypoint(PULL_START, nullptr));
    } else {
        ShowLibraryLink::loadShowWithCrc(deviceShowCrc, device->getDevice());
        sequence.stop();
    }
}

void ConnectShowComparison::useHostShow()
{
    const bool* flags = device->session().lockLevelFlags;
    if (device->session().showChanged) {
        device->alerts().collisionAlert(
            QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
        device->sendEvent(showRechecks->ask(CarilloShowRequests::getShowInfo(), QString()));
    } else if (flags[0] || flags[1] || flags[2] || flags[3]) {
        recheckLockStatus();
    } else {
        ShowLibraryLink::pushCurrentShow(device->getDevice());
    }
}

void ConnectShowComparison::cancelShowAlert()
{
    // The connection is given up first. After that, a present show made for another model is
    // loaded again, for example one of model 9 when the device is model 5.
    sequence.goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    OrvDevice* mixer = device->getDevice();
    const OrvDevice::ShowSummary show = mixer ? mixer->currentShowSummary() : OrvDevice::ShowSummary();
    if (show.present && show.model != int(device->identity().model))
        ShowLibraryLink::loadCurrentShow(mixer);
}

void ConnectShowComparison::show3ButtonPressed(ShowAnswer answer)
{
    switch (answer) {
    case ShowAnswer::DeviceShow:
        useDeviceShow();
        break;
    case ShowAnswer::HostShow:
        useHostShow();
        break;
    case ShowAnswer::GoOffline:
        cancelShowAlert();
        break;
    }
    GenericDialogController::singleton()->hide(false);
}

void ConnectShowComparison::show2ButtonPressed(ShowAnswer answer)
{
    if (answer == ShowAnswer::DeviceShow)
        useDeviceShow();
    else if (answer == ShowAnswer::GoOffline)
        cancelShowAlert();
    GenericDialogController::singleton()->hide(false);
}

void ConnectShowComparison::waitForShowChange()
{
    if (OrvDevice* mixer = device->getDevice()) {
        if (!mixer->isAllShowOperationsLocked())
            mixer->lockAllShowOperations();
    }
    // Set even without a mixer object, since unlocked() asks for the show again only when it finds
    // this flag.
    awaitingShowChange = true;
    // Taken down by the sequence when the change is over (unlocked()).
    device->alerts().collisionAlert(
        QStringLiteral("Another user is already changing the mixer's Show.  %1 will recheck the Show when the "
                       "change in progress is finished.")
            .arg(applicationName()),
        sequence.dialogOwner());
}

StateEvent* ConnectShowComparison::unlocked()
{
    if (!awaitingShowChange)
        return nullptr;
    awaitingShowChange = false;
    device->session().resetLocking();
    if (OrvDevice* mixer = device->getDevice())
        mixer->unlockShowOperations();
    // The wait's notice, not whatever else is shown.
    GenericDialogController::singleton()->withdraw(sequence.dialogOwner());
    // While this is set, useDeviceShow() and useHostShow() ask for the show information again
    // instead of acting on the answer.
    device->session().showChanged = true;
    // The wait for another user's change is over: asked at once, never held,
    // so the UNLOCK handler sees the answer and skips its own level handling.
    return showRechecks->ask(CarilloShowRequests::getShowInfo(), QStringLiteral("ENQUEUEing GET SHOW INFO message..."),
                   false);
}

// ---- Spaced and bounded rechecks ---------------------------------------------------------

StateEvent* ConnectShowComparison::askLockStatus()
{
    return showRechecks->ask(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_LOCK_STATUS),
                   QStringLiteral("ENQUEUEing GET LOCK STATUS message..."));
}

void ConnectShowComparison::recheckLockStatus()
{
    // Sends the request itself, for callers with no return path to the outgoing queue, such as
    // compare() and the dialog's answers.
    device->sendEvent(
        showRechecks->ask(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_LOCK_STATUS), QString()));
}

StateEvent* ConnectShowComparison::lockStatus(const WaypointInput* input)
{
    const LockStatus* status = inputAs<LockStatus>(input);
    // A missing status is treated like level 0. Any other level, 2 for example, starts the wait:
    // null is returned and the step stays at CONNECT_LOCK_STATUS, from which CONNECT_UNLOCKED is
    // accepted.
    if (!status || status->level == 0)
        return showRechecks->ask(CarilloShowRequests::getShowInfo(), QStringLiteral("ENQUEUEing GET SHOW INFO message..."));
    waitForShowChange();
    return nullptr;
}

void ConnectShowComparison::giveUpRechecks()
{
    // Without a limit, a device that keeps reporting no show information and an unlocked show
    // would be asked the same two questions in turn forever. The limit is 20, and the sequence has
    // stopped before the notice is raised.
    qCWarning(lcProtocol, "The device's show did not settle after %d checks; going offline", maxRechecks);
    sequence.goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    device->alerts().disconnectAlert(
        QStringLiteral("The %1 did not settle its Show after %2 checks.  Please reconnect and resync.")
            .arg(device->deviceModelName())
            .arg(maxRechecks));
}
