#pragma once

#include "CarilloMessage.h"
#include "carillo_vocabulary.h"

// Builders of the application's replies to a device's requests (ACK, NACK)
// and of the data replies the simulated mixer and the tests send as the
// device. Each takes the sequence of the frame answered. Stateless;
// communications thread. Each returns a new message or null, as CarilloFrame
// describes.
class CarilloReplies
{
public:
    // Largest payload in words the application accepts (GET SYSTEM STATUS 2).
    static constexpr quint32 applicationMaxMessageWords = 16384;

    static CarilloMessage* ack(carillo_message_id id, quint8 sequence);
    static CarilloMessage* nack(carillo_message_id id, quint32 code, quint8 sequence);
    static CarilloMessage* getHardwareInfo(quint32 word0, quint32 word1, quint8 sequence);
    static CarilloMessage* getSoftwareInfo(quint32 word0, quint32 word1, quint32 word2, quint8 sequence);
    static CarilloMessage* systemEvent(quint32 event, quint8 sequence);
    static CarilloMessage* applicationEvent(quint32 event, quint8 sequence);
    static CarilloMessage* getMaxMsgWords(quint32 words, quint8 sequence);

    CarilloReplies() = delete;
};
