/*
 * Carries out the steps that both firmware update flows share, from asking the user to rebooting
 * the mixer and reporting the end. A step that can lead to a request returns it for the caller to
 * send, or null when there is nothing to send. Dialog and progress changes are posted as lambdas
 * holding copies of their texts, since they may run after the step has returned. An update ends
 * through mixerReturned, endUpdate or failUpdate, and running is cleared on each of these paths.
 */
#include "FirmwareUpdateMachine.h"
#include "DeviceAlerts.h"
#include "LogCategories.h"

#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "DeviceNames.h"
#include "GenericDialogController.h"
#include "MixerModelTable.h"
#include "ProgressBarController.h"
#include "StateEvent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

FirmwareUpdateMachine::FirmwareUpdateMachine(Kind kind, MachineContext* device, QObject* parent)
    : UpdateFlow(kind, device, parent)
{
}

FirmwareUpdateMachine::~FirmwareUpdateMachine() = default;

// The text is copied as Latin-1, so it need not outlive the call, but it must not hold characters
// outside that set.
StateEvent* FirmwareUpdateMachine::request(CarilloMessage* message, const char* text)
{
    return new StateEvent(message, QString::fromLatin1(text));
}

bool FirmwareUpdateMachine::isWifiModel(int model)
{
    return mixerModel(model).hasWifi;
}

TolvanEnums::CORVANE_model FirmwareUpdateMachine::model() const
{
    return TolvanEnums::CORVANE_model(device->identity().model);
}

QString FirmwareUpdateMachine::confirmationText() const
{
    return QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Updating may "
                          "require up to 15 minutes to complete.\n\nPlease disconnect or power down any "
                          "loudspeakers before updating.\n\nContinue?")
        .arg(device->deviceModelName(), QCoreApplication::applicationName());
}

QString FirmwareUpdateMachine::wifiWarningText() const
{
    return QStringLiteral("This update will restart your %1.  This may cause your %2 to become disconnected from "
                          "the current WiFi network, in which case you will need to reconnect in order for the "
                          "update to continue.\n\nProceed?")
        .arg(device->deviceModelName(), appHostDeviceName());
}

QString FirmwareUpdateMachine::fileStepText(const QString& format) const
{
    // Counts the files that have left the list: with fileCount 5 and 3 still listed, the text
    // names file 2 of 5. The first arg fills %1 and the second %2, so format needs both markers in
    // that meaning.
    return format.arg(int(fileCount) - files.size()).arg(int(fileCount));
}

void FirmwareUpdateMachine::ask(const QString& text, const QVector<GenericDialogController::Choice>& choices)
{
    GenericDialogController::singleton()->ask(this, QStringLiteral("Device Firmware Update"), text, choices);
}

void FirmwareUpdateMachine::hideDialog()
{
    // An ordinary hide; endUpdate passes true instead to take the dialog down at once.
    GenericDialogController::singleton()->post([](GenericDialogController* d) { d->hide(false); });
}

void FirmwareUpdateMachine::showUpdateProgress(const QString& firstStep)
{
    const QString text = QStringLiteral("Tessara is updating the firmware on your %1 mixer console.\n\nThis process "
                                        "may take up to 15 minutes to complete.\n\nPlease do not exit the app, "
                                        "power cycle the mixer, or otherwise interrupt the upgrade.")
                             .arg(device->deviceModelName());
    // The posted call can run after this flow is deleted; the QPointer then reads as null, where a
    // plain this would dangle.
    QPointer<FirmwareUpdateMachine> self(this);
    GenericDialogController::singleton()->post([self, text, firstStep](GenericDialogController* d) {
        d->reset(false);
        d->setTitleText(QStringLiteral("Firmware Update In Progress"));
        d->setMessageText(text);
        d->setChoices(self, { { QStringLiteral("Abort"), [self] { self->abortUpdate(); } } });
        d->setShowProgressBar(true);
        // After the reset, which also clears the shared progress.
        ProgressBarController::singleton()->setDescription(firstStep);
        d->show();
    });
    device->report(MachineReport::BeginUpdate);
}

void FirmwareUpdateMachine::progressText(const QString& text, bool resetValue)
{
    // The bar drops to zero before the new text is set, so a step does not start with the progress
    // of the one before it. Passing resetValue false changes only the text.
    ProgressBarController::singleton()->post([text, resetValue](ProgressBarController* progress) {
        if (resetValue)
            progress->setProgress(0.0);
        progress->setDescription(text);
    });
}

StateEvent* FirmwareUpdateMachine::postNextFile(bool first)
{
    if (device->transfers().postNextFileFrom(&files))
        return nullptr;
    // Only the first post may find the list empty without harm. With first unset, an empty list
    // that gets here falls through to the failure below, so later callers have to check that files
    // remain.
    if (first && files.isEmpty()) {
        // Nothing to post at all.
        running = false;
        endUpdate();
        return nullptr;
    }
    // A listed image the program does not carry: nothing more is posted.
    failUpdate(QStringLiteral("The firmware files for the %1 are missing from this %2 app.  The update was "
                              "stopped.")
                   .arg(device->deviceModelName(), QCoreApplication::applicationName()));
    return nullptr;
}

StateEvent* FirmwareUpdateMachine::rebootInto(int appId, int deadMs, int timerMs, const char* logText)
{
    // Playing dead and the deadline are set up before the request is returned, so both are in
    // force by the time the caller sends it and the link drops.
    device->playDeadForMSeconds(uint(deadMs));
    // Off a wire the reboot can cost the mixer its network, as wifiWarningText tells the user, so
    // the wait for its return is limited to timerMs.
    if (!device->isWired())
        device->alerts().startUpdateDeadline(timerMs);
    return request(CarilloSystemRequests::reboot(quint32(appId)), logText);
}

void FirmwareUpdateMachine::mixerReturned()
{
    running = false;
    ConnectMachine* connect = device->machines().connectMachine;
    // While either archive is pending, the deadline keeps running, the dialog stays up and
    // EndUpdate is not reported, although running is already false.
    if (!connect->firmware().archivedStatePending && !connect->showComparison().archivedShowPending) {
        device->alerts().stopUpdateDeadline();
        hideDialog();
        device->report(MachineReport::EndUpdate);
    }
}

// Leaves running alone: each caller in these flow steps clears it first.
void FirmwareUpdateMachine::endUpdate()
{
    device->alerts().stopUpdateDeadline();
    GenericDialogController::singleton()->post([](GenericDialogController* d) { d->hide(true); });
    device->report(MachineReport::EndUpdate);
}

void FirmwareUpdateMachine::failUpdate(const QString& text)
{
    qCWarning(lcFirmware, "%s", qPrintable(text));
    running = false;
    // Its hide is posted before the notice below, and the order matters: a hide arriving last
    // would take the notice away unread.
    endUpdate();
    goOffline();
    GenericDialogController::singleton()->post([text](GenericDialogController* d) {
        // The update's own dialog went with endUpdate(); a notice shown
        // meanwhile stays, this one after it.
        d->reset(false);
        d->setTitleText(QStringLiteral("Device Firmware Update"));
        d->setMessageText(text);
        // The dialog itself is the context here, not this flow, so "Dismiss" does not depend on
        // the flow still existing.
        d->setChoices(d, { { QStringLiteral("Dismiss"), [d] { d->hide(false); }, GenericDialogController::AcknowledgeRole } });
        d->show();
    });
}

void FirmwareUpdateMachine::failInstall()
{
    failUpdate(QStringLiteral("The %1 could not install the firmware update.  Please reconnect to try again.")
                   .arg(device->deviceModelName()));
}

void FirmwareUpdateMachine::goOffline()
{
    device->report(MachineReport::GoOffline);
    device->enqueueMessage(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_USER_REQUEST));
}

StateEvent* FirmwareUpdateMachine::returned(const WaypointInput*)
{
    mixerReturned();
    return nullptr;
}

StateEvent* FirmwareUpdateMachine::filePosting(const WaypointInput*)
{
    // The default reset applies, so the bar starts from zero for each file.
    progressText(fileStepText(QStringLiteral("Posting file %1 of %2...")));
    return nullptr;
}

StateEvent* FirmwareUpdateMachine::fileChecking(const WaypointInput*)
{
    progressText(fileStepText(QStringLiteral("Computing CRC for file %1 of %2...")));
    return nullptr;
}

StateEvent* FirmwareUpdateMachine::installFailed(const WaypointInput*)
{
    failInstall();
    return nullptr;
}

StateEvent* FirmwareUpdateMachine::stopped(const WaypointInput*)
{
    running = false;
    endUpdate();
    return nullptr;
}

// Unlike failUpdate, this leaves the connection up and shows no notice.
void FirmwareUpdateMachine::abortUpdate()
{
    running = false;
    endUpdate();
}
