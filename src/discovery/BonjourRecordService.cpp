#include "BonjourRecord.h"
#include "QZeroConfService.h"

// Lives here rather than in the core library: only the DNS-SD layer knows
// services, and the core must not depend on it.
BonjourRecord::BonjourRecord(const QZeroConfService &service)
    : name(service.name())
    , address(service.ip())
    , port(service.port())
{
}
