/*
 * Turns a model, a service record or a wired link's model text into a mixer object, first looking
 * up the model's row in the mixer model table and refusing it if the row does not allow that way
 * of building. The accepted paths end in initializeStandardDevice, which picks the parameter model
 * from the row's layout and attaches the rest; a light mixer skips that step until makeWhole runs
 * it. The first call of singleton also installs the link through which channels reach the
 * presenter and readout of their mixer.
 */
#include "OrvDeviceFactory.h"
#include "LogCategories.h"

#include <memory>
#include <QtDebug>

#include "ArdwickParameterModel.h"
#include "BonjourRecord.h"
#include "ChannelLinker.h"
#include "ChannelViewLink.h"
#include "Debugger.h"
#include "DeviceNames.h"
#include "DunmoreParameterModel.h"
#include "FxParameterModel.h"
#include "IpSettings.h"
#include "MixerModelTable.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"
#include "RtaManager.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "WifiSettings.h"

namespace {

// The three building operations support different sets of models.
enum class Operation { ForModel, FromRecord, FromWiredInfo };

// Returns a new definition owned by the caller, or null when the model has no row, the row has no
// definition, or the row's flag rules out the operation. ForModel needs only the definition, so a
// model that is neither discoverable nor wired can still be built offline.
std::unique_ptr<OrvDeviceDefinition> definitionFor(TolvanEnums::CORVANE_model model, Operation operation)
{
    const MixerModelRecord *row = findMixerModel(model);
    if (!row || !row->definition)
        return nullptr;
    if (operation == Operation::FromRecord && !row->discoverable)
        return nullptr;
    if (operation == Operation::FromWiredInfo && !row->wiredCapable)
        return nullptr;
    return row->definition();
}

// Chooses the parameter model by layout, not by model, so several models can share one class.
// Without a default label, a compiler can warn when a new layout is not handled here.
OrvDeviceParameterModel *createParameterModel(MixerLayout layout, QObject *parent)
{
    switch (layout) {
    case MixerLayout::Dunmore:
        return new DunmoreParameterModel(parent);
    case MixerLayout::OrvT16:
        return new OrvT16ParameterModel(parent);
    case MixerLayout::OrvT32:
        return new OrvT32ParameterModel(parent);
    // Ardwick and None leave the switch and share the fallback below, so the result is never null.
    case MixerLayout::Ardwick:
    case MixerLayout::None:
        break;
    }
    return new ArdwickParameterModel(parent);
}

void warnUnsupported()
{
    qCWarning(lcCore, "OrvDeviceFactory: Unsupported Device Model");
}

} // namespace

namespace {

// The views the factory attaches to a mixer answer what its channels ask of
// them.
class DeviceViewLink : public ChannelViewLink
{
public:
    // Null for a light mixer, which has no presenter yet; callers must expect that, as with the
    // two getters below.
    Channel *masterChannel(OrvDevice *device) const override
    {
        return device->presenter() ? device->presenter()->getMasterChannel() : nullptr;
    }
    ChannelLayout *channelLayout(OrvDevice *device) const override
    {
        return device->presenter() ? device->presenter()->getChannelLayout() : nullptr;
    }
    Parameter *lastChangedParameter(OrvDevice *device) const override
    {
        return device->readoutViewModel() ? device->readoutViewModel()->getLastChangedParameter() : nullptr;
    }
    // Without a readout view model the request is dropped, not kept for when makeWhole attaches
    // one.
    void showInReadout(OrvDevice *device, Parameter *parameter, bool force) override
    {
        if (device->readoutViewModel())
            device->readoutViewModel()->setCurrentParameter(parameter, force);
    }
};

} // namespace

OrvDeviceFactory *OrvDeviceFactory::singleton()
{
    // Function-local statics are built once, on the first call. The link is static too because its
    // address is handed to install and must stay valid after this call.
    static OrvDeviceFactory factory;
    static DeviceViewLink viewLink;
    // The comma expression gives install a value to initialise the flag with, which makes it run
    // once, however often singleton is called.
    static const bool installed = (ChannelViewLink::install(&viewLink), true);
    Q_UNUSED(installed)
    return &factory;
}

OrvDevice *OrvDeviceFactory::standardDeviceFromRecord(BonjourRecord *record)
{
    if (!record) {
        warnUnsupported();
        return nullptr;
    }
    // The record's name is first reduced to a model name, then looked up as a model;
    // standardDevice repeats this on the same record and so arrives at the same model.
    const TolvanEnums::CORVANE_model model = Corvane_name2model(name2modelName(record->name));
    std::unique_ptr<OrvDeviceDefinition> definition = definitionFor(model, Operation::FromRecord);
    if (!definition) {
        warnUnsupported();
        return nullptr;
    }
    return standardDevice(false, record, *definition);
}

OrvDevice *OrvDeviceFactory::lightDeviceFromRecord(BonjourRecord *record)
{
    if (!record) {
        warnUnsupported();
        return nullptr;
    }
    const TolvanEnums::CORVANE_model model = Corvane_name2model(name2modelName(record->name));
    // The definition is built only to learn whether the model is supported, and is dropped at
    // once. Using the same operation as standardDeviceFromRecord keeps both refusing the same
    // models, so a listed mixer can later be made whole.
    if (!definitionFor(model, Operation::FromRecord)) {
        warnUnsupported();
        return nullptr;
    }
    return new OrvDevice(false, record, this);
}

bool OrvDeviceFactory::makeWhole(OrvDevice *device)
{
    if (!device)
        return false;
    // Running the initialisation twice would build a second set of parts over the first, so a
    // whole device returns early and no signal is sent.
    if (device->isWhole())
        return true;
    // The model comes from the device itself, since the light constructor has already received the
    // record.
    std::unique_ptr<OrvDeviceDefinition> definition = definitionFor(device->model(), Operation::FromRecord);
    if (!definition) {
        warnUnsupported();
        return false;
    }
    // The parts must be attached before the signal goes out, because its listeners read the
    // properties again.
    initializeStandardDevice(device, device->model(), *definition);
    // The per-device properties were null until now.
    emit device->nullSignal();
    return true;
}

OrvDevice *OrvDeviceFactory::standardDeviceForModel(TolvanEnums::CORVANE_model model, QString name)
{
    std::unique_ptr<OrvDeviceDefinition> definition = definitionFor(model, Operation::ForModel);
    if (!definition) {
        warnUnsupported();
        return nullptr;
    }
    auto *device = new OrvDevice(this);
    initializeStandardDevice(device, model, *definition);
    // The name is set last, so the constructors run by initializeStandardDevice do not see it yet.
    device->m_name = name;
    return device;
}

OrvDevice *OrvDeviceFactory::standardDeviceFromWiredInfo(QString modelName, QString text)
{
    Debugger &log = *Debugger::singleton();
    log << QString::asprintf("MODEL NAME:  %s", qUtf8Printable(modelName));

    const TolvanEnums::CORVANE_model model = Corvane_name2model(modelName);
    BonjourRecord record(model, text);
    // An unknown model name is not caught earlier: it ends here as a model without a usable
    // definition. Past this check the model is known to have a row, which the mixerModel lookup
    // below relies on.
    std::unique_ptr<OrvDeviceDefinition> definition = definitionFor(model, Operation::FromWiredInfo);
    if (!definition) {
        log << QStringLiteral("UNSUPPORTED DEVICE MODEL!");
        warnUnsupported();
        return nullptr;
    }

    // The updater, without a data format of its own, is built as the mixer
    // it stands in for.
    const MixerModelRecord &row = mixerModel(model);
    // A row with majorXmlVersion 0 takes the name of its offlineModel instead. The choice affects
    // the log line only.
    const char *built = row.majorXmlVersion != 0 ? row.name : mixerModel(row.offlineModel).name;
    log << QStringLiteral("DISPENSING WIRED %1...").arg(QLatin1String(built));
    return standardDevice(true, &record, *definition);
}

// Each call builds another device; none is cached.
OrvDevice *OrvDeviceFactory::defaultDevice()
{
    return standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Offline Hollins"));
}

OrvDevice *OrvDeviceFactory::standardDevice(bool wired, BonjourRecord *record, OrvDeviceDefinition &definition)
{
    // A null record is looked up as an empty name. The definition is taken as given, so the caller
    // must have obtained it for the same model.
    const TolvanEnums::CORVANE_model model =
        Corvane_name2model(name2modelName(record ? record->name : QString()));
    auto *device = new OrvDevice(wired, record, this);
    initializeStandardDevice(device, model, definition);
    return device;
}

// Must run once per device: it has no guard of its own, and makeWhole checks isWhole before
// calling it.
void OrvDeviceFactory::initializeStandardDevice(OrvDevice *device, TolvanEnums::CORVANE_model model,
                                                OrvDeviceDefinition &definition)
{
    if (!device)
        return;

    // The mixer object names its parts' types in its properties without
    // knowing them; registered here, where they are known, its properties
    // read back typed everywhere, with or without the QML registration.
    static const bool registered = [] {
        // The strings must match the type names as the properties spell them, or the lookup by
        // name would not find the type.
        qRegisterMetaType<FxParameterModel *>("FxParameterModel*");
        qRegisterMetaType<OrvDevicePresenter *>("OrvDevicePresenter*");
        qRegisterMetaType<OrvDeviceReadoutViewModel *>("OrvDeviceReadoutViewModel*");
        qRegisterMetaType<OrvDeviceChannelModel *>("OrvDeviceChannelModel*");
        qRegisterMetaType<IpSettings *>("IpSettings*");
        qRegisterMetaType<WifiSettings *>("WifiSettings*");
        qRegisterMetaType<ChannelLinker *>("ChannelLinker*");
        qRegisterMetaType<RtaManager *>("RtaManager*");
        return true;
    }();
    Q_UNUSED(registered)

    // Every later constructor reads the model and the objects attached before it.
    device->m_model = model;
    // The parameter model comes first after the model, as the channel model and the parts after it
    // receive the device and may read its parameters.
    device->takeParameterModel(createParameterModel(mixerModel(model).layout, device));
    device->m_channelModel = OrvDeviceChannelModel::channelModel(device, definition);
    device->m_fxParameterModel = new FxParameterModel(device);
    device->m_channelLinker = new ChannelLinker(device);
    device->m_readoutViewModel = new OrvDeviceReadoutViewModel(device);
    device->m_presenter = new OrvDevicePresenter(device);
    device->m_ipSettings = new IpSettings(device);
    device->m_rtaManager = new RtaManager(device);
    // Models without Wi-Fi get no settings object, so the list at the end can contain null
    // entries.
    if (definition.hasWifi())
        device->m_wifiSettings = new WifiSettings(device);
    if (mixerModel(model).hasRecorderInterfaces()) {
        device->m_multitrackInterface = new TidewellMultitrackInterface(device);
        device->m_musicInterface = new TidewellMusicInterface(device);
    }
    // Released in the mixer object's field order.
    for (QObject *object : std::initializer_list<QObject *> {
             device->m_fxParameterModel, device->m_presenter, device->m_readoutViewModel,
             device->m_channelModel, device->m_ipSettings, device->m_wifiSettings, device->m_channelLinker,
             device->m_rtaManager, device->m_musicInterface, device->m_multitrackInterface })
        device->adopt(object);
}
