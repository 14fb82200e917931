#pragma once

#include "TolvanEnums.h"

#include <QString>

class BonjourRecord;

// What a connection talks to, from its service name.
enum class DeviceKind {
    Other,
    Mixer,
    Speaker,
    MixerWithoutSendLists,  // model 8: no lists for the send phase
};

// Who a connection talks to, read from the DNS-SD service name when the
// connection is built; the user name and the speaker's MAC change later as
// the device reports them. Plain data, owned by the connection.
struct DeviceIdentity {
    // A copy of the discovered service record, owned by the connection.
    BonjourRecord* record = nullptr;
    TolvanEnums::TOLVAN_brand brand = TolvanEnums::TOLVAN_BRAND_GENERIC;
    DeviceKind kind = DeviceKind::Other;
    quint8 model = 0;
    QString userName;
    // The speaker's MAC from its service name; -1 for mixers, -2 for others.
    qint64 macAddress = -2;

    // Releases the current record and keeps a copy of the given one (none
    // for null).
    void replaceRecord(const BonjourRecord* newRecord);
    // Keeps the name the user gave the device: the service record is renamed
    // at once; the mixer object hears it when the device reports it.
    void keepGivenName(const QString& name);
};
