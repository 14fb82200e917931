#pragma once

#include "CarilloMessage.h"

#include <QString>

// Builders of the application events about the show and its snapshots, the
// show information and the transport (recorder and player) commands.
// Stateless; communications thread. Each returns a new message or null, as
// CarilloFrame describes.
class CarilloShowRequests
{
public:
    // ---- Snapshots ----------------------------------------------------------
    static CarilloMessage* loadSnapshot(quint32 index);
    static CarilloMessage* storeSnapshot(quint32 index, quint32 time);
    static CarilloMessage* deleteSnapshot(quint32 index, quint32 time);
    // The name is cut to PackedText::maxLabelBytes at a character boundary.
    static CarilloMessage* nameSnapshot(quint32 index, const QString& name, quint32 time);

    // ---- The show -----------------------------------------------------------
    static CarilloMessage* showReady();
    static CarilloMessage* pushShow();
    static CarilloMessage* writeShowAtTime(quint32 time);
    static CarilloMessage* setShowAtTime(quint32 time);
    static CarilloMessage* showOk();
    static CarilloMessage* getShowInfo();

    // ---- Transport ----------------------------------------------------------
    // [11, command, *value]; [11, command] when value is null.
    static CarilloMessage* transportCommand(quint32 command, const quint32* value);
    // [11, command, packed text]. The text names a song or a recording on the
    // mixer, so it is never cut: above PackedText::maxTextBytes there is no
    // message.
    static CarilloMessage* transportCommand(quint32 command, const QString& text);

    CarilloShowRequests() = delete;
};
