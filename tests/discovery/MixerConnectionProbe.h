#pragma once

#include "CarilloDevice.h"
#include "ConnectMachine.h"
#include "ConnectivityManager.h"
#include "OrvDevice.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "QueuedCall.h"

#include <QCoreApplication>
#include <QList>

// What the mixer connections look like, read on the communications thread
// without blocking the caller's (see QueuedCall.h). An answer that does not
// come within timeoutMs reads as no connections / not settled.

inline QList<ConnectionState> mixerConnectionStates(ConnectivityManager* manager, int timeoutMs)
{
    QList<ConnectionState> states;
    queuedCall(
        manager,
        [manager] {
            QList<ConnectionState> found;
            for (CarilloDevice* c : manager->getMixerConnections())
                found.append(c->wiring().state);
            return found;
        },
        &states, timeoutMs);
    return states;
}

// Online, synchronised, free to send changes and done with its connect
// sequence; called on the communications thread.
inline bool connectionSettled(CarilloDevice* c)
{
    return c && c->isReady() && !c->session().changesLocked() && c->machines().connectMachine
           && !c->machines().connectMachine->isRunning();
}

// The first mixer connection is online, synchronised, free to send changes
// and done with its connect sequence. Changes are free before the sequence
// ends: its show comparison still follows and reports the current show.
// What the connection posted to this thread before it answered is delivered
// before this returns, so a spy made afterwards sees only what follows.
inline bool mixerConnectionSettled(ConnectivityManager* manager, int timeoutMs)
{
    bool ready = false;
    queuedCall(
        manager,
        [manager] {
            return connectionSettled(manager->getMixerConnections().value(0));
        },
        &ready, timeoutMs);
    if (ready)
        QCoreApplication::processEvents();
    return ready;
}

// The connection serving `mixer` is online, free to send changes and done
// with its connect sequence (read on the communications thread). Connections
// of earlier picks stay listed, so it is found by the mixer it serves.
inline bool mixerConnectionSettled(ConnectivityManager* manager, const Device* mixer, int timeoutMs)
{
    bool ready = false;
    queuedCall(
        manager,
        [manager, mixer] {
            CarilloDevice* c = nullptr;
            for (CarilloDevice* connection : manager->getMixerConnections()) {
                if (connection->getDevice() == mixer)
                    c = connection;
            }
            return connectionSettled(c);
        },
        &ready, timeoutMs);
    return ready;
}

// Every change handed to the connections so far has been taken by the one
// serving `mixer` and passed on to its link (sent, or waiting in its queue),
// none left in its send phase (read on the communications thread).
inline bool mixerChangesHandedOn(ConnectivityManager* manager, const Device* mixer, int timeoutMs)
{
    bool handedOn = false;
    queuedCall(
        manager,
        [manager, mixer] {
            for (CarilloDevice* c : manager->getMixerConnections()) {
                if (c->getDevice() == mixer)
                    return c->sendPhase().changesTakenUpTo() >= ParameterOutbox::lastBatchSerial()
                        && c->sendPhase().changedParameterCount() == 0;
            }
            return false;
        },
        &handedOn, timeoutMs);
    return handedOn;
}
