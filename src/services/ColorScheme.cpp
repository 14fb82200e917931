/*
 * Passes the parent on; the object keeps no state.
 */
#include "ColorScheme.h"

ColorScheme::ColorScheme(QObject* parent)
    : QObject(parent)
{
}
