#pragma once

#include "DeviceInfo.h"
#include "NetworkInfo.h"

#include <QList>
#include <QObject>

// What the machines and message handlers of one connection share about the
// running exchange with the device: the show locks held, the file CRC
// handshake, the files still to fetch and what the device last reported of
// its network. Plain data, owned by the connection; the connection clears it
// when it goes away.
struct ConnectionSession {
    // The four show-lock levels the device granted (level 1 first).
    bool lockLevelFlags[4] = { false, false, false, false };
    bool showChanged = false;
    quint32 lockTimestamp = 0;
    bool snapshotLockHeld = false;
    bool crcReplyToggle = false;
    bool fileCrcSetPending = false;
    // Files (FileObjects) the read machine fetches next; owned here.
    QList<QObject*> readQueue;
    // The running state dump only compares with what the mixer object holds.
    bool syncCompare = false;
    quint16 subscriptionValue = 90;
    // The mixer's wired IP configuration and Wi-Fi record as last reported.
    DeviceInfo deviceInfo;
    NetworkInfo networkInfo;
};
