#pragma once

#include <QObject>
#include <QString>

class CarilloDevice;
class QTimer;

// What one connection tells the user: the show-collision and disconnect
// alerts and the firmware-update watchdog's dialogs with their buttons. Owned
// by the connection (a child of it, on its thread); every dialog goes through
// the one generic dialog, posted to its (GUI) thread as one sequence.
class DeviceAlerts : public QObject
{
    Q_OBJECT

public:
    DeviceAlerts(CarilloDevice& connection, QObject* parent = nullptr);

    // A dialog with the title, the text and a Dismiss button; from any
    // thread.
    static void alert(const QString& title, const QString& text, QObject* owner = nullptr);
    // alert, unless the same notice (title and text) is up still: a
    // reconnect that meets the same state says it once.
    void alertUnlessUp(const QString& title, const QString& text);
    // owner: the state the notice is about, whose withdrawal takes it.
    void collisionAlert(const QString& text, QObject* owner = nullptr);
    void disconnectAlert(const QString& text);
    // The text shown for a device's disconnect code.
    static QString disconnectTextForCode(quint32 code, const QString& modelName);

    // Bounds a firmware update across the device's reboot: updateTimerFired
    // when it expires. Stopping one that does not run does nothing.
    void startUpdateDeadline(int ms);
    void stopUpdateDeadline();
    // The running deadline's length, -1 when none runs.
    int updateDeadlineMs() const;

public slots:
    // The watchdog's "Continue": the update goes on once the device is back.
    void updatePoochedButtonPressed();
    // The firmware update's time-out: the running update is told, or the
    // user is asked to reconnect when the connection is down.
    void updateTimerFired();
    void triggerAbortUpdate();

private:
    CarilloDevice& c;
    QTimer* updateTimer;
};
