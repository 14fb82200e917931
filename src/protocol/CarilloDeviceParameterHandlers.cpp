// Handlers of the parameter and string messages of the device and of the
// replies to the application's parameter requests.
//
// Built so far: the acknowledgements of the application's SET APP PARAMETER
// and SET APP STRING (the send phase's messages). The others answer "not
// implemented" (error 8) until they are written here.

#include "CarilloDevice.h"

#include "EraseMachine.h"
#include "ParameterMachine.h"
#include "StateEvent.h"
#include "WriteMachine.h"

namespace {

// Returns the code as quint8 because the handlers in this file do, and the error value 8 fits in
// it. It changes nothing but error: no machine is told of the frame.
quint8 notImplemented(carillo_message* frame, QString& error)
{
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return quint8(CARILLO_ERROR_UNIMPLEMENTED);
}

} // namespace

quint8 CarilloDevice::handleSetApplicationParameterMessage(carillo_message* frame, QString& error,
                                                           CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint8 CarilloDevice::handleSetApplicationStringMessage(carillo_message* frame, QString& error)
{
    // This handler has no next or note parameter, so there is nothing to mark as unused, and no
    // follow-up message can be handed back through it.
    return notImplemented(frame, error);
}

quint8 CarilloDevice::handleGetApplicationParameterReply(carillo_message* frame, QString& error,
                                                         CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

// One acknowledgement serves two kinds of SET. The reply is empty and cannot say which request it
// answers, so fileCrcSetPending decides which machines hear of it. The flag is only read here, not
// cleared.
quint8 CarilloDevice::handleSetApplicationParameterReply(carillo_message* frame, QString& error,
                                                         CarilloMessage** next, QString& note)
{
    // An acknowledgement has no payload. One that does is refused before the log line and before a
    // machine can advance on it.
    if (frame->length != 0) {
        error = QStringLiteral("Non-zero SET reply");
        return quint8(CARILLO_ERROR_BAD_LENGTH);
    }
    writeToLog(QString::asprintf("#H%02X -> ACK to SET RECEIVED!", unsigned(frame->sequence)));
    if (fileCrcSetPending) {
        // While the flag is set, the SET belongs to a file write or a file deletion. writeMachine
        // is asked first, and eraseMachine only if that gave no event.
        StateEvent* event = writeMachine->hitWaypoint(WRITE_SET_DONE, nullptr);
        if (!event)
            event = eraseMachine->hitWaypoint(ERASE_SET_DONE, nullptr);
        forwardEvent(event, next, note);
    } else {
        // Without the flag the SET came from a show parameter change, and only parameterMachine is
        // advanced.
        forwardEvent(parameterMachine->hitWaypoint(PARAMETER_SET_ACKED, nullptr), next, note);
    }
    return 0;
}

quint8 CarilloDevice::handleSubscribeApplicationParameterReply(carillo_message* frame, QString& error,
                                                               CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint8 CarilloDevice::handleCreateParameterListReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                     QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

// Works like the SET reply above but needs no flag: the acknowledgement of a string goes straight
// to parameterMachine, at a waypoint of its own, so the machine can tell a string from a value.
quint8 CarilloDevice::handleSetApplicationStringReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                      QString& note)
{
    if (frame->length != 0) {
        error = QStringLiteral("Non-zero SET STRING reply");
        return quint8(CARILLO_ERROR_BAD_LENGTH);
    }
    writeToLog(QString::asprintf("#H%02X -> ACK to SET STRING RECEIVED!", unsigned(frame->sequence)));
    forwardEvent(parameterMachine->hitWaypoint(PARAMETER_STRING_ACKED, nullptr), next, note);
    return 0;
}
