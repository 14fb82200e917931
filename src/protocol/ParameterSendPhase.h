#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

class CarilloDevice;
class Parameter;

// What a connection sends of its own accord: the parameters changed since
// the last send phase, once each with the value they hold when the phase
// runs, and the list of meters the device is to report. Owned by the
// connection, on its thread.
class ParameterSendPhase : public QObject
{
    Q_OBJECT

public:
    explicit ParameterSendPhase(CarilloDevice& connection);
    ~ParameterSendPhase() override;

    // The send phase of a tick: strings one message each, the other
    // parameters at most one SET per target (split only where the device's
    // maximum message size demands it), ordered by target and id.
    void run();
    // Forgets the changes not yet sent (a new connection starts afresh).
    void clear() { changedParameters.clear(); }
    int changedParameterCount() const { return changedParameters.size(); }
    // The meters of the device's model, the subscription's list.
    const QList<QVariant*>& meterIds() const { return meters; }

public slots:
    // The sender's valueReadyToBeSent: remembers the parameter for the next
    // send phase. Senders that are no Parameter are ignored.
    void updateChangedParameters();
    // The displayed meters changed: the meter list is built anew and sent
    // once the connection is up and the connect sequence has released it.
    void updateDisplayedMeters();

private:
    CarilloDevice& c;
    // The weak pointer keeps a parameter deleted meanwhile from being read.
    QHash<Parameter*, QPointer<Parameter>> changedParameters;
    QVector<QList<Parameter*>> targetLists;
    QList<QVariant*> meters;
};
