/*
 * Gives the QML documents their C++ side in two steps, both needed before the main document is
 * loaded. registerTypes() fills the type system with one module per class, mostly classes a
 * document may name but not create. setContextProperties() then puts live objects and a few plain
 * values into the engine's root context, where documents find them by bare name, and ends by
 * adding the image provider. The names are strings, so a misspelt one shows only when a document
 * uses it, not when the program is built.
 */
#include "QmlRegistration.h"

#include "AccessLimit.h"
#include "AccessLimitListModel.h"
#include "AccessLimits.h"
#include "Agglomeration.h"
#include "Channel.h"
#include "ChannelAccess.h"
#include "ChannelClipboard.h"
#include "ChannelLayout.h"
#include "ChannelLinker.h"
#include "ChannelPresenter.h"
#include "ChannelStripModel.h"
#include "ColorScheme.h"
#include "ConnectivityManager.h"
#include "ControllerViewPresenter.h"
#include "Debugger.h"
#include "Device.h"
#include "DynamicsCurve.h"
#include "EqualizerWidget.h"
#include "ParameterControl.h"
#include "PatchingTable.h"
#include "FxPageModel.h"
#include "FxParameterModel.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ImportExportPresenter.h"
#include "IpSettings.h"
#include "Knob.h"
#include "LocalDiskAudioInterface.h"
#include "ManifestParser.h"
#include "MeterParameter.h"
#include "MeterPresenter.h"
#include "MeterPresenterManager.h"
#include "MixClipboard.h"
#include "MixerManager.h"
#include "NetworkInfo.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceColors.h"
#include "OrvDeviceIcons.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "OrvEnums.h"
#include "OrvTypes.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "PhotoViewController.h"
#include "Preset.h"
#include "PresetClipboard.h"
#include "PresetDatabase.h"
#include "PresetListModel.h"
#include "ProgressBarController.h"
#include "QuickAssignTileModel.h"
#include "RecordingEnums.h"
#include "RootPresenter.h"
#include "RtaManager.h"
#include "ScaleFactor.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowListModel.h"
#include "ShowUserImage.h"
#include "SizeClasses.h"
#include "SkerryDevice.h"
#include "SkerryDeviceInfo.h"
#include "Snapshot.h"
#include "SnapshotListModel.h"
#include "SongListModel.h"
#include "SpeakerManager.h"
#include "StripMeter.h"
#include "TSAPP.h"
#include "Taper.h"
#include "TintedImageProvider.h"
#include "TaperDistributor.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "TolvanEnums.h"
#include "TolvanUtils.h"
#include "UserImageList.h"
#include "WifiSettings.h"
#include "ZavuduzezuStarter.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSysInfo>
#include <QtQml>

namespace {

// A module of its own per class; a document that tries to create one is
// refused with the class name.
template <typename T>
void registerUncreatable(const char* name)
{
    // The one string serves as import URI, type name and refusal text, so a document writes
    // "import Channel 1.0" to name Channel. The template cannot derive the string from T: a name
    // that differs from the class still compiles and appears in QML as given.
    qmlRegisterUncreatableType<T>(name, 1, 0, name, QString::fromLatin1(name));
}

} // namespace

void registerTypes()
{
    registerOrvMetaTypes();

    // Objects of these classes have to be made in C++ and handed to QML. The registration lets a
    // document name the class, for instance to read its enum values, while writing "AccessLimit
    // {}" is an error.
    registerUncreatable<AccessLimit>("AccessLimit");
    registerUncreatable<AccessLimits>("AccessLimits");
    registerUncreatable<Agglomeration>("Agglomeration");
    registerUncreatable<TidewellMultitrackInterface>("TidewellMultitrackInterface");
    registerUncreatable<TidewellMusicInterface>("TidewellMusicInterface");
    registerUncreatable<Channel>("Channel");
    registerUncreatable<ChannelLayout>("ChannelLayout");
    registerUncreatable<ChannelLinker>("ChannelLinker");
    registerUncreatable<ChannelPresenter>("ChannelPresenter");
    registerUncreatable<ControllerViewPresenter>("ControllerViewPresenter");
    registerUncreatable<Device>("Device");
    registerUncreatable<OrvDevice>("OrvDevice");
    registerUncreatable<OrvDeviceChannelModel>("OrvDeviceChannelModel");
    registerUncreatable<OrvDeviceInfo>("OrvDeviceInfo");
    registerUncreatable<OrvDeviceParameterModel>("OrvDeviceParameterModel");
    registerUncreatable<OrvDevicePresenter>("OrvDevicePresenter");
    registerUncreatable<OrvDeviceReadoutViewModel>("OrvDeviceReadoutViewModel");
    registerUncreatable<OrvEnums>("OrvEnums");
    registerUncreatable<FxParameterModel>("FxParameterModel");
    registerUncreatable<ImportExportPresenter>("ImportExportPresenter");
    registerUncreatable<IpSettings>("IpSettings");
    registerUncreatable<Knob>("Knob");
    registerUncreatable<TolvanUtils>("TolvanUtils");
    registerUncreatable<TolvanEnums>("TolvanEnums");
    registerUncreatable<ZavuduzezuStarter>("ZavuduzezuStarter");
    registerUncreatable<MeterParameter>("MeterParameter");
    registerUncreatable<MeterPresenter>("MeterPresenter");
    registerUncreatable<MeterPresenterManager>("MeterPresenterManager");
    // PatchingGrid::destinationParameter() returns a Parameter* to QML. The engine can pass on a
    // returned pointer only when it knows the type, and registering the class registers that
    // pointer type too.
    registerUncreatable<Parameter>("Parameter");
    registerUncreatable<ParameterFormatter>("ParameterFormatter");
    registerUncreatable<Preset>("Preset");
    registerUncreatable<ProgressBarController>("ProgressBarController");
    registerUncreatable<RecordingEnums>("RecordingEnums");
    registerUncreatable<RootPresenter>("RootPresenter");
    registerUncreatable<SkerryDevice>("SkerryDevice");
    registerUncreatable<RtaManager>("RtaManager");
    registerUncreatable<Show>("Show");
    registerUncreatable<ShowUserImage>("ShowUserImage");
    registerUncreatable<SizeClasses>("SizeClasses");
    registerUncreatable<Snapshot>("Snapshot");
    registerUncreatable<Taper>("Taper");
    registerUncreatable<UserImageList>("UserImageList");
    registerUncreatable<WifiSettings>("WifiSettings");

    // Unlike the helper above, qmlRegisterType lets a document create the class itself. The engine
    // constructs it without arguments, so the class needs a constructor that can be called that
    // way, as PatchingGrid has with its null default parent.
    qmlRegisterType<EqualizerWidget>("EqualizerWidget", 1, 0, "EqualizerWidget");
    // The one binding of every fader, slider and knob to its parameter.
    qmlRegisterType<ParameterControl>("ParameterControl", 1, 0, "ParameterControl");
    // The patch panel's sources, destinations and their parameters, by type.
    qmlRegisterType<PatchingGrid>("PatchingGrid", 1, 0, "PatchingGrid");
    // The mixer view's row of strips, following the layout row by row, and
    // the strip meters drawn on the scene graph.
    qmlRegisterType<ChannelStripModel>("ChannelStripModel", 1, 0, "ChannelStripModel");
    qmlRegisterType<StripMeter>("StripMeter", 1, 0, "StripMeter");
    // The effects view's rows of one FX return, a page at a time.
    qmlRegisterType<FxPageModel>("FxPageModel", 1, 0, "FxPageModel");
    // The limits the access limits view offers for a mixer, and the tiles of
    // one page of the quick-assign panel.
    qmlRegisterType<AccessLimitListModel>("AccessLimitListModel", 1, 0, "AccessLimitListModel");
    qmlRegisterType<QuickAssignTileModel>("QuickAssignTileModel", 1, 0, "QuickAssignTileModel");
    // The transfer curve of the gate and compressor graphs.
    qmlRegisterType<DynamicsCurve>("DynamicsCurve", 1, 0, "DynamicsCurve");
    // The list models of the show and preset views, handed out by the
    // libraries and shows.
    registerUncreatable<ShowListModel>("ShowListModel");
    registerUncreatable<SnapshotListModel>("SnapshotListModel");
    registerUncreatable<PresetListModel>("PresetListModel");
    // Registered under the exact text by which a signal or method signature names the type, so
    // that a model passed as a pointer to this base class can be looked up by that name at run
    // time.
    qRegisterMetaType<QAbstractItemModel*>("QAbstractItemModel*");
    // The libraries' slots take a preset type; QML passes a number.
    qRegisterMetaType<Preset::PresetType>("Preset::PresetType");
    // The rows of a player's song list on the recording page.
    qmlRegisterType<SongListModel>("SongListModel", 1, 0, "SongListModel");

    // A value type, not an object: it gets no module, so a document cannot import it and meets it
    // only as a value from C++. The meta type system copies such values, so the class has to stay
    // copyable.
    qRegisterMetaType<NetworkInfo>("NetworkInfo");
}

// Has to run once per process: each call makes new clipboards and other plain objects, so a second
// engine set up this way would not share their state with the first. It also belongs before
// loading, because a document loaded earlier would have met undefined names.
void setContextProperties(QQmlApplicationEngine& engine, QGuiApplication& application)
{
    QQmlContext* context = engine.rootContext();
    // Takes a QObject pointer so that each argument goes to the object overload of
    // setContextProperty(), which binds the name to the live object and takes no ownership. Plain
    // values further down call the QVariant overload directly.
    const auto publish = [context](const char* name, QObject* object) {
        context->setContextProperty(QString::fromLatin1(name), object);
    };

    publish("_accessLimits", AccessLimits::singleton());
    publish("_audioInterface", LocalDiskAudioInterface::singleton());
    publish("_connectivityManager", ConnectivityManager::get_instance());
    publish("_debug", Debugger::singleton());
    publish("_orvColors", OrvDeviceColors::singleton());
    publish("_orvdeviceinfo", OrvDeviceInfo::singleton());
    publish("_genericDialogController", GenericDialogController::singleton());
    publish("_globalSettings", GlobalSettings::singleton());
    publish("_icons", OrvDeviceIcons::singleton());
    publish("_importExportPresenter", ImportExportPresenter::singleton());
    publish("_tolvanUtils", TolvanUtils::singleton());
    publish("_manifestParser", ManifestParser::singleton());
    publish("_meterpresentermanager", MeterPresenterManager::singleton());
    publish("_mixers", MixerManager::singleton());
    publish("_presetClipboard", PresetClipboard::singleton());
    publish("_progressBarController", ProgressBarController::singleton());
    publish("_skerrydeviceinfo", SkerryDeviceInfo::singleton());
    publish("_showDatabase", ShowDatabase::singleton());
    publish("_speakers", SpeakerManager::singleton());
    publish("_tapers", TaperDistributor::singleton());
    publish("_factoryPresetDatabase", PresetDatabase::factoryPresetDatabase());
    publish("_userPresetDatabase", PresetDatabase::userPresetDatabase());
    // Made once here and kept for the process; QML never owns them.
    publish("_channelAccess", new ChannelAccess);
    publish("_channelClipboard", new ChannelClipboard);
    // Taken from singleton(), unlike its neighbours: C++ code that calls singleton() and the
    // documents then work on one object, where a new one made here would hold state of its own.
    publish("_channelPresenter", ChannelPresenter::singleton());
    publish("_colorScheme", new ColorScheme);
    publish("_zavuduzezu", new ZavuduzezuStarter);
    publish("_parameterFormatter", new ParameterFormatter);
    publish("_photoViewController", new PhotoViewController);
    publish("_mixClipboard", new MixClipboard);
    publish("_rootPresenter", RootPresenter::singleton());
    publish("_sizeClasses", new SizeClasses);

    context->setContextProperty(QStringLiteral("_isEmbedded"), QSysInfo::productType() == QLatin1String("b2qt"));

    // The position matters when a name is set twice, because the later value wins: this call can
    // replace names published above, while the lines below replace names it has set.
    TSAPP::setMoreContextProperties(engine, application);

    // A null object still defines the name, so a document that tests it gets a false condition; an
    // undefined name would raise a ReferenceError. The integer 1 given to the two names further
    // down counts as true.
    publish("_betaDesktopMode", nullptr);
    publish("_betaManualScaling", nullptr);
    context->setContextProperty(QStringLiteral("_betaRecording"), 1);
    context->setContextProperty(QStringLiteral("_betaScaling"), 1);
    // QStringLiteral needs a string literal, so the build has to define this macro and the next
    // with the quotes included. The build number therefore reaches QML as text.
    context->setContextProperty(QStringLiteral("_buildNumber"), QStringLiteral(TESSARA_BUILD_NUMBER));
    context->setContextProperty(QStringLiteral("_versionString"), QStringLiteral(TESSARA_VERSION));
    context->setContextProperty(QStringLiteral("_pointX"), 1.0);
    context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    // The scale the window's scene is drawn at on top of Qt's (below 1 on
    // small screens, see ScaleFactor): main.qml sizes the window by it.
    context->setContextProperty(QStringLiteral("_sceneScale"), ScaleFactor::sceneScale());

    addImageProviders(engine);
}

// Makes a new provider on each call because an engine deletes the ones added to it; one object
// given to two engines would be deleted twice.
void addImageProviders(QQmlEngine& engine)
{
    // The engine owns it.
    engine.addImageProvider(QString::fromLatin1(TintedImageProvider::name), new TintedImageProvider);
}
