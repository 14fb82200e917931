// Handlers of the system status replies (boot code, largest frame, names,
// addresses, lock status, recorder blocks, Wi-Fi record and site survey) and
// of the device's own recorder state messages. Every reply is length-checked
// before a payload word is read; recorder blocks go to the GUI-side models
// as copies.

#include "StatusHandlers.h"
#include "HandlerSupport.h"
#include "DeviceAlerts.h"
#include "DeviceLink.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "CarilloSystemRequests.h"
#include "PackedText.h"
#include "ConnectMachine.h"
#include "DisconnectMachine.h"
#include "GuiThreadCall.h"
#include "IpSettings.h"
#include "OrvDevice.h"
#include "WifiSettings.h"
#include "OrvDeviceInfo.h"
#include "RecorderBlockSink.h"
#include "StateEvent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

using namespace HandlerSupport;

namespace {

// Payload words of each recorder block after its status code: the
// transport block (20 bytes), the multitrack status (356) and the music
// player status (276).
int recorderBlockWords(quint32 code)
{
    // Converted from bytes to 32-bit words: 5, 89 and 69. An unknown code needs 0 words, so the
    // callers' length checks do not refuse it for its size.
    switch (code) {
    case CARILLO_STATUS_TRANSPORT: return 20 / 4;
    case CARILLO_STATUS_MULTITRACK: return 356 / 4;
    case CARILLO_STATUS_MUSIC: return 276 / 4;
    default: return 0;
    }
}

// Hands a copy of a recorder block to the recorder model on its own thread;
// the model checks the block's length before reading it.
void deliverRecorderBlock(QObject* receiver, bool transport, const carillo_message* frame)
{
    // A null receiver, or one that is no sink, ends here, so callers may pass an interface pointer
    // without testing it.
    auto* sink = qobject_cast<RecorderBlockSink*>(receiver);
    if (!sink)
        return;
    // The length counts the status code too, which is left out of the copy: a transport frame of 6
    // words gives 5 words, or 20 bytes. The bytes are copied because the call below must not
    // depend on the frame.
    const QByteArray block(reinterpret_cast<const char*>(frame->payload + 1), (int(frame->length) - 1) * 4);
    // Watches the receiver's lifetime for the raw sink pointer, which is used only after this
    // guard is found still set.
    const QPointer<QObject> guard(receiver);
    GuiThreadCall::run(receiver, [guard, sink, transport, block] {
        if (!guard)
            return;
        if (transport)
            sink->handleTransportMessage(block);
        else
            sink->handleStatusMessage(block);
    });
}

void registerStatusTypes()
{
    // The initialiser of a static local runs once, even with several threads calling, so repeated
    // replies do not register the types again.
    static const bool done = [] {
        qRegisterMetaType<quint32*>("quint32*");
        NetworkInfo::registerMetaType();
        return true;
    }();
    Q_UNUSED(done)
}

} // namespace

// IPv4 addresses travel with the first octet in the most significant byte,
// except from a "Jessop", which puts it in the least significant one.
static QString addressText(const QVariantMap& hardInfo, quint32 word)
{
    // Reverses the four bytes so that one format serves both orders: 0x04030201 becomes 0x01020304
    // and prints its octets as 1, 2, 3, 4. The model comes from the hardware information, which
    // must therefore be stored before an address is turned into text.
    if (hardInfo.value(QStringLiteral("model")).toString() == QLatin1String("Jessop"))
        word = ((word & 0xFFu) << 24) | ((word & 0xFF00u) << 8) | ((word >> 8) & 0xFF00u) | (word >> 24);
    return QString::asprintf("%u.%u.%u.%u", word >> 24, (word >> 16) & 0xFFu, (word >> 8) & 0xFFu, word & 0xFFu);
}

quint32 StatusHandlers::handleGetBootCodeReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // The length counts payload words: one leading word, then the boot code in payload[1]. The
    // exact test comes first so that payload[1] is known to exist.
    if (frame->length != 2)
        return badLength(error, "GET BOOT CODE reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET BOOT CODE reply!", frame));
    const WaypointInput input = BootCode { frame->payload[1] };
    StateEvent::forward(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_BOOT_CODE, &input), next, note);
    return 0;
}

quint32 StatusHandlers::handleSetBootCodeReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length != 1)
        return badLength(error, "SET BOOT CODE reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED SET BOOT CODE reply!", frame));
    // This reply brings no value, so the waypoint alone is the news and its input is null.
    StateEvent::forward(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_BOOT_CODE_SET, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleGetMaxMsgWordsReply(carillo_message* frame, QString& error)
{
    if (frame->length != 2)
        return badLength(error, "GET MAX MESSAGE WORDS reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET MAX MESSAGE WORDS reply!", frame));
    const quint32 words = frame->payload[1];
    const quint32 least = ConnectionSession::initialMaxMessageWords;
    const quint32 most = ConnectionSession::largestMessageWords;
    // Both ends of the range are accepted. Outside it the session keeps the message size it had,
    // since the function returns before setting a new one.
    if (words < least || words > most) {
        error = QString::asprintf("GET MAX MESSAGE WORDS reply indicates invalid length %u", words);
        // Only a running connect sequence is broken off. At another time the same reply just
        // yields the error text and the error code.
        if (c.machines().connectMachine->isRunning()) {
            // Ended here, so the notice says why rather than the clean-up's
            // unexplained one.
            StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
            emit c.events().go_offline();
            c.enqueueMessage(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_WRONG_DEVICE));
            c.alerts().disconnectAlert(
                QStringLiteral("The %1 reports a largest message of %2 words; %3 works only with messages of %4 to "
                               "%5 words, header and checksum included.  Going offline.")
                    .arg(c.deviceModelName())
                    .arg(words)
                    .arg(QCoreApplication::applicationName())
                    .arg(least)
                    .arg(most));
        }
        return CARILLO_ERROR_INVALID_VALUE;
    }
    // The file chunks asked for come back in messages of this size: no
    // larger than the receive buffer takes whole (a frame it cannot hold is
    // skipped), which is 3 words short of the largest message.
    c.session().setMaxMessageWords(qMin(words, (DeviceLink::receiveBufferBytes - 1) / 4));
    // This handler has no slot for a follow-up request, so a request handed back by the step is
    // deleted with its event.
    StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_MAX_WORDS, nullptr));
    return 0;
}

quint32 StatusHandlers::handleGetSystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // At least one word of text must follow the leading word. The upper end is open because the
    // name's length varies; the unpacking below is given the words that are left.
    if (frame->length < 2)
        return badLength(error, "GET DEVICE NAME reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET DEVICE NAME reply!", frame));
    const QString name = PackedText::unpackString(frame->payload + 1, int(frame->length) - 1);
    // Without a device object this is false, and the name is then taken only on a wired
    // connection.
    const bool addedByIp = c.getDevice() && c.getDevice()->wasAddedByIP();
    qCDebug(lcProtocol) << "was this device added by IP? " << (addedByIp ? "true" : "false");
    // A mixer found by DNS-SD keeps the name of its service.
    if (addedByIp || c.isWired()) {
        c.identity().userName = name;
        // The mixer object renames its own record when the name arrives on
        // its thread.
        emit c.events().got_device_name(name);
    }
    // Hit whether or not the name was taken: the connect sequence waits for the reply, not for a
    // change of name.
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_DEVICE_NAME, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleSetSystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length != 1)
        return badLength(error, "SET DEVICE NAME reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED SET DEVICE NAME reply!", frame));
    // Setting the name belongs to the disconnect sequence, so its reply advances that machine and
    // not the connect machine.
    StateEvent::forward(c.machines().disconnectMachine->hitWaypoint(DISCONNECT_LABEL_SET, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleGetIpAddressReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length != 2)
        return badLength(error, "GET IP ADDRESS reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET IP ADDRESS reply!", frame));
    // Made into text here, so the call on the settings' thread carries a finished string and does
    // not read the session.
    const QString text = addressText(c.session().hardInfo, frame->payload[1]);
    if (c.getDevice() && c.getDevice()->ipSettings()) {
        // The settings object can go away before the call runs; the QPointer turns null then, and
        // the call does nothing.
        QPointer<IpSettings> settings = c.getDevice()->ipSettings();
        GuiThreadCall::run(settings, [settings, text] {
            if (settings)
                settings->setActualIpAddress(text);
        });
    }
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_IP_ADDRESS, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleGetLockStatusReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length != 2)
        return badLength(error, "GET LOCK STATUS reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET LOCK STATUS reply!", frame));
    // The input lives on this stack frame, so it is valid only during hitWaypoint; a machine that
    // needs the status later has to copy it.
    const WaypointInput input = LockStatus { frame->payload[1] };
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_LOCK_STATUS, &input), next, note);
    return 0;
}

quint32 StatusHandlers::handleGetStaticIpConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length == 1) {
        // The device has no configuration to report.
        WIRE_LOG(sequenceText("#H%02X -> RECEIVED (malformed) GET STATIC IP CONFIG reply!", frame));
        // The sequence still advances, with the session's address fields left as they were and
        // nothing passed to the settings object.
        StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_IP_CONFIG, nullptr), next, note);
        return 0;
    }
    // One leading word and four values: the static flag, address, subnet mask and gateway.
    if (frame->length != 5)
        return badLength(error, "GET STATIC IP CONFIG reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET STATIC IP CONFIG reply!", frame));
    // Any value but zero counts as static. The session keeps the addresses as raw words; only the
    // settings object gets them as text.
    c.session().deviceInfo.isStatic = frame->payload[1] != 0;
    c.session().deviceInfo.staticAddress = frame->payload[2];
    c.session().deviceInfo.subnetMask = frame->payload[3];
    c.session().deviceInfo.defaultGateway = frame->payload[4];
    if (c.getDevice() && c.getDevice()->ipSettings()) {
        QPointer<IpSettings> settings = c.getDevice()->ipSettings();
        // Taken into locals because the call below captures by value: it then holds its own flag
        // and strings and never touches the session from the other thread.
        const bool isStatic = c.session().deviceInfo.isStatic;
        const QString address = addressText(c.session().hardInfo, c.session().deviceInfo.staticAddress);
        const QString mask = addressText(c.session().hardInfo, c.session().deviceInfo.subnetMask);
        const QString gateway = addressText(c.session().hardInfo, c.session().deviceInfo.defaultGateway);
        GuiThreadCall::run(settings, [=] {
            if (settings)
                settings->setIpConfig(isStatic, address, mask, gateway);
        });
    }
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_IP_CONFIG, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleSetStaticIpConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length != 1)
        return badLength(error, "SET STATIC IP CONFIG reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED SET STATIC IP CONFIG reply!", frame));
    // The mixer restarts to apply its new address.
    const int appId = OrvDeviceInfo::singleton()->mainAppId(TolvanEnums::CORVANE_model(c.identity().model));
    // No machine is hit here; the handler fills the follow-up slot itself. A request already in it
    // is released first, so next must point to a slot that holds null or a message that may be
    // deleted.
    delete *next;
    *next = CarilloSystemRequests::reboot(quint32(appId));
    note = QStringLiteral("ENQUEUEing REBOOT (%1) message...").arg(appId);
    return 0;
}

quint32 StatusHandlers::handleGetSubsystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(error)
    if (frame->length >= 2) {
        WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET SUBDEVICE NAME reply!", frame));
        // Added to the hardware information already gathered, and the whole map is then sent out
        // again, so receivers get the card name together with the earlier entries.
        c.session().hardInfo.insert(QStringLiteral("cardName"),
                        PackedText::unpackString(frame->payload + 1, int(frame->length) - 1));
        emit c.events().got_hard_info(c.session().hardInfo);
    } else {
        // Never refused: without a name only "cardName" stays unset.
        WIRE_LOG(QString::asprintf("GET SUBDEVICE NAME reply of unexpected length %d", int(frame->length)));
    }
    // Reached from both branches, so a device that gives no name does not stall the connect
    // sequence.
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_SUBDEVICE_NAME, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleGetTransportStatusReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // An empty payload has no code to read; 0 stands in, and the length test below refuses the
    // frame anyway.
    const quint32 code = frame->length > 0 ? frame->payload[0] : 0u;
    // A block shorter than its size would make the receiver read past the frame.
    if (frame->length < 2 || int(frame->length) - 1 < recorderBlockWords(code))
        return badLength(error, "GET TRANSPORT STATUS reply of unexpected length %d", frame);
    // From here on a known block is complete: a multitrack reply has at least 90 words, the code
    // and 89 of status. A longer one is accepted and delivered at its full length.
    switch (code) {
    case CARILLO_STATUS_MUSIC:
        WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED GET TRANSPORT STATUS (MUSIC) reply of length:  %d!",
                                     unsigned(frame->sequence), int(frame->length)));
        // The false selects handleStatusMessage. Music and multitrack status both use it, on
        // different receivers; only the transport block goes to handleTransportMessage.
        if (c.getDevice())
            deliverRecorderBlock(c.getDevice()->musicInterface(), false, frame);
        // Outside the device test, so the sequence advances even when there is no model to receive
        // the block.
        StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_MUSIC_STATE, nullptr), next, note);
        break;
    case CARILLO_STATUS_MULTITRACK:
    case CARILLO_STATUS_TRANSPORT: {
        // The two codes share a receiver and a connect waypoint and differ only in the log text
        // and in which sink method gets the block.
        const bool multitrack = code == CARILLO_STATUS_MULTITRACK;
        WIRE_LOG(QString::asprintf(multitrack
                                         ? "#H%02X -> RECEIVED GET TRANSPORT STATUS (MULTITRACK) reply of length:  %d!"
                                         : "#H%02X -> RECEIVED GET TRANSPORT STATUS (TRANSPORT) reply of length:  %d!",
                                     unsigned(frame->sequence), int(frame->length)));
        if (c.getDevice())
            deliverRecorderBlock(c.getDevice()->multitrackInterface(), !multitrack, frame);
        StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_TRANSPORT_STATE, nullptr), next, note);
        break;
    }
    // An unknown code counts as handled: nothing is delivered, no waypoint is hit and no error is
    // returned.
    default:
        break;
    }
    return 0;
}

quint32 StatusHandlers::handleSetTransportStateMessage(carillo_message* frame, QString& error)
{
    const quint32 code = frame->length > 0 ? frame->payload[0] : 0u;
    // The same test as for the requested reply, since the block goes through the same delivery. It
    // comes before the skipping below, so a short message is refused even when it would have been
    // skipped.
    if (frame->length < 2 || int(frame->length) - 1 < recorderBlockWords(code))
        return badLength(error, "SET TRANSPORT STATE message of unexpected length %d", frame);
    // Blocks that arrive before the connect sequence asked for the same
    // state are skipped; the sequence's own request brings them.
    const int reached = int(c.machines().connectMachine->getCurrentWaypoint());
    // The switch only collects what differs between the blocks; logging, the skip decision and
    // delivery follow once for all of them.
    const char* kind = nullptr;
    QObject* receiver = nullptr;
    bool transport = false;
    int needed = 0;
    switch (code) {
    case CARILLO_STATUS_MUSIC:
        kind = "MUSIC";
        receiver = c.getDevice() ? c.getDevice()->musicInterface() : nullptr;
        // The comparison below relies on the numeric order of the connect waypoints, so
        // renumbering them changes which blocks get through.
        needed = CONNECT_TRANSPORT_STATE;
        break;
    case CARILLO_STATUS_MULTITRACK:
        kind = "MULTITRACK";
        receiver = c.getDevice() ? c.getDevice()->multitrackInterface() : nullptr;
        needed = CONNECT_MUSIC_STATE;
        break;
    case CARILLO_STATUS_TRANSPORT:
        kind = "TRANSPORT";
        receiver = c.getDevice() ? c.getDevice()->multitrackInterface() : nullptr;
        transport = true;
        needed = CONNECT_SYNC_OK;
        break;
    // Ignored without a log line, as no kind or receiver is known for the code.
    default:
        return 0;
    }
    WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED SET TRANSPORT STATE (%s) message of length:  %d!",
                                 unsigned(frame->sequence), kind, int(frame->length)));
    // The receiver may be null here when there is no device; the delivery then does nothing.
    if (reached >= needed) {
        deliverRecorderBlock(receiver, transport, frame);
    } else {
        WIRE_LOG(QString::asprintf("#H%02X -> SKIPPED SET TRANSPORT STATE (%s) message!", unsigned(frame->sequence),
                                     kind));
    }
    return 0;
}

quint32 StatusHandlers::handleGetNetworkConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // One leading word plus the record, neither more nor less, so fromWords finds all the words it
    // reads inside the payload.
    if (frame->length != 1 + NetworkInfo::words)
        return badLength(error, "GET NETWORK CONFIG reply of unexpected length %d", frame);
    // Done before the record is handed to another thread, and repeated calls cost nothing.
    registerStatusTypes();
    // The record holds passwords: it is stored and handed on, never logged.
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET NETWORK CONFIG reply!", frame));
    c.session().networkInfo = NetworkInfo::fromWords(frame->payload + 1);
    if (c.getDevice() && c.getDevice()->wifiSettings()) {
        QPointer<WifiSettings> settings = c.getDevice()->wifiSettings();
        // A copy of its own for the call, so a later reply can overwrite the session's record
        // without affecting this one.
        const NetworkInfo info = c.session().networkInfo;
        GuiThreadCall::run(settings, [settings, info] {
            if (settings)
                settings->setWifiConfig(info);
        });
    }
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_NETWORK_CONFIG, nullptr), next, note);
    return 0;
}

quint32 StatusHandlers::handleSetNetworkConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // The reply only confirms the change: no machine waits for it, and the follow-up request and
    // note stay as the caller set them.
    Q_UNUSED(next) Q_UNUSED(note)
    if (frame->length != 1)
        return badLength(error, "SET NETWORK CONFIG reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED SET NETWORK CONFIG reply!", frame));
    return 0;
}

quint32 StatusHandlers::handleGetSiteSurveyReply(carillo_message* frame, QString& error)
{
    WIRE_LOG(sequenceText("#H%02X -> RECEIVED GET SITE SURVEY reply!", frame));
    // The count comes from the mixer: compared in 64 bits, so no count can
    // wrap around to match a short payload.
    if (frame->length < 2 || quint64(frame->length) != 11u * quint64(frame->payload[1]) + 2u)
        return badLength(error, "GET SITE SURVEY reply of unexpected length %d", frame);
    // Past this point the length fits the count: 11 words for each entry, plus the leading word
    // and the count itself. Three entries make 35 words, and a survey that found nothing is valid
    // at 2. The test for 2 words had to come first, because the count is read from payload[1].
    registerStatusTypes();
    if (c.getDevice() && c.getDevice()->wifiSettings()) {
        // A copy: the frame is gone once this handler returns.
        QPointer<WifiSettings> settings = c.getDevice()->wifiSettings();
        // Starts at the count, not at the first entry, so the receiver finds the count at index 0
        // and the entries from index 1. For three entries that is 34 words; the end pointer lies
        // one past the last payload word.
        const QVector<quint32> survey(frame->payload + 1, frame->payload + frame->length);
        GuiThreadCall::run(settings, [settings, survey] {
            if (settings)
                settings->setSiteSurvey(survey);
        });
    }
    return 0;
}
