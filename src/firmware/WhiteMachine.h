#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class FileObject;
class StateEvent;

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

// The firmware update of a device running its updater application.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: WHITE_WAYPOINT_START starts it (running, step 0)
// and it waits there; WHITE_WAYPOINT_ABORT stop it. Every other waypoint is ignored
// and returns null.
class WhiteMachine : public QObject
{
    Q_OBJECT

public:
    WhiteMachine(CarilloDevice* device, QObject* parent = nullptr);
    ~WhiteMachine() override;

    StateEvent* hitWaypoint(white_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

    // The files still to post, filled by the connect sequence before the
    // start; the machine deletes those left when it is destroyed.
    QList<FileObject*> files;
    // The number of files of this update, set by the connect sequence.
    quint8 fileCount = 0;

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
