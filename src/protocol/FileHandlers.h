#pragma once

#include "CarilloDevice.h"

// The connection's handlers of the replies of file transfers and show information: GET INFO, FILE OPEN, CLOSE, GET and POST. Each takes the decoded frame and an error
// text (written on failure) and returns the code it answers with, 0 for
// success; see CarilloDevice for the rest of the contract. Reached through
// MessageRoutes' tables; reaches the connection through its public
// members and the session it shares with the machines. Communications thread.
class FileHandlers
{
public:
    explicit FileHandlers(CarilloDevice& connection) : c(connection) {}

    quint32 handleGetFileInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleGetShowInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleOpenFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleCloseFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handleGetFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);
    quint32 handlePostFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note);

private:
    // The transfer machine of the request sent with that sequence, or null.
    QObject* transferMachineFor(quint8 sequence) const;

    CarilloDevice& c;
};
