/*
 * Keeps one finished list of archive rows and swaps it as a whole: setRows resets the model, while
 * data, itemPositions and isHeader read the stored list. A row number holds only until the next
 * setRows.
 */
#include "ArchiveRowModel.h"

ArchiveRowModel::ArchiveRowModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ArchiveRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ArchiveRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ArchiveRow& row = m_rows.at(index.row());
    switch (role) {
    case TextRole:
        // The marker is cut off by its length alone, which relies on a header's label starting
        // with it.
        return row.isHeader() ? row.label.mid(ArchiveService::headerMarker().size()) : row.label;
    case PictureRole: return row.image;
    case HeaderRole: return row.isHeader();
    default: return {};
    }
}

QHash<int, QByteArray> ArchiveRowModel::roleNames() const
{
    return { { TextRole, "rowText" }, { PictureRole, "rowPicture" }, { HeaderRole, "rowIsHeader" } };
}

void ArchiveRowModel::setRows(const QList<ArchiveRow>& rows)
{
    const int before = m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    // A new list of equal length leaves count unchanged; the reset alone makes the view read
    // again.
    if (before != m_rows.size())
        emit countChanged();
}

QVariantList ArchiveRowModel::itemPositions() const
{
    QVariantList positions;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows.at(i).isHeader())
            positions.append(i);
    }
    return positions;
}

bool ArchiveRowModel::isHeader(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).isHeader();
}
