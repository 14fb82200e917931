#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

#include "ArchiveService.h"

// The rows of the import/export popover as the view draws them: each row's
// text (a header without its marker), picture URL text and whether it is a
// section header. The presenter hands it a new list once per change, so
// the view reads every row once however long the list is.
//
// GUI thread.
class ArchiveRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, PictureRole, HeaderRole };

    explicit ArchiveRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_rows.size(); }
    void setRows(const QList<ArchiveRow>& rows);

    // The positions of the rows that are no header: what "Select All" ticks.
    Q_INVOKABLE QVariantList itemPositions() const;
    Q_INVOKABLE bool isHeader(int row) const;

signals:
    void countChanged();

private:
    QList<ArchiveRow> m_rows;
};
