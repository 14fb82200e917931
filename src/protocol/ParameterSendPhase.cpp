#include "ParameterSendPhase.h"

#include "CarilloDevice.h"
#include "CarilloMessage.h"
#include "CarilloParameterRequests.h"
#include "ConnectMachine.h"
#include "ConnectionEvents.h"
#include "OrvDeviceInfo.h"
#include "ParameterOutbox.h"
#include "SubscribeMachine.h"

#include <QVector>

namespace {

quint64 keyOf(int target, int pid)
{
    return (quint64(quint32(target)) << 32) | quint32(pid);
}

} // namespace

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
    runUpTo = qMax(runUpTo, takenUpTo);
    answeredUpTo = qMax(answeredUpTo, takenUpTo);
    beforeDump = qMax(beforeDump, takenUpTo);
}

void ParameterSendPhase::linkStarted()
{
    // What was written or queued before is gone unanswered: it counts no
    // more, and blocks no report.
    answeredUpTo = qMax(answeredUpTo, runUpTo);
}

void ParameterSendPhase::changesSettled(quint64 upTo)
{
    answeredUpTo = qMax(answeredUpTo, upTo);
    // The last send turn that wrote anything is answered: the turns after
    // it, which had nothing to write, are settled with it.
    if (upTo >= lastMarked)
        answeredUpTo = qMax(answeredUpTo, runUpTo);
}

quint64 ParameterSendPhase::openTicket(const QObject* device)
{
    // Batches numbered so far belong to earlier joinings.
    takenUpTo = qMax(takenUpTo, ParameterOutbox::lastBatchSerial());
    clear();
    ticket = ++lastTicket;
    ticketHolder = device;
    return ticket;
}

void ParameterSendPhase::closeTicket(const QObject* device)
{
    if (device != ticketHolder)
        return;
    clear();
    ticket = 0;
    ticketHolder = nullptr;
}

void ParameterSendPhase::takeChanges(quint64 from, const ParameterBatch& batch)
{
    takenUpTo = qMax(takenUpTo, batch.serial);
    if (from == 0 || from != ticket)
        return;
    // What a lock holds goes out once, with its value at the unlock.
    const bool held = c.session().changesLocked;
    for (const ParameterWordValue& value : batch.words) {
        QVector<quint32>& values = words[keyOf(value.target, value.pid)];
        if (!value.everyChange || held || values.isEmpty())
            values = { value.raw };
        else if (values.last() != value.raw)
            values.append(value.raw);
    }
    for (const ParameterTextValue& value : batch.texts)
        texts[keyOf(value.target, value.pid)] = value.text;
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
            earlierTexts[keyOf(target, int(pid))] = text;
        } else if (CarilloParameterRequests::readSet(*m, target, pairs) && target >= 2 && target - 2 < targetCount) {
            for (const CarilloParameterWord& pair : qAsConst(pairs))
                earlierWords[keyOf(target, int(pair.pid))] = pair.value;
        } else {
            rest.append(m);
            continue;
        }
        delete m;
    }
    for (auto it = earlierTexts.cbegin(); it != earlierTexts.cend(); ++it) {
        if (!texts.contains(it.key()))
            texts.insert(it.key(), *it);
    }
    for (auto it = earlierWords.cbegin(); it != earlierWords.cend(); ++it) {
        if (!words.contains(it.key()))
            words.insert(it.key(), { *it });
    }
    return rest;
}

void ParameterSendPhase::updateDisplayedMeters()
{
    const ConnectionMachines& machines = c.machines();
    machines.subscribeMachine->markListChanged();
    if (!c.isReady() || (machines.connectMachine->isRunning() && c.session().changesLocked))
        return;
    machines.subscribeMachine->updateMeterList();
}

void ParameterSendPhase::run()
{
    // What was taken goes out now; it has reached the device once the last
    // request of this turn's first round is answered (requests are answered
    // in the order written, one at a time).
    runUpTo = qMax(runUpTo, takenUpTo);
    CarilloMessage* last = nullptr;
    enqueueChanges(&last);
    if (last) {
        last->setChangesUpTo(runUpTo);
        lastMarked = runUpTo;
    } else if (answeredUpTo >= lastMarked) {
        // Nothing written and nothing awaited: the batches taken carried
        // nothing for the device.
        answeredUpTo = runUpTo;
    }
}

void ParameterSendPhase::enqueueChanges(CarilloMessage** last)
{
    const DeviceKind kind = c.identity().kind;
    if (kind != DeviceKind::Mixer && kind != DeviceKind::Speaker)
        return;
    if (texts.isEmpty() && words.isEmpty())
        return;
    // The turn is answered with its first round: every change's value is
    // in it, and a report the device sends after it is newer than each
    // (a switch's further changes in the turn follow at once).
    bool firstRound = true;
    const auto enqueue = [this, last, &firstRound](CarilloMessage* m) {
        if (!m)
            return;
        c.enqueueMessage(m);
        if (firstRound)
            *last = m;
    };

    // Strings first, one message each.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        enqueue(CarilloParameterRequests::singleStringSet(quint8(it.key() >> 32), quint32(it.key()), *it));
    texts.clear();

    QMap<quint64, QVector<quint32>> values;
    values.swap(words);
    // Each parameter's first value goes in the first round, a switch's
    // later changes in the rounds after it: the requests go one at a time
    // in the order enqueued, so the device takes each change after the one
    // before.
    for (int round = 0;; ++round) {
        firstRound = round == 0;
        QVector<QVector<CarilloParameterWord>> perTarget(targetCount);
        bool any = false;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (round >= it->size())
                continue;
            any = true;
            const int index = int(it.key() >> 32) - 2;
            if (index >= 0 && index < targetCount)
                perTarget[index].append({ quint32(it.key()), it->at(round) });
        }
        if (!any)
            break;
        // At most one SET per target, split only where the device's
        // maximum message size demands it.
        for (int index = 0; index < targetCount; ++index) {
            const QVector<CarilloParameterWord>& list = perTarget[index];
            const quint8 target = quint8(index + 2);
            if (list.size() == 1) {
                enqueue(CarilloParameterRequests::singleSet(target, 0, list.first().pid, list.first().value));
            } else if (list.size() > 1) {
                for (CarilloMessage* m : CarilloParameterRequests::multiSetsWithin(target, list, c.session().maxMessageWords))
                    enqueue(m);
            }
        }
    }
}
