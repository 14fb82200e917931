/*
 * Builds a small parameter model from literal row tables. The constructor runs createParameters(),
 * which turns each table into Parameter objects whose pid is the row's position in its list, and
 * then builds the dictionary tree. The accessors and CRC ids further down name those positions as
 * plain numbers, so row order, ids and the string and meter counts have to change together.
 */
#pragma once

#include <cstring>

#include "OrvDeviceParameterModel.h"

// A small concrete parameter model for the core tests: a few rows in every
// list, built the way a real model builds its tables, and two overridden
// per-control accessors.
class TestParameterModel : public OrvDeviceParameterModel
{
public:
    // One table row: the seven address keys and the parameter kind.
    struct Row {
        // The tables below fill these fields by position. Seven neighbours share the type int, so
        // two swapped fields would still compile and give wrong addresses.
        int channel;
        int channelInstance;
        int effect;
        int effectInstance;
        int qualifier;
        int qualifierInstance;
        int parameter;
        TOLVAN_format format;
    };

    explicit TestParameterModel(QObject* parent = nullptr) : OrvDeviceParameterModel(parent)
    {
        // The tables come first, because the tree call takes no arguments and can only work on
        // what the lists already hold. During construction the virtual call lands on the override
        // in this class, even for an object of a derived class.
        createParameters();
        buildDictionaryTree();
    }

    // A row's index becomes its pid: rows 0 and 1 are the two faders inputFader() returns. Row 6
    // has INVALID keys yet still takes up a position, so the aux send after it gets pid 7.
    static QList<Row> snapshotRows()
    {
        using E = OrvEnums;
        const TOLVAN_format f = TOLVAN_FORMAT_FLOAT;
        return {
            {E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_NULL, 0, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_FADER, f},
            {E::ORVCHANNEL_INPUT, 2, E::ORVEFFECT_NULL, 0, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_FADER, f},
            {E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_PEQ, 1, E::ORVQUALIFIER_HIGH, 1, E::ORVPARAMETER_GAIN, f},
            {E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_PEQ, 1, E::ORVQUALIFIER_LOW, 1, E::ORVPARAMETER_GAIN, f},
            {E::ORVCHANNEL_AUX, 1, E::ORVEFFECT_NULL, 0, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_FADER, f},
            {E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_AUXSEND, 2, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_FADER, f},
            {E::ORVCHANNEL_INVALID, 0, E::ORVEFFECT_INVALID, 0, E::ORVQUALIFIER_INVALID, 0, E::ORVPARAMETER_INVALID, f},
            {E::ORVCHANNEL_INPUT, 2, E::ORVEFFECT_AUXSEND, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_FADER, f},
        };
    }

    // temperature() reads row 0 and rtaEnable() reads row 3, so a row inserted before either one
    // shifts what they return.
    static QList<Row> globalRows()
    {
        using E = OrvEnums;
        return {
            {E::ORVCHANNEL_NULL, 0, E::ORVEFFECT_SETTINGS, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_TEMPERATURE, TOLVAN_FORMAT_INT},
            {E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_SOLO, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_SOLO, TOLVAN_FORMAT_BOOL},
            {E::ORVCHANNEL_INPUT, 2, E::ORVEFFECT_SOLO, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_SOLO, TOLVAN_FORMAT_BOOL},
            {E::ORVCHANNEL_NULL, 0, E::ORVEFFECT_RTA, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_ENABLE, TOLVAN_FORMAT_BOOL},
        };
    }

    // These rows differ only in channel and channel instance; effect, qualifier and kind are the
    // same in all three.
    static QList<Row> showRows()
    {
        using E = OrvEnums;
        return {
            {E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_SHOW, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_SAFE, TOLVAN_FORMAT_BOOL},
            {E::ORVCHANNEL_INPUT, 2, E::ORVEFFECT_SHOW, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_SAFE, TOLVAN_FORMAT_BOOL},
            {E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_SHOW, 1, E::ORVQUALIFIER_NULL, 0, E::ORVPARAMETER_SAFE, TOLVAN_FORMAT_BOOL},
        };
    }

    // Twelve info rows: 1 the show checksum, 3 the image's, 11 the notes'.
    static QList<Row> infoRows()
    {
        using E = OrvEnums;
        QList<Row> rows;
        // Twelve is the smallest count that yields position 11, which notesCrc() reads.
        for (int i = 0; i < 12; ++i) {
            const int kind = i == 1 ? E::ORVPARAMETER_SHOWCRC
                : i == 3            ? E::ORVPARAMETER_IMAGECRC
                : i == 11           ? E::ORVPARAMETER_NOTESCRC
                                    : E::ORVPARAMETER_CRC;
            // The nine plain CRC rows share all seven keys, so only the pid tells them apart.
            rows.append({E::ORVCHANNEL_NULL, 0, E::ORVEFFECT_SHOW, 1, E::ORVQUALIFIER_NULL, 0, kind,
                         TOLVAN_FORMAT_UINT});
        }
        return rows;
    }

    static constexpr int snapshotStringCount = 3;
    static constexpr int globalStringCount = 2;
    // Must stay at least 2, since showName() reads position 1.
    static constexpr int showStringCount = 2;
    // rtaMeterBand() reads position 3, the last of these four.
    static constexpr int meterCount = 4;

    void createParameters() override
    {
        fill(m_snapshotParameters, ORV_TARGET_SNAPSHOT, snapshotRows());
        fill(m_globalParameters, ORV_TARGET_GLOBAL, globalRows());
        fill(m_showParameters, ORV_TARGET_SHOW, showRows());
        fill(m_infoParameters, ORV_TARGET_INFO, infoRows());
        fillStrings(m_snapshotStringParameters, ORV_TARGET_SNAPSHOT, snapshotStringCount);
        fillStrings(m_globalStringParameters, ORV_TARGET_GLOBAL, globalStringCount);
        fillStrings(m_showStringParameters, ORV_TARGET_SHOW, showStringCount);
        // The loop below appends, so without this a repeated call would leave the old meters in
        // front and positions would no longer match ids.
        m_meterParameters.clear();
        // With four meters, 0 to 2 are normal and 3 is the RTA band.
        for (int i = 0; i < meterCount; ++i)
            appendMeter(new MeterParameter(this, ORV_TARGET_METER, i,
                                           i == meterCount - 1 ? OrvEnums::METERTYPE_RTA_BAND
                                                               : OrvEnums::METERTYPE_NORMAL));
    }

    Parameter* temperature() override { return globalParameterFromID(0); }
    // Controls that have no row in these tables answer nullptr, so code run against this model has
    // to cope with that.
    Parameter* lastSnapshot() override { return nullptr; }
    Parameter* snapshotDirty() override { return nullptr; }
    Parameter* rtaEnable() override { return globalParameterFromID(3); }
    Parameter* rtaInputChannel() override { return nullptr; }
    Parameter* functionGeneratorFader() override { return nullptr; }
    Parameter* functionGeneratorFrequency() override { return nullptr; }
    Parameter* functionGeneratorFunction() override { return nullptr; }
    Parameter* functionGeneratorEnable() override { return nullptr; }
    Parameter* soloLocation() override { return nullptr; }
    Parameter* lrDefeat() override { return nullptr; }
    int infoCrcId() override { return 1; }
    int imageCrcId() override { return 3; }
    // For n from 0 up the id lies past the twelve info rows, so no parameter in this model carries
    // it: n = 2 gives 112.
    int imageCrcId(int n) override { return 110 + n; }
    int notesCrcId() override { return 11; }
    // value() yields nullptr when the position does not exist, where at() would assert.
    Parameter* imageCrc() override { return m_infoParameters.value(3); }
    Parameter* notesCrc() override { return m_infoParameters.value(11); }
    // Has to equal the position that showName() reads.
    int showNameId() override { return 1; }
    Parameter* showName() override { return m_showStringParameters.value(1); }

    // Overridden per-control accessors, as a concrete model writes them.
    Parameter* inputFader(int input) override { return input == 0 || input == 1 ? snapshotParameterFromID(input) : nullptr; }
    MeterParameter* rtaMeterBand(int band) override { return band == 0 ? m_meterParameters.value(3) : nullptr; }
    using OrvDeviceParameterModel::imageCrc;
    using OrvDeviceParameterModel::imageCrcId;

    // Lets a test hand in a list that breaks the position-equals-pid rule.
    void appendSnapshotForTest(Parameter* p) { appendParameter(m_snapshotParameters, p); }
    // The constructor built the tree before any appended parameter existed, so call this after
    // appendSnapshotForTest() to build it again from the longer list.
    void rebuildIndexForTest() { buildDictionaryTree(); }

private:
    // Replaces the list's contents with one parameter per row. The index serves as both pid and
    // position, which is the rule that lookups by fixed number rest on.
    void fill(QList<Parameter*>& list, Orv_target target, const QList<Row>& rows)
    {
        list.clear();
        for (int i = 0; i < rows.size(); ++i) {
            const Row& r = rows.at(i);
            // Instances are narrowed to 16 bits, so table values must lie within 0 to 65535. The
            // trailing constants are the same for every row, whatever its format.
            appendParameter(list, new Parameter(this, unsigned(i), r.format, target, r.channel,
                                                quint16(r.channelInstance), r.effect,
                                                quint16(r.effectInstance), r.qualifier,
                                                quint16(r.qualifierInstance), r.parameter,
                                                0xFFFFFFFFu, 0u, 0x42C80000u, 0u, false));
        }
    }

    // Every string parameter in a list gets the same address and kind, so only its pid, again the
    // position, distinguishes it.
    void fillStrings(QList<Parameter*>& list, Orv_target target, int count)
    {
        list.clear();
        for (int i = 0; i < count; ++i)
            appendParameter(list, new Parameter(this, unsigned(i), TOLVAN_FORMAT_STRING, target,
                                                OrvEnums::ORVCHANNEL_NULL, 0, 0, 0, 0, 0,
                                                OrvEnums::ORVPARAMETER_NAME, 0xFFFFFFFFu, 0, 0, 0,
                                                false));
    }
};
