#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

class Channel;
class OrvDevice;
class Parameter;

// A value map: fixed, case-sensitive keys to parameter values; the content of
// a preset's "data" file and of the preset and channel clipboards.
typedef QMap<QString, QVariant> PresetValueMap;

// Writes map[key] into the parameter with the user setter, so a connected
// mixer receives it like a user edit. Nothing happens for a null parameter or
// an absent key. The value is first fitted to the parameter: converted to its
// format and clamped into its range (a value outside the range is logged),
// and a value that is no number for a numeric parameter is refused.
void applyMapValueToParameter(PresetValueMap &map, const QString &key, Parameter *parameter);

// The pieces every value-map class shares, and the two services that the
// layers above install: the typed rows of a mixer's effects (the effects
// model) and taking a preset's channel picture into the current show (the
// show library).
class PresetValues
{
public:
    // The typed rows of one mixer's effects processors.
    class FxRows
    {
    public:
        virtual ~FxRows() = default;
        // Rows of the type, placeholder row 0 included; 0 outside the types.
        virtual int fxRowCount(int fxType) = 0;
        // Null when any index is outside the model.
        virtual Parameter *fxRow(int fxIndex, int fxType, int row) = 0;
    };
    using FxRowsLookup = std::function<FxRows *(OrvDevice *device)>;
    using PictureImporter = std::function<void(Channel *channel, const QString &picturePath)>;

    static void setFxRowsLookup(FxRowsLookup lookup);
    static void setChannelPictureImporter(PictureImporter importer);

    // Null without an installed lookup or without an effects model.
    static FxRows *fxRows(OrvDevice *device);
    // Asks the installed importer to add the picture file to the current
    // show for the channel; logged and ignored without one. The channel's
    // mixer's show gate first: refused (said), nothing is taken in.
    static void importChannelPicture(Channel *channel, const QString &picturePath);

    // Every non-null parameter to its default, in list order, with the user
    // setter.
    static void applyDefaultsToParameters(const QList<Parameter *> &list);
    // The value fitted to the parameter's format and range; invalid when it
    // cannot be (logged with the key).
    static QVariant fittedValue(const QVariant &value, const Parameter *parameter, const QString &key);
    static void setUser(Parameter *parameter, const QVariant &value);

    // The name and picture keys of both whole-channel maps. A copy writes the
    // name only when not empty and the picture index only when not 0; a paste
    // never clears a name, and a picture index below 1000 (a user picture)
    // takes channelPictureBase + ".png" into the current show (nothing with
    // an empty base: the channel clipboard has no picture folder), once the
    // picture parameter took the index (it asks the mixer's show gate);
    // refused, nothing of the picture is sent.
    static void copyNameAndPicture(Channel *channel, PresetValueMap &map);
    static void pasteNameAndPicture(Channel *channel, PresetValueMap &map, const QString &channelPictureBase);

private:
    PresetValues() = delete;
};
