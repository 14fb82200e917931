#pragma once

#include "ConnectionRequests.h"
#include "NetworkRequests.h"

#include <QObject>
#include <QString>
#include <QVariantHash>

class CarilloDevice;
class OrvDevice;

// The request slots (names beginning with trigger) through which the GUI side
// asks a connected device for something: snapshot and show edits, names,
// network settings, recorder transport commands, show push and pull.
//
// A request a slot cannot carry out (no connection, a value out of range, an
// empty name, a file that does not open, the same kind of edit already under
// way) sends nothing and is reported through the connection's
// request_refused, so the caller can tell the user and undo what it
// prepared. Owned by the connection, on its thread.
class DeviceRequests : public QObject
{
    Q_OBJECT

public:
    explicit DeviceRequests(CarilloDevice& connection);

public slots:
    void triggerSetDeviceName(DeviceNameRequest request);
    void triggerLoadSnapshot(SnapshotRequest request);
    void triggerStoreSnapshot(SnapshotRequest request);
    void triggerDeleteSnapshot(SnapshotRequest request);
    void triggerNameSnapshot(SnapshotRequest request);
    void triggerWriteShowImage(ShowFileRequest request);
    void triggerDeleteShowImage(ShowFileRequest request);
    void triggerWriteShowNotes(ShowFileRequest request);
    void triggerDeleteShowNotes(ShowFileRequest request);
    void triggerSetShowParameter(ShowValueRequest request);
    void triggerNameShow(ShowValueRequest request);
    void triggerPushShow(OrvDevice* orvDevice, QString path);
    // A push for this connection's own mixer that could not start (its lock
    // refused, its archive not built or not opened): the pushed show is
    // released and the push machine's refusal handling runs, which sends a
    // running connect sequence back to the lock status. Outside it the notice
    // gives reason, or the show collision when it is empty.
    void pushShowFailed(OrvDevice* orvDevice, const QString& reason = QString());
    void triggerPullShow();
    void triggerIpChange(IpChangeRequest request);
    void triggerWifiChange(WifiChangeRequest request);
    void triggerSiteSurvey();
    void triggerGetSubdeviceName();
    // The mixer's configuration record ("name", "collapseTunnel", "isStatic",
    // "staticAddress", "subnetMask", "defaultGateway"); no sender is wired.
    void triggerSetDeviceConfig(QVariantHash record);
    void triggerSendTransportCommand(uint command, uint data);
    void triggerSendStringTransportCommand(uint command, QString data);
    void triggerTidewellStatusMessage(bool multitrack);
    // Downloads a file for the recorder's browser; false when the name is
    // empty or its download runs already.
    bool triggerFileBrowse(QString fileName);

private:
    // A refusal is logged and reported (always false); a refused show edit
    // frees the show operations its show locked unless another show edit
    // holds them.
    bool refuseRequest(const QString& request, const QString& reason);
    static bool isShowEditRequest(const QString& request);
    // False (reported) without a ready connection to a mixer object.
    bool acceptsRequest(const QString& request);
    // acceptsRequest, and the mixer object's show gate lets it through: with
    // a show this computer could not store, no show edit is made.
    bool showRequestAccepted(const QString& request);
    bool snapshotRequestAccepted(const QString& request, const SnapshotRequest& snapshot, quint32 lowest, bool busy);
    // A snapshot edit (store, delete, name) of snapshot 1 or higher, while its
    // machine is idle and no snapshot edit holds the lock.
    bool snapshotEditAccepted(const QString& request, const SnapshotRequest& snapshot, bool machineRunning);
    // A show file transfer or show pull or push runs on the current transfer.
    bool showFileTransferBusy() const;
    void startShowFileErase(const QString& request, const ShowFileRequest& files);

    CarilloDevice& c;
};
