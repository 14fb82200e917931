/*
 * Builds reply frames by passing a message id, the sequence of the answered request and the
 * payload words to CarilloFrame::reply. The payload ranges from nothing for an ACK to three words
 * for the software information.
 */
#include "CarilloReplies.h"

#include "CarilloFrame.h"

CarilloMessage* CarilloReplies::ack(carillo_message_id id, quint8 sequence)
{
    return CarilloFrame::reply(id, sequence, {});
}

// Differs from ack by its payload: the single code word is what carries the reason.
CarilloMessage* CarilloReplies::nack(carillo_message_id id, quint32 code, quint8 sequence)
{
    return CarilloFrame::reply(id, sequence, { code });
}

CarilloMessage* CarilloReplies::getHardwareInfo(quint32 word0, quint32 word1, quint8 sequence)
{
    return CarilloFrame::reply(CARILLO_ID_GET_HARD_INFO, sequence, { word0, word1 });
}

CarilloMessage* CarilloReplies::getSoftwareInfo(quint32 word0, quint32 word1, quint32 word2, quint8 sequence)
{
    return CarilloFrame::reply(CARILLO_ID_GET_SOFT_INFO, sequence, { word0, word1, word2 });
}

CarilloMessage* CarilloReplies::systemEvent(quint32 event, quint8 sequence)
{
    return CarilloFrame::reply(CARILLO_ID_TRIGGER_SYSTEM_EVENT, sequence, { event });
}

CarilloMessage* CarilloReplies::applicationEvent(quint32 event, quint8 sequence)
{
    return CarilloFrame::reply(CARILLO_ID_TRIGGER_APP_EVENT, sequence, { event });
}

// The status code precedes the value, so the reply says which status it reports.
CarilloMessage* CarilloReplies::getMaxMsgWords(quint32 words, quint8 sequence)
{
    return CarilloFrame::reply(CARILLO_ID_GET_SYSTEM_STATUS, sequence, { CARILLO_STATUS_MAX_MESSAGE_WORDS, words });
}
