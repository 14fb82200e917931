#pragma once

#include "CarilloDevice.h"

// The connection's handlers of the device's system messages and the replies to the system requests: ping, hardware and software information, connect and disconnect, show locks, synchronisation, identify, update, process files, tunnel. Each takes the decoded frame and an error
// text (written on failure) and returns the code it answers with, 0 for
// success; see CarilloDevice for the rest of the contract. Reached through
// MessageRoutes' tables; reaches the connection through its public
// members and the session it shares with the machines. Communications thread.
class SystemHandlers
{
public:
    explicit SystemHandlers(CarilloDevice& connection) : c(connection) {}

    quint32 handlePingMessage(carillo_message* frame, QString& error);
    quint32 handleGetHardwareInfoMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleGetSoftwareInfoMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleConnectMessage(carillo_message* frame, QString& error, CarilloMessage** next, QString& note,
                                 CarilloMessage** reply);
    quint32 handleDisconnectMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleLockChangesMessage(carillo_message* frame, QString& error, CarilloMessage** next, QString& note,
                                     CarilloMessage** reply);
    quint32 handleUnlockChangesMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                       QString& note, CarilloMessage** reply);
    quint32 handleSyncCurrentStateMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                          QString& note, CarilloMessage** reply);
    quint32 handleSyncOkMessage(carillo_message* frame, QString& error, CarilloMessage** next, QString& note,
                                CarilloMessage** reply);
    quint32 handleEnableTunnelMessage(carillo_message* frame, QString& error, CarilloMessage** reply);
    quint32 handleGetMaxMsgWordsMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                        QString& note, CarilloMessage** reply);
    quint32 handlePingReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleGetHardwareInfoReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                       QString& note);
    quint32 handleGetSoftwareInfoReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                       QString& note);
    quint32 handleRebootReply(carillo_message* frame, QString& error);
    quint32 handleConnectReply(carillo_message* frame, QString& error);
    quint32 handleDisconnectReply(carillo_message* frame, QString& error);
    quint32 handleIdentifyReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleSyncCurrentStateReply(carillo_message* frame, QString& error);
    quint32 handleBeginUpdateReply(carillo_message* frame, QString& error);
    quint32 handleProcessFilesReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                    QString& note);
    quint32 handleEnableTunnelReply(carillo_message* frame, QString& error);

private:
    CarilloDevice& c;
};
