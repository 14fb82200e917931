// The receive side: the receive buffer, frame cutting, the three
// dispatchers with their routing tables, the NACK rules and damaged frames.

#include "CarilloDevice.h"
#include "LogCategories.h"

#include "CarilloMessager.h"
#include "ConnectMachine.h"
#include "DeleteMachine.h"
#include "EraseMachine.h"
#include "NameMachine.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "StateEvent.h"
#include "StoreMachine.h"
#include "WriteMachine.h"

#include <QTcpSocket>

namespace {

const char* const unimplementedText = "Unimplemented message id %d";

// A frame of an id that carries a sub-code in its first word, without that
// word: too short to handle.
quint32 withoutCode(QString& error, const char* text)
{
    error = QString::fromLatin1(text);
    return CARILLO_ERROR_BAD_LENGTH;
}

// A sub-code no handler takes; format holds %1 for the code.
quint32 unhandledCode(QString& error, const char* format, quint32 sub)
{
    error = QString::fromLatin1(format).arg(sub);
    return CARILLO_ERROR_UNHANDLED_CODE;
}

} // namespace

// ---- Receive ----------------------------------------------------------------------

void CarilloDevice::bytesReceived()
{
    QTcpSocket* current = socket;
    if (!current)
        return;
    // Take from the socket only what fits; the rest waits there until the
    // frames in the buffer have been handled, so nothing is ever dropped.
    while (ready && socket == current && fifo.buffer) {
        if (!parseReceivedFrames(current))
            return;
        const qint64 available = current->bytesAvailable();
        if (available <= 0)
            return;
        const unsigned room = CARILLO_FIFO_bytes_empty(&fifo);
        if (room == 0) {
            // Cannot happen with whole frames below the buffer size; leave
            // the bytes in the socket rather than spin.
            qCWarning(lcProtocol, "Receive buffer full");
            return;
        }
        const QByteArray chunk = current->read(qMin<qint64>(available, qint64(room)));
        if (chunk.isEmpty())
            return;
        CARILLO_FIFO_enqueue_bytes(&fifo, chunk.constData(), unsigned(chunk.size()));
        bytesReadCount += quint64(chunk.size());
    }
}

bool CarilloDevice::parseReceivedFrames(QTcpSocket* current)
{
    carillo_parse_error error {};
    while (ready && socket == current && fifo.buffer) {
        if (CARILLO_FIFO_parse(&fifo, &error) == 0) {
            if (error.code == 0)
                return true;
            carilloHandleParserError(&error);
            continue;
        }
        carillo_message* frame = nullptr;
        if (!CARILLO_MSG_copy(&fifo, &frame))
            continue;
        dispatchFrame(frame);
        CARILLO_MSG_free(frame);
    }
    return false;
}

void CarilloDevice::dispatchFrame(carillo_message* frame)
{
    incomingSequence = frame->sequence;
    if (frame->flags & CARILLO_FLAG_REPLY) {
        if (frame->sequence == lastReplySequence && !(frame->flags & CARILLO_FLAG_PEND))
            return; // a repeat of the reply just handled
        lastReplySequence = frame->sequence;
        const bool answers = answersOutstanding(frame->sequence);
        if (frame->flags & CARILLO_FLAG_NACK) {
            // A NACK without its error word carries no known code.
            const quint32 code = frame->length > 0 ? frame->payload[0] : 0u;
            carilloHandleNack(frame->id, carillo_error_code(code));
        } else {
            carilloHandleReply(frame);
        }
        // Only the reply to the waiting request ends the wait: a late PING
        // reply must not release the request sent after it.
        if (answers && replyTimeout != 0 && !resendPending) {
            replyTimeout = 0;
            elapsedWait = 0;
        }
    } else {
        carilloHandleMessage(frame);
    }
}

bool CarilloDevice::answersOutstanding(quint8 sequence) const
{
    return replyTimeout != 0 && outstandingRequest
        && quint8(outstandingRequest->getSequenceNumber() & 0xFFu) == sequence;
}

bool CarilloDevice::requestResend(quint8 sequence)
{
    if (!answersOutstanding(sequence))
        return false;
    graceCounter = 1;
    resendPending = true;
    lastReplySequence = 0;
    return true;
}

// ---- Replies ----------------------------------------------------------------------

void CarilloDevice::carilloHandleReply(carillo_message* frame)
{
    QString error;
    QString note;
    CarilloMessage* next = nullptr;
    quint32 code = 0;
    const bool hasWord = frame->length > 0;
    const quint32 sub = hasWord ? frame->payload[0] : 0u;

    switch (frame->id) {
    case CARILLO_ID_INVALID_ID:
        code = CARILLO_ERROR_INVALID_ID;
        error = QStringLiteral("Reply with invalid id");
        break;
    case CARILLO_ID_PING:
        code = handlePingReply(frame, error, &next, note);
        break;
    case CARILLO_ID_GET_HARD_INFO:
        code = handleGetHardwareInfoReply(frame, error, &next, note);
        break;
    case CARILLO_ID_GET_SOFT_INFO:
        code = handleGetSoftwareInfoReply(frame, error, &next, note);
        break;
    case CARILLO_ID_REBOOT:
        code = handleRebootReply(frame, error);
        break;
    case CARILLO_ID_TRIGGER_SYSTEM_EVENT:
        if (!hasWord) {
            code = withoutCode(error, "TRIGGER SYSTEM EVENT reply without event code");
            break;
        }
        switch (sub) {
        case CARILLO_SE_CONNECT: code = handleConnectReply(frame, error); break;
        case CARILLO_SE_DISCONNECT: code = handleDisconnectReply(frame, error); break;
        case CARILLO_SE_IDENTIFY: code = handleIdentifyReply(frame, error, &next, note); break;
        case CARILLO_SE_SYNC_CURRENT_STATE: code = handleSyncCurrentStateReply(frame, error); break;
        case CARILLO_SE_BEGIN_UPDATE: code = handleBeginUpdateReply(frame, error); break;
        case CARILLO_SE_PROCESS_FILES: code = handleProcessFilesReply(frame, error, &next, note); break;
        case CARILLO_SE_ENABLE_TUNNEL: code = handleEnableTunnelReply(frame, error); break;
        default:
            code = unhandledCode(error, "Unhandled TRIGGER SYSTEM EVENT (%1) reply", sub);
        }
        break;
    case CARILLO_ID_TRIGGER_APP_EVENT:
        if (!hasWord) {
            code = withoutCode(error, "TRIGGER APPLICATION EVENT reply without event code");
            break;
        }
        switch (sub) {
        case CARILLO_AE_SHOW_READY: code = handleShowReadyReply(frame, error); break;
        case CARILLO_AE_PUSH_SHOW: code = handlePushShowReply(frame, error); break;
        case CARILLO_AE_WRITE_SHOW: code = handleWriteShowReply(frame, error); break;
        case CARILLO_AE_SET_SHOW: code = handleSetShowReply(frame, error); break;
        case CARILLO_AE_SHOW_OK: code = handleShowOkReply(frame, error); break;
        case 1: case 2: case 3: case 4: case 5: case CARILLO_AE_TRANSPORT:
            code = handleApplicationEventReply(frame, error);
            break;
        default:
            code = unhandledCode(error, "Unhandled TRIGGER APPLICATION EVENT (%1) reply", sub);
        }
        break;
    case CARILLO_ID_TEST:
        code = hasWord ? CARILLO_ERROR_UNHANDLED_CODE : CARILLO_ERROR_BAD_LENGTH;
        error = QStringLiteral("TEST reply");
        break;
    case CARILLO_ID_GET_INFO:
        if (!hasWord) {
            code = withoutCode(error, "GET INFO reply without info code");
        } else if (sub == CARILLO_INFO_FILE) {
            code = handleGetFileInfoReply(frame, error, &next, note);
        } else if (sub == CARILLO_INFO_SHOW) {
            code = handleGetShowInfoReply(frame, error, &next, note);
        } else {
            code = unhandledCode(error, "Unhandled GET INFO (%1) reply", sub);
        }
        break;
    case CARILLO_ID_FILE_OPEN:
        code = handleOpenFileReply(frame, error, &next, note);
        break;
    case CARILLO_ID_FILE_CLOSE:
        code = handleCloseFileReply(frame, error, &next, note);
        break;
    case CARILLO_ID_FILE_GET:
        code = handleGetFileReply(frame, error, &next, note);
        break;
    case CARILLO_ID_FILE_POST:
        code = handlePostFileReply(frame, error, &next, note);
        break;
    case CARILLO_ID_GET_SYSTEM_STATUS:
        if (!hasWord) {
            code = withoutCode(error, "GET SYSTEM STATUS reply without status code");
            break;
        }
        switch (sub) {
        case CARILLO_STATUS_BOOT_CODE: code = handleGetBootCodeReply(frame, error, &next, note); break;
        case CARILLO_STATUS_MAX_MESSAGE_WORDS: code = handleGetMaxMsgWordsReply(frame, error); break;
        case CARILLO_STATUS_DEVICE_NAME: code = handleGetSystemLabelReply(frame, error, &next, note); break;
        case CARILLO_STATUS_IP_ADDRESS: code = handleGetIpAddressReply(frame, error, &next, note); break;
        case CARILLO_STATUS_LOCK_STATUS: code = handleGetLockStatusReply(frame, error, &next, note); break;
        case CARILLO_STATUS_STATIC_IP_CONFIG: code = handleGetStaticIpConfigReply(frame, error, &next, note); break;
        case CARILLO_STATUS_SUBDEVICE_NAME: code = handleGetSubsystemLabelReply(frame, error, &next, note); break;
        case CARILLO_STATUS_TRANSPORT:
        case CARILLO_STATUS_MULTITRACK:
        case CARILLO_STATUS_MUSIC:
            code = handleGetTransportStatusReply(frame, error, &next, note);
            break;
        case CARILLO_STATUS_NETWORK_CONFIG: code = handleGetNetworkConfigReply(frame, error, &next, note); break;
        case CARILLO_STATUS_SITE_SURVEY: code = handleGetSiteSurveyReply(frame, error); break;
        default:
            code = unhandledCode(error, "Unhandled GET SYSTEM STATUS (%1) reply", sub);
        }
        break;
    case CARILLO_ID_SET_SYSTEM_STATE:
        if (!hasWord) {
            code = withoutCode(error, "SET SYSTEM STATE reply without status code");
            break;
        }
        switch (sub) {
        case CARILLO_STATUS_BOOT_CODE: code = handleSetBootCodeReply(frame, error, &next, note); break;
        case CARILLO_STATUS_DEVICE_NAME: code = handleSetSystemLabelReply(frame, error, &next, note); break;
        case CARILLO_STATUS_STATIC_IP_CONFIG: code = handleSetStaticIpConfigReply(frame, error, &next, note); break;
        case CARILLO_STATUS_NETWORK_CONFIG: code = handleSetNetworkConfigReply(frame, error, &next, note); break;
        default:
            code = unhandledCode(error, "Unhandled SET SYSTEM STATE (%1) reply", sub);
        }
        break;
    case CARILLO_ID_GET_APP_PARAMETER:
        code = handleGetApplicationParameterReply(frame, error, &next, note);
        break;
    case CARILLO_ID_SET_APP_PARAMETER:
        code = handleSetApplicationParameterReply(frame, error, &next, note);
        break;
    case CARILLO_ID_SUBSCRIBE_APP_PARAMETER:
        code = handleSubscribeApplicationParameterReply(frame, error, &next, note);
        break;
    case CARILLO_ID_CREATE_PARAMETER_LIST:
        code = handleCreateParameterListReply(frame, error, &next, note);
        break;
    case CARILLO_ID_SET_APP_STRING:
        code = handleSetApplicationStringReply(frame, error, &next, note);
        break;
    default:
        // ADVERTIZE HARD INFO, RESET SYSTEM STATE, SUBSCRIBE SYSTEM STATE,
        // RESET APP PARAMETER, GET APP STRING, RESET APP STRING and unknown ids.
        code = CARILLO_ERROR_UNIMPLEMENTED;
        error = QString::asprintf(unimplementedText, int(frame->id));
    }

    if (code != 0) {
        WIRE_LOG(error);
        if (CarilloMessager::nonTrivialReply(frame->id))
            cleanUp();
    } else {
        graceCounter = 1;
    }
    if (frame->flags & CARILLO_FLAG_PEND) {
        const auto id = carillo_message_id(frame->id);
        enqueueMessage(code == 0 ? CarilloMessager::ackCarilloReply(id, frame->sequence)
                                 : CarilloMessager::nackCarilloReply(id, code, frame->sequence));
    }
    if (next) {
        WIRE_LOG(note);
        enqueueMessage(next);
    }
}

// ---- Device messages -------------------------------------------------------------------

void CarilloDevice::carilloHandleMessage(carillo_message* frame)
{
    QString error;
    QString note;
    CarilloMessage* next = nullptr;
    CarilloMessage* reply = nullptr;
    quint32 code = 0;
    const bool hasWord = frame->length > 0;
    const quint32 sub = hasWord ? frame->payload[0] : 0u;

    switch (frame->id) {
    case CARILLO_ID_INVALID_ID:
        code = CARILLO_ERROR_INVALID_ID;
        error = QStringLiteral("Message with invalid id");
        break;
    case CARILLO_ID_PING:
        code = handlePingMessage(frame, error);
        break;
    case CARILLO_ID_GET_HARD_INFO:
        code = handleGetHardwareInfoMessage(frame, error, &reply);
        break;
    case CARILLO_ID_GET_SOFT_INFO:
        code = handleGetSoftwareInfoMessage(frame, error, &reply);
        break;
    case CARILLO_ID_TRIGGER_SYSTEM_EVENT:
        if (!hasWord) {
            code = withoutCode(error, "TRIGGER SYSTEM EVENT message without event code");
            break;
        }
        switch (sub) {
        case CARILLO_SE_CONNECT: code = handleConnectMessage(frame, error, &next, note, &reply); break;
        case CARILLO_SE_DISCONNECT: code = handleDisconnectMessage(frame, error, &reply); break;
        case CARILLO_SE_LOCK_CHANGES: code = handleLockChangesMessage(frame, error, &next, note, &reply); break;
        case CARILLO_SE_UNLOCK_CHANGES: code = handleUnlockChangesMessage(frame, error, &next, note, &reply); break;
        case CARILLO_SE_SYNC_CURRENT_STATE:
            code = handleSyncCurrentStateMessage(frame, error, &next, note, &reply);
            break;
        case CARILLO_SE_SYNC_OK: code = handleSyncOkMessage(frame, error, &next, note, &reply); break;
        case CARILLO_SE_ENABLE_TUNNEL: code = handleEnableTunnelMessage(frame, error, &reply); break;
        default:
            code = unhandledCode(error, "Unhandled TRIGGER SYSTEM EVENT (%1) message", sub);
        }
        break;
    case CARILLO_ID_TRIGGER_APP_EVENT:
        if (!hasWord) {
            code = withoutCode(error, "TRIGGER APPLICATION EVENT message without event code");
            break;
        }
        switch (sub) {
        case CARILLO_AE_LOAD_SNAPSHOT: code = handleLoadSnapshotMessage(frame, error, &next, note, &reply); break;
        case CARILLO_AE_STORE_SNAPSHOT: code = handleStoreSnapshotMessage(frame, error, &reply); break;
        case CARILLO_AE_DELETE_SNAPSHOT: code = handleDeleteSnapshotMessage(frame, error, &reply); break;
        case CARILLO_AE_NAME_SNAPSHOT: code = handleNameSnapshotMessage(frame, error, &reply); break;
        default:
            // The show events travel only from the application to the device.
            code = unhandledCode(error, "Unhandled TRIGGER APPLICATION EVENT (%1) message", sub);
        }
        break;
    case CARILLO_ID_GET_SYSTEM_STATUS:
        if (!hasWord) {
            code = withoutCode(error, "GET SYSTEM STATUS message without status code");
        } else if (sub == CARILLO_STATUS_MAX_MESSAGE_WORDS) {
            code = handleGetMaxMsgWordsMessage(frame, error, &next, note, &reply);
        } else {
            code = unhandledCode(error, "Unhandled GET SYSTEM STATUS (%1) message", sub);
        }
        break;
    case CARILLO_ID_SET_SYSTEM_STATE:
        if (!hasWord) {
            code = withoutCode(error, "SET SYSTEM STATE message without status code");
        } else if (sub == CARILLO_STATUS_TRANSPORT || sub == CARILLO_STATUS_MULTITRACK
                   || sub == CARILLO_STATUS_MUSIC) {
            code = handleSetTransportStateMessage(frame, error);
        } else {
            code = unhandledCode(error, "Unhandled SET SYSTEM STATE (%1) message", sub);
        }
        break;
    case CARILLO_ID_SET_APP_PARAMETER:
        code = handleSetApplicationParameterMessage(frame, error, &next, note);
        break;
    case CARILLO_ID_SET_APP_STRING:
        code = handleSetApplicationStringMessage(frame, error);
        break;
    default:
        // TEST and every id without a handler.
        code = CARILLO_ERROR_UNIMPLEMENTED;
        error = QString::asprintf(unimplementedText, int(frame->id));
    }

    const auto id = carillo_message_id(frame->id);
    if (code != 0) {
        WIRE_LOG(error);
        delete reply;
        reply = CarilloMessager::nackCarilloReply(id, code, frame->sequence);
        // A refused value report changes nothing: its NACK answers it, and
        // the session with the operations under way goes on.
        if (id != CARILLO_ID_SET_APP_PARAMETER && id != CARILLO_ID_SET_APP_STRING)
            cleanUp();
    }
    if (frame->flags & CARILLO_FLAG_NO_ACK) {
        delete reply;
    } else {
        graceCounter = 1;
        enqueueMessage(reply ? reply : CarilloMessager::ackCarilloReply(id, frame->sequence));
    }
    if (next) {
        WIRE_LOG(note);
        enqueueMessage(next);
    }
}

// ---- NACKs and damaged frames ---------------------------------------------------------

bool CarilloDevice::carilloHandleNack(unsigned char id, carillo_error_code code)
{
    const quint8 sequence = incomingSequence;
    switch (quint32(code)) {
    case 5:
    case CARILLO_ERROR_BAD_CHECKSUM:
        return requestResend(sequence);
    case 3: {
        dropEvent(pullMachine->hitWaypoint(PULL_REFUSED, nullptr));
        dropEvent(pushMachine->hitWaypoint(PUSH_REFUSED, nullptr));
        dropEvent(parameterMachine->hitWaypoint(PARAMETER_NACK, nullptr));
        dropEvent(writeMachine->hitWaypoint(WRITE_REFUSED, nullptr));
        dropEvent(eraseMachine->hitWaypoint(ERASE_REFUSED, nullptr));
        if (snapshotLockHeld) {
            // Refused before the mixer locked anything: this application's
            // own snapshot edit holds the lock, and nothing follows to free it.
            const bool ownRefused = (storeMachine->isRunning() && storeMachine->getStep() == 0)
                || (deleteMachine->isRunning() && deleteMachine->getStep() == 0)
                || (nameMachine->isRunning() && nameMachine->getStep() == 0);
            dropEvent(storeMachine->hitWaypoint(STORE_CANCEL, nullptr));
            dropEvent(deleteMachine->hitWaypoint(DELETE_CANCEL, nullptr));
            dropEvent(nameMachine->hitWaypoint(NAME_CANCEL, nullptr));
            if (ownRefused) {
                snapshotLockHeld = false;
                releaseShowEditLock();
            }
            carilloCollisionAlertWithMessage(QStringLiteral(
                "Another user is trying to modify the show right now - please try again later!"));
        }
        return false;
    }
    case 2:
        if (connectMachine->isRunning()) {
            if (StateEvent* event = connectMachine->hitWaypoint(CONNECT_REFUSED, nullptr)) {
                // The answer only says the refusal concerned this CONNECT.
                dropEvent(event);
                resetConnectionWithDelay(5000, 'b');
                return false;
            }
        }
        return requestResend(sequence);
    default:
        if (id == CARILLO_ID_SET_APP_PARAMETER || id == CARILLO_ID_SET_APP_STRING)
            return requestResend(sequence);
        cleanUp();
        return false;
    }
}

void CarilloDevice::carilloHandleParserError(carillo_parse_error* error)
{
    if (!error)
        return;
    if (error->flags & CARILLO_FLAG_REPLY) {
        // A damaged reply that carries data is asked for again; one without
        // data changes nothing.
        if (CarilloMessager::nonTrivialReply(error->id))
            requestResend(error->sequence);
        return;
    }
    if (!(error->flags & CARILLO_FLAG_NO_ACK)) {
        enqueueMessage(CarilloMessager::nackCarilloReply(carillo_message_id(error->id), CARILLO_ERROR_BAD_CHECKSUM,
                                                         error->sequence));
    }
}
