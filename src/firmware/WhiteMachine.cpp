#include "WhiteMachine.h"
#include "LogCategories.h"

#include "BlackMachine.h"
#include "CarilloDevice.h"
#include "CarilloMessager.h"
#include "ConnectMachine.h"
#include "DeviceNames.h"
#include "GenericDialogController.h"
#include "OrvDeviceInfo.h"
#include "ProgressBarController.h"
#include "StateEvent.h"
#include "TolvanUtils.h"
#include "UpdateTimings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

StateEvent* request(CarilloMessage* message, const char* text)
{
    return new StateEvent(message, QString::fromLatin1(text));
}

bool isWifiModel(int model)
{
    return model == TolvanEnums::CORVANE_MODEL_ELSTOW || model == TolvanEnums::CORVANE_MODEL_FENWICK;
}

} // namespace

WhiteMachine::WhiteMachine(CarilloDevice* device, QObject* parent)
    : UpdateFlow(UpdateFlow::Updater, device, parent)
{
}

WhiteMachine::~WhiteMachine() = default;

StateEvent* WhiteMachine::hitWaypoint(int waypoint, QHash<QString, QVariant>* input)
{
    if (!running) {
        if (waypoint == WHITE_WAYPOINT_START) {
            running = true;
            step = WHITE_WAYPOINT_START;
        }
        return nullptr;
    }
    ConnectMachine* connect = device->connectMachine;

    switch (waypoint) {
    case WHITE_WAYPOINT_START:
        return nullptr;

    case WHITE_WAYPOINT_SOFT_INFO:
        if (step == WHITE_WAYPOINT_START) {
            step = WHITE_WAYPOINT_SOFT_INFO;
            return request(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_BOOT_CODE),
                           "ENQUEUEing GET BOOT CODE message...");
        }
        running = false;
        if (!connect->archivedStatePending && !connect->archivedShowPending) {
            device->updateTimer->stop();
            GenericDialogController::singleton()->post([](GenericDialogController* d) { d->hide(false); });
            emit device->end_update();
        }
        return nullptr;

    case WHITE_WAYPOINT_BOOT_CODE: {
        if (step != WHITE_WAYPOINT_SOFT_INFO)
            return nullptr;
        step = WHITE_WAYPOINT_BOOT_CODE;
        const quint32 code = input ? input->value(QStringLiteral("code32")).toUInt() : 0u;
        auto* black = qobject_cast<BlackMachine*>(device->blackMachine);
        const bool fullUpdateStarted = black && black->isFullUpdateStarted();
        if (black)
            black->clearFullUpdateStarted();
        if (code == CARILLO_BOOT_CODE_UPDATE && fullUpdateStarted)
            return request(CarilloMessager::beginUpdateCarilloMessage(), "ENQUEUEing BEGIN UPDATE message...");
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
        progressText(QString::asprintf("Posting file %d of %d...", int(fileCount) - files.size(), int(fileCount)));
        return nullptr;

    case WHITE_WAYPOINT_FILE_SENT:
        if (step != WHITE_WAYPOINT_FILE_OPENED)
            return nullptr;
        step = WHITE_WAYPOINT_FILE_SENT;
        progressText(QString::asprintf("Computing CRC for file %d of %d...", int(fileCount) - files.size(),
                                       int(fileCount)));
        return nullptr;

    case WHITE_WAYPOINT_FILE_CLOSED:
        if (step != WHITE_WAYPOINT_FILE_SENT)
            return nullptr;
        step = WHITE_WAYPOINT_FILE_CLOSED;
        progressText(QString::asprintf("Processing file %d of %d...", int(fileCount) - files.size(), int(fileCount)));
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
        failUpdate(QStringLiteral("The %1 could not install the firmware update.  Please reconnect to try again.")
                       .arg(device->deviceModelName()));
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
    device->playDeadForMSeconds(uint(t.finalRebootMs));
    if (!device->isWired())
        device->updateTimer->start(t.finalTimerMs);
    const auto model = TolvanEnums::CORVANE_model(device->get_model());
    return request(CarilloMessager::rebootCarilloMessage(quint32(OrvDeviceInfo::singleton()->mainAppId(model))),
                   "ENQUEUEing REBOOT (2) message...");
}

StateEvent* WhiteMachine::postNextFile(bool first)
{
    if (device->postNextFileFrom(&files))
        return nullptr;
    if (first && files.isEmpty()) {
        running = false;
        endUpdate();
        return nullptr;
    }
    failUpdate(QStringLiteral("The firmware files for the %1 are missing from this %2 app.  The update was "
                              "stopped.")
                   .arg(device->deviceModelName(), QCoreApplication::applicationName()));
    return nullptr;
}

void WhiteMachine::progressText(const QString& text)
{
    ProgressBarController::singleton()->post([text](ProgressBarController* progress) {
        progress->setProgress(0.0);
        progress->setDescription(text);
    });
}

void WhiteMachine::endUpdate()
{
    device->updateTimer->stop();
    GenericDialogController::singleton()->post([](GenericDialogController* d) { d->hide(true); });
    emit device->end_update();
}

void WhiteMachine::failUpdate(const QString& text)
{
    qCWarning(lcFirmware, "%s", qPrintable(text));
    running = false;
    endUpdate();
    // The mixer stays in its updater; a new connection starts over.
    goOffline();
    GenericDialogController::singleton()->post([text](GenericDialogController* d) {
        d->reset(true);
        d->setTitleText(QStringLiteral("Device Firmware Update"));
        d->setMessageText(text);
        d->setButtonCount(1);
        d->setButtonsText({ QStringLiteral("Dismiss") });
        QObject::connect(d, &GenericDialogController::didPressButtonAtIndex, d, [d](int) { d->hide(false); });
        d->show();
    });
}

void WhiteMachine::showConfirmation(bool wifiWarning)
{
    const QString model = device->deviceModelName();
    const QString app = QCoreApplication::applicationName();
    QString text;
    QStringList buttons;
    bool phone = false;
    if (wifiWarning) {
        text = QStringLiteral("This update will restart your %1.  This may cause your %2 to become disconnected from "
                              "the current WiFi network, in which case you will need to reconnect in order for the "
                              "update to continue.\n\nProceed?")
                   .arg(model, appHostDeviceName());
        buttons = QStringList { QStringLiteral("Yes, Update"), QStringLiteral("No, Reboot"), QStringLiteral("No, Go Offline") };
    } else if (TolvanUtils::isRunningOnPhone()) {
        phone = true;
        text = QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Please use a "
                              "tablet or desktop computer to perform a firmware update.")
                   .arg(model, app);
        buttons = QStringList { QStringLiteral("Reboot"), QStringLiteral("Go Offline") };
    } else {
        text = QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Updating may "
                              "require up to 15 minutes to complete.\n\nPlease disconnect or power down any "
                              "loudspeakers before updating.\n\nContinue?")
                   .arg(model, app);
        buttons = QStringList { QStringLiteral("Yes, Update"), QStringLiteral("No, Reboot"), QStringLiteral("No, Go Offline") };
    }
    QPointer<WhiteMachine> self(this);
    GenericDialogController::singleton()->post([self, text, buttons, phone](GenericDialogController* d) {
        d->reset(false);
        d->setTitleText(QStringLiteral("Device Firmware Update"));
        d->setMessageText(text);
        d->setButtonCount(buttons.size());
        d->setButtonsText(buttons);
        if (self) {
            if (phone)
                QObject::connect(d, &GenericDialogController::didPressButtonAtIndex, self.data(),
                                 &WhiteMachine::kickButtonPressed);
            else
                QObject::connect(d, &GenericDialogController::didPressButtonAtIndex, self.data(),
                                 &WhiteMachine::mixerUpdateButtonPressed);
        }
        d->show();
    });
}

void WhiteMachine::reboot()
{
    const auto model = TolvanEnums::CORVANE_model(device->get_model());
    device->enqueueMessage(
        CarilloMessager::rebootCarilloMessage(quint32(OrvDeviceInfo::singleton()->mainAppId(model))));
}

void WhiteMachine::goOffline()
{
    emit device->go_offline();
    device->enqueueMessage(CarilloMessager::disconnectCarilloMessage(CARILLO_DISCONNECT_USER_REQUEST));
}

void WhiteMachine::mixerUpdateButtonPressed(int button)
{
    switch (button) {
    case 1:
        if (wifiWarningShown) {
            wifiWarningShown = false;
            performUpdate();
        } else if (isWifiModel(device->get_model())) {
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
    GenericDialogController::singleton()->post([](GenericDialogController* d) { d->hide(false); });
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
    GenericDialogController::singleton()->post([](GenericDialogController* d) { d->hide(false); });
}

void WhiteMachine::performUpdate()
{
    const QString text = QStringLiteral("Tessara is updating the firmware on your %1 mixer console.\n\nThis process "
                                        "may take up to 15 minutes to complete.\n\nPlease do not exit the app, "
                                        "power cycle the mixer, or otherwise interrupt the upgrade.")
                             .arg(device->deviceModelName());
    QPointer<WhiteMachine> self(this);
    GenericDialogController::singleton()->post([self, text](GenericDialogController* d) {
        d->reset(false);
        d->setTitleText(QStringLiteral("Firmware Update In Progress"));
        d->setMessageText(text);
        d->addButton(QStringLiteral("Abort"));
        d->setShowProgressBar(true);
        ProgressBarController::singleton()->setDescription(QStringLiteral("Beginning full firmware update..."));
        if (self)
            QObject::connect(d, &GenericDialogController::didPressButtonAtIndex, self.data(),
                             &WhiteMachine::abortUpdate);
        d->show();
    });
    emit device->begin_update();
    device->enqueueMessage(CarilloMessager::beginUpdateCarilloMessage());
}

void WhiteMachine::abortUpdate()
{
    running = false;
    endUpdate();
}
