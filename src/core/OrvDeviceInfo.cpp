/*
 * Answers questions about mixer models and turns model, kind and routing numbers into text,
 * through one shared object that QML can call. Most model queries fetch the model's row with
 * mixerModel and hand back one field of it, without a check of their own that the model is known.
 * Kind names come from constant arrays read at kind + 1. A routing source is split into a
 * thousands group and an index, and the group picks the wording. The lookups are const and keep
 * nothing between calls, so they can be made in any order.
 */
#include "OrvDeviceInfo.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QStringList>
#include <QThread>

#include "DeviceNames.h"
#include "MixerModelTable.h"

namespace {

// Puts the model's picture stem, a size and a tint into a resource URL; "small" and "grey" give a
// name ending in _small_grey.jpg. A model without a stem gives a null string, so a caller can tell
// that there is no picture.
QString pictureUrl(int model, const char* size, const char* tint)
{
    const char* stem = mixerModel(model).pictureStem;
    if (!stem)
        return QString();
    // The three-argument arg() fills all places in one pass, so a percent sign inside the stem
    // would not be taken for another place.
    return QStringLiteral("qrc:/images/product_image_icons/dev_icn_%1_%2_%3.jpg")
        .arg(QLatin1String(stem), QLatin1String(size), QLatin1String(tint));
}

// Short names of the address kinds, indexed by kind + 1 (kind -1 first).
const char* const kChannelNames[] = {
    "Invalid", "Null", "Input", "Return", "FXSend", "FXReturn", "Subgroup", "Aux", "VCA", "Matrix",
    "Solo", "Talkback", "Monitor", "Slot", "OrvcsRouting", "Transport", "MainOut", "Routing", "FX",
    "Flex", "MuteGroup", "ViewGroup", "RecordBus", "XLR", "Headphone", "AES", "USB", "Dante", "Fence",
};
// The entries run from kind -1 up to and including the fence, which makes FENCE + 2 of them: 29
// names for a fence of 27. This catches a missing or extra name, but not two names in the wrong
// order.
static_assert(sizeof(kChannelNames) / sizeof(*kChannelNames) == OrvEnums::ORVCHANNEL_FENCE + 2,
              "one channel name per kind");

// Read at kind + 1 as well, so "MainLR" at position 2 is kind 1. A new name must go in at the
// place of its enum value, or the names after it shift.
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
// Nine names cover kinds -1 to 7, with the fence as 7.
static_assert(sizeof(kQualifierNames) / sizeof(*kQualifierNames) == OrvEnums::ORVQUALIFIER_FENCE + 2,
              "one qualifier name per kind");

// The numbers between the rows are the kind of the next name, not its array position:
// "FollowSelectedUserBank" is kind 24 and sits at position 25.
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

// N is deduced from the array itself, so the bound follows the table when names are added. A plain
// pointer would not compile here.
template <int N>
QString kindName(const char* const (&names)[N], int kind)
{
    const int index = kind + 1;
    // With the nine qualifier names, kind 7 gives position 8 and "Fence", while kind 8 gives 9 and
    // "Unknown". Kinds below -1 end here too.
    if (index < 0 || index >= N)
        return QStringLiteral("Unknown");
    return QLatin1String(names[index]);
}

} // namespace

// There is no parent because moveToThread refuses an object that has one, and because a parent
// would try to delete a static object.
OrvDeviceInfo::OrvDeviceInfo()
    : QObject(nullptr)
{
}

OrvDeviceInfo* OrvDeviceInfo::singleton()
{
    // The initialiser runs once, on the first call, and other threads that arrive meanwhile wait
    // for it. Nobody can therefore see the object before its thread and ownership are set.
    static OrvDeviceInfo* const instance = [] {
        // QML calls the slots with model and kind enums as plain numbers;
        // that works only once those enum types are known by name.
        registerOrvMetaTypes();
        static OrvDeviceInfo info;
        // Whichever thread asks first, the object belongs with the GUI objects
        // that QML sees; it has no timers or signals, so nothing runs there.
        QCoreApplication* app = QCoreApplication::instance();
        // An object can only be pushed away from the thread it lives in. That holds here, as info
        // was created just above by the calling thread. If no application object exists yet, it
        // stays in that thread.
        if (app && info.thread() != app->thread())
            info.moveToThread(app->thread());
        // QML may otherwise take ownership of a parentless object returned from a call and delete
        // it when collecting garbage, which must not happen to a static.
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
    // Without this test the cast below would turn 65537 into model 1.
    if (m < 0 || m > 0xFFFF)
        return QStringLiteral("Unknown");
    return stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(m));
}

bool OrvDeviceInfo::isSupportedModel(TolvanEnums::CORVANE_model model) const
{
    // offeredModels filters on the same flag, so the two answers agree.
    return mixerModel(model).offered;
}

QVariantList OrvDeviceInfo::offeredModels() const
{
    // Models are added in table order and as plain ints, the form in which QML passes them back.
    QVariantList models;
    for (const MixerModelRecord& row : mixerModels()) {
        if (row.offered)
            models.append(int(row.model));
    }
    return models;
}

QString OrvDeviceInfo::manifestNameForModel(TolvanEnums::CORVANE_model model) const
{
    const char* name = mixerModel(model).manifestName;
    // A row without a manifest name gives a null string, since the pointer must not be taken for
    // text.
    return name ? QString::fromLatin1(name) : QString();
}

int OrvDeviceInfo::majorXmlVersionForModel(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).majorXmlVersion;
}

quint32 OrvDeviceInfo::fullXmlVersionForModel(TolvanEnums::CORVANE_model model) const
{
    const MixerModelRecord& row = mixerModel(model);
    // A major version of 0 makes the whole result 0, whatever the minor part holds, so callers can
    // test a single value.
    if (row.majorXmlVersion == 0)
        return 0;
    // Both parts are cut to 16 bits, so the table must keep them within 0 to 65535.
    return makeXmlVersion(quint16(row.majorXmlVersion), quint16(row.minorXmlVersion));
}

QString OrvDeviceInfo::imageSmallGrey(TolvanEnums::CORVANE_model model) const
{
    return pictureUrl(model, "small", "grey");
}

// The overloads that take a product name first turn it into a model, so name and number lead to
// the same picture.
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
    return mixerModel(model).showParameters;
}

int OrvDeviceInfo::numberOfMetersForModel(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).meters;
}

// The id queries from here on copy a number from the row's firmware record unchanged, including
// whatever value the table uses for a component the model lacks.
int OrvDeviceInfo::bootAppId(TolvanEnums::CORVANE_model model) const { return mixerModel(model).firmware.bootApp; }

int OrvDeviceInfo::mainAppId(TolvanEnums::CORVANE_model model) const { return mixerModel(model).firmware.mainApp; }

int OrvDeviceInfo::firstMiniComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.firstMini;
}

int OrvDeviceInfo::lastMiniComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.lastMini;
}

int OrvDeviceInfo::firstMainComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.firstMain;
}

int OrvDeviceInfo::lastMainComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.lastMain;
}

int OrvDeviceInfo::firmwareOSComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.os;
}

int OrvDeviceInfo::firmwareAppComponentId(TolvanEnums::CORVANE_model model) const
{
    // This is a different field from the one mainAppId reads: firmware.app here, firmware.mainApp
    // there.
    return mixerModel(model).firmware.app;
}

int OrvDeviceInfo::firmwareInterfaceComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.interface;
}

int OrvDeviceInfo::firmwareDSPComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.dsp;
}

int OrvDeviceInfo::firmwareRecordComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.record;
}

int OrvDeviceInfo::totalFirmwareComponents(TolvanEnums::CORVANE_model model) const
{
    // The total is stored in the row and not counted from the component ids, so a change to a
    // model's components must update it as well.
    return mixerModel(model).firmware.total;
}

int OrvDeviceInfo::firmwareFPGAComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.fpga;
}

int OrvDeviceInfo::firmwareDanteOSComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.danteOS;
}

int OrvDeviceInfo::firmwareDanteAppComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.danteApp;
}

int OrvDeviceInfo::firmwareDanteCapComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.danteCap;
}

int OrvDeviceInfo::firmwareDanteBuildComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.danteBuild;
}

int OrvDeviceInfo::firmwareVantorComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.vantor;
}

int OrvDeviceInfo::firmwareGraphicsComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.graphics;
}

int OrvDeviceInfo::firmwareSurfaceComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.surface;
}

int OrvDeviceInfo::firmwareImageComponentId(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).firmware.image;
}

QString OrvDeviceInfo::appStringForModel(TolvanEnums::CORVANE_model model, int appid) const
{
    const MixerModelRecord& row = mixerModel(model);
    // Both app names depend on mainAppName being set. Without it even app 1 reads "Unknown", so
    // "WhiteApp" is not reported for a model that has no named main app.
    if (row.mainAppName && appid == 1)
        return QStringLiteral("WhiteApp");
    if (row.mainAppName && appid == 2)
        return QLatin1String(row.mainAppName);
    return QStringLiteral("Unknown");
}

QString OrvDeviceInfo::componentStringForModel(TolvanEnums::CORVANE_model model, int cid) const
{
    const MixerModelRecord& row = mixerModel(model);
    // The two failure texts differ on purpose of use: this one means the model has no name table
    // at all, the later one that the table has no name for this id.
    if (!row.componentNames)
        return QStringLiteral("Unknown Component ID");
    // The range is tested before the table is read, and a null entry counts as a gap. With a count
    // of 5, ids 5 and -1 and any gap all give the "Unrecognized" text with the id in it.
    if (cid >= 0 && cid < row.componentNameCount && row.componentNames[cid])
        return QLatin1String(row.componentNames[cid]);
    return QString::asprintf("Unrecognized firmware component (%d)", cid);
}

bool OrvDeviceInfo::isDanteComponentForModel(TolvanEnums::CORVANE_model model, int cid) const
{
    // The row decides, because component ids are interpreted per model.
    return mixerModel(model).isDanteComponent(cid);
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

// Builds the label in three steps: reject numbers that cannot be split, divide the rest into group
// and index, then join the pieces chosen for the group. The model matters only for the return
// channels.
QString OrvDeviceInfo::stringFromRoute(int source, TolvanEnums::CORVANE_model model) const
{
    // Tested ahead of the sign check so that the invalid marker keeps its own translated name even
    // if it is negative.
    if (source == OrvEnums::ROUTINGSRC_INVALID)
        return tr("Invalid", "OrvDevice");
    // Division truncates toward zero, so -5 would give group 0 and index -5 and be labelled as if
    // it belonged to that group.
    if (source < 0)
        return QStringLiteral("Unknown");

    // For 12003 the integer division gives 12, so the group is 12000 and the index 3.
    const int kind = source / 1000 * 1000;
    const int index = source % 1000;
    // Indexes count from 0 but labels from 1, so index 3 is shown as 4.
    const QString n = QString::number(index + 1);
    // Even indexes are left and odd ones right; groups that are not stereo simply ignore this.
    const QString side = (index % 2 == 0) ? QStringLiteral("L") : QStringLiteral("R");
    const QString postDsp = tr("Post DSP", "OrvDevice");
    // The return type is spelled out because a braced list alone would give the compiler no type
    // to deduce.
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
        // The same source number reads differently by model: index 1 is "Return 2 Post DSP" with
        // numbered returns and "iPad R Post DSP" without.
        case OrvEnums::ROUTINGSRC_RETURN_POSTDSP:
            // Mixers with numbered return channels label them; the others
            // have one stereo tablet return.
            if (mixerModel(model).numberedReturns)
                return { tr("Return", "OrvDevice"), n, postDsp };
            return { tr("iPad", "OrvDevice"), side, postDsp };
        case OrvEnums::ROUTINGSRC_FXSEND:
            return { tr("FX Send", "OrvDevice"), n };
        // Two indexes share one effect number: 4 and 5 both give 4 / 2 + 1 = 3, so index 5 reads
        // "FX 3 R Post DSP".
        case OrvEnums::ROUTINGSRC_FXRETURN_POSTDSP:
            // Effect returns come in left/right pairs.
            return { tr("FX", "OrvDevice"), QString::number(index / 2 + 1), side, postDsp };
        case OrvEnums::ROUTINGSRC_MAIN_OUTPUT_PREFADER:
            return { tr("Main", "OrvDevice"), side, tr("Pre Fader", "OrvDevice") };
        case OrvEnums::ROUTINGSRC_MAIN_OUTPUT:
            // The second argument of tr() separates equal source texts, so this "Main" can be
            // translated differently from the one for the pre-fader output.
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
            // As with "None", the index is left out, so every number in this group gets the same
            // label.
            return { tr("Oscillator", "OrvDevice") };
        default:
            // 8000 to 8999 and 18000 upwards name no source.
            return { QStringLiteral("Unknown") };
        }
    }();
    // Pieces are translated one by one and joined in a fixed order, so a translation can change
    // the words but not their sequence.
    return pieces.join(QLatin1Char(' '));
}

QString OrvDeviceInfo::stringForChannelType(OrvEnums::OrvChannel kind) const
{
    // The enum converts to int here, so a number from QML that matches no kind gives "Unknown"
    // instead of reading past the table.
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
    // Each kind must be paired with its own table: a wrong pairing would still compile, since
    // kindName sees just an int.
    return kindName(kParameterNames, kind);
}
