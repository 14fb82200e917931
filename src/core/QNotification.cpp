#include "QNotification.h"

#include <QMetaType>

void registerQNotificationType()
{
    // QVariantHash is a built-in type; this only adds the typedef's name.
    static const int id = qRegisterMetaType<QNotification>("QNotification");
    Q_UNUSED(id)
}
