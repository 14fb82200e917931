/*
 * Translates between speaker model texts and model numbers and picks a picture for each, with the
 * generic model and picture for whatever lies outside the Skerry range.
 */
#include "SkerryDeviceInfo.h"

#include "DeviceNames.h"

namespace {

bool isSkerry(int model)
{
    // Relies on the Skerry models being one unbroken run of enum values.
    return model >= TolvanEnums::BRASK_MODEL_SKERRY_A && model <= TolvanEnums::BRASK_MODEL_SKERRY_I;
}

} // namespace

SkerryDeviceInfo* SkerryDeviceInfo::singleton()
{
    // Created on first use and not deleted here, so the pointer outlives static destruction.
    static SkerryDeviceInfo* const instance = new SkerryDeviceInfo;
    return instance;
}

SkerryDeviceInfo::SkerryDeviceInfo(QObject* parent)
    : QObject(parent)
{
}

TolvanEnums::BRASK_model SkerryDeviceInfo::modelFromString(const QString& text) const
{
    const TolvanEnums::BRASK_model model = BRASK_name2model(text);
    return isSkerry(model) ? model : TolvanEnums::BRASK_MODEL_GENERIC;
}

QString SkerryDeviceInfo::stringFromModel(TolvanEnums::BRASK_model model) const
{
    return stringForModel(TolvanEnums::TOLVAN_BRAND_BRASK, quint16(model));
}

QString SkerryDeviceInfo::image(const QString& model) const
{
    return image(modelFromString(model));
}

QString SkerryDeviceInfo::image(TolvanEnums::BRASK_model model) const
{
    if (!isSkerry(model))
        return QStringLiteral("qrc:/images/running_man.png");
    // The model text doubles as the picture's file name, so the two must change together.
    return QStringLiteral("qrc:/images/%1.png").arg(stringFromModel(model));
}
