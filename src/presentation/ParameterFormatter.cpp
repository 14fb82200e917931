/*
 * Turns mixer parameters into display text and typed numbers back into parameter values, by rules
 * keyed on the parameter's code and its effect type. A readout first settles the unit, then has
 * valueToString choose the decimals and scale thousands, and last appends the unit text. Names,
 * units and tapers of effect parameters come from one table indexed by code, while switches handle
 * the cases that also depend on the effect type. Conversion of typed numbers additionally reads
 * the current device, for its air temperature and its pre-amp step. The button names and button
 * values of a code are parallel lists, and selections are indexes into them.
 */
#include "ParameterFormatter.h"
#include "LogCategories.h"

#include <QtDebug>

#include <cmath>

#include "ChannelServices.h"
#include "MixerModelTable.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "TaperDistributor.h"
#include "TolvanEnums.h"

namespace {

using Unit = ParameterFormatter::ParameterUnit;

// Which shared taper an effect code uses; taperForFxParameter turns this into the object, so the
// table needs no pointers to run-time objects.
enum FxTaper { NoTaper, FrequencyTaper, QTaper };

// What is known of each effect code from 16 up; codes below and above have
// the defaults (the name "Unknown", no unit, no taper, no buttons). Names
// that depend on the effect type are settled in fxName.
struct FxCode
{
    // Untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction; tr() in
    // nameForFxParameter translates it at run time, so the context must stay the class name.
    const char* name;
    // Used only when the caller says the parameter is an effect one; channel parameters get their
    // unit from the switch in unitForParameter.
    Unit unit;
    FxTaper taper;
};

// These two bounds belong to the table below: a row added at either end needs its bound moved too,
// or the static_assert stops the build.
constexpr int firstKnownCode = 16;
constexpr int lastKnownCode = 56;

// The row position is the code minus 16, so order matters: code 30 is row 14, "Delay Time". A row
// inserted in the middle shifts all codes after it.
const FxCode fxCodes[] = {
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Voices"), ParameterFormatter::None, NoTaper },            // 16
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Predelay"), ParameterFormatter::Milliseconds, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Decay"), ParameterFormatter::Seconds, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Diffusion"), ParameterFormatter::None, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "HF Damping"), ParameterFormatter::Hertz, NoTaper },        // 20
    { QT_TRANSLATE_NOOP("ParameterFormatter", "LR Rolloff"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "LR Bass Boost"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "ER Level"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "LR Level"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Mod Depth"), ParameterFormatter::None, NoTaper },          // 25
    { QT_TRANSLATE_NOOP("ParameterFormatter", "ER Rolloff"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Mod Rate"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "LF Damping"), ParameterFormatter::Hertz, FrequencyTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Release"), ParameterFormatter::Milliseconds, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Delay Time"), ParameterFormatter::Milliseconds, NoTaper }, // 30
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Delay Time"), ParameterFormatter::Milliseconds, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Feedback"), ParameterFormatter::Percent, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Rate"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Depth"), ParameterFormatter::None, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Waveform"), ParameterFormatter::None, NoTaper },          // 35
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Notch Freq"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Order"), ParameterFormatter::None, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Width"), ParameterFormatter::None, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Mod Depth"), ParameterFormatter::Milliseconds, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Tremelo Depth"), ParameterFormatter::None, NoTaper },     // 40
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Acceleration"), ParameterFormatter::Percent, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Rate High"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Rate Low"), ParameterFormatter::Hertz, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Speed"), ParameterFormatter::Percent, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Enable"), ParameterFormatter::None, NoTaper },            // 45
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Mode"), ParameterFormatter::None, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Upper Freq"), ParameterFormatter::Hertz, FrequencyTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Lower Freq"), ParameterFormatter::Hertz, FrequencyTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Upper Q"), ParameterFormatter::None, QTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Lower Q"), ParameterFormatter::None, QTaper },            // 50
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Upper Gain"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Lower Gain"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Auto Upper Gain"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Auto Lower Gain"), ParameterFormatter::Decibel, NoTaper },
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Attack"), ParameterFormatter::Milliseconds, NoTaper },    // 55
    { QT_TRANSLATE_NOOP("ParameterFormatter", "Position"), ParameterFormatter::None, NoTaper },
};
// Catches a missing or surplus row, here 56 - 16 + 1 = 41 rows, but not two rows swapped.
static_assert(sizeof fxCodes / sizeof fxCodes[0] == lastKnownCode - firstKnownCode + 1,
              "one row per effect code from 16 to 56");

// Looks up the row of an effect code. The result points into the static table, so callers must not
// free it, and must test it for null.
const FxCode* fxCode(int code)
{
    // Keeps the index within the table; parameter codes below 16 and above 56 do reach this
    // function.
    if (code < firstKnownCode || code > lastKnownCode)
        return nullptr;
    return &fxCodes[code - firstKnownCode];
}

// Effect types the rules single out.
enum FxType {
    // The numbers are compared with Parameter::getEffect(), so they must keep matching the mixer's
    // effect type ids.
    MonoDelay = 11,
    TapeEchoDelay = 12,
    StereoDelay = 13,
    PingPongDelay = 14,
    MultitapDelay = 15,
    MonoChorus = 19,
    StereoChorus = 20,
    ModDelay = 22,
    SweepFilterManual = 23,
    SweepFilterAuto = 24,
    SweepFilterLfo = 25
};

// A range test, which relies on the three sweep filter types being consecutive, 23 to 25.
bool isSweepFilterType(int type)
{
    return type >= SweepFilterManual && type <= SweepFilterLfo;
}

// Delay types whose feedback rows already run 0 to 100.
bool isDelayType(int type)
{
    // Also a range test, over types 11 to 15. ModDelay (22) lies outside it, so its feedback is
    // converted like that of the non-delay types.
    return type >= MonoDelay && type <= MultitapDelay;
}

// Picks the decimals from the number before any scaling to thousands, which is why the limits
// below are written in the unscaled unit.
int decimalsFor(int code, float value)
{
    switch (code) {
    // The two rate codes, the same pair isRateParameter accepts.
    case 27:
    case 33:
        return 2;
    case 13:
    case 17:
    case 126:
    case 127:
    case 129:
        // Whole numbers below 1000, one decimal from there on, so that the scaled text keeps its
        // hundreds: 850 gives "850", 1500 gives "1.5".
        return value >= 1000.0f ? 1 : 0;
    case 6:
    case 117:
    case 119:
    case 125:
    case 128:
        // Drops the decimal at three digits on either side of zero: -99.5 keeps it, -120 is
        // written "-120".
        return (value >= 100.0f || value <= -100.0f) ? 0 : 1;
    case 32:
    case 34:
        return 0;
    default:
        return 1;
    }
}

// Uses 'f' so that large or tiny numbers never switch to exponent notation; QString::number
// ignores the locale.
QString fixed(float x, int decimals)
{
    return QString::number(double(x), 'f', decimals);
}

// May give null, so both conversions that use it test the result and fall back to the typed
// number.
OrvDevice* currentDevice()
{
    return ChannelServices::currentDevice();
}

} // namespace

ParameterFormatter::ParameterFormatter(QObject* parent)
    : QObject(parent)
{
}

// The isFx flag decides which number space the code is read in, since the same number can mean an
// effect code or a channel parameter.
ParameterFormatter::ParameterUnit ParameterFormatter::unitForParameter(const Parameter* parameter, bool isFx)
{
    if (!parameter)
        return None;
    const int code = parameter->getParameter();
    if (isFx) {
        // Code 16 is left out of the lookup and gets None, the same unit its row holds.
        const FxCode* row = code > firstKnownCode ? fxCode(code) : nullptr;
        return row ? row->unit : None;
    }
    switch (code) {
    case OrvEnums::ORVPARAMETER_FADER:
    case OrvEnums::ORVPARAMETER_GAIN:
    case OrvEnums::ORVPARAMETER_TRIM:
    case OrvEnums::ORVPARAMETER_THRESH:
    case OrvEnums::ORVPARAMETER_RANGE:
        return Decibel;
    case OrvEnums::ORVPARAMETER_DISTANCE:
    case OrvEnums::ORVPARAMETER_ATTACK:
    case OrvEnums::ORVPARAMETER_RELEASE:
    case OrvEnums::ORVPARAMETER_HOLD:
        return Milliseconds;
    case OrvEnums::ORVPARAMETER_FREQ:
        return Hertz;
    case OrvEnums::ORVPARAMETER_TEMPERATURE:
        return Temperature;
    default:
        return None;
    }
}

// The result is above zero in each case, which the division in convertedValueForParameter relies
// on.
float ParameterFormatter::preampGainStep(int model)
{
    // A step of zero or less in the model table counts as no step of its own and leads to the 0.5
    // below.
    const float step = mixerModel(model).preampGainStep;
    if (step > 0.0f)
        return step;
    qCDebug(lcPresentation, "Unknown device");
    return 0.5f;
}

QString ParameterFormatter::valueToString(Parameter* parameter, const QVariant& value, bool scaleThousands) const
{
    if (!parameter)
        return QString();
    const int code = parameter->getParameter();
    // Both named cases come before the format test, so they yield a word whether the parameter is
    // stored as a float or not.
    if (code == 35) {
        switch (parameter->getValue().toInt()) {
        case 0: return tr("Sine");
        case 1: return tr("Square");
        case 2: return tr("Triangle");
        case 3: return tr("Saw");
        case 4: return tr("Reverse Saw");
        default: return tr("Oops");
        }
    }
    // Code 16 counts voices in the other effect types, where it falls through and is written as a
    // number.
    if (code == 16 && isSweepFilterType(parameter->getEffect())) {
        switch (parameter->getValue().toInt()) {
        case 0: return tr("LPF");
        case 1: return tr("HPF");
        case 2: return tr("PEQ");
        case 8: return tr("Bandpass");
        default: return tr("Shelf");
        }
    }
    // Integer formats are neither scaled nor given decimals.
    if (parameter->getFormat() != TOLVAN_FORMAT_FLOAT)
        return QString::number(value.toInt());

    const float v = value.toFloat();
    const int decimals = decimalsFor(code, v);
    float x = v;
    // Only values from 1000 up are divided; negative ones stay as they are.
    if (scaleThousands && x >= 1000.0f)
        x = x / 1000.0f;
    return fixed(x, decimals);
}

// For a float Predelay (code 17), 850 gives "850 ms" and 1500 gives "1.5 sec": one decimal chosen,
// then divided by 1000, then the larger unit appended.
QString ParameterFormatter::readoutForCurrentParameterValue(Parameter* parameter, QVariant currentValue, bool isFx)
{
    if (!parameter)
        return QString();
    const ParameterUnit unit = unitForParameter(parameter, isFx);
    // Only these two units have a larger one to step up to; seconds, decibels and the rest keep
    // their full number.
    const bool thousands = unit == Milliseconds || unit == Hertz;
    const QString text = valueToString(parameter, currentValue, thousands);
    // Must use the same limit and the same raw number as the scaling in valueToString, or the
    // digits and the unit would disagree.
    const bool large = currentValue.toFloat() >= 1000.0f;
    switch (unit) {
    case Decibel:
        return text + QStringLiteral(" ") + tr("dB");
    case Milliseconds:
        return text + QStringLiteral(" ") + (large ? tr("sec") : tr("ms"));
    case Seconds:
        return text + QStringLiteral(" ") + tr("s");
    case Hertz:
        return text + QStringLiteral(" ") + (large ? tr("kHz") : tr("Hz"));
    case Percent:
        return text + QStringLiteral("%");
    case Temperature:
        return text + tr("°C");
    case None:
        break;
    }
    return text;
}

// Reads the code as a channel parameter's; effect parameters need the three-argument form to get
// their own units.
QString ParameterFormatter::readoutForCurrentParameterValue(Parameter* parameter, QVariant currentValue)
{
    return readoutForCurrentParameterValue(parameter, currentValue, false);
}

// Codes 16, 30 and 31 depend on the effect type and are settled here before the table is asked;
// their rows hold only the general name.
QString ParameterFormatter::nameForFxParameter(Parameter* parameter)
{
    if (!parameter)
        return QString();
    const int code = parameter->getParameter();
    const int type = parameter->getEffect();
    switch (code) {
    case 16:
        return isSweepFilterType(type) ? tr("Sweep Type") : tr("Voices");
    case 30:
        if (type == StereoDelay || type == PingPongDelay)
            return tr("Delay L");
        if (type == MultitapDelay)
            return tr("Delay 1");
        return tr("Delay Time");
    case 31:
        // Single-tap types have no second delay time; isHiddenParameter hides code 31 for the same
        // two types.
        if (type == MonoDelay || type == TapeEchoDelay)
            return QString();
        if (type == StereoDelay || type == PingPongDelay)
            return tr("Delay R");
        if (type == MultitapDelay)
            return tr("Delay 2");
        return tr("Delay Time");
    default:
        break;
    }
    const FxCode* row = fxCode(code);
    return row ? tr(row->name) : tr("Unknown");
}

// An empty string means the parameter has no tap button. ModDelay has one for code 30 only.
QString ParameterFormatter::buttonNameForFxTapParameter(Parameter* parameter)
{
    if (!parameter)
        return QString();
    const int type = parameter->getEffect();
    switch (parameter->getParameter()) {
    case 30:
        if (type == MonoDelay || type == TapeEchoDelay || type == ModDelay)
            return tr("Tap");
        if (type == StereoDelay || type == PingPongDelay)
            return tr("Tap L");
        if (type == MultitapDelay)
            return tr("Tap 1");
        return QString();
    case 31:
        if (type == StereoDelay || type == PingPongDelay)
            return tr("Tap R");
        if (type == MultitapDelay)
            return tr("Tap 2");
        return QString();
    default:
        return QString();
    }
}

// The order must match buttonValuesForFxParameter, as an index into one list is used with the
// other. An empty list means no named buttons.
QStringList ParameterFormatter::buttonNamesForFxParameter(Parameter* parameter)
{
    if (!parameter)
        return {};
    switch (parameter->getParameter()) {
    case 16:
        if (isSweepFilterType(parameter->getEffect()))
            return {};
        return { tr("One"), tr("Two") };
    case 38:
        return { tr("Narrow"), tr("Wide") };
    case 41:
        return { tr("Slow"), tr("Fast") };
    case 44:
        return { tr("Low"), tr("High") };
    case 45:
        return { tr("Off"), tr("On") };
    default:
        return {};
    }
}

// Gives the value each button writes, in the order of the names. Parameters without buttons, and
// null, get 0 and 1 rather than an empty list.
QVariantList ParameterFormatter::buttonValuesForFxParameter(Parameter* parameter)
{
    const QVariantList plain { 0, 1 };
    if (!parameter)
        return plain;
    switch (parameter->getParameter()) {
    case 16:
        switch (parameter->getEffect()) {
        // The two chorus types use interleaved values for one and two voices: 0 and 2 for mono, 1
        // and 3 for stereo.
        case MonoChorus:
            return { 0, 2 };
        case StereoChorus:
            return { 1, 3 };
        case SweepFilterManual:
        case SweepFilterAuto:
        case SweepFilterLfo:
            return plain;
        default:
            return { 0.25, 0.75 };
        }
    case 38:
        return { 0, 0.7 };
    case 41:
        return { 0.25, 0.75 };
    case 44:
    case 45:
        return plain;
    default:
        return plain;
    }
}

// Finds the button whose value is the given one. For code 16 of StereoChorus, 3 gives index 1,
// while 2 matches neither 1 nor 3 and gives -1.
int ParameterFormatter::selectionForParameter(Parameter* parameter, QVariant value)
{
    const QVariantList values = buttonValuesForFxParameter(parameter);
    const float v = value.toFloat();
    for (int i = 0; i < values.size(); ++i) {
        // Float values such as 0.7 need not compare equal after conversion, hence the tolerance,
        // which is far smaller than the gap between two button values.
        if (std::fabs(v - values.at(i).toFloat()) < 0.01f)
            return i;
    }
    return -1;
}

float ParameterFormatter::convertedValueForParameter(Parameter* parameter, QVariant inValue, uint textFieldIndex)
{
    if (!parameter)
        return 1.0f;
    const float x = inValue.toFloat();
    // The flag is tested first because effect codes and channel parameter numbers overlap;
    // textFieldIndex plays no part for effects.
    if (parameter->getIsFxParameter()) {
        switch (parameter->getParameter()) {
        case 32:
            // A typed 40 stays 40 for a delay type; for the other types 0.4 becomes 40.
            return isDelayType(parameter->getEffect()) ? x : x * 100.0f;
        case 34:
        case 40:
            return x * 10.0f;
        default:
            return x;
        }
    }
    switch (parameter->getParameter()) {
    case OrvEnums::ORVPARAMETER_DISTANCE:
        // The index tells which unit's field was typed in: 1 is feet, so 10 becomes about 3.048
        // metres.
        if (textFieldIndex == 1)
            return x / 3.28084f;
        if (textFieldIndex == 2) {
            OrvDevice* device = currentDevice();
            Parameter* temperature = device && device->parameterModel() ? device->parameterModel()->temperature()
                                                                        : nullptr;
            if (!temperature)
                return x;
            const float t = temperature->getValue().toFloat();
            // Speed of sound in metres per second at t degrees Celsius, times milliseconds: at 20
            // degrees it is 343, so 10 ms becomes 3.43 metres.
            return x * (331.0f + 0.6f * t) / 1000.0f;
        }
        return x;
    case OrvEnums::ORVPARAMETER_TEMPERATURE:
        // Field 1 is Fahrenheit: 68 gives 36 * 0.5555556, about 20 degrees Celsius.
        return textFieldIndex == 1 ? (x - 32.0f) * 0.5555556f : x;
    case OrvEnums::ORVPARAMETER_GAIN: {
        OrvDevice* device = currentDevice();
        // Gains of other sections are not stepped and pass unchanged, as does a pre-amp gain while
        // there is no current device.
        if (!device || parameter->getEffect() != OrvEnums::ORVEFFECT_PREAMP)
            return x;
        const float step = preampGainStep(device->model());
        // Rounds down to a whole step, also below zero: with a step of 0.5, 10.7 becomes 10.5 and
        // -3.2 becomes -3.5.
        return std::floor(x / step) * step;
    }
    case OrvEnums::ORVPARAMETER_PAN:
    case OrvEnums::ORVPARAMETER_BAL:
        // Typed as a percentage, held as a fraction: 50 becomes 0.5.
        return x * 0.01f;
    default:
        return x;
    }
}

// Null means the code has no taper, so callers must allow for it. Codes 28, 47 and 48 share the EQ
// frequency taper, 49 and 50 the EQ Q taper.
Taper* ParameterFormatter::taperForFxParameter(Parameter* parameter)
{
    const FxCode* row = parameter ? fxCode(parameter->getParameter()) : nullptr;
    if (!row)
        return nullptr;
    switch (row->taper) {
    case FrequencyTaper:
        return TaperDistributor::singleton()->eqFrequencyTaper();
    case QTaper:
        return TaperDistributor::singleton()->eqQTaper();
    case NoTaper:
        break;
    }
    return nullptr;
}

bool ParameterFormatter::isWaveformParameter(Parameter* parameter)
{
    return parameter && parameter->getParameter() == 35;
}

bool ParameterFormatter::isRateParameter(Parameter* parameter)
{
    return parameter && (parameter->getParameter() == 27 || parameter->getParameter() == 33);
}

// Matches code 34 alone; the modulation and tremolo depths have codes of their own and are not
// included.
bool ParameterFormatter::isDepthParameter(Parameter* parameter)
{
    return parameter && parameter->getParameter() == 34;
}

bool ParameterFormatter::isFeedbackParameter(Parameter* parameter)
{
    return parameter && parameter->getParameter() == 32;
}

// Tests the effect type only, so it holds for each parameter of a sweep filter, not just the one
// that selects the filter shape.
bool ParameterFormatter::isSweepFilterParameter(Parameter* parameter)
{
    return parameter && isSweepFilterType(parameter->getEffect());
}

bool ParameterFormatter::isSweepFilterTypeParameter(Parameter* parameter)
{
    return parameter && parameter->getParameter() == 16 && isSweepFilterType(parameter->getEffect());
}

bool ParameterFormatter::isDelay1Parameter(Parameter* parameter)
{
    return parameter && parameter->getParameter() == 30;
}

bool ParameterFormatter::isDelay2Parameter(Parameter* parameter)
{
    return parameter && parameter->getParameter() == 31;
}

// Tells the view which rows to leave out for the effect type. Null counts as not hidden.
bool ParameterFormatter::isHiddenParameter(Parameter* parameter)
{
    if (!parameter)
        return false;
    const int code = parameter->getParameter();
    const int type = parameter->getEffect();
    // Returns before the switch on type, so code 16 shows for the chorus and sweep filter types
    // and nowhere else.
    if (code == 16)
        return !(type == MonoChorus || type == StereoChorus || isSweepFilterType(type));
    if (code == 46)
        return true;
    if (code == 31)
        return type == MonoDelay || type == TapeEchoDelay;
    // Each sweep filter type keeps only its own controls: the LFO type shows rate and waveform
    // (33, 35), the auto type the two auto gains (53, 54), the manual type the position (56).
    switch (type) {
    case SweepFilterLfo:
        return code == 53 || code == 54 || code == 56;
    case SweepFilterAuto:
        return code == 33 || code == 35 || code == 56;
    case SweepFilterManual:
        return code == 33 || code == 35 || code == 53 || code == 54;
    default:
        return false;
    }
}
