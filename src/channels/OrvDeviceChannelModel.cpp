/*
 * Creates and owns a mixer's Channel objects and builds from them the lists that the rest of the
 * program indexes. The factory stores the definition's counts and type lists, then createChannels
 * fills the channel, routing source and destination lists. Every channel comes from getChannel,
 * which keeps one object per type, instance and side in a cache, so a channel found in several
 * lists is the same pointer in each. The index lookups and some counts read the finished lists;
 * the per-type counts read the definition's instance map.
 */
#include "OrvDeviceChannelModel.h"
#include "LogCategories.h"

#include <QQmlEngine>
#include <QtDebug>

#include "OrvDevice.h"
#include "Parameter.h"

namespace {

// Routing source bases (OrvEnums::TOLVAN_routingsrc).
constexpr int kMicPre = OrvEnums::ROUTINGSRC_MIC_PRE;
constexpr int kIpadUsb = OrvEnums::ROUTINGSRC_IPAD_USB;
constexpr int kDante = OrvEnums::ROUTINGSRC_DANTE;
constexpr int kInputPostDsp = OrvEnums::ROUTINGSRC_INPUT_POSTDSP;
constexpr int kReturnPostDsp = OrvEnums::ROUTINGSRC_RETURN_POSTDSP;
constexpr int kFxSend = OrvEnums::ROUTINGSRC_FXSEND;
constexpr int kFxReturnPostDsp = OrvEnums::ROUTINGSRC_FXRETURN_POSTDSP;
constexpr int kMainPreFader = OrvEnums::ROUTINGSRC_MAIN_OUTPUT_PREFADER;
constexpr int kMain = OrvEnums::ROUTINGSRC_MAIN_OUTPUT;
constexpr int kMonitor = OrvEnums::ROUTINGSRC_MONITOR_OUTPUT;
constexpr int kSubgroup = OrvEnums::ROUTINGSRC_SUBGROUP_OUTPUT;
constexpr int kAux = OrvEnums::ROUTINGSRC_AUX_OUTPUT;
constexpr int kMatrix = OrvEnums::ROUTINGSRC_MATRIX_OUTPUT;
constexpr int kFnGenerator = OrvEnums::ROUTINGSRC_FN_GENERATOR;

// The local static makes the registration run once, however many models are built. The registered
// name lets Qt's meta-object system handle the list type where it is referred to by name, such as
// in queued calls.
void registerChannelTypeList()
{
    static const int id = qRegisterMetaType<ChannelTypeList>("ChannelTypeList");
    Q_UNUSED(id)
}

} // namespace

// Orders cache keys by type, then instance, then side. All three fields must take part: { 1, 0, 0
// } and { 1, 0, 1 } are two sides of one instance and need separate entries.
bool OrvDeviceChannelModel::ChannelKey::operator<(const ChannelKey &other) const
{
    if (type != other.type)
        return type < other.type;
    if (instance != other.instance)
        return instance < other.instance;
    return side < other.side;
}

// Reads the definition once into locals and leaves all checks to the overload below, so it returns
// null in the same cases.
OrvDeviceChannelModel *OrvDeviceChannelModel::channelModel(OrvDevice *device,
                                                           OrvDeviceDefinition &definition)
{
    const QMap<OrvEnums::OrvChannel, int> instanceMap = definition.channelInstanceMap();
    const ChannelTypeList channelTypes = definition.channelTypes();
    const ChannelTypeList inputTypes = definition.inputChannelTypes();
    const ChannelTypeList masterTypes = definition.masterChannelTypes();
    const ChannelTypeList matrixInputTypes = definition.matrixInputChannelTypes();
    const ChannelTypeList muteGroupInputTypes = definition.muteGroupAssignableInputTypes();
    const ChannelTypeList muteGroupOutputTypes = definition.muteGroupAssignableOutputTypes();
    return channelModel(device, instanceMap, channelTypes, inputTypes, masterTypes,
                        matrixInputTypes, muteGroupInputTypes, muteGroupOutputTypes);
}

// Builds a complete model, or logs a warning and returns null if the device or its parameter model
// is missing. The parameter model therefore has to be created first.
OrvDeviceChannelModel *OrvDeviceChannelModel::channelModel(OrvDevice *device,
                                                           const QMap<OrvEnums::OrvChannel, int> &instanceMap,
                                                           const ChannelTypeList &channelTypes,
                                                           const ChannelTypeList &inputTypes,
                                                           const ChannelTypeList &masterTypes,
                                                           const ChannelTypeList &matrixInputTypes,
                                                           const ChannelTypeList &muteGroupInputTypes,
                                                           const ChannelTypeList &muteGroupOutputTypes)
{
    if (!device) {
        qCWarning(lcCore, "Cannot instantiate a OrvDeviceChannelModel without a OrvDevice");
        return nullptr;
    }
    if (!device->parameterModel()) {
        qCWarning(lcCore, "A device must have a parameter model before creating a channel model.");
        return nullptr;
    }

    // The device becomes the QObject parent, so it deletes the model when it is destroyed itself.
    auto *model = new OrvDeviceChannelModel(device);
    model->m_instanceMap = instanceMap;
    model->m_device = device;
    model->m_channelTypes = channelTypes;
    model->m_inputChannelTypes = inputTypes;
    model->m_masterChannelTypes = masterTypes;
    model->m_matrixInputChannelTypes = matrixInputTypes;
    model->m_muteGroupInputTypes = muteGroupInputTypes;
    model->m_muteGroupOutputTypes = muteGroupOutputTypes;

    // Starts with every type and loses those that are inputs or masters. With types A, B and C,
    // inputs A and B and master B, this list ends as C, and B, being both, becomes hybrid.
    model->m_nonChannelTypes = channelTypes;
    for (OrvEnums::OrvChannel type : channelTypes) {
        const bool isInput = inputTypes.contains(type);
        const bool isMaster = masterTypes.contains(type);
        if (isInput || isMaster)
            model->m_nonChannelTypes.removeAll(type);
        if (isInput && isMaster)
            model->m_hybridChannelTypes.append(type);
    }

    // Must come last: it reads the counts and type lists set above, and the channels it creates
    // are given m_device.
    model->createChannels();
    return model;
}

OrvDeviceChannelModel::OrvDeviceChannelModel(QObject *parent)
    : QObject(parent)
{
    registerChannelTypeList();
}

// Deletes every channel the cache holds, so pointers handed out by this model end with it. The
// cache is emptied first and holds no dangling pointer while the deletions run.
OrvDeviceChannelModel::~OrvDeviceChannelModel()
{
    const QList<Channel *> channels = m_channelCache.values();
    m_channelCache.clear();
    qDeleteAll(channels);
}

// Returns the one Channel for this type, instance and side, creating it on first request. The
// instance is not compared with the definition's count, so a number outside it also creates and
// caches a channel. Since later calls return the same object, channels can be compared by pointer.
Channel *OrvDeviceChannelModel::getChannel(OrvEnums::OrvChannel type, int instance,
                                           Channel::ALWAYS_LINKED linkType)
{
    const ChannelKey key { int(type), instance, int(linkType) };
    auto it = m_channelCache.constFind(key);
    if (it != m_channelCache.constEnd())
        return it.value();

    auto *channel = new Channel(m_device, this, type, instance, linkType);
    // Without this, the QML engine could take ownership of a parentless object returned to a
    // script and collect it while the cache still points to it.
    QQmlEngine::setObjectOwnership(channel, QQmlEngine::CppOwnership);
    // The channel is cached only after its constructor returns, so a constructor that asked for
    // its own key would start a second one.
    m_channelCache.insert(key, channel);
    return channel;
}

Channel *OrvDeviceChannelModel::getChannel(OrvEnums::OrvChannel type, int instance)
{
    return getChannel(type, instance, Channel::ALWAYS_LINKED_NO);
}

// Converts a plain number to the enum without checking that it names a channel type.
Channel *OrvDeviceChannelModel::getChannel(int type, int instance)
{
    return getChannel(OrvEnums::OrvChannel(type), instance, Channel::ALWAYS_LINKED_NO);
}

// These shorthands count from 0 and use the ALWAYS_LINKED_NO side. Like getChannel, they create on
// demand and do not check the index against the count.
Channel *OrvDeviceChannelModel::mainout() { return getChannel(OrvEnums::ORVCHANNEL_MAINOUT, 0); }
Channel *OrvDeviceChannelModel::input(int i) { return getChannel(OrvEnums::ORVCHANNEL_INPUT, i); }
Channel *OrvDeviceChannelModel::ipadin(int i) { return getChannel(OrvEnums::ORVCHANNEL_IPADIN, i); }
Channel *OrvDeviceChannelModel::fxsend(int i) { return getChannel(OrvEnums::ORVCHANNEL_FXSEND, i); }
Channel *OrvDeviceChannelModel::fxreturn(int i) { return getChannel(OrvEnums::ORVCHANNEL_FXRETURN, i); }
Channel *OrvDeviceChannelModel::subgroup(int i) { return getChannel(OrvEnums::ORVCHANNEL_SUBGROUP, i); }
Channel *OrvDeviceChannelModel::aux(int i) { return getChannel(OrvEnums::ORVCHANNEL_AUX, i); }
Channel *OrvDeviceChannelModel::vca(int i) { return getChannel(OrvEnums::ORVCHANNEL_VCA, i); }
Channel *OrvDeviceChannelModel::matrix(int i) { return getChannel(OrvEnums::ORVCHANNEL_MATRIX, i); }
Channel *OrvDeviceChannelModel::muteGroup(int i) { return getChannel(OrvEnums::ORVCHANNEL_MUTEGROUP, i); }
Channel *OrvDeviceChannelModel::viewGroup(int i) { return getChannel(OrvEnums::ORVCHANNEL_VIEWGROUP, i); }

// Treats the auxes and effects sends as one run, auxes first. With 10 auxes, index 9 is aux 9 and
// index 10 is effects send 0. Callers keep the index from 0 up to below numberOfInputRoutingSends,
// as neither end is checked.
Channel *OrvDeviceChannelModel::inputRoutingSendMaster(int i)
{
    const int auxes = numberOfAuxes();
    return i < auxes ? aux(i) : fxsend(i - auxes);
}

// Gives the instances in ascending order; a type missing from the instance map has count 0 and
// gives an empty list.
QList<Channel *> OrvDeviceChannelModel::channelsFromType(OrvEnums::OrvChannel type)
{
    QList<Channel *> channels;
    const int count = numberOfChannelsForType(type);
    for (int i = 0; i < count; ++i)
        channels.append(getChannel(type, i, Channel::ALWAYS_LINKED_NO));
    return channels;
}

QList<Channel *> OrvDeviceChannelModel::channelListForTypes(ChannelTypeList types)
{
    return channelsForTypes(types);
}

// The order of the types, then of the instances, fixes the positions that the index lookups use,
// so reordering a type list in the definition renumbers its channels there. A type listed twice
// appears twice.
QList<Channel *> OrvDeviceChannelModel::channelsForTypes(const ChannelTypeList &types)
{
    QList<Channel *> channels;
    for (OrvEnums::OrvChannel type : types)
        channels.append(channelsFromType(type));
    return channels;
}

// Copies element by element because a QList of Channel pointers does not convert to one of QObject
// pointers.
QList<QObject *> OrvDeviceChannelModel::objectsForTypes(const ChannelTypeList &types)
{
    QList<QObject *> objects;
    for (Channel *channel : channelsForTypes(types))
        objects.append(channel);
    return objects;
}

// QList::value returns null for an index outside the list, negative ones included, which
// operator[] does not allow. The three lookups that follow rely on the same.
Channel *OrvDeviceChannelModel::inputChannelAtIndex(int i) const
{
    return m_inputChannels.value(i, nullptr);
}

Channel *OrvDeviceChannelModel::masterChannelAtIndex(int i) const
{
    return m_masterChannels.value(i, nullptr);
}

Channel *OrvDeviceChannelModel::muteGroupAssignableInputAtIndex(int i) const
{
    return m_muteGroupAssignableInputs.value(i, nullptr);
}

Channel *OrvDeviceChannelModel::muteGroupAssignableOutputAtIndex(int i) const
{
    return m_muteGroupAssignableOutputs.value(i, nullptr);
}

// Falls back to the main output when every master is limited, so the result may itself be limited
// but is not null.
Channel *OrvDeviceChannelModel::firstUnlimitedMasterChannel()
{
    for (Channel *channel : qAsConst(m_masterChannels)) {
        if (!channel->isAccessLimited())
            return channel;
    }
    return mainout();
}

// Goes through all channel types, not just the inputs, and skips channels without an A/B selector.
void OrvDeviceChannelModel::assignAllInputsTo(bool inputRoutingAOrB)
{
    for (Channel *channel : qAsConst(m_allChannels)) {
        if (Parameter *select = channel->inputRoutingABSelectParameter())
            select->setValue(inputRoutingAOrB, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
}

// Looks at inputs, then masters, and stops at the first solo found. The loop holds pointers to the
// lists to avoid copying them; a channel of a hybrid type is in both and may be read twice, which
// does not change the answer.
bool OrvDeviceChannelModel::getAnySoloEnabled()
{
    for (const QList<Channel *> *list : { &m_inputChannels, &m_masterChannels }) {
        for (Channel *channel : *list) {
            Parameter *solo = channel->soloParameter();
            if (solo && solo->getValue().toBool())
                return true;
        }
    }
    return false;
}

int OrvDeviceChannelModel::numberOfChannelsForType(OrvEnums::OrvChannel type) const
{
    return m_instanceMap.value(type, 0);
}

int OrvDeviceChannelModel::numberOfInputs() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_INPUT); }
// Returns are the channels of type ORVCHANNEL_IPADIN; createChannels uses the same count for the
// return sources.
int OrvDeviceChannelModel::numberOfReturns() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_IPADIN); }
int OrvDeviceChannelModel::numberOfFxReturns() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_FXRETURN); }
int OrvDeviceChannelModel::numberOfSubgroups() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_SUBGROUP); }
int OrvDeviceChannelModel::numberOfVcas() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_VCA); }
int OrvDeviceChannelModel::numberOfMuteGroups() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_MUTEGROUP); }
int OrvDeviceChannelModel::numberOfViewGroups() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_VIEWGROUP); }
int OrvDeviceChannelModel::numberOfAuxes() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_AUX); }
int OrvDeviceChannelModel::numberOfMatrixes() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_MATRIX); }
// The combined range that inputRoutingSendMaster accepts: 10 auxes and 4 effects sends give 14.
int OrvDeviceChannelModel::numberOfInputRoutingSends() const { return numberOfAuxes() + numberOfFxRoutingSends(); }
int OrvDeviceChannelModel::numberOfFxRoutingSends() const { return numberOfChannelsForType(OrvEnums::ORVCHANNEL_FXSEND); }
// This and the next three give the size of a built list, so they are 0 until createChannels has
// run.
int OrvDeviceChannelModel::numberOfInputChannels() const { return m_inputChannels.size(); }
int OrvDeviceChannelModel::numberOfMasterChannels() const { return m_masterChannels.size(); }
int OrvDeviceChannelModel::numberOfMuteGroupAssignableInputs() const { return m_muteGroupAssignableInputs.size(); }
int OrvDeviceChannelModel::numberOfMuteGroupAssignableOutputs() const { return m_muteGroupAssignableOutputs.size(); }

// Appends consecutive source numbers: base 100 with count 3 adds 100, 101 and 102, and count 0
// adds nothing. It relies on the sources of one kind being numbered without gaps.
void OrvDeviceChannelModel::appendRange(QList<int> &list, int base, int count) const
{
    for (int i = 0; i < count; ++i)
        list.append(base + i);
}

// Fills the lists from the stored type lists and counts. The lists are assigned or cleared before
// anything is appended, so a second run would replace their content, while the channels would come
// from the cache again.
void OrvDeviceChannelModel::createChannels()
{
    using E = OrvEnums;

    // 1. The channel lists; building them creates every channel of the definition.
    m_inputChannels = channelsForTypes(m_inputChannelTypes);
    m_masterChannels = channelsForTypes(m_masterChannelTypes);
    m_allChannels = channelsForTypes(m_channelTypes);
    m_muteGroupAssignableInputs = channelsForTypes(m_muteGroupInputTypes);

    // 2. Matrix inputs: an always-stereo channel feeds a matrix as its two sides.
    m_matrixInputChannels.clear();
    for (Channel *channel : channelsForTypes(m_matrixInputChannelTypes)) {
        // The list can thus be longer than the channel count: two always-linked channels and three
        // others give seven entries. A matrix source index is therefore not a channel index.
        if (channel->isAlwaysLinked()) {
            m_matrixInputChannels.append(channel->leftChannel());
            m_matrixInputChannels.append(channel->rightChannel());
        } else {
            m_matrixInputChannels.append(channel);
        }
    }

    // 3. Mute-group outputs, with the null channel right after the main output.
    m_muteGroupAssignableOutputs = channelsForTypes(m_muteGroupOutputTypes);
    Channel *nullChannel = getChannel(E::ORVCHANNEL_NULL, 0, Channel::ALWAYS_LINKED_NO);
    // If the main output is not in the list, indexOf gives -1 and the null channel is inserted at
    // position 0, in front of everything.
    const int mainIndex = m_muteGroupAssignableOutputs.indexOf(mainout());
    m_muteGroupAssignableOutputs.insert(mainIndex + 1, nullChannel);

    // 4. Routing sources.
    const int inputs = numberOfChannelsForType(E::ORVCHANNEL_INPUT);
    const int ipadUsb = numberOfChannelsForType(E::ORVCHANNEL_IPAD_USB);
    const int dante = numberOfChannelsForType(E::ORVCHANNEL_DANTE);
    const int returns = numberOfChannelsForType(E::ORVCHANNEL_IPADIN);
    // Each effects return supplies two sources, one per side, so 4 returns take 8 consecutive
    // numbers.
    const int fxReturnSides = 2 * numberOfChannelsForType(E::ORVCHANNEL_FXRETURN);
    const int subgroups = numberOfChannelsForType(E::ORVCHANNEL_SUBGROUP);
    const int auxes = numberOfChannelsForType(E::ORVCHANNEL_AUX);
    const int fxSends = numberOfChannelsForType(E::ORVCHANNEL_FXSEND);
    const int matrices = numberOfChannelsForType(E::ORVCHANNEL_MATRIX);
    const int headphones = numberOfChannelsForType(E::ORVCHANNEL_HEADPHONE);

    // The generator is placed first, and the ranges follow in the order they are appended.
    m_inputSources = { kFnGenerator };
    appendRange(m_inputSources, kMicPre, inputs);
    appendRange(m_inputSources, kIpadUsb, ipadUsb);
    appendRange(m_inputSources, kDante, dante);

    m_outputSources = { kFnGenerator };
    appendRange(m_outputSources, kMicPre, inputs);
    appendRange(m_outputSources, kInputPostDsp, inputs);
    appendRange(m_outputSources, kReturnPostDsp, returns);
    appendRange(m_outputSources, kFxReturnPostDsp, fxReturnSides);
    // The main output adds a pair of sources before the fader and a pair after it, each at a base
    // and the number after it, regardless of the instance map.
    m_outputSources << kMainPreFader << kMainPreFader + 1 << kMain << kMain + 1;
    appendRange(m_outputSources, kSubgroup, subgroups);
    appendRange(m_outputSources, kAux, auxes);
    appendRange(m_outputSources, kFxSend, fxSends);
    appendRange(m_outputSources, kMatrix, matrices);
    // The number of monitor sources follows the number of headphone channels.
    appendRange(m_outputSources, kMonitor, headphones);
    appendRange(m_outputSources, kIpadUsb, ipadUsb);
    appendRange(m_outputSources, kDante, dante);

    m_talkbackSources = { 1 };

    // The USB and Dante feeds of a matrix follow the input count.
    m_matrixSources = { kFnGenerator };
    appendRange(m_matrixSources, kMicPre, inputs);
    appendRange(m_matrixSources, kIpadUsb, inputs);
    appendRange(m_matrixSources, kDante, inputs);
    appendRange(m_matrixSources, kInputPostDsp, inputs);
    appendRange(m_matrixSources, kReturnPostDsp, returns);

    // Cleared rather than assigned because this list has no generator to start with. It also
    // leaves out the matrix, monitor, USB and Dante sources that the output list has.
    m_iPadSources.clear();
    appendRange(m_iPadSources, kMicPre, inputs);
    appendRange(m_iPadSources, kInputPostDsp, inputs);
    appendRange(m_iPadSources, kReturnPostDsp, returns);
    appendRange(m_iPadSources, kFxReturnPostDsp, fxReturnSides);
    m_iPadSources << kMainPreFader << kMainPreFader + 1 << kMain << kMain + 1;
    appendRange(m_iPadSources, kSubgroup, subgroups);
    appendRange(m_iPadSources, kAux, auxes);
    appendRange(m_iPadSources, kFxSend, fxSends);

    // 5. Routing destinations.
    m_inputADestinations = objectsForTypes({ E::ORVCHANNEL_INPUT, E::ORVCHANNEL_IPADIN, E::ORVCHANNEL_TALKBACK });
    // Same as the A list except for talkback, which is a destination only there.
    m_inputBDestinations = objectsForTypes({ E::ORVCHANNEL_INPUT, E::ORVCHANNEL_IPADIN });
    m_outputHardwareDestinations = objectsForTypes({ E::ORVCHANNEL_XLR, E::ORVCHANNEL_AES, E::ORVCHANNEL_HEADPHONE });
    m_outputUsbDestinations = objectsForTypes({ E::ORVCHANNEL_IPAD_USB });
    m_outputDanteDestinations = objectsForTypes({ E::ORVCHANNEL_DANTE });
    m_talkbackDestinations = objectsForTypes({ E::ORVCHANNEL_MAINOUT, E::ORVCHANNEL_SUBGROUP,
                                               E::ORVCHANNEL_AUX, E::ORVCHANNEL_MATRIX });
    m_iPadDestinations = objectsForTypes({ E::ORVCHANNEL_IPADIN });
}
