#include "Snapshot.h"

Snapshot::Snapshot(QObject* parent)
    : QObject(parent)
{
}
