#pragma once

#include "QZeroConfService.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// DNS-SD browsing through the Avahi daemon, IPv4 only. The object lives on,
// and reports on, the thread that owns it: Avahi is driven by that thread's
// event loop, and every report is made from an event of that loop, never
// from inside an Avahi callback, so any slot may stop or delete the object.
//
// Services are reported once resolved: serviceAdded when first resolved,
// serviceUpdated when its address, port or host changes, serviceRemoved when
// the network withdraws it. The daemon reports an instance once per network
// interface; the object makes one service of the instances with one name
// and domain. That service carries the resolution of the earliest resolved
// interface that still has it, changes (serviceUpdated) to another
// interface's when that one loses it, and is removed with the last one.
//
// stopBrowser() reports every known service through serviceRemoved before it
// returns, then forgets them. startBrowser() while a browse runs emits
// error(browserFailed) and leaves the running browse as it is.
//
// A daemon that cannot be reached, drops the connection or fails the browse
// makes the object emit error(browserFailed) and rebuild the browse itself,
// on the back-off schedule of QZeroConfBackoff, which every QZeroConf of a
// thread shares: an owner that answers the error by replacing the object
// still waits out the back-off. Services known before a rebuild are kept and
// matched against what the rebuilt browse finds; the ones it has not seen
// once it settles are reported removed. A bus without a daemon is no error:
// the object waits for the daemon to appear.
class QZeroConf : public QObject
{
    Q_OBJECT
public:
    enum error_t {
        noError = 0,
        browserFailed = 1,
    };
    Q_ENUM(error_t)

    explicit QZeroConf(QObject *parent = nullptr);
    // Releases the browse without reporting anything.
    ~QZeroConf() override;

    // Browses for `type` ("_carillo._tcp") in the default domain over IPv4.
    // IPv4Protocol and AnyIPProtocol both browse IPv4; IPv6Protocol is
    // refused with a warning and browses nothing.
    // Virtual so that tests can put a scripted browser in its place.
    virtual void startBrowser(const QString &type,
                              QAbstractSocket::NetworkLayerProtocol protocol = QAbstractSocket::AnyIPProtocol);
    virtual void stopBrowser();
    // True from a successful startBrowser until stopBrowser, also while the
    // daemon is away and the object waits to rebuild.
    virtual bool browserExists() const;

    // The services currently known, in the order they were added.
    QList<QZeroConfService> services() const;
    // Milliseconds until the next attempt to reach the daemon; -1 when no
    // attempt is pending.
    int nextAttemptInMs() const;

signals:
    void serviceAdded(QZeroConfService service);
    void serviceUpdated(QZeroConfService service);
    void serviceRemoved(QZeroConfService service);
    void error(QZeroConf::error_t error);

private:
    class Private;
    friend class Private;
    std::unique_ptr<Private> d;
};
