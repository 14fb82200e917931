#pragma once

#include <QObject>

// One row of a wiring table between two objects, made (on) or cut (off);
// nothing happens when either end is missing.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void wire(bool on, Sender* sender, Signal signal, Receiver* receiver, Slot slot,
          Qt::ConnectionType type = Qt::AutoConnection)
{
    if (!sender || !receiver)
        return;
    if (on)
        QObject::connect(sender, signal, receiver, slot, type);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}
