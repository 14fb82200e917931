/*
 * Puts the connection's notices on the shared dialog and steers a firmware update whose device has
 * gone quiet. An expired deadline goes to the running update machine while the connection is
 * online; otherwise the user is asked to rejoin the WiFi network. Continue then shows the progress
 * dialog and asks for a delayed reset of the connection, and Abort goes to whichever machine runs.
 * Dialog changes made from here are posted, so their texts are built first and travel as copies.
 */
#include "DeviceAlerts.h"

#include <QTimer>

#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"

#include "UpdateFlow.h"
#include "DeviceNames.h"
#include "GenericDialogController.h"
#include "GuiThreadCall.h"
#include "ProgressBarController.h"

#include <QPointer>

DeviceAlerts::DeviceAlerts(CarilloDevice& connection, QObject* parent)
    : QObject(parent)
    , c(connection)
    , updateTimer(new QTimer(this))
{
    // One expiry for each start; starting again while it runs begins the full wait anew.
    updateTimer->setSingleShot(true);
    connect(updateTimer, &QTimer::timeout, this, &DeviceAlerts::updateTimerFired);
}

void DeviceAlerts::startUpdateDeadline(int ms)
{
    updateTimer->start(ms);
}

void DeviceAlerts::stopUpdateDeadline()
{
    updateTimer->stop();
}

int DeviceAlerts::updateDeadlineMs() const
{
    // The full length the timer was started with, not what is left of it: 60000 stays 60000 until
    // it fires or is stopped.
    return updateTimer->isActive() ? updateTimer->interval() : -1;
}

void DeviceAlerts::alert(const QString& title, const QString& text, QObject* owner)
{
    // Answered on the dialog's own thread, at the press: a hide posted back
    // from this thread later could meet the notice shown next.
    GenericDialogController* dialog = GenericDialogController::singleton();
    // The Dismiss action captures only the dialog, so it holds no pointer to the connection that
    // raised the notice.
    dialog->ask(dialog, title, text, {
        { QStringLiteral("Dismiss"), [dialog] { dialog->hide(false); }, GenericDialogController::AcknowledgeRole },
    }, owner);
}

void DeviceAlerts::alertUnlessUp(const QString& title, const QString& text)
{
    // Decided on the dialog's thread, where what is up is known.
    GenericDialogController::singleton()->post([title, text](GenericDialogController* dialog) {
        // Both title and text must match. Another notice, or the same title with a different text,
        // is replaced by the new one. Test and ask share one posted call, so no other posted
        // notice comes between them.
        if (dialog->isShown() && dialog->getTitleText() == title && dialog->getMessageText() == text)
            return;
        dialog->ask(dialog, title, text, {
            { QStringLiteral("Dismiss"), [dialog] { dialog->hide(false); }, GenericDialogController::AcknowledgeRole },
        });
    });
}

void DeviceAlerts::collisionAlert(const QString& text, QObject* owner)
{
    alert(QStringLiteral("Show Synchronization"), text, owner);
}

void DeviceAlerts::disconnectAlert(const QString& text)
{
    // Given no owner, so unlike a collision notice it is not tied to a state whose end would take
    // it away.
    alert(QStringLiteral("Disconnection Notice"), text);
}

QString DeviceAlerts::disconnectTextForCode(quint32 code, const QString& modelName)
{
    switch (code) {
    case CARILLO_DISCONNECT_USER_REQUEST:
        return QStringLiteral("Going offline in response to user request!");
    case CARILLO_DISCONNECT_WRONG_DEVICE:
        return QStringLiteral("Going offline - This app is not designed to work with this device!");
    case CARILLO_DISCONNECT_VERSION_MISMATCH:
        return QStringLiteral("Going offline - Firmware version mismatch!");
    case CARILLO_DISCONNECT_UPDATING:
        return QStringLiteral("Going offline - The device is in the process of updating!");
    case CARILLO_DISCONNECT_SNAPSHOT_SYNC:
        return QStringLiteral("Going offline - The device is in the process of synchronizing a Snapshot!");
    case CARILLO_DISCONNECT_SHOW_LOADED:
        // The one arg call fills both %1 markers, so the model name appears twice in the text.
        return QStringLiteral("You are being disconnected because another user is loading a Show into the %1.  "
                              "Please reconnect via the Devices screen and load the new Show from the %1.")
            .arg(modelName);
    case CARILLO_DISCONNECT_SHOW_SYNC:
        return QStringLiteral("Going offline - The device is in the process of synchronizing its Show!");
    // Codes without a text of their own end here, so an unknown code still gives the user a
    // sentence.
    default:
        return QStringLiteral("Going offline in response to device request!");
    }
}

// ---- Firmware-update watchdog ------------------------------------------------------

void DeviceAlerts::updateTimerFired()
{
    // Online, the expiry belongs to the update machine that runs, the black one being asked first.
    // When neither runs, it has no effect. The dialog below is only for a connection that is not
    // online.
    if (c.wiring().state == ConnectionState::Online) {
        if (c.machines().blackMachine->isRunning())
            c.sendEvent(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_TIMER, nullptr));
        else if (c.machines().whiteMachine->isRunning())
            c.sendEvent(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_TIMER, nullptr));
        return;
    }
    const QString model = c.deviceModelName();
    const QString host = appHostDeviceName();
    // The host name is passed twice, for %2 and %3. The three values go in with one arg call, so a
    // percent sign inside a model name is not taken for a marker.
    const QString text = QStringLiteral("Your %1 doesn't appear to be connected to your %2.\n\nPlease reconnect to "
                                        "the correct WiFi network using your %3's WiFi settings tab, and then "
                                        "return to Tessara and press 'Continue'.")
                             .arg(model, host, host);
    QPointer<DeviceAlerts> self(this);
    GenericDialogController::singleton()->ask(this, QStringLiteral("Device Firmware Update"), text, {
        { QStringLiteral("Continue"), [self] { self->updatePoochedButtonPressed(); } },
    });
}

void DeviceAlerts::updatePoochedButtonPressed()
{
    // Built here, before the post, because it reads the connection; the posted call gets the
    // finished text.
    const QString text = QStringLiteral("Tessara is updating the firmware on your %1 mixer console.\n\nThis process "
                                        "may take up to 15 minutes to complete.\n\nPlease do not exit the app, "
                                        "power cycle the mixer, or otherwise interrupt the upgrade.")
                             .arg(c.deviceModelName());
    QPointer<DeviceAlerts> self(this);
    GenericDialogController::singleton()->post([self, text](GenericDialogController* dialog) {
        // The reset comes before the setters, which would otherwise have their values cleared
        // again.
        dialog->reset(false);
        dialog->setTitleText(QStringLiteral("Firmware Update In Progress"));
        dialog->setMessageText(text);
        dialog->setChoices(self, { { QStringLiteral("Abort"), [self] { self->triggerAbortUpdate(); } } });
        dialog->setShowProgressBar(true);
        // After the reset, which also clears the shared progress.
        ProgressBarController::singleton()->setDescription(QStringLiteral("Retrying WiFi..."));
        // Shown last, once title, text, button and progress bar are set.
        dialog->show();
    });
    c.lifecycle().resetConnectionWithDelay(15000, 'k');
}

void DeviceAlerts::triggerAbortUpdate()
{
    // The white machine is asked first here, the reverse of the timer's order, which matters only
    // if both run. With neither running there is no update to tell, so the dialog is just hidden.
    if (c.machines().whiteMachine->isRunning()) {
        c.sendEvent(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_ABORT, nullptr));
    } else if (c.machines().blackMachine->isRunning()) {
        c.sendEvent(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_ABORT, nullptr));
    } else {
        GenericDialogController::singleton()->post([](GenericDialogController* dialog) { dialog->hide(true); });
    }
}
