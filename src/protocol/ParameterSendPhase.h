#pragma once

#include "ParameterBatch.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

class CarilloDevice;
class CarilloMessage;
struct CarilloParameterWord;

// What a connection sends of its own accord: the parameter changes handed
// over since the last send phase, once each with the last value handed
// over (a switch's every change within one send turn, in order), and the
// list of meters the device is to report. Owned by the connection, on its
// thread.
//
// Names and values are filed apart: a name's id is its label id and a
// value's id its table row, so the same number names two different things.
//
// Changes arrive as values (ParameterBatch), taken on the GUI thread by the
// device's ParameterOutbox, never as Parameter objects. Each joining of a
// device to the connection opens a ticket; only batches that carry the open
// ticket are taken, so a change of a device that has been parted from the
// connection (or replaced on it) is never sent.
class ParameterSendPhase : public QObject
{
    Q_OBJECT

public:
    explicit ParameterSendPhase(CarilloDevice& connection);
    ~ParameterSendPhase() override;

    // The send phase of a tick: strings one message each, the other
    // parameters at most one SET per target (split only where the device's
    // maximum message size demands it), ordered by target and id. A switch
    // that changed more than once adds a further SET for each later change.
    //
    // What waits is replaced, not queued behind: a change whose parameter a
    // request of ours still carries unwritten in the link's queue takes the
    // old value's place in it, and a value of a target whose SET is last in
    // the queue joins it, so that a slow device costs time, never a backlog
    // (one request is written per answer, however many turns pass). A
    // change takes an earlier place only where it passes nothing it must
    // follow: no request other than our SETs (a recall, a show edit, the
    // state asked for), and for a value no name; the changes of one turn
    // keep the order above among themselves. A switch's every change still
    // goes, in order, behind the one before.
    void run();
    // A send turn that did not run (changes locked): a switch's every change
    // is kept for one turn only, so what the lock holds goes out once per
    // parameter with its last value (a mute turned off and on again while
    // locked is never briefly off on the mixer).
    void hold();
    // Before the last sending at a quit: the requests enqueued and not yet
    // written come back, the parameter changes among them kept here as
    // changes not yet sent (a value held here already is later and stays),
    // so that hold() then run() send each parameter once, with its last
    // value, and no superseded value goes out before it. The changes are
    // deleted; the other requests are returned, in order.
    QList<CarilloMessage*> takeBack(const QList<CarilloMessage*>& unsent);
    // Forgets the changes not yet sent (a new connection starts afresh):
    // they count no more, nor do those sent and not yet answered. Called by
    // the connection's lifecycle alone, which decides how held changes end.
    void clear();
    // The link started afresh: the requests written or queued before are
    // gone unanswered, and their changes count no more.
    void linkStarted();
    // The device answered (or refused for good) request: the changes it
    // carried (CarilloMessage::getChangeTag) have reached the device.
    void requestSettled(quint64 changeTag);
    // The highest batch number taken or passed over so far: the later
    // batches are yet to come.
    quint64 changesTakenUpTo() const { return takenUpTo; }
    // The stamp of a report arriving now (ParameterBatch::changes): every
    // batch numbered up to its upTo has been taken here, and of their
    // parameters those the device has not answered yet (still here, held by
    // a lock, queued, or written and waiting) are named in its unanswered,
    // each by its key: the device takes them after the report was sent.
    // A request the device refuses for good counts as answered; so do the
    // changes dropped here and the requests dropped as the link starts
    // afresh (nothing left unanswered blocks later reports for ever). While
    // the device sends its whole state, upTo stays where the send turns
    // stood when the state was asked for: the changes taken since go after
    // the dump, however late its values arrive.
    ChangeStamp changesBeforeReports() const;
    int changedParameterCount() const { return texts.size() + words.size(); }
    // A change held here and given up: its key (ChangeStamp::keyOf) and the
    // last value it was to go out with (text for a name, else raw).
    struct UnsentChange {
        quint64 key = 0;
        quint32 raw = 0;
        QString text;
    };
    // Gives up the changes held here (nothing will send them any more):
    // they count no more, and are returned in the order they would have
    // gone out.
    QVector<UnsentChange> takeHeld();
    // The same, left here.
    QVector<UnsentChange> heldChanges() const;
    // The changes request (a SET of a value or a name) carries.
    static QVector<UnsentChange> changesIn(const CarilloMessage& request);
    // The changes of the requests written or queued on the link and not
    // answered (settled) yet, each once with its last value: read before
    // the link starts afresh, which drops them unanswered.
    QVector<UnsentChange> unansweredRequests() const;
    // The meters of the device's model, the subscription's list.
    const QList<QVariant*>& meterIds() const { return meters; }

    // The device joined to the connection: a new ticket, the only one
    // taken from now on; changes of an earlier ticket not yet sent are
    // dropped, but for those a leave still sends (the same mixer picked
    // again while they wait for another controller's lock): their end is
    // the leave's. The device is only compared, never read.
    quint64 openTicket(const QObject* device);
    // The device parted: when the open ticket is its own, no ticket is
    // taken any more and nothing of it is sent, but for the changes a leave
    // still sends (held by another controller's lock while the last
    // changes go out): their end is the leave's.
    void closeTicket(const QObject* device);

public slots:
    // A batch of changes from the GUI thread: kept for the next send phase
    // when it carries the open ticket, each value replacing an earlier one
    // of the same parameter (a switch's values queued behind it instead,
    // unless changes are locked); ignored otherwise.
    void takeChanges(quint64 ticket, const ParameterBatch& batch);
    // The displayed meters changed: the meter list is built anew and sent
    // once the connection is up and the connect sequence has released it.
    void updateDisplayedMeters();

private:
    CarilloDevice& c;
    // Keyed by ChangeStamp::keyOf, so that the device sees a stable order:
    // the names by label id, the values by table row, each with the values
    // to send in order (one, but for a switch that changed more than once).
    QMap<quint64, QString> texts;
    QMap<quint64, QVector<quint32>> words;
    // Targets 2 and up that the device takes SETs for.
    int targetCount = 0;
    quint64 ticket = 0;
    quint64 lastTicket = 0;
    const QObject* ticketHolder = nullptr;
    quint64 takenUpTo = 0;
    // takenUpTo at the last send turn.
    quint64 runUpTo = 0;
    bool syncing = false;
    quint64 beforeDump = 0;
    QList<QVariant*> meters;
    // The changes not yet answered, by key: how many reasons each has to
    // wait (being here in texts or words counts one, each request carrying
    // it that is queued or awaited one more); a key leaves at zero. Handed
    // to every report's stamp as it stands. And the keys of each such
    // request, by its tag.
    QHash<quint64, int> unanswered;
    QHash<quint64, QVector<quint64>> requestKeys;
    quint64 lastTag = 0;
    // The switches among the values taken: each of their changes goes.
    QSet<quint64> switches;

    // The link's queue as a send turn finds it (see run()).
    struct Waiting;
    Waiting waitingRequests() const;
    // Where the change of key may take the place of its parameter's older
    // value in the queue, at or after from; -1 when it may not.
    static int placeFor(const Waiting& waiting, quint64 key, int from);
    // The waiting request at position takes pairs (of target): a value of
    // a parameter it carries replaces the older one, the others join it;
    // false when it could not be rebuilt (nothing taken).
    bool rewriteValues(Waiting& waiting, int position, quint8 target, const QVector<CarilloParameterWord>& pairs,
                       const QVector<quint64>& keys);
    // Enqueues the values pairs (of keys) of target, as few SETs as the
    // device's maximum message size allows; returns the position of the
    // last.
    int enqueueValues(Waiting& waiting, quint8 target, const QVector<CarilloParameterWord>& pairs,
                      const QVector<quint64>& keys);

    void owe(quint64 key);
    void release(quint64 key);
    // Enqueues request, which carries the changes of keys: they stay owed
    // until it is settled.
    void enqueueChange(CarilloMessage* request, const QVector<quint64>& keys);
};
