/*
 * Routes Qt's process-wide log output to ZavuduzezuServer's handler between start() and stop().
 */
#include "ZavuduzezuStarter.h"

#include "ZavuduzezuServer.h"

#include <QtDebug>

ZavuduzezuStarter::ZavuduzezuStarter(QObject* parent)
    : QObject(parent)
{
}

void ZavuduzezuStarter::start()
{
    qInstallMessageHandler(&ZavuduzezuServer::messageHandler);
    qDebug("Starting...");
}

void ZavuduzezuStarter::stop()
{
    // Null puts Qt's default handler back.
    qInstallMessageHandler(nullptr);
}
