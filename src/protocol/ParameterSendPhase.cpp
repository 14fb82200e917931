#include "ParameterSendPhase.h"

#include "CarilloDevice.h"
#include "CarilloMessage.h"
#include "CarilloParameterRequests.h"
#include "ConnectMachine.h"
#include "ConnectionEvents.h"
#include "ConnectionLifecycle.h"
#include "OrvDeviceInfo.h"
#include "ParameterOutbox.h"
#include "SubscribeMachine.h"

#include <QVector>

ParameterSendPhase::ParameterSendPhase(CarilloDevice& connection)
    : QObject(&connection)
    , c(connection)
{
    qRegisterMetaType<ParameterBatch>("ParameterBatch");
    const DeviceIdentity& identity = c.identity();
    if (identity.kind == DeviceKind::Mixer) {
        targetCount = 4;
        const int count = OrvDeviceInfo::singleton()->numberOfMetersForModel(TolvanEnums::CORVANE_model(identity.model));
        for (int id = 1; id < count; ++id)
            meters.append(new QVariant(id));
    } else if (identity.kind == DeviceKind::Speaker) {
        targetCount = 10;
        for (uint id = 1; id <= 35; ++id)
            meters.append(new QVariant(id));
    }
    // Heard as the state is asked for, before any of its values is handled
    // and just before the request is queued: every request written before
    // it is answered before the device sends its state.
    connect(&c.events(), &ConnectionEvents::syncing_changed, this, [this](bool on) {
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
        for (quint64 key : keys)
            release(key);
    }
    requestKeys.clear();
}

void ParameterSendPhase::requestSettled(quint64 changeTag)
{
    const QVector<quint64> keys = requestKeys.take(changeTag);
    for (quint64 key : keys)
        release(key);
}

ChangeStamp ParameterSendPhase::changesBeforeReports() const
{
    ChangeStamp stamp;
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
    if (--*it <= 0)
        unanswered.erase(it);
}

void ParameterSendPhase::enqueueChange(CarilloMessage* request, const QVector<quint64>& keys)
{
    if (!request)
        return;
    for (quint64 key : keys)
        owe(key);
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
    ticket = ++lastTicket;
    ticketHolder = device;
    return ticket;
}

void ParameterSendPhase::closeTicket(const QObject* device)
{
    if (device != ticketHolder)
        return;
    c.lifecycle().settleHeldChanges(ConnectionLifecycle::HeldChanges::Afresh);
    ticket = 0;
    ticketHolder = nullptr;
}

void ParameterSendPhase::takeChanges(quint64 from, const ParameterBatch& batch)
{
    takenUpTo = qMax(takenUpTo, batch.serial);
    if (from == 0 || from != ticket)
        return;
    // What a lock holds goes out once, with its value at the unlock.
    const bool held = c.session().changesLocked();
    for (const ParameterWordValue& value : batch.words) {
        const quint64 key = ChangeStamp::keyOf(value.target, value.pid, false);
        if (!words.contains(key))
            owe(key);
        QVector<quint32>& values = words[key];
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

void ParameterSendPhase::hold()
{
    for (QVector<quint32>& values : words) {
        if (values.size() > 1)
            values = { values.last() };
    }
}

QList<CarilloMessage*> ParameterSendPhase::takeBack(const QList<CarilloMessage*>& unsent)
{
    const DeviceKind kind = c.identity().kind;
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
            earlierTexts[ChangeStamp::keyOf(target, int(pid), true)] = text;
        } else if (CarilloParameterRequests::readSet(*m, target, pairs) && target >= 2 && target - 2 < targetCount) {
            for (const CarilloParameterWord& pair : qAsConst(pairs))
                earlierWords[ChangeStamp::keyOf(target, int(pair.pid), false)] = pair.value;
        } else {
            rest.append(m);
            continue;
        }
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
    machines.subscribeMachine->markListChanged();
    if (!c.isReady() || (machines.connectMachine->isRunning() && c.session().heldForConnect))
        return;
    machines.subscribeMachine->updateMeterList();
}

void ParameterSendPhase::run()
{
    // What was taken goes out now, owed until the device answers the
    // requests that carry it.
    runUpTo = qMax(runUpTo, takenUpTo);
    const DeviceKind kind = c.identity().kind;
    if (kind != DeviceKind::Mixer && kind != DeviceKind::Speaker)
        return;
    if (texts.isEmpty() && words.isEmpty())
        return;

    // Strings first, one message each.
    QMap<quint64, QString> names;
    names.swap(texts);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        enqueueChange(CarilloParameterRequests::singleStringSet(quint8(ChangeStamp::targetOf(it.key())),
                                                                ChangeStamp::pidOf(it.key()), *it),
                      { it.key() });
        release(it.key());
    }

    QMap<quint64, QVector<quint32>> values;
    values.swap(words);
    // Each parameter's first value goes in the first round, a switch's
    // later changes in the rounds after it: the requests go one at a time
    // in the order enqueued, so the device takes each change after the one
    // before.
    const int perSet = int(CarilloParameterRequests::parametersPerSet(c.session().maxMessageWords));
    for (int round = 0;; ++round) {
        QVector<QVector<CarilloParameterWord>> perTarget(targetCount);
        QVector<QVector<quint64>> keysPerTarget(targetCount);
        bool any = false;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (round >= it->size())
                continue;
            any = true;
            const int index = ChangeStamp::targetOf(it.key()) - 2;
            if (index >= 0 && index < targetCount) {
                perTarget[index].append({ ChangeStamp::pidOf(it.key()), it->at(round) });
                keysPerTarget[index].append(it.key());
            }
        }
        if (!any)
            break;
        // At most one SET per target, split only where the device's
        // maximum message size demands it.
        for (int index = 0; index < targetCount; ++index) {
            const QVector<CarilloParameterWord>& list = perTarget[index];
            const QVector<quint64>& keys = keysPerTarget[index];
            const quint8 target = quint8(index + 2);
            if (list.size() == 1) {
                enqueueChange(CarilloParameterRequests::singleSet(target, 0, list.first().pid, list.first().value), keys);
                continue;
            }
            for (int from = 0; from < list.size(); from += perSet)
                enqueueChange(CarilloParameterRequests::multiSet(target, list.mid(from, perSet)), keys.mid(from, perSet));
        }
    }
    // Owed from here by the requests alone.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        release(it.key());
}
