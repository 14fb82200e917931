#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>

// The base of the small list models the show and preset views bind to: one
// row per object of a library list, kept in step with that list by moving,
// inserting and removing rows (never a reset), so the delegates of rows
// that stay keep their state. A row whose object is destroyed goes at once.
// Subclasses give the roles and say which change signals of an object
// change its row.
//
// GUI thread only, like the libraries it mirrors.
class ObjectListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ObjectListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int count() const { return m_rows.size(); }

    // The row's object; null outside the rows.
    QObject* objectAt(int row) const;
    int rowOf(const QObject* object) const;

signals:
    void countChanged();

protected:
    // Makes the rows the given objects, in that order (null entries and
    // repeats are left out).
    void setObjects(const QList<QObject*>& objects);
    // Connects the object's change signals to rowChanged(); called once
    // for each object that gains a row.
    virtual void watch(QObject* object) = 0;

protected slots:
    // The sender's row changed.
    void rowChanged();

private slots:
    void objectDestroyed(QObject* object);

private:
    void removeRow(int row);

    // The address is kept beside the guard to find the row of an object
    // being destroyed, whose guard may already read null.
    struct Row {
        QObject* address;
        QPointer<QObject> object;
    };
    QList<Row> m_rows;
};
