#pragma once

#include "ObjectListModel.h"

class Show;
class Snapshot;

// The snapshots of one show for the current show view, entry 0 (the built-in
// "Default") first, so a row's index is the snapshot's number (roles
// "snapshot" and "name"); follows the show's snapshot list. Each show hands out one
// (Show::snapshotListModel).
class SnapshotListModel : public ObjectListModel
{
    Q_OBJECT

public:
    enum Roles { SnapshotRole = Qt::UserRole + 1, NameRole };

    explicit SnapshotListModel(Show* show, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE Snapshot* snapshotAt(int row) const;

protected:
    void watch(QObject* object) override;

private slots:
    void reload();

private:
    Show* m_show;
};
