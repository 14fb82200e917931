#pragma once

#include <QObject>

// Turns the computer's sleep and wake into two signals. On Linux the source is
// logind's PrepareForSleep(bool) signal on the system bus; without a system
// bus (or without logind) the delegate stays quietly inactive.
class PlatformDelegateCpp : public QObject
{
    Q_OBJECT

public:
    explicit PlatformDelegateCpp(QObject* parent = nullptr);
    ~PlatformDelegateCpp() override;

    // Subscribes once; a second call does nothing. False when no system bus
    // or subscription is available.
    bool registerForNotifications();
    void unregisterFromNotifications();
    bool isRegistered() const { return m_registered; }

signals:
    void applicationWillSleep();
    void applicationWillWake();

private slots:
    // logind sends true before the computer sleeps and false after it wakes.
    void prepareForSleep(bool sleeping);

private:
    bool m_registered = false;
};
