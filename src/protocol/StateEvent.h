#pragma once

#include <QObject>
#include <QString>

class CarilloMessage;

// What one step of an operation machine hands back: the next request to send
// (may be null) and a diagnostic text for the connection's log.
//
// Ownership: the event never owns its message. Whoever receives an event
// takes the message (enqueues it, or deletes it when it is not to be sent)
// and then deletes the event; forward, drop and the connection's sendEvent
// do exactly that.
class StateEvent : public QObject
{
    Q_OBJECT

public:
    StateEvent(CarilloMessage* message, QString& text, QObject* parent = nullptr);
    StateEvent(CarilloMessage* message, const QString& text, QObject* parent = nullptr);

    // A new event without a request, for steps that send nothing.
    static StateEvent* nullEvent();

    // Hands the request over; the event holds none afterwards.
    CarilloMessage* takeMessage();

    // A machine step passed on: its request becomes the follow-up request
    // and its text the note; the event is released. Null does nothing.
    static void forward(StateEvent* event, CarilloMessage** next, QString& note);
    // A machine step that is only hit: the event and any request released.
    static void drop(StateEvent* event);

    CarilloMessage* message = nullptr;
    QString text;
};
