// Handlers of the file replies and of the show information reply. The file
// replies are not built yet: each answers "not implemented" (error 8) until
// it is written here.

#include "CarilloDevice.h"

#include "UpdateFlow.h"
#include "ConnectMachine.h"
#include "OrvDevice.h"
#include "StateEvent.h"

namespace {

// Shared by the five file reply handlers below that have no body of their own. The non-zero code
// tells these answers apart from the 0 that handleGetShowInfoReply gives for a reply it has dealt
// with.
quint32 notImplemented(carillo_message* frame, QString& error)
{
    // The name is looked up from the frame's own id, so one helper can serve different handlers
    // and the text still tells them apart. Whatever error held before is overwritten.
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return CARILLO_ERROR_UNIMPLEMENTED;
}

} // namespace

quint32 CarilloDevice::handleGetFileInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // The helper gets neither next nor note, so both keep the values the caller gave them.
    // Q_UNUSED brings its own semicolon, which is why two can stand on one line.
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetShowInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // [5, status] when the device has no show information; [5, 1, show
    // checksum, ...] otherwise.
    if (frame->length == 2) {
        writeToLog(QString::asprintf("#H%02X -> ACK to GET SHOW INFO received!", unsigned(frame->sequence)));
        // The length of 2 has just been checked, so index 1 is the last word that may be read
        // here. A status other than 0 ends the handler before either machine hears of the reply.
        const quint32 status = frame->payload[1];
        if (status != 0) {
            error = QString::asprintf("Invalid GET SHOW INFO reply status (%d)", int(status));
            return CARILLO_ERROR_INVALID_VALUE;
        }
        StateEvent* event = connectMachine->hitWaypoint(CONNECT_NO_SHOW_INFO, nullptr);
        if (!event)
            event = blackMachine->hitWaypoint(BLACK_WAYPOINT_SHOW_INFO_ACK, nullptr);
        forwardEvent(event, next, note);
        return 0;
    }
    // Lengths 0, 1 and 3 end up here, since 2 was dealt with above. The check must come before
    // payload[2] is read further down.
    if (frame->length < 4) {
        error = QString::asprintf("GET SHOW INFO reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(QString::asprintf("#H%02X -> ACK to GET SHOW INFO received!", unsigned(frame->sequence)));
    // Cleared only after the length has passed, so a rejected reply leaves both fields as they
    // were.
    showChanged = false;
    lockTimestamp = 0;
    // Without a device object an empty summary stands in, and the machines still get a hostcrc32
    // entry to set beside the checksum from the mixer.
    const OrvDevice::ShowSummary show = device ? device->currentShowSummary() : OrvDevice::ShowSummary();
    QHash<QString, QVariant> input { { QStringLiteral("devcrc32"), frame->payload[2] },
                                     { QStringLiteral("hostcrc32"), show.crc } };
    // connectMachine is asked first; blackMachine gets the same input only when no event came
    // back, so one reply never yields events from both.
    StateEvent* event = connectMachine->hitWaypoint(CONNECT_SHOW_INFO, &input);
    if (!event)
        event = blackMachine->hitWaypoint(BLACK_WAYPOINT_SHOW_INFO, &input);
    forwardEvent(event, next, note);
    return 0;
}

quint32 CarilloDevice::handleOpenFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleCloseFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handlePostFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}
