#pragma once

#include <QObject>

class QTimer;

// The communications-side manager, living on the communications thread. For
// now it drives every device connection with one repeating 25 ms tick
// (comms_timer_fired); discovery and connection management grow here.
class ConnectivityManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int commsTickMs = 25;

    // The manager; the first call builds the controller, which builds the
    // manager and starts the communications thread.
    static QObject* get_instance();
    // Deletes the controller (stopping the thread) when there is one.
    static void free_instance();

    ConnectivityManager();
    ~ConnectivityManager() override;

signals:
    // Every 25 ms on the communications thread.
    void comms_timer_fired();

public slots:
    void commsTimerFired();

private:
    QTimer* commsTimer = nullptr;
};
