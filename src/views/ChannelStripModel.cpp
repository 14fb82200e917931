#include "ChannelStripModel.h"

#include "Channel.h"
#include "ChannelLayout.h"

ChannelStripModel::ChannelStripModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

ChannelLayout* ChannelStripModel::layout() const
{
    return m_layout.data();
}

void ChannelStripModel::setLayout(ChannelLayout* layout)
{
    if (m_layout == layout)
        return;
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
    follow(m_layout ? m_layout->getCurrentLayout() : QList<Channel*>());
}

int ChannelStripModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_channels.size();
}

QVariant ChannelStripModel::data(const QModelIndex& index, int role) const
{
    if (role != ChannelRole || !index.isValid() || index.row() >= m_channels.size())
        return QVariant();
    return QVariant::fromValue<QObject*>(m_channels.at(index.row()));
}

QHash<int, QByteArray> ChannelStripModel::roleNames() const
{
    return { { ChannelRole, "channel" } };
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
    int first = -1;
    int last = -1;
    for (int row = 0; row < kept; ++row) {
        if (m_channels.at(row) == channels.at(row))
            continue;
        m_channels[row] = channels.at(row);
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first), index(last), { ChannelRole });
    if (channels.size() > kept) {
        beginInsertRows(QModelIndex(), kept, channels.size() - 1);
        m_channels.append(channels.mid(kept));
        endInsertRows();
    }
    if (m_channels.size() != before)
        emit countChanged();
}
