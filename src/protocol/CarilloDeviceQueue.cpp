// The outgoing queue and the tick: one frame per tick at most, one request
// waiting for its reply, the reply time-out, resends and the keep-alive.

#include "CarilloDevice.h"
#include "LogCategories.h"

#include "CarilloMessager.h"
#include "StateEvent.h"

#include <QTcpSocket>

void CarilloDevice::enqueueMessage(CarilloMessage* message)
{
    if (message)
        outgoingQueue.append(message);
}

void CarilloDevice::writeFrame(const CarilloMessage* message)
{
    // A socket already released takes nothing; the time-out or the
    // keep-alive restarts the connection.
    if (socket && message->getBytes()) {
        const qint64 n = socket->write(*message->getBytes());
        if (n > 0)
            bytesWrittenCount += quint64(n);
    }
}

void CarilloDevice::sendMessages()
{
    if (!ready)
        return;

    if (resendPending) {
        resendPending = false;
        if (outstandingRequest) {
            if (resendCount >= maxResends) {
                // The device keeps refusing this request: start over rather
                // than repeat it for ever.
                qCWarning(lcProtocol, "Request %s refused %d times; restarting the connection",
                         CARILLO_MSG_id_string(outstandingRequest->getMessageId()), resendCount + 1);
                const QString text = QStringLiteral("The %1 did not accept a request after %2 attempts. "
                                                    "The connection is being restarted.")
                                         .arg(deviceModelName())
                                         .arg(maxResends + 1);
                resetConnectionWithDelay(0, 'r');
                carilloDisconnectAlertWithMessage(text);
                return;
            }
            ++resendCount;
            writeFrame(outstandingRequest);
            return;
        }
    }

    if (outgoingQueue.isEmpty())
        return;

    CarilloMessage* head = outgoingQueue.first();
    if (head->isReply()) {
        outgoingQueue.removeFirst();
        writeFrame(head);
        delete head;
        return;
    }

    if (replyTimeout != 0) {
        if (outstandingRequest && outstandingRequest->getMessageId() == CARILLO_ID_REBOOT)
            resetConnectionWithDelay(2000, 'a');
        return;
    }

    outgoingQueue.removeFirst();
    head->insertSequenceNumber(nextSequence);
    processIds[nextSequence] = head->getProcessId();
    nextSequence = nextSequence == 255 ? 1 : quint8(nextSequence + 1);

    const bool awaited = head->getMessageId() != CARILLO_ID_PING && !head->isNoReply();
    if (awaited) {
        replyTimeout = head->getReplyTimeout() != 0 ? head->getReplyTimeout() : defaultReplyTimeoutSeconds;
        elapsedWait = 1;
        delete outstandingRequest;
        outstandingRequest = head;
        resendCount = 0;
    }
    writeFrame(head);
    if (!awaited)
        delete head;
}

void CarilloDevice::commsTimerFired()
{
    if (!ready)
        return;

    switch (tickPhase) {
    case 0:
        if (replyTimeout != 0) {
            const quint32 limit = quint32(replyTimeout) * 1000u;
            if (elapsedWait != 0 && elapsedWait < limit) {
                elapsedWait += 100;
            } else if (elapsedWait >= limit) {
                elapsedWait = 0;
                resetConnectionWithDelay(0, 'd');
            }
        } else {
            keepAlive();
        }
        // The device's request to disconnect is carried out once its
        // acknowledgement has left; closing first would drop it.
        if (disconnectPending && (!ready || !replyQueued())) {
            disconnectPending = false;
            disconnectDevice(carillo_disconnect_code(disconnectCode));
        }
        tickPhase = 1;
        break;
    case 1:
        tickPhase = 2;
        break;
    case 2:
        if (!changesLocked)
            updateParameters();
        tickPhase = 3;
        break;
    default:
        tickPhase = 0;
        break;
    }
    sendMessages();
}

bool CarilloDevice::replyQueued() const
{
    for (const CarilloMessage* m : outgoingQueue) {
        if (m->isReply())
            return true;
    }
    return false;
}

void CarilloDevice::keepAlive()
{
    if (graceCounter != 0) {
        if (graceCounter == 10) {
            graceCounter = 0;
            silenceCounter = 1;
        } else {
            ++graceCounter;
        }
        return;
    }
    switch (silenceCounter) {
    case 0:
        return;
    case 10:
    case 20:
    case 30:
        ++silenceCounter;
        enqueueMessage(CarilloMessager::pingCarilloMessage());
        return;
    case 40:
        silenceCounter = 0;
        resetConnectionWithDelay(0, 'c');
        return;
    default:
        ++silenceCounter;
        return;
    }
}

StateEvent* CarilloDevice::kickstartSync()
{
    syncCompare = (kind == DeviceKind::Speaker);
    announceSyncing(true);
    return new StateEvent(CarilloMessager::syncCurrentStateCarilloMessage(),
                          QStringLiteral("ENQUEUEing SYNC CURRENT STATE message..."));
}
