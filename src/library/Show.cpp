#include "Show.h"

Show::Show(QObject *parent)
    : QObject(parent)
{
}
