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
