#include "Taper.h"
#include "LogCategories.h"

#include <QtGlobal>

Taper::Taper(QObject *parent)
    : QObject(parent)
{
}

Taper::~Taper() = default;

void Taper::setMinumumMaximum(float min, float max)
{
    // Also refuses NaN bounds: a NaN range would poison every answer.
    if (!(min < max)) {
        qCWarning(lcCore, "Taper: minimum cannot be larger than maximum");
        return;
    }
    m_minimum = min;
    m_maximum = max;
    m_valid = true;
}
