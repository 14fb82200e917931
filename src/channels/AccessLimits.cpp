#include "AccessLimits.h"

namespace {

const char *const kNamedLimits[] = {
    "LR", "FX", "Mic Preamps", "Input DSP", "Master DSP", "Input Routing",
    "Master Routing", "Channel Mute", "Channel Solo", "Channel ID", "Presets",
    "Shows", "Mute Groups", "View Groups", "Group Assign", "Masters", "Overview",
    "Devices", "Settings", "Controllers", "I/O Patchbay", "Record/Play",
    "Quick Access", "Pan", "Oscillator"
};

} // namespace

AccessLimits *AccessLimits::singleton()
{
    static AccessLimits instance;
    return &instance;
}

AccessLimits::AccessLimits()
    : QObject(nullptr)
{
    for (const char *name : kNamedLimits)
        m_named.append(new AccessLimit(this, QString::fromLatin1(name), nullptr));

    auto makeList = [this](QList<AccessLimit *> &list, const QString &word, int count) {
        for (int i = 1; i <= count; ++i)
            list.append(new AccessLimit(this, word + QLatin1Char(' ') + QString::number(i), nullptr));
    };
    makeList(m_auxes, QStringLiteral("Aux"), 14);
    makeList(m_subgroups, QStringLiteral("Subgroup"), 6);
    makeList(m_vcas, QStringLiteral("VCA"), 6);
    makeList(m_matrices, QStringLiteral("Matrix"), 6);

    hookChannelLimitsUpToSignal();
}

void AccessLimits::hookChannelLimitsUpToSignal()
{
    QList<AccessLimit *> channelLimits { lr(), fx() };
    channelLimits << m_auxes << m_subgroups << m_vcas << m_matrices;
    for (AccessLimit *limit : channelLimits)
        connect(limit, &AccessLimit::enabledChanged, this, &AccessLimits::channelLimitDidChange);
}

QList<AccessLimit *> AccessLimits::allLimits() const
{
    QList<AccessLimit *> all = m_named;
    all << m_auxes << m_subgroups << m_vcas << m_matrices;
    return all;
}

void AccessLimits::turnAllOn()
{
    for (AccessLimit *limit : allLimits())
        limit->setEnabled(true);
}

void AccessLimits::turnAllOff()
{
    for (AccessLimit *limit : allLimits())
        limit->setEnabled(false);
}
