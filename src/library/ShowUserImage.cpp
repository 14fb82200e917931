#include "ShowUserImage.h"

ShowUserImage::ShowUserImage(QObject* parent)
    : QObject(parent)
{
}
