#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class Channel;
class ChannelLayout;

// The strips of the mixer view's row as a list model: the channel layout's
// current list, followed by inserting, removing and moving only the rows
// that changed. The layout announces its list after every master change,
// assignment, link or limit change (also when nothing changed); a strip
// whose channel stays keeps its delegate, so the row does not rebuild and a
// fader being held is not taken from under the finger. Another layout (the
// window switched to another mixer) keeps the rows too: each takes the new
// mixer's channel at its place, so the strips stay and are only rebound.
//
// GUI thread only, like the layout.
class ChannelStripModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(ChannelLayout* layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { ChannelRole = Qt::UserRole + 1 };

    explicit ChannelStripModel(QObject* parent = nullptr);

    ChannelLayout* layout() const;
    void setLayout(ChannelLayout* layout);
    int count() const { return m_channels.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int indexOf(Channel* channel) const { return m_channels.indexOf(channel); }

    // Brings the rows to this list with the fewest row changes.
    void follow(const QList<Channel*>& channels);
    // Brings the rows to this list row by row: each row kept takes the
    // channel at its place (dataChanged), rows are added or taken only at
    // the end. What another mixer's layout gets: its strips are kept.
    void replace(const QList<Channel*>& channels);

signals:
    void layoutChanged();
    void countChanged();

private:
    void layoutListChanged();

    QPointer<ChannelLayout> m_layout;
    QMetaObject::Connection m_connection;
    QList<Channel*> m_channels;
};
