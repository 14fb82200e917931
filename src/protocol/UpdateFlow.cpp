/*
 * Hands out the installed factory's update flow or else the base one, whose waypoints only change
 * its own state and never yield a request.
 */
#include "UpdateFlow.h"

#include <atomic>

#include "FileObject.h"
#include "StateEvent.h"

namespace {
std::atomic<UpdateFlow::Factory> installedFactory { nullptr };
}

void UpdateFlow::installFactory(Factory factory)
{
    installedFactory.store(factory);
}

UpdateFlow* UpdateFlow::create(Kind kind, MachineContext* device, QObject* parent)
{
    if (Factory factory = installedFactory.load()) {
        // A null from the factory also falls through to the base flow.
        if (UpdateFlow* flow = factory(kind, device, parent))
            return flow;
    }
    return new UpdateFlow(kind, device, parent);
}

UpdateFlow::UpdateFlow(Kind kind, MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
    , flowKind(kind)
{
}

UpdateFlow::~UpdateFlow()
{
    qDeleteAll(files);
}

int UpdateFlow::abortWaypoint() const
{
    return flowKind == MainApplication ? int(BLACK_WAYPOINT_ABORT) : int(WHITE_WAYPOINT_ABORT);
}

StateEvent* UpdateFlow::hitWaypoint(int waypoint, const WaypointInput* input)
{
    Q_UNUSED(input)
    // Both start waypoints are 0.
    if (waypoint == BLACK_WAYPOINT_START) {
        // A repeated start is ignored while running; after an abort it restarts at step 0.
        if (!running) {
            running = true;
            step = BLACK_WAYPOINT_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    // The number depends on the kind: 12 stops an Updater flow, but a MainApplication flow ignores
    // it and stops at 19.
    if (waypoint == abortWaypoint()) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
