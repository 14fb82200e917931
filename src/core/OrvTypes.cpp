#include "OrvTypes.h"

#include "MeterParameter.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterEnums.h"
#include "TolvanEnums.h"

void registerOrvMetaTypes()
{
    qRegisterMetaType<Orv_target>("Orv_target");
    qRegisterMetaType<TOLVAN_format>("TOLVAN_format");
    qRegisterMetaType<carillo_parameter_value>("carillo_parameter_value");
    qRegisterMetaType<TOLVAN_xml_version>("TOLVAN_xml_version");
    qRegisterMetaType<ParameterEnums::SPECIAL_SETTER>("ParameterEnums::SPECIAL_SETTER");
    qRegisterMetaType<TolvanEnums::TOLVAN_brand>("TolvanEnums::TOLVAN_brand");
    qRegisterMetaType<TolvanEnums::CORVANE_model>("TolvanEnums::CORVANE_model");
    qRegisterMetaType<TolvanEnums::BRASK_model>("TolvanEnums::BRASK_model");
    qRegisterMetaType<OrvEnums::OrvChannel>("OrvEnums::OrvChannel");
    qRegisterMetaType<OrvEnums::OrvEffect>("OrvEnums::OrvEffect");
    qRegisterMetaType<OrvEnums::OrvQualifier>("OrvEnums::OrvQualifier");
    qRegisterMetaType<OrvEnums::OrvParameter>("OrvEnums::OrvParameter");
    qRegisterMetaType<OrvEnums::TOLVAN_routingsrc>("OrvEnums::TOLVAN_routingsrc");
    qRegisterMetaType<OrvEnums::TOLVAN_metertype>("OrvEnums::TOLVAN_metertype");
    // Pointer types handed to QML by invokable methods before any QML type
    // registration may have run.
    qRegisterMetaType<Parameter*>("Parameter*");
    qRegisterMetaType<MeterParameter*>("MeterParameter*");
    qRegisterMetaType<OrvDeviceParameterModel*>("OrvDeviceParameterModel*");
}
