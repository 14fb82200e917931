/*
 * Presents a show's snapshots as list rows, reloading the whole list when the show says it changed
 * and refreshing a row when a snapshot is renamed. The show creates the model on first request and
 * keeps it as its child.
 */
#include "SnapshotListModel.h"

#include "Show.h"
#include "Snapshot.h"

SnapshotListModel::SnapshotListModel(Show* show, QObject* parent)
    : ObjectListModel(parent)
    , m_show(show)
{
    connect(show, &Show::snapshotListChanged, this, &SnapshotListModel::reload);
    reload();
}

QVariant SnapshotListModel::data(const QModelIndex& index, int role) const
{
    const Snapshot* snapshot = snapshotAt(index.row());
    if (!snapshot || index.parent().isValid())
        return QVariant();
    switch (role) {
    case SnapshotRole:
        // The cast undoes only the const of the local pointer: snapshotAt() hands out a mutable
        // snapshot, and views get the same one here.
        return QVariant::fromValue(const_cast<Snapshot*>(snapshot));
    case NameRole:
    case Qt::DisplayRole:
        return snapshot->getName();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SnapshotListModel::roleNames() const
{
    return { { SnapshotRole, "snapshot" }, { NameRole, "name" } };
}

Snapshot* SnapshotListModel::snapshotAt(int row) const
{
    return qobject_cast<Snapshot*>(objectAt(row));
}

void SnapshotListModel::watch(QObject* object)
{
    connect(static_cast<Snapshot*>(object), &Snapshot::nameChanged, this, &SnapshotListModel::rowChanged);
}

void SnapshotListModel::reload()
{
    setObjects(m_show->getCurrentSnapshotsAsObjects());
}

QAbstractItemModel* Show::snapshotListModel()
{
    // The model is its own cache entry: being parented to the show, it is found again by type on
    // the next call and is deleted with the show.
    SnapshotListModel* model = findChild<SnapshotListModel*>(QString(), Qt::FindDirectChildrenOnly);
    return model ? model : new SnapshotListModel(this, this);
}
