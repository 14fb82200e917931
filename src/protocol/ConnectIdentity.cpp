// The connect sequence: the identity of the device it reached.

#include "ConnectIdentity.h"
#include "ConnectSequence.h"
#include "ConnectSupport.h"
#include "DeviceAlerts.h"
#include "MachineContext.h"

#include "CarilloSystemRequests.h"
#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"

#include <QPointer>

using namespace ConnectSupport;

ConnectIdentity::ConnectIdentity(MachineContext* device, ConnectSequence& sequence, QObject* parent)
    : QObject(parent)
    , device(device)
    , sequence(sequence)
{
}

void ConnectIdentity::unrecognizedHardwareNotice()
{
    wrongDeviceDisconnecting = false;
    device->alerts().disconnectAlert(
        QStringLiteral("Unrecognized device hardware!  %1 cannot communicate with this device - going offline!")
            .arg(applicationName()));
}

StateEvent* ConnectIdentity::check(const WaypointInput* record)
{
    const HardwareInfo* hardware = inputAs<HardwareInfo>(record);
    const quint32 brand = hardware ? (hardware->brand & 0xFFu) : 0;
    const quint32 reported = hardware ? (hardware->model & 0xFFFFu) : 0;

    // Only this maker's models are cast to its model enum; anything else on
    // the wire is a device this program does not serve.
    const bool known = brand == quint32(TolvanEnums::TOLVAN_BRAND_CORVANE)
                       && reported <= quint32(TolvanEnums::CORVANE_MODEL_CONTROL_APP_66);
    if (!known
        || !OrvDevice::isSupportedDevice(TolvanEnums::TOLVAN_BRAND_CORVANE, TolvanEnums::CORVANE_model(reported))) {
        wrongDeviceDisconnecting = true;
        return request(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_WRONG_DEVICE),
                       "ENQUEUEing DISCONNECT message...");
    }

    const quint32 own = device->identity().model;
    auto isPair = [](quint32 a, quint32 b) {
        return a == TolvanEnums::CORVANE_MODEL_ARDWICK_BEXLEY
               && (b == TolvanEnums::CORVANE_MODEL_ARDWICK || b == TolvanEnums::CORVANE_MODEL_BEXLEY);
    };
    const bool match = (reported == own && brand == quint32(device->identity().brand)) || isPair(reported, own)
                       || isPair(own, reported);
    if (match)
        return statusRequest(CARILLO_STATUS_MAX_MESSAGE_WORDS, "ENQUEUEing GET MAX MESSAGE WORDS message...");

    // Built before the connection closes: the close tears the sequence down.
    QPointer<ConnectIdentity> self(this);
    device->disconnectFromDevice(false);
    if (self) {
        sequence.stop();
        // The entry does not stand for the mixer found at its address, and
        // nothing connects it again: the window leaves it for the offline
        // mixer of its model, as when the user gives up a connection, rather
        // than keep it current as a mixer still connecting.
        device->report(MachineReport::GoOffline);
        showDeviceMismatchDialog(reported);
    }
    return nullptr;
}

void ConnectIdentity::showDeviceMismatchDialog(quint32 reportedModel)
{
    const QString address = device->identity().record ? device->identity().record->address.toString() : QStringLiteral("x.x.x.x");
    const QString text = QStringLiteral("The device at ") + address + QStringLiteral(" is a ")
                         + OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(reportedModel))
                         + QStringLiteral(" and does not match the selected device type, ") + device->deviceModelName()
                         + QStringLiteral(".\nPlease select the correct device type and try again.");
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->ask(dialog, QStringLiteral("Device Mismatch"), text, {
        { QStringLiteral("OK"), [dialog] { dialog->hide(true); }, GenericDialogController::AcknowledgeRole },
    });
}
