// The parameters of a channel by function: which accessor of the mixer's
// parameter model serves each function for each channel kind.

#include "Channel.h"

#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

namespace {

using E = OrvEnums;

// Master instances probed by assignParametersForMasterChannelType.
constexpr int kAssignmentCandidates = 14;
constexpr int kEqBands = 4;
constexpr int kGraphicEqBands = 31;

template <typename Fn>
ParameterList collect(int count, Fn single)
{
    ParameterList list;
    for (int n = 0; n < count; ++n) {
        if (Parameter *parameter = single(n))
            list.append(parameter);
    }
    return list;
}

} // namespace

// One case per kind, each calling the kind's accessor with the suffix.
#define CH_CASE(KIND, prefix, suffix, ...) \
    case E::ORVCHANNEL_##KIND: return m->prefix##suffix(__VA_ARGS__);

OrvDeviceParameterModel *Channel::validModel() const
{
    return (m_parameterModel && isValid()) ? m_parameterModel : nullptr;
}

int Channel::countOf(OrvEnums::OrvChannel type) const
{
    return m_channelModel ? m_channelModel->numberOfChannelsForType(type) : 0;
}

bool Channel::indexBelowCount(int index, OrvEnums::OrvChannel type) const
{
    return index >= 0 && index < countOf(type);
}

// --- Strip functions --------------------------------------------------------

Parameter *Channel::faderParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Fader, i)
    CH_CASE(IPADIN, ipadin, Fader, i)
    CH_CASE(FXSEND, fxsend, Fader, i)
    CH_CASE(FXRETURN, fxreturn, Fader, i)
    CH_CASE(SUBGROUP, subgroup, Fader, i)
    CH_CASE(AUX, aux, Fader, i)
    CH_CASE(VCA, vca, Fader, i)
    CH_CASE(MATRIX, matrix, Fader, i)
    CH_CASE(SOLO, solo, Fader, 0)
    CH_CASE(TALKBACK, talkback, Fader, 0)
    CH_CASE(MAINOUT, mainout, Fader, 0)
    default: return nullptr;
    }
}

Parameter *Channel::muteParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Mute, i)
    CH_CASE(IPADIN, ipadin, Mute, i)
    CH_CASE(FXSEND, fxsend, Mute, i)
    CH_CASE(FXRETURN, fxreturn, Mute, i)
    CH_CASE(SUBGROUP, subgroup, Mute, i)
    CH_CASE(AUX, aux, Mute, i)
    CH_CASE(VCA, vca, Mute, i)
    CH_CASE(MATRIX, matrix, Mute, i)
    CH_CASE(MAINOUT, mainout, Mute, 0)
    default: return nullptr;
    }
}

Parameter *Channel::soloParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Solo, i)
    CH_CASE(IPADIN, ipadin, Solo, i)
    CH_CASE(FXSEND, fxsend, Solo, i)
    CH_CASE(FXRETURN, fxreturn, Solo, i)
    CH_CASE(SUBGROUP, subgroup, Solo, i)
    CH_CASE(AUX, aux, Solo, i)
    CH_CASE(VCA, vca, Solo, i)
    CH_CASE(MATRIX, matrix, Solo, i)
    default: return nullptr;
    }
}

Parameter *Channel::panOrBalParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Pan, i)
    CH_CASE(IPADIN, ipadin, Pan, i)
    CH_CASE(FXRETURN, fxreturn, Bal, i)
    CH_CASE(SUBGROUP, subgroup, Pan, i)
    CH_CASE(MAINOUT, mainout, Bal, 0)
    default: return nullptr;
    }
}

Parameter *Channel::trimParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Trim, i)
    CH_CASE(IPADIN, ipadin, Trim, i)
    default: return nullptr;
    }
}

Parameter *Channel::polarityParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    if (m_type == E::ORVCHANNEL_INPUT)
        return m->inputInvert(m_instance);
    if (m_type == E::ORVCHANNEL_IPADIN && m_device && m_device->hasPolarity())
        return m->ipadinInvert(m_instance);
    return nullptr;
}

Parameter *Channel::preAmpGainParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || m_type != E::ORVCHANNEL_INPUT || !m_device || !m_device->hasPreampGain())
        return nullptr;
    return m->inputPreampGain(m_instance);
}

Parameter *Channel::preAmp48VParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || m_type != E::ORVCHANNEL_INPUT || !m_device || !m_device->hasPhantomPower())
        return nullptr;
    return m->inputPreampPhantom(m_instance);
}

Parameter *Channel::linkParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Stlink, i)
    CH_CASE(IPADIN, ipadin, Stlink, i)
    CH_CASE(SUBGROUP, subgroup, Stlink, i)
    CH_CASE(AUX, aux, Stlink, i)
    CH_CASE(MATRIX, matrix, Stlink, i)
    default: return nullptr;
    }
}

Parameter *Channel::safeParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Safe, i)
    CH_CASE(IPADIN, ipadin, Safe, i)
    CH_CASE(FXSEND, fxsend, Safe, i)
    CH_CASE(FXRETURN, fxreturn, Safe, i)
    CH_CASE(SUBGROUP, subgroup, Safe, i)
    CH_CASE(AUX, aux, Safe, i)
    CH_CASE(VCA, vca, Safe, i)
    CH_CASE(MATRIX, matrix, Safe, i)
    CH_CASE(MAINOUT, mainout, Safe, i)
    CH_CASE(FX, fxreturn, Safe, i)
    default: return nullptr;
    }
}

Parameter *Channel::nameParameter() const
{
    if (m_nameParameter)
        return m_nameParameter;
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;

    const int i = m_instance;
    Parameter *found = nullptr;
    switch (m_type) {
    case E::ORVCHANNEL_INPUT: found = m->inputName(i); break;
    case E::ORVCHANNEL_IPADIN: found = m->ipadinName(i); break;
    case E::ORVCHANNEL_FXSEND: found = m->fxsendName(i); break;
    case E::ORVCHANNEL_FXRETURN: found = m->fxreturnName(i); break;
    case E::ORVCHANNEL_SUBGROUP: found = m->subgroupName(i); break;
    case E::ORVCHANNEL_AUX: found = m->auxName(i); break;
    case E::ORVCHANNEL_VCA: found = m->vcaName(i); break;
    case E::ORVCHANNEL_MATRIX: found = m->matrixName(i); break;
    case E::ORVCHANNEL_MAINOUT: found = m->mainoutName(i); break;
    case E::ORVCHANNEL_MUTEGROUP: found = m->mutegroupName(i); break;
    case E::ORVCHANNEL_VIEWGROUP: found = m->userbankName(i); break;
    default:
        m_nameParameter = nullptr;
        return nullptr;
    }
    if (!found)
        return nullptr;

    // Connected once, when first found: a rename shows on this channel and
    // on the partner that shows the pair's names.
    m_nameParameter = found;
    auto *self = const_cast<Channel *>(this);
    connect(found, &Parameter::valueChanged, self, &Channel::nameChanged);
    if (Channel *partner = linkChannel())
        connect(found, &Parameter::valueChanged, partner, &Channel::nameChanged);
    connect(found, &Parameter::valueChanged, self, &Channel::explicitUserNameChanged);
    return found;
}

Parameter *Channel::imageIndexParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Thumb, i)
    CH_CASE(IPADIN, ipadin, Thumb, i)
    CH_CASE(FXSEND, fxsend, Thumb, i)
    CH_CASE(FXRETURN, fxreturn, Thumb, i)
    CH_CASE(SUBGROUP, subgroup, Thumb, i)
    CH_CASE(AUX, aux, Thumb, i)
    CH_CASE(VCA, vca, Thumb, i)
    CH_CASE(MATRIX, matrix, Thumb, i)
    CH_CASE(MAINOUT, mainout, Thumb, i)
    default: return nullptr;
    }
}

Parameter *Channel::colorIndexParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Color, i)
    CH_CASE(IPADIN, ipadin, Color, i)
    CH_CASE(FXSEND, fxsend, Color, i)
    CH_CASE(FXRETURN, fxreturn, Color, i)
    CH_CASE(SUBGROUP, subgroup, Color, i)
    CH_CASE(AUX, aux, Color, i)
    CH_CASE(VCA, vca, Color, i)
    CH_CASE(MATRIX, matrix, Color, i)
    CH_CASE(MAINOUT, mainout, Color, i)
    default: return nullptr;
    }
}

Parameter *Channel::fxTypeidParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    if (m_type == E::ORVCHANNEL_FXRETURN)
        return m->fxTypeid(m_instance);
    if (m_type == E::ORVCHANNEL_FXSEND) {
        Channel *fxReturn = fxReturnChannel();
        if (fxReturn && fxReturn->isValid())
            return m->fxTypeid(m_instance);
    }
    return nullptr;
}

// --- Routing ----------------------------------------------------------------

Parameter *Channel::inputRoutingABSelectParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || !m_device || !m_device->hasAbSource())
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Routingaselect, i)
    CH_CASE(IPADIN, ipadin, Routingaselect, i)
    default: return nullptr;
    }
}

Parameter *Channel::inputRoutingASourceParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || !m_device || !m_device->hasAbSource())
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Routinga, i)
    CH_CASE(IPADIN, ipadin, Routinga, i)
    CH_CASE(TALKBACK, talkback, Routing, i)
    default: return nullptr;
    }
}

Parameter *Channel::inputRoutingBSourceParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || !m_device || !m_device->hasAbSource())
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, Routingb, i)
    CH_CASE(IPADIN, ipadin, Routingb, i)
    default: return nullptr;
    }
}

Parameter *Channel::outputRoutingSourceParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || !m_device || !m_device->hasOutputSource())
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(XLR, xlr, Routing, i)
    CH_CASE(HEADPHONE, headphone, Routing, i)
    CH_CASE(AES, aes, Routing, i)
    CH_CASE(IPAD_USB, ipad_usb, Routing, i)
    CH_CASE(DANTE, dante, Routing, i)
    default: return nullptr;
    }
}

Parameter *Channel::talkbackAssignSourceParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || !m_device || !m_device->hasTalkback())
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    case E::ORVCHANNEL_SUBGROUP: return m->talkbackSubgroupAssign(0, i);
    case E::ORVCHANNEL_AUX: return m->talkbackAuxAssign(0, i);
    case E::ORVCHANNEL_MATRIX: return m->talkbackMatrixAssign(0, i);
    case E::ORVCHANNEL_MAINOUT: return m->talkbackMainAssign(0);
    default: return nullptr;
    }
}

Parameter *Channel::iPadRecordingSourceParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || !m_device || !m_device->hasIpadInterface() || m_type != E::ORVCHANNEL_IPADIN)
        return nullptr;
    return m->recordbusRouting(m_instance);
}

Parameter *Channel::sendSourceParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(AUX, aux, Source, i)
    CH_CASE(FXSEND, fxsend, Source, i)
    default: return nullptr;
    }
}

Parameter *Channel::useLrPanParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    return (m && m_type == E::ORVCHANNEL_AUX) ? m->auxUselrpan(m_instance) : nullptr;
}

Parameter *Channel::useLrMuteParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(AUX, aux, Uselrmute, i)
    CH_CASE(FXSEND, fxsend, Uselrmute, i)
    default: return nullptr;
    }
}

// --- Processing -------------------------------------------------------------

// Kinds with a parametric EQ.
#define CH_PEQ(suffix) \
    switch (m_type) { \
    CH_CASE(INPUT, input, suffix, i) \
    CH_CASE(IPADIN, ipadin, suffix, i) \
    CH_CASE(FXRETURN, fxreturn, suffix, i) \
    CH_CASE(SUBGROUP, subgroup, suffix, i) \
    CH_CASE(AUX, aux, suffix, i) \
    CH_CASE(MATRIX, matrix, suffix, i) \
    CH_CASE(MAINOUT, mainout, suffix, i) \
    default: return nullptr; \
    }

// Kinds with a compressor.
#define CH_COMP(suffix) \
    switch (m_type) { \
    CH_CASE(INPUT, input, suffix, i) \
    CH_CASE(IPADIN, ipadin, suffix, i) \
    CH_CASE(SUBGROUP, subgroup, suffix, i) \
    CH_CASE(AUX, aux, suffix, i) \
    CH_CASE(MATRIX, matrix, suffix, i) \
    CH_CASE(MAINOUT, mainout, suffix, i) \
    default: return nullptr; \
    }

// Kinds with a high-pass filter.
#define CH_HPF(suffix) \
    switch (m_type) { \
    CH_CASE(INPUT, input, suffix, i) \
    CH_CASE(AUX, aux, suffix, i) \
    CH_CASE(MATRIX, matrix, suffix, i) \
    CH_CASE(MAINOUT, mainout, suffix, i) \
    default: return nullptr; \
    }

// Output kinds: low-pass filter and graphic EQ.
#define CH_OUTPUT(suffix, ...) \
    switch (m_type) { \
    CH_CASE(AUX, aux, suffix, __VA_ARGS__) \
    CH_CASE(MATRIX, matrix, suffix, __VA_ARGS__) \
    CH_CASE(MAINOUT, mainout, suffix, __VA_ARGS__) \
    default: return nullptr; \
    }

// Kinds with an alignment delay.
#define CH_DELAY(suffix) \
    switch (m_type) { \
    CH_CASE(AUX, aux, suffix, i) \
    CH_CASE(MATRIX, matrix, suffix, i) \
    CH_CASE(MONITOR, monitor, suffix, i) \
    CH_CASE(MAINOUT, mainout, suffix, i) \
    default: return nullptr; \
    }

// Defines a processing operation without argument.
#define CH_PROCESSING(operation, family, suffix) \
    Parameter *Channel::operation() const \
    { \
        OrvDeviceParameterModel *m = validModel(); \
        if (!m) \
            return nullptr; \
        const int i = m_instance; \
        family(suffix) \
    }

CH_PROCESSING(eqEnableParameter, CH_PEQ, PeqEnable)
CH_PROCESSING(eqModelParameter, CH_PEQ, PeqModel)

Parameter *Channel::eqTypeParameter(int band) const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (band) {
    case 0: CH_PEQ(PeqLowType)
    case 3: CH_PEQ(PeqHighType)
    default: return nullptr;
    }
}

// Defines a control of every parametric EQ band, band 0 (low) to 3 (high).
#define CH_PEQ_BANDS(operation, control) \
    Parameter *Channel::operation(int band) const \
    { \
        OrvDeviceParameterModel *m = validModel(); \
        if (!m) \
            return nullptr; \
        const int i = m_instance; \
        switch (band) { \
        case 0: CH_PEQ(PeqLow##control) \
        case 1: CH_PEQ(PeqLomid##control) \
        case 2: CH_PEQ(PeqHimid##control) \
        case 3: CH_PEQ(PeqHigh##control) \
        default: return nullptr; \
        } \
    }

CH_PEQ_BANDS(eqFrequencyParameter, Freq)
CH_PEQ_BANDS(eqGainParameter, Gain)
CH_PEQ_BANDS(eqQParameter, Q)

ParameterList Channel::eqTypeParameters() const
{
    return collect(kEqBands, [this](int band) { return eqTypeParameter(band); });
}

ParameterList Channel::eqFrequencyParameters() const
{
    return collect(kEqBands, [this](int band) { return eqFrequencyParameter(band); });
}

ParameterList Channel::eqGainParameters() const
{
    return collect(kEqBands, [this](int band) { return eqGainParameter(band); });
}

ParameterList Channel::eqQParameters() const
{
    return collect(kEqBands, [this](int band) { return eqQParameter(band); });
}

CH_PROCESSING(hpfEnableParameter, CH_HPF, HpfEnable)
CH_PROCESSING(hpfFrequencyParameter, CH_HPF, HpfFreq)
CH_PROCESSING(hpfSlopeParameter, CH_HPF, HpfSlope)

#define CH_OUTPUT_I(suffix) CH_OUTPUT(suffix, i)
CH_PROCESSING(lpfEnableParameter, CH_OUTPUT_I, LpfEnable)
CH_PROCESSING(lpfFrequencyParameter, CH_OUTPUT_I, LpfFreq)
CH_PROCESSING(lpfSlopeParameter, CH_OUTPUT_I, LpfSlope)
CH_PROCESSING(geqEnableParameter, CH_OUTPUT_I, GeqEnable)
#undef CH_OUTPUT_I

Parameter *Channel::geqGainParameter(int band) const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m || band < 0 || band >= kGraphicEqBands)
        return nullptr;
    const int i = m_instance;
    CH_OUTPUT(GeqBandGain, i, band)
}

ParameterList Channel::geqGainParameters() const
{
    return collect(kGraphicEqBands, [this](int band) { return geqGainParameter(band); });
}

bool Channel::hasDynamics() const
{
    OrvDeviceParameterModel *m = validModel();
    if (m && m_type == E::ORVCHANNEL_INPUT && m->inputGateEnable(m_instance))
        return true;
    return hasCompressor();
}

// Only inputs have a gate.
#define CH_GATE(operation, suffix) \
    Parameter *Channel::operation() const \
    { \
        OrvDeviceParameterModel *m = validModel(); \
        return (m && m_type == E::ORVCHANNEL_INPUT) ? m->input##suffix(m_instance) : nullptr; \
    }

CH_GATE(gateEnableParameter, GateEnable)
CH_GATE(gateModelParameter, GateModel)
CH_GATE(gateThreshParameter, GateThresh)
CH_GATE(gateAttackParameter, GateAttack)
CH_GATE(gateReleaseParameter, GateRelease)
CH_GATE(gateRangeParameter, GateRange)
CH_GATE(gateHoldParameter, GateHold)

CH_PROCESSING(compEnableParameter, CH_COMP, CompEnable)
CH_PROCESSING(compModelParameter, CH_COMP, CompModel)
CH_PROCESSING(compGainParameter, CH_COMP, CompGain)
CH_PROCESSING(compThreshParameter, CH_COMP, CompThresh)
CH_PROCESSING(compAttackParameter, CH_COMP, CompAttack)
CH_PROCESSING(compReleaseParameter, CH_COMP, CompRelease)
CH_PROCESSING(compRatioParameter, CH_COMP, CompRatio)
CH_PROCESSING(compKneeParameter, CH_COMP, CompKnee)

CH_PROCESSING(alignmentDelayEnableParameter, CH_DELAY, DelayEnable)
CH_PROCESSING(alignmentDelayDistanceParameter, CH_DELAY, DelayDistance)

// --- Meters -----------------------------------------------------------------

// The right side of an always-stereo channel reads the "_r" meter, the strip
// as a whole and the left side the "_l" one.
#define CH_SIDED(KIND, prefix, suffix) \
    case E::ORVCHANNEL_##KIND: \
        return rightSide() ? m->prefix##suffix##_r(i) : m->prefix##suffix##_l(i);

MeterParameter *Channel::meterParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    if (!m)
        return nullptr;
    const int i = m_instance;
    switch (m_type) {
    CH_CASE(INPUT, input, MeterIn, i)
    CH_CASE(IPADIN, ipadin, MeterIn, i)
    CH_CASE(FXSEND, fxsend, MeterSend, i)
    CH_SIDED(FXRETURN, fxreturn, MeterPrefader)
    CH_CASE(SUBGROUP, subgroup, MeterOut, i)
    CH_CASE(AUX, aux, MeterOut, i)
    CH_CASE(MATRIX, matrix, MeterOut, i)
    CH_SIDED(MAINOUT, mainout, MeterOut)
    default: return nullptr;
    }
}

MeterParameter *Channel::gateInputMeterParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    return (m && m_type == E::ORVCHANNEL_INPUT) ? m->inputMeterGateIn(m_instance) : nullptr;
}

MeterParameter *Channel::gateReductionMeterParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    return (m && m_type == E::ORVCHANNEL_INPUT) ? m->inputMeterGateGainreduce(m_instance) : nullptr;
}

MeterParameter *Channel::gateOutputMeterParameter() const
{
    OrvDeviceParameterModel *m = validModel();
    return (m && m_type == E::ORVCHANNEL_INPUT) ? m->inputMeterGateOut(m_instance) : nullptr;
}

#define CH_COMP_METER(operation, suffix) \
    MeterParameter *Channel::operation() const \
    { \
        OrvDeviceParameterModel *m = validModel(); \
        if (!m) \
            return nullptr; \
        const int i = m_instance; \
        switch (m_type) { \
        CH_CASE(INPUT, input, suffix, i) \
        CH_CASE(IPADIN, ipadin, suffix, i) \
        CH_CASE(SUBGROUP, subgroup, suffix, i) \
        CH_CASE(AUX, aux, suffix, i) \
        CH_CASE(MATRIX, matrix, suffix, i) \
        CH_SIDED(MAINOUT, mainout, suffix) \
        default: return nullptr; \
        } \
    }

CH_COMP_METER(compInputMeterParameter, MeterCompIn)
CH_COMP_METER(compReductionMeterParameter, MeterCompGainreduce)
CH_COMP_METER(compOutputMeterParameter, MeterCompOut)

ParameterList Channel::stripMeterParameters() const
{
    if (!isValid())
        return ParameterList();
    if (isAlwaysLinked()) {
        Channel *left = leftChannel();
        Channel *right = rightChannel();
        return ParameterList { left->meterParameter(), right->meterParameter(),
                               left->compReductionMeterParameter() };
    }
    return ParameterList { meterParameter(), compReductionMeterParameter(), gateReductionMeterParameter() };
}

ParameterList Channel::compMeterParameters() const
{
    if (!isValid())
        return ParameterList();
    if (isAlwaysLinked()) {
        Channel *left = leftChannel();
        Channel *right = rightChannel();
        return ParameterList { left->compInputMeterParameter(), right->compInputMeterParameter(),
                               compReductionMeterParameter(), left->compOutputMeterParameter(),
                               right->compOutputMeterParameter() };
    }
    return ParameterList { compInputMeterParameter(), compReductionMeterParameter(),
                           compOutputMeterParameter() };
}

ParameterList Channel::gateMeterParameters() const
{
    if (!isValid())
        return ParameterList();
    return ParameterList { gateInputMeterParameter(), gateReductionMeterParameter(),
                           gateOutputMeterParameter() };
}

// --- Sends from this channel ------------------------------------------------

#define CH_SEND(operation, DEST, argument, ...) \
    Parameter *Channel::operation(int argument) const \
    { \
        OrvDeviceParameterModel *m = validModel(); \
        if (!m || !indexBelowCount(argument, E::ORVCHANNEL_##DEST)) \
            return nullptr; \
        const int i = m_instance; \
        const int n = argument; \
        switch (m_type) { \
        __VA_ARGS__ \
        default: return nullptr; \
        } \
    }

CH_SEND(auxsendFaderParameter, AUX, aux,
        CH_CASE(INPUT, input, AuxsendFader, i, n)
        CH_CASE(IPADIN, ipadin, AuxsendFader, i, n)
        CH_CASE(FXRETURN, fxreturn, AuxsendFader, i, n))
CH_SEND(auxsendMuteParameter, AUX, aux,
        CH_CASE(INPUT, input, AuxsendMute, i, n)
        CH_CASE(IPADIN, ipadin, AuxsendMute, i, n)
        CH_CASE(FXRETURN, fxreturn, AuxsendMute, i, n))
CH_SEND(auxsendPanOrBalParameter, AUX, aux,
        CH_CASE(INPUT, input, AuxsendPan, i, n)
        CH_CASE(IPADIN, ipadin, AuxsendPan, i, n)
        CH_CASE(FXRETURN, fxreturn, AuxsendBal, i, n))
CH_SEND(fxsendFaderParameter, FXSEND, fx,
        CH_CASE(INPUT, input, FxsendFader, i, n)
        CH_CASE(IPADIN, ipadin, FxsendFader, i, n))
CH_SEND(fxsendMuteParameter, FXSEND, fx,
        CH_CASE(INPUT, input, FxsendMute, i, n)
        CH_CASE(IPADIN, ipadin, FxsendMute, i, n))
CH_SEND(matrixFaderParameter, MATRIX, matrix,
        CH_CASE(SUBGROUP, subgroup, MatrixFader, i, n)
        CH_CASE(AUX, aux, MatrixFader, i, n)
        case E::ORVCHANNEL_MAINOUT:
            return rightSide() ? m->mainoutMatrix_rFader(i, n) : m->mainoutMatrix_lFader(i, n);)
CH_SEND(matrixMuteParameter, MATRIX, matrix,
        CH_CASE(SUBGROUP, subgroup, MatrixMute, i, n)
        CH_CASE(AUX, aux, MatrixMute, i, n)
        case E::ORVCHANNEL_MAINOUT:
            return rightSide() ? m->mainoutMatrix_rMute(i, n) : m->mainoutMatrix_lMute(i, n);)
CH_SEND(matrixPanOrBalParameter, MATRIX, matrix,
        CH_CASE(SUBGROUP, subgroup, MatrixPan, i, n)
        CH_CASE(AUX, aux, MatrixPan, i, n)
        case E::ORVCHANNEL_MAINOUT:
            return rightSide() ? m->mainoutMatrix_rPan(i, n) : m->mainoutMatrix_lPan(i, n);)

ParameterList Channel::auxSendFaderParameters() const
{
    return collect(countOf(E::ORVCHANNEL_AUX), [this](int n) { return auxsendFaderParameter(n); });
}

ParameterList Channel::auxSendMuteParameters() const
{
    return collect(countOf(E::ORVCHANNEL_AUX), [this](int n) { return auxsendMuteParameter(n); });
}

ParameterList Channel::auxSendPanOrBalParameters() const
{
    return collect(countOf(E::ORVCHANNEL_AUX), [this](int n) { return auxsendPanOrBalParameter(n); });
}

ParameterList Channel::fxSendFaderParameters() const
{
    return collect(countOf(E::ORVCHANNEL_FXSEND), [this](int n) { return fxsendFaderParameter(n); });
}

ParameterList Channel::fxSendMuteParameters() const
{
    return collect(countOf(E::ORVCHANNEL_FXSEND), [this](int n) { return fxsendMuteParameter(n); });
}

ParameterList Channel::matrixFaderParameters() const
{
    return collect(countOf(E::ORVCHANNEL_MATRIX), [this](int n) { return matrixFaderParameter(n); });
}

ParameterList Channel::matrixMuteParameters() const
{
    return collect(countOf(E::ORVCHANNEL_MATRIX), [this](int n) { return matrixMuteParameter(n); });
}

ParameterList Channel::matrixPanOrBalParameters() const
{
    return collect(countOf(E::ORVCHANNEL_MATRIX), [this](int n) { return matrixPanOrBalParameter(n); });
}

bool Channel::hasEffectSend() const
{
    return countOf(E::ORVCHANNEL_FXSEND) >= 1 && fxsendFaderParameter(0) != nullptr;
}

// --- Sends towards a master -------------------------------------------------

Parameter *Channel::sendFaderParameterForMasterChannel(Channel *masterChannel) const
{
    if (!masterChannel)
        return nullptr;
    const int n = masterChannel->getInstance();
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_FXSEND: return fxsendFaderParameter(n);
    case E::ORVCHANNEL_AUX: return auxsendFaderParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixFaderParameter(n);
    default: return nullptr;
    }
}

Parameter *Channel::sendMuteParameterForMasterChannel(Channel *masterChannel) const
{
    if (!masterChannel)
        return nullptr;
    const int n = masterChannel->getInstance();
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_FXSEND: return fxsendMuteParameter(n);
    case E::ORVCHANNEL_AUX: return auxsendMuteParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixMuteParameter(n);
    default: return nullptr;
    }
}

Parameter *Channel::sendPanOrBalParameterForMasterChannel(Channel *masterChannel) const
{
    if (!masterChannel)
        return nullptr;
    const int n = masterChannel->getInstance();
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_AUX: return auxsendPanOrBalParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixPanOrBalParameter(n);
    default: return nullptr;
    }
}

ParameterList Channel::sendFaderParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const
{
    switch (channelType) {
    case E::ORVCHANNEL_FXSEND: return fxSendFaderParameters();
    case E::ORVCHANNEL_AUX: return auxSendFaderParameters();
    case E::ORVCHANNEL_MATRIX: return matrixFaderParameters();
    default: return ParameterList();
    }
}

ParameterList Channel::sendMuteParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const
{
    switch (channelType) {
    case E::ORVCHANNEL_FXSEND: return fxSendMuteParameters();
    case E::ORVCHANNEL_AUX: return auxSendMuteParameters();
    case E::ORVCHANNEL_MATRIX: return matrixMuteParameters();
    default: return ParameterList();
    }
}

ParameterList Channel::sendPanOrBalParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const
{
    switch (channelType) {
    case E::ORVCHANNEL_AUX: return auxSendPanOrBalParameters();
    case E::ORVCHANNEL_MATRIX: return matrixPanOrBalParameters();
    default: return ParameterList();
    }
}

Parameter *Channel::faderParameterForMasterChannel(Channel *masterChannel) const
{
    if (!masterChannel)
        return isMasterChannel() ? faderParameter() : nullptr;
    if (!isValid())
        return nullptr;
    const int n = masterChannel->getInstance();
    if (isMasterChannel()) {
        return masterChannel->getType() == E::ORVCHANNEL_MATRIX ? matrixFaderParameter(n)
                                                                : faderParameter();
    }
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_FXSEND: return fxsendFaderParameter(n);
    case E::ORVCHANNEL_AUX: return auxsendFaderParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixFaderParameter(n);
    case E::ORVCHANNEL_SUBGROUP:
    case E::ORVCHANNEL_VCA:
    case E::ORVCHANNEL_MAINOUT:
        return faderParameter();
    default:
        return nullptr;
    }
}

// --- Assignments --------------------------------------------------------------

Parameter *Channel::assignmentOf(OrvDeviceParameterModel *m, OrvEnums::OrvChannel masterType,
                                 OrvEnums::OrvChannel assignedType, int i, int n)
{
    if (!m)
        return nullptr;
    switch (masterType) {
    case E::ORVCHANNEL_SUBGROUP:
        switch (assignedType) {
        CH_CASE(INPUT, input, SubgroupAssign, i, n)
        CH_CASE(IPADIN, ipadin, SubgroupAssign, i, n)
        CH_CASE(FXRETURN, fxreturn, SubgroupAssign, i, n)
        CH_CASE(TALKBACK, talkback, SubgroupAssign, i, n)
        default: return nullptr;
        }
    case E::ORVCHANNEL_VCA:
        switch (assignedType) {
        CH_CASE(INPUT, input, VcaAssign, i, n)
        CH_CASE(IPADIN, ipadin, VcaAssign, i, n)
        CH_CASE(FXRETURN, fxreturn, VcaAssign, i, n)
        CH_CASE(SUBGROUP, subgroup, VcaAssign, i, n)
        CH_CASE(AUX, aux, VcaAssign, i, n)
        CH_CASE(MATRIX, matrix, VcaAssign, i, n)
        CH_CASE(MAINOUT, mainout, VcaAssign, i, n)
        default: return nullptr;
        }
    case E::ORVCHANNEL_MUTEGROUP:
        switch (assignedType) {
        CH_CASE(INPUT, input, MutegroupAssign, i, n)
        CH_CASE(IPADIN, ipadin, MutegroupAssign, i, n)
        CH_CASE(FXSEND, fxsend, MutegroupAssign, i, n)
        CH_CASE(FXRETURN, fxreturn, MutegroupAssign, i, n)
        CH_CASE(SUBGROUP, subgroup, MutegroupAssign, i, n)
        CH_CASE(AUX, aux, MutegroupAssign, i, n)
        CH_CASE(MATRIX, matrix, MutegroupAssign, i, n)
        CH_CASE(MAINOUT, mainout, MutegroupAssign, i, n)
        default: return nullptr;
        }
    case E::ORVCHANNEL_VIEWGROUP:
        switch (assignedType) {
        CH_CASE(INPUT, input, UserbankAssign, i, n)
        CH_CASE(IPADIN, ipadin, UserbankAssign, i, n)
        CH_CASE(FXRETURN, fxreturn, UserbankAssign, i, n)
        CH_CASE(SUBGROUP, subgroup, UserbankAssign, i, n)
        CH_CASE(VCA, vca, UserbankAssign, i, n)
        default: return nullptr;
        }
    case E::ORVCHANNEL_MAINOUT:
        switch (assignedType) {
        CH_CASE(INPUT, input, Lrassign, i)
        CH_CASE(IPADIN, ipadin, Lrassign, i)
        CH_CASE(FXRETURN, fxreturn, Lrassign, i)
        CH_CASE(SUBGROUP, subgroup, Lrassign, i)
        default: return nullptr;
        }
    default:
        return nullptr;
    }
}

Parameter *Channel::assignmentTo(OrvEnums::OrvChannel masterType, int n) const
{
    if (!indexBelowCount(n, masterType))
        return nullptr;
    return assignmentOf(validModel(), masterType, m_type, m_instance, n);
}

ParameterList Channel::assignListFor(OrvEnums::OrvChannel masterType) const
{
    return collect(countOf(masterType), [this, masterType](int n) { return assignmentTo(masterType, n); });
}

Parameter *Channel::subGroupAssignParameter(int subGroup) const
{
    return assignmentTo(E::ORVCHANNEL_SUBGROUP, subGroup);
}

Parameter *Channel::vcaAssignParameter(int vca) const
{
    return assignmentTo(E::ORVCHANNEL_VCA, vca);
}

Parameter *Channel::muteGroupAssignParameter(int muteGroup) const
{
    return assignmentTo(E::ORVCHANNEL_MUTEGROUP, muteGroup);
}

Parameter *Channel::viewGroupAssignParameter(int viewGroup) const
{
    return assignmentTo(E::ORVCHANNEL_VIEWGROUP, viewGroup);
}

Parameter *Channel::lrAssignParameter() const
{
    return assignmentOf(validModel(), E::ORVCHANNEL_MAINOUT, m_type, m_instance, 0);
}

ParameterList Channel::subGroupAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_SUBGROUP);
}

ParameterList Channel::vcaAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_VCA);
}

ParameterList Channel::muteGroupAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_MUTEGROUP);
}

ParameterList Channel::viewGroupAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_VIEWGROUP);
}

Parameter *Channel::assignParameterForMasterChannel(Channel *assignedChannel) const
{
    Channel *master = assignedChannel;
    if (!master || !isValid() || !master->isValid())
        return nullptr;
    const int n = master->getInstance();
    switch (master->getType()) {
    case E::ORVCHANNEL_SUBGROUP: return subGroupAssignParameter(n);
    case E::ORVCHANNEL_VCA: return vcaAssignParameter(n);
    case E::ORVCHANNEL_MUTEGROUP: return muteGroupAssignParameter(n);
    case E::ORVCHANNEL_VIEWGROUP: return viewGroupAssignParameter(n);
    case E::ORVCHANNEL_MAINOUT: return lrAssignParameter();
    default: return nullptr;
    }
}

ParameterList Channel::assignParametersForMasterChannelType(OrvEnums::OrvChannel assignedChannelType) const
{
    ParameterList list;
    if (!isValid())
        return list;
    // Candidates beyond the model's count are invalid masters and answer
    // nothing, so they are not created just to be asked.
    const int candidates = qMin(kAssignmentCandidates, countOf(assignedChannelType));
    for (int n = 0; n < candidates; ++n) {
        Channel *master = m_channelModel->getChannel(assignedChannelType, n, ALWAYS_LINKED_NO);
        if (Parameter *parameter = assignParameterForMasterChannel(master))
            list.append(parameter);
    }
    return list;
}

ParameterList Channel::assignmentParametersFromChannels(QList<Channel *> channels) const
{
    ParameterList list;
    if (!isAssignedChannel() || !m_parameterModel)
        return list;
    // The main output takes its assignments without a bus index.
    if (m_type != E::ORVCHANNEL_MAINOUT && !indexBelowCount(m_instance, m_type))
        return list;
    for (Channel *channel : channels) {
        if (!channel || !channel->isValid())
            continue;
        if (Parameter *parameter = assignmentOf(m_parameterModel, m_type, channel->getType(),
                                                channel->getInstance(), m_instance))
            list.append(parameter);
    }
    return list;
}

ParameterList Channel::assignmentParameters() const
{
    if (!m_channelModel)
        return ParameterList();
    return assignmentParametersFromChannels(m_channelModel->allChannels());
}

ParameterList Channel::assignmentParametersForArrayOfTypes(QList<OrvEnums::OrvChannel> channelTypes) const
{
    if (!m_channelModel)
        return ParameterList();
    return assignmentParametersFromChannels(m_channelModel->channelListForTypes(channelTypes));
}

QList<Channel *> Channel::assignedChannels() const
{
    QList<Channel *> channels;
    if (!isAssignedChannel() || !m_channelModel)
        return channels;
    for (Parameter *parameter : assignmentParameters()) {
        if (!parameter->getValue().toBool())
            continue;
        channels.append(m_channelModel->getChannel(OrvEnums::OrvChannel(parameter->getChannel()),
                                                   parameter->getChannelInstance() - 1, ALWAYS_LINKED_NO));
    }
    return channels;
}
