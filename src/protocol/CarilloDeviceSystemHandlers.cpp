// Handlers of the system messages and of the replies to the system requests.
//
// Built so far: the keep-alive (PING both ways), the device's opening
// questions (GET HARD INFO, GET SOFT INFO, GET SYSTEM STATUS 2, its CONNECT),
// the CONNECT acknowledgement and the device's DISCONNECT. The others answer
// "not implemented" (error 8) until they are written here.

#include "CarilloDevice.h"

#include "CarilloMessager.h"
#include "ConnectMachine.h"
#include "DeviceNames.h"
#include "OrvDeviceInfo.h"
#include "StateEvent.h"

#include <QNetworkInterface>

namespace {

// Answers the system messages a device sends and takes in the replies to this program's own
// requests. A message handler checks the payload length, logs the frame, reports a waypoint to the
// connect machine where the connect sequence depends on it, and fills reply with a message
// carrying the frame's own sequence number. A result of 0 means the frame was handled; on an error
// code, error holds the text and reply is left untouched. Events coming back from the connect
// machine go through forwardEvent where the handler has next and note, and through dropEvent where
// it has not.
quint32 notImplemented(carillo_message* frame, QString& error)
{
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return CARILLO_ERROR_UNIMPLEMENTED;
}

// The format must hold exactly one conversion, for an unsigned value, because the sequence number
// is the only argument passed. With "#D%02X" a sequence of 10 gives "#D0A". The message handlers
// here log with #D and the reply handlers with #H.
QString sequenceText(const char* format, const carillo_message* frame)
{
    return QString::asprintf(format, unsigned(frame->sequence));
}

// The hardware address reported as this application's own: the first
// interface that is up and not a loopback interface.
QString hostMacText()
{
    // This value survives only when the system lists no interfaces at all, since the loop
    // overwrites it on its first pass.
    QString text = QStringLiteral("CA:FE:DE:AD:BE:EF");
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        // Taken before the test, so if no interface is both up and non-loopback, the address of
        // the last one listed is returned. That text can be empty or of another length, which is
        // why the caller checks its size.
        text = i.hardwareAddress();
        if ((i.flags() & QNetworkInterface::IsUp) && !(i.flags() & QNetworkInterface::IsLoopBack))
            break;
    }
    return text;
}

} // namespace

// ---- Device messages -------------------------------------------------------------

quint32 CarilloDevice::handlePingMessage(carillo_message* frame, QString& error)
{
    // PING carries no payload. A frame with one is refused as an invalid value, where the other
    // handlers report a bad length.
    if (frame->length != 0) {
        error = QStringLiteral("Non-zero PING message");
        return CARILLO_ERROR_INVALID_VALUE;
    }
    writeToLog(sequenceText("#D%02X -> RECEIVED PING message!", frame));
    return 0;
}

// Answers with this host's hardware address packed into two words, and tells the connect machine
// that the device has asked for it.
quint32 CarilloDevice::handleGetHardwareInfoMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    if (frame->length != 0) {
        error = QString::asprintf("GET HARDWARE INFO message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(sequenceText("#D%02X -> RECEIVED GET HARDWARE INFO message!", frame));
    const QString mac = hostMacText();
    quint32 word0 = 0x10400000u;
    quint32 word1 = 0;
    // Seventeen characters is six two-digit hex bytes with five separators. Any other length skips
    // the packing, so word0 keeps its base value and word1 stays 0.
    if (mac.size() == 17) {
        quint32 b[6];
        // Byte i starts at character 3 * i, which steps over the separators: 0, 3, 6 and so on up
        // to 15.
        for (int i = 0; i < 6; ++i)
            b[i] = mac.midRef(3 * i, 2).toUInt(nullptr, 16) & 0xFFu;
        // The first two bytes fill the low half of word0 and the other four fill word1.
        // CA:FE:DE:AD:BE:EF gives word0 0x1040CAFE and word1 0xDEADBEEF.
        word0 += (b[0] << 8) + b[1];
        word1 = (b[2] << 24) + (b[3] << 16) + (b[4] << 8) + b[5];
    }
    // This handler has no next or note to pass an event on through, so whatever the connect
    // machine returns is dropped.
    dropEvent(connectMachine->hitWaypoint(CONNECT_HARD_INFO_ASKED, nullptr));
    *reply = CarilloMessager::getHardwareInfoCarilloReply(word0, word1, frame->sequence);
    return 0;
}

// Unlike the hardware question, this one reports no waypoint, so answering it does not move the
// connect sequence.
quint32 CarilloDevice::handleGetSoftwareInfoMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    if (frame->length != 0) {
        error = QString::asprintf("GET SOFTWARE INFO message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(sequenceText("#D%02X -> RECEIVED GET SOFTWARE INFO message!", frame));
    // The low part of the word is the data-format version this program holds for the connection's
    // model, so the answer differs between models. A major version of 5 gives 0x1060005.
    const quint32 word0 =
        0x1060000u + quint32(OrvDeviceInfo::singleton()->majorXmlVersionForModel(TolvanEnums::CORVANE_model(model)));
    *reply = CarilloMessager::getSoftwareInfoCarilloReply(word0, 1, string2version(QString()), frame->sequence);
    return 0;
}

// Accepts the two lengths of CONNECT. Only the three-word form names a slot; the connect machine
// learns of the message in both cases and the same acknowledgement is returned.
quint32 CarilloDevice::handleConnectMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                            QString& note, CarilloMessage** reply)
{
    // Stays -1 for the two-word form, which tells the connect machine that no slot was given.
    int slot = -1;
    // The length is tested before the payload is read: payload[2] exists only in the three-word
    // form, and payload[1] is read below only when the length is 2.
    if (frame->length == 3) {
        slot = int(frame->payload[2]);
        writeToLog(QString::asprintf("#D%02X -> RECEIVED (wired OrvCS) CONNECT (slot %d) message!",
                                     unsigned(frame->sequence), slot));
    } else if (frame->length == 2) {
        writeToLog(QString::asprintf("#D%02X -> RECEIVED CONNECT (%d) message!", unsigned(frame->sequence),
                                     int(frame->payload[1])));
    } else {
        error = QString::asprintf("CONNECT message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    // A local object passed by address, so the pointer is valid only for the duration of the
    // hitWaypoint call.
    QHash<QString, QVariant> input { { QStringLiteral("slot32"), slot } };
    forwardEvent(connectMachine->hitWaypoint(CONNECT_DEVICE_CONNECT, &input), next, note);
    *reply = CarilloMessager::systemEventCarilloReply(CARILLO_SE_CONNECT, frame->sequence);
    return 0;
}

// Records the disconnect for later, cleans up at once and returns the acknowledgement, so the
// connection itself is not closed within this call.
quint32 CarilloDevice::handleDisconnectMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    // Exactly two words are required because the disconnect code is read from payload[1]. A frame
    // of any other length leaves the pending flag and the stored code as they were.
    if (frame->length != 2) {
        error = QString::asprintf("DISCONNECT message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    // Carried out on the next tick, after the acknowledgement has gone out.
    disconnectPending = true;
    disconnectCode = frame->payload[1];
    writeToLog(QString::asprintf("#D%02X -> RECEIVED DISCONNECT (%d) message!", unsigned(frame->sequence),
                                 int(disconnectCode)));
    cleanUp();
    *reply = CarilloMessager::systemEventCarilloReply(CARILLO_SE_DISCONNECT, frame->sequence);
    return 0;
}

quint32 CarilloDevice::handleLockChangesMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                QString& note, CarilloMessage** reply)
{
    // The output parameters keep whatever the caller put in them; only error and the returned code
    // carry the result.
    Q_UNUSED(next) Q_UNUSED(note) Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleUnlockChangesMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                  QString& note, CarilloMessage** reply)
{
    Q_UNUSED(next) Q_UNUSED(note) Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSyncCurrentStateMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                     QString& note, CarilloMessage** reply)
{
    Q_UNUSED(next) Q_UNUSED(note) Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSyncOkMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                           QString& note, CarilloMessage** reply)
{
    Q_UNUSED(next) Q_UNUSED(note) Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleEnableTunnelMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetMaxMsgWordsMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                   QString& note, CarilloMessage** reply)
{
    // Both an empty payload and a single word are accepted; the word itself is not read.
    if (frame->length > 1) {
        error = QString::asprintf("GET MAX MESSAGE WORDS message of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(sequenceText("#D%02X -> RECEIVED GET MAX MESSAGE WORDS message!", frame));
    // The device's question is itself a step of the connect sequence, so the event it yields is
    // forwarded along with the reply instead of being dropped.
    forwardEvent(connectMachine->hitWaypoint(CONNECT_MAX_WORDS_ASKED, nullptr), next, note);
    *reply = CarilloMessager::getMaxMsgWordsCarilloReply(CarilloMessager::applicationMaxMessageWords, frame->sequence);
    return 0;
}

// ---- Replies ---------------------------------------------------------------------

quint32 CarilloDevice::handlePingReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(error)
    writeToLog(sequenceText(frame->length ? "#H%02X -> Non-zero PING reply RECEIVED!"
                                          : "#H%02X -> ACK to PING RECEIVED!",
                            frame));
    // The waypoint is reported whatever the payload length, because even an odd reply shows that
    // the device answered. The length only changes the log text.
    forwardEvent(connectMachine->hitWaypoint(CONNECT_PING_REPLY, nullptr), next, note);
    return 0;
}

quint32 CarilloDevice::handleGetHardwareInfoReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                  QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetSoftwareInfoReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                  QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleRebootReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

// The reply's length decides its meaning: one word is the plain acknowledgement, nine words take
// the not-implemented path, and anything else is a bad length.
quint32 CarilloDevice::handleConnectReply(carillo_message* frame, QString& error)
{
    if (frame->length == 1) {
        writeToLog(sequenceText("#H%02X -> ACK to CONNECT received!", frame));
        // Reached only for the one-word acknowledgement, so the other lengths never report the
        // connection as accepted.
        dropEvent(connectMachine->hitWaypoint(CONNECT_ACCEPTED, nullptr));
        return 0;
    }
    if (frame->length == 9) // the speaker's FAST CONNECT answer
        return notImplemented(frame, error);
    error = QString::asprintf("CONNECT reply of unexpected length %d", int(frame->length));
    return CARILLO_ERROR_BAD_LENGTH;
}

quint32 CarilloDevice::handleDisconnectReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleIdentifyReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                           QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSyncCurrentStateReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleBeginUpdateReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleProcessFilesReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                               QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleEnableTunnelReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}
