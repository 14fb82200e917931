/*
 * Checks how a mixer's FX parameters stay in step: each FX return has numbered generic words, and
 * the rows of each effect type give those words a typed meaning. Static tests compare the type
 * table, the accessors and the value conversion with fixed figures. The others build a fresh
 * device, change it as the interface or the mixer would, and count signals on the generic words to
 * tell a value that is sent from one that is only stored. Control runs from a typed row to its
 * word, from a reported word to the row of the current type, and from a picked type to a delayed
 * push of its rows. The order matters throughout: starting values are set before the spies are
 * created, so that only the step under test is counted.
 */
#include <QtTest>

#include <cstring>
#include <memory>

#include "FxParameterModel.h"
#include "FxTypeTable.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "Parameter.h"
#include "TestHome.h"

namespace {

using DevicePtr = std::unique_ptr<OrvDevice>;
using Setter = ParameterEnums::SPECIAL_SETTER;

// The caller owns the device, and the parameters and models reached through it are plain pointers
// into it. They must not be used once the returned pointer is reset or leaves scope.
DevicePtr mixer(int model)
{
    return DevicePtr(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                           QStringLiteral("Effects")));
}

// Copies the bytes of the float instead of converting its value, because generic words hold floats
// as raw bits: 250.0f becomes 0x437A0000, not 250. memcpy does this without breaking the aliasing
// rules.
quint32 bits(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// n counts from 1, so that it equals the number of the typed row that shares the word, while the
// lookup counts from 0. Row 4 of a type is therefore generic(device, fx, 4), which asks for index
// 3.
Parameter *generic(OrvDevice *device, int fx, int n)
{
    return device->parameterModel()->fxGenericParamValue(fx, n - 1);
}

Parameter *typeId(OrvDevice *device, int fx)
{
    return device->parameterModel()->fxTypeid(fx);
}

// The mixer reports a word, as the connection hands it over.
void report(Parameter *p, quint32 raw)
{
    // The word is passed with the parameter's own format, so the caller supplies it already
    // encoded: a delay of 500 goes to a generic word as bits(500.0f), a type id as the plain
    // number 11. SETTER_DEVICE marks the change as coming from the mixer, not from a user.
    p->externalBytesReceived(false, p->getFormat(), raw, Setter::SETTER_DEVICE);
}

// Calls a model method by its name, so that tests can be driven by table data. Null is a real
// answer here, given for an FX return out of range, so a name the model lacks gives the address -1
// instead. A misspelt name thus cannot pass a test that expects null.
Parameter *accessor(FxParameterModel *model, const char *name, int instance)
{
    // The lookup compares the full normalised signature, so the argument list is part of the key
    // and must be written without spaces.
    const int index = model->metaObject()->indexOfMethod(QByteArray(name) + "(int)");
    if (index < 0)
        return reinterpret_cast<Parameter *>(-1);
    // Starts as null, so a call that could not be made reads as null and not as a stray pointer.
    Parameter *result = nullptr;
    // A direct connection is needed because a queued call cannot hand back a return value.
    model->metaObject()->method(index).invoke(model, Qt::DirectConnection, Q_RETURN_ARG(Parameter *, result),
                                              Q_ARG(int, instance));
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the test of the same name. The home is the only state the tests share. Devices are
// local to a test, so the home outlives them.
class TestFxParameterModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    void initTestCase()
    {
        // Runs before the first test. If the check below fails, Qt Test skips the test functions,
        // so none of them builds a device without a valid home.
        home.reset(new TestHome);
        QVERIFY(home->isValid());
    }

    // The type index: names, colours, table names and row counts.
    void types_data()
    {
        // The row count includes row 0, a placeholder without a generic word. Mono Delay with 6
        // rows therefore uses words 1 to 5, and Generic with 16 rows uses words 1 to 15.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("table");
        // Type 0 is a valid entry with a name and a colour but no rows at all, not even the
        // placeholder.
        QTest::newRow("0") << 0 << 0 << "None" << "999999" << "";
        QTest::newRow("1") << 1 << 16 << "Generic" << "999999" << "gFXGenericParameterTable";
        QTest::newRow("2") << 2 << 14 << "Plate Reverb" << "ee3524" << "gFXReverb_plateParameterTable";
        QTest::newRow("3") << 3 << 14 << "Ambience Reverb" << "ee3524" << "gFXReverb_ambienceParameterTable";
        QTest::newRow("4") << 4 << 14 << "Small Room Reverb" << "ee3524" << "gFXReverb_small_roomParameterTable";
        QTest::newRow("5") << 5 << 14 << "Medium Room Reverb" << "ee3524" << "gFXReverb_med_roomParameterTable";
        QTest::newRow("6") << 6 << 14 << "Large Room Reverb" << "ee3524" << "gFXReverb_large_roomParameterTable";
        QTest::newRow("7") << 7 << 14 << "Hall Reverb" << "ee3524" << "gFXReverb_hallParameterTable";
        QTest::newRow("8") << 8 << 14 << "Cathedral Reverb" << "ee3524" << "gFXReverb_cathedralParameterTable";
        QTest::newRow("9") << 9 << 15 << "Gated Reverb" << "ee3524" << "gFXReverb_gatedParameterTable";
        QTest::newRow("10") << 10 << 14 << "Spring Reverb" << "ee3524" << "gFXReverb_springParameterTable";
        QTest::newRow("11") << 11 << 6 << "Mono Delay" << "2e70b7" << "gFXDelay_monoParameterTable";
        QTest::newRow("12") << 12 << 6 << "Tape Echo Delay" << "2e70b7" << "gFXDelay_tape_echoParameterTable";
        QTest::newRow("13") << 13 << 6 << "Stereo Delay" << "2e70b7" << "gFXDelay_stereoParameterTable";
        QTest::newRow("14") << 14 << 6 << "Ping Pong Delay" << "2e70b7" << "gFXDelay_ping_pongParameterTable";
        QTest::newRow("15") << 15 << 6 << "Multitap Delay" << "2e70b7" << "gFXDelay_multitapParameterTable";
        QTest::newRow("16") << 16 << 8 << "Phaser" << "854d9e" << "gFXPhaserParameterTable";
        QTest::newRow("17") << 17 << 5 << "Tremolo" << "854d9e" << "gFXTremoloParameterTable";
        QTest::newRow("18") << 18 << 9 << "Rotary" << "854d9e" << "gFXRotaryParameterTable";
        QTest::newRow("19") << 19 << 7 << "Mono Chorus" << "854d9e" << "gFXChorus_monoParameterTable";
        QTest::newRow("20") << 20 << 7 << "Stereo Chorus" << "854d9e" << "gFXChorus_stereoParameterTable";
        QTest::newRow("21") << 21 << 8 << "Flanger" << "854d9e" << "gFXFlangerParameterTable";
        QTest::newRow("22") << 22 << 8 << "Mod Delay" << "854d9e" << "gFXModdelayParameterTable";
        QTest::newRow("23") << 23 << 16 << "Sweep Filter Manual" << "854d9e" << "gFXSweepfilter_manualParameterTable";
        QTest::newRow("24") << 24 << 16 << "Sweep Filter Auto" << "854d9e" << "gFXSweepfilter_autoParameterTable";
        QTest::newRow("25") << 25 << 16 << "Sweep Filter LFO" << "854d9e" << "gFXSweepfilter_lfoParameterTable";
        // 26 and -1 are the nearest ids beyond either end of the table. The model must answer them
        // with a fallback name, the neutral colour and no rows.
        QTest::newRow("26: outside") << 26 << 0 << "Oops" << "999999" << "";
        QTest::newRow("-1: outside") << -1 << 0 << "Oops" << "999999" << "";
    }

    void types()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(QString, name);
        QFETCH(QString, colour);
        QFETCH(QString, table);
        DevicePtr device = mixer(12);
        FxParameterModel *model = device->fxParameterModel();
        QCOMPARE(model->numberOfFxParametersForType(type), rows);
        QCOMPARE(model->nameForFxType(type), name);
        QCOMPARE(model->colorForFxType(type), colour);
        // Ids outside the table have no entry to look up, so for them only the answers of the
        // model are compared.
        if (type >= 0 && type < FxTypes::typeCount) {
            const FxTypeDescriptor &entry = g_tFXTable().at(type);
            QCOMPARE(entry.typeId, type);
            QCOMPARE(entry.rowCount, rows);
            // The entry states its size twice. Both must agree, because loops over the rows use
            // either one: tableTotals() goes by the list, everyRow() by the stored count.
            QCOMPARE(entry.rows.size(), rows);
            QCOMPARE(QString::fromLatin1(entry.tableName), table);
        }
    }

    // Whole-table figures: 273 rows, 248 accessors, the format histogram and
    // the fixed fields of every row.
    void tableTotals()
    {
        int rows = 0;
        int accessors = 0;
        QMap<int, int> formats;
        // Type 0 adds nothing to the totals, since its row list is empty.
        for (const FxTypeDescriptor &type : g_tFXTable()) {
            for (int n = 0; n < type.rows.size(); ++n) {
                const FxRowDescriptor &r = type.rows.at(n);
                ++rows;
                ++formats[r.format];
                QCOMPARE(r.channel, 0);
                // The table describes a row once for all FX returns, so the instance stays 0 here.
                // The number of the return is filled in when the model builds its parameters,
                // which everyRow() checks.
                QCOMPARE(int(r.channelInstance), 0);
                // The placeholder carries effect 0 even within a type's own table, while the rows
                // after it carry the id of their type.
                QCOMPARE(r.effect, n == 0 ? 0 : type.typeId);
                QCOMPARE(r.linkedRow, -1);
                QCOMPARE(r.destinationLinkRow, -1);
                // Having no accessor is what marks row 0. everyRow() relies on this to skip the
                // lookup by name.
                QCOMPARE(r.accessor == nullptr, n == 0);
                if (n == 0) {
                    QCOMPARE(r.parameter, 0);
                    QCOMPARE(r.format, TOLVAN_FORMAT_BOOL);
                    QCOMPARE(r.rawDefault, 0u);
                } else {
                    ++accessors;
                    // Codes are shared between types: 16 is the type setting of reverbs, delays
                    // and choruses alike. The code alone does not identify a row; the effect id is
                    // needed with it.
                    QVERIFY(r.parameter >= 1 && r.parameter <= 56);
                    // Equal limits would clamp whatever is written to a single value. The accessor
                    // name is the failure message, and it is known to be non-null from the check
                    // above.
                    QVERIFY2(r.rawMin != r.rawMax, r.accessor);
                }
            }
        }
        // The totals depend on one another. The 25 types with rows have one placeholder each, so
        // 273 - 25 leaves 248 accessors. The four formats add up as 213 + 17 + 15 + 28 = 273, and
        // 25 of the 28 bools are placeholders. A new row has to be entered in several of these
        // figures.
        QCOMPARE(rows, 273);
        QCOMPARE(accessors, 248);
        QCOMPARE(formats.value(TOLVAN_FORMAT_FLOAT), 213);
        QCOMPARE(formats.value(TOLVAN_FORMAT_INT), 17);
        QCOMPARE(formats.value(TOLVAN_FORMAT_UINT), 15);
        QCOMPARE(formats.value(TOLVAN_FORMAT_BOOL), 28);

        // Exactly one invokable accessor per named row, and no other.
        const QMetaObject &meta = FxParameterModel::staticMetaObject;
        // Counting starts at methodOffset() to leave out what QObject declares. The method type
        // leaves out signals and slots, and the single parameter leaves out invokable methods of
        // another shape. A new invokable method with one argument would change this count even if
        // it were no accessor.
        int declared = 0;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod m = meta.method(i);
            if (m.methodType() == QMetaMethod::Method && m.parameterCount() == 1)
                ++declared;
        }
        QCOMPARE(declared, 248);
    }

    // Anchor rows: address, format, range and default as the typed
    // parameter of a new model holds them.
    void anchors_data()
    {
        // The row is the place within the type and also the number of the generic word, while the
        // code is the address sent to the mixer. They are independent: sweepfilter_lfo_position is
        // row 15 with code 56. In the format column 0 is float, 1 is int, 2 is unsigned and 3 is
        // bool, as the variants beside it show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("min");
        QTest::addColumn<QVariant>("max");
        QTest::addColumn<QVariant>("def");
        QTest::newRow("generic_param1") << "generic_param1" << 1 << 1 << 1 << 0 << QVariant(0.0f) << QVariant(1.0f) << QVariant(0.0f);
        QTest::newRow("generic_param15") << "generic_param15" << 1 << 15 << 15 << 0 << QVariant(0.0f) << QVariant(1.0f) << QVariant(0.0f);
        QTest::newRow("reverb_plate_decay") << "reverb_plate_decay" << 2 << 3 << 18 << 0 << QVariant(1.0f) << QVariant(3.0f) << QVariant(2.0f);
        QTest::newRow("reverb_ambience_decay") << "reverb_ambience_decay" << 3 << 3 << 18 << 0 << QVariant(0.1f) << QVariant(1.3f) << QVariant(0.7f);
        QTest::newRow("reverb_small_room_decay") << "reverb_small_room_decay" << 4 << 3 << 18 << 0 << QVariant(0.5f) << QVariant(2.0f) << QVariant(1.25f);
        QTest::newRow("reverb_cathedral_type") << "reverb_cathedral_type" << 8 << 1 << 16 << 1 << QVariant(0) << QVariant(8) << QVariant(6);
        QTest::newRow("reverb_hall_lfdamping") << "reverb_hall_lfdamping" << 7 << 13 << 28 << 0 << QVariant(20.0f) << QVariant(20000.0f) << QVariant(20.0f);
        QTest::newRow("reverb_gated_release") << "reverb_gated_release" << 9 << 14 << 29 << 0 << QVariant(50.0f) << QVariant(3000.0f) << QVariant(250.0f);
        QTest::newRow("reverb_spring_decay") << "reverb_spring_decay" << 10 << 3 << 18 << 0 << QVariant(0.1f) << QVariant(10.0f) << QVariant(5.05f);
        QTest::newRow("reverb_spring_liveness") << "reverb_spring_liveness" << 10 << 10 << 25 << 0 << QVariant(0.0f) << QVariant(1.0f) << QVariant(0.5f);
        // The two delay types differ only in their default here, 0 for mono and 1 for tape echo.
        // The shared type setting thus records which delay was picked.
        QTest::newRow("delay_mono_type") << "delay_mono_type" << 11 << 1 << 16 << 1 << QVariant(0) << QVariant(4) << QVariant(0);
        QTest::newRow("delay_tape_echo_type") << "delay_tape_echo_type" << 12 << 1 << 16 << 1 << QVariant(0) << QVariant(4) << QVariant(1);
        QTest::newRow("delay_mono_delay") << "delay_mono_delay" << 11 << 2 << 30 << 0 << QVariant(10.0f) << QVariant(1600.0f) << QVariant(250.0f);
        QTest::newRow("delay_multitap_delay2") << "delay_multitap_delay2" << 15 << 3 << 31 << 0 << QVariant(10.0f) << QVariant(1600.0f) << QVariant(250.0f);
        QTest::newRow("delay_ping_pong_feedback") << "delay_ping_pong_feedback" << 14 << 4 << 32 << 0 << QVariant(0.0f) << QVariant(100.0f) << QVariant(20.0f);
        QTest::newRow("phaser_order") << "phaser_order" << 16 << 5 << 37 << 2 << QVariant(2u) << QVariant(12u) << QVariant(12u);
        QTest::newRow("phaser_waveform") << "phaser_waveform" << 16 << 3 << 35 << 2 << QVariant(0u) << QVariant(4u) << QVariant(0u);
        QTest::newRow("tremolo_depth") << "tremolo_depth" << 17 << 2 << 34 << 0 << QVariant(0.0f) << QVariant(1.0f) << QVariant(0.7f);
        QTest::newRow("rotary_ratehi") << "rotary_ratehi" << 18 << 4 << 42 << 0 << QVariant(0.1f) << QVariant(10.0f) << QVariant(6.7f);
        QTest::newRow("rotary_width") << "rotary_width" << 18 << 8 << 38 << 0 << QVariant(-1.0f) << QVariant(1.0f) << QVariant(0.7f);
        QTest::newRow("chorus_mono_type") << "chorus_mono_type" << 19 << 5 << 16 << 2 << QVariant(0u) << QVariant(3u) << QVariant(2u);
        QTest::newRow("chorus_stereo_type") << "chorus_stereo_type" << 20 << 5 << 16 << 2 << QVariant(0u) << QVariant(3u) << QVariant(3u);
        QTest::newRow("chorus_stereo_waveform") << "chorus_stereo_waveform" << 20 << 4 << 35 << 2 << QVariant(0u) << QVariant(5u) << QVariant(0u);
        QTest::newRow("flanger_feedback") << "flanger_feedback" << 21 << 5 << 32 << 0 << QVariant(-1.0f) << QVariant(1.0f) << QVariant(0.69f);
        // The same code can have another range in another type, so limits must be taken from the
        // row: code 30 starts at 10 for the mono delay above and at 60 for the mod delay below.
        QTest::newRow("moddelay_damping") << "moddelay_damping" << 22 << 6 << 20 << 0 << QVariant(500.0f) << QVariant(20000.0f) << QVariant(4000.0f);
        QTest::newRow("moddelay_delay") << "moddelay_delay" << 22 << 3 << 30 << 0 << QVariant(60.0f) << QVariant(1600.0f) << QVariant(500.0f);
        QTest::newRow("sweepfilter_manual_enable") << "sweepfilter_manual_enable" << 23 << 1 << 45 << 3 << QVariant(false) << QVariant(true) << QVariant(true);
        QTest::newRow("sweepfilter_auto_mode") << "sweepfilter_auto_mode" << 24 << 2 << 46 << 2 << QVariant(0u) << QVariant(2u) << QVariant(1u);
        QTest::newRow("sweepfilter_lfo_type") << "sweepfilter_lfo_type" << 25 << 3 << 16 << 1 << QVariant(0) << QVariant(12) << QVariant(8);
        QTest::newRow("sweepfilter_lfo_autolowergain") << "sweepfilter_lfo_autolowergain" << 25 << 11 << 54 << 0 << QVariant(-80.0f) << QVariant(0.0f) << QVariant(-40.0f);
        QTest::newRow("sweepfilter_lfo_position") << "sweepfilter_lfo_position" << 25 << 15 << 56 << 0 << QVariant(0.0f) << QVariant(1.0f) << QVariant(0.0f);
    }

    void anchors()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(int, code);
        QFETCH(int, format);
        QFETCH(QVariant, min);
        QFETCH(QVariant, max);
        QFETCH(QVariant, def);
        DevicePtr device = mixer(11);
        FxParameterModel *model = device->fxParameterModel();
        // Repeated for each FX return, since each has its own parameter objects for the same row.
        for (int fx = 0; fx < model->numberOfFxReturns(); ++fx) {
            Parameter *p = accessor(model, name.toLatin1().constData(), fx);
            // This comparison has to come before the null check. An unknown accessor name yields
            // the address -1, which is not null and would pass QVERIFY, but it differs from what
            // parameterAt() returns and so stops the test before the pointer is used.
            QCOMPARE(p, model->parameterAt(fx, type, row));
            QVERIFY(p);
            QCOMPARE(p->getParameter(), code);
            QCOMPARE(p->getEffect(), type);
            QCOMPARE(int(p->getFormat()), format);
            QCOMPARE(p->getMin(), min);
            QCOMPARE(p->getMax(), max);
            QCOMPARE(p->getDefaultValue(), def);
            // Nothing has been reported or edited yet, so a new parameter must already hold its
            // default.
            QCOMPARE(p->getValue(), def);
        }
    }

    // Every typed parameter of every FX return of both accepted models:
    // address, and the accessor of its row returns it.
    void everyRow_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("Garrow (11)") << 11;
        QTest::newRow("Hollins (12)") << 12;
    }

    void everyRow()
    {
        QFETCH(int, model);
        DevicePtr device = mixer(model);
        FxParameterModel *fxModel = device->fxParameterModel();
        QCOMPARE(fxModel->numberOfFxReturns(), 4);
        QCOMPARE(device->channelModel()->numberOfFxReturns(), 4);
        // The model creates the rows of every type for every return up front, placeholders
        // included: 4 * 273 = 1092 parameters. Switching the type therefore picks among existing
        // objects. Only direct children are counted, so parameters nested deeper would not blur
        // the figure.
        QCOMPARE(fxModel->findChildren<Parameter *>(QString(), Qt::FindDirectChildrenOnly).size(), 4 * 273);
        for (int fx = 0; fx < 4; ++fx) {
            for (const FxTypeDescriptor &type : g_tFXTable()) {
                for (int n = 0; n < type.rowCount; ++n) {
                    const FxRowDescriptor &r = type.rows.at(n);
                    Parameter *p = fxModel->parameterAt(fx, type.typeId, n);
                    QVERIFY(p);
                    QCOMPARE(p->parent(), fxModel);
                    // The pid is the row number within the type, so it repeats between types and
                    // between FX returns.
                    QCOMPARE(p->getPid(), n);
                    QCOMPARE(p->getTarget(), -1);
                    QCOMPARE(p->getChannel(), 0);
                    // Here the FX return takes the place of the 0 that the table holds as channel
                    // instance.
                    QCOMPARE(p->getChannelInstance(), fx);
                    QCOMPARE(p->getEffect(), r.effect);
                    QCOMPARE(p->getParameter(), r.parameter);
                    QCOMPARE(p->getLinkedPid(), -1);
                    QCOMPARE(p->getFormat(), r.format);
                    QCOMPARE(p->getBytes(true), r.rawDefault);
                    QVERIFY(p->getIsFxParameter());
                    if (r.accessor)
                        QCOMPARE(accessor(fxModel, r.accessor, fx), p);
                }
                // Rows run from 0 to rowCount - 1, so rowCount itself is the first index that must
                // give null. For type 0 this is already index 0.
                QVERIFY(!fxModel->parameterAt(fx, type.typeId, type.rowCount));
            }
        }
        // The accessors check the FX return themselves and answer null on both sides of the range
        // 0 to 3. The -1 address for an unknown name would fail these checks.
        QVERIFY(!accessor(fxModel, "reverb_plate_decay", 4));
        QVERIFY(!accessor(fxModel, "reverb_plate_decay", -1));
    }

    void parameterAtOutside_data()
    {
        // Each case breaks one bound while its other arguments stay valid, so a failure points at
        // the check that is absent. Plate and hall have 14 rows, numbered 0 to 13, which makes 14
        // the first row outside.
        QTest::addColumn<int>("fx");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::newRow("type 0 has no rows") << 0 << 0 << 0;
        QTest::newRow("plate row 14") << 0 << 2 << 14;
        QTest::newRow("hall row 14") << 0 << 7 << 14;
        QTest::newRow("FX return 4") << 4 << 2 << 1;
        QTest::newRow("FX return -1") << -1 << 2 << 1;
        QTest::newRow("type 26") << 0 << 26 << 1;
        QTest::newRow("type -1") << 0 << -1 << 1;
        QTest::newRow("row -1") << 0 << 2 << -1;
    }

    void parameterAtOutside()
    {
        QFETCH(int, fx);
        QFETCH(int, type);
        QFETCH(int, row);
        DevicePtr device = mixer(12);
        QVERIFY(!device->fxParameterModel()->parameterAt(fx, type, row));
        // This count is no upper bound for type ids: ids 24 and 25 have rows as well. Loops over
        // types need the table or FxTypes::typeCount.
        QCOMPARE(device->fxParameterModel()->numberOfFxTypes(), 24);
    }

    void convertValue_data()
    {
        // The rules differ by format. Float and unsigned exchange raw bits, int and unsigned wrap
        // modulo 2^32, and bool asks whether the word is nonzero.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("float to float unchanged") << 0 << 0 << QVariant(250.5f) << QVariant(250.5f);
        // 250 is 1.953125 * 2^7. The exponent field is 127 + 7 = 134, which gives 0x43000000, and
        // the fraction adds 0x7A0000, so the word is 0x437A0000. A numeric conversion would give
        // 250 instead.
        QTest::newRow("float to uint: the bits") << 0 << 2 << QVariant(250.0f) << QVariant(uint(0x437A0000));
        QTest::newRow("uint to float: the bits") << 2 << 0 << QVariant(uint(0x437A0000)) << QVariant(250.0f);
        QTest::newRow("int to uint") << 1 << 2 << QVariant(3) << QVariant(3u);
        QTest::newRow("negative int to uint") << 1 << 2 << QVariant(-1) << QVariant(0xFFFFFFFFu);
        QTest::newRow("uint to int") << 2 << 1 << QVariant(0xFFFFFFFEu) << QVariant(-2);
        // This direction loses information: 2 becomes true, and true goes back as 1. That is why a
        // reported 2 on a switch is later answered with a 1.
        QTest::newRow("uint 2 to bool") << 2 << 3 << QVariant(2u) << QVariant(true);
        QTest::newRow("uint 0 to bool") << 2 << 3 << QVariant(0u) << QVariant(false);
        QTest::newRow("bool to uint") << 3 << 2 << QVariant(true) << QVariant(1u);
        // Strings have no form as a word, so both directions yield 0xFFFFFFFF as an unsigned
        // value. Int -1 gives the same word, so the result alone does not show that a conversion
        // was impossible.
        QTest::newRow("string to uint") << 4 << 2 << QVariant(QStringLiteral("x")) << QVariant(0xFFFFFFFFu);
        QTest::newRow("uint to string") << 2 << 4 << QVariant(5u) << QVariant(0xFFFFFFFFu);
    }

    void convertValue()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant result = FxParameterModel::convertValue(TOLVAN_format(from), TOLVAN_format(to), value);
        QCOMPARE(result, expected);
        // Variants of different numeric types can compare equal, such as 3 and 3u, so the stored
        // type is checked on its own.
        QCOMPARE(result.userType(), expected.userType());
    }

    // An edit of a typed row, from the interface or by a preset paste, is
    // written into its generic word once, with the effects setter.
    void typedEditSendsOnce_data()
    {
        // The word column is what must end up in the generic parameter, after clamping and
        // encoding. The generic column is its number counted from 1, equal to the row.
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("fromQml");
        QTest::addColumn<int>("fx");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("generic");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<uint>("word");
        // QML numbers arrive as doubles, so 35.0 has to be narrowed to float before its bits are
        // taken. The paste case below passes a float directly.
        QTest::newRow("feedback, QML, 11") << 11 << true << 1 << "delay_mono_feedback" << 4 << QVariant(35.0) << uint(bits(35.0f));
        QTest::newRow("feedback, paste, 12") << 12 << false << 1 << "delay_mono_feedback" << 4 << QVariant(35.0f) << uint(bits(35.0f));
        // 20 is above the spring decay's maximum of 10, so the word must carry the clamped 10. The
        // row and the word would disagree if the raw input were mirrored.
        QTest::newRow("clamped decay, QML") << 12 << true << 3 << "reverb_spring_decay" << 3 << QVariant(20.0) << uint(bits(10.0f));
        QTest::newRow("phaser order, QML") << 11 << true << 0 << "phaser_order" << 5 << QVariant(7) << 7u;
        // The lower limit works the same way: the order starts at 2, so 1 is raised to 2 before it
        // is mirrored.
        QTest::newRow("phaser order below range") << 12 << true << 2 << "phaser_order" << 5 << QVariant(1) << 2u;
        QTest::newRow("sweep enable off") << 12 << true << 2 << "sweepfilter_auto_enable" << 1 << QVariant(false) << 0u;
        QTest::newRow("generic 15") << 11 << true << 1 << "generic_param15" << 15 << QVariant(0.5) << uint(bits(0.5f));
    }

    void typedEditSendsOnce()
    {
        QFETCH(int, model);
        QFETCH(bool, fromQml);
        QFETCH(int, fx);
        QFETCH(QString, name);
        QFETCH(int, generic);
        QFETCH(QVariant, value);
        QFETCH(uint, word);
        DevicePtr device = mixer(model);
        Parameter *typed = accessor(device->fxParameterModel(), name.toLatin1().constData(), fx);
        QVERIFY(typed);
        // The leading :: reaches the helper function, because QFETCH has declared a local int of
        // the same name. The report below flips the lowest bit of the expected word, so the edit
        // is a real change even where the expected word is 0, the value words start with. Without
        // it, switching the sweep filter off would write 0 over 0 and send nothing.
        Parameter *g = ::generic(device.get(), fx, generic);
        // The word differs beforehand (type 0 is current: no row follows it).
        report(g, word ^ 1u);
        // Created after the report above, so that its change is not counted.
        QSignalSpy sent(g, &Parameter::valueReadyToBeSent);
        QSignalSpy setters(g, &Parameter::valueChangedByObject);
        // Both ways in must have the same effect: the interface calls setValueFromQml(), while a
        // paste sets the value with a user setter.
        if (fromQml)
            typed->setValueFromQml(value);
        else
            typed->setValue(value, Setter::SETTER_USER);
        QCOMPARE(g->getValue().toUInt(), word);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(setters.count(), 1);
        // The first signal argument is the setter. The word carries SETTER_FX_SYNC whichever way
        // the edit came in, so listeners can tell a mirrored write from one the user or the mixer
        // made on the word itself.
        QCOMPARE(qvariant_cast<Setter>(setters.at(0).at(0)), Setter::SETTER_FX_SYNC);
        // The same value again sends nothing.
        typed->setValueFromQml(typed->getValue());
        QCOMPARE(sent.count(), 1);
    }

    // A change of a typed row 0 touches no generic word.
    void placeholderRowMirrorsNothing()
    {
        // Words are numbered from 1, so row 0 has none. A lookup by row - 1 without a check would
        // ask for index -1.
        DevicePtr device = mixer(12);
        QList<QSignalSpy *> spies;
        for (int n = 1; n <= 30; ++n)
            spies << new QSignalSpy(::generic(device.get(), 0, n), &Parameter::valueChangedByObject);
        // The placeholder is a bool that starts as false, so true is a real change and not one
        // dropped as equal.
        device->fxParameterModel()->parameterAt(0, 11, 0)->setValueFromQml(true);
        for (QSignalSpy *spy : spies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
    }

    // A word reported by the mixer reaches the row of the current type
    // locally; only a value the row had to clamp goes back.
    void reportedWordToTypedRow_data()
    {
        // The before column is the word held ahead of the type, and typedBefore overrides the row,
        // where an empty variant leaves it alone. Both exist to make the reported value a real
        // change. The sends column counts what goes back to the mixer.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<uint>("before");
        QTest::addColumn<QVariant>("typedBefore");
        QTest::addColumn<uint>("reported");
        QTest::addColumn<QVariant>("typedValue");
        QTest::addColumn<int>("sends");
        QTest::addColumn<uint>("genericAfter");
        const uint none = 0; // the word every generic value starts with
        QTest::newRow("mono delay 500") << 11 << 11 << 2 << none << QVariant() << uint(bits(500.0f)) << QVariant(500.0f) << 0 << uint(bits(500.0f));
        // 2000 is above the limit of 1600, so the row keeps 1600. The mixer still holds 2000, so
        // the corrected word has to go back once.
        QTest::newRow("mono delay 2000: clamped and sent") << 12 << 11 << 2 << none << QVariant() << uint(bits(2000.0f)) << QVariant(1600.0f) << 1 << uint(bits(1600.0f));
        // The switch is on by default, so the row is first set to false to make the change
        // visible. The reported 2 turns into true, true encodes as 1, and 1 differs from 2, so the
        // word is corrected with one send.
        QTest::newRow("sweep enable off, then 2: true, sent as 1") << 11 << 23 << 1 << none << QVariant(false) << 2u << QVariant(true) << 1 << 1u;
        // Words start at 0, so a report of 0 would change nothing. Setting 1 beforehand turns it
        // into a change that switches the row off, and as 0 encodes exactly, nothing is sent.
        QTest::newRow("sweep enable 1 then 0") << 12 << 23 << 1 << 1u << QVariant() << 0u << QVariant(false) << 0 << 0u;
        QTest::newRow("reverb type 3") << 12 << 7 << 1 << none << QVariant() << 3u << QVariant(3) << 0 << 3u;
        QTest::newRow("chorus voices 9: clamped to 3") << 11 << 20 << 5 << none << QVariant() << 9u << QVariant(3u) << 1 << 3u;
        QTest::newRow("generic 15") << 12 << 1 << 15 << none << QVariant() << uint(bits(0.25f)) << QVariant(0.25f) << 0 << uint(bits(0.25f));
    }

    void reportedWordToTypedRow()
    {
        QFETCH(int, model);
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(uint, before);
        QFETCH(QVariant, typedBefore);
        QFETCH(uint, reported);
        QFETCH(QVariant, typedValue);
        QFETCH(int, sends);
        QFETCH(uint, genericAfter);
        DevicePtr device = mixer(model);
        FxParameterModel *fxModel = device->fxParameterModel();
        // A return in the middle, so that a neighbour can be checked at the end for values that
        // spilled over.
        const int fx = 2;
        Parameter *g = ::generic(device.get(), fx, row);
        // The word comes before the type. While the type is still 0 no row follows the word, so
        // this step only prepares it.
        report(g, before);
        report(typeId(device.get(), fx), uint(type));
        Parameter *typed = fxModel->parameterAt(fx, type, row);
        if (typedBefore.isValid())
            typed->setLocalValue(typedBefore, Setter::SETTER_RECALL);
        QSignalSpy sent(g, &Parameter::valueReadyToBeSent);
        QSignalSpy typedSent(typed, &Parameter::valueReadyToBeSent);
        report(g, reported);
        QCOMPARE(typed->getValue(), typedValue);
        QCOMPARE(sent.count(), sends);
        // A correction travels through the generic word alone. If the typed parameter sent as
        // well, the mixer would get the same change twice.
        QCOMPARE(typedSent.count(), 0);
        QCOMPARE(g->getValue().toUInt(), genericAfter);
        // Other FX returns keep their rows.
        QCOMPARE(fxModel->parameterAt(1, type, row)->getValue(), fxModel->parameterAt(1, type, row)->getDefaultValue());
    }

    // Reports that reach no typed row: beyond the mirrored words, with type
    // 0, or with a type id outside the tables.
    void reportedWordWithoutRow_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("generic");
        // The generic type ends at row 15 and the sweep filter too, so word 16 is the first
        // without a row and word 30 the last one these tests use.
        QTest::newRow("word 16 of the generic type") << 1u << 16;
        QTest::newRow("word 30 of sweep filter") << 23u << 30;
        QTest::newRow("type 0") << 0u << 2;
        QTest::newRow("type 26") << 26u << 2;
        QTest::newRow("type 100") << 100u << 2;
        // The mono delay has rows 0 to 5. Word 6 exists on the mixer, but under this type it has
        // no typed counterpart.
        QTest::newRow("mono delay has no row 6") << 11u << 6;
    }

    void reportedWordWithoutRow()
    {
        QFETCH(uint, type);
        QFETCH(int, generic);
        DevicePtr device = mixer(12);
        FxParameterModel *fxModel = device->fxParameterModel();
        // The type is reported before the spies exist, so a change it makes to the rows is not
        // mistaken for an effect of the word.
        report(typeId(device.get(), 0), type);
        QList<QSignalSpy *> spies;
        // Watches the rows of all types and all returns, so a word landing in the wrong row shows
        // up as well as one landing in the expected place.
        for (Parameter *p : fxModel->findChildren<Parameter *>())
            spies << new QSignalSpy(p, &Parameter::valueChanged);
        Parameter *g = ::generic(device.get(), 0, generic);
        QSignalSpy sent(g, &Parameter::valueReadyToBeSent);
        // The bits of 0.75 are not 0, so the word does change, and silence from the rows is not
        // due to an equal value.
        report(g, bits(0.75f));
        QCOMPARE(sent.count(), 0);
        for (QSignalSpy *spy : spies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
    }

    // While the mixer's state is read nothing reaches the typed rows; the end
    // of the sync reloads every current type's rows.
    void syncReload()
    {
        DevicePtr device = mixer(12);
        FxParameterModel *fxModel = device->fxParameterModel();
        // Must come before the reports. During a sync the words arrive one by one and may come
        // before or after their type id, so a row loaded midway could mix two states.
        device->syncingDidChange(true);
        report(typeId(device.get(), 0), 11);
        report(typeId(device.get(), 3), 7);
        report(::generic(device.get(), 0, 2), bits(500.0f));
        report(::generic(device.get(), 0, 4), bits(150.0f)); // beyond the feedback range
        report(::generic(device.get(), 3, 3), bits(5.5f));
        // Both rows still show their defaults, although their words and types have already
        // arrived.
        QCOMPARE(fxModel->delay_mono_delay(0)->getValue(), QVariant(250.0f));
        QCOMPARE(fxModel->reverb_hall_decay(3)->getValue(), QVariant(4.0f));
        // The spies start after the reports and before the sync ends, so they see only what the
        // reload itself sends.
        QSignalSpy sentFeedback(::generic(device.get(), 0, 4), &Parameter::valueReadyToBeSent);
        QSignalSpy sentDelay(::generic(device.get(), 0, 2), &Parameter::valueReadyToBeSent);

        device->syncingDidChange(false);
        QCOMPARE(fxModel->delay_mono_delay(0)->getValue(), QVariant(500.0f));
        QCOMPARE(fxModel->delay_mono_feedback(0)->getValue(), QVariant(100.0f));
        QCOMPARE(fxModel->reverb_hall_decay(3)->getValue(), QVariant(5.5f));
        // Words 1 and 3 of return 0 were 0: the mono delay's type 0 keeps
        // it, delay2 clamps to 10 and goes back.
        QCOMPARE(fxModel->delay_mono_type(0)->getValue(), QVariant(0));
        QCOMPARE(fxModel->delay_mono_delay2(0)->getValue(), QVariant(10.0f));
        QCOMPARE(::generic(device.get(), 0, 3)->getValue().toUInt(), bits(10.0f));
        // 500 fits the delay's range, so the row takes it and nothing goes back. The feedback of
        // 150 was cut to 100 and is sent once.
        QCOMPARE(sentDelay.count(), 0);
        QCOMPARE(sentFeedback.count(), 1);
        QCOMPARE(::generic(device.get(), 0, 4)->getValue().toUInt(), bits(100.0f));
        // Rows of other types are left alone.
        QCOMPARE(fxModel->delay_stereo_delay(0)->getValue(), QVariant(250.0f));
    }

    // A type picked in the interface: the type id goes at once, the type's
    // rows 200 ms later, only those that differ.
    void typeChangePushesRows()
    {
        DevicePtr device = mixer(11);
        Parameter *type = typeId(device.get(), 0);
        // Word 4 already holds the stereo delay's default feedback.
        report(::generic(device.get(), 0, 4), bits(20.0f));
        // The list counts from 0 and the words from 1, so sent.at(3) watches word 4.
        QList<QSignalSpy *> sent;
        for (int n = 1; n <= 30; ++n)
            sent << new QSignalSpy(::generic(device.get(), 0, n), &Parameter::valueReadyToBeSent);
        QSignalSpy typeSent(type, &Parameter::valueReadyToBeSent);

        type->setValueFromQml(13);
        QCOMPARE(typeSent.count(), 1);
        QCOMPARE(sent.at(0)->count(), 0); // not yet
        // Runs the event loop until the timer fires. The checks after it do not wait, so they
        // count on the push writing its rows in one go.
        QTRY_COMPARE(sent.at(0)->count(), 1);
        QCOMPARE(::generic(device.get(), 0, 1)->getValue().toUInt(), 2u);
        QCOMPARE(sent.at(1)->count(), 1);
        QCOMPARE(::generic(device.get(), 0, 2)->getValue().toUInt(), bits(250.0f));
        QCOMPARE(sent.at(2)->count(), 1);
        // Word 4 already held 20, the default of the row, so the push skips it. The words around
        // it differed and were sent once each.
        QCOMPARE(sent.at(3)->count(), 0);
        QCOMPARE(sent.at(4)->count(), 1);
        QCOMPARE(::generic(device.get(), 0, 5)->getValue().toUInt(), bits(20000.0f));
        // The stereo delay ends at row 5. Words beyond the rows of the new type keep what they
        // held.
        for (int n = 6; n <= 30; ++n)
            QCOMPARE(sent.at(n - 1)->count(), 0);

        // The same type again: nothing at all.
        type->setValueFromQml(13);
        QCOMPARE(typeSent.count(), 1);
        // Waiting for an empty queue before counting makes sure a late push would be noticed, not
        // just missed.
        QTRY_COMPARE(device->fxParameterModel()->pendingTypePushes(), 0);
        QCOMPARE(sent.at(0)->count(), 1);
        qDeleteAll(sent);
    }

    void typeChangeWithoutPush_data()
    {
        // Types 0 and 26 have no rows to push, even when picked by the user. With a type reported
        // by the mixer, a push would overwrite the words it already holds for that type.
        QTest::addColumn<bool>("fromQml");
        QTest::addColumn<uint>("type");
        QTest::newRow("type 0 from QML") << true << 0u;
        QTest::newRow("type 26 from QML") << true << 26u;
        QTest::newRow("type reported by the mixer") << false << 13u;
    }

    void typeChangeWithoutPush()
    {
        QFETCH(bool, fromQml);
        QFETCH(uint, type);
        DevicePtr device = mixer(12);
        QList<QSignalSpy *> sent;
        for (int n = 1; n <= 30; ++n)
            sent << new QSignalSpy(::generic(device.get(), 1, n), &Parameter::valueReadyToBeSent);
        if (fromQml)
            typeId(device.get(), 1)->setValueFromQml(type);
        else
            report(typeId(device.get(), 1), type);
        // Without this wait the counts could be read before the delay has passed, and the test
        // would pass too early.
        QTRY_COMPARE(device->fxParameterModel()->pendingTypePushes(), 0);
        for (QSignalSpy *spy : sent)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(sent);
    }

    // Two picks within the delay push only the type picked last: the first
    // type's rows never reach the words that now belong to the second, and
    // words only the first type covers keep what they held. Each type's
    // rows keep their own values.
    void twoTypeChanges()
    {
        DevicePtr device = mixer(12);
        FxParameterModel *fxModel = device->fxParameterModel();
        Parameter *type = typeId(device.get(), 0);
        // Edits are mirrored even while their type is not current, so this puts 1000 into word 13
        // and the next line puts 42 into word 4.
        fxModel->reverb_hall_lfdamping(0)->setValueFromQml(1000.0);
        fxModel->delay_mono_feedback(0)->setValueFromQml(42.0);
        const quint32 word6 = ::generic(device.get(), 0, 6)->getBytes();
        // Counts changes of any origin on word 4, which already holds the 42 of the delay. A stray
        // push of the hall would write 5 and the delay's push would then restore 42, so the final
        // value alone would not reveal it.
        QSignalSpy word4(::generic(device.get(), 0, 4), &Parameter::valueChangedByObject);
        QSignalSpy word6Sent(::generic(device.get(), 0, 6), &Parameter::valueReadyToBeSent);
        // Makes sure the wait below has something to wait for. If word 2 already held 250, it
        // would succeed before the push.
        QVERIFY(::generic(device.get(), 0, 2)->getValue().toUInt() != bits(250.0f));
        type->setValueFromQml(7);
        type->setValueFromQml(11);
        // The delay's push: its delay time lands in word 2.
        QTRY_COMPARE(::generic(device.get(), 0, 2)->getValue().toUInt(), bits(250.0f));
        QCOMPARE(::generic(device.get(), 0, 1)->getValue().toUInt(), 0u);
        // The hall's diffusion (5) never went into the delay's feedback word.
        QCOMPARE(word4.count(), 0);
        QCOMPARE(::generic(device.get(), 0, 4)->getValue().toUInt(), bits(42.0f));
        // Word 6 belongs to the hall but not to the mono delay, which ends at row 5. A hall push
        // that was not cancelled would show here.
        QCOMPARE(word6Sent.count(), 0);
        QCOMPARE(::generic(device.get(), 0, 6)->getBytes(), word6);

        // Back to the hall: its rows as they stood.
        type->setValueFromQml(7);
        QTRY_COMPARE(::generic(device.get(), 0, 4)->getValue().toUInt(), bits(5.0f)); // the hall's diffusion
        // Word 1 gets the hall's own type default, 5, in place of the 0 that the delay left there.
        QCOMPARE(::generic(device.get(), 0, 1)->getValue().toUInt(), 5u);
        QCOMPARE(::generic(device.get(), 0, 13)->getValue().toUInt(), bits(1000.0f));
    }

    // "None" picked within the delay of another pick leaves nothing to push;
    // each FX return keeps its own pending push. The push of return 1, picked
    // after return 0's, comes after any push of return 0 would have come.
    void pendingPushPerReturn()
    {
        DevicePtr device = mixer(12);
        QList<QSignalSpy *> sent;
        for (int n = 1; n <= 30; ++n)
            sent << new QSignalSpy(::generic(device.get(), 0, n), &Parameter::valueReadyToBeSent);
        // Both returns get the same type, so the push of return 1 shows what return 0 would have
        // received had its own not been cancelled.
        typeId(device.get(), 0)->setValueFromQml(13);
        typeId(device.get(), 1)->setValueFromQml(13);
        typeId(device.get(), 0)->setValueFromQml(0);
        // The stereo delay's type default is 2. It must not be there yet, or the wait below would
        // end before the push has happened.
        QVERIFY(::generic(device.get(), 1, 1)->getValue().toUInt() != 2u);
        QTRY_COMPARE(::generic(device.get(), 1, 1)->getValue().toUInt(), 2u);
        QCOMPARE(::generic(device.get(), 1, 2)->getValue().toUInt(), bits(250.0f));
        for (QSignalSpy *spy : sent)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(sent);
    }

    // A push pending when the mixer goes away is dropped: the model, whose
    // timer holds the push, goes with the mixer.
    void pendingPushDroppedWithModel()
    {
        DevicePtr device = mixer(11);
        // A QPointer turns null when its object is destroyed, so it can be read after the device
        // is gone, which a plain pointer could not.
        QPointer<FxParameterModel> model = device->fxParameterModel();
        QVERIFY(model);
        typeId(device.get(), 0)->setValueFromQml(7);
        // The push is still pending here, since the event loop has not run since the type was
        // picked.
        device.reset();
        // The wait runs the event loop, so a model deleted only through a deferred delete also
        // counts.
        QTRY_VERIFY(model.isNull());
    }
};

// Starts the tests with a core application, which provides the event loop the delayed pushes need
// but no user interface. The moc output is included afterwards because the test class is declared
// in a source file and has to be complete at that point.
QTEST_GUILESS_MAIN(TestFxParameterModel)
#include "tst_fxparametermodel.moc"
