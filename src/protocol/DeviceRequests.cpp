/*
 * Checks what the GUI side asks of the mixer and turns it into work on the connection. A simple
 * request becomes one or two frames for the outgoing queue, while an edit of several steps starts
 * one of the connection's machines with a typed input. The accept helpers build on each other:
 * connection first, then the show gate, then snapshot range and busy state, and the first one to
 * fail reports the refusal, so a slot only has to return. File uploads and show pushes share one
 * current transfer, which must be open before the machine that sends it is started.
 */
#include "DeviceRequests.h"
#include "CarilloDevice.h"
#include "LogCategories.h"

#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "PackedText.h"
#include "DeviceNames.h"
#include "DisconnectMachine.h"
#include "EraseMachine.h"
#include "FileTransferObject.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "ShowLibraryLink.h"
#include "SnapshotEditMachine.h"
#include "StateEvent.h"
#include "WriteMachine.h"

#include <QFile>

namespace {

// A name as the mixer will hold it: its label slot keeps 63 UTF-8 bytes.
QString cutName(const QString& name)
{
    // The limit counts UTF-8 bytes, not characters: 40 letters of two bytes each make 80 bytes and
    // are cut, though the string is only 40 long. Converting back gives callers the name as it
    // will be sent, so they test and keep that one.
    return QString::fromUtf8(PackedText::labelBytes(name));
}

// The typed inputs the machines take from a request.
WaypointInput snapshotEditOf(const SnapshotRequest& request)
{
    // The cast loses nothing here: the callers have passed snapshotEditAccepted, so the id lies
    // between 1 and 99.
    return SnapshotEdit { quint32(request.snapshot), request.name, request.timestamp };
}

// The path is left out on purpose: a write finds its file already open as the current transfer,
// and an erase needs nothing but the ids.
WaypointInput showFileEditOf(const ShowFileRequest& request)
{
    ShowFileEdit edit;
    edit.fileId = request.fileId;
    for (int id : request.fileIds)
        edit.fileIds.append(id);
    edit.timestamp = request.timestamp;
    return edit;
}

} // namespace

// Being a child of the connection, this object is deleted with it and follows it to its thread, so
// the reference c stays valid for as long as the slots can run.
DeviceRequests::DeviceRequests(CarilloDevice& connection)
    : QObject(&connection)
    , c(connection)
{
}

// Returns false in every case so that a check can refuse and fail in one statement. The caller
// must still stop by itself; nothing here ends a machine or takes back a queued frame.
bool DeviceRequests::refuseRequest(const QString& request, const QString& reason)
{
    WIRE_LOG(QStringLiteral("%1 refused: %2").arg(request, reason));
    // The show locked its operations before it asked; with no other show
    // edit under way nothing else would free them.
    const bool showEditRunning = c.session().snapshotLockHeld || c.machines().storeMachine->isRunning() || c.machines().nameMachine->isRunning()
        || c.machines().deleteMachine->isRunning() || c.machines().parameterMachine->isRunning() || c.machines().writeMachine->isRunning()
        || c.machines().eraseMachine->isRunning() || c.machines().readMachine->isRunning() || c.machines().pushMachine->isRunning() || c.machines().pullMachine->pulling;
    // Both conditions matter. A rename refused because a store is running must not free the lock
    // that store still relies on, and a refused request that is no show edit, such as
    // triggerLoadSnapshot, has no lock of its own to give back.
    if (!showEditRunning && isShowEditRequest(request))
        c.releaseShowEditLock();
    // Emitted after the lock is released, so a directly connected receiver already finds the show
    // operations free when it undoes its preparations.
    emit c.events().request_refused(request, reason);
    return false;
}

// Matches the exact text each slot passes as its request name. A slot that is renamed, or a new
// show edit, needs its entry here too, or its refusal would leave the show operations locked.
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

// Once this returns true the slot may use c.getDevice() without a null check, and several of them
// do.
bool DeviceRequests::acceptsRequest(const QString& request)
{
    if (!c.isReady() || !c.getDevice())
        return refuseRequest(request, QStringLiteral("The mixer is not connected."));
    return true;
}

// An empty refusal text means the gate is open; any other text is passed on unchanged as the
// reason given to the user.
bool DeviceRequests::showRequestAccepted(const QString& request)
{
    if (!acceptsRequest(request))
        return false;
    // The mixer object's show gate, asked again: the window asked it before
    // the request was sent, which may have been just before the state began.
    const QString refusal = c.getDevice()->showRequestRefusal();
    if (!refusal.isEmpty())
        return refuseRequest(request, refusal);
    return true;
}

// The checks run from general to specific, so the user hears that the mixer is not connected
// before hearing about a bad number or a busy machine. The caller sets lowest: 0 for loading, 1
// for edits.
bool DeviceRequests::snapshotRequestAccepted(const QString& request, const SnapshotRequest& snapshot, quint32 lowest,
                                             bool busy)
{
    if (!showRequestAccepted(request))
        return false;
    // Compared as unsigned: a negative id is far out of range.
    const quint32 id = quint32(snapshot.snapshot);
    // An id of -1 becomes 4294967295, which is above 99 and refused by the same test as 100. The
    // message casts it back, so it reads -1 again.
    if (id < lowest || id > 99)
        return refuseRequest(request, QStringLiteral("Snapshot %1 is out of range.").arg(qint32(id)));
    if (busy)
        return refuseRequest(request, QStringLiteral("Another snapshot change is under way."));
    return true;
}

// The lock is asked as well as the slot's own machine, because a different kind of snapshot edit
// may hold it: a delete is refused during a store even though the delete machine is idle.
bool DeviceRequests::snapshotEditAccepted(const QString& request, const SnapshotRequest& snapshot, bool machineRunning)
{
    return snapshotRequestAccepted(request, snapshot, 1, machineRunning || c.session().snapshotLockHeld);
}

// These machines work on the one current transfer, so ask this before replaceCurrentTransfer;
// replacing it midway would take the file away from the machine using it. Erasing opens no file
// and is not counted.
bool DeviceRequests::showFileTransferBusy() const
{
    return c.machines().writeMachine->isRunning() || c.machines().readMachine->isRunning() || c.machines().pushMachine->isRunning() || c.machines().pullMachine->pulling;
}

void DeviceRequests::triggerSetDeviceName(DeviceNameRequest rename)
{
    const QString request = QStringLiteral("triggerSetDeviceName");
    if (!acceptsRequest(request))
        return;
    const QString name = cutName(rename.name);
    // Tested after the cut, so what is checked is the name that would really be sent.
    if (name.isEmpty()) {
        refuseRequest(request, QStringLiteral("The name is empty."));
        return;
    }
    // With collapseTunnel set, the name is handed to the disconnect machine as a network change
    // instead of being queued here. The return keeps it from being sent a second time below.
    if (rename.collapseTunnel) {
        NetworkChange network;
        network.name = name;
        const WaypointInput change = network;
        c.sendEvent(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    c.identity().keepGivenName(name);
    c.sendEvent(new StateEvent(CarilloSystemRequests::setSystemLabel(name),
                             QStringLiteral("ENQUEUEing SET DEVICE NAME message...")));
}

// Loading changes no stored snapshot, so it needs no machine and no lock: a single frame is
// queued, even while an edit runs. Snapshot 0 is accepted here, though it cannot be edited.
void DeviceRequests::triggerLoadSnapshot(SnapshotRequest snapshot)
{
    if (!snapshotRequestAccepted(QStringLiteral("triggerLoadSnapshot"), snapshot, 0, false))
        return;
    c.sendEvent(new StateEvent(CarilloShowRequests::loadSnapshot(quint32(snapshot.snapshot)),
                             QStringLiteral("ENQUEUEing LOAD SNAPSHOT message...")));
}

void DeviceRequests::triggerStoreSnapshot(SnapshotRequest snapshot)
{
    if (!snapshotEditAccepted(QStringLiteral("triggerStoreSnapshot"), snapshot, c.machines().storeMachine->isRunning()))
        return;
    const WaypointInput edit = snapshotEditOf(snapshot);
    // The event returned by the first step goes to StateEvent::drop, not to c.sendEvent as with
    // the push and disconnect machines. The other snapshot and show file edits below start their
    // machines in the same way.
    StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_START, &edit));
}

void DeviceRequests::triggerDeleteSnapshot(SnapshotRequest snapshot)
{
    if (!snapshotEditAccepted(QStringLiteral("triggerDeleteSnapshot"), snapshot,
                              c.machines().deleteMachine->isRunning()))
        return;
    const WaypointInput edit = snapshotEditOf(snapshot);
    StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_START, &edit));
}

void DeviceRequests::triggerNameSnapshot(SnapshotRequest snapshot)
{
    const QString request = QStringLiteral("triggerNameSnapshot");
    if (!snapshotEditAccepted(request, snapshot, c.machines().nameMachine->isRunning()))
        return;
    const QString name = cutName(snapshot.name);
    if (name.isEmpty()) {
        refuseRequest(request, QStringLiteral("The name is empty."));
        return;
    }
    // Written back into the request before the edit is built from it, so the machine works with
    // the cut name and not the one typed.
    snapshot.name = name;
    const WaypointInput edit = snapshotEditOf(snapshot);
    StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_START, &edit));
}

void DeviceRequests::triggerWriteShowImage(ShowFileRequest image)
{
    const QString request = QStringLiteral("triggerWriteShowImage");
    if (!showRequestAccepted(request))
        return;
    const quint32 fileId = quint32(image.fileId);
    // Image ids run from 0 to 64. The unsigned comparison also refuses -1, which the write machine
    // would take for the show notes.
    if (fileId > 64) {
        refuseRequest(request, QStringLiteral("Image %1 is out of range.").arg(qint32(fileId)));
        return;
    }
    // Must come before the file is opened below, since opening replaces the current transfer.
    if (showFileTransferBusy()) {
        refuseRequest(request, QStringLiteral("Another show transfer is under way."));
        return;
    }
    QString path = image.path;
    // Without a path the file name follows from the id: 0 gives Show.png and 7 gives Image7.png.
    if (path.isEmpty()) {
        QString name = fileId == 0 ? QStringLiteral("Show.png") : QStringLiteral("Image%1.png").arg(fileId);
        c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFile(name, CARILLO_FILE_IMAGE));
    } else {
        c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFileFromFullPath(path, CARILLO_FILE_IMAGE));
    }
    // No current transfer after the replacement means the file did not open. The machine must not
    // be started then, as it would have nothing to send.
    if (!c.transfers().getCurrentTransfer()) {
        refuseRequest(request, QStringLiteral("The image file could not be read."));
        return;
    }
    const WaypointInput edit = showFileEditOf(image);
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_START, &edit));
}

void DeviceRequests::triggerDeleteShowImage(ShowFileRequest images)
{
    startShowFileErase(QStringLiteral("triggerDeleteShowImage"), images);
}

void DeviceRequests::triggerWriteShowNotes(ShowFileRequest notes)
{
    const QString request = QStringLiteral("triggerWriteShowNotes");
    if (!showRequestAccepted(request))
        return;
    QString path = notes.path;
    // Unlike an image, the notes have no default file name to fall back on, so a path is required.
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
    notes.fileId = -1;
    const WaypointInput edit = showFileEditOf(notes);
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_START, &edit));
}

void DeviceRequests::triggerDeleteShowNotes(ShowFileRequest notes)
{
    startShowFileErase(QStringLiteral("triggerDeleteShowNotes"), notes);
}

// Shared by the image and notes slots; the request name only serves the log, the refusal and the
// lock release.
void DeviceRequests::startShowFileErase(const QString& request, const ShowFileRequest& files)
{
    if (!showRequestAccepted(request))
        return;
    // One id from -1 (the notes) to 64 is enough to go on: a list holding just -1 passes, while an
    // empty list or one holding just 70 is refused.
    bool any = false;
    for (int id : files.fileIds)
        any = any || (id >= -1 && id <= 64);
    if (!any) {
        refuseRequest(request, QStringLiteral("No file to delete was given."));
        return;
    }
    if (c.machines().eraseMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another deletion is under way."));
        return;
    }
    const WaypointInput edit = showFileEditOf(files);
    StateEvent::drop(c.machines().eraseMachine->hitWaypoint(ERASE_START, &edit));
}

void DeviceRequests::triggerSetShowParameter(ShowValueRequest change)
{
    const QString request = QStringLiteral("triggerSetShowParameter");
    if (!showRequestAccepted(request))
        return;
    const int pid = change.pid;
    // The upper bound comes from the model, not from a constant. With 10 show parameters, ids 1 to
    // 9 are accepted and 10 is refused.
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
    edit.value = change.value;
    edit.timestamp = change.timestamp;
    const WaypointInput input = edit;
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_START, &input));
}

// Runs on the same machine as triggerSetShowParameter, so a rename and a parameter change exclude
// each other. No parameter id is set in the edit, only the name and timestamp.
void DeviceRequests::triggerNameShow(ShowValueRequest rename)
{
    const QString request = QStringLiteral("triggerNameShow");
    if (!showRequestAccepted(request))
        return;
    if (c.machines().parameterMachine->isRunning()) {
        refuseRequest(request, QStringLiteral("Another show change is under way."));
        return;
    }
    ShowValueEdit change;
    change.name = cutName(rename.name);
    change.timestamp = rename.timestamp;
    const WaypointInput input = change;
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_START, &input));
}

// Takes over the archive at path: once the push is known to be for this mixer, the file is removed
// whether the push goes ahead or not. A push for another mixer object returns early and leaves the
// file alone.
void DeviceRequests::triggerPushShow(OrvDevice* orvDevice, QString path)
{
    // Only a push meant for this connection's own mixer object: compared by
    // identity, as its name may be renamed on the GUI thread meanwhile.
    if (!orvDevice || orvDevice != c.getDevice())
        return;
    // The mixer's own show would be lost to a push: it is stored nowhere.
    // The window's show gate refuses such a Load before anything is sent;
    // this is the same gate asked again for one asked just before the state
    // began, said once.
    const QString refusal = orvDevice->showRequestRefusal();
    if (!refusal.isEmpty()) {
        QFile::remove(path);
        ShowLibraryLink::cancelPush(c.getDevice());
        refuseRequest(QStringLiteral("triggerPushShow"), refusal);
        return;
    }
    c.transfers().replaceCurrentTransfer(c.transfers().selectAndOpenFileFromFullPath(path, CARILLO_FILE_SHOW));
    QFile::remove(path); // read whole: the packed archive is not needed again
    if (!c.transfers().getCurrentTransfer()) {
        // Two reports with different jobs: this one logs and emits request_refused, the next
        // releases the pushed show and lets the push machine react.
        refuseRequest(QStringLiteral("triggerPushShow"), QStringLiteral("The show archive could not be read."));
        pushShowFailed(orvDevice, QStringLiteral("The show could not be sent to the mixer: its archive could not be read."));
        return;
    }
    // The caller may have locked the operations already, so the lock is taken only if it is
    // missing. The push must not start without it.
    if (!c.getDevice()->isAllShowOperationsLocked())
        c.getDevice()->lockAllShowOperations();
    // No input is passed, because the archive is already open as the current transfer.
    c.sendEvent(c.machines().pushMachine->hitWaypoint(PUSH_START, nullptr));
}

// Also reached from outside this class, so the mixer object is checked again here and a failure
// meant for another connection is ignored.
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
    // Only the last branch starts a pull. During a pull or a read the request is just noted in a
    // flag, so three requests made during one pull leave a single repeat behind, not three.
    if (c.machines().pullMachine->pulling)
        c.machines().pullMachine->repeat = true;
    else if (c.machines().readMachine->isRunning())
        c.machines().pullMachine->pending = true;
    else
        c.sendEvent(c.machines().pullMachine->hitWaypoint(PULL_START, nullptr));
}

void DeviceRequests::triggerIpChange(IpChangeRequest ip)
{
    const QString request = QStringLiteral("triggerIpChange");
    if (!acceptsRequest(request))
        return;
    // Zero counts as no address. The test stands before the branch, so it covers the disconnect
    // machine as well as the direct frame.
    if (ip.staticAddress == 0) {
        refuseRequest(request, QStringLiteral("No address was given."));
        return;
    }
    if (ip.collapseTunnel) {
        NetworkChange network;
        network.isStatic = ip.isStatic;
        network.staticAddress = ip.staticAddress;
        network.subnetMask = ip.subnetMask;
        network.defaultGateway = ip.defaultGateway;
        const WaypointInput change = network;
        c.sendEvent(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    DeviceInfo info;
    info.isStatic = ip.isStatic;
    info.staticAddress = ip.staticAddress;
    info.subnetMask = ip.subnetMask;
    info.defaultGateway = ip.defaultGateway;
    c.sendEvent(new StateEvent(CarilloSystemRequests::setStaticIpConfig(info),
                             QStringLiteral("ENQUEUEing SET STATIC IP CONFIG message...")));
}

void DeviceRequests::triggerWifiChange(WifiChangeRequest wifi)
{
    const QString request = QStringLiteral("triggerWifiChange");
    if (!acceptsRequest(request))
        return;
    if (wifi.collapseTunnel) {
        // No name or address travels with a network configuration.
        const WaypointInput change = NetworkChange();
        c.sendEvent(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_START, &change));
        return;
    }
    // The configuration holds the password: the log names the message only.
    c.sendEvent(new StateEvent(CarilloSystemRequests::setNetworkConfig(wifi.info),
                             QStringLiteral("ENQUEUEing SET NETWORK CONFIG message...")));
}

void DeviceRequests::triggerSiteSurvey()
{
    if (!acceptsRequest(QStringLiteral("triggerSiteSurvey")))
        return;
    // The mixer scans the air before it answers.
    CarilloMessage* message = CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_SITE_SURVEY);
    // The link's default wait is 5 seconds, and a reply time-out makes it give up and reopen the
    // connection. The longer wait keeps a slow scan from being taken for a dead mixer.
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

void DeviceRequests::triggerSetDeviceConfig(QVariantHash record)
{
    // No sender is wired and the mixer takes its configuration through the
    // name and address requests: nothing is sent.
    Q_UNUSED(record)
}

void DeviceRequests::triggerSendTransportCommand(uint command, uint data)
{
    if (!acceptsRequest(QStringLiteral("triggerSendTransportCommand")))
        return;
    // The command takes its number by address, which also tells this overload from the one taking
    // a string.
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
    // A text that is too long is refused, not cut as names are elsewhere in this class. The test
    // must come before the StateEvent is made, so that no event is built around a null message.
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
    // Multitrack needs two separate status requests, with the transport status queued first;
    // otherwise the music status alone is asked for.
    if (multitrack) {
        c.enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_TRANSPORT));
        c.enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_MULTITRACK));
    } else {
        c.enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_MUSIC));
    }
}

// Makes no connection check and emits no request_refused, so the return value is the caller's only
// answer from this slot. A queued signal connection would discard it.
bool DeviceRequests::triggerFileBrowse(QString fileName)
{
    return c.transfers().browse(fileName);
}
