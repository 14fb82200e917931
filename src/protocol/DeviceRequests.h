#pragma once

#include "QNotification.h"

#include <QObject>
#include <QString>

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
    void triggerSetDeviceName(QNotification record);
    void triggerLoadSnapshot(QNotification record);
    void triggerStoreSnapshot(QNotification record);
    void triggerDeleteSnapshot(QNotification record);
    void triggerNameSnapshot(QNotification record);
    void triggerWriteShowImage(QNotification record);
    void triggerDeleteShowImage(QNotification record);
    void triggerWriteShowNotes(QNotification record);
    void triggerDeleteShowNotes(QNotification record);
    void triggerSetShowParameter(QNotification record);
    void triggerNameShow(QNotification record);
    void triggerPushShow(OrvDevice* orvDevice, QString path);
    // A push for this connection's own mixer that could not start (its lock
    // refused, its archive not built or not opened): the pushed show is
    // released and the push machine's refusal handling runs, which sends a
    // running connect sequence back to the lock status. Outside it the notice
    // gives reason, or the show collision when it is empty.
    void pushShowFailed(OrvDevice* orvDevice, const QString& reason = QString());
    void triggerPullShow();
    void triggerIpChange(QNotification record);
    void triggerWifiChange(QNotification record);
    void triggerSiteSurvey();
    void triggerGetSubdeviceName();
    void triggerSetDeviceConfig(QNotification record);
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
    bool snapshotRequestAccepted(const QString& request, const QNotification& record, quint32 lowest, bool busy);
    // A snapshot edit (store, delete, name) of snapshot 1 or higher, while its
    // machine is idle and no snapshot edit holds the lock.
    bool snapshotEditAccepted(const QString& request, const QNotification& record, bool machineRunning);
    // A show file transfer or show pull or push runs on the current transfer.
    bool showFileTransferBusy() const;
    void startShowFileErase(const QString& request, QNotification& record);

    CarilloDevice& c;
};
