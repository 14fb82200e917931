/*
 * Mirrors the show database as a flat list: a changed count makes reload() collect the shows in
 * index order and hand them to the base class, while a renamed show goes to rowChanged(). data()
 * finds its show through showAt(), so a row without one gives an empty value.
 */
#include "ShowListModel.h"

#include "Show.h"
#include "ShowDatabase.h"

ShowListModel::ShowListModel(ShowDatabase* library, QObject* parent)
    : ObjectListModel(parent)
    , m_library(library)
{
    // Every change of the library's list (a show created, duplicated,
    // added, deleted, or the library read again) announces a new count.
    connect(library, &ShowDatabase::showCountChanged, this, &ShowListModel::reload);
    reload();
}

QVariant ShowListModel::data(const QModelIndex& index, int role) const
{
    const Show* show = showAt(index.row());
    if (!show || index.parent().isValid())
        return QVariant();
    switch (role) {
    case ShowRole:
        return QVariant::fromValue(const_cast<Show*>(show));
    case NameRole:
    case Qt::DisplayRole:
        return show->getName();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ShowListModel::roleNames() const
{
    return { { ShowRole, "show" }, { NameRole, "name" } };
}

Show* ShowListModel::showAt(int row) const
{
    return qobject_cast<Show*>(objectAt(row));
}

void ShowListModel::watch(QObject* object)
{
    connect(static_cast<Show*>(object), &Show::nameChanged, this, &ShowListModel::rowChanged);
}

void ShowListModel::reload()
{
    QList<QObject*> shows;
    const int count = m_library->getShowCount();
    for (int i = 0; i < count; ++i)
        shows << m_library->showAtIndex(i);
    setObjects(shows);
}

QAbstractItemModel* ShowDatabase::showListModel()
{
    // The database is both the model's parent and the place it is looked up, so the first call
    // creates it, later calls find it again, and Qt deletes it with the database.
    ShowListModel* model = findChild<ShowListModel*>(QString(), Qt::FindDirectChildrenOnly);
    return model ? model : new ShowListModel(this, this);
}
