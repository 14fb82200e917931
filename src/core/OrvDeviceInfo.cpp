#include "OrvDeviceInfo.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QStringList>
#include <QThread>

#include <memory>

#include "ArdwickDefinition.h"
#include "BexleyDefinition.h"
#include "CalderDefinition.h"
#include "DeviceNames.h"
#include "Orv2Brindle16Definition.h"
#include "Orv2Brindle32Definition.h"
#include "OrvBrindle16Definition.h"
#include "OrvBrindle32Definition.h"

namespace {

constexpr int kFirstModel = 1;
constexpr int kLastModel = 12;
constexpr int kModelCount = kLastModel - kFirstModel + 1;

// Rows of the per-model integer table.
enum ModelFact {
    SHOW_PARAMETERS,
    METERS,
    MAIN_APP,
    BOOT_APP,
    FIRST_MINI,
    LAST_MINI,
    FIRST_MAIN,
    LAST_MAIN,
    OS_COMPONENT,
    APP_COMPONENT,
    INTERFACE_COMPONENT,
    DSP_COMPONENT,
    RECORD_COMPONENT,
    TOTAL_COMPONENTS,
    MODEL_FACT_COUNT
};

// Columns are the models 1 to 12. Models 3, 4, 6 and 7 have no tables of
// their own here: the updater (3) knows only its firmware ids.
constexpr int kModelFacts[MODEL_FACT_COUNT][kModelCount] = {
    //            1    2   3   4    5   6   7    8    9   10   11   12
    /* show */ { 39,  39,  0,  0,  79,  0,  0,  79,  47,  65,  47,  65 },
    /* meter */{ 208, 208, 0,  0, 398,  0,  0, 398, 222, 342, 222, 342 },
    /* main */ { 2,   2,   2, -1,   2, -1, -1,   2,   2,   2,   2,   2 },
    /* boot */ { 1,   1,   1, -1,   1, -1, -1,   1,   1,   1,   1,   1 },
    /* mini< */{ 1,   1,   1, -1,   1, -1, -1,   1,   1,   1,   1,   1 },
    /* mini> */{ 3,   3,   3, -1,   2, -1, -1,   3,   2,   2,   2,   2 },
    /* main< */{ 4,   4,   4, -1,   3, -1, -1,   8,   3,   3,   3,   3 },
    /* main> */{ 7,   7,   7, -1,  12, -1, -1,  18,   7,   7,   6,   6 },
    /* os */   { 4,   4,   4, -1,   3, -1, -1,   8,   3,   3,   3,   3 },
    /* app */  { 5,   5,  -1, -1,   4, -1, -1,   9,   4,   4,   4,   4 },
    /* intf */ { 6,   6,  -1, -1,   0, -1, -1,  11,   7,   7,   0,   0 },
    /* dsp */  { 7,   7,  -1, -1,   5, -1, -1,  10,   5,   5,   5,   5 },
    /* rec */  { 0,   0,  -1, -1,   9, -1, -1,  -1,   6,   6,   6,   6 },
    /* total */{ 7,   7,   7, -1,  12, -1, -1,  18,   7,   7,   6,   6 },
};

bool isCatalogueModel(int model)
{
    return model >= kFirstModel && model <= kLastModel;
}

int modelFact(ModelFact fact, int model)
{
    if (!isCatalogueModel(model))
        return (fact == SHOW_PARAMETERS || fact == METERS) ? 0 : -1;
    return kModelFacts[fact][model - kFirstModel];
}

// Components found on a single model only: (Calder, Jessop); -1 is none.
struct SingleModelComponent {
    int calder;
    int jessop;
};

int singleModelComponent(SingleModelComponent ids, int model)
{
    if (model == TolvanEnums::CORVANE_MODEL_CALDER)
        return ids.calder;
    if (model == TolvanEnums::CORVANE_MODEL_JESSOP)
        return ids.jessop;
    return -1;
}

// Component names by id, per firmware family; null where the family has no
// component of that id.
const char* const kArdwickComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Cypress Sapling", "Main uClinux", "BlackApp", "Cypress", "SHARC",
};
const char* const kCalderComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC", "FPGA", "Dante OS",
    "Dante app", "Record", "Dante capabilities", "Dante build", "Dante status",
};
const char* const kJessopComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Mini MFi", nullptr, nullptr, nullptr, nullptr,
    "Main uClinux", "OrangeApp", "SHARC", "MFi", "Vantor", "GPU", "FPI",
    "Dante app", "Dante capabilities", "Image", "Dante build",
};
const char* const kOrvTComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC", "XMOS", "Wi-Fi",
};
const char* const kOrvTSEComponents[] = {
    nullptr, "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC", "XMOS",
};

struct ComponentNames {
    const char* const* names;
    int count;
};

template <int N>
constexpr ComponentNames namesOf(const char* const (&names)[N])
{
    return { names, N };
}

ComponentNames componentNamesForModel(int model)
{
    switch (model) {
    case TolvanEnums::CORVANE_MODEL_ARDWICK:
    case TolvanEnums::CORVANE_MODEL_BEXLEY:
        return namesOf(kArdwickComponents);
    case TolvanEnums::CORVANE_MODEL_CALDER:
        return namesOf(kCalderComponents);
    case TolvanEnums::CORVANE_MODEL_JESSOP:
        return namesOf(kJessopComponents);
    case TolvanEnums::CORVANE_MODEL_ELSTOW:
    case TolvanEnums::CORVANE_MODEL_FENWICK:
        return namesOf(kOrvTComponents);
    case TolvanEnums::CORVANE_MODEL_GARROW:
    case TolvanEnums::CORVANE_MODEL_HOLLINS:
        return namesOf(kOrvTSEComponents);
    default:
        return { nullptr, 0 };
    }
}

// The definition whose tables a model's data-format version comes from.
// Model 3 (the updater) deliberately has none here, so its version is 0.
std::unique_ptr<OrvDeviceDefinition> definitionForModel(int model)
{
    switch (model) {
    case TolvanEnums::CORVANE_MODEL_ARDWICK:
        return std::make_unique<ArdwickDefinition>();
    case TolvanEnums::CORVANE_MODEL_BEXLEY:
        return std::make_unique<BexleyDefinition>();
    case TolvanEnums::CORVANE_MODEL_CALDER:
    case TolvanEnums::CORVANE_MODEL_JESSOP:
        return std::make_unique<CalderDefinition>();
    case TolvanEnums::CORVANE_MODEL_ELSTOW:
        return std::make_unique<OrvBrindle16Definition>();
    case TolvanEnums::CORVANE_MODEL_FENWICK:
        return std::make_unique<OrvBrindle32Definition>();
    case TolvanEnums::CORVANE_MODEL_GARROW:
        return std::make_unique<Orv2Brindle16Definition>();
    case TolvanEnums::CORVANE_MODEL_HOLLINS:
        return std::make_unique<Orv2Brindle32Definition>();
    default:
        return nullptr;
    }
}

QString pictureStem(int model)
{
    switch (model) {
    case TolvanEnums::CORVANE_MODEL_ARDWICK:
    case TolvanEnums::CORVANE_MODEL_ARDWICK_BEXLEY:
        return QStringLiteral("Ardwick_fulldock");
    case TolvanEnums::CORVANE_MODEL_BEXLEY:
        return QStringLiteral("Bexley_fulldock");
    case TolvanEnums::CORVANE_MODEL_CALDER:
        return QStringLiteral("Calder");
    case TolvanEnums::CORVANE_MODEL_JESSOP:
        return QStringLiteral("Jessop");
    case TolvanEnums::CORVANE_MODEL_ELSTOW:
        return QStringLiteral("Elstow");
    case TolvanEnums::CORVANE_MODEL_FENWICK:
        return QStringLiteral("Fenwick");
    case TolvanEnums::CORVANE_MODEL_GARROW:
        return QStringLiteral("Garrow");
    case TolvanEnums::CORVANE_MODEL_HOLLINS:
        return QStringLiteral("Hollins");
    default:
        return QString();
    }
}

QString pictureUrl(int model, const char* size, const char* tint)
{
    const QString stem = pictureStem(model);
    if (stem.isEmpty())
        return QString();
    return QStringLiteral("qrc:/images/product_image_icons/dev_icn_%1_%2_%3.jpg")
        .arg(stem, QLatin1String(size), QLatin1String(tint));
}

// Short names of the address kinds, indexed by kind + 1 (kind -1 first).
const char* const kChannelNames[] = {
    "Invalid", "Null", "Input", "Return", "FXSend", "FXReturn", "Subgroup", "Aux", "VCA", "Matrix",
    "Solo", "Talkback", "Monitor", "Slot", "OrvcsRouting", "Transport", "MainOut", "Routing", "FX",
    "Flex", "MuteGroup", "ViewGroup", "RecordBus", "XLR", "Headphone", "AES", "USB", "Dante", "Fence",
};
static_assert(sizeof(kChannelNames) / sizeof(*kChannelNames) == OrvEnums::ORVCHANNEL_FENCE + 2,
              "one channel name per kind");

const char* const kEffectNames[] = {
    "Invalid", "Null", "MainLR", "Aux", "Subgroup", "Matrix", "Delay", "MuteGroup", "FunctionGenerator",
    "RTA", "UserBank", "OldUserBank", "OlderUserBank", "Recall", "FX", "VCA", "InputDSP", "OutputDSP",
    "InputRouting", "OutputRouting", "MicPreamp", "Oscillator", "Mute", "Solo", "Pan", "ChannelEdit",
    "Show", "ViewGroup", "Assign", "Masters", "Devices", "Settings", "IOPatchbay", "Transport",
    "UserButton", "UserEncoder", "Lock", "StickyMix", "StickyChannel", "Slot", "Preamp", "HPF", "Gate",
    "Compressor", "ParametricEQ", "AuxSend", "FXSend", "Generic", "GraphicEQ", "LPF", "MatrixL",
    "MatrixR", "Fence",
};
static_assert(sizeof(kEffectNames) / sizeof(*kEffectNames) == OrvEnums::ORVEFFECT_FENCE + 2,
              "one section name per kind");

const char* const kQualifierNames[] = {
    "Invalid", "Null", "Band", "High", "HighMid", "LowMid", "Low", "Param", "Fence",
};
static_assert(sizeof(kQualifierNames) / sizeof(*kQualifierNames) == OrvEnums::ORVQUALIFIER_FENCE + 2,
              "one qualifier name per kind");

const char* const kParameterNames[] = {
    "Invalid", "Null",
    // 1
    "SoloMode", "SoloLocation", "SoloInPlace", "Solo", "FunctionAssign", "Fader", "Routing", "Enable",
    "Assign", "TalkbackMode", "TalkbackLatched", "LRDefeat", "Distance", "InputMeterSource",
    "MuteMultiswitch", "Function", "Frequency", "Input", "Temperature", "LastSnapshot", "SnapshotDirty",
    "PullOnConnect", "Name",
    // 24
    "FollowSelectedUserBank", "MultiView", "OldMultiView", "OlderMultiView", "ViewAll", "OldViewAll",
    "OlderViewAll", "ViewAuto", "OldViewAuto", "OlderViewAuto", "OrvcsName", "OrvcsIPAddress",
    "PrimaryDocked", "SecondaryDocked", "TertiaryDocked", "FollowSelectedChannel", "SelectedChannel",
    "OldSelectedChannel", "OlderSelectedChannel", "FollowChannelView", "ChannelView", "OldChannelView",
    "OlderChannelView", "FollowMixSelect", "MixSelect", "OldMixSelect", "OlderMixSelect",
    "FollowSelectedMasters", "MastersOn", "OldMastersOn", "OlderMastersOn",
    // 55
    "SystemLanguage", "SystemCharset", "ButtonBrightness", "MeterBrightness", "ScreenBrightness",
    "XLRBrightness", "FollowSoloIn", "FollowFaderIn", "FollowSoloOut", "FollowFaderOut", "PeakHold",
    "ClipHold", "StickInLeft", "StickOutLeft", "ShowSticky", "ShowStickyMix", "StickyOn",
    "AutoSpillLocked", "FootswitchParameter", "StereoRouteToDante", "NextSnapshot", "AutoReturn",
    "HideChannelNames", "TheatreMode", "Confirmation", "AccessLimit", "Safe",
    // 82
    "SimpleTransportStatus", "MultitrackChannels", "MultitrackBits", "MultitrackRecordSong",
    "MultitrackLoop", "MultitrackPlayNext", "MultitrackPlaySong", "MusicTrack", "MusicLoop",
    "MusicPlayNext", "MusicShuffle",
    // 93
    "CRC", "NameCRC", "ImageCRC", "Images", "ImagesCRC", "SnapCRC", "Snaps", "NamesCRC", "SnapsCRC",
    "ShowCRC", "NotesCRC",
    // 104
    "UserButton1", "UserButton2", "UserButton3", "UserButton4", "UserButton5", "UserButton6",
    "UserButton7", "UserButton8", "RoutingA", "RoutingB", "RoutingASelect", "Sticky", "UserEncoder",
    // 117
    "Gain", "Phantom", "Trim", "Thumb", "Color", "Invert", "Slope", "Model", "Threshold", "Attack",
    "Release", "Range", "Hold", "Ratio", "Knee", "Type", "Q", "Mute", "Pan", "LRAssign", "StereoLink",
    "StickyMix", "Source", "UseLRMute", "TypeID", "Value", "Balance", "Delay", "Response", "UseLRPan",
    "Fence",
};
static_assert(sizeof(kParameterNames) / sizeof(*kParameterNames) == OrvEnums::ORVPARAMETER_FENCE + 2,
              "one parameter name per kind");

template <int N>
QString kindName(const char* const (&names)[N], int kind)
{
    const int index = kind + 1;
    if (index < 0 || index >= N)
        return QStringLiteral("Unknown");
    return QLatin1String(names[index]);
}

} // namespace

OrvDeviceInfo::OrvDeviceInfo()
    : QObject(nullptr)
{
}

OrvDeviceInfo* OrvDeviceInfo::singleton()
{
    static OrvDeviceInfo* const instance = [] {
        // QML calls the slots with model and kind enums as plain numbers;
        // that works only once those enum types are known by name.
        registerOrvMetaTypes();
        static OrvDeviceInfo info;
        // Whichever thread asks first, the object belongs with the GUI objects
        // that QML sees; it has no timers or signals, so nothing runs there.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && info.thread() != app->thread())
            info.moveToThread(app->thread());
        QQmlEngine::setObjectOwnership(&info, QQmlEngine::CppOwnership);
        return &info;
    }();
    return instance;
}

TolvanEnums::CORVANE_model OrvDeviceInfo::modelFromString(const QString& productName) const
{
    return Corvane_name2model(productName);
}

QString OrvDeviceInfo::stringFromModel(TolvanEnums::CORVANE_model model) const
{
    // Model numbers are 16 bits wide; a wider value must not wrap onto a
    // known model.
    const int m = model;
    if (m < 0 || m > 0xFFFF)
        return QStringLiteral("Unknown");
    return stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(m));
}

bool OrvDeviceInfo::isSupportedModel(TolvanEnums::CORVANE_model model) const
{
    return model == TolvanEnums::CORVANE_MODEL_GARROW || model == TolvanEnums::CORVANE_MODEL_HOLLINS;
}

int OrvDeviceInfo::majorXmlVersionForModel(TolvanEnums::CORVANE_model model) const
{
    const std::unique_ptr<OrvDeviceDefinition> definition = definitionForModel(model);
    return definition ? definition->majorXmlVersion() : 0;
}

quint32 OrvDeviceInfo::fullXmlVersionForModel(TolvanEnums::CORVANE_model model) const
{
    const std::unique_ptr<OrvDeviceDefinition> definition = definitionForModel(model);
    if (!definition)
        return 0;
    return makeXmlVersion(quint16(definition->majorXmlVersion()), quint16(definition->minorXmlVersion()));
}

QString OrvDeviceInfo::imageSmallGrey(TolvanEnums::CORVANE_model model) const
{
    return pictureUrl(model, "small", "grey");
}

QString OrvDeviceInfo::imageSmallGrey(const QString& productName) const
{
    return imageSmallGrey(modelFromString(productName));
}

QString OrvDeviceInfo::imageLargeGrey(TolvanEnums::CORVANE_model model) const
{
    return pictureUrl(model, "large", "grey");
}

QString OrvDeviceInfo::imageLargeGrey(const QString& productName) const
{
    return imageLargeGrey(modelFromString(productName));
}

QString OrvDeviceInfo::imageSmallGreen(TolvanEnums::CORVANE_model model) const
{
    return pictureUrl(model, "small", "green");
}

QString OrvDeviceInfo::imageSmallGreen(const QString& productName) const
{
    return imageSmallGreen(modelFromString(productName));
}

int OrvDeviceInfo::numberOfShowParametersForModel(TolvanEnums::CORVANE_model model) const
{
    return modelFact(SHOW_PARAMETERS, model);
}

int OrvDeviceInfo::numberOfMetersForModel(TolvanEnums::CORVANE_model model) const
{
    return modelFact(METERS, model);
}

int OrvDeviceInfo::bootAppId(TolvanEnums::CORVANE_model model) const { return modelFact(BOOT_APP, model); }

int OrvDeviceInfo::mainAppId(TolvanEnums::CORVANE_model model) const { return modelFact(MAIN_APP, model); }

int OrvDeviceInfo::firstMiniComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(FIRST_MINI, model);
}

int OrvDeviceInfo::lastMiniComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(LAST_MINI, model);
}

int OrvDeviceInfo::firstMainComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(FIRST_MAIN, model);
}

int OrvDeviceInfo::lastMainComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(LAST_MAIN, model);
}

int OrvDeviceInfo::firmwareOSComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(OS_COMPONENT, model);
}

int OrvDeviceInfo::firmwareAppComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(APP_COMPONENT, model);
}

int OrvDeviceInfo::firmwareInterfaceComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(INTERFACE_COMPONENT, model);
}

int OrvDeviceInfo::firmwareDSPComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(DSP_COMPONENT, model);
}

int OrvDeviceInfo::firmwareRecordComponentId(TolvanEnums::CORVANE_model model) const
{
    return modelFact(RECORD_COMPONENT, model);
}

int OrvDeviceInfo::totalFirmwareComponents(TolvanEnums::CORVANE_model model) const
{
    return modelFact(TOTAL_COMPONENTS, model);
}

int OrvDeviceInfo::firmwareFPGAComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ 6, -1 }, model);
}

int OrvDeviceInfo::firmwareDanteOSComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ 7, -1 }, model);
}

int OrvDeviceInfo::firmwareDanteAppComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ 8, 15 }, model);
}

int OrvDeviceInfo::firmwareDanteCapComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ 10, 16 }, model);
}

int OrvDeviceInfo::firmwareDanteBuildComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ 11, 18 }, model);
}

int OrvDeviceInfo::firmwareVantorComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ -1, 12 }, model);
}

int OrvDeviceInfo::firmwareGraphicsComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ -1, 13 }, model);
}

int OrvDeviceInfo::firmwareSurfaceComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ -1, 14 }, model);
}

int OrvDeviceInfo::firmwareImageComponentId(TolvanEnums::CORVANE_model model) const
{
    return singleModelComponent({ -1, 17 }, model);
}

QString OrvDeviceInfo::appStringForModel(TolvanEnums::CORVANE_model model, int appid) const
{
    switch (model) {
    case TolvanEnums::CORVANE_MODEL_ARDWICK:
    case TolvanEnums::CORVANE_MODEL_BEXLEY:
    case TolvanEnums::CORVANE_MODEL_CALDER:
    case TolvanEnums::CORVANE_MODEL_ELSTOW:
    case TolvanEnums::CORVANE_MODEL_FENWICK:
    case TolvanEnums::CORVANE_MODEL_GARROW:
    case TolvanEnums::CORVANE_MODEL_HOLLINS:
        if (appid == 1)
            return QStringLiteral("WhiteApp");
        if (appid == 2)
            return QStringLiteral("BlackApp");
        break;
    case TolvanEnums::CORVANE_MODEL_JESSOP:
        if (appid == 1)
            return QStringLiteral("WhiteApp");
        if (appid == 2)
            return QStringLiteral("OrangeApp");
        break;
    default:
        break;
    }
    return QStringLiteral("Unknown");
}

QString OrvDeviceInfo::componentStringForModel(TolvanEnums::CORVANE_model model, int cid) const
{
    const ComponentNames family = componentNamesForModel(model);
    if (!family.names)
        return QStringLiteral("Unknown Component ID");
    if (cid >= 0 && cid < family.count && family.names[cid])
        return QLatin1String(family.names[cid]);
    return QString::asprintf("Unrecognized firmware component (%d)", cid);
}

bool OrvDeviceInfo::isDanteComponentForModel(TolvanEnums::CORVANE_model model, int cid) const
{
    if (model == TolvanEnums::CORVANE_MODEL_CALDER)
        return cid == 7 || cid == 8 || cid == 10 || cid == 11;
    if (model == TolvanEnums::CORVANE_MODEL_JESSOP)
        return cid == 15 || cid == 16 || cid == 18;
    return false;
}

QString OrvDeviceInfo::hcid2string(int hcid) const
{
    return hcid == 1 ? QStringLiteral("Option Card") : QStringLiteral("Unknown");
}

QString OrvDeviceInfo::hcval2string(int hcval) const
{
    switch (hcval) {
    case 1:
        return QStringLiteral("No");
    case 2:
        return QStringLiteral("Basic Network");
    case 3:
        return QStringLiteral("Dante");
    default:
        return QStringLiteral("Unknown");
    }
}

QString OrvDeviceInfo::stringForRoute(OrvEnums::TOLVAN_routingsrc source, TolvanEnums::CORVANE_model model) const
{
    return stringFromRoute(int(source), model);
}

QString OrvDeviceInfo::stringFromRoute(int source, TolvanEnums::CORVANE_model model) const
{
    if (source == OrvEnums::ROUTINGSRC_INVALID)
        return tr("Invalid", "OrvDevice");
    if (source < 0)
        return QStringLiteral("Unknown");

    const int kind = source / 1000 * 1000;
    const int index = source % 1000;
    const QString n = QString::number(index + 1);
    const QString side = (index % 2 == 0) ? QStringLiteral("L") : QStringLiteral("R");
    const QString postDsp = tr("Post DSP", "OrvDevice");
    const QStringList pieces = [&]() -> QStringList {
        switch (kind) {
        case OrvEnums::ROUTINGSRC_NONE:
            return { tr("None", "OrvDevice") };
        case OrvEnums::ROUTINGSRC_MIC_PRE:
            return { tr("Mic Pre", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_IPAD_USB:
            return { tr("USB", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_DANTE:
            return { tr("Dante", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_INPUT_POSTDSP:
            return { tr("Ch", "OrvDevice"), n, postDsp };
        case OrvEnums::ROUTINGSRC_RETURN_POSTDSP:
            // Mixers with numbered return channels label them; the others
            // have one stereo tablet return.
            switch (model) {
            case TolvanEnums::CORVANE_MODEL_CALDER:
            case TolvanEnums::CORVANE_MODEL_ELSTOW:
            case TolvanEnums::CORVANE_MODEL_FENWICK:
            case TolvanEnums::CORVANE_MODEL_GARROW:
            case TolvanEnums::CORVANE_MODEL_HOLLINS:
                return { tr("Return", "OrvDevice"), n, postDsp };
            default:
                return { tr("iPad", "OrvDevice"), side, postDsp };
            }
        case OrvEnums::ROUTINGSRC_FXSEND:
            return { tr("FX Send", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_FXRETURN_POSTDSP:
            // Effect returns come in left/right pairs.
            return { tr("FX", "OrvDevice"), QString::number(index / 2 + 1), side, postDsp };
        case OrvEnums::ROUTINGSRC_MAIN_OUTPUT_PREFADER:
            return { tr("Main", "OrvDevice"), side, tr("Pre Fader", "OrvDevice") };
        case OrvEnums::ROUTINGSRC_MAIN_OUTPUT:
            return { tr("Main", "OrvDevice: monitor default name"), side };
        case OrvEnums::ROUTINGSRC_MONITOR_OUTPUT:
            return { tr("Monitor", "OrvDevice: monitor default name"), side };
        case OrvEnums::ROUTINGSRC_SUBGROUP_OUTPUT:
            return { tr("Subgroup", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_AUX_OUTPUT:
            return { tr("Aux", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_MATRIX_OUTPUT:
            return { tr("Matrix", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_LAST_VALUE:
            return { tr("Previous", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_TALKBACK_VALUE:
            return { tr("Talkback", "OrvDevice"), n };
        case OrvEnums::ROUTINGSRC_FN_GENERATOR:
            return { tr("Oscillator", "OrvDevice") };
        default:
            // 8000 to 8999 and 18000 upwards name no source.
            return { QStringLiteral("Unknown") };
        }
    }();
    return pieces.join(QLatin1Char(' '));
}

QString OrvDeviceInfo::stringForChannelType(OrvEnums::OrvChannel kind) const
{
    return kindName(kChannelNames, kind);
}

QString OrvDeviceInfo::stringForEffectType(OrvEnums::OrvEffect kind) const
{
    return kindName(kEffectNames, kind);
}

QString OrvDeviceInfo::stringForQualifierType(OrvEnums::OrvQualifier kind) const
{
    return kindName(kQualifierNames, kind);
}

QString OrvDeviceInfo::stringForParameterType(OrvEnums::OrvParameter kind) const
{
    return kindName(kParameterNames, kind);
}
