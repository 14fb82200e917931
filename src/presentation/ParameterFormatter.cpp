#include "ParameterFormatter.h"

ParameterFormatter::ParameterFormatter(QObject* parent)
    : QObject(parent)
{
}
