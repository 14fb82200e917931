/*
 * Supplies the connection layer with a factory that builds an update's state machine: the main
 * application's for that kind, the updater's for the rest.
 */
#include "UpdateFlows.h"

#include "BlackMachine.h"
#include "WhiteMachine.h"

namespace {

UpdateFlow* createUpdateFlow(UpdateFlow::Kind kind, MachineContext* device, QObject* parent)
{
    if (kind == UpdateFlow::MainApplication)
        return new BlackMachine(device, parent);
    return new WhiteMachine(device, parent);
}

} // namespace

void installUpdateFlows()
{
    UpdateFlow::installFactory(&createUpdateFlow);
}
