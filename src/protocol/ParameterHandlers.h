#pragma once

#include "CarilloDevice.h"
#include "WaypointInputs.h"

// The connection's handlers of values and labels: the device's SET APP PARAMETER and SET APP STRING (state dump, changes, meters, show values and checksums) and the replies to the application's parameter requests. Each takes the decoded frame and an error
// text (written on failure) and returns the code it answers with, 0 for
// success; see CarilloDevice for the rest of the contract. Reached through
// MessageRoutes' tables; reaches the connection through its public
// members and the session it shares with the machines. Communications thread.
class ParameterHandlers
{
public:
    explicit ParameterHandlers(CarilloDevice& connection) : c(connection) {}

    quint8 handleSetApplicationParameterMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                QString& note);
    quint8 handleSetApplicationStringMessage(carillo_message* frame, QString& error);
    quint8 handleGetApplicationParameterReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                              QString& note);
    quint8 handleSetApplicationParameterReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                              QString& note);
    quint8 handleSubscribeApplicationParameterReply(carillo_message* frame, QString& error,
                                                    CarilloMessage** next, QString& note);
    quint8 handleCreateParameterListReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                          QString& note);
    quint8 handleSetApplicationStringReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                           QString& note);

private:
    quint8 deliverMeterList(carillo_message* frame);
    void deliverMeters(const MeterReadings& readings);
    // One message's values or labels to the listeners; nothing when empty.
    void deliverParameters(ParameterBatch& batch);
    quint8 handleShowParameterSet(carillo_message* frame, int count, int subFlags, QString& error);
    quint8 handleInfoParameterSet(carillo_message* frame, bool multi, int count, QString& error,
                                  CarilloMessage** next, QString& note);
    // Offers the device's show checksum to the machines waiting for it and
    // checks a finished snapshot edit against the local show.
    void handleShowCrcReply(quint32 crc, CarilloMessage** next, QString& note);
    // After a snapshot edit the mixer's show checksum (record) differs from
    // the show here: the edit ends and the mixer's show is read again.
    void readShowAgain(const WaypointInput& record, CarilloMessage** next, QString& note);
    CarilloDevice& c;
};
