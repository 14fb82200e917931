// The request slots (names beginning with trigger) through which the GUI side
// asks a connected device for something. triggerAbortUpdate lives with the
// firmware-update dialogs (CarilloDeviceAlerts.cpp), triggerFileBrowse with
// the file selection (CarilloDeviceFileSelection.cpp).
//
// A request a slot cannot carry out (no connection, a value out of range, an
// empty name, a file that does not open, the same kind of edit already under
// way) sends nothing and is reported through request_refused, so the caller
// can tell the user and undo what it prepared.

#include "CarilloDevice.h"
#include "LogCategories.h"

#include "CarilloMessager.h"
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

// The slots read snapshot ids and names through these two keys. Some also put the cut name back
// under nameKey before snapshotEditOf or networkChangeOf reads it, so both sides must use the same
// spelling.
const QString snapIdKey = QStringLiteral("snapid");
const QString nameKey = QStringLiteral("name");

// A name as the mixer will hold it: its label slot keeps 63 UTF-8 bytes.
QString cutName(const QString& name)
{
    // The limit counts bytes, not characters: forty plain letters pass unchanged, while forty "é"
    // take 80 bytes and are cut. Turning the bytes back into a string gives the callers the text
    // that will really be held, to store and to test for emptiness.
    return QString::fromUtf8(CarilloMessager::labelBytes(name));
}

// The typed inputs the machines take from a request's record.
WaypointInput snapshotEditOf(const QNotification& record)
{
    // A key missing from the record reads as 0 or as an empty string. The snapshot slots check the
    // id first, so the cast to unsigned meets only values from 1 to 99.
    return SnapshotEdit { quint32(record.value(snapIdKey).toInt()), record.value(nameKey).toString(),
                          record.value(QStringLiteral("timestamp")).toUInt() };
}

// Used by the name, address and Wi-Fi slots when the tunnel is to be collapsed; the change then
// goes to disconnectMachine instead of out as a message of its own.
WaypointInput networkChangeOf(const QNotification& record)
{
    // Fields whose keys are absent become false, 0 or empty, so a slot must check or fill in
    // beforehand whatever matters to it.
    NetworkChange change;
    change.name = record.value(nameKey).toString();
    change.isStatic = record.value(QStringLiteral("isStatic")).toBool();
    change.staticAddress = record.value(QStringLiteral("staticAddress")).toUInt();
    change.subnetMask = record.value(QStringLiteral("subnetMask")).toUInt();
    change.defaultGateway = record.value(QStringLiteral("defaultGateway")).toUInt();
    return change;
}

// The write slots rely on fileid and the erase slots on fileids; the key that is absent reads as 0
// or as an empty list. For a write, 0 is the id of the show's own picture and not a mark for
// "none".
WaypointInput showFileEditOf(const QNotification& record)
{
    ShowFileEdit edit;
    edit.fileId = record.value(QStringLiteral("fileid")).toInt();
    edit.fileIds = record.value(QStringLiteral("fileids")).toList();
    edit.timestamp = record.value(QStringLiteral("timestamp")).toUInt();
    return edit;
}

} // namespace

// Returns false every time, so a check that returns bool can report and fail in one statement. The
// lock is released before the signal goes out, so a directly connected receiver already finds the
// show operations free again.
bool CarilloDevice::refuseRequest(const QString& request, const QString& reason)
{
    WIRE_LOG(QStringLiteral("%1 refused: %2").arg(request, reason));
    // The show locked its operations before it asked; with no other show
    // edit under way nothing else would free them.
    const bool showEditRunning = sessionState.snapshotLockHeld || storeMachine->isRunning() || nameMachine->isRunning()
        || deleteMachine->isRunning() || parameterMachine->isRunning() || writeMachine->isRunning()
        || eraseMachine->isRunning() || readMachine->isRunning() || pushMachine->isRunning() || pullMachine->pulling;
    // If a store is running and a second one is refused, storeMachine still counts as running and
    // the lock stays, because the first store still needs it. Requests that are not show edits
    // never touch the lock.
    if (!showEditRunning && isShowEditRequest(request))
        releaseShowEditLock();
    emit request_refused(request, reason);
    return false;
}

// The strings must match, letter for letter, the names the slots pass to refuseRequest. A new slot
// whose caller locks the show operations has to be added here, or its refusal would leave them
// locked.
bool CarilloDevice::isShowEditRequest(const QString& request)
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

// Every false from here has already been reported, so the caller just returns. A true also
// promises that device is not null, which triggerSetShowParameter relies on when it asks for the
// parameter model.
bool CarilloDevice::acceptsRequest(const QString& request)
{
    if (!isReady() || !device)
        return refuseRequest(request, QStringLiteral("The mixer is not connected."));
    return true;
}

// The checks run in the order connection, range, busy, and only the first failure is reported. The
// caller works out busy before this call, so its machines are queried even when there is no
// connection.
bool CarilloDevice::snapshotRequestAccepted(const QString& request, const QNotification& record, quint32 lowest,
                                            bool busy)
{
    if (!acceptsRequest(request))
        return false;
    // Compared as unsigned: a negative id is far out of range.
    const quint32 id = quint32(record.value(snapIdKey).toInt());
    // An id of -1 becomes 4294967295 and fails the upper bound; the message casts it back, so the
    // user reads "Snapshot -1". A missing id reads as 0, which is refused when lowest is 1 and
    // accepted when it is 0.
    if (id < lowest || id > 99)
        return refuseRequest(request, QStringLiteral("Snapshot %1 is out of range.").arg(qint32(id)));
    if (busy)
        return refuseRequest(request, QStringLiteral("Another snapshot change is under way."));
    return true;
}

// Covers the machines that move show files in either direction; both write slots ask it before
// they replace the current transfer. Deletions are not counted here, as startShowFileErase tests
// eraseMachine itself.
bool CarilloDevice::showFileTransferBusy() const
{
    return writeMachine->isRunning() || readMachine->isRunning() || pushMachine->isRunning() || pullMachine->pulling;
}

void CarilloDevice::triggerSetDeviceName(QNotification record)
{
    const QString request = QStringLiteral("triggerSetDeviceName");
    if (!acceptsRequest(request))
        return;
    // The name is cut before it is tested and before it is put back, so the record, userName and
    // the message sent all hold the same text.
    const QString name = cutName(record.value(nameKey).toString());
    if (name.isEmpty()) {
        refuseRequest(request, QStringLiteral("The name is empty."));
        return;
    }
    record.insert(nameKey, name);
    if (record.value(QStringLiteral("collapseTunnel")).toBool()) {
        // Only the name is meant to change on this route. Any address the caller left in the
        // record is set to 0 so that it does not travel along with the change.
        record.insert(QStringLiteral("staticAddress"), 0u);
        const WaypointInput change = networkChangeOf(record);
        sendEvent(disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    userName = name;
    // The parameter hides the member of the same name, hence this->. The member may be null, and
    // then only userName is updated.
    if (this->record)
        this->record->name = name2modelName(this->record->name) + QStringLiteral("\u2022") + name;
    sendEvent(new StateEvent(CarilloMessager::setSystemLabelCarilloMessage(name),
                             QStringLiteral("ENQUEUEing SET DEVICE NAME message...")));
}

void CarilloDevice::triggerLoadSnapshot(QNotification record)
{
    // Loading accepts snapshot 0, unlike storing, deleting and naming, which start at 1. It is
    // never refused as busy, because it sends a single message and runs no machine.
    if (!snapshotRequestAccepted(QStringLiteral("triggerLoadSnapshot"), record, 0, false))
        return;
    sendEvent(new StateEvent(CarilloMessager::loadSnapshotCarilloMessage(quint32(record.value(snapIdKey).toInt())),
                             QStringLiteral("ENQUEUEing LOAD SNAPSHOT message...")));
}

void CarilloDevice::triggerStoreSnapshot(QNotification record)
{
    // Two things block a store: one already running, and a snapshot lock still held by the
    // session. Deleting and naming test the same lock, each along with its own machine.
    if (!snapshotRequestAccepted(QStringLiteral("triggerStoreSnapshot"), record, 1,
                                 storeMachine->isRunning() || sessionState.snapshotLockHeld))
        return;
    const WaypointInput edit = snapshotEditOf(record);
    // edit is a local passed by address, so whatever the machine needs in later steps it must take
    // during this call.
    dropEvent(storeMachine->hitWaypoint(STORE_START, &edit));
}

void CarilloDevice::triggerDeleteSnapshot(QNotification record)
{
    if (!snapshotRequestAccepted(QStringLiteral("triggerDeleteSnapshot"), record, 1,
                                 deleteMachine->isRunning() || sessionState.snapshotLockHeld))
        return;
    const WaypointInput edit = snapshotEditOf(record);
    dropEvent(deleteMachine->hitWaypoint(DELETE_START, &edit));
}

void CarilloDevice::triggerNameSnapshot(QNotification record)
{
    const QString request = QStringLiteral("triggerNameSnapshot");
    if (!snapshotRequestAccepted(request, record, 1, nameMachine->isRunning() || sessionState.snapshotLockHeld))
        return;
    // Reached only when the id and the busy check have passed, so an empty name is reported last.
    // The cut name goes back into the record because snapshotEditOf reads it from there.
    const QString name = cutName(record.value(nameKey).toString());
    if (name.isEmpty()) {
        refuseRequest(request, QStringLiteral("The name is empty."));
        return;
    }
    record.insert(nameKey, name);
    const WaypointInput edit = snapshotEditOf(record);
    dropEvent(nameMachine->hitWaypoint(NAME_START, &edit));
}

void CarilloDevice::triggerWriteShowImage(QNotification record)
{
    const QString request = QStringLiteral("triggerWriteShowImage");
    if (!acceptsRequest(request))
        return;
    const quint32 fileId = quint32(record.value(QStringLiteral("fileid")).toInt());
    // The cast makes negative ids huge, so -1, which stands for the notes in
    // triggerWriteShowNotes, cannot slip in through the image slot. Ids 0 to 64 pass.
    if (fileId > 64) {
        refuseRequest(request, QStringLiteral("Image %1 is out of range.").arg(qint32(fileId)));
        return;
    }
    // Must come before the file is opened: replacing the current transfer while one is under way
    // would take its file away from it.
    if (showFileTransferBusy()) {
        refuseRequest(request, QStringLiteral("Another show transfer is under way."));
        return;
    }
    QString path = record.value(QStringLiteral("imagepath")).toString();
    if (path.isEmpty()) {
        // Without a path the file name follows from the id: 0 gives Show.png and 7 gives
        // Image7.png.
        QString name = fileId == 0 ? QStringLiteral("Show.png") : QStringLiteral("Image%1.png").arg(fileId);
        fileTransfers->replaceCurrentTransfer(fileTransfers->selectAndOpenFile(name, CARILLO_FILE_IMAGE));
    } else {
        fileTransfers->replaceCurrentTransfer(fileTransfers->selectAndOpenFileFromFullPath(path, CARILLO_FILE_IMAGE));
    }
    // The old transfer has been replaced by now, so a file that could not be opened shows as an
    // empty current transfer. The machine must not be started without one.
    if (!fileTransfers->getCurrentTransfer()) {
        refuseRequest(request, QStringLiteral("The image file could not be read."));
        return;
    }
    const WaypointInput edit = showFileEditOf(record);
    dropEvent(writeMachine->hitWaypoint(WRITE_START, &edit));
}

void CarilloDevice::triggerDeleteShowImage(QNotification record)
{
    // Images and notes are erased by the same code, chosen by the ids in the record. The request
    // name is passed along so that a refusal names the right slot.
    startShowFileErase(QStringLiteral("triggerDeleteShowImage"), record);
}

void CarilloDevice::triggerWriteShowNotes(QNotification record)
{
    const QString request = QStringLiteral("triggerWriteShowNotes");
    if (!acceptsRequest(request))
        return;
    QString path = record.value(QStringLiteral("notespath")).toString();
    // Unlike an image, notes have no default file name to fall back on, so a missing path ends the
    // request.
    if (path.isEmpty()) {
        refuseRequest(request, QStringLiteral("No notes file was given."));
        return;
    }
    if (showFileTransferBusy()) {
        refuseRequest(request, QStringLiteral("Another show transfer is under way."));
        return;
    }
    fileTransfers->replaceCurrentTransfer(fileTransfers->selectAndOpenFileFromFullPath(path, CARILLO_FILE_NOTES));
    if (!fileTransfers->getCurrentTransfer()) {
        refuseRequest(request, QStringLiteral("The notes file could not be read."));
        return;
    }
    // The notes are file id -1 to the write machine.
    record.insert(QStringLiteral("fileid"), -1);
    // Built after the insert above, so the edit carries -1 whatever fileid the caller had put in
    // the record.
    const WaypointInput edit = showFileEditOf(record);
    dropEvent(writeMachine->hitWaypoint(WRITE_START, &edit));
}

void CarilloDevice::triggerDeleteShowNotes(QNotification record)
{
    startShowFileErase(QStringLiteral("triggerDeleteShowNotes"), record);
}

void CarilloDevice::startShowFileErase(const QString& request, QNotification& record)
{
    if (!acceptsRequest(request))
        return;
    const QVariantList ids = record.value(QStringLiteral("fileids")).toList();
    // One id from -1 (the notes) to 64 is enough to go on. The list itself is not filtered: with
    // 70 and 3 the request is accepted because of 3, and the edit still holds both. An empty list
    // is refused.
    bool any = false;
    for (const QVariant& id : ids)
        any = any || (id.toInt() >= -1 && id.toInt() <= 64);
    if (!any) {
        refuseRequest(request, QStringLiteral("No file to delete was given."));
        return;
    }
    if (eraseMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another deletion is under way."));
        return;
    }
    const WaypointInput edit = showFileEditOf(record);
    dropEvent(eraseMachine->hitWaypoint(ERASE_START, &edit));
}

void CarilloDevice::triggerSetShowParameter(QNotification record)
{
    const QString request = QStringLiteral("triggerSetShowParameter");
    if (!acceptsRequest(request))
        return;
    // A missing pid reads as 0 and is refused below. The upper bound is exclusive: with 10 show
    // parameters, ids 1 to 9 pass. A missing parameter model is reported as out of range too.
    const int pid = record.value(QStringLiteral("pid")).toInt();
    OrvDeviceParameterModel* parameters = device->parameterModel();
    // Id 0 is the show name's, which travels through triggerNameShow.
    if (!parameters || pid <= 0 || pid >= parameters->numberOfShowParameters()) {
        refuseRequest(request, QStringLiteral("Show parameter %1 is out of range.").arg(pid));
        return;
    }
    if (parameterMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another show change is under way."));
        return;
    }
    // Only the id, the value and the time are filled in; triggerNameShow fills in the name
    // instead. Both start the same machine at the same waypoint, so a name and a value cannot be
    // changed at once.
    ShowValueEdit edit;
    edit.pid = pid;
    edit.value = record.value(QStringLiteral("pvalue")).toUInt();
    edit.timestamp = record.value(QStringLiteral("timestamp")).toUInt();
    const WaypointInput input = edit;
    dropEvent(parameterMachine->hitWaypoint(PARAMETER_START, &input));
}

void CarilloDevice::triggerNameShow(QNotification record)
{
    const QString request = QStringLiteral("triggerNameShow");
    if (!acceptsRequest(request))
        return;
    // The same machine handles show names and show values, so a value change still under way also
    // holds up a new name.
    if (parameterMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another show change is under way."));
        return;
    }
    ShowValueEdit change;
    change.name = cutName(record.value(nameKey).toString());
    change.timestamp = record.value(QStringLiteral("timestamp")).toUInt();
    const WaypointInput input = change;
    dropEvent(parameterMachine->hitWaypoint(PARAMETER_START, &input));
}

void CarilloDevice::triggerPushShow(OrvDevice* orvDevice, QString path)
{
    // Only a push meant for this connection's own mixer object: compared by
    // identity, as its name may be renamed on the GUI thread meanwhile.
    if (!orvDevice || orvDevice != device)
        return;
    // The archive is read into the transfer here, before the file is removed on the next line. The
    // removal happens whether or not the reading worked.
    fileTransfers->replaceCurrentTransfer(fileTransfers->selectAndOpenFileFromFullPath(path, CARILLO_FILE_SHOW));
    QFile::remove(path); // read whole: the packed archive is not needed again
    if (!fileTransfers->getCurrentTransfer()) {
        // Both calls are needed: the refusal tells the caller, while pushShowFailed clears the
        // push in the library and informs pushMachine.
        refuseRequest(QStringLiteral("triggerPushShow"), QStringLiteral("The show archive could not be read."));
        pushShowFailed(orvDevice);
        return;
    }
    // The caller may have locked the operations already, so the lock is taken only if it is not
    // yet held. It has to be in place before the machine starts.
    if (!device->isAllShowOperationsLocked())
        device->lockAllShowOperations();
    sendEvent(pushMachine->hitWaypoint(PUSH_START, nullptr));
}

void CarilloDevice::pushShowFailed(OrvDevice* orvDevice)
{
    // Tested again here because this method can also be called on its own. Past this line device
    // is not null, since it equals a non-null pointer.
    if (!orvDevice || orvDevice != device)
        return;
    // A pushed show left set would make the library take every later push
    // of this mixer for one under way.
    ShowLibraryLink::cancelPush(device);
    sendEvent(pushMachine->pushShowFailed());
}

void CarilloDevice::triggerPullShow()
{
    // A pull asked for during a pull sets repeat, and one asked for during a read sets pending;
    // otherwise it starts at once. Both are plain flags, so three requests during one pull leave
    // the same mark as a single one.
    if (pullMachine->pulling)
        pullMachine->repeat = true;
    else if (readMachine->isRunning())
        pullMachine->pending = true;
    else
        sendEvent(pullMachine->hitWaypoint(PULL_START, nullptr));
}

void CarilloDevice::triggerIpChange(QNotification record)
{
    const QString request = QStringLiteral("triggerIpChange");
    if (!acceptsRequest(request))
        return;
    // A missing key also reads as 0. The test stands ahead of the tunnel branch, so both routes
    // carry an address.
    if (record.value(QStringLiteral("staticAddress")).toUInt() == 0) {
        refuseRequest(request, QStringLiteral("No address was given."));
        return;
    }
    if (record.value(QStringLiteral("collapseTunnel")).toBool()) {
        const WaypointInput change = networkChangeOf(record);
        sendEvent(disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    // Without a tunnel to collapse, the settings go out directly in one message, and
    // disconnectMachine is not involved.
    DeviceInfo info;
    info.isStatic = record.value(QStringLiteral("isStatic")).toBool();
    info.staticAddress = record.value(QStringLiteral("staticAddress")).toUInt();
    info.subnetMask = record.value(QStringLiteral("subnetMask")).toUInt();
    info.defaultGateway = record.value(QStringLiteral("defaultGateway")).toUInt();
    sendEvent(new StateEvent(CarilloMessager::setStaticIpConfigCarilloMessage(info),
                             QStringLiteral("ENQUEUEing SET STATIC IP CONFIG message...")));
}

void CarilloDevice::triggerWifiChange(QNotification record)
{
    const QString request = QStringLiteral("triggerWifiChange");
    if (!acceptsRequest(request))
        return;
    // This route does not need an info entry: networkChangeOf reads only the name and the address
    // fields, so the check for a Wi-Fi configuration comes after it.
    if (record.value(QStringLiteral("collapseTunnel")).toBool()) {
        const WaypointInput change = networkChangeOf(record);
        sendEvent(disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    // An empty record would wipe the mixer's Wi-Fi configuration.
    const QVariant info = record.value(QStringLiteral("info"));
    // The exact type is required, because canConvert alone would also let through a type that
    // merely has a registered conversion. A missing entry is an invalid QVariant and fails here as
    // well.
    if (!info.canConvert<NetworkInfo>() || info.userType() != qMetaTypeId<NetworkInfo>()) {
        refuseRequest(request, QStringLiteral("No Wi-Fi configuration was given."));
        return;
    }
    // The record holds the password: the log names the message only.
    sendEvent(new StateEvent(CarilloMessager::setNetworkConfigCarilloMessage(info.value<NetworkInfo>()),
                             QStringLiteral("ENQUEUEing SET NETWORK CONFIG message...")));
}

void CarilloDevice::triggerSiteSurvey()
{
    if (!acceptsRequest(QStringLiteral("triggerSiteSurvey")))
        return;
    // The mixer scans the air before it answers.
    CarilloMessage* message = CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_SITE_SURVEY);
    // Has to be set before the message is wrapped and sent, so that the longer wait already
    // applies when it goes out.
    message->setReplyTimeout(12);
    sendEvent(new StateEvent(message, QStringLiteral("ENQUEUEing GET SITE SURVEY message...")));
}

void CarilloDevice::triggerGetSubdeviceName()
{
    if (!acceptsRequest(QStringLiteral("triggerGetSubdeviceName")))
        return;
    sendEvent(new StateEvent(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_SUBDEVICE_NAME),
                             QStringLiteral("ENQUEUEing GET SUBDEVICE NAME message...")));
}

void CarilloDevice::triggerSetDeviceConfig(QNotification record)
{
    // No sender is wired and the mixer takes its configuration through the
    // name and address requests: nothing is sent.
    Q_UNUSED(record)
}

void CarilloDevice::triggerSendTransportCommand(uint command, uint data)
{
    if (!acceptsRequest(QStringLiteral("triggerSendTransportCommand")))
        return;
    // The message builder takes the value by address, so it gets a local of exactly the wire's
    // type. The string variant below uses another overload, which takes the text itself.
    const quint32 value = data;
    sendEvent(new StateEvent(CarilloMessager::transportCommandCarilloMessage(command, &value),
                             QStringLiteral("ENQUEUEing TRANSPORT COMMAND message...")));
}

void CarilloDevice::triggerSendStringTransportCommand(uint command, QString data)
{
    const QString request = QStringLiteral("triggerSendStringTransportCommand");
    if (!acceptsRequest(request))
        return;
    CarilloMessage* message = CarilloMessager::transportCommandCarilloMessage(command, data);
    // The builder signals a text that does not fit by returning null. This must be caught before
    // an event is built around the message.
    if (!message) {
        refuseRequest(request, QStringLiteral("The name is too long for the mixer."));
        return;
    }
    sendEvent(new StateEvent(message, QStringLiteral("ENQUEUEing TRANSPORT COMMAND message...")));
}

void CarilloDevice::triggerTidewellStatusMessage(bool multitrack)
{
    if (!acceptsRequest(QStringLiteral("triggerTidewellStatusMessage")))
        return;
    // Multitrack takes two requests, transport first and then multitrack; otherwise a single music
    // request is enough. They are queued directly, without an event or its log text.
    if (multitrack) {
        enqueueMessage(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_TRANSPORT));
        enqueueMessage(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_MULTITRACK));
    } else {
        enqueueMessage(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_MUSIC));
    }
}
