#pragma once

// The loopback peer and the connection to it, each on a thread other than
// the bench's: the peer on a thread of its own, the connection on the
// communications thread, where the connectivity manager ticks it.

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ConnectionTestPeer.h"
#include "ConnectivityManager.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>

#include <functional>

class PeerOnThread
{
public:
    // Starts the thread and makes the peer on it; prepare sets the peer up
    // (answers, observer) before it listens.
    explicit PeerOnThread(const std::function<void(ConnectionTestPeer&)>& prepare)
    {
        thread.setObjectName(QStringLiteral("PeerThread"));
        thread.start();
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &context,
            [this, &prepare] {
                peer = new ConnectionTestPeer;
                prepare(*peer);
                peer->listen();
            },
            Qt::BlockingQueuedConnection);
    }

    // Deletes the peer on its thread and stops the thread.
    ~PeerOnThread()
    {
        QMetaObject::invokeMethod(&context, [this] { delete peer; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    PeerOnThread(const PeerOnThread&) = delete;
    PeerOnThread& operator=(const PeerOnThread&) = delete;

    QThread thread;
    // Lives on the peer's thread: the receiver of calls into it.
    QObject context;
    ConnectionTestPeer* peer = nullptr;
};

// A connection to the peer at port, moved to the communications thread (the
// connectivity manager is made if it was not). Not connected yet.
inline CarilloDevice* connectionOnCommsThread(quint16 port)
{
    QObject* manager = ConnectivityManager::get_instance();
    BonjourRecord record(QStringLiteral("Hollins\u2022Bench"), QHostAddress(QHostAddress::LocalHost), port);
    auto* device = new CarilloDevice(&record);
    device->moveToThread(manager->thread());
    return device;
}

// Deletes the connection on its thread, then the connectivity manager.
inline void deleteConnectionOnCommsThread(CarilloDevice* device)
{
    QMetaObject::invokeMethod(device, [device] { delete device; }, Qt::BlockingQueuedConnection);
    ConnectivityManager::free_instance();
}
