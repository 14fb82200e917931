#pragma once

#include <QList>
#include <QObject>

#include "MeterParameter.h"
#include "OrvEnums.h"
#include "OrvTypes.h"
#include "Parameter.h"

class OrvParameterDictionaryTree;

// Base of every mixer model's parameter set.
//
// It owns every Parameter of one mixer in eight lists (global, info, show,
// snapshot, global-string, show-string, snapshot-string, meter); a
// parameter's position in its list is its id on the wire and in files. The
// lists are filled once while the concrete model is constructed and never
// change afterwards, which is what lets the communications thread read them
// without a lock.
//
// Construction of a concrete model, in this order:
//   1. the base constructor with the parent;
//   2. its own createParameters(), which fills the lists in the order
//      snapshot, global, show, info, snapshot-string, global-string,
//      show-string, meter through appendParameter() and appendMeter();
//   3. buildDictionaryTree(), so that parametersFrom() finds an index.
//
// Per-control accessors: the 572 accessors are declared once, from
// OrvParameterAccessors.def, each virtual and returning null here, and each
// Q_INVOKABLE but the channels' names. A name is given only through its
// Channel, whose gate decides whether it is taken: the twelve name
// accessors (each kind's names, and name(), every snapshot label from 2 on)
// hand out a read-only parameter, and the writable one takes a
// ChannelNameKey, which only Channel makes. A concrete model overrides
// exactly the ones its tables hold, WITHOUT Q_INVOKABLE (QML calls the base's
// meta-method, which dispatches to the override), the names in their keyed
// form (ORV_NAME_ACCESSOR1; using brings the read-only form into scope):
//
//     class OrvT32ParameterModel : public OrvDeviceParameterModel
//     {
//         Q_OBJECT
//     public:
//         Parameter* inputFader(int input) override;
//         MeterParameter* rtaMeterBand(int band) override;
//         // A model that overrides imageCrc() or imageCrcId() hides the
//         // overloads of the same name; bring them back into scope:
//         using OrvDeviceParameterModel::imageCrc;
//         using OrvDeviceParameterModel::imageCrcId;
//     };
//
// or, to override every accessor at once from the same list (then every one
// needs a definition, typically one table lookup keyed by
// OrvParameterAccessors::Id):
//
//     #define ORV_ACCESSOR1(Result, name, a) Result* name(int a) override;
//     #define ORV_ACCESSOR2(Result, name, a, b) Result* name(int a, int b) override;
//     #define ORV_NAME_ACCESSOR1(Result, name, a) using OrvDeviceParameterModel::name; Result* name(const ChannelNameKey&, int a) override;
//     #include "OrvParameterAccessors.def"
//     #undef ORV_ACCESSOR1
//     #undef ORV_ACCESSOR2
//     #undef ORV_NAME_ACCESSOR1
//
// and in the .cpp the same expansion with bodies, for example
//
//     #define ORV_ACCESSOR1(Result, name, a) Result* OrvT32ParameterModel::name(int a)
//         { return lookup<Result>(OrvParameterAccessors::name, a, 0); }
//
// (the macro body written on one line).
//
// Callers pass instances counted from 0 and test every result for null.
// Declared here, not included: moc would take the accessor list inside the
// class below for an include it has already seen.
namespace OrvParameterAccessors {
enum Id : int;
}

// The key to a channel's writable name parameter: only Channel makes one
// (and the model, for its own read-only accessors), so no other class can
// write a name past the channel's gate. Neither copied nor kept.
class ChannelNameKey
{
    friend class Channel;
    friend class OrvDeviceParameterModel;
    ChannelNameKey() {}

public:
    ChannelNameKey(const ChannelNameKey&) = delete;
    ChannelNameKey& operator=(const ChannelNameKey&) = delete;
};

// The key to the writable label lists, the channels' names among them: only
// what stands for the mixer or for a whole state makes one (the mixer
// object, which applies the connection's reports; a snapshot, whose recall
// sets a whole state; the mixer list, which copies one to the offline
// mixer). Every other class reads the labels, and a name is given through
// its Channel. Neither copied nor kept.
class MixerStateKey
{
    friend class OrvDevice;
    friend class Snapshot;
    friend class MixerManager;
    MixerStateKey() {}

public:
    MixerStateKey(const MixerStateKey&) = delete;
    MixerStateKey& operator=(const MixerStateKey&) = delete;
};

class OrvDeviceParameterModel : public QObject
{
    Q_OBJECT

public:
    explicit OrvDeviceParameterModel(QObject* parent);
    ~OrvDeviceParameterModel() override;

    // Each list by value; implicitly shared, no element is copied.
    QList<Parameter*> globalParameterList() const { return m_globalParameters; }
    QList<Parameter*> infoParameterList() const { return m_infoParameters; }
    QList<Parameter*> showParameterList() const { return m_showParameters; }
    QList<Parameter*> snapshotParameterList() const { return m_snapshotParameters; }
    QList<Parameter*> showStringParameterList() const { return m_showStringParameters; }
    // The global and snapshot labels hold the channels' names: read only,
    // and writable with the key alone (a copy of the list each).
    QList<const Parameter*> globalStringParameterList() const;
    QList<const Parameter*> snapshotStringParameterList() const;
    QList<Parameter*> globalStringParameterList(const MixerStateKey&) const { return m_globalStringParameters; }
    QList<Parameter*> snapshotStringParameterList(const MixerStateKey&) const { return m_snapshotStringParameters; }
    QList<MeterParameter*> meterParameterList() const { return m_meterParameters; }

    int numberOfShowParameters() const { return m_showParameters.size(); }

    // The element at position id of the named list; null when id is
    // negative or not below the list's size.
    Parameter* globalParameterFromID(int id) const;
    Parameter* showParameterFromID(int id) const;
    Parameter* snapshotParameterFromID(int id) const;
    const Parameter* globalStringParameterFromID(int id) const;
    const Parameter* snapshotStringParameterFromID(int id) const;
    Parameter* globalStringParameterFromID(const MixerStateKey& key, int id) const;
    Parameter* snapshotStringParameterFromID(const MixerStateKey& key, int id) const;

    // Parameters of one numeric target (2 to 5) whose seven address keys each
    // lie in the given list; an empty list matches any value. Instances are
    // counted from 1, as the tables store them. Result in id order.
    QList<Parameter*> parametersFrom(Orv_target target, QList<OrvEnums::OrvChannel> kinds,
                                     QList<int> channelInstances,
                                     QList<OrvEnums::OrvEffect> sections,
                                     QList<int> sectionInstances,
                                     QList<OrvEnums::OrvQualifier> qualifiers,
                                     QList<int> qualifierInstances,
                                     QList<OrvEnums::OrvParameter> parameterKinds) const;
    QList<Parameter*> parametersFrom(Orv_target target, QList<OrvEnums::OrvChannel> kinds,
                                     QList<int> channelInstances) const;

    // Operations every model provides; the ids are the same in every model.
    Q_INVOKABLE virtual Parameter* temperature() = 0;
    Q_INVOKABLE virtual Parameter* lastSnapshot() = 0;
    Q_INVOKABLE virtual Parameter* snapshotDirty() = 0;
    Q_INVOKABLE virtual Parameter* rtaEnable() = 0;
    Q_INVOKABLE virtual Parameter* rtaInputChannel() = 0;
    // The four oscillator operations answer null on a model without one.
    Q_INVOKABLE virtual Parameter* functionGeneratorFader() = 0;
    Q_INVOKABLE virtual Parameter* functionGeneratorFrequency() = 0;
    Q_INVOKABLE virtual Parameter* functionGeneratorFunction() = 0;
    Q_INVOKABLE virtual Parameter* functionGeneratorEnable() = 0;
    Q_INVOKABLE virtual Parameter* soloLocation() = 0;
    Q_INVOKABLE virtual Parameter* lrDefeat() = 0;
    virtual int infoCrcId() = 0;         // info id of the whole show's checksum
    virtual int imageCrcId() = 0;        // info id of the show image's checksum
    virtual int imageCrcId(int n) = 0;   // info id of user image n, n from 1
    virtual int notesCrcId() = 0;        // info id of the notes checksum
    virtual Parameter* imageCrc() = 0;
    virtual Parameter* notesCrc() = 0;
    virtual int showNameId() = 0;        // label id of the show's name
    Q_INVOKABLE virtual Parameter* showName() = 0;

    // Fills the lists; the base has nothing to create.
    virtual void createParameters();

#define ORV_ACCESSOR1(Result, name, a) Q_INVOKABLE virtual Result* name(int a);
#define ORV_ACCESSOR2(Result, name, a, b) Q_INVOKABLE virtual Result* name(int a, int b);
#define ORV_NAME_ACCESSOR1(Result, name, a) \
    const Result* name(int a) { return name(ChannelNameKey(), a); } \
    virtual Result* name(const ChannelNameKey& key, int a);
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1

    // The accessor id called with its arguments (b only by two-argument
    // accessors): the accessors as data, for look-up tables. Meter accessors
    // answer their MeterParameter. The channels' names answer null here;
    // in the channel's form, which takes the key, every accessor answers,
    // the names writable.
    Parameter* parameterByAccessor(OrvParameterAccessors::Id id, int a, int b = 0);
    Parameter* channelParameterByAccessor(const ChannelNameKey& key, OrvParameterAccessors::Id id, int a, int b = 0);

signals:
    // Declared for listeners; the model itself never emits it.
    void parameterValueChanged();
    // Re-emitted for every edit made through QML on a non-meter parameter.
    void parameterValueChangedFromQml(Parameter* parameter);

protected:
    // Takes a new element (created with this model as parent) into a list:
    // program ownership towards QML, appended, its QML edits forwarded.
    void appendParameter(QList<Parameter*>& list, Parameter* parameter);
    void appendMeter(MeterParameter* meter);
    // Creates and builds the index; the last step of a model's constructor.
    void buildDictionaryTree();
    // Deletes every element, list by list, in the order snapshot, global,
    // show, info, snapshot-string, global-string, show-string, meter.
    void destroyParameters();

    QList<Parameter*> m_globalParameters;
    QList<Parameter*> m_infoParameters;
    QList<Parameter*> m_showParameters;
    QList<Parameter*> m_snapshotParameters;
    QList<Parameter*> m_globalStringParameters;
    QList<Parameter*> m_showStringParameters;
    QList<Parameter*> m_snapshotStringParameters;
    QList<MeterParameter*> m_meterParameters;
    OrvParameterDictionaryTree* m_dictionaryTree = nullptr;
};
