#include "MixClipboard.h"

MixClipboard::MixClipboard(QObject* parent)
    : QObject(parent)
{
}
