#pragma once

#include "DeviceInfo.h"
#include "array_info.h"
#include "NetworkInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <limits>

// What the machines and message handlers of one connection share about the
// running exchange with the device: the show locks held, the file CRC
// handshake, the files still to fetch and what the device last reported of
// its network. Plain data, owned by the connection; the connection clears it
// when it goes away.
struct ConnectionSession {
    static constexpr quint32 initialMaxMessageWords = 128;
    // A message counts its 2 header words and its checksum word besides the
    // payload, whose 16-bit length field allows at most 65535 words: a device
    // reporting more is refused.
    static constexpr quint32 largestMessageWords = 0xFFFFu + 3;

    // Why the user's parameter changes are held rather than sent, one flag
    // per holder: the connect sequence, until it has the device's state in
    // step (set again whenever the state is taken anew; a close that sends
    // the last changes ends it), and another controller's snapshot lock
    // (LOCK CHANGES level 4 until its UNLOCK), which only the device ends
    // and which ends with the connection.
    bool heldForConnect = true;
    bool lockedByController = false;
    bool changesLocked() const { return heldForConnect || lockedByController; }
    // The device's largest message (its GET SYSTEM STATUS 2 answer, cut to
    // what the receive buffer takes, since file chunks come back that size);
    // a file chunk is 7 words smaller.
    quint32 maxMessageWords = initialMaxMessageWords;
    quint32 fileChunkWords = initialMaxMessageWords - 7;
    void setMaxMessageWords(quint32 words)
    {
        maxMessageWords = words;
        fileChunkWords = words - 7;
    }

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
    // The device's hardware and software information records.
    QVariantMap hardInfo;
    QVariantMap softInfo;
    // The speaker array the device last described.
    array_info speakerArray;
    // Milliseconds between the device's keep-alives, as it asked.
    quint32 keepAliveInterval = 0;
    // A fast connection turns into a full one once the device allows it.
    bool fullAfterFast = false;
    // A device DISCONNECT acknowledged and carried out on the next tick.
    bool disconnectPending = false;
    quint32 disconnectCode = 0;
    // A reset after a failed exchange waits for the device's DISCONNECT
    // reply, then shows the notice.
    bool cleanUpPending = false;
    QString cleanUpNotice;
    // The transfer process id handed out last.
    int lastProcessId = 0;
    // The text of the last transfer that went wrong (empty when none did).
    QString lastTransferProblem;

    // Clears the four show-lock level flags.
    void resetLocking()
    {
        for (bool& flag : lockLevelFlags)
            flag = false;
    }
    // The next transfer process id: 1 .. 2147483647, then 1 again.
    int newProcessId()
    {
        lastProcessId = lastProcessId >= std::numeric_limits<int>::max() ? 1 : lastProcessId + 1;
        return lastProcessId;
    }
};
