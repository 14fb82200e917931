#pragma once

#include <QString>
#include <QtGlobal>

#include "carillo_codec.h"

class CarilloDevice;
class CarilloMessage;

// One frame from the device on its way through a handler: what the handler
// reads, and what it hands back besides its result code (0 for success).
struct Exchange {
    carillo_message* frame = nullptr;
    QString error;                    // why the frame was refused
    CarilloMessage* next = nullptr;   // a follow-up request, enqueued after the answer
    QString note;                     // its line in the wire trace
    CarilloMessage* reply = nullptr;  // a device message's data reply (a plain ACK otherwise)

    bool hasCode() const { return frame->length > 0; }
    quint32 code() const { return hasCode() ? frame->payload[0] : 0u; }
};

// The handler of each (message id, sub-code) of the device's replies and of
// its own messages, as tables. Ids that carry a sub-code in their first word
// route by it; a frame of such an id without that word is refused as too
// short, an unknown sub-code as unhandled, an id without a handler as
// unimplemented.
class MessageRoutes
{
public:
    using Handler = quint32 (*)(CarilloDevice& connection, Exchange& exchange);

    // The handler's result code, after the handler ran; the error text is
    // set for every refusal.
    static quint32 routeReply(CarilloDevice& connection, Exchange& exchange);
    static quint32 routeMessage(CarilloDevice& connection, Exchange& exchange);
};
