#include "ParameterSendPhase.h"

#include "CarilloDevice.h"
#include "CarilloParameterRequests.h"
#include "ConnectMachine.h"
#include "OrvDeviceInfo.h"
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
}

ParameterSendPhase::~ParameterSendPhase()
{
    qDeleteAll(meters);
}

quint64 ParameterSendPhase::openTicket(const QObject* device)
{
    changes.clear();
    ticket = ++lastTicket;
    ticketHolder = device;
    return ticket;
}

void ParameterSendPhase::closeTicket(const QObject* device)
{
    if (device != ticketHolder)
        return;
    changes.clear();
    ticket = 0;
    ticketHolder = nullptr;
}

void ParameterSendPhase::takeChanges(quint64 from, const ParameterBatch& batch)
{
    if (from == 0 || from != ticket)
        return;
    for (const ParameterWordValue& value : batch.words) {
        Change& change = changes[keyOf(value.target, value.pid)];
        change.isText = false;
        change.raw = value.raw;
        change.text.clear();
    }
    for (const ParameterTextValue& value : batch.texts) {
        Change& change = changes[keyOf(value.target, value.pid)];
        change.isText = true;
        change.raw = 0xFFFFFFFFu;
        change.text = value.text;
    }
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
    const DeviceKind kind = c.identity().kind;
    if (kind != DeviceKind::Mixer && kind != DeviceKind::Speaker)
        return;
    if (changes.isEmpty())
        return;

    // Strings first, one message each; the others collected per target.
    QVector<QVector<CarilloParameterWord>> perTarget(targetCount);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const int target = int(it.key() >> 32);
        const quint32 pid = quint32(it.key());
        if (it->isText) {
            c.enqueueMessage(CarilloParameterRequests::singleStringSet(quint8(target), pid, it->text));
            continue;
        }
        const int index = target - 2;
        if (index >= 0 && index < targetCount)
            perTarget[index].append({ pid, it->raw });
    }
    changes.clear();

    // At most one SET per target, split only where the device's maximum
    // message size demands it.
    for (int index = 0; index < targetCount; ++index) {
        const QVector<CarilloParameterWord>& words = perTarget[index];
        const quint8 target = quint8(index + 2);
        if (words.size() == 1) {
            c.enqueueMessage(CarilloParameterRequests::singleSet(target, 0, words.first().pid, words.first().value));
        } else if (words.size() > 1) {
            for (CarilloMessage* m : CarilloParameterRequests::multiSetsWithin(target, words, c.session().maxMessageWords))
                c.enqueueMessage(m);
        }
    }
}
