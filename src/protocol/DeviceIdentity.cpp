/*
 * Swaps the owned service record and renames it as the result of name2modelName, a bullet and the
 * user's name.
 */
#include "DeviceIdentity.h"

#include "BonjourRecord.h"
#include "DeviceNames.h"

void DeviceIdentity::replaceRecord(const BonjourRecord* newRecord)
{
    delete record;
    record = newRecord ? new BonjourRecord(newRecord) : nullptr;
}

void DeviceIdentity::keepGivenName(const QString& name)
{
    userName = name;
    if (record)
        record->name = name2modelName(record->name) + QStringLiteral("\u2022") + name;
}
