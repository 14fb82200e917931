#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class FileTransferObject;
class StateEvent;

enum post_waypoint {
    POST_START = 0,
    POST_OPEN_REFUSED = 1,
    POST_OPENED = 2,
    POST_ACKED = 3,
    POST_INFO_READY = 4,
    POST_INFO_BUSY = 5,
    POST_INFO_FAILED = 6,
    POST_CLOSED = 7,
    POST_FINISH = 9,
};

// One file upload to the device; made per transfer with its own process id.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: POST_START starts it (running, step 0)
// and it waits there; POST_FINISH stop it. Every other waypoint is ignored
// and returns null.
class PostMachine : public QObject
{
    Q_OBJECT

public:
    PostMachine(CarilloDevice* device, int processId, QObject* parent = nullptr);

    StateEvent* hitWaypoint(post_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

    // The transfer's key in the connection's transferMachines; every request
    // of the machine carries it.
    int getProcessId() const { return processId; }
    // The upload this machine sends.
    void setFileToPost(FileTransferObject* transfer) { fileToPost = transfer; }
    FileTransferObject* getFileToPost() const { return fileToPost; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
    int processId;
    FileTransferObject* fileToPost = nullptr;
};
