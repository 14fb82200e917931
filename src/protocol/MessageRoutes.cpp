/*
 * Picks the handler for a frame by its id and, for some ids, by the sub-code in its first word.
 * Replies and device messages have separate route lists, each turned into a hash table on first
 * use and only read from then on. MessageDispatcher passes an Exchange with the frame set; the
 * handler chosen here writes its error text, follow-up request or data reply into it. The code
 * returned decides between ACK and NACK, and frames that find no handler get their code and text
 * from the look-up itself.
 */
#include "MessageRoutes.h"

#include "CarilloDevice.h"
#include "AppEventHandlers.h"
#include "FileHandlers.h"
#include "ParameterHandlers.h"
#include "StatusHandlers.h"
#include "SystemHandlers.h"

#include <QHash>

namespace {

// As the low half of a key this becomes 0xFFFFFFFF. A frame could carry that number as its
// sub-code, but no id listed with sub-codes has a kAny row, so it is still answered as unhandled.
constexpr int kAny = -1;  // an id routed without a sub-code

// One row of a route list. A row with a real sub-code is reached only if its id is also in the
// CodedId list of the same direction; otherwise the look-up keeps kAny and misses it.
struct Route {
    quint8 id;
    int sub;
    MessageRoutes::Handler handler;
};

// An id whose first word is a sub-code, with its texts for a frame without
// that word and for a sub-code no handler takes (%1 the code).
struct CodedId {
    // Listing an id here makes the first word compulsory and the match exact: a kAny row for the
    // same id would not serve as a fallback for other sub-codes.
    quint8 id;
    const char* withoutCode;
    const char* unhandled;
};

using D = CarilloDevice;
using X = Exchange;

// ---- Replies ----------------------------------------------------------------------

const CodedId kCodedReplies[] = {
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, "TRIGGER SYSTEM EVENT reply without event code",
      "Unhandled TRIGGER SYSTEM EVENT (%1) reply" },
    { CARILLO_ID_TRIGGER_APP_EVENT, "TRIGGER APPLICATION EVENT reply without event code",
      "Unhandled TRIGGER APPLICATION EVENT (%1) reply" },
    { CARILLO_ID_GET_INFO, "GET INFO reply without info code", "Unhandled GET INFO (%1) reply" },
    { CARILLO_ID_GET_SYSTEM_STATUS, "GET SYSTEM STATUS reply without status code",
      "Unhandled GET SYSTEM STATUS (%1) reply" },
    { CARILLO_ID_SET_SYSTEM_STATE, "SET SYSTEM STATE reply without status code",
      "Unhandled SET SYSTEM STATE (%1) reply" },
};

// Refuses the frame whatever it carries. The id has a row of its own so that it is answered with
// INVALID_ID and not with the UNIMPLEMENTED code that ids without a row get.
quint32 invalidReply(D&, X& x)
{
    x.error = QStringLiteral("Reply with invalid id");
    return CARILLO_ERROR_INVALID_ID;
}

// A TEST reply is refused in both cases. The id is not in the coded list, so the look-up has not
// checked for a first word, and the choice between the two codes is made here.
quint32 testReply(D&, X& x)
{
    x.error = QStringLiteral("TEST reply");
    return x.hasCode() ? CARILLO_ERROR_UNHANDLED_CODE : CARILLO_ERROR_BAD_LENGTH;
}

// Shared by several snapshot and transport rows. The handler gets no slot for a follow-up, so
// these replies lead to an ACK or a NACK at most, and nothing is enqueued after it through the
// exchange.
quint32 applicationEventReply(D& d, X& x) { return d.handlers().appEvents->handleApplicationEventReply(x.frame, x.error); }
// Shared by three status sub-codes. The row that matched is not passed on; the frame still holds
// the sub-code for the handler to tell them apart.
quint32 transportStatusReply(D& d, X& x) { return d.handlers().status->handleGetTransportStatusReply(x.frame, x.error, &x.next, x.note); }

const Route kReplies[] = {
    { CARILLO_ID_INVALID_ID, kAny, invalidReply },
    { CARILLO_ID_TEST, kAny, testReply },
    { CARILLO_ID_PING, kAny, [](D& d, X& x) -> quint32 { return d.handlers().system->handlePingReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_HARD_INFO, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleGetHardwareInfoReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SOFT_INFO, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleGetSoftwareInfoReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_REBOOT, kAny, [](D& d, X& x) -> quint32 { return d.handlers().system->handleRebootReply(x.frame, x.error); } },

    // System events.
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleConnectReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleDisconnectReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_IDENTIFY,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleIdentifyReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleSyncCurrentStateReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_BEGIN_UPDATE,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleBeginUpdateReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_PROCESS_FILES,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleProcessFilesReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_ENABLE_TUNNEL,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleEnableTunnelReply(x.frame, x.error); } },

    // Application events.
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleShowReadyReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_PUSH_SHOW,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handlePushShowReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_WRITE_SHOW,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleWriteShowReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SET_SHOW,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleSetShowReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleShowOkReply(x.frame, x.error); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_LOAD_SNAPSHOT, applicationEventReply },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_STORE_SNAPSHOT, applicationEventReply },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_DELETE_SNAPSHOT, applicationEventReply },
    { CARILLO_ID_TRIGGER_APP_EVENT, 4, applicationEventReply },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_NAME_SNAPSHOT, applicationEventReply },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_TRANSPORT, applicationEventReply },

    // Files and show information.
    { CARILLO_ID_GET_INFO, CARILLO_INFO_FILE,
      [](D& d, X& x) -> quint32 { return d.handlers().files->handleGetFileInfoReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_INFO, CARILLO_INFO_SHOW,
      [](D& d, X& x) -> quint32 { return d.handlers().files->handleGetShowInfoReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_FILE_OPEN, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().files->handleOpenFileReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_FILE_CLOSE, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().files->handleCloseFileReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_FILE_GET, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().files->handleGetFileReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_FILE_POST, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().files->handlePostFileReply(x.frame, x.error, &x.next, x.note); } },

    // System status.
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_BOOT_CODE,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetBootCodeReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MAX_MESSAGE_WORDS,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetMaxMsgWordsReply(x.frame, x.error); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_DEVICE_NAME,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetSystemLabelReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_IP_ADDRESS,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetIpAddressReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_LOCK_STATUS,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetLockStatusReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_STATIC_IP_CONFIG,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetStaticIpConfigReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SUBDEVICE_NAME,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetSubsystemLabelReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_TRANSPORT, transportStatusReply },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MULTITRACK, transportStatusReply },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MUSIC, transportStatusReply },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_NETWORK_CONFIG,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetNetworkConfigReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SITE_SURVEY,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleGetSiteSurveyReply(x.frame, x.error); } },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_BOOT_CODE,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleSetBootCodeReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_DEVICE_NAME,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleSetSystemLabelReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_STATIC_IP_CONFIG,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleSetStaticIpConfigReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_NETWORK_CONFIG,
      [](D& d, X& x) -> quint32 { return d.handlers().status->handleSetNetworkConfigReply(x.frame, x.error, &x.next, x.note); } },

    // Parameters and strings.
    { CARILLO_ID_GET_APP_PARAMETER, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().parameters->handleGetApplicationParameterReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SET_APP_PARAMETER, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().parameters->handleSetApplicationParameterReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SUBSCRIBE_APP_PARAMETER, kAny,
      [](D& d, X& x) -> quint32 {
          // A request left in x.next is enqueued after the answer to this reply, if the frame asks
          // for one, and x.note is logged with it. The text in x.error is used only when the code
          // returned is not 0.
          return d.handlers().parameters->handleSubscribeApplicationParameterReply(x.frame, x.error, &x.next, x.note);
      } },
    { CARILLO_ID_CREATE_PARAMETER_LIST, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().parameters->handleCreateParameterListReply(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SET_APP_STRING, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().parameters->handleSetApplicationStringReply(x.frame, x.error, &x.next, x.note); } },
};

// ---- Device messages ------------------------------------------------------------------

const CodedId kCodedMessages[] = {
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, "TRIGGER SYSTEM EVENT message without event code",
      "Unhandled TRIGGER SYSTEM EVENT (%1) message" },
    // The show events travel only from the application to the device.
    { CARILLO_ID_TRIGGER_APP_EVENT, "TRIGGER APPLICATION EVENT message without event code",
      "Unhandled TRIGGER APPLICATION EVENT (%1) message" },
    { CARILLO_ID_GET_SYSTEM_STATUS, "GET SYSTEM STATUS message without status code",
      "Unhandled GET SYSTEM STATUS (%1) message" },
    { CARILLO_ID_SET_SYSTEM_STATE, "SET SYSTEM STATE message without status code",
      "Unhandled SET SYSTEM STATE (%1) message" },
};

// The refusal for the device's own messages. Besides the NACK, which a frame flagged NO_ACK does
// not get, the dispatcher runs cleanUp for this id, as it does for every refused message except
// the two parameter SETs.
quint32 invalidMessage(D&, X& x)
{
    x.error = QStringLiteral("Message with invalid id");
    return CARILLO_ERROR_INVALID_ID;
}

// Serves the three transport sub-codes. It passes no reply slot, so success is answered with a
// plain ACK.
quint32 transportState(D& d, X& x) { return d.handlers().status->handleSetTransportStateMessage(x.frame, x.error); }

// Rows that pass x.reply let the handler answer with data of its own; without one the dispatcher
// sends a plain ACK. The reply belongs to the dispatcher once it is in the slot: it is enqueued,
// or deleted when the handler fails or the frame is flagged NO_ACK.
const Route kMessages[] = {
    { CARILLO_ID_INVALID_ID, kAny, invalidMessage },
    { CARILLO_ID_PING, kAny, [](D& d, X& x) -> quint32 { return d.handlers().system->handlePingMessage(x.frame, x.error); } },
    { CARILLO_ID_GET_HARD_INFO, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleGetHardwareInfoMessage(x.frame, x.error, &x.reply); } },
    { CARILLO_ID_GET_SOFT_INFO, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleGetSoftwareInfoMessage(x.frame, x.error, &x.reply); } },

    // System events.
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleConnectMessage(x.frame, x.error, &x.next, x.note, &x.reply); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleDisconnectMessage(x.frame, x.error, &x.reply); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_LOCK_CHANGES,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleLockChangesMessage(x.frame, x.error, &x.next, x.note, &x.reply); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES,
      [](D& d, X& x) -> quint32 {
          // The two slots are independent: x.reply answers this frame, and x.next is a new request
          // enqueued behind that answer.
          return d.handlers().system->handleUnlockChangesMessage(x.frame, x.error, &x.next, x.note, &x.reply);
      } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE,
      [](D& d, X& x) -> quint32 {
          // A failing handler loses its x.reply to the NACK, but a request in x.next is enqueued
          // all the same. It should be set on failure only if it is meant to follow the NACK.
          return d.handlers().system->handleSyncCurrentStateMessage(x.frame, x.error, &x.next, x.note, &x.reply);
      } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_OK,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleSyncOkMessage(x.frame, x.error, &x.next, x.note, &x.reply); } },
    { CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_ENABLE_TUNNEL,
      [](D& d, X& x) -> quint32 { return d.handlers().system->handleEnableTunnelMessage(x.frame, x.error, &x.reply); } },

    // Snapshot events of the device or another controller.
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_LOAD_SNAPSHOT,
      [](D& d, X& x) -> quint32 {
          // With NO_ACK on the frame the reply is dropped, while x.next still goes out, so
          // anything the device must receive in that case belongs in x.next.
          return d.handlers().appEvents->handleLoadSnapshotMessage(x.frame, x.error, &x.next, x.note, &x.reply);
      } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_STORE_SNAPSHOT,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleStoreSnapshotMessage(x.frame, x.error, &x.reply); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_DELETE_SNAPSHOT,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleDeleteSnapshotMessage(x.frame, x.error, &x.reply); } },
    { CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_NAME_SNAPSHOT,
      [](D& d, X& x) -> quint32 { return d.handlers().appEvents->handleNameSnapshotMessage(x.frame, x.error, &x.reply); } },

    // Status.
    { CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MAX_MESSAGE_WORDS,
      [](D& d, X& x) -> quint32 {
          // The system handlers take this status message, although the reply with the same id and
          // sub-code goes to the status handlers.
          return d.handlers().system->handleGetMaxMsgWordsMessage(x.frame, x.error, &x.next, x.note, &x.reply);
      } },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_TRANSPORT, transportState },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_MULTITRACK, transportState },
    { CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_MUSIC, transportState },

    // Parameters and strings.
    { CARILLO_ID_SET_APP_PARAMETER, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().parameters->handleSetApplicationParameterMessage(x.frame, x.error, &x.next, x.note); } },
    { CARILLO_ID_SET_APP_STRING, kAny,
      [](D& d, X& x) -> quint32 { return d.handlers().parameters->handleSetApplicationStringMessage(x.frame, x.error); } },
};

// ---- Look-up --------------------------------------------------------------------------

quint64 key(quint8 id, int sub)
{
    // The id takes the bits from 32 up, the sub-code the low 32. Id 9 with sub-code 3 gives
    // 0x0000000900000003, and with kAny 0x00000009FFFFFFFF. Without the cast to quint32, -1 would
    // widen to 64 set bits and cover the id, so all kAny rows would share one key.
    return (quint64(id) << 32) | quint32(sub);
}

// The look-up for one direction, filled by the constructor and unchanged after it.
struct Table {
    // Holds copies of the handlers under key(id, sub).
    QHash<quint64, MessageRoutes::Handler> handlers;
    // Points into the array given to the constructor, which must outlive the table; the lists in
    // this file last as long as the program.
    QHash<quint8, const CodedId*> coded;

    // Taking the arrays by reference lets the compiler work out their lengths, so a row can be
    // added without a count to keep in step.
    template <size_t R, size_t C>
    Table(const Route (&routes)[R], const CodedId (&codedIds)[C])
    {
        // The loop variable has to be a reference: its address is stored, and the address of a
        // copy would be invalid after each round.
        for (const CodedId& c : codedIds)
            coded.insert(c.id, &c);
        for (const Route& r : routes)
            handlers.insert(key(r.id, r.sub), r.handler);
    }

    // Tries three things in turn: a coded id without its first word is BAD_LENGTH, one with a
    // sub-code not listed is UNHANDLED_CODE, and an id without a row is UNIMPLEMENTED. GET INFO
    // shows the difference by direction: as a reply it goes by its sub-code, as a device message
    // it is in neither list and ends as UNIMPLEMENTED. The frame must be set in the exchange, as
    // it is read at once.
    quint32 route(CarilloDevice& connection, Exchange& x) const
    {
        const quint8 id = x.frame->id;
        // Stays kAny for an id outside the coded list, even if the frame has words; what they mean
        // is left to the handler.
        int sub = kAny;
        if (const CodedId* c = coded.value(id, nullptr)) {
            // Checked before code() is called, which needs the word to be there.
            if (!x.hasCode()) {
                x.error = QString::fromLatin1(c->withoutCode);
                return CARILLO_ERROR_BAD_LENGTH;
            }
            // The detour through int loses nothing, as key() casts back to the same 32 bits.
            sub = int(x.code());
            // Checked here so that a known id with an unknown sub-code gets its own text and code.
            // For a coded id the look-up further down therefore finds its row.
            if (!handlers.contains(key(id, sub))) {
                x.error = QString::fromLatin1(c->unhandled).arg(x.code());
                return CARILLO_ERROR_UNHANDLED_CODE;
            }
        }
        // The handler's code is returned as it is; 0 means success.
        if (MessageRoutes::Handler handler = handlers.value(key(id, sub), nullptr))
            return handler(connection, x);
        // Every id without a handler: ADVERTIZE HARD INFO, the RESET and
        // SUBSCRIBE forms, GET APP STRING, unknown ids, and TEST as a device
        // message.
        x.error = QString::asprintf("Unimplemented message id %d", int(id));
        return CARILLO_ERROR_UNIMPLEMENTED;
    }
};

const Table& replies()
{
    // Built on the first call and once only, which the language guarantees for a local static even
    // when threads meet here.
    static const Table table(kReplies, kCodedReplies);
    return table;
}

const Table& messages()
{
    // A table apart from the replies, because the same pair can need another handler in each
    // direction: CONNECT leads to handleConnectReply there and to handleConnectMessage here.
    static const Table table(kMessages, kCodedMessages);
    return table;
}

} // namespace

quint32 MessageRoutes::routeReply(CarilloDevice& connection, Exchange& exchange)
{
    // The code goes back unchanged, and the dispatcher also keeps it to give the same answer if
    // the device repeats the reply.
    return replies().route(connection, exchange);
}

quint32 MessageRoutes::routeMessage(CarilloDevice& connection, Exchange& exchange)
{
    // Unlike a reply, a message may come back with x.reply filled, which the caller then has to
    // enqueue or delete.
    return messages().route(connection, exchange);
}

