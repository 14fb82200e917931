/*
 * Builds records from their parts, from a pointer or from a model and a text, and compares them by
 * all three fields, so a changed port alone makes two records unequal.
 */
#include "BonjourRecord.h"

#include "DeviceNames.h"

BonjourRecord::BonjourRecord(const QString &name, const QHostAddress &address, quint16 port)
    : name(name)
    , address(address)
    , port(port)
{
}

BonjourRecord::BonjourRecord(const BonjourRecord *other)
{
    if (other)
        *this = *other;
}

// The port keeps its default of 0.
BonjourRecord::BonjourRecord(TolvanEnums::CORVANE_model model, const QString &text)
    : name(stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, static_cast<quint16>(model))
           + deviceNameSeparator() + text)
{
}

bool BonjourRecord::operator==(const BonjourRecord &other) const
{
    return name == other.name && address == other.address && port == other.port;
}
