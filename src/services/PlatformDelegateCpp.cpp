/*
 * Relays logind's sleep signal from the system bus as two Qt signals. Registering connects the
 * private slot on the bus, and the slot turns the signal's bool into one of the two.
 * Unregistering, which destruction also does, takes the connection away; m_registered keeps
 * connect and disconnect paired.
 */
#include "PlatformDelegateCpp.h"
#include "LogCategories.h"

#include <QDBusConnection>
#include <QtDebug>

namespace {
const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";
const char kSignal[] = "PrepareForSleep";
} // namespace

PlatformDelegateCpp::PlatformDelegateCpp(QObject* parent)
    : QObject(parent)
{
}

PlatformDelegateCpp::~PlatformDelegateCpp()
{
    unregisterFromNotifications();
}

bool PlatformDelegateCpp::registerForNotifications()
{
    if (m_registered)
        return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    // Matched on logind's bus name, so no other client of the bus can fake a
    // sleep or wake.
    m_registered = bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                               QLatin1String(kSignal), this, SLOT(prepareForSleep(bool)));
    // A failed connect leaves the flag false, so a later call tries again.
    return m_registered;
}

void PlatformDelegateCpp::unregisterFromNotifications()
{
    if (!m_registered)
        return;
    // Has to name the same service, path, interface, signal and slot as the connect, or it matches
    // no connection.
    QDBusConnection::systemBus().disconnect(QLatin1String(kService), QLatin1String(kPath),
                                            QLatin1String(kInterface), QLatin1String(kSignal), this,
                                            SLOT(prepareForSleep(bool)));
    m_registered = false;
}

void PlatformDelegateCpp::prepareForSleep(bool sleeping)
{
    if (sleeping) {
        qCDebug(lcApp, "* Received sleep notification");
        emit applicationWillSleep();
    } else {
        qCDebug(lcApp, "* Received wake notification");
        emit applicationWillWake();
    }
}
