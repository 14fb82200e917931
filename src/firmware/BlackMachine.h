#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class FileObject;
class StateEvent;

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

// The firmware update of a device running its main application.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: BLACK_WAYPOINT_START starts it (running, step 0)
// and it waits there; BLACK_WAYPOINT_ABORT stop it. Every other waypoint is ignored
// and returns null.
class BlackMachine : public QObject
{
    Q_OBJECT

public:
    BlackMachine(CarilloDevice* device, QObject* parent = nullptr);
    ~BlackMachine() override;

    StateEvent* hitWaypoint(black_waypoint waypoint, QHash<QString, QVariant>* input);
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
