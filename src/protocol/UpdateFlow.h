#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class FileObject;
class StateEvent;

// Waypoints of the update of a device running its main application.
enum black_waypoint {
    BLACK_WAYPOINT_START = 0,
    BLACK_WAYPOINT_SOFT_INFO = 1,
    BLACK_WAYPOINT_BOOT_CODE_SET = 2,
    BLACK_WAYPOINT_SHOW_INFO = 3,
    BLACK_WAYPOINT_SHOW_INFO_ACK = 4,
    BLACK_WAYPOINT_SHOW_PULLED = 5,
    BLACK_WAYPOINT_SYNC_STARTED = 6,
    BLACK_WAYPOINT_PARAMETERS = 7,
    BLACK_WAYPOINT_STRINGS = 8,
    BLACK_WAYPOINT_SYNC_OK = 9,
    BLACK_WAYPOINT_UPDATE_BEGUN = 10,
    BLACK_WAYPOINT_FILE_OPENED = 11,
    BLACK_WAYPOINT_FILE_SENT = 12,
    BLACK_WAYPOINT_FILE_CLOSED = 13,
    BLACK_WAYPOINT_PROCESS_SUCCESS = 14,
    BLACK_WAYPOINT_PROCESS_FAILURE = 15,
    BLACK_WAYPOINT_REBOOTED = 16,
    BLACK_WAYPOINT_DISCONNECTED = 17,
    BLACK_WAYPOINT_TIMER = 18,
    BLACK_WAYPOINT_ABORT = 19,
};

// Waypoints of the update of a device running its updater application.
enum white_waypoint {
    WHITE_WAYPOINT_START = 0,
    WHITE_WAYPOINT_SOFT_INFO = 1,
    WHITE_WAYPOINT_BOOT_CODE = 2,
    WHITE_WAYPOINT_UPDATE_BEGUN = 3,
    WHITE_WAYPOINT_FILE_OPENED = 4,
    WHITE_WAYPOINT_FILE_SENT = 5,
    WHITE_WAYPOINT_FILE_CLOSED = 6,
    WHITE_WAYPOINT_PROCESS_SUCCESS = 7,
    WHITE_WAYPOINT_PROCESS_FAILURE = 8,
    WHITE_WAYPOINT_REBOOTED = 9,
    WHITE_WAYPOINT_CANCELLED = 10,
    WHITE_WAYPOINT_TIMER = 11,
    WHITE_WAYPOINT_ABORT = 12,
};

// A firmware update flow as the connection drives it: the connection's
// handlers hit its waypoints and send the request it hands back in a
// StateEvent (null when there is nothing to send).
//
// The flows are built by the firmware layer, which sits above the connection
// and installs their factory at start-up. Without one a connection gets this
// base flow, which only starts (running, step 0) on its start waypoint and
// stops on its abort waypoint, so the connect sequence's hand-over can still
// be followed.
class UpdateFlow : public QObject
{
    Q_OBJECT

public:
    enum Kind {
        MainApplication, // waypoints black_waypoint
        Updater,         // waypoints white_waypoint
    };
    using Factory = UpdateFlow* (*)(Kind kind, MachineContext* device, QObject* parent);

    // Called once at start-up by the layer that builds the flows.
    static void installFactory(Factory factory);
    static UpdateFlow* create(Kind kind, MachineContext* device, QObject* parent);

    UpdateFlow(Kind kind, MachineContext* device, QObject* parent = nullptr);
    ~UpdateFlow() override;

    virtual StateEvent* hitWaypoint(int waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The step reached, numbered as the waypoint that led there; -1 before
    // the first start.
    virtual int getStep() const { return step; }
    Kind kind() const { return flowKind; }

    // The files still to post, filled by the connect sequence before the
    // start; the flow deletes those left when it is destroyed.
    QList<FileObject*> files;
    // The number of files of this update, set by the connect sequence.
    quint8 fileCount = 0;

protected:
    int abortWaypoint() const;

    bool running = false;
    MachineContext* device;

private:
    // The base flow's step; the flows keep their own.
    int step = -1;
    Kind flowKind;
};
