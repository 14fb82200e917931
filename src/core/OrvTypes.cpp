/*
 * Registers the core enums, value types and pointer types with Qt's meta-type system, which finds
 * them by name when it queues a signal or handles a QVariant. One function does it all, and
 * Parameter.cpp has it run when the application object starts. Registering a type again under the
 * same name returns its existing id, so a repeated call changes nothing.
 */
#include "OrvTypes.h"

#include "MeterReading.h"
#include "ParameterBatch.h"

#include "MeterParameter.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterEnums.h"
#include "TolvanEnums.h"

void registerOrvMetaTypes()
{
    qRegisterMetaType<Orv_target>("Orv_target");
    qRegisterMetaType<MeterReadings>("MeterReadings");
    // A queued signal copies its arguments, so a batch can cross between the GUI thread and a
    // connection only as a registered type.
    qRegisterMetaType<ParameterBatch>("ParameterBatch");
    qRegisterMetaType<TOLVAN_format>("TOLVAN_format");
    // This name and TOLVAN_xml_version are typedefs of quint32, so both become aliases of the id
    // of uint; a QVariant cannot tell them apart.
    qRegisterMetaType<carillo_parameter_value>("carillo_parameter_value");
    qRegisterMetaType<TOLVAN_xml_version>("TOLVAN_xml_version");
    // Enums inside a namespace or class keep their qualified name, because queued connections look
    // a type up as the signal's signature spells it, as in Parameter::valueChangedByObject.
    qRegisterMetaType<ParameterEnums::SPECIAL_SETTER>("ParameterEnums::SPECIAL_SETTER");
    qRegisterMetaType<TolvanEnums::TOLVAN_brand>("TolvanEnums::TOLVAN_brand");
    qRegisterMetaType<TolvanEnums::CORVANE_model>("TolvanEnums::CORVANE_model");
    qRegisterMetaType<TolvanEnums::BRASK_model>("TolvanEnums::BRASK_model");
    qRegisterMetaType<OrvEnums::OrvChannel>("OrvEnums::OrvChannel");
    qRegisterMetaType<OrvEnums::OrvEffect>("OrvEnums::OrvEffect");
    qRegisterMetaType<OrvEnums::OrvQualifier>("OrvEnums::OrvQualifier");
    qRegisterMetaType<OrvEnums::OrvParameter>("OrvEnums::OrvParameter");
    qRegisterMetaType<OrvEnums::TOLVAN_routingsrc>("OrvEnums::TOLVAN_routingsrc");
    qRegisterMetaType<OrvEnums::TOLVAN_palette>("OrvEnums::TOLVAN_palette");
    qRegisterMetaType<OrvEnums::TOLVAN_slope>("OrvEnums::TOLVAN_slope");
    qRegisterMetaType<OrvEnums::TOLVAN_model>("OrvEnums::TOLVAN_model");
    qRegisterMetaType<OrvEnums::TOLVAN_knee>("OrvEnums::TOLVAN_knee");
    qRegisterMetaType<OrvEnums::TOLVAN_eq>("OrvEnums::TOLVAN_eq");
    qRegisterMetaType<OrvEnums::TOLVAN_sendsrc>("OrvEnums::TOLVAN_sendsrc");
    qRegisterMetaType<OrvEnums::TOLVAN_response>("OrvEnums::TOLVAN_response");
    qRegisterMetaType<OrvEnums::TOLVAN_metertype>("OrvEnums::TOLVAN_metertype");
    qRegisterMetaType<OrvEnums::TOLVAN_peakhold>("OrvEnums::TOLVAN_peakhold");
    qRegisterMetaType<OrvEnums::TOLVAN_cliphold>("OrvEnums::TOLVAN_cliphold");
    qRegisterMetaType<OrvEnums::TOLVAN_fx_waveform>("OrvEnums::TOLVAN_fx_waveform");
    qRegisterMetaType<OrvEnums::TOLVAN_fx_voices>("OrvEnums::TOLVAN_fx_voices");
    // Pointer types handed to QML by invokable methods before any QML type
    // registration may have run.
    qRegisterMetaType<Parameter*>("Parameter*");
    qRegisterMetaType<MeterParameter*>("MeterParameter*");
    qRegisterMetaType<OrvDeviceParameterModel*>("OrvDeviceParameterModel*");
}
