/*
 * Carries a request and its log text from a machine step to whoever sends it. Deleting an event
 * leaves its message alone, so forward and drop first empty it with takeMessage and settle the
 * request separately.
 */
#include "StateEvent.h"

#include "CarilloMessage.h"

StateEvent::StateEvent(CarilloMessage* message, QString& text, QObject* parent)
    : QObject(parent)
    , message(message)
    , text(text)
{
}

StateEvent::StateEvent(CarilloMessage* message, const QString& text, QObject* parent)
    : QObject(parent)
    , message(message)
    , text(text)
{
}

StateEvent* StateEvent::nullEvent()
{
    return new StateEvent(nullptr, QStringLiteral("Nothing to see here, move along..."));
}

CarilloMessage* StateEvent::takeMessage()
{
    CarilloMessage* m = message;
    message = nullptr;
    return m;
}

void StateEvent::forward(StateEvent* event, CarilloMessage** next, QString& note)
{
    // A null event leaves both the follow-up request and the note as they were.
    if (!event)
        return;
    CarilloMessage* message = event->takeMessage();
    if (next) {
        // A follow-up request set earlier is released here, so the slot must hold null or a
        // message that may be deleted.
        delete *next;
        *next = message;
    } else {
        delete message;
    }
    note = event->text;
    delete event;
}

void StateEvent::drop(StateEvent* event)
{
    if (!event)
        return;
    delete event->takeMessage();
    delete event;
}
