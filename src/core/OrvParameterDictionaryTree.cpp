/*
 * Holds copies of four of a model's parameter lists and answers a query by scanning the one list
 * its target selects. The copies contain plain pointers that the scan dereferences, so the
 * parameters must still exist whenever a query runs.
 */
#include "OrvParameterDictionaryTree.h"

#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

namespace {

template <typename Key>
bool accepts(const QList<Key>& keys, int value)
{
    if (keys.isEmpty())
        return true;
    for (const Key& k : keys) {
        // Comparing as int lets one template serve both the enum keys and the plain instance
        // numbers, since the Parameter getters return int.
        if (int(k) == value)
            return true;
    }
    return false;
}

} // namespace

OrvParameterDictionaryTree::OrvParameterDictionaryTree() = default;

void OrvParameterDictionaryTree::buildTreesFromParameterModel(OrvDeviceParameterModel* model)
{
    // Without a model the lists are emptied, so later queries find nothing instead of following
    // pointers from an earlier one.
    if (!model) {
        m_global.clear();
        m_info.clear();
        m_snapshot.clear();
        m_show.clear();
        return;
    }
    m_global = model->globalParameterList();
    m_info = model->infoParameterList();
    m_snapshot = model->snapshotParameterList();
    m_show = model->showParameterList();
}

QList<Parameter*> OrvParameterDictionaryTree::parametersFrom(
    Orv_target target, QList<OrvEnums::OrvChannel> kinds, QList<int> channelInstances,
    QList<OrvEnums::OrvEffect> sections, QList<int> sectionInstances,
    QList<OrvEnums::OrvQualifier> qualifiers, QList<int> qualifierInstances,
    QList<OrvEnums::OrvParameter> parameterKinds) const
{
    const QList<Parameter*>* list = nullptr;
    switch (target) {
    case ORV_TARGET_GLOBAL:
        list = &m_global;
        break;
    case ORV_TARGET_SHOW:
        list = &m_show;
        break;
    case ORV_TARGET_INFO:
        list = &m_info;
        break;
    case ORV_TARGET_SNAPSHOT:
        list = &m_snapshot;
        break;
    default:
        return {};
    }

    QList<Parameter*> result;
    for (Parameter* p : *list) {
        // Values within one key are alternatives, while the seven keys must all match:
        // channelInstances {1, 2} with the other lists empty gives every parameter of channel
        // instance 1 or 2.
        if (accepts(kinds, p->getChannel()) && accepts(channelInstances, p->getChannelInstance())
            && accepts(sections, p->getEffect())
            && accepts(sectionInstances, p->getEffectInstance())
            && accepts(qualifiers, p->getQualifier())
            && accepts(qualifierInstances, p->getQualifierInstance())
            && accepts(parameterKinds, p->getParameter()))
            result.append(p);
    }
    return result;
}
