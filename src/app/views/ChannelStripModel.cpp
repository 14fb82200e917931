#include "ChannelStripModel.h"

#include "Channel.h"
#include "ChannelLayout.h"
#include "OrvDevice.h"

ChannelStripModel::ChannelStripModel(QObject* parent)
    : QAbstractListModel(parent)
{
    m_handOverTimer.setSingleShot(true);
    m_handOverTimer.setInterval(0);
    connect(&m_handOverTimer, &QTimer::timeout, this, &ChannelStripModel::handOverSome);
}

ChannelLayout* ChannelStripModel::layout() const
{
    return m_layout.data();
}

void ChannelStripModel::setLayout(ChannelLayout* layout)
{
    if (m_layout == layout)
        return;
    // Rows still waiting take their channel before the rows change again.
    handOverAll();
    QObject::disconnect(m_connection);
    m_layout = layout;
    if (layout)
        m_connection = connect(layout, &ChannelLayout::currentLayoutChanged, this, &ChannelStripModel::layoutListChanged);
    emit layoutChanged();
    // Another layout is another mixer's: none of its channels is in the
    // rows, so following would remove every strip and build it again. The
    // rows hand their strips the new channels in place instead.
    if (layout && !m_channels.isEmpty())
        replace(layout->getCurrentLayout());
    else
        layoutListChanged();
}

void ChannelStripModel::layoutListChanged()
{
    handOverAll();
    follow(m_layout ? m_layout->getCurrentLayout() : QList<Channel*>());
}

int ChannelStripModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_channels.size();
}

QVariant ChannelStripModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_channels.size())
        return QVariant();
    switch (role) {
    case ChannelRole:
        return QVariant::fromValue<QObject*>(m_channels.at(index.row()));
    case DeviceRole:
        return QVariant::fromValue<QObject*>(m_layout ? m_layout->getDevice() : nullptr);
    case PendingRole:
        return index.row() < m_pending.size() && m_pending.at(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ChannelStripModel::roleNames() const
{
    return { { ChannelRole, "channel" }, { DeviceRole, "device" }, { PendingRole, "pending" } };
}

void ChannelStripModel::setFirstShown(int row)
{
    if (row == m_firstShown)
        return;
    m_firstShown = row;
    emit shownChanged();
    handOver(m_firstShown, m_lastShown);
}

void ChannelStripModel::setLastShown(int row)
{
    if (row == m_lastShown)
        return;
    m_lastShown = row;
    emit shownChanged();
    handOver(m_firstShown, m_lastShown);
}

// Rows first to last that wait take their channel and mixer, announced
// together with the end of their waiting.
void ChannelStripModel::handOver(int first, int last)
{
    first = qMax(first, 0);
    last = qMin(last, m_pending.size() - 1);
    for (int row = first; row <= last; ++row) {
        if (!m_pending.at(row))
            continue;
        m_pending[row] = false;
        emit dataChanged(index(row), index(row), { ChannelRole, DeviceRole, PendingRole });
    }
    if (!m_pending.contains(true)) {
        m_pending.clear();
        m_handOverTimer.stop();
    }
}

void ChannelStripModel::handOverAll()
{
    handOver(0, m_pending.size() - 1);
}

// Nearest the shown rows first: those a scroll reaches soonest.
void ChannelStripModel::handOverSome()
{
    int left = HandOverPerTurn;
    for (qint64 distance = 1; left > 0 && !m_pending.isEmpty(); ++distance) {
        const qint64 below = qint64(m_firstShown) - distance;
        const qint64 above = qint64(m_lastShown) + distance;
        if (below < 0 && above >= m_pending.size())
            break;
        for (qint64 row : { below, above }) {
            if (row >= 0 && row < m_pending.size() && m_pending.at(int(row))) {
                handOver(int(row), int(row));
                --left;
            }
        }
    }
    if (!m_pending.isEmpty())
        m_handOverTimer.start();
}

void ChannelStripModel::follow(const QList<Channel*>& channels)
{
    if (channels == m_channels)
        return;
    const int before = m_channels.size();

    // Rows whose channel left the list go, from the end so rows stay put.
    for (int row = m_channels.size() - 1; row >= 0; --row) {
        if (!channels.contains(m_channels.at(row))) {
            beginRemoveRows(QModelIndex(), row, row);
            m_channels.removeAt(row);
            endRemoveRows();
        }
    }
    // Then, position by position, the channel that belongs there is moved
    // up from further down or inserted.
    for (int row = 0; row < channels.size(); ++row) {
        Channel* wanted = channels.at(row);
        if (row < m_channels.size() && m_channels.at(row) == wanted)
            continue;
        const int from = m_channels.indexOf(wanted, row);
        if (from > row) {
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), row);
            m_channels.move(from, row);
            endMoveRows();
        } else {
            beginInsertRows(QModelIndex(), row, row);
            m_channels.insert(row, wanted);
            endInsertRows();
        }
    }
    // A channel listed twice (never by the layout) leaves extra rows behind.
    if (m_channels.size() > channels.size()) {
        beginRemoveRows(QModelIndex(), channels.size(), m_channels.size() - 1);
        m_channels.erase(m_channels.begin() + channels.size(), m_channels.end());
        endRemoveRows();
    }
    if (m_channels.size() != before)
        emit countChanged();
}

void ChannelStripModel::replace(const QList<Channel*>& channels)
{
    if (channels == m_channels)
        return;
    const int before = m_channels.size();
    const int kept = qMin(before, channels.size());
    if (before > kept) {
        beginRemoveRows(QModelIndex(), kept, before - 1);
        m_channels.erase(m_channels.begin() + kept, m_channels.end());
        endRemoveRows();
    }
    // The shown rows are rebound now; the others only learn that they
    // wait, their strips are not rebound in this turn.
    int first = -1;
    int last = -1;
    QVector<bool> pending(kept, false);
    for (int row = 0; row < kept; ++row) {
        if (m_channels.at(row) == channels.at(row))
            continue;
        m_channels[row] = channels.at(row);
        if (row < m_firstShown || row > m_lastShown) {
            pending[row] = true;
            continue;
        }
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first), index(last), { ChannelRole, DeviceRole });
    if (pending.contains(true)) {
        m_pending = pending;
        for (int row = 0; row < kept; ++row) {
            if (pending.at(row))
                emit dataChanged(index(row), index(row), { PendingRole });
        }
        m_handOverTimer.start();
    }
    if (channels.size() > kept) {
        beginInsertRows(QModelIndex(), kept, channels.size() - 1);
        m_channels.append(channels.mid(kept));
        endInsertRows();
    }
    if (m_channels.size() != before)
        emit countChanged();
}
