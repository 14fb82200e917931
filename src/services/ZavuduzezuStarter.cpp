/*
 * Swaps Qt's single process-wide message handler, so both calls take effect for the logging of
 * every thread.
 */
#include "ZavuduzezuStarter.h"
#include "LogCategories.h"

#include "ZavuduzezuServer.h"

#include <QtDebug>

ZavuduzezuStarter::ZavuduzezuStarter(QObject* parent)
    : QObject(parent)
{
}

void ZavuduzezuStarter::start()
{
    qInstallMessageHandler(&ZavuduzezuServer::messageHandler);
    qCDebug(lcApp, "Starting...");
}

void ZavuduzezuStarter::stop()
{
    qInstallMessageHandler(nullptr);
}
