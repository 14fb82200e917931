#include "ConnectivityManager.h"

#include "ConnectivityManagerController.h"
#include "BonjourRecord.h"
#include "QNotification.h"
#include "array_info.h"

#include <QMutex>
#include <QTimer>

QObject* ConnectivityManager::get_instance()
{
    static QMutex lock;
    QMutexLocker locker(&lock);
    if (!ConnectivityManagerController::controller)
        ConnectivityManagerController::controller = new ConnectivityManagerController;
    return ConnectivityManagerController::connectivityManager;
}

void ConnectivityManager::free_instance()
{
    delete ConnectivityManagerController::controller;
    ConnectivityManagerController::controller = nullptr;
}

ConnectivityManager::ConnectivityManager()
{
    qRegisterMetaType<array_info>("array_info");
    qRegisterMetaType<BonjourRecord>("BonjourRecord");
    registerQNotificationType();
    commsTimer = new QTimer(this);
    commsTimer->setSingleShot(false);
    commsTimer->setTimerType(Qt::PreciseTimer);
    connect(commsTimer, &QTimer::timeout, this, &ConnectivityManager::commsTimerFired);
    commsTimer->start(commsTickMs);
}

ConnectivityManager::~ConnectivityManager()
{
    commsTimer->stop();
}

void ConnectivityManager::commsTimerFired()
{
    emit comms_timer_fired();
}
