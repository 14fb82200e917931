#pragma once

#include <QAbstractListModel>

#include <climits>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVector>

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
// Only the rows the view shows (firstShown to lastShown) are rebound at
// once; the others wait (pending) and are handed their channel a few per
// turn of the event loop afterwards, or at once when they come into view,
// so a switch costs the click's turn the strips on screen only. Until then
// their channel and mixer are not announced: a waiting strip is not
// rebound, the view lets it go and builds it again once handed over.
//
// GUI thread only, like the layout.
class ChannelStripModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(ChannelLayout* layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int firstShown READ firstShown WRITE setFirstShown NOTIFY shownChanged)
    Q_PROPERTY(int lastShown READ lastShown WRITE setLastShown NOTIFY shownChanged)

public:
    // channel: the row's channel; device: its mixer (the layout's); pending:
    // the row waits for its channel after another layout came.
    enum Roles { ChannelRole = Qt::UserRole + 1, DeviceRole, PendingRole };
    // Rows handed over per turn of the event loop after a switch.
    static constexpr int HandOverPerTurn = 4;

    explicit ChannelStripModel(QObject* parent = nullptr);

    ChannelLayout* layout() const;
    void setLayout(ChannelLayout* layout);
    int count() const { return m_channels.size(); }
    // The rows on screen; all rows unless a view says otherwise.
    int firstShown() const { return m_firstShown; }
    int lastShown() const { return m_lastShown; }
    void setFirstShown(int row);
    void setLastShown(int row);
    int pendingCount() const { return m_pending.count(true); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int indexOf(Channel* channel) const { return m_channels.indexOf(channel); }

    // Brings the rows to this list with the fewest row changes.
    void follow(const QList<Channel*>& channels);
    // Brings the rows to this list row by row: each row kept takes the
    // channel at its place (dataChanged), rows are added or taken only at
    // the end. What another mixer's layout gets: its strips are kept. Rows
    // kept outside the shown ones wait for their channel (pending).
    void replace(const QList<Channel*>& channels);
    // Hands every waiting row its channel now.
    void handOverAll();

signals:
    void layoutChanged();
    void countChanged();
    void shownChanged();

private:
    void layoutListChanged();
    void handOver(int first, int last);
    void handOverSome();

    QPointer<ChannelLayout> m_layout;
    QMetaObject::Connection m_connection;
    QList<Channel*> m_channels;
    // Per row: waiting for its channel (empty when none waits).
    QVector<bool> m_pending;
    QTimer m_handOverTimer;
    int m_firstShown = 0;
    int m_lastShown = INT_MAX;
};
