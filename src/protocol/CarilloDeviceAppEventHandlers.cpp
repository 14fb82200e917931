// Handlers of the application-event messages (snapshots) and of the replies
// to the application's show and transport events. Not built yet: each answers
// "not implemented" (error 8) until it is written here.

#include "CarilloDevice.h"

namespace {

quint32 notImplemented(carillo_message* frame, QString& error)
{
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return CARILLO_ERROR_UNIMPLEMENTED;
}

} // namespace

quint32 CarilloDevice::handleLoadSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** next, QString& note, CarilloMessage** reply)
{
    Q_UNUSED(next) Q_UNUSED(note) Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleStoreSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleDeleteSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleNameSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleShowReadyReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handlePushShowReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleWriteShowReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSetShowReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleShowOkReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleApplicationEventReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}
