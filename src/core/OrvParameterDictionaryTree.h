#pragma once

#include <QList>

#include "OrvEnums.h"
#include "OrvTypes.h"

class OrvDeviceParameterModel;
class Parameter;

// Index of one parameter model's numeric lists (global, info, show,
// snapshot) by their seven address keys. It holds copies of the model's
// lists, owns no parameter, and is built once by the model's constructor;
// callers query it through OrvDeviceParameterModel::parametersFrom.
class OrvParameterDictionaryTree
{
public:
    OrvParameterDictionaryTree();

    // Replaces the four lists with the model's global, info, snapshot and
    // show lists.
    void buildTreesFromParameterModel(OrvDeviceParameterModel* model);

    // Parameters of the target whose keys each lie in the given list (an
    // empty list accepts any value), in id order, each at most once. Targets
    // other than global, show, info and snapshot give an empty list.
    QList<Parameter*> parametersFrom(Orv_target target, QList<OrvEnums::OrvChannel> kinds,
                                     QList<int> channelInstances,
                                     QList<OrvEnums::OrvEffect> sections,
                                     QList<int> sectionInstances,
                                     QList<OrvEnums::OrvQualifier> qualifiers,
                                     QList<int> qualifierInstances,
                                     QList<OrvEnums::OrvParameter> parameterKinds) const;

private:
    QList<Parameter*> m_global;
    QList<Parameter*> m_info;
    QList<Parameter*> m_show;
    QList<Parameter*> m_snapshot;
};
