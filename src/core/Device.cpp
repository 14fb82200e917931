#include "Device.h"
#include "LogCategories.h"

Device::Device(TolvanEnums::TOLVAN_brand brand, QObject *parent)
    : QObject(parent)
    , m_brand(brand)
{
}

Device::Device(const BonjourRecord *record, QObject *parent)
    : QObject(parent)
    , m_record(record)
{
    m_brand = name2brand(m_record.name);
}

Device::~Device() = default;

TolvanEnums::TOLVAN_brand Device::brand() const
{
    return m_brand;
}

QString Device::brandName() const
{
    return stringForBrand(m_brand);
}

BonjourRecord *Device::record()
{
    return &m_record;
}

QString Device::getIPAddress() const
{
    if (m_record.address.isNull())
        return QString();
    return m_record.address.toString();
}

void Device::updateRecord(const BonjourRecord *record)
{
    if (!record) {
        qCWarning(lcCore, "Device: ignoring an update with no record");
        return;
    }
    const TolvanEnums::TOLVAN_brand brand = name2brand(record->name);
    if (brand != m_brand) {
        m_brand = brand;
        emit brandChanged();
    }
    m_record = *record;
    emit recordChanged();
}

void Device::updateRecordName(const QString &model, const QString &user)
{
    m_record.name = model + deviceNameSeparator() + user;
    emit recordChanged();
}

bool Device::isOnline() const
{
    return m_online;
}

void Device::setOnline(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    emit onlineChanged();
}

void Device::update_parameters(const ParameterBatch &batch)
{
    for (const ParameterWordValue &value : batch.words)
        update_parameter(batch.compareOnly, value.target, batch.subFlags, value.pid, value.raw);
    for (const ParameterTextValue &value : batch.texts)
        update_string_parameter(batch.compareOnly, value.target, value.pid, value.text);
}
