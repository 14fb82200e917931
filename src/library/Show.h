#ifndef SHOW_H
#define SHOW_H

#include <QObject>

// One stored show; for now only the snapshot-load signals that a mixer object
// relays for its current show.
class Show : public QObject
{
    Q_OBJECT

public:
    explicit Show(QObject *parent = nullptr);

signals:
    void snapshotLoadDidStart();
    void snapshotLoadDidEnd();
};

#endif // SHOW_H
