#include "DeviceRequests.h"
#include "CarilloDevice.h"
#include "LogCategories.h"

#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "PackedText.h"
#include "DeleteMachine.h"
#include "DeviceNames.h"
#include "DisconnectMachine.h"
#include "EraseMachine.h"
#include "FileTransferObject.h"
#include "NameMachine.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"
#include "StoreMachine.h"
#include "WriteMachine.h"

#include <QFile>

namespace {

const QString snapIdKey = QStringLiteral("snapid");
const QString nameKey = QStringLiteral("name");

// A name as the mixer will hold it: its label slot keeps 63 UTF-8 bytes.
QString cutName(const QString& name)
{
    return QString::fromUtf8(PackedText::labelBytes(name));
}

// The typed inputs the machines take from a request's record.
WaypointInput snapshotEditOf(const QNotification& record)
{
    return SnapshotEdit { quint32(record.value(snapIdKey).toInt()), record.value(nameKey).toString(),
                          record.value(QStringLiteral("timestamp")).toUInt() };
}

WaypointInput networkChangeOf(const QNotification& record)
{
    NetworkChange change;
    change.name = record.value(nameKey).toString();
    change.isStatic = record.value(QStringLiteral("isStatic")).toBool();
    change.staticAddress = record.value(QStringLiteral("staticAddress")).toUInt();
    change.subnetMask = record.value(QStringLiteral("subnetMask")).toUInt();
    change.defaultGateway = record.value(QStringLiteral("defaultGateway")).toUInt();
    return change;
}

WaypointInput showFileEditOf(const QNotification& record)
{
    ShowFileEdit edit;
    edit.fileId = record.value(QStringLiteral("fileid")).toInt();
    edit.fileIds = record.value(QStringLiteral("fileids")).toList();
    edit.timestamp = record.value(QStringLiteral("timestamp")).toUInt();
    return edit;
}

} // namespace

DeviceRequests::DeviceRequests(CarilloDevice& connection)
    : QObject(&connection)
    , c(connection)
{
}

bool DeviceRequests::refuseRequest(const QString& request, const QString& reason)
{
    WIRE_LOG(QStringLiteral("%1 refused: %2").arg(request, reason));
    // The show locked its operations before it asked; with no other show
    // edit under way nothing else would free them.
    const bool showEditRunning = c.session().snapshotLockHeld || c.machines().storeMachine->isRunning() || c.machines().nameMachine->isRunning()
        || c.machines().deleteMachine->isRunning() || c.machines().parameterMachine->isRunning() || c.machines().writeMachine->isRunning()
        || c.machines().eraseMachine->isRunning() || c.machines().readMachine->isRunning() || c.machines().pushMachine->isRunning() || c.machines().pullMachine->pulling;
    if (!showEditRunning && isShowEditRequest(request))
        c.releaseShowEditLock();
    emit c.events().request_refused(request, reason);
    return false;
}

bool DeviceRequests::isShowEditRequest(const QString& request)
{
    static const QStringList edits {
        QStringLiteral("triggerStoreSnapshot"),   QStringLiteral("triggerDeleteSnapshot"),
        QStringLiteral("triggerNameSnapshot"),    QStringLiteral("triggerWriteShowImage"),
        QStringLiteral("triggerDeleteShowImage"), QStringLiteral("triggerWriteShowNotes"),
        QStringLiteral("triggerDeleteShowNotes"), QStringLiteral("triggerSetShowParameter"),
        QStringLiteral("triggerNameShow"),        QStringLiteral("triggerPushShow"),
    };
    return edits.contains(request);
}

bool DeviceRequests::acceptsRequest(const QString& request)
{
    if (!c.isReady() || !c.getDevice())
        return refuseRequest(request, QStringLiteral("The mixer is not connected."));
    return true;
}

bool DeviceRequests::snapshotRequestAccepted(const QString& request, const QNotification& record, quint32 lowest,
                                             bool busy)
{
    if (!acceptsRequest(request))
        return false;
    // Compared as unsigned: a negative id is far out of range.
    const quint32 id = quint32(record.value(snapIdKey).toInt());
    if (id < lowest || id > 99)
        return refuseRequest(request, QStringLiteral("Snapshot %1 is out of range.").arg(qint32(id)));
    if (busy)
        return refuseRequest(request, QStringLiteral("Another snapshot change is under way."));
    return true;
}

bool DeviceRequests::snapshotEditAccepted(const QString& request, const QNotification& record, bool machineRunning)
{
    return snapshotRequestAccepted(request, record, 1, machineRunning || c.session().snapshotLockHeld);
}

bool DeviceRequests::showFileTransferBusy() const
{
    return c.machines().writeMachine->isRunning() || c.machines().readMachine->isRunning() || c.machines().pushMachine->isRunning() || c.machines().pullMachine->pulling;
}

void DeviceRequests::triggerSetDeviceName(QNotification record)
{
    const QString request = QStringLiteral("triggerSetDeviceName");
    if (!acceptsRequest(request))
        return;
    const QString name = cutName(record.value(nameKey).toString());
    if (name.isEmpty()) {
        refuseRequest(request, QStringLiteral("The name is empty."));
        return;
    }
    record.insert(nameKey, name);
    if (record.value(QStringLiteral("collapseTunnel")).toBool()) {
        record.insert(QStringLiteral("staticAddress"), 0u);
        const WaypointInput change = networkChangeOf(record);
        c.sendEvent(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    c.identity().keepGivenName(name);
    c.sendEvent(new StateEvent(CarilloSystemRequests::setSystemLabel(name),
                             QStringLiteral("ENQUEUEing SET DEVICE NAME message...")));
}

void DeviceRequests::triggerLoadSnapshot(QNotification record)
{
    if (!snapshotRequestAccepted(QStringLiteral("triggerLoadSnapshot"), record, 0, false))
        return;
    c.sendEvent(new StateEvent(CarilloShowRequests::loadSnapshot(quint32(record.value(snapIdKey).toInt())),
                             QStringLiteral("ENQUEUEing LOAD SNAPSHOT message...")));
}

void DeviceRequests::triggerStoreSnapshot(QNotification record)
{
    if (!snapshotEditAccepted(QStringLiteral("triggerStoreSnapshot"), record, c.machines().storeMachine->isRunning()))
        return;
    const WaypointInput edit = snapshotEditOf(record);
    StateEvent::drop(c.machines().storeMachine->hitWaypoint(STORE_START, &edit));
}

void DeviceRequests::triggerDeleteSnapshot(QNotification record)
{
    if (!snapshotEditAccepted(QStringLiteral("triggerDeleteSnapshot"), record, c.machines().deleteMachine->isRunning()))
        return;
    const WaypointInput edit = snapshotEditOf(record);
    StateEvent::drop(c.machines().deleteMachine->hitWaypoint(DELETE_START, &edit));
}

void DeviceRequests::triggerNameSnapshot(QNotification record)
{
    const QString request = QStringLiteral("triggerNameSnapshot");
    if (!snapshotEditAccepted(request, record, c.machines().nameMachine->isRunning()))
        return;
    const QString name = cutName(record.value(nameKey).toString());
    if (name.isEmpty()) {
        refuseRequest(request, QStringLiteral("The name is empty."));
        return;
    }
    record.insert(nameKey, name);
    const WaypointInput edit = snapshotEditOf(record);
    StateEvent::drop(c.machines().nameMachine->hitWaypoint(NAME_START, &edit));
}

void DeviceRequests::triggerWriteShowImage(QNotification record)
{
    const QString request = QStringLiteral("triggerWriteShowImage");
    if (!acceptsRequest(request))
        return;
    const quint32 fileId = quint32(record.value(QStringLiteral("fileid")).toInt());
    if (fileId > 64) {
        refuseRequest(request, QStringLiteral("Image %1 is out of range.").arg(qint32(fileId)));
        return;
    }
    if (showFileTransferBusy()) {
        refuseRequest(request, QStringLiteral("Another show transfer is under way."));
        return;
    }
    QString path = record.value(QStringLiteral("imagepath")).toString();
    if (path.isEmpty()) {
        QString name = fileId == 0 ? QStringLiteral("Show.png") : QStringLiteral("Image%1.png").arg(fileId);
        c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFile(name, CARILLO_FILE_IMAGE));
    } else {
        c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFileFromFullPath(path, CARILLO_FILE_IMAGE));
    }
    if (!c.transfers().getCurrentTransfer()) {
        refuseRequest(request, QStringLiteral("The image file could not be read."));
        return;
    }
    const WaypointInput edit = showFileEditOf(record);
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_START, &edit));
}

void DeviceRequests::triggerDeleteShowImage(QNotification record)
{
    startShowFileErase(QStringLiteral("triggerDeleteShowImage"), record);
}

void DeviceRequests::triggerWriteShowNotes(QNotification record)
{
    const QString request = QStringLiteral("triggerWriteShowNotes");
    if (!acceptsRequest(request))
        return;
    QString path = record.value(QStringLiteral("notespath")).toString();
    if (path.isEmpty()) {
        refuseRequest(request, QStringLiteral("No notes file was given."));
        return;
    }
    if (showFileTransferBusy()) {
        refuseRequest(request, QStringLiteral("Another show transfer is under way."));
        return;
    }
    c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFileFromFullPath(path, CARILLO_FILE_NOTES));
    if (!c.transfers().getCurrentTransfer()) {
        refuseRequest(request, QStringLiteral("The notes file could not be read."));
        return;
    }
    // The notes are file id -1 to the write machine.
    record.insert(QStringLiteral("fileid"), -1);
    const WaypointInput edit = showFileEditOf(record);
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_START, &edit));
}

void DeviceRequests::triggerDeleteShowNotes(QNotification record)
{
    startShowFileErase(QStringLiteral("triggerDeleteShowNotes"), record);
}

void DeviceRequests::startShowFileErase(const QString& request, QNotification& record)
{
    if (!acceptsRequest(request))
        return;
    const QVariantList ids = record.value(QStringLiteral("fileids")).toList();
    bool any = false;
    for (const QVariant& id : ids)
        any = any || (id.toInt() >= -1 && id.toInt() <= 64);
    if (!any) {
        refuseRequest(request, QStringLiteral("No file to delete was given."));
        return;
    }
    if (c.machines().eraseMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another deletion is under way."));
        return;
    }
    const WaypointInput edit = showFileEditOf(record);
    StateEvent::drop(c.machines().eraseMachine->hitWaypoint(ERASE_START, &edit));
}

void DeviceRequests::triggerSetShowParameter(QNotification record)
{
    const QString request = QStringLiteral("triggerSetShowParameter");
    if (!acceptsRequest(request))
        return;
    const int pid = record.value(QStringLiteral("pid")).toInt();
    OrvDeviceParameterModel* parameters = c.getDevice()->parameterModel();
    // Id 0 is the show name's, which travels through triggerNameShow.
    if (!parameters || pid <= 0 || pid >= parameters->numberOfShowParameters()) {
        refuseRequest(request, QStringLiteral("Show parameter %1 is out of range.").arg(pid));
        return;
    }
    if (c.machines().parameterMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another show change is under way."));
        return;
    }
    ShowValueEdit edit;
    edit.pid = pid;
    edit.value = record.value(QStringLiteral("pvalue")).toUInt();
    edit.timestamp = record.value(QStringLiteral("timestamp")).toUInt();
    const WaypointInput input = edit;
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_START, &input));
}

void DeviceRequests::triggerNameShow(QNotification record)
{
    const QString request = QStringLiteral("triggerNameShow");
    if (!acceptsRequest(request))
        return;
    if (c.machines().parameterMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another show change is under way."));
        return;
    }
    ShowValueEdit change;
    change.name = cutName(record.value(nameKey).toString());
    change.timestamp = record.value(QStringLiteral("timestamp")).toUInt();
    const WaypointInput input = change;
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_START, &input));
}

void DeviceRequests::triggerPushShow(OrvDevice* orvDevice, QString path)
{
    // Only a push meant for this connection's own mixer object: compared by
    // identity, as its name may be renamed on the GUI thread meanwhile.
    if (!orvDevice || orvDevice != c.getDevice())
        return;
    c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFileFromFullPath(path, CARILLO_FILE_SHOW));
    QFile::remove(path); // read whole: the packed archive is not needed again
    if (!c.transfers().getCurrentTransfer()) {
        refuseRequest(QStringLiteral("triggerPushShow"), QStringLiteral("The show archive could not be read."));
        pushShowFailed(orvDevice, QStringLiteral("The show could not be sent to the mixer: its archive could not be read."));
        return;
    }
    if (!c.getDevice()->isAllShowOperationsLocked())
        c.getDevice()->lockAllShowOperations();
    c.sendEvent(c.machines().pushMachine->hitWaypoint(PUSH_START, nullptr));
}

void DeviceRequests::pushShowFailed(OrvDevice* orvDevice, const QString& reason)
{
    if (!orvDevice || orvDevice != c.getDevice())
        return;
    // A pushed show left set would make the library take every later push
    // of this mixer for one under way.
    ShowLibraryLink::cancelPush(c.getDevice());
    c.sendEvent(c.machines().pushMachine->pushShowFailed(reason));
}

void DeviceRequests::triggerPullShow()
{
    if (c.machines().pullMachine->pulling)
        c.machines().pullMachine->repeat = true;
    else if (c.machines().readMachine->isRunning())
        c.machines().pullMachine->pending = true;
    else
        c.sendEvent(c.machines().pullMachine->hitWaypoint(PULL_START, nullptr));
}

void DeviceRequests::triggerIpChange(QNotification record)
{
    const QString request = QStringLiteral("triggerIpChange");
    if (!acceptsRequest(request))
        return;
    if (record.value(QStringLiteral("staticAddress")).toUInt() == 0) {
        refuseRequest(request, QStringLiteral("No address was given."));
        return;
    }
    if (record.value(QStringLiteral("collapseTunnel")).toBool()) {
        const WaypointInput change = networkChangeOf(record);
        c.sendEvent(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    DeviceInfo info;
    info.isStatic = record.value(QStringLiteral("isStatic")).toBool();
    info.staticAddress = record.value(QStringLiteral("staticAddress")).toUInt();
    info.subnetMask = record.value(QStringLiteral("subnetMask")).toUInt();
    info.defaultGateway = record.value(QStringLiteral("defaultGateway")).toUInt();
    c.sendEvent(new StateEvent(CarilloSystemRequests::setStaticIpConfig(info),
                             QStringLiteral("ENQUEUEing SET STATIC IP CONFIG message...")));
}

void DeviceRequests::triggerWifiChange(QNotification record)
{
    const QString request = QStringLiteral("triggerWifiChange");
    if (!acceptsRequest(request))
        return;
    if (record.value(QStringLiteral("collapseTunnel")).toBool()) {
        const WaypointInput change = networkChangeOf(record);
        c.sendEvent(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    // An empty record would wipe the mixer's Wi-Fi configuration.
    const QVariant info = record.value(QStringLiteral("info"));
    if (!info.canConvert<NetworkInfo>() || info.userType() != qMetaTypeId<NetworkInfo>()) {
        refuseRequest(request, QStringLiteral("No Wi-Fi configuration was given."));
        return;
    }
    // The record holds the password: the log names the message only.
    c.sendEvent(new StateEvent(CarilloSystemRequests::setNetworkConfig(info.value<NetworkInfo>()),
                             QStringLiteral("ENQUEUEing SET NETWORK CONFIG message...")));
}

void DeviceRequests::triggerSiteSurvey()
{
    if (!acceptsRequest(QStringLiteral("triggerSiteSurvey")))
        return;
    // The mixer scans the air before it answers.
    CarilloMessage* message = CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_SITE_SURVEY);
    message->setReplyTimeout(12);
    c.sendEvent(new StateEvent(message, QStringLiteral("ENQUEUEing GET SITE SURVEY message...")));
}

void DeviceRequests::triggerGetSubdeviceName()
{
    if (!acceptsRequest(QStringLiteral("triggerGetSubdeviceName")))
        return;
    c.sendEvent(new StateEvent(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_SUBDEVICE_NAME),
                             QStringLiteral("ENQUEUEing GET SUBDEVICE NAME message...")));
}

void DeviceRequests::triggerSetDeviceConfig(QNotification record)
{
    // No sender is wired and the mixer takes its configuration through the
    // name and address requests: nothing is sent.
    Q_UNUSED(record)
}

void DeviceRequests::triggerSendTransportCommand(uint command, uint data)
{
    if (!acceptsRequest(QStringLiteral("triggerSendTransportCommand")))
        return;
    const quint32 value = data;
    c.sendEvent(new StateEvent(CarilloShowRequests::transportCommand(command, &value),
                             QStringLiteral("ENQUEUEing TRANSPORT COMMAND message...")));
}

void DeviceRequests::triggerSendStringTransportCommand(uint command, QString data)
{
    const QString request = QStringLiteral("triggerSendStringTransportCommand");
    if (!acceptsRequest(request))
        return;
    CarilloMessage* message = CarilloShowRequests::transportCommand(command, data);
    if (!message) {
        refuseRequest(request, QStringLiteral("The name is too long for the mixer."));
        return;
    }
    c.sendEvent(new StateEvent(message, QStringLiteral("ENQUEUEing TRANSPORT COMMAND message...")));
}

void DeviceRequests::triggerTidewellStatusMessage(bool multitrack)
{
    if (!acceptsRequest(QStringLiteral("triggerTidewellStatusMessage")))
        return;
    if (multitrack) {
        c.enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_TRANSPORT));
        c.enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_MULTITRACK));
    } else {
        c.enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_MUSIC));
    }
}

bool DeviceRequests::triggerFileBrowse(QString fileName)
{
    return c.transfers().browse(fileName);
}
