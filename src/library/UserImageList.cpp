#include "UserImageList.h"

UserImageList::UserImageList(QObject* parent)
    : QObject(parent)
{
}
