// Handlers of the system messages and of the replies to the system requests:
// the keep-alive, the opening questions of both sides, the device's system
// events (CONNECT, DISCONNECT, LOCK and UNLOCK CHANGES, SYNC CURRENT STATE,
// SYNC OK, ENABLE TUNNEL) and the replies to the application's system
// requests. Every frame is length-checked before a payload word is read.

#include "SystemHandlers.h"
#include "DiskRoom.h"
#include "HandlerSupport.h"
#include "ConnectionLifecycle.h"
#include "DeviceAlerts.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "CarilloParameterRequests.h"
#include "CarilloReplies.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "Debugger.h"
#include "DeviceNames.h"
#include "EraseMachine.h"
#include "FileTransferObject.h"
#include "GuiThreadCall.h"
#include "MixerListLink.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "ParameterMachine.h"
#include "ProgressBarController.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "SnapshotEditMachine.h"
#include "SpacedPoll.h"
#include "ReadMachine.h"
#include "StateEvent.h"
#include "TempFolder.h"
#include "WriteMachine.h"

#include <QDebug>
#include <QFile>
#include <QNetworkInterface>
#include <QSaveFile>

using namespace HandlerSupport;

namespace {

// The hardware address reported as this application's own: the first
// interface that is up and not a loopback interface.
QString hostMacText()
{
    // Stays only when the system lists no interfaces at all; otherwise the loop replaces it on its
    // first pass.
    QString text = QStringLiteral("CA:FE:DE:AD:BE:EF");
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        text = i.hardwareAddress();
        if ((i.flags() & QNetworkInterface::IsUp) && !(i.flags() & QNetworkInterface::IsLoopBack))
            break;
    }
    return text;
}

// "mac.cookie" in the private temporary folder, read by the update flows.
// Written whole through QSaveFile, and only when its contents change; when
// the write fails the old cookie is removed, so no flow reads another
// device's MAC.
void writeMacCookie(const QString& macText)
{
    const QString path = TempFolder::filePath(QStringLiteral("mac.cookie"));
    if (path.isEmpty()) {
        qCWarning(lcProtocol, "Could not write mac.cookie: no private temporary folder");
        return;
    }
    const QByteArray bytes = macText.toLatin1();
    // Unchanged: left alone, so the replies a mixer sends unasked cost no
    // write.
    QFile current(path);
    // A cookie that is missing, unreadable or different fails this test and is written anew.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return;
    current.close();
    QSaveFile file(path);
    // Each step runs only if the one before it succeeded. A short write stops the chain before the
    // commit, so a partial text does not replace the cookie.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(bytes) == bytes.size() && DiskRoom::commit(file)) {
        qCDebug(lcProtocol, "Wrote file %s to disk!", "mac.cookie");
        return;
    }
    // Giving up the QSaveFile leaves the earlier file in place, which is why the path has to be
    // removed in a second step.
    file.cancelWriting();
    QFile::remove(path);
    qCWarning(lcProtocol, "Could not write mac.cookie: %s", qPrintable(file.errorString()));
}

} // namespace

// ---- Device messages -------------------------------------------------------------

quint32 SystemHandlers::handlePingMessage(carillo_message* frame, QString& error)
{
    // Only the empty form is accepted. The handler builds no reply of its own and moves no
    // machine.
    if (frame->length != 0) {
        error = QStringLiteral("Non-zero PING message");
        return CARILLO_ERROR_INVALID_VALUE;
    }
    WIRE_LOG(sequenceText("#D%02X -> RECEIVED PING message!", frame));
    return 0;
}

// Answers the device's question about this application's hardware. The two words have the layout
// that handleGetHardwareInfoReply decodes: brand in the top 4 bits of word 0, model in the next
// 12, then the six address bytes across the low half of word 0 and the whole of word 1.
quint32 SystemHandlers::handleGetHardwareInfoMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    if (frame->length != 0) {
        error = QString::asprintf("GET HARDWARE INFO message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#D%02X -> RECEIVED GET HARDWARE INFO message!", frame));
    const QString mac = hostMacText();
    quint32 word0 = 0x10400000u;
    quint32 word1 = 0;
    // Six groups of two digits and five separators make 17 characters. With text of another length
    // the address bits stay zero and the reply still goes out.
    if (mac.size() == 17) {
        quint32 b[6];
        // Group i starts at character 3 * i, which steps over the separators: group 2 is read from
        // characters 6 and 7.
        for (int i = 0; i < 6; ++i)
            b[i] = mac.midRef(3 * i, 2).toUInt(nullptr, 16) & 0xFFu;
        // The low half of word 0 is still zero, so adding cannot disturb the upper bits. The hex
        // bytes 02, 11, 22, 33, 44, 55 give 0x10400211 and 0x22334455.
        word0 += (b[0] << 8) + b[1];
        word1 = (b[2] << 24) + (b[3] << 16) + (b[4] << 8) + b[5];
    }
    // This handler has no next argument, so a request the machine hands back could not go out from
    // here; it is dropped.
    StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_HARD_INFO_ASKED, nullptr));
    *reply = CarilloReplies::getHardwareInfo(word0, word1, frame->sequence);
    return 0;
}

// Answers the device's question about this application's software. The result depends on the model
// held in the connection's identity at this moment, because the XML version is looked up for that
// model.
quint32 SystemHandlers::handleGetSoftwareInfoMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    if (frame->length != 0) {
        error = QString::asprintf("GET SOFTWARE INFO message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#D%02X -> RECEIVED GET SOFTWARE INFO message!", frame));
    // The version lands in the low half of word 0 and the constant fills the high half, the same
    // split handleGetSoftwareInfoReply makes. A version of 0x12 gives 0x01060012.
    const quint32 word0 =
        0x1060000u + quint32(OrvDeviceInfo::singleton()->majorXmlVersionForModel(TolvanEnums::CORVANE_model(c.identity().model)));
    *reply = CarilloReplies::getSoftwareInfo(word0, 1, string2version(QString()), frame->sequence);
    return 0;
}

// Takes CONNECT in two lengths that differ only in what is logged: the slot from word 2 of the
// long form, or word 1 of the short one. Both hit the same waypoint. The machine's follow-up
// request leaves through next, the acknowledgement through reply.
quint32 SystemHandlers::handleConnectMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                            QString& note, CarilloMessage** reply)
{
    int slot = -1;
    if (frame->length == 3) {
        slot = int(frame->payload[2]);
        WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED (wired OrvCS) CONNECT (slot %d) message!",
                                     unsigned(frame->sequence), slot));
    } else if (frame->length == 2) {
        WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED CONNECT (%d) message!", unsigned(frame->sequence),
                                     int(frame->payload[1])));
    } else {
        error = QString::asprintf("CONNECT message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_DEVICE_CONNECT, nullptr), next, note);
    *reply = CarilloReplies::systemEvent(CARILLO_SE_CONNECT, frame->sequence);
    return 0;
}

// Splits a disconnect asked for by the device into two parts: the flag and the code are stored for
// later, while cleanUp() runs now, before the acknowledgement is built. The code is payload word
// 1, which the length test has shown to be present.
quint32 SystemHandlers::handleDisconnectMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    if (frame->length != 2) {
        error = QString::asprintf("DISCONNECT message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    // Carried out on the next tick, after the acknowledgement has gone out.
    c.session().disconnectPending = true;
    c.session().disconnectCode = frame->payload[1];
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED DISCONNECT (%d) message!", unsigned(frame->sequence),
                                 int(c.session().disconnectCode)));
    c.cleanUp();
    *reply = CarilloReplies::systemEvent(CARILLO_SE_DISCONNECT, frame->sequence);
    return 0;
}

// Hands a lock to the machines that may be waiting for it, chosen by level. The flag of level n is
// lockLevelFlags[n - 1], so level 4 sets index 3. A level outside 1 to 4 changes nothing but is
// still acknowledged as a success.
quint32 SystemHandlers::handleLockChangesMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                QString& note, CarilloMessage** reply)
{
    if (frame->length != 2 && frame->length != 3)
        return badLength(error, "LOCK CHANGES message of unexpected length %d", frame);
    const quint32 level = frame->payload[1];
    // The two-word form carries no timestamp; zero takes its place and is what level 2 then stores
    // in the session.
    const quint32 timestamp = frame->length == 3 ? frame->payload[2] : 0u;
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED LOCK CHANGES (level %d) message!", unsigned(frame->sequence),
                                 int(level)));
    switch (level) {
    case 1:
        c.session().lockLevelFlags[0] = true;
        StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_LOCKED, nullptr));
        break;
    case 2:
        c.session().lockLevelFlags[1] = true;
        c.session().lockTimestamp = timestamp;
        // Only the first running machine of the three hears the lock, so the order of the tests
        // matters. handleUnlockChangesMessage tests in the same order. With none of them running,
        // the lock goes to the device object, if there is one.
        if (c.machines().parameterMachine->isRunning())
            StateEvent::forward(c.machines().parameterMachine->hitWaypoint(PARAMETER_LOCKED, nullptr), next, note);
        else if (c.machines().writeMachine->isRunning())
            StateEvent::forward(c.machines().writeMachine->hitWaypoint(WRITE_LOCKED, nullptr), next, note);
        else if (c.machines().eraseMachine->isRunning())
            StateEvent::forward(c.machines().eraseMachine->hitWaypoint(ERASE_LOCKED, nullptr), next, note);
        else if (c.getDevice())
            c.getDevice()->lockVolatileShowOperations();
        break;
    case 3:
        c.session().lockLevelFlags[2] = true;
        // A running push has a waypoint for this lock, so the device's show operations are locked
        // only when no push is under way.
        if (c.machines().pushMachine->isRunning())
            StateEvent::drop(c.machines().pushMachine->hitWaypoint(PUSH_LOCKED, nullptr));
        else if (c.getDevice())
            c.getDevice()->lockAllShowOperations();
        break;
    case 4:
        c.session().lockLevelFlags[3] = true;
        // While connecting or pulling, the show is taken whole afterwards.
        if (c.machines().connectMachine->isRunning() || c.machines().pullMachine->pulling)
            break;
        // This flag decides what happens later: handleUnlockChangesMessage asks for the show
        // checksum only while it is set, and handleDisconnectReply uses it to tell a snapshot
        // operation cut short from other endings. The break above leaves it untouched during a
        // connect or a pull.
        c.session().snapshotLockHeld = true;
        // The message names a level but no operation, so the store, delete and name machines are
        // all told.
        StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_LOCKED, nullptr));
        StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_LOCKED, nullptr));
        StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_LOCKED, nullptr));
        c.session().lockedByController = true;
        if (c.getDevice())
            c.getDevice()->lockAllShowOperations();
        break;
    default:
        break;
    }
    *reply = CarilloReplies::systemEvent(CARILLO_SE_LOCK_CHANGES, frame->sequence);
    return 0;
}

// Offers the unlock to the connect machine first. If that hands back an event, the handler ends
// there, and the lock flags and showChanged stay as they were. Otherwise the level picks the
// machines to tell, and the flags are cleared after them. The reply is built before either path,
// so an accepted frame is acknowledged on both.
quint32 SystemHandlers::handleUnlockChangesMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                  QString& note, CarilloMessage** reply)
{
    if (frame->length != 2)
        return badLength(error, "UNLOCK CHANGES message of unexpected length %d", frame);
    const quint32 level = frame->payload[1];
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED UNLOCK CHANGES (level %d) message!",
                                 unsigned(frame->sequence), int(level)));
    *reply = CarilloReplies::systemEvent(CARILLO_SE_UNLOCK_CHANGES, frame->sequence);
    if (StateEvent* event = c.machines().connectMachine->hitWaypoint(CONNECT_UNLOCKED, nullptr)) {
        StateEvent::forward(event, next, note);
        return 0;
    }
    switch (level) {
    case 1:
        StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_UNLOCKED, nullptr));
        c.session().lockLevelFlags[0] = false;
        break;
    case 2:
        // The tests run in the same order as for the level 2 lock, so the machine that heard the
        // lock also hears the unlock, provided the same one is still first among those running.
        if (c.machines().parameterMachine->isRunning())
            StateEvent::forward(c.machines().parameterMachine->hitWaypoint(PARAMETER_UNLOCKED, nullptr), next, note);
        else if (c.machines().writeMachine->isRunning())
            StateEvent::forward(c.machines().writeMachine->hitWaypoint(WRITE_UNLOCKED, nullptr), next, note);
        else if (c.machines().eraseMachine->isRunning())
            StateEvent::forward(c.machines().eraseMachine->hitWaypoint(ERASE_UNLOCKED, nullptr), next, note);
        // These three are told whether or not a machine above was running. Their events are
        // dropped, which leaves next to the parameter, write or erase machine.
        StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_UNLOCKED_2, nullptr));
        StateEvent::drop(c.machines().readMachine->hitWaypoint(READ_UNLOCKED, nullptr));
        StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_ABORT, nullptr));
        c.session().showChanged = true;
        // Unlocking level 2, 3 or 4 clears the level 1 flag too, so that flag does not depend on
        // an unlock message of its own.
        c.session().lockLevelFlags[0] = c.session().lockLevelFlags[1] = false;
        break;
    case 3:
        // Only the push machine's event is forwarded here; the pull and store machines are told as
        // well, but what they hand back is dropped.
        StateEvent::forward(c.machines().pushMachine->hitWaypoint(PUSH_UNLOCKED, nullptr), next, note);
        StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_UNLOCKED_3, nullptr));
        StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_ABORT, nullptr));
        c.session().showChanged = true;
        c.session().lockLevelFlags[0] = c.session().lockLevelFlags[2] = false;
        break;
    case 4:
        // Set by the level 4 lock, or by StoreMachine when it sends its request. A lock that
        // arrived during a connect or a pull does not set it, and in that case no checksum is
        // asked for here.
        if (c.session().snapshotLockHeld) {
            // The lock stays until the show checksum reply has been compared.
            c.session().lockedByController = false;
            // What the lock held goes out now, ahead of the checksum's ask.
            c.lifecycle().settleHeldChanges(ConnectionLifecycle::HeldChanges::Turn);
            StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_UNLOCKED, nullptr));
            StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_UNLOCKED, nullptr));
            StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_UNLOCKED, nullptr));
            // Not while a leave's last changes go out: the operations
            // stopped with it, and a connection reopened reads the show
            // afresh.
            if (c.getDevice() && c.getDevice()->parameterModel() && !c.lifecycle().isSendingBeforeClose()) {
                // settleHeldChanges() or an earlier step may have left a request in next. The
                // checksum request takes its place, so the old object is freed first; deleting a
                // null pointer does nothing.
                delete *next;
                *next = CarilloParameterRequests::singleGet(
                    quint32(c.getDevice()->parameterModel()->infoCrcId()), ORV_TARGET_INFO);
                note = QStringLiteral("ENQUEUEing GET SHOW CRC message...");
            }
        }
        // Runs whether or not a snapshot lock was held, because a pull can be waiting for this
        // unlock while snapshotLockHeld is false.
        StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_UNLOCKED_4, nullptr));
        c.session().showChanged = true;
        c.session().lockLevelFlags[0] = c.session().lockLevelFlags[3] = false;
        break;
    default:
        break;
    }
    return 0;
}

// Accepts a frame of zero or one word and does not read the word. kickstartSync() supplies the
// first request of the sync, if there is one, and that leaves through next beside the
// acknowledgement in reply.
quint32 SystemHandlers::handleSyncCurrentStateMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                     QString& note, CarilloMessage** reply)
{
    if (frame->length > 1) {
        error = QStringLiteral("Non-zero SYNC CURRENT STATE message");
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#D%02X -> RECEIVED SYNC CURRENT STATE message!", frame));
    StateEvent::forward(c.kickstartSync(), next, note);
    *reply = CarilloReplies::systemEvent(CARILLO_SE_SYNC_CURRENT_STATE, frame->sequence);
    return 0;
}

// Takes the device's word that the sync is done. As with SYNC CURRENT STATE, a single payload word
// is tolerated and not read; anything longer is refused before the session is touched.
quint32 SystemHandlers::handleSyncOkMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                           QString& note, CarilloMessage** reply)
{
    if (frame->length > 1) {
        error = QStringLiteral("Non-zero SYNC OK message");
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#D%02X -> RECEIVED SYNC OK message!", frame));
    // The compare mark is cleared and the end of syncing announced before a machine is told, so
    // the machine's next step starts with the sync already over.
    c.session().syncCompare = false;
    c.announceSyncing(false);
    *reply = CarilloReplies::systemEvent(CARILLO_SE_SYNC_OK, frame->sequence);
    // The black machine is asked only when the connect machine has nothing to send, so one frame
    // leads to at most one follow-up from the two.
    StateEvent* event = c.machines().connectMachine->hitWaypoint(CONNECT_SYNC_OK, nullptr);
    if (!event)
        event = c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SYNC_OK, nullptr);
    StateEvent::forward(event, next, note);
    return 0;
}

quint32 SystemHandlers::handleEnableTunnelMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    *Debugger::singleton() << QStringLiteral("GOT HERE - ENABLE TUNNEL!");
    // Only the two-word form moves the connect machine; the slot itself is just logged. The bare
    // form is acknowledged without any machine hearing of it, and other lengths return before a
    // reply is built.
    if (frame->length == 2) {
        const int slot = int(frame->payload[1]);
        WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED ENABLE TUNNEL (slot %d) message!",
                                     unsigned(frame->sequence), slot));
        StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_TUNNEL_ENABLED, nullptr));
    } else if (frame->length == 1) {
        WIRE_LOG(sequenceText("#D%02X -> RECEIVED ENABLE TUNNEL (bare) message!", frame));
    } else {
        return badLength(error, "ENABLE TUNNEL message of unexpected length %d", frame);
    }
    *reply = CarilloReplies::systemEvent(CARILLO_SE_ENABLE_TUNNEL, frame->sequence);
    return 0;
}

// Tells the device the largest message this application accepts. The question is also a waypoint
// of the connect machine, whose next request goes out in addition to the reply.
quint32 SystemHandlers::handleGetMaxMsgWordsMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                   QString& note, CarilloMessage** reply)
{
    if (frame->length > 1) {
        error = QString::asprintf("GET MAX MESSAGE WORDS message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#D%02X -> RECEIVED GET MAX MESSAGE WORDS message!", frame));
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_MAX_WORDS_ASKED, nullptr), next, note);
    *reply = CarilloReplies::getMaxMsgWords(CarilloReplies::applicationMaxMessageWords, frame->sequence);
    return 0;
}

// ---- Replies ---------------------------------------------------------------------

quint32 SystemHandlers::handlePingReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // No length is refused, so error is not needed: a reply that carries payload is worded
    // differently in the log but still counts as the acknowledgement the connect machine waits
    // for.
    Q_UNUSED(error)
    WIRE_LOG(sequenceText(frame->length ? "#H%02X -> Non-zero PING reply RECEIVED!"
                                          : "#H%02X -> ACK to PING RECEIVED!",
                            frame));
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_PING_REPLY, nullptr), next, note);
    return 0;
}

// Reads two fixed words, then pairs of id and value from word 2 on. The connect machine is moved
// after the fixed words, before the pairs are read, while got_hard_info goes out once at the end
// with the complete map.
quint32 SystemHandlers::handleGetHardwareInfoReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                  QString& note)
{
    if (frame->length < 2)
        return badLength(error, "GET HARDWARE INFO reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> ACK to GET HARDWARE INFO RECEIVED!", frame));
    const quint32 word0 = frame->payload[0];
    const quint32 word1 = frame->payload[1];
    // Word 0 holds 4 bits of brand, 12 of model and the first two address bytes. 0x10400211 gives
    // brand 1, model 0x040 and the bytes 02 and 11.
    const quint32 hwBrand = word0 >> 28;
    const quint32 hwModel = (word0 >> 16) & 0xFFFu;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. The
    // result has 48 bits at most, so it stays positive in the signed type.
    c.identity().macAddress = qint64((quint64(word0 & 0xFFFFu) << 32) | quint64(word1));
    const QString macText = QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", (word0 >> 8) & 0xFFu, word0 & 0xFFu,
                                              word1 >> 24, (word1 >> 16) & 0xFFu, (word1 >> 8) & 0xFFu,
                                              word1 & 0xFFu);
    // The field has room for brands this program does not know; those stay
    // numbers and are never cast to the brand enum.
    const bool knownBrand = hwBrand <= quint32(TolvanEnums::TOLVAN_BRAND_OSMER);
    const QString unknown = QStringLiteral("Unknown");
    c.session().hardInfo.insert(QStringLiteral("brand"), knownBrand ? stringForBrand(TolvanEnums::TOLVAN_brand(hwBrand)) : unknown);
    c.session().hardInfo.insert(QStringLiteral("model"),
                    knownBrand ? stringForModel(TolvanEnums::TOLVAN_brand(hwBrand), quint16(hwModel)) : unknown);
    c.session().hardInfo.insert(QStringLiteral("mac"), macText);
    writeMacCookie(macText);

    // The machine gets the raw numbers, so an unknown brand reaches it as received even though the
    // map says Unknown.
    const WaypointInput input = HardwareInfo { hwBrand, hwModel, c.identity().macAddress };
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_HARD_INFO, &input), next, note);

    const OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    // Testing i + 1 keeps the value inside the frame and ignores a last id without one: with
    // length 5, words 2 and 3 form a pair and word 4 is left out.
    for (int i = 2; i + 1 < int(frame->length); i += 2)
        c.session().hardInfo.insert(info->hcid2string(int(frame->payload[i])), QString::number(int(frame->payload[i + 1])));
    emit c.events().got_hard_info(c.session().hardInfo);
    return 0;
}

// Publishes the device's software details before judging them: got_soft_info is emitted even for
// an app id that is refused further down, while the machines hear only of app ids 1 and 2. Words 0
// and 1 are required, word 2 is the optional device version, and the words after it are pairs of
// component id and value.
quint32 SystemHandlers::handleGetSoftwareInfoReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                  QString& note)
{
    if (frame->length < 2)
        return badLength(error, "GET SOFTWARE INFO reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> ACK to GET SOFTWARE INFO RECEIVED!", frame));
    const quint32 word0 = frame->payload[0];
    const quint32 appId = frame->payload[1];
    const quint32 version = frame->length > 2 ? frame->payload[2] : 0u;
    // handleConnectReply reads this mark to choose what follows a later fast poll; here only app
    // id 1 sets it.
    c.session().fullAfterFast = appId == 1;

    const auto m = TolvanEnums::CORVANE_model(c.identity().model);
    const OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    // Both versions share word 0: 0x01060012 is stored as 0x0106 for the first entry and 0x0012
    // for the second.
    c.session().softInfo.insert(QStringLiteral("carilloVersion"), QString::asprintf("0x%04hX", quint16(word0 >> 16)));
    c.session().softInfo.insert(QStringLiteral("xmlVersion"), QString::asprintf("0x%04hX", quint16(word0 & 0xFFFFu)));
    c.session().softInfo.insert(QStringLiteral("appName"), info->appStringForModel(m, int(appId)));
    c.session().softInfo.insert(QStringLiteral("deviceVersion"), QString::asprintf("0x%08X", version));
    SoftwareInfo software { word0 & 0xFFFFu, appId, version, {} };
    // Pairs start at word 3, after the optional version, so a reply of two or three words has
    // none. An id without a value at the end is ignored.
    for (int i = 3; i + 1 < int(frame->length); i += 2) {
        const int id = int(frame->payload[i]);
        const quint32 v = frame->payload[i + 1];
        const QString name = info->componentStringForModel(m, id);
        QString text;
        if (info->isDanteComponentForModel(m, id)) {
            // These components pack three numbers of 8, 8 and 16 bits into one word: 0x01020003 is
            // shown as 1.2.3. The build entry is a single plain number and must not be split.
            text = name == QLatin1String("Dante build")
                ? QString::asprintf("%d", int(v))
                : QString::asprintf("%d.%d.%d", int(v >> 24), int((v >> 16) & 0xFFu), int(v & 0xFFFFu));
        } else {
            text = QString::asprintf("0x%08X", v);
        }
        c.session().softInfo.insert(name, text);
        // The formatted text serves the signal's listeners; the connect machine gets the
        // unformatted value under its numeric id.
        software.components.insert(id, v);
    }
    emit c.events().got_soft_info(c.session().softInfo);

    if (appId != 1 && appId != 2) {
        error = QString::asprintf("Invalid primary app ID (%d) in GET SOFTWARE INFO reply", int(appId));
        return CARILLO_ERROR_INVALID_APP_ID;
    }
    StateEvent::drop(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_SOFT_INFO, nullptr));
    StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SOFT_INFO, nullptr));
    const WaypointInput input = software;
    StateEvent* event = c.machines().connectMachine->hitWaypoint(CONNECT_SOFT_INFO, &input);
    if (!event)
        event = c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_SOFT_INFO, nullptr);
    if (!event)
        event = c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SOFT_INFO, nullptr);
    StateEvent::forward(event, next, note);
    return 0;
}

// Accepts the acknowledgement bare or with one word, which is only logged. It is the last step on
// this connection: the update machines are told, then the connection is reset.
quint32 SystemHandlers::handleRebootReply(carillo_message* frame, QString& error)
{
    if (frame->length > 1)
        return badLength(error, "REBOOT reply of unexpected length %d", frame);
    if (frame->length == 1)
        WIRE_LOG(QString::asprintf("#H%02X -> ACK to REBOOT (%d) RECEIVED!", unsigned(frame->sequence),
                                     int(frame->payload[0])));
    else
        WIRE_LOG(sequenceText("#H%02X -> ACK to REBOOT RECEIVED!", frame));
    // Both update machines hear of the reboot before the delayed reset is asked for. Their events
    // are dropped, since a device about to reboot is not sent another request from here.
    StateEvent::drop(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_REBOOTED, nullptr));
    StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_REBOOTED, nullptr));
    WIRE_LOG(QStringLiteral("Disconnecting after REBOOT acknowledged!"));
    c.lifecycle().resetConnectionWithDelay(2000, 'e');
    return 0;
}

// Tells two answers apart by length. One word accepts a full connect and moves the connect
// machine. Nine words answer a fast connect, which concerns the speaker record and the
// connection's timing and moves no machine. Within the fast form, fastConnectWanted separates the
// first answer, stored outright, from later ones, compared field by field.
quint32 SystemHandlers::handleConnectReply(carillo_message* frame, QString& error)
{
    if (frame->length == 1) {
        WIRE_LOG(sequenceText("#H%02X -> ACK to CONNECT received!", frame));
        StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_ACCEPTED, nullptr));
        return 0;
    }
    if (frame->length != 9)
        return badLength(error, "CONNECT reply of unexpected length %d", frame);

    // The speaker's answer to a fast connect: where the box hangs.
    const quint32* w = frame->payload;
    const quint32 appId = w[2];
    const qint32 angle = qint32(w[4]);
    // Size and index are cut to 8 bits and the neighbour ids to 24 before they are stored, so
    // later comparisons see only the bits that are kept.
    const quint8 size = quint8(w[5] & 0xFFu);
    const quint8 index = quint8(w[6] & 0xFFu);
    const quint32 above = w[7] & 0xFFFFFFu;
    const quint32 below = w[8] & 0xFFFFFFu;
    WIRE_LOG(sequenceText("#H%02X -> ACK to FAST CONNECT received!", frame));
    // Cleared on each fast answer, so the mark speaks of this answer alone and not of an earlier
    // poll.
    c.session().speakerArray.changed = false;

    // The first answer fills the whole record without setting the changed mark. With app id 1 the
    // connection is reset after a delay and fastConnectWanted stays set. With another id the wish
    // is used up, the record is announced regardless of the mark, and the connection is closed.
    if (c.wiring().fastConnectWanted) {
        c.session().speakerArray.angle = angle;
        c.session().speakerArray.array_size = size;
        c.session().speakerArray.array_index = index;
        c.session().speakerArray.array_id_above = above;
        c.session().speakerArray.array_id_below = below;
        c.session().fullAfterFast = appId == 1;
        if (c.session().fullAfterFast) {
            c.lifecycle().resetConnectionWithDelay(3300, 'f');
        } else {
            c.wiring().fastConnectWanted = false;
            emit c.events().update_speaker(c.session().speakerArray);
            c.lifecycle().closeConnection('F', false);
        }
        return 0;
    }

    // Later polls report changes of the array only; a new angle is kept
    // without counting as one.
    c.session().speakerArray.angle = angle;
    // Generic parameters let one lambda serve both the 8-bit values and the 32-bit ids. Storing
    // and marking happen together, so an equal value leaves the mark as it was.
    auto change = [this](auto& field, auto value) {
        if (field != value) {
            field = value;
            c.session().speakerArray.changed = true;
        }
    };
    change(c.session().speakerArray.array_size, size);
    change(c.session().speakerArray.array_index, index);
    change(c.session().speakerArray.array_id_above, above);
    change(c.session().speakerArray.array_id_below, below);
    // The mark kept from an earlier reply decides here; the app id in this answer is not consulted
    // on this path.
    if (c.session().fullAfterFast) {
        c.lifecycle().resetConnectionWithDelay(3300, 'f');
    } else {
        if (c.session().speakerArray.changed)
            emit c.events().update_speaker(c.session().speakerArray);
        // The connection is scheduled again after the keep-alive interval whether or not anything
        // changed; only the signal depends on the changed mark.
        c.lifecycle().resetConnectionWithDelay(c.session().keepAliveInterval, 'g');
    }
    return 0;
}

// Finishes a disconnect this application asked for: closes the connection, tells the machines,
// then shows at most one alert. A held snapshot lock comes first, then a pending clean-up; with
// neither, the disconnect ends without an alert.
quint32 SystemHandlers::handleDisconnectReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1)
        return badLength(error, "DISCONNECT reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> ACK to DISCONNECT received!", frame));
    // The connection is closed before any machine hears of it. Whatever the machines hand back
    // below is dropped, because a request would have no connection left to go out on.
    c.lifecycle().closeConnection('G', false);
    MixerListLink::returnToOffline(c.getDevice(), TolvanEnums::CORVANE_model(c.identity().model));

    StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().pushMachine->hitWaypoint(PUSH_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().readMachine->hitWaypoint(READ_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_DISCONNECTED, nullptr));
    StateEvent::drop(c.machines().eraseMachine->hitWaypoint(ERASE_DISCONNECTED, nullptr));
    c.session().crcReplyToggle = false;

    // Still set when the show checksums differed or when the disconnect came before they were
    // compared. Either way the local show can no longer be taken to match the mixer's.
    if (c.session().snapshotLockHeld) {
        // Released before the machines and the alert, so the next connection does not start with a
        // lock left over from this one.
        c.session().snapshotLockHeld = false;
        StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_DISCONNECTED, nullptr));
        StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_DISCONNECTED, nullptr));
        StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_DISCONNECTED, nullptr));
        c.alerts().disconnectAlert(QStringLiteral(
            "An error occurred during the last Snapshot operation which has corrupted the local Show file.  "
            "Please reconnect and resync."));
    } else if (c.session().cleanUpPending) {
        // One of three texts follows: a stored notice wins over a failed transfer, and that wins
        // over the general message. The flag is cleared first, so a later ordinary disconnect does
        // not raise the alert again.
        c.session().cleanUpPending = false;
        // A refused FILE OPEN is the usual reason an operation had to stop.
        if (!c.session().cleanUpNotice.isEmpty()) {
            c.alerts().disconnectAlert(c.session().cleanUpNotice);
            // Cleared once shown; otherwise the next clean-up would repeat this text instead of
            // its own reason.
            c.session().cleanUpNotice.clear();
        } else if (c.transfers().getCurrentTransfer() && c.transfers().getCurrentTransfer()->error != -1) {
            // Reached only when a current transfer exists and its error differs from -1, the value
            // this test treats as no error.
            c.alerts().disconnectAlert(
                QStringLiteral("Unable to open a required file on the %1 for transfer, possibly because multiple "
                               "Apps are trying to push or pull the current Show simultaneously.  Please "
                               "reconnect and resync.")
                    .arg(c.deviceModelName()));
        } else {
            c.alerts().disconnectAlert(QStringLiteral(
                "An unexpected and unrecoverable error occurred during execution of an app state machine.  Please "
                "reconnect and resync."));
        }
    }
    return 0;
}

// The length is all that is checked; the single word is not read. The reply matters as a step of
// the connect machine, whose next request is forwarded.
quint32 SystemHandlers::handleIdentifyReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                           QString& note)
{
    if (frame->length != 1)
        return badLength(error, "IDENTIFY reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> ACK to IDENTIFY received!", frame));
    StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_IDENTIFIED, nullptr), next, note);
    return 0;
}

// Acknowledges this application's own request, so unlike handleSyncCurrentStateMessage it does not
// start a sync. The connect and black machines only learn that the device has begun, and nothing
// further is sent from here.
quint32 SystemHandlers::handleSyncCurrentStateReply(carillo_message* frame, QString& error)
{
    if (frame->length > 1) {
        error = QStringLiteral("Non-zero SYNC CURRENT STATE reply");
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#H%02X -> ACK to SYNC CURRENT STATE RECEIVED!", frame));
    StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_SYNC_STARTED, nullptr));
    StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SYNC_STARTED, nullptr));
    return 0;
}

// Both update machines are told without testing which one is running. There is no next argument,
// so their events are dropped.
quint32 SystemHandlers::handleBeginUpdateReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1)
        return badLength(error, "BEGIN UPDATE reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> ACK to BEGIN UPDATE RECEIVED!", frame));
    StateEvent::drop(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_UPDATE_BEGUN, nullptr));
    StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_UPDATE_BEGUN, nullptr));
    return 0;
}

// Turns the result in word 1 into one of three courses: 2 means busy and asks again, 1 means
// success and looks for the machine that was waiting, 0 means failure and tells the machines
// concerned. Only the busy answer may have a third word, the percentage done. Any other code in a
// two-word reply is returned as an error.
quint32 SystemHandlers::handleProcessFilesReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                               QString& note)
{
    if (frame->length != 2 && frame->length != 3)
        return badLength(error, "PROCESS FILES reply of unexpected length %d", frame);
    const quint32 result = frame->payload[1];
    // Limits the progress bar to firmware updates: a push or a write gets the same busy answers
    // but leaves the bar alone.
    const bool updating = c.machines().whiteMachine->isRunning() || c.machines().blackMachine->isRunning();
    // Busy answers are asked again, spaced; a device that stays busy beyond
    // the bound is given up with a notice.
    SpacedPoll* poll = c.transfers().processFilesPoll();
    auto askAgain = [&] {
        if (poll->exhausted()) {
            // Without the reset the next operation would find the poll already exhausted and give
            // up at its first busy answer.
            poll->reset();
            if (c.transfers().getCurrentTransfer())
                c.transfers().getCurrentTransfer()->failed = true;
            // The bound is kept in milliseconds and integer division drops the rest, so 90500
            // would be shown as 90 seconds.
            c.transferProblem(QStringLiteral("The %1 did not finish processing the files within %2 seconds.  Please "
                                           "reconnect and resync.")
                                .arg(c.deviceModelName())
                                .arg(poll->limitMs() / 1000));
            return;
        }
        // The repeated question is not sent from here; it leaves through next like any other
        // follow-up request.
        StateEvent::forward(c.transfers().processFilesAgain(), next, note);
    };

    if (frame->length == 3) {
        // A percentage makes sense only with the busy code, so any other result in this form is
        // refused as a wrong length, before the switch below is reached.
        if (result != 2)
            return badLength(error, "PROCESS FILES reply of unexpected length %d", frame);
        const quint32 percent = frame->payload[2];
        WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED PROCESS FILES reply; device indicates BUSY, %d%% complete!",
                                     unsigned(frame->sequence), int(percent)));
        // setProgress() is given a fraction here, so 45 percent becomes 0.45.
        if (updating)
            ProgressBarController::singleton()->setProgress(double(float(percent) * 0.01f));
        askAgain();
        return 0;
    }

    switch (result) {
    case 2:
        WIRE_LOG(sequenceText("#H%02X -> RECEIVED PROCESS FILES reply; device indicates BUSY, no estimate of "
                                "percent complete available!",
                                frame));
        // With no estimate the bar goes back to the start and does not keep the percentage of an
        // earlier answer.
        if (updating)
            ProgressBarController::singleton()->setProgress(0.0);
        askAgain();
        return 0;
    case 1: {
        WIRE_LOG(sequenceText("#H%02X -> RECEIVED PROCESS FILES reply; device indicates SUCCESS!", frame));
        // The machines are asked in turn, and the first to hand back an event ends the search.
        // Connect, push and write come before the two update machines, so the text about rebooting
        // appears only when the success belongs to a firmware update.
        StateEvent* event = c.machines().connectMachine->hitWaypoint(CONNECT_FILES_PROCESSED, nullptr);
        if (!event)
            event = c.machines().pushMachine->hitWaypoint(PUSH_PROCESSED, nullptr);
        if (!event)
            event = c.machines().writeMachine->hitWaypoint(WRITE_PROCESSED, nullptr);
        if (event) {
            StateEvent::forward(event, next, note);
            return 0;
        }
        event = c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_PROCESS_SUCCESS, nullptr);
        if (!event)
            event = c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_PROCESS_SUCCESS, nullptr);
        if (event) {
            ProgressBarController::singleton()->setDescription(
                c.identity().model == TolvanEnums::CORVANE_MODEL_JESSOP
                    ? QStringLiteral("Jessop rebooting and firmware update completing.\nThis may take a while...")
                    : QStringLiteral("Firmware update completed - rebooting.\nThis may take a while..."));
            StateEvent::forward(event, next, note);
        }
        // A success that no machine answers with a request is still accepted: 0 is returned and
        // next is left alone.
        return 0;
    }
    case 0:
        WIRE_LOG(sequenceText("#H%02X -> RECEIVED PROCESS FILES reply; device indicates FAILURE!", frame));
        // Failure is reported to all four machines, not to the first that answers. Only the push
        // machine's event can lead to another request. The handler still returns 0, because the
        // frame was well formed and it is the processing that failed.
        StateEvent::forward(c.machines().pushMachine->hitWaypoint(PUSH_PROCESS_FAILED, nullptr), next, note);
        StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_PROCESS_FAILED, nullptr));
        StateEvent::drop(c.machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_PROCESS_FAILURE, nullptr));
        StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_PROCESS_FAILURE, nullptr));
        return 0;
    default:
        // Separate from the failure case: a code outside 0 to 2 is an error in the reply itself,
        // so no machine is told.
        error = QString::asprintf("PROCESS FILES reply with unknown result code %d", int(result));
        return CARILLO_ERROR_UNHANDLED_CODE;
    }
}

// Checks the length and moves no machine. The connect machine's tunnel waypoint is hit by the
// device's own ENABLE TUNNEL message in handleEnableTunnelMessage, so this acknowledgement alone
// does not carry the connection forward.
quint32 SystemHandlers::handleEnableTunnelReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1)
        return badLength(error, "ENABLE TUNNEL reply of unexpected length %d", frame);
    WIRE_LOG(sequenceText("#H%02X -> ACK to ENABLE TUNNEL RECEIVED!", frame));
    return 0;
}
