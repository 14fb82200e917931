/*
 * Starts the thread with the manager already moved onto it; on destruction ends the event loop and
 * waits before clearing the shared manager pointer.
 */
#include "ConnectivityManagerController.h"
#include "LogCategories.h"

#include "ConnectivityManager.h"

ConnectivityManagerController* ConnectivityManagerController::controller = nullptr;
ConnectivityManager* ConnectivityManagerController::connectivityManager = nullptr;

ConnectivityManagerController::ConnectivityManagerController()
{
    thread.setObjectName(QStringLiteral("CommsThread"));
    auto* manager = new ConnectivityManager;
    connectivityManager = manager;
    manager->moveToThread(&thread);
    // Deferred deletes posted at finished still run on the ending thread, so the manager is
    // destroyed where it lived.
    connect(&thread, &QThread::finished, manager, &QObject::deleteLater);
    thread.start(QThread::HighestPriority);
}

ConnectivityManagerController::~ConnectivityManagerController()
{
    // Ends only the event loop: a slot already running completes first, hence the wait.
    thread.quit();
    if (!thread.wait(shutdownWaitMs))
        qCWarning(lcDiscovery, "The communications thread did not finish within %lu ms", shutdownWaitMs);
    connectivityManager = nullptr;
}
