#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

// The rows a recording view shows for one player's song list: the player's
// `songs` text (JSON {"songs": [...]}, as the three players write it), bound
// to `songs`. Each row gives the song's name, whether it cannot be played,
// its channel text ("mono", "stereo", "8 Ch") and its duration.
//
// The players announce their list with every status block, mostly with the
// same songs. A text naming the same songs in the same order only updates
// the rows that differ; songs added at the end are inserted; anything else
// rebuilds the list. So a list being played keeps its scroll place and its
// open row, and `namesChanged` tells a view when the songs themselves
// changed. A text that is not such a JSON object reads as an empty list.
//
// GUI thread only.
class SongListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString songs READ songs WRITE setSongs NOTIFY songsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        InvalidRole,      // bool: the format cannot be played
        ChannelsTextRole, // "mono", "stereo", "<n> Ch", or "" for 0 or none
        DurationRole,     // "" while unknown and for an invalid song
    };

    explicit SongListModel(QObject* parent = nullptr);

    QString songs() const { return m_songs; }
    void setSongs(const QString& songs);
    int count() const { return m_rows.size(); }

    // The row's song name, "" outside the list.
    Q_INVOKABLE QString nameAt(int row) const;
    // Whether the row's song is marked invalid; false outside the list.
    Q_INVOKABLE bool isInvalid(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString channelsText(int channels);

signals:
    void songsChanged();
    void countChanged();
    // The rows now name other songs: added, removed, renamed or reordered.
    void namesChanged();

private:
    struct Row {
        QString name;
        bool invalid = false;
        QString channelsText;
        QString duration;
        bool operator==(const Row& other) const
        {
            return name == other.name && invalid == other.invalid && channelsText == other.channelsText
                && duration == other.duration;
        }
    };
    static QVector<Row> parse(const QString& songs);

    QString m_songs;
    QVector<Row> m_rows;
};
