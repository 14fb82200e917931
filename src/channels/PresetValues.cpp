#include "PresetValues.h"
#include "LogCategories.h"

#include <QtGlobal>

#include <cfloat>
#include <cmath>

#include "Channel.h"
#include "OrvDevice.h"
#include "Parameter.h"

namespace {

// Installed on the GUI thread before any preset is pasted.
PresetValues::FxRowsLookup &fxLookup()
{
    static PresetValues::FxRowsLookup lookup;
    return lookup;
}

PresetValues::PictureImporter &pictureImporter()
{
    static PresetValues::PictureImporter importer;
    return importer;
}

bool isNumberLike(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

void logClamp(const QString &key, double value, const QVariant &min, const QVariant &max)
{
    qCWarning(lcChannels, "preset value %s = %g lies outside %g to %g and is clamped", qPrintable(key), value,
             min.toDouble(), max.toDouble());
}

} // namespace

void PresetValues::setFxRowsLookup(FxRowsLookup lookup)
{
    fxLookup() = std::move(lookup);
}

void PresetValues::setChannelPictureImporter(PictureImporter importer)
{
    pictureImporter() = std::move(importer);
}

PresetValues::FxRows *PresetValues::fxRows(OrvDevice *device)
{
    return device && fxLookup() ? fxLookup()(device) : nullptr;
}

void PresetValues::importChannelPicture(Channel *channel, const QString &picturePath)
{
    OrvDevice *device = channel ? channel->getDevice() : nullptr;
    if (device && !device->acceptsShowRequest(QStringLiteral("addUserImage")))
        return;
    if (!pictureImporter()) {
        qCWarning(lcChannels, "no show takes the channel picture %s", qPrintable(picturePath));
        return;
    }
    pictureImporter()(channel, picturePath);
}

void PresetValues::setUser(Parameter *parameter, const QVariant &value)
{
    if (parameter)
        parameter->setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

void PresetValues::applyDefaultsToParameters(const QList<Parameter *> &list)
{
    for (Parameter *parameter : list) {
        if (parameter)
            setUser(parameter, parameter->getDefaultValue());
    }
}

QVariant PresetValues::fittedValue(const QVariant &value, const Parameter *parameter, const QString &key)
{
    const TOLVAN_format format = parameter->getFormat();
    if (format == TOLVAN_FORMAT_STRING) {
        if (value.userType() == QMetaType::QString)
            return value;
        qCWarning(lcChannels, "preset value %s is not a text and is not applied", qPrintable(key));
        return QVariant();
    }
    if (!isNumberLike(value)) {
        qCWarning(lcChannels, "preset value %s is not a number and is not applied", qPrintable(key));
        return QVariant();
    }
    double d = value.toDouble();
    if (!std::isfinite(d)) {
        qCWarning(lcChannels, "preset value %s is not a finite number and is not applied", qPrintable(key));
        return QVariant();
    }
    const QVariant min = parameter->getMin();
    const QVariant max = parameter->getMax();
    switch (format) {
    case TOLVAN_FORMAT_FLOAT: {
        // Compared in single precision, the parameter's own.
        float f = float(qBound(-double(FLT_MAX), d, double(FLT_MAX)));
        const float lo = min.toFloat();
        const float hi = max.toFloat();
        if (f < lo || f > hi) {
            logClamp(key, d, min, max);
            f = qBound(lo, f, hi);
        }
        return QVariant(f);
    }
    case TOLVAN_FORMAT_INT:
    case TOLVAN_FORMAT_UINT: {
        double r = std::round(d);
        const double lo = min.toDouble();
        const double hi = max.toDouble();
        if (r < lo || r > hi) {
            logClamp(key, d, min, max);
            r = qBound(lo, r, hi);
        }
        if (format == TOLVAN_FORMAT_INT)
            return QVariant(int(r));
        return QVariant(uint(r));
    }
    case TOLVAN_FORMAT_BOOL:
        if (d != 0.0 && d != 1.0)
            logClamp(key, d, min, max);
        return QVariant(d != 0.0);
    default:
        qCWarning(lcChannels, "preset value %s meets a parameter of unknown format", qPrintable(key));
        return QVariant();
    }
}

// Shared by both whole-channel maps: the name is written only when not empty
// (a paste never clears a name); a user picture below 1000 is taken into the
// current show from the preset's picture file.
void PresetValues::pasteNameAndPicture(Channel *channel, PresetValueMap &map, const QString &channelPictureBase)
{
    const auto name = map.constFind(QStringLiteral("channelName"));
    if (name != map.constEnd() && name.value() != QVariant(QString()) && channel->nameParameter()) {
        const QVariant fitted = fittedValue(name.value(), channel->nameParameter(), QStringLiteral("channelName"));
        if (fitted.isValid())
            (void)channel->giveName(fitted.toString(), Channel::NamePasted);
    }

    const auto index = map.constFind(QStringLiteral("channelImageIndex"));
    if (index == map.constEnd())
        return;
    // Without a folder there is no picture: an empty base would name a file
    // in the working folder.
    const bool userPicture = index.value().toDouble() < 1000.0 && !channelPictureBase.isEmpty();
    Parameter *picture = channel->imageIndexParameter();
    if (!picture)
        return;
    const QVariant fitted = fittedValue(index.value(), picture, QStringLiteral("channelImageIndex"));
    if (!fitted.isValid())
        return;
    // A preset's user picture goes into the mixer's show, which gives the
    // channel the slot it lands in once it holds it: the preset's own slot
    // number names another picture of this show, or none. Refused (no room,
    // the folder, the show gate), the channel keeps its own picture.
    if (userPicture) {
        importChannelPicture(channel, channelPictureBase + QStringLiteral(".png"));
        return;
    }
    // The picture parameter asks the mixer's show gate itself.
    setUser(picture, fitted);
}

// The name and picture keys of a copy; shared by both whole-channel maps.
void PresetValues::copyNameAndPicture(Channel *channel, PresetValueMap &map)
{
    const QString name = channel->getNameParameterValue();
    if (!name.isEmpty())
        map.insert(QStringLiteral("channelName"), name);
    if (Parameter *image = channel->imageIndexParameter()) {
        const int index = image->getValue().toInt();
        if (index != 0)
            map.insert(QStringLiteral("channelImageIndex"), index);
    }
}

void applyMapValueToParameter(PresetValueMap &map, const QString &key, Parameter *parameter)
{
    if (!parameter)
        return;
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return;
    const QVariant value = PresetValues::fittedValue(it.value(), parameter, key);
    if (value.isValid())
        PresetValues::setUser(parameter, value);
}
