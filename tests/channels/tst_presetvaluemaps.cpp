/*
 * Moves parameters off their defaults, runs the preset copy and paste functions, and compares
 * whole groups of parameters afterwards. The block helpers list one section of a channel in a
 * fixed order, so the results of values() and defaults() can be compared position by position.
 * Every test gets its own mixer from init(), and pointers to channels, parameters and effect rows
 * are good until cleanup() releases it. The picture importer is shared state outside the mixer: a
 * test that installs one capturing its own locals has to take it out again before they go.
 */
#include <QtTest>

#include "ChannelTestKit.h"
#include "CompressorPresetData.h"
#include "EqualizerPresetData.h"
#include "FXPresetData.h"
#include "GatePresetData.h"
#include "GraphicEqualizerPresetData.h"
#include "InputChannelPresetData.h"
#include "MessageCapture.h"
#include "OutputChannelPresetData.h"
#include "OutputEqualizerPresetData.h"
#include "PresetClipboard.h"
#include "PresetTypes.h"
#include "PresetValues.h"

// The value maps of every preset type and the preset clipboard, on an offline
// model-12 mixer: copy and paste round trips, defaults for missing keys, the
// special rules, and values fitted to their parameter.
namespace {

using ChannelTestKit::DevicePtr;
using E = OrvEnums;

// Moves every parameter of the list away from its default (within range).
void disturb(const ParameterList &list)
{
    // A list may hold null for a parameter the channel lacks, and a string has no range to move
    // in.
    for (Parameter *p : list) {
        if (!p || p->getFormat() == TOLVAN_FORMAT_STRING)
            continue;
        const double min = p->getMin().toDouble();
        const double max = p->getMax().toDouble();
        const double def = p->getDefaultValue().toDouble();
        // Steps a third of the range up, or down if that would pass the top. A range of -15 to 15
        // with default 0 gives 10; 0 to 1 with default 1 gives 1.33, too high, and so 0.67. The
        // step down cannot pass the bottom, because it is taken just when the default lies in the
        // upper third.
        double v = def + (max - min) / 3.0;
        if (v > max)
            v = def - (max - min) / 3.0;
        if (p->getFormat() == TOLVAN_FORMAT_BOOL)
            p->setValue(!p->getDefaultValue().toBool(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        else if (p->getFormat() == TOLVAN_FORMAT_FLOAT)
            p->setValue(float(v), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        else
            p->setValue(int(std::round(v)), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
}

// A null parameter becomes an invalid QVariant instead of being dropped, so that entries of two
// lists stay at matching positions.
QVariantList values(const ParameterList &list)
{
    QVariantList result;
    for (Parameter *p : list)
        result << (p ? p->getValue() : QVariant());
    return result;
}

QVariantList defaults(const ParameterList &list)
{
    QVariantList result;
    for (Parameter *p : list)
        result << (p ? p->getDefaultValue() : QVariant());
    return result;
}

// The model comes first, so callers can leave it out with mid(1). The high-pass filter is not part
// of the block, as equalizerRules checks it separately.
ParameterList eqBlock(Channel *c)
{
    ParameterList list { c->eqModelParameter() };
    list << c->eqGainParameters() << c->eqFrequencyParameters() << c->eqQParameters() << c->eqTypeParameters();
    return list;
}

// Model first, as in eqBlock. The enable switch is missing here, so wholeChannels compares it on
// its own.
ParameterList compBlock(Channel *c)
{
    return { c->compModelParameter(), c->compThreshParameter(), c->compRatioParameter(), c->compAttackParameter(),
             c->compReleaseParameter(), c->compGainParameter(), c->compKneeParameter() };
}

ParameterList gateBlock(Channel *c)
{
    return { c->gateModelParameter(), c->gateThreshParameter(), c->gateRangeParameter(), c->gateAttackParameter(),
             c->gateHoldParameter(), c->gateReleaseParameter() };
}

// Adds both filters to the EQ block, since the output equalizer preset carries them as well.
ParameterList outputEqBlock(Channel *c)
{
    ParameterList list = eqBlock(c);
    list << c->hpfEnableParameter() << c->hpfFrequencyParameter() << c->hpfSlopeParameter() << c->lpfEnableParameter()
         << c->lpfFrequencyParameter() << c->lpfSlopeParameter();
    return list;
}

// Lists the type and then the rows of the type selected at the time of the call, from row 1 on;
// row 0 is left out. Set the type before calling this, and call it again after a change of type,
// or the list refers to the rows of the former type. Without a row table it holds the type alone.
ParameterList fxBlock(Channel *c)
{
    ParameterList list { c->fxTypeidParameter() };
    PresetValues::FxRows *rows = PresetValues::fxRows(c->getDevice());
    const int type = c->fxTypeidParameter()->getValue().toInt();
    for (int row = 1; rows && row < rows->fxRowCount(type); ++row)
        list << rows->fxRow(c->getInstance(), type, row);
    return list;
}

Channel *channel(OrvDevice *device, E::OrvChannel type, int instance)
{
    return device->channelModel()->getChannel(type, instance);
}

} // namespace

class tst_PresetValueMaps : public QObject
{
    Q_OBJECT

private:
    DevicePtr m_device;

private slots:
    void init() { m_device = ChannelTestKit::deviceFor(12); }
    void cleanup() { m_device.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("equalizer") << int(PresetTypes::Equalizer) << int(E::ORVCHANNEL_INPUT);
        QTest::newRow("compressor") << int(PresetTypes::Compressor) << int(E::ORVCHANNEL_INPUT);
        QTest::newRow("gate") << int(PresetTypes::Gate) << int(E::ORVCHANNEL_INPUT);
        QTest::newRow("graphic equalizer") << int(PresetTypes::GraphicEqualizer) << int(E::ORVCHANNEL_AUX);
        QTest::newRow("output equalizer") << int(PresetTypes::OutputEqualizer) << int(E::ORVCHANNEL_AUX);
        QTest::newRow("fx") << int(PresetTypes::FX) << int(E::ORVCHANNEL_FXRETURN);
    }
    // Copy then paste through the clipboard onto another channel gives the
    // same values; pasting an empty-keyed map afterwards gives the defaults.
    void roundTrip()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        Channel *source = channel(m_device.get(), E::OrvChannel(kind), 0);
        Channel *target = channel(m_device.get(), E::OrvChannel(kind), 1);
        // Kept as a function and called anew for each comparison, because the list for an effect
        // depends on the type selected at that moment.
        std::function<ParameterList(Channel *)> block;
        switch (type) {
        case PresetTypes::Equalizer: block = eqBlock; break;
        case PresetTypes::Compressor: block = compBlock; break;
        case PresetTypes::Gate: block = gateBlock; break;
        case PresetTypes::GraphicEqualizer: block = [](Channel *c) { return c->geqGainParameters(); }; break;
        case PresetTypes::OutputEqualizer: block = outputEqBlock; break;
        default:
            source->fxTypeidParameter()->setValue(7u, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            block = fxBlock;
        }
        // For an effect the type is left out: moving it would leave the disturbed rows behind
        // under type 7 while another type is selected.
        disturb(block(source).mid(type == PresetTypes::FX ? 1 : 0));
        // If source and target already agreed, the comparison after the paste would prove nothing.
        QVERIFY(values(block(source)) != values(block(target)));

        PresetClipboard clipboard;
        // Starts after the set-up, so the check at the end covers copy and paste alone. A warning
        // there would mean that a copied value did not fit its own parameter.
        MessageCapture capture;
        QVERIFY(clipboard.copyPresetFromChannel(type, source));
        QVERIFY(!clipboard.presetEmptyForType(type));
        QVERIFY(clipboard.pastePresetIntoChannel(type, target));
        QCOMPARE(values(block(target)), values(block(source)));
        QVERIFY2(capture.messages(QtWarningMsg).isEmpty(), qPrintable(capture.messages(QtWarningMsg).join(QLatin1Char(10))));
    }

    void equalizerRules()
    {
        Channel *c = channel(m_device.get(), E::ORVCHANNEL_INPUT, 0);
        disturb(eqBlock(c).mid(1));
        // A map with keys missing resets the model and bands to defaults
        // and leaves the high-pass filter alone.
        c->hpfFrequencyParameter()->setValue(200.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        c->hpfEnableParameter()->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        PresetValueMap empty;
        EqualizerPresetData::pasteToChannel(c, empty);
        QCOMPARE(values(eqBlock(c)), defaults(eqBlock(c)));
        QCOMPARE(c->hpfFrequencyParameter()->getValue().toFloat(), 200.0f);

        // The high-pass switch is taken only with EQ model 1.
        PresetValueMap map { { "model", 0.0 }, { "hpfEnable", false }, { "hpffreq", 90.0 } };
        // With model 0 the paste skips "hpfEnable" but still takes "hpffreq": the switch stays
        // true while the frequency goes from 200 to 90. The same map with model 1 then turns the
        // switch off.
        EqualizerPresetData::pasteToChannel(c, map);
        QCOMPARE(c->hpfEnableParameter()->getValue(), QVariant(true));
        QCOMPARE(c->hpfFrequencyParameter()->getValue(), QVariant(90.0f));
        map.insert("model", 1.0);
        EqualizerPresetData::pasteToChannel(c, map);
        QCOMPARE(c->hpfEnableParameter()->getValue(), QVariant(false));

        // An FX return has an EQ but no high-pass filter: made-up values.
        PresetValueMap copy;
        EqualizerPresetData::copyFromChannel(channel(m_device.get(), E::ORVCHANNEL_FXRETURN, 0), copy);
        QCOMPARE(copy.value("hpffreq"), QVariant(20.0f));
        QCOMPARE(copy.value("hpfEnable"), QVariant(false));
        QVERIFY(!copy.contains("type2") && copy.contains("type4"));
    }

    void dynamicsWithoutModelSelectModelZero()
    {
        Channel *c = channel(m_device.get(), E::ORVCHANNEL_INPUT, 0);
        c->compModelParameter()->setValue(1, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        c->gateModelParameter()->setValue(1, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        c->compRatioParameter()->setValue(6.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The model parameters were set to 1 so that the reset to 0 shows. The other dynamics
        // values follow a different rule from the equalizer's: a missing "ratio" leaves the 6.0 in
        // place instead of restoring the default.
        PresetValueMap empty;
        CompressorPresetData::pasteToChannel(c, empty);
        GatePresetData::pasteToChannel(c, empty);
        QCOMPARE(c->compModelParameter()->getValue(), QVariant(0));
        QCOMPARE(c->gateModelParameter()->getValue(), QVariant(0));
        QCOMPARE(c->compRatioParameter()->getValue(), QVariant(6.0f));

        // A channel without a gate copies input 1's neutral gate.
        channel(m_device.get(), E::ORVCHANNEL_INPUT, 0)->gateThreshParameter()->setValue(
            -20.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        PresetValueMap gate;
        GatePresetData::copyFromChannel(channel(m_device.get(), E::ORVCHANNEL_AUX, 0), gate);
        QCOMPARE(gate.size(), 6);
        // c is that same input 1, now at -20, so the match shows that the copy takes the default
        // of the threshold and not its present value.
        QCOMPARE(gate.value("threshold"), c->gateThreshParameter()->getDefaultValue());
    }

    void outputEqualizerRules()
    {
        Channel *aux = channel(m_device.get(), E::ORVCHANNEL_AUX, 0);
        aux->lpfFrequencyParameter()->setValue(800.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        aux->eqGainParameter(1)->setValue(5.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        PresetValueMap map { { "hpffreq", 60.0 } };
        // Missing keys are treated in two ways here: the absent low-pass frequency goes from 800
        // to its maximum, while the absent "gain1" keeps its 5.0. The one key present, "hpffreq",
        // is written.
        OutputEqualizerPresetData::pasteToChannel(aux, map);
        QCOMPARE(aux->lpfFrequencyParameter()->getValue(), aux->lpfFrequencyParameter()->getMax());
        QCOMPARE(aux->eqGainParameter(1)->getValue(), QVariant(5.0f));
        QCOMPARE(aux->hpfFrequencyParameter()->getValue(), QVariant(60.0f));

        Channel *fx = channel(m_device.get(), E::ORVCHANNEL_FXRETURN, 0);
        const QVariantList before = values(eqBlock(fx));
        // Both keys name things an FX return has, yet an output equalizer paste must leave its
        // whole EQ block as it was.
        PresetValueMap gains { { "gain1", 4.0 }, { "model", 1.0 } };
        OutputEqualizerPresetData::pasteToChannel(fx, gains);
        QCOMPARE(values(eqBlock(fx)), before);
    }

    // The type is switched before its rows; rows the map lacks and an absent
    // type are reset to their defaults.
    void effectTypeFirst()
    {
        Channel *fx = channel(m_device.get(), E::ORVCHANNEL_FXRETURN, 0);
        PresetValues::FxRows *rows = PresetValues::fxRows(m_device.get());
        QVERIFY(rows);
        // Starts from type 2, so the paste has to switch the type. Row 3 is then looked up under
        // type 7, the type named by the map.
        fx->fxTypeidParameter()->setValue(2u, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        PresetValueMap map { { "typeid", 7.0 }, { "fxgeneric_3", 3.5 } };
        FXPresetData::pasteToChannel(fx, map);
        QCOMPARE(fx->fxTypeidParameter()->getValue(), QVariant(7u));
        QCOMPARE(rows->fxRow(0, 7, 3)->getValue(), QVariant(3.5f));
        QCOMPARE(rows->fxRow(0, 7, 2)->getValue(), rows->fxRow(0, 7, 2)->getDefaultValue());

        rows->fxRow(0, 7, 3)->setValue(5.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Without "typeid" the rows are handled under type 7, which is still selected, and the
        // type ends at its default. Were the type reset first, the 100.0 would go to the rows of
        // the default type. Row 3 was set to 5.0 so that its reset can be seen.
        PresetValueMap noType { { "fxgeneric_2", 100.0 } };
        FXPresetData::pasteToChannel(fx, noType);
        QCOMPARE(rows->fxRow(0, 7, 2)->getValue(), QVariant(100.0f));
        QCOMPARE(rows->fxRow(0, 7, 3)->getValue(), rows->fxRow(0, 7, 3)->getDefaultValue());
        QCOMPARE(fx->fxTypeidParameter()->getValue(), fx->fxTypeidParameter()->getDefaultValue());
    }

    // The channel clipboard pastes with no picture folder: a user picture
    // index is set, but no file is looked for (an empty base would name
    // ".png" in the working folder).
    void pasteWithoutPictureFolderImportsNoPicture_data()
    {
        // The folder column is really a path without its extension: the paste appends ".png", so
        // "/p/channelImage" is reported to the importer as "/p/channelImage.png".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("imported");
        QTest::newRow("input, no folder") << int(E::ORVCHANNEL_INPUT) << QString() << QStringList();
        QTest::newRow("output, no folder") << int(E::ORVCHANNEL_AUX) << QString() << QStringList();
        QTest::newRow("input, preset folder") << int(E::ORVCHANNEL_INPUT) << QStringLiteral("/p/channelImage")
                                              << QStringList { "/p/channelImage.png" };
        QTest::newRow("output, preset folder") << int(E::ORVCHANNEL_AUX) << QStringLiteral("/p/channelImage")
                                               << QStringList { "/p/channelImage.png" };
    }
    void pasteWithoutPictureFolderImportsNoPicture()
    {
        QFETCH(int, kind);
        QFETCH(QString, folder);
        QFETCH(QStringList, imported);
        Channel *target = channel(m_device.get(), E::OrvChannel(kind), 1);
        QStringList calls;
        PresetValues::setChannelPictureImporter([&](Channel *, const QString &path) { calls << path; });
        PresetValueMap map { { "channelImageIndex", 7 } };
        if (kind == E::ORVCHANNEL_INPUT)
            InputChannelPresetData::pasteToChannel(target, map, folder);
        else
            OutputChannelPresetData::pasteToChannel(target, map, folder);
        // Taken out before the comparisons, because a failing QCOMPARE returns at once and the
        // importer refers to the local list.
        PresetValues::setChannelPictureImporter(nullptr);
        QCOMPARE(calls, imported);
        // Without a folder the index is the clipboard's, of the same show;
        // with one the show gives the index once it holds the picture (this
        // importer holds none).
        QCOMPARE(target->imageIndexParameter()->getValue(), QVariant(imported.isEmpty() ? 7 : 0));
    }

    void wholeChannels()
    {
        Channel *source = channel(m_device.get(), E::ORVCHANNEL_INPUT, 0);
        Channel *target = channel(m_device.get(), E::ORVCHANNEL_INPUT, 1);
        // The models are left at their defaults here and below; the parameters behind them are
        // moved.
        disturb(eqBlock(source).mid(1));
        disturb(compBlock(source).mid(1));
        disturb(gateBlock(source).mid(1));
        QVERIFY(source->giveName(QStringLiteral("Lead")));
        source->imageIndexParameter()->setValue(1005, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        source->compEnableParameter()->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        PresetValueMap map;
        InputChannelPresetData::copyFromChannel(source, map);
        QVERIFY(map.value("equalizer").toMap().contains("gain1"));

        QStringList imported;
        PresetValues::setChannelPictureImporter([&](Channel *, const QString &path) { imported << path; });
        // A folder is passed on purpose: the importer must stay unused because of the index 1005,
        // not for want of a path.
        InputChannelPresetData::pasteToChannel(target, map, QStringLiteral("/x/channelImage"));
        QCOMPARE(values(eqBlock(target)), values(eqBlock(source)));
        QCOMPARE(values(compBlock(target)), values(compBlock(source)));
        QCOMPARE(values(gateBlock(target)), values(gateBlock(source)));
        QCOMPARE(target->getNameParameterValue(), QStringLiteral("Lead"));
        QCOMPARE(target->compEnableParameter()->getValue(), QVariant(false));
        QVERIFY(imported.isEmpty()); // a built-in icon only sets the index
        QCOMPARE(target->imageIndexParameter()->getValue(), QVariant(1005));

        // A user picture is taken into the current show, which gives the
        // channel its own slot (this importer none): the preset's slot
        // number is not taken. An empty name never clears the target's.
        PresetValueMap picture { { "channelImageIndex", 3.0 }, { "channelName", QString() } };
        // This map holds just a picture and an empty name, so the name and index checked below are
        // those left by the paste before.
        InputChannelPresetData::pasteToChannel(target, picture, QStringLiteral("/x/channelImage"));
        QCOMPARE(imported, QStringList { "/x/channelImage.png" });
        QCOMPARE(target->getNameParameterValue(), QStringLiteral("Lead"));
        QCOMPARE(target->imageIndexParameter()->getValue(), QVariant(1005));
        // The importer refers to the local list, and the pastes that follow do not need it.
        PresetValues::setChannelPictureImporter(nullptr);

        // Defaults clear the name and picture.
        InputChannelPresetData::applyDefaultsToChannel(target);
        QCOMPARE(target->getNameParameterValue(), QString());
        QCOMPARE(target->imageIndexParameter()->getValue(), QVariant(0));
        // The model is left out of this comparison, which covers the bands.
        QCOMPARE(values(eqBlock(target)).mid(1), defaults(eqBlock(target)).mid(1));

        // Output channels: a map without "eqEnable" and "alignDelayDist"
        // switches the EQ on and the delay to 0.
        Channel *aux = channel(m_device.get(), E::ORVCHANNEL_AUX, 0);
        Channel *aux2 = channel(m_device.get(), E::ORVCHANNEL_AUX, 1);
        disturb(aux->geqGainParameters());
        disturb(outputEqBlock(aux).mid(1));
        PresetValueMap out;
        OutputChannelPresetData::copyFromChannel(aux, out);
        OutputChannelPresetData::pasteToChannel(aux2, out, QString());
        QCOMPARE(values(aux2->geqGainParameters()), values(aux->geqGainParameters()));
        QCOMPARE(values(outputEqBlock(aux2)), values(outputEqBlock(aux)));
        // Both are set away from the expected result, true and 0.0, so that the paste of the bare
        // map has something to change.
        aux2->eqEnableParameter()->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        aux2->alignmentDelayDistanceParameter()->setValue(10.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        PresetValueMap bare;
        OutputChannelPresetData::pasteToChannel(aux2, bare, QString());
        QCOMPARE(aux2->eqEnableParameter()->getValue(), QVariant(true));
        QCOMPARE(aux2->alignmentDelayDistanceParameter()->getValue(), QVariant(0.0f));
    }

    // Values from a file come as doubles: they are stored in the
    // parameter's own type and clamped into its range with a warning.
    void valuesFitTheirParameter()
    {
        Channel *c = channel(m_device.get(), E::ORVCHANNEL_INPUT, 0);
        PresetValueMap map { { "threshold", 12.0 }, { "ratio", 3.0 }, { "knee", 0.0 }, { "model", QStringLiteral("x") } };
        MessageCapture capture;
        // Each key tries one case: 12.0 lies above the threshold's range and is cut to its top, 0;
        // 3.0 has to be stored as a float; 0.0 is a double for an integer parameter; and "x" is no
        // number, which must give a warning and leave an integer in the model.
        CompressorPresetData::pasteToChannel(c, map);
        QCOMPARE(c->compThreshParameter()->getValue(), QVariant(0.0f));
        QCOMPARE(c->compRatioParameter()->getValue().userType(), int(QMetaType::Float));
        QCOMPARE(c->compKneeParameter()->getValue(), QVariant(0));
        QCOMPARE(c->compModelParameter()->getValue().userType(), int(QMetaType::Int));
        QVERIFY(capture.contains("threshold"));
        QVERIFY(capture.contains("model"));
    }

    void clipboardTypes()
    {
        PresetClipboard clipboard;
        Channel *c = channel(m_device.get(), E::ORVCHANNEL_INPUT, 0);
        QVERIFY(clipboard.copyPresetFromChannel(PresetTypes::Compressor, c));
        // A second copy of another type must not replace the first: each type has its own place in
        // the clipboard.
        QVERIFY(clipboard.copyPresetFromChannel(PresetTypes::Equalizer, c));
        QVERIFY(!clipboard.presetEmptyForType(PresetTypes::Compressor));
        QVERIFY(!clipboard.presetEmptyForType(PresetTypes::Equalizer));
        QVERIFY(clipboard.presetEmptyForType(PresetTypes::Gate));
        QVERIFY(!clipboard.pastePresetIntoChannel(PresetTypes::Gate, c));
        QVERIFY(!clipboard.copyPresetFromChannel(PresetTypes::Compressor, nullptr));
        // The clipboard refuses these types for copy and paste alike and reports them as empty.
        // The casts give the enumerators the same type as the plain 42, which the braced list
        // needs.
        for (int type : { int(PresetTypes::Reverb), int(PresetTypes::Delay), int(PresetTypes::InputChannel),
                          int(PresetTypes::OutputChannel), 42 }) {
            QVERIFY(!clipboard.copyPresetFromChannel(type, c));
            QVERIFY(clipboard.presetEmptyForType(type));
            QVERIFY(!clipboard.pastePresetIntoChannel(type, c));
        }
        clipboard.clearAllPresetClipboards();
        QVERIFY(clipboard.presetEmptyForType(PresetTypes::Equalizer));
    }
};

// The test class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_PresetValueMaps)
#include "tst_presetvaluemaps.moc"
