#pragma once

#include <QObject>
#include <QThread>

class ConnectivityManager;

// Owner of the communications thread ("CommsThread", highest priority) on
// which the connectivity manager and every device connection live. Built by
// the first ConnectivityManager::get_instance(), deleted by free_instance().
class ConnectivityManagerController : public QObject
{
    Q_OBJECT

public:
    // Longest wait for the communications thread at shutdown.
    static constexpr unsigned long shutdownWaitMs = 3000;

    ConnectivityManagerController();
    // Asks the thread to quit and waits for it (bounded); the manager is
    // deleted on the thread as it finishes.
    ~ConnectivityManagerController() override;

    static ConnectivityManagerController* controller;
    static ConnectivityManager* connectivityManager;

    QThread thread;
};
