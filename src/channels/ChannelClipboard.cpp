#include "ChannelClipboard.h"

ChannelClipboard::ChannelClipboard(QObject* parent)
    : QObject(parent)
{
}
