/*
 * Files the parameter changes that arrive in batches and turns them into SET requests on the
 * connection's link. takeChanges keeps them by key in texts and words while a ticket is open; run
 * empties both, rewriting requests that still wait in the link's queue where order allows and
 * enqueuing the rest. Each request gets a tag, and requestSettled uses it to end what that request
 * owes. The counts in unanswered tie this together: a key is owed once while held here and once
 * per request carrying it, so every path that files, sends or drops a change must pair owe with
 * release. Reports are stamped from those counts and the batch marks.
 */
#include "ParameterSendPhase.h"

#include "CarilloDevice.h"
#include "CarilloMessage.h"
#include "CarilloParameterRequests.h"
#include "ConnectMachine.h"
#include "ConnectionEvents.h"
#include "ConnectionLifecycle.h"
#include "DeviceLink.h"
#include "OrvDeviceInfo.h"
#include "ParameterOutbox.h"
#include "SubscribeMachine.h"

#include <QPair>
#include <QVector>

#include <algorithm>

namespace {

// The SET of a target's values: one value alone, or several in one message.
CarilloMessage* setOf(quint8 target, const QVector<CarilloParameterWord>& pairs)
{
    // The result can be null, which both rewriteValues and enqueueChange test for before they
    // record anything.
    return pairs.size() == 1 ? CarilloParameterRequests::singleSet(target, 0, pairs.first().pid, pairs.first().value)
                             : CarilloParameterRequests::multiSet(target, pairs);
}

} // namespace

ParameterSendPhase::ParameterSendPhase(CarilloDevice& connection)
    : QObject(&connection)
    , c(connection)
{
    // A queued call across threads carries its arguments through Qt's meta-type system, which has
    // to know ParameterBatch before the first batch is posted.
    qRegisterMetaType<ParameterBatch>("ParameterBatch");
    const DeviceIdentity& identity = c.identity();
    if (identity.kind == DeviceKind::Mixer) {
        // Targets are counted from 2, so 4 means targets 2 to 5; run() files target t at index t -
        // 2. A device of neither kind keeps 0 and is sent nothing by run().
        targetCount = 4;
        const int count = OrvDeviceInfo::singleton()->numberOfMetersForModel(TolvanEnums::CORVANE_model(identity.model));
        // Ids start at 1 and stop below count: a count of 5 gives the meters 1 to 4.
        for (int id = 1; id < count; ++id)
            meters.append(new QVariant(id));
    } else if (identity.kind == DeviceKind::Speaker) {
        // Targets 2 to 11.
        targetCount = 10;
        for (uint id = 1; id <= 35; ++id)
            meters.append(new QVariant(id));
    }
    // Heard as the state is asked for, before any of its values is handled
    // and just before the request is queued: every request written before
    // it is answered before the device sends its state.
    connect(&c.events(), &ConnectionEvents::syncing_changed, this, [this](bool on) {
        // Only the change from off to on sets the mark. A second "on" during the same dump must
        // not move it, or changes sent after the state was asked for would count as contained in
        // it.
        if (on && !syncing)
            beforeDump = runUpTo;
        syncing = on;
    }, Qt::DirectConnection);
}

ParameterSendPhase::~ParameterSendPhase()
{
    qDeleteAll(meters);
}

void ParameterSendPhase::clear()
{
    // switches and lastTag stay as they are. Because tags go on counting up, a late requestSettled
    // for a forgotten request finds no keys and releases nothing.
    texts.clear();
    words.clear();
    unanswered.clear();
    requestKeys.clear();
    runUpTo = qMax(runUpTo, takenUpTo);
    beforeDump = qMax(beforeDump, takenUpTo);
}

void ParameterSendPhase::linkStarted()
{
    // What was queued or written before is gone unanswered: it counts no
    // more, and blocks no report.
    for (const QVector<quint64>& keys : qAsConst(requestKeys)) {
        // This ends only the requests' share. A key held in words and carried by one written
        // request stands at 2 and drops to 1, so the held change stays owed until it is sent.
        for (quint64 key : keys)
            release(key);
    }
    requestKeys.clear();
}

void ParameterSendPhase::requestSettled(quint64 changeTag)
{
    // Taking the entry out makes a repeated call for the same tag harmless to the counts: the
    // second finds an empty list. Tag 0 is never given out here, so it releases nothing either.
    const QVector<quint64> keys = requestKeys.take(changeTag);
    for (quint64 key : keys)
        release(key);
}

ChangeStamp ParameterSendPhase::changesBeforeReports() const
{
    ChangeStamp stamp;
    // With batches up to 9 taken, but the last send turn before the dump at 7, a report during the
    // dump is stamped 7, and batches 8 and 9 count as later than it.
    stamp.upTo = syncing ? beforeDump : takenUpTo;
    stamp.unanswered = unanswered;
    return stamp;
}

void ParameterSendPhase::owe(quint64 key)
{
    ++unanswered[key];
}

void ParameterSendPhase::release(quint64 key)
{
    const auto it = unanswered.find(key);
    if (it == unanswered.end())
        return;
    // The key has to leave at zero, since every key present in unanswered is read as a change the
    // device has yet to take.
    if (--*it <= 0)
        unanswered.erase(it);
}

void ParameterSendPhase::enqueueChange(CarilloMessage* request, const QVector<quint64>& keys)
{
    // Without a request there would be no answer to release the keys, so nothing is owed.
    if (!request)
        return;
    for (quint64 key : keys)
        owe(key);
    // The tag and its keys are recorded before the message is handed over, so that its settling
    // finds them whenever it comes. Counting up before use makes the first tag 1.
    request->setChangeTag(++lastTag);
    requestKeys.insert(lastTag, keys);
    c.enqueueMessage(request);
}

quint64 ParameterSendPhase::openTicket(const QObject* device)
{
    // Batches numbered so far belong to earlier joinings: the device's
    // reports win over them, but for the changes still held or awaited,
    // which stay owed.
    takenUpTo = qMax(takenUpTo, ParameterOutbox::lastBatchSerial());
    runUpTo = qMax(runUpTo, takenUpTo);
    beforeDump = qMax(beforeDump, takenUpTo);
    c.lifecycle().settleHeldChanges(ConnectionLifecycle::HeldChanges::Afresh);
    // Ticket numbers are not reused, so a batch still on its way under an earlier ticket cannot
    // match the new one. The first is 1, which leaves 0 to mean that none is open.
    ticket = ++lastTicket;
    ticketHolder = device;
    return ticket;
}

void ParameterSendPhase::closeTicket(const QObject* device)
{
    // When B has been joined after A, a late parting of A finds B as the holder and must leave B's
    // ticket open.
    if (device != ticketHolder)
        return;
    c.lifecycle().settleHeldChanges(ConnectionLifecycle::HeldChanges::Afresh);
    ticket = 0;
    ticketHolder = nullptr;
}

void ParameterSendPhase::takeChanges(quint64 from, const ParameterBatch& batch)
{
    // A batch refused below still counts as passed over, otherwise reports would go on being
    // compared with a number that lags behind it.
    takenUpTo = qMax(takenUpTo, batch.serial);
    // The test for 0 is needed on its own: with no ticket open, ticket is 0 too and the comparison
    // alone would let such a batch in.
    if (from == 0 || from != ticket)
        return;
    // What a lock holds goes out once, with its value at the unlock.
    const bool held = c.session().changesLocked();
    for (const ParameterWordValue& value : batch.words) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, false);
        // Nothing takes a key out again: a parameter once marked here is treated as a switch in
        // all later turns.
        if (value.everyChange)
            switches.insert(key);
        // Being held counts once however many batches bring the key. The test must come before
        // words[key], which creates the entry.
        if (!words.contains(key))
            owe(key);
        QVector<quint32>& values = words[key];
        // A switch taken as 1, 0, 0, 1 is kept as 1, 0, 1, the repeat being skipped. An ordinary
        // value, or the same switch while changes are locked, is left with the last 1 alone.
        if (!value.everyChange || held || values.isEmpty())
            values = { value.raw };
        else if (values.last() != value.raw)
            values.append(value.raw);
    }
    for (const ParameterTextValue& value : batch.texts) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, true);
        if (!texts.contains(key))
            owe(key);
        texts[key] = value.text;
    }
}

QVector<ParameterSendPhase::UnsentChange> ParameterSendPhase::heldChanges() const
{
    // Names come before values, each in key order, as run() sends them. Of a switch with several
    // changes only the last is reported.
    QVector<UnsentChange> held;
    held.reserve(changedParameterCount());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        held.append({ it.key(), 0, *it });
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        held.append({ it.key(), it->isEmpty() ? 0u : it->last(), QString() });
    return held;
}

QVector<ParameterSendPhase::UnsentChange> ParameterSendPhase::takeHeld()
{
    // The list is copied out first, because its keys are needed for the release and the maps are
    // emptied below. Requests already enqueued keep their own share of the count.
    const QVector<UnsentChange> held = heldChanges();
    for (const UnsentChange& change : held)
        release(change.key);
    texts.clear();
    words.clear();
    // The device's reports win over them from here, a state dump's too.
    runUpTo = qMax(runUpTo, takenUpTo);
    beforeDump = qMax(beforeDump, takenUpTo);
    return held;
}

QVector<ParameterSendPhase::UnsentChange> ParameterSendPhase::changesIn(const CarilloMessage& request)
{
    QVector<UnsentChange> changes;
    quint8 target = 0;
    quint32 pid = 0;
    QString text;
    QVector<CarilloParameterWord> pairs;
    if (CarilloParameterRequests::readStringSet(request, target, pid, text)) {
        changes.append({ ChangeStamp::keyOf(target, int(pid), true), 0, text });
    } else if (CarilloParameterRequests::readSet(request, target, pairs)) {
        for (const CarilloParameterWord& pair : qAsConst(pairs))
            changes.append({ ChangeStamp::keyOf(target, int(pair.pid), false), pair.value, QString() });
    }
    return changes;
}

QVector<ParameterSendPhase::UnsentChange> ParameterSendPhase::unansweredRequests() const
{
    QList<const CarilloMessage*> requests;
    // The written request goes first and the queue after it, oldest to newest, so that a later
    // value overwrites an earlier one below.
    if (const CarilloMessage* written = c.link().outstanding())
        requests.append(written);
    for (const CarilloMessage* queued : c.link().queued())
        requests.append(queued);
    QVector<UnsentChange> changes;
    QHash<quint64, int> at;
    for (const CarilloMessage* m : qAsConst(requests)) {
        // Requests without a tag of ours, or already settled, have no entry in requestKeys and are
        // passed over.
        if (m->getChangeTag() == 0 || !requestKeys.contains(m->getChangeTag()))
            continue;
        for (const UnsentChange& change : changesIn(*m)) {
            const auto known = at.constFind(change.key);
            if (known != at.cend()) {
                // The change keeps its first position but gets the newest value: a=1, b=2, a=3 is
                // returned as a=3, b=2.
                changes[*known] = change;
            } else {
                at.insert(change.key, changes.size());
                changes.append(change);
            }
        }
    }
    return changes;
}

void ParameterSendPhase::hold()
{
    // A switch waiting as 1, 0, 1 is cut to 1. The owed count does not change, as the key was
    // counted once for all its values.
    for (QVector<quint32>& values : words) {
        if (values.size() > 1)
            values = { values.last() };
    }
}

QList<CarilloMessage*> ParameterSendPhase::takeBack(const QList<CarilloMessage*>& unsent)
{
    const DeviceKind kind = c.identity().kind;
    // run() sends nothing for other kinds of device, so changes kept here would never go out.
    if (kind != DeviceKind::Mixer && kind != DeviceKind::Speaker)
        return unsent;
    QMap<quint64, QString> earlierTexts;
    QMap<quint64, quint32> earlierWords;
    QList<CarilloMessage*> rest;
    for (CarilloMessage* m : unsent) {
        quint8 target = 0;
        quint32 pid = 0;
        QString text;
        QVector<CarilloParameterWord> pairs;
        if (CarilloParameterRequests::readStringSet(*m, target, pid, text)) {
            // Later requests overwrite earlier ones in these maps, so each key ends with the last
            // value that was queued, a switch's included.
            earlierTexts[ChangeStamp::keyOf(target, int(pid), true)] = text;
        } else if (CarilloParameterRequests::readSet(*m, target, pairs) && target >= 2 && target - 2 < targetCount) {
            for (const CarilloParameterWord& pair : qAsConst(pairs))
                earlierWords[ChangeStamp::keyOf(target, int(pair.pid), false)] = pair.value;
        } else {
            rest.append(m);
            continue;
        }
        // The request's share of the count ends here, before the change is filed below with a
        // share of its own. The message is deleted next, so the caller may use only the pointers
        // returned.
        requestSettled(m->getChangeTag());
        delete m;
    }
    for (auto it = earlierTexts.cbegin(); it != earlierTexts.cend(); ++it) {
        if (!texts.contains(it.key())) {
            owe(it.key());
            texts.insert(it.key(), *it);
        }
    }
    for (auto it = earlierWords.cbegin(); it != earlierWords.cend(); ++it) {
        // A value already held was taken after the queued one and stays, and its key is already
        // owed for being here.
        if (!words.contains(it.key())) {
            owe(it.key());
            words.insert(it.key(), { *it });
        }
    }
    return rest;
}

void ParameterSendPhase::updateDisplayedMeters()
{
    const ConnectionMachines& machines = c.machines();
    // The list is marked before the early return, so the change is noted even when nothing can be
    // sent yet.
    machines.subscribeMachine->markListChanged();
    if (!c.isReady() || (machines.connectMachine->isRunning() && c.session().heldForConnect))
        return;
    machines.subscribeMachine->updateMeterList();
}

// The requests of ours waiting unwritten in the link's queue: for each key
// the position of the last one carrying it, and the last position that a
// value, or a name, may not pass.
struct ParameterSendPhase::Waiting {
    // Positions are indexes into the link's queue. They hold only while requests are replaced in
    // place or added at the end, which is why each run() builds its own.
    QHash<quint64, int> lastCarrying;
    int valueBarrier = -1;
    int nameBarrier = -1;
};

ParameterSendPhase::Waiting ParameterSendPhase::waitingRequests() const
{
    Waiting waiting;
    const QList<CarilloMessage*>& queue = c.link().queued();
    for (int i = 0; i < queue.size(); ++i) {
        const CarilloMessage* m = queue.at(i);
        // Answers to the device and PINGs order nothing.
        if (m->isReply() || m->getMessageId() == CARILLO_ID_PING)
            continue;
        // A request that carries no changes of ours bars names and values alike, while one of our
        // name requests bars only values. In a queue of SET a, recall, SET b, the value barrier is
        // 1: b may be replaced at 2, but a at 0 may not, as the new value would pass the recall.
        const auto keys = m->getChangeTag() != 0 ? requestKeys.constFind(m->getChangeTag()) : requestKeys.cend();
        if (keys == requestKeys.cend()) {
            waiting.valueBarrier = i;
            waiting.nameBarrier = i;
            continue;
        }
        if (m->getMessageId() == CARILLO_ID_SET_APP_STRING)
            waiting.valueBarrier = i;
        for (quint64 key : *keys)
            waiting.lastCarrying.insert(key, i);
    }
    return waiting;
}

int ParameterSendPhase::placeFor(const Waiting& waiting, quint64 key, int from)
{
    // A key that waits nowhere gives -1, and so does one at or before the barrier. The barriers
    // start at -1, so that position 0 is open when nothing bars it.
    const int at = waiting.lastCarrying.value(key, -1);
    const int barrier = ChangeStamp::isText(key) ? waiting.nameBarrier : waiting.valueBarrier;
    return at >= from && at > barrier ? at : -1;
}

bool ParameterSendPhase::rewriteValues(Waiting& waiting, int position, quint8 target,
                                       const QVector<CarilloParameterWord>& pairs, const QVector<quint64>& keys)
{
    const CarilloMessage* old = c.link().queued().at(position);
    const quint64 tag = old->getChangeTag();
    quint8 carriedTarget = 0;
    QVector<CarilloParameterWord> carried;
    // Nothing has been changed at this point or at the null test below, so the caller can still
    // enqueue the same pairs in another request.
    if (!CarilloParameterRequests::readSet(*old, carriedTarget, carried) || carriedTarget != target)
        return false;
    QVector<quint64> added;
    for (int i = 0; i < pairs.size(); ++i) {
        // A request carrying a=1, b=2 that takes b=5, c=7 becomes a=1, b=5, c=7. Only c goes into
        // added, since a and b are already owed under this tag.
        auto it = std::find_if(carried.begin(), carried.end(),
                               [&](const CarilloParameterWord& word) { return word.pid == pairs.at(i).pid; });
        if (it != carried.end()) {
            it->value = pairs.at(i).value;
        } else {
            carried.append(pairs.at(i));
            added.append(keys.at(i));
        }
    }
    CarilloMessage* m = setOf(target, carried);
    if (!m)
        return false;
    // The rebuilt request keeps the old tag, so its answer releases the keys filed under it,
    // including those added below.
    m->setChangeTag(tag);
    c.link().replaceQueued(position, m);
    for (quint64 key : qAsConst(added)) {
        owe(key);
        requestKeys[tag].append(key);
        waiting.lastCarrying.insert(key, position);
    }
    return true;
}

int ParameterSendPhase::enqueueValues(Waiting& waiting, quint8 target, const QVector<CarilloParameterWord>& pairs,
                                      const QVector<quint64>& keys)
{
    // At most one SET per target, split only where the device's maximum
    // message size demands it.
    const int perSet = int(CarilloParameterRequests::parametersPerSet(c.session().maxMessageWords));
    // Five values at two per SET go out as 2, 2 and 1. perSet must be at least 1 for the loop to
    // advance.
    for (int from = 0; from < pairs.size(); from += perSet) {
        const QVector<CarilloParameterWord> part = pairs.mid(from, perSet);
        const QVector<quint64> partKeys = keys.mid(from, perSet);
        enqueueChange(setOf(target, part), partKeys);
        for (quint64 key : partKeys)
            waiting.lastCarrying.insert(key, c.link().queuedCount() - 1);
    }
    return c.link().queuedCount() - 1;
}

void ParameterSendPhase::run()
{
    // What was taken goes out now, owed until the device answers the
    // requests that carry it.
    runUpTo = qMax(runUpTo, takenUpTo);
    // runUpTo has moved by now even if the turn sends nothing: the batches taken so far have had
    // their turn.
    const DeviceKind kind = c.identity().kind;
    if (kind != DeviceKind::Mixer && kind != DeviceKind::Speaker)
        return;
    if (texts.isEmpty() && words.isEmpty())
        return;

    DeviceLink& link = c.link();
    Waiting waiting = waitingRequests();
    // The changes of this turn go in the order below among themselves: none
    // takes a place ahead of one placed before it.
    int floor = 0;

    // Strings first, one message each.
    QMap<quint64, QString> names;
    // The map is emptied, but each name stays owed for being held until the release at the end of
    // its pass. That release comes after the request's own share is counted, so the key never
    // drops out of unanswered in between.
    names.swap(texts);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const quint64 key = it.key();
        CarilloMessage* m = CarilloParameterRequests::singleStringSet(quint8(ChangeStamp::targetOf(key)),
                                                                      ChangeStamp::pidOf(key), *it);
        const int at = placeFor(waiting, key, floor);
        if (at >= 0 && m) {
            // The new text inherits the tag of the request it replaces, whose one key is the same,
            // so neither requestKeys nor the count needs a change.
            m->setChangeTag(link.queued().at(at)->getChangeTag());
            link.replaceQueued(at, m);
            floor = at;
        } else {
            enqueueChange(m, { key });
            floor = link.queuedCount() - 1;
            waiting.lastCarrying.insert(key, floor);
            // Values of this turn must follow the name just enqueued, so none may take a place
            // before it.
            waiting.valueBarrier = floor;
        }
        release(key);
    }

    QMap<quint64, QVector<quint32>> values;
    values.swap(words);
    // Each parameter's first value goes in the first round, a switch's
    // later changes in the rounds after it: the requests go one at a time
    // in the order enqueued, so the device takes each change after the one
    // before.
    const int perSet = int(CarilloParameterRequests::parametersPerSet(c.session().maxMessageWords));
    // With one switch at 1, 0, 1 and another value at 9, the rounds send 1 and 9, then 0, then 1.
    // The fourth finds nothing left and ends the loop.
    for (int round = 0;; ++round) {
        QVector<QVector<CarilloParameterWord>> perTarget(targetCount);
        QVector<QVector<quint64>> keysPerTarget(targetCount);
        bool any = false;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (round >= it->size())
                continue;
            any = true;
            // A value for a target out of range is not sent, yet its key is released at the end
            // with the others, so it does not hold back reports.
            const int index = ChangeStamp::targetOf(it.key()) - 2;
            if (index >= 0 && index < targetCount) {
                perTarget[index].append({ ChangeStamp::pidOf(it.key()), it->at(round) });
                keysPerTarget[index].append(it.key());
            }
        }
        if (!any)
            break;
        for (int index = 0; index < targetCount; ++index) {
            const QVector<CarilloParameterWord>& list = perTarget[index];
            const QVector<quint64>& keys = keysPerTarget[index];
            if (list.isEmpty())
                continue;
            const quint8 target = quint8(index + 2);
            // A value takes its parameter's older value's place where one
            // waits (a switch's change goes behind it instead)...
            QMap<int, QPair<QVector<CarilloParameterWord>, QVector<quint64>>> into;
            QVector<CarilloParameterWord> rest;
            QVector<quint64> restKeys;
            int reached = floor;
            for (int i = 0; i < list.size(); ++i) {
                const int at = switches.contains(keys.at(i)) ? -1 : placeFor(waiting, keys.at(i), floor);
                if (at >= 0) {
                    into[at].first.append(list.at(i));
                    into[at].second.append(keys.at(i));
                    reached = qMax(reached, at);
                } else {
                    rest.append(list.at(i));
                    restKeys.append(keys.at(i));
                }
            }
            // ... the others join the target's SET when it is the last
            // request waiting ...
            const int tail = link.queuedCount() - 1;
            const auto tailKeys = tail >= floor ? requestKeys.constFind(link.queued().at(tail)->getChangeTag())
                                                : requestKeys.cend();
            // The first key is enough to tell the target, because one SET carries values of a
            // single target.
            if (!rest.isEmpty() && tailKeys != requestKeys.cend() && !tailKeys->isEmpty()
                && link.queued().at(tail)->getMessageId() == CARILLO_ID_SET_APP_PARAMETER
                && ChangeStamp::targetOf(tailKeys->first()) == target) {
                // Values that replace an older one need no room. With 10 per SET and 8 carried,
                // two of three remaining values join and the third goes behind.
                int room = perSet - tailKeys->size();
                QVector<CarilloParameterWord> later;
                QVector<quint64> laterKeys;
                for (int i = 0; i < rest.size(); ++i) {
                    // A switch already carried by the tail must not join it: rewriteValues would
                    // overwrite its earlier change, and the device would never see that one.
                    if (room > 0 && !tailKeys->contains(restKeys.at(i))) {
                        into[tail].first.append(rest.at(i));
                        into[tail].second.append(restKeys.at(i));
                        reached = tail;
                        --room;
                    } else {
                        later.append(rest.at(i));
                        laterKeys.append(restKeys.at(i));
                    }
                }
                rest.swap(later);
                restKeys.swap(laterKeys);
            }
            for (auto it = into.cbegin(); it != into.cend(); ++it) {
                // Pairs that could not be put in place are not lost; they go behind everything
                // with the rest.
                if (!rewriteValues(waiting, it.key(), target, it->first, it->second)) {
                    rest += it->first;
                    restKeys += it->second;
                }
            }
            // ... and what is left goes behind everything.
            if (!rest.isEmpty())
                reached = enqueueValues(waiting, target, rest, restKeys);
            // The next target may not go ahead of this one. If this target reached position 3, an
            // older value of the next at position 1 is left there and the new one goes further
            // back.
            floor = reached;
        }
    }
    // Owed from here by the requests alone.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        release(it.key());
}
