#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class Show;

// The tiles of one page of the quick-assign panel. Each tile carries what a
// channel strip applies when it is dropped there (the strip's drop target
// reads quickAssignType and quickAssignValue from the dragged tile):
//   "Names"       the 78 names, then "None" (value: the name text);
//   "Icons"       the built-in channel icons, then "None" (value: position);
//   "Colors"      the 17 palette colours, then "None" (value: position);
//   "Show Images" the show's filled user-image slots, then "None" (value:
//                 the 0-based slot, -1 for "None").
// The show-image page follows the show's images as they come and go.
// GUI thread only.
class QuickAssignTileModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(Show* show READ show WRITE setShow NOTIFY showChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { LabelRole = Qt::UserRole + 1, ValueRole, PictureRole, IsNoneRole };

    explicit QuickAssignTileModel(QObject* parent = nullptr);

    QString type() const { return m_type; }
    void setType(const QString& type);
    Show* show() const;
    void setShow(Show* show);
    int count() const { return m_tiles.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What the tile at row carries; an invalid value outside the list.
    Q_INVOKABLE QVariant valueAt(int row) const;
    Q_INVOKABLE QString labelAt(int row) const;

    // The pages, in the order of the panel's choice.
    static QStringList types();
    // The names offered, "None" last.
    static QStringList names();

signals:
    void typeChanged();
    void showChanged();
    void countChanged();

private:
    struct Tile {
        QString label;
        QVariant value;
        QString picture;
        bool isNone = false;
    };
    void rebuild();
    void followImages();

    QString m_type;
    QPointer<Show> m_show;
    QList<QMetaObject::Connection> m_imageConnections;
    QList<Tile> m_tiles;
};
