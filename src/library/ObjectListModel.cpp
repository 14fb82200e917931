/*
 * Keeps a flat list model in step with a list of objects through single-row changes. setObjects()
 * removes, moves and inserts rows, and connects each inserted object to objectDestroyed() and,
 * through watch(), to the signals a subclass picks. rowChanged() and objectDestroyed() look the
 * row up afresh, since row numbers shift.
 */
#include "ObjectListModel.h"

ObjectListModel::ObjectListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ObjectListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QObject* ObjectListModel::objectAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).object.data() : nullptr;
}

int ObjectListModel::rowOf(const QObject* object) const
{
    // A row whose guard has turned null would otherwise match a null argument.
    if (!object)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).object.data() == object)
            return i;
    }
    return -1;
}

void ObjectListModel::setObjects(const QList<QObject*>& objects)
{
    QList<QObject*> wanted;
    for (QObject* object : objects) {
        if (object && !wanted.contains(object))
            wanted << object;
    }
    const int before = m_rows.size();

    // Rows whose object left the list (or is gone) go first, ...
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        QObject* object = m_rows.at(i).object.data();
        if (!object || !wanted.contains(object))
            removeRow(i);
    }
    // ... then every wanted object is brought to its place: moved up when it
    // has a row further down, inserted when it has none.
    for (int k = 0; k < wanted.size(); ++k) {
        QObject* object = wanted.at(k);
        if (k < m_rows.size() && m_rows.at(k).object.data() == object)
            continue;
        // The first k rows already match, so the object's row is further down or absent (-1). With
        // rows A B C and wanted C A B, C moves from 2 to 0 and the rest then match.
        const int from = rowOf(object);
        if (from > k) {
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), k);
            m_rows.move(from, k);
            endMoveRows();
        } else {
            beginInsertRows(QModelIndex(), k, k);
            m_rows.insert(k, Row { object, object });
            endInsertRows();
            connect(object, &QObject::destroyed, this, &ObjectListModel::objectDestroyed);
            watch(object);
        }
    }
    if (m_rows.size() != before)
        emit countChanged();
}

void ObjectListModel::rowChanged()
{
    // On a direct call sender() is null, which rowOf() answers with -1.
    const int row = rowOf(sender());
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

void ObjectListModel::objectDestroyed(QObject* object)
{
    bool removed = false;
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows.at(i).address == object || m_rows.at(i).object.isNull()) {
            removeRow(i);
            removed = true;
        }
    }
    if (removed)
        emit countChanged();
}

// Leaves countChanged() to the callers, which emit it once after all their removals.
void ObjectListModel::removeRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    QObject* object = m_rows.takeAt(row).object.data();
    endRemoveRows();
    // Without this, an object that comes back later would be connected twice.
    if (object)
        disconnect(object, nullptr, this, nullptr);
}
