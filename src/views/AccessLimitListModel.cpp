/*
 * Keeps the flat list of access limits that a view shows for the current mixer and layout. A
 * change of either, or the mixer's destruction, leads to rebuild, which asks offeredLimits for the
 * wanted rows and swaps them in through a model reset if they differ. The rows are borrowed
 * pointers from the AccessLimits singleton; nothing here creates or deletes a limit. A limit's
 * section is worked out when the view asks for it.
 */
#include "AccessLimitListModel.h"

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"

AccessLimitListModel::AccessLimitListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

OrvDevice* AccessLimitListModel::device() const
{
    return m_device.data();
}

void AccessLimitListModel::setDevice(OrvDevice* device)
{
    if (m_device == device)
        return;
    // Otherwise the destruction of the former mixer would still trigger a rebuild here.
    if (m_device)
        disconnect(m_device, &QObject::destroyed, this, nullptr);
    // QPointer reads null by the time destroyed is emitted, so the rebuild it triggers finds no
    // mixer and empties the list.
    m_device = device;
    // A mixer that goes away takes its list with it.
    if (device)
        connect(device, &QObject::destroyed, this, &AccessLimitListModel::rebuild);
    emit deviceChanged();
    rebuild();
}

void AccessLimitListModel::setPhoneLayout(bool phone)
{
    if (m_phoneLayout == phone)
        return;
    m_phoneLayout = phone;
    emit phoneLayoutChanged();
    rebuild();
}

void AccessLimitListModel::rebuild()
{
    const QList<AccessLimit*> limits = offeredLimits(AccessLimits::singleton(), m_device.data(), m_phoneLayout);
    // The same limits in the same order need no reset, which would make the view drop its
    // delegates and start over.
    if (limits == m_limits)
        return;
    const bool countChanges = limits.size() != m_limits.size();
    beginResetModel();
    m_limits = limits;
    endResetModel();
    // Sent after the reset has ended, so a listener reading count gets the new size.
    if (countChanges)
        emit countChanged();
}

int AccessLimitListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_limits.size();
}

QVariant AccessLimitListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_limits.size())
        return QVariant();
    AccessLimit* limit = m_limits.at(index.row());
    switch (role) {
    case LimitRole:
        return QVariant::fromValue<QObject*>(limit);
    case NameRole:
        return limit->name();
    case SectionRole:
        return sectionOf(AccessLimits::singleton(), limit);
    }
    return QVariant();
}

QHash<int, QByteArray> AccessLimitListModel::roleNames() const
{
    return { { LimitRole, "limit" }, { NameRole, "name" }, { SectionRole, "section" } };
}

QStringList AccessLimitListModel::names() const
{
    QStringList list;
    for (const AccessLimit* limit : m_limits)
        list << limit->name();
    return list;
}

QList<AccessLimit*> AccessLimitListModel::offeredLimits(const AccessLimits* limits, const OrvDevice* device,
                                                        bool phoneLayout)
{
    QList<AccessLimit*> list;
    const OrvDeviceChannelModel* channels = device ? device->channelModel() : nullptr;
    if (!limits || !channels)
        return list;
    // Lookups that give null are skipped: a count of 3 with no limit at index 2 adds two rows.
    const auto perBus = [&list](int count, const auto& limitAt) {
        for (int i = 0; i < count; ++i) {
            if (AccessLimit* limit = limitAt(i))
                list << limit;
        }
    };

    list << limits->lr();
    perBus(channels->numberOfAuxes(), [limits](int i) { return limits->aux(i); });
    list << limits->fx();
    perBus(channels->numberOfSubgroups(), [limits](int i) { return limits->subgroup(i); });
    perBus(channels->numberOfVcas(), [limits](int i) { return limits->vca(i); });
    // The number of matrices is not used as a count: a mixer with one or more asks for indices 0
    // to 5.
    if (channels->numberOfMatrixes() > 0)
        perBus(6, [limits](int i) { return limits->matrix(i); });

    // The pre-amps and the oscillator exist on the larger mixers only.
    const bool largeMixer = channels->numberOfSubgroups() > 4;
    // On the phone layout the areas shrink to channel mute, channel id, pan, shows, mute groups,
    // view groups and devices.
    const bool full = !phoneLayout;
    if (full)
        list << limits->inputDSP() << limits->masterDSP() << limits->inputRouting() << limits->masterRouting();
    if (full && largeMixer)
        list << limits->micPre() << limits->oscillator();
    list << limits->channelMute();
    if (full)
        list << limits->channelSolo();
    list << limits->channelId() << limits->pan();
    if (full)
        list << limits->presets();
    list << limits->showsView();
    if (full)
        list << limits->qapView();
    list << limits->muteGroups() << limits->viewGroups();
    if (full)
        list << limits->groupAssign() << limits->mastersView() << limits->overviewView();
    list << limits->devicesTab();
    if (full)
        list << limits->settingsTab() << limits->ioPatchView();
    if (full && device->hasController())
        list << limits->controllersTab();
    if (full && device->hasRecordPlay())
        list << limits->recPlayView();
    return list;
}

QString AccessLimitListModel::sectionOf(const AccessLimits* limits, const AccessLimit* limit)
{
    if (!limits || !limit)
        return QString();
    //: The limits view's section of the master buses.
    const QString buses = tr("Buses");
    if (limit == limits->lr() || limit == limits->fx())
        return buses;
    // The four kinds may have different lengths, so the loop runs until an index gives null for
    // them all. Past the end of a shorter kind its null cannot match, because limit is known to be
    // non-null here.
    for (int i = 0; limits->aux(i) || limits->subgroup(i) || limits->vca(i) || limits->matrix(i); ++i) {
        if (limit == limits->aux(i) || limit == limits->subgroup(i) || limit == limits->vca(i)
            || limit == limits->matrix(i))
            return buses;
    }
    //: The limits view's section of the areas of the interface.
    return tr("Areas");
}
