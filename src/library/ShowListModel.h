#pragma once

#include "ObjectListModel.h"

class Show;
class ShowDatabase;

// The library's shows for the offline shows view, in library order (roles
// "show" and "name"); follows every change of the library's list. The
// library hands out one (ShowDatabase::showListModel).
class ShowListModel : public ObjectListModel
{
    Q_OBJECT

public:
    enum Roles { ShowRole = Qt::UserRole + 1, NameRole };

    explicit ShowListModel(ShowDatabase* library, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE Show* showAt(int row) const;

protected:
    void watch(QObject* object) override;

private slots:
    void reload();

private:
    ShowDatabase* m_library;
};
