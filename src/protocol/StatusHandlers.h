#pragma once

#include "CarilloDevice.h"

// The connection's handlers of the replies to GET SYSTEM STATUS and SET SYSTEM STATE (boot code, message size, names, addresses, lock status, network records, site survey) and the recorder's state blocks. Each takes the decoded frame and an error
// text (written on failure) and returns the code it answers with, 0 for
// success; see CarilloDevice for the rest of the contract. Reached through
// MessageRoutes' tables; reaches the connection through its public
// members and the session it shares with the machines. Communications thread.
class StatusHandlers
{
public:
    explicit StatusHandlers(CarilloDevice& connection) : c(connection) {}

    quint32 handleGetBootCodeReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleSetBootCodeReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleGetMaxMsgWordsReply(carillo_message* frame, QString& error);
    quint32 handleGetSystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                      QString& note);
    quint32 handleSetSystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                      QString& note);
    quint32 handleGetIpAddressReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleGetLockStatusReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                     QString& note);
    quint32 handleGetStaticIpConfigReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                         QString& note);
    quint32 handleSetStaticIpConfigReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                         QString& note);
    quint32 handleGetSubsystemLabelReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                         QString& note);
    quint32 handleGetTransportStatusReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                          QString& note);
    quint32 handleSetTransportStateMessage(carillo_message* frame, QString& error);
    quint32 handleGetNetworkConfigReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                        QString& note);
    quint32 handleSetNetworkConfigReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                        QString& note);
    quint32 handleGetSiteSurveyReply(carillo_message* frame, QString& error);

private:
    CarilloDevice& c;
};
