#include "ParameterSendPhase.h"

#include "CarilloDevice.h"
#include "CarilloMessager.h"
#include "ConnectMachine.h"
#include "OrvDeviceInfo.h"
#include "Parameter.h"
#include "SubscribeMachine.h"

#include <algorithm>

ParameterSendPhase::ParameterSendPhase(CarilloDevice& connection)
    : QObject(&connection)
    , c(connection)
{
    const DeviceIdentity& identity = c.identity();
    if (identity.kind == DeviceKind::Mixer) {
        targetLists.resize(4);
        const int count = OrvDeviceInfo::singleton()->numberOfMetersForModel(TolvanEnums::CORVANE_model(identity.model));
        for (int id = 1; id < count; ++id)
            meters.append(new QVariant(id));
    } else if (identity.kind == DeviceKind::Speaker) {
        targetLists.resize(10);
        for (uint id = 1; id <= 35; ++id)
            meters.append(new QVariant(id));
    }
}

ParameterSendPhase::~ParameterSendPhase()
{
    qDeleteAll(meters);
}

void ParameterSendPhase::updateChangedParameters()
{
    // qobject_cast reads only the sender's class, which never changes.
    if (auto* parameter = qobject_cast<Parameter*>(sender()))
        changedParameters.insert(parameter, QPointer<Parameter>(parameter));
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

    // Ordered by target and id so that the device sees a stable order.
    QList<Parameter*> changed;
    changed.reserve(changedParameters.size());
    for (auto it = changedParameters.cbegin(); it != changedParameters.cend(); ++it) {
        if (Parameter* p = it.value().data())
            changed.append(p);
    }
    changedParameters.clear();
    std::sort(changed.begin(), changed.end(), [](const Parameter* a, const Parameter* b) {
        return a->getTarget() != b->getTarget() ? a->getTarget() < b->getTarget() : a->getPid() < b->getPid();
    });

    // Strings first, one message each; the others collected per target.
    for (Parameter* p : changed) {
        const int target = p->getTarget();
        if (p->getFormat() == TOLVAN_FORMAT_STRING) {
            c.enqueueMessage(CarilloMessager::singleStringSetCarilloMessage(quint8(target), quint32(p->getPid()),
                                                                            p->syncedText()));
            continue;
        }
        const int index = target - 2;
        if (index >= 0 && index < targetLists.size())
            targetLists[index].append(p);
    }

    // At most one SET per target, split only where the device's maximum
    // message size demands it.
    for (int index = 0; index < targetLists.size(); ++index) {
        QList<Parameter*>& list = targetLists[index];
        const quint8 target = quint8(index + 2);
        if (list.size() == 1) {
            Parameter* p = list.first();
            c.enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(target, 0, quint32(p->getPid()),
                                                                               p->syncedBytes()));
        } else if (list.size() > 1) {
            const QList<CarilloMessage*> messages =
                CarilloMessager::multiParameterSetCarilloMessages(target, list, c.session().maxMessageWords);
            for (CarilloMessage* m : messages)
                c.enqueueMessage(m);
        }
        list.clear();
    }
}
