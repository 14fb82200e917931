/*
 * Stores, looks up and finally deletes the parameters of one mixer model, and routes a call by
 * accessor id to the matching accessor method. Concrete models feed elements in through
 * appendParameter() and appendMeter(), then call buildDictionaryTree(), which checks the lists and
 * builds the index from them. Lookups by id read the lists directly, whereas parametersFrom() goes
 * through the index and so finds nothing until it is built.
 */
#include "OrvDeviceParameterModel.h"
#include "LogCategories.h"

#include <QQmlEngine>

#include "OrvParameterAccessors.h"
#include "OrvParameterDictionaryTree.h"

namespace {

template <typename T>
T* elementAt(const QList<T*>& list, int id)
{
    return id >= 0 && id < list.size() ? list.at(id) : nullptr;
}

template <typename T>
void deleteAll(QList<T*>& list)
{
    // takeFirst() removes the pointer before the delete runs, so the list holds no dangling entry
    // meanwhile and a second call finds it empty.
    while (!list.isEmpty())
        delete list.takeFirst();
}

// A table that breaks "position = pid, list target = parameter target"
// would make the mixer's reports land on the wrong control.
template <typename T>
void checkList(const QList<T*>& list, int target, const char* name)
{
    // Mismatches are logged and the loop goes on. One missing element shows up as a run of
    // warnings: if pid 4 was left out, pid 5 sits at 4, pid 6 at 5, and so on to the end.
    for (int i = 0; i < list.size(); ++i) {
        const T* p = list.at(i);
        if (!p) {
            qCWarning(lcCore, "OrvDeviceParameterModel: %s list holds no parameter at %d", name, i);
        } else if (p->getPid() != i || p->getTarget() != target) {
            qCWarning(lcCore, "OrvDeviceParameterModel: %s list holds pid %d of target %d at %d", name,
                     p->getPid(), p->getTarget(), i);
        }
    }
}

} // namespace

// A virtual call made here would reach this class's empty createParameters(), so the concrete
// constructor has to fill the lists itself.
OrvDeviceParameterModel::OrvDeviceParameterModel(QObject* parent) : QObject(parent) {}

OrvDeviceParameterModel::~OrvDeviceParameterModel()
{
    // The elements are also QObject children of this model; each one deleted here leaves the
    // parent's child list, so ~QObject() does not delete it again.
    destroyParameters();
    delete m_dictionaryTree;
    m_dictionaryTree = nullptr;
}

void OrvDeviceParameterModel::destroyParameters()
{
    deleteAll(m_snapshotParameters);
    deleteAll(m_globalParameters);
    deleteAll(m_showParameters);
    deleteAll(m_infoParameters);
    deleteAll(m_snapshotStringParameters);
    deleteAll(m_globalStringParameters);
    deleteAll(m_showStringParameters);
    deleteAll(m_meterParameters);
}

Parameter* OrvDeviceParameterModel::globalParameterFromID(int id) const
{
    return elementAt(m_globalParameters, id);
}

Parameter* OrvDeviceParameterModel::showParameterFromID(int id) const
{
    return elementAt(m_showParameters, id);
}

Parameter* OrvDeviceParameterModel::snapshotParameterFromID(int id) const
{
    return elementAt(m_snapshotParameters, id);
}

const Parameter* OrvDeviceParameterModel::globalStringParameterFromID(int id) const
{
    return elementAt(m_globalStringParameters, id);
}

const Parameter* OrvDeviceParameterModel::snapshotStringParameterFromID(int id) const
{
    return elementAt(m_snapshotStringParameters, id);
}

// The key is unnamed because its value is unused: being able to pass one is what admits the
// caller, at compile time.
Parameter* OrvDeviceParameterModel::globalStringParameterFromID(const MixerStateKey&, int id) const
{
    return elementAt(m_globalStringParameters, id);
}

Parameter* OrvDeviceParameterModel::snapshotStringParameterFromID(const MixerStateKey&, int id) const
{
    return elementAt(m_snapshotStringParameters, id);
}

QList<const Parameter*> OrvDeviceParameterModel::globalStringParameterList() const
{
    // QList<Parameter*> does not convert to QList<const Parameter*>, so a separate list has to be
    // built.
    return readOnlyParameters(m_globalStringParameters);
}

QList<const Parameter*> OrvDeviceParameterModel::snapshotStringParameterList() const
{
    return readOnlyParameters(m_snapshotStringParameters);
}

QList<Parameter*> OrvDeviceParameterModel::parametersFrom(
    Orv_target target, QList<OrvEnums::OrvChannel> kinds, QList<int> channelInstances,
    QList<OrvEnums::OrvEffect> sections, QList<int> sectionInstances,
    QList<OrvEnums::OrvQualifier> qualifiers, QList<int> qualifierInstances,
    QList<OrvEnums::OrvParameter> parameterKinds) const
{
    if (!m_dictionaryTree)
        return {};
    return m_dictionaryTree->parametersFrom(target, kinds, channelInstances, sections,
                                            sectionInstances, qualifiers, qualifierInstances,
                                            parameterKinds);
}

QList<Parameter*> OrvDeviceParameterModel::parametersFrom(Orv_target target,
                                                          QList<OrvEnums::OrvChannel> kinds,
                                                          QList<int> channelInstances) const
{
    return parametersFrom(target, kinds, channelInstances, {}, {}, {}, {}, {});
}

void OrvDeviceParameterModel::createParameters() {}

void OrvDeviceParameterModel::appendParameter(QList<Parameter*>& list, Parameter* parameter)
{
    // A null is dropped without holding its place, so every later element moves down one position;
    // checkList() reports the shift.
    if (!parameter)
        return;
    if (parameter->parent() != this)
        parameter->setParent(this);
    // Keeps the QML garbage collector from deleting an object that the list still points to.
    QQmlEngine::setObjectOwnership(parameter, QQmlEngine::CppOwnership);
    list.append(parameter);
    // Appending the same parameter twice would also connect it twice, and each QML edit would then
    // be forwarded twice.
    connect(parameter, &Parameter::valueChangedFromQml, this,
            &OrvDeviceParameterModel::parameterValueChangedFromQml);
}

// Separate from appendParameter() because a QList<MeterParameter*> cannot bind to its
// QList<Parameter*> reference.
void OrvDeviceParameterModel::appendMeter(MeterParameter* meter)
{
    if (!meter)
        return;
    if (meter->parent() != this)
        meter->setParent(this);
    QQmlEngine::setObjectOwnership(meter, QQmlEngine::CppOwnership);
    m_meterParameters.append(meter);
}

void OrvDeviceParameterModel::buildDictionaryTree()
{
    checkList(m_snapshotParameters, ORV_TARGET_SNAPSHOT, "snapshot");
    checkList(m_globalParameters, ORV_TARGET_GLOBAL, "global");
    checkList(m_showParameters, ORV_TARGET_SHOW, "show");
    checkList(m_infoParameters, ORV_TARGET_INFO, "info");
    // Label lists share their target with the numeric list of the same scope, so snapshot pid 3
    // and snapshot-string pid 3 differ only by the list they are in.
    checkList(m_snapshotStringParameters, ORV_TARGET_SNAPSHOT, "snapshot-string");
    checkList(m_globalStringParameters, ORV_TARGET_GLOBAL, "global-string");
    checkList(m_showStringParameters, ORV_TARGET_SHOW, "show-string");
    checkList(m_meterParameters, ORV_TARGET_METER, "meter");

    // A repeated call replaces the index, which invalidates pointers to the old one. Warnings from
    // the checks above do not stop the build.
    delete m_dictionaryTree;
    m_dictionaryTree = new OrvParameterDictionaryTree();
    m_dictionaryTree->buildTreesFromParameterModel(this);
}

// Every per-control accessor answers null here; a concrete model overrides
// the ones its tables hold.
#define ORV_ACCESSOR1(Result, name, a) \
    Result* OrvDeviceParameterModel::name(int) { return nullptr; }
#define ORV_ACCESSOR2(Result, name, a, b) \
    Result* OrvDeviceParameterModel::name(int, int) { return nullptr; }
// The read-only form in the header forwards to this keyed one, so a single override serves both.
#define ORV_NAME_ACCESSOR1(Result, name, a) \
    Result* OrvDeviceParameterModel::name(const ChannelNameKey&, int) { return nullptr; }
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1

Parameter* OrvDeviceParameterModel::parameterByAccessor(OrvParameterAccessors::Id id, int a, int b)
{
    // This test must stay ahead of the call below, which makes a key itself and would otherwise
    // hand writable names to any caller.
    if (!OrvParameterAccessors::accessorIsInvokable(id))
        return nullptr;
    return channelParameterByAccessor(ChannelNameKey(), id, a, b);
}

Parameter* OrvDeviceParameterModel::channelParameterByAccessor(const ChannelNameKey& key, OrvParameterAccessors::Id id,
                                                               int a, int b)
{
    // Each case is an ordinary virtual call, so a concrete model's override answers. With id
    // inputFader and a = 3 it calls inputFader(3), and b is ignored.
    switch (id) {
#define ORV_ACCESSOR1(Result, name, x) \
    case OrvParameterAccessors::name: return name(a);
#define ORV_ACCESSOR2(Result, name, x, y) \
    case OrvParameterAccessors::name: return name(a, b);
#define ORV_NAME_ACCESSOR1(Result, name, x) \
    case OrvParameterAccessors::name: return name(key, a);
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1
    // Listed by name rather than as a default, so that compilers can still warn about an unhandled
    // enumerator; a value outside the enum also ends at the null below.
    case OrvParameterAccessors::AccessorCount: break;
    }
    return nullptr;
}
