/*
 * Hands the parent to QObject and adds nothing else.
 */
#include "Knob.h"

Knob::Knob(QObject* parent)
    : QObject(parent)
{
}
