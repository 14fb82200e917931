// Handlers of the system status replies and of the device's recorder state
// messages. Not built yet: each answers "not implemented" (error 8) until it
// is written here.

#include "CarilloDevice.h"

namespace {

// Gives each handler in this file its whole answer. The caller learns of the failure twice: from
// the non-zero code and from the text left in error.
quint32 notImplemented(carillo_message* frame, QString& error)
{
    // Built from the id in the frame and not from the handler's name, so replies and device
    // messages can share the line. The text depends on nothing else in the frame, and the payload
    // is not looked at.
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return CARILLO_ERROR_UNIMPLEMENTED;
}

} // namespace

// Stands for the handlers below with the same four parameters: the frame is neither checked nor
// logged, and no member of the connection changes.
quint32 CarilloDevice::handleGetBootCodeReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // Nothing is written to next or note. A caller that reads them after an error finds its own
    // starting values there.
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSetBootCodeReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

// Takes only the frame and error, so it has no way to hand back a follow-up message or a note.
quint32 CarilloDevice::handleGetMaxMsgWordsReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetSystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSetSystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetIpAddressReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetLockStatusReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetStaticIpConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSetStaticIpConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetSubsystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetTransportStatusReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

// Answers a message that the device sends of its own accord, not a reply to a request, yet the
// result is formed in the same way.
quint32 CarilloDevice::handleSetTransportStateMessage(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetNetworkConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSetNetworkConfigReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

// triggerSiteSurvey sends the request that this reply belongs to. For now the reply ends here with
// the error code, and no survey result is passed on.
quint32 CarilloDevice::handleGetSiteSurveyReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}
