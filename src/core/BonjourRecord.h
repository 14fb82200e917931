#pragma once

#include "TolvanEnums.h"

#include <QHostAddress>
#include <QMetaType>
#include <QString>

class QZeroConfService;

// One discovered DNS-SD service instance: its instance name ("<model
// text>•<second part>"), its IPv4 address (null when unknown) and its TCP
// port (0 when unknown). A plain value; travels by value in queued signals.
class BonjourRecord
{
public:
    BonjourRecord() = default;
    BonjourRecord(const QString &name, const QHostAddress &address, quint16 port);
    // Copy of another record; a null pointer gives an empty record.
    explicit BonjourRecord(const BonjourRecord *other);
    // From a browsed service: instance name, IPv4 address, port. Defined with
    // the DNS-SD layer (discovery library), the only code that has services.
    explicit BonjourRecord(const QZeroConfService &service);
    // A mixer reached over a wired link: "<product name>•<text>", no address.
    BonjourRecord(TolvanEnums::CORVANE_model model, const QString &text);

    BonjourRecord(const BonjourRecord &) = default;
    BonjourRecord &operator=(const BonjourRecord &) = default;

    bool operator==(const BonjourRecord &other) const;
    bool operator!=(const BonjourRecord &other) const { return !(*this == other); }

    QString name;
    QHostAddress address;
    quint16 port = 0;
};

Q_DECLARE_METATYPE(BonjourRecord)
