// Handlers of the file replies and of the show information reply. Not built
// yet: each answers "not implemented" (error 8) until it is written here.

#include "CarilloDevice.h"

namespace {

quint32 notImplemented(carillo_message* frame, QString& error)
{
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return CARILLO_ERROR_UNIMPLEMENTED;
}

} // namespace

quint32 CarilloDevice::handleGetFileInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleGetShowInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(next) Q_UNUSED(note)
    return notImplemented(frame, error);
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
