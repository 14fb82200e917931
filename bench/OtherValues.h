#pragma once

// Values other than a parameter's default, for a mixer made to differ from
// a fresh one.

#include "Parameter.h"

#include <QVariant>

#include <cmath>

// A value of p other than its default, inside its bounds, set on p (a
// scratch mixer's) and returned as the mixer sends it: share quarters of the
// way to the farther bound for a fraction, share steps for a whole number,
// the other state for a switch when flipSwitch.
inline quint32 otherThanDefault(Parameter* p, int share, bool flipSwitch = true)
{
    const QVariant def = p->getDefaultValue();
    QVariant other;
    if (p->getFormat() == TOLVAN_FORMAT_FLOAT) {
        const double d = def.toDouble();
        const double min = p->getMin().toDouble();
        const double max = p->getMax().toDouble();
        const double far = std::abs(max - d) >= std::abs(d - min) ? max : min;
        other = float(d + (far - d) * share / 4);
    } else if (p->getFormat() == TOLVAN_FORMAT_BOOL) {
        other = flipSwitch ? !def.toBool() : def.toBool();
    } else {
        const qint64 d = def.toLongLong();
        other = d + share <= p->getMax().toLongLong() ? d + share : d - share;
    }
    p->setLocalValue(other, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    return p->getBytes();
}
