#pragma once

#include "DeviceLink.h"

class CarilloDevice;

// The connection's frame sink: each frame the link hands over goes by id and
// sub-code to its handler (MessageRoutes), and is answered with ACK or NACK
// as the handler's code says; a NACK from the device is resent, refused or
// ends the running operations by its code.
//
// Handler contract: a handler takes the decoded frame and an error text
// (written on failure) and returns the error code it answers with, 0 for
// success. Depending on the frame it also takes a follow-up request slot
// (CarilloMessage**) with its note, enqueued after the answer, and, for device
// messages, a reply slot for a data reply it built itself (a plain ACK is sent
// otherwise). A machine step (StateEvent) is passed on with StateEvent::forward.
class MessageDispatcher final : public FrameSink
{
public:
    explicit MessageDispatcher(CarilloDevice& connection);
    ~MessageDispatcher() = default;

    void replyReceived(carillo_message* frame) override;
    void replyAskedAgain(carillo_message* frame) override;
    void nackReceived(quint8 id, carillo_error_code code, quint8 sequence) override;
    void messageReceived(carillo_message* frame) override;
    // A SET carrying the user's changes settled: the send phase's stamp of
    // reports moves on, and what the device holds follows its answer.
    void requestSettled(const CarilloMessage& request) override;

private:
    // A NACK 3 (another controller holds the show) refuses the SET in
    // flight for good; its wait ends with requestSettled. True when the
    // NACK refused such a SET of changes.
    bool noteRefusedChange(quint8 id, quint8 sequence);

    CarilloDevice& c;
    // The code the reply handled last came out with (0: ACK).
    quint32 lastReplyCode = 0;
    // The change tag of the SET refused by the NACK handled last (0: none).
    quint64 refusedTag = 0;
};
