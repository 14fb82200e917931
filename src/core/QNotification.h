#ifndef QNOTIFICATION_H
#define QNOTIFICATION_H

#include <QHash>
#include <QString>
#include <QVariant>

// The key/value record of one show, snapshot or network command on its way
// from the GUI side to a connection ("snapid", "name", "timestamp" ...).
// Signals carry it under this name, so queued connections need the name
// registered: call registerQNotificationType() before the first queued use.
typedef QHash<QString, QVariant> QNotification;

// Registers "QNotification" as the meta-type name of the record. Thread-safe
// and idempotent.
void registerQNotificationType();

#endif // QNOTIFICATION_H
