/*
 * Passes the parent to QObject, which then owns the object.
 */
#include "Agglomeration.h"

Agglomeration::Agglomeration(QObject* parent)
    : QObject(parent)
{
}
