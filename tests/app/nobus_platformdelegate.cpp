/*
 * Checks that a delegate without a reachable system bus refuses registration, and that
 * unregistering afterwards is still accepted.
 */
#include "PlatformDelegateCpp.h"

#include <QtTest>

// Without a system bus the delegate stays inactive and quiet.
class TestPlatformDelegateWithoutBus : public QObject
{
    Q_OBJECT

private slots:
    void inactiveWithoutSystemBus()
    {
        // Set before the delegate is constructed, so the address already applies inside its
        // constructor.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tessara-test-bus");
        PlatformDelegateCpp delegate;
        QVERIFY(!delegate.registerForNotifications());
        QVERIFY(!delegate.isRegistered());
        delegate.unregisterFromNotifications();
    }
};

QTEST_GUILESS_MAIN(TestPlatformDelegateWithoutBus)
#include "nobus_platformdelegate.moc"
