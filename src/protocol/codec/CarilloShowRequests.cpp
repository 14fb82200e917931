/*
 * Builds the requests for snapshots, the show and the transport. Nearly all share one message id,
 * the application event, and differ in the event code placed in the first payload word, with
 * arguments after it; getShowInfo uses the information request instead. Text arguments are packed
 * into words and appended last.
 */
#include "CarilloShowRequests.h"

#include "CarilloFrame.h"
#include "PackedText.h"

// ---- Snapshots --------------------------------------------------------------

CarilloMessage* CarilloShowRequests::loadSnapshot(quint32 index)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_LOAD_SNAPSHOT, index });
}

CarilloMessage* CarilloShowRequests::storeSnapshot(quint32 index, quint32 time)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_STORE_SNAPSHOT, index, time });
}

CarilloMessage* CarilloShowRequests::deleteSnapshot(quint32 index, quint32 time)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_DELETE_SNAPSHOT, index, time });
}

// The name follows the time, so its length can vary without moving the fixed words. An empty name
// still adds one zero word.
CarilloMessage* CarilloShowRequests::nameSnapshot(quint32 index, const QString& name, quint32 time)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_NAME_SNAPSHOT, index, time },
                                 PackedText::packString(PackedText::labelBytes(name)));
}

// ---- The show ---------------------------------------------------------------

CarilloMessage* CarilloShowRequests::showReady()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_SHOW_READY });
}

CarilloMessage* CarilloShowRequests::pushShow()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_PUSH_SHOW });
}

CarilloMessage* CarilloShowRequests::writeShowAtTime(quint32 time)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_WRITE_SHOW, time });
}

CarilloMessage* CarilloShowRequests::setShowAtTime(quint32 time)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_SET_SHOW, time });
}

CarilloMessage* CarilloShowRequests::showOk()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_SHOW_OK });
}

CarilloMessage* CarilloShowRequests::getShowInfo()
{
    return CarilloFrame::request(CARILLO_ID_GET_INFO, { CARILLO_INFO_SHOW });
}

// ---- Transport --------------------------------------------------------------

CarilloMessage* CarilloShowRequests::transportCommand(quint32 command, const quint32* value)
{
    // The pointer separates a missing value from a value of 0: null gives two payload words, while
    // a pointer to 0 gives three.
    if (value)
        return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_TRANSPORT, command, *value });
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_TRANSPORT, command });
}

CarilloMessage* CarilloShowRequests::transportCommand(quint32 command, const QString& text)
{
    // The limit applies to UTF-8 bytes, not characters, so accented text reaches it sooner.
    const QVector<quint32> packed = PackedText::packString(text.toUtf8());
    // An empty result means the text was too long. Empty text does not end up here, because it
    // packs to one zero word and is sent.
    if (packed.isEmpty())
        return nullptr;
    return CarilloFrame::request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_TRANSPORT, command }, packed);
}
