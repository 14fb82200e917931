/*
 * Answers from Qt's own connection records, keeping no listener count.
 */
#include "ConnectionEvents.h"

#include <QMetaMethod>

bool ConnectionEvents::hasSingleMeterListeners() const
{
    // Static, so the signal is looked up once.
    static const QMetaMethod single = QMetaMethod::fromSignal(&ConnectionEvents::update_meter);
    return isSignalConnected(single);
}
