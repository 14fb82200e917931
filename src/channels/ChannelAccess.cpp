#include "ChannelAccess.h"

ChannelAccess::ChannelAccess(QObject* parent)
    : QObject(parent)
{
}
