#pragma once

#include "CarilloDevice.h"

// The connection's handlers of application events: the device's snapshot events and the replies to the show events. Each takes the decoded frame and an error
// text (written on failure) and returns the code it answers with, 0 for
// success; see CarilloDevice for the rest of the contract. Reached through
// MessageRoutes' tables; reaches the connection through its public
// members and the session it shares with the machines. Communications thread.
class AppEventHandlers
{
public:
    explicit AppEventHandlers(CarilloDevice& connection) : c(connection) {}

    quint32 handleLoadSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                      QString& note, CarilloMessage** reply);
    quint32 handleStoreSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleDeleteSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleNameSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleShowReadyReply(carillo_message* frame, QString& error);
    quint32 handlePushShowReply(carillo_message* frame, QString& error);
    quint32 handleWriteShowReply(carillo_message* frame, QString& error);
    quint32 handleSetShowReply(carillo_message* frame, QString& error);
    quint32 handleShowOkReply(carillo_message* frame, QString& error);
    quint32 handleApplicationEventReply(carillo_message* frame, QString& error);

private:
    CarilloDevice& c;
};
