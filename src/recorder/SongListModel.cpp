/*
 * Keeps a list model in step with a player's song text. setSongs parses the text into fresh rows,
 * compares their names with the present ones, and then updates rows in place, inserts at the end
 * or resets. data and nameAt answer from m_rows, so its size may change only between the matching
 * begin and end calls.
 */
#include "SongListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

SongListModel::SongListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QString SongListModel::channelsText(int channels)
{
    switch (channels) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("mono");
    case 2:
        return QStringLiteral("stereo");
    default:
        return channels > 0 ? QStringLiteral("%1 Ch").arg(channels) : QString();
    }
}

QVector<SongListModel::Row> SongListModel::parse(const QString& songs)
{
    QVector<Row> rows;
    const QJsonDocument document = QJsonDocument::fromJson(songs.toUtf8());
    if (!document.isObject())
        return rows;
    const QJsonArray list = document.object().value(QStringLiteral("songs")).toArray();
    rows.reserve(list.size());
    for (const QJsonValue& value : list) {
        const QJsonObject song = value.toObject();
        Row row;
        row.name = song.value(QStringLiteral("name")).toString();
        row.invalid = song.value(QStringLiteral("invalid")).toBool();
        row.channelsText = channelsText(song.value(QStringLiteral("channels")).toInt());
        if (!row.invalid)
            row.duration = song.value(QStringLiteral("duration")).toString();
        rows.append(row);
    }
    return rows;
}

void SongListModel::setSongs(const QString& songs)
{
    // Identical text ends here without a signal; any other text emits songsChanged, even when the
    // rows come out equal.
    if (songs == m_songs)
        return;
    m_songs = songs;
    QVector<Row> rows = parse(songs);

    // The first rows whose names stay where they were.
    const int common = qMin(rows.size(), m_rows.size());
    // Counts the leading names both lists share. From A, B to A, B, C it is 2, the whole old list,
    // so C is appended; from A, B to A, C it is 1, which leads to a reset.
    int same = 0;
    while (same < common && rows.at(same).name == m_rows.at(same).name)
        ++same;
    const bool namesKept = same == m_rows.size() && same == rows.size();
    const bool appended = same == m_rows.size() && rows.size() > m_rows.size();

    if (namesKept || appended) {
        for (int i = 0; i < same; ++i) {
            if (!(rows.at(i) == m_rows.at(i))) {
                m_rows[i] = rows.at(i);
                emit dataChanged(index(i), index(i));
            }
        }
        if (appended) {
            // The rows before the new ones were updated above, so assigning the whole vector
            // changes nothing but the inserted range. The last index is inclusive: 2 old and 5 new
            // rows insert 2 to 4.
            beginInsertRows(QModelIndex(), m_rows.size(), rows.size() - 1);
            m_rows = rows;
            endInsertRows();
        }
    } else {
        // A list that lost songs at its end also comes here, since fewer names match than there
        // are old rows.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    emit songsChanged();
    // countChanged goes with any change of names, so a rename emits it though the count is the
    // same.
    if (!namesKept) {
        emit countChanged();
        emit namesChanged();
    }
}

QString SongListModel::nameAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}

bool SongListModel::isInvalid(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).invalid;
}

int SongListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant SongListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    case InvalidRole:
        return row.invalid;
    case ChannelsTextRole:
        return row.channelsText;
    case DurationRole:
        return row.duration;
    default:
        return QVariant();
    }
}

// QML delegates read the roles under these names, so renaming one breaks the views that use it.
QHash<int, QByteArray> SongListModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { InvalidRole, "invalid" },
        { ChannelsTextRole, "channelsText" },
        { DurationRole, "duration" },
    };
}
