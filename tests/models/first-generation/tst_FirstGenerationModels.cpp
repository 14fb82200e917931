// Behaviour of the first-generation parameter models around their tables:
// start values, meters, the re-emitted QML edits, the dictionary tree, how
// QML reaches the accessors, and the mixer objects the device factory builds
// with them offline.

#include "FirstGenerationTestSupport.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"

#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The mixer-side update calls take a value as a raw 32-bit word, so the float is copied bit for
// bit instead of being converted. memcpy does this without breaking the aliasing rules that a
// pointer cast would break. For -6.5f the word is 0xC0D00000.
quint32 floatBits(float f)
{
    quint32 w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, initTestCase first, and
// repeats a test once for each row of the slot with the same name plus _data. Each test builds its
// own model or device, so no row depends on what an earlier one changed.
class tst_FirstGenerationModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startValues_data();
    void startValues();
    void meters_data();
    void meters();
    void qmlEditsAreReemitted_data();
    void qmlEditsAreReemitted();
    void dictionaryTree_data();
    void dictionaryTree();
    void qmlSeesTheBaseClass();
    void modelsAreIndependent();
    void factoryBuildsOffline_data();
    void factoryBuildsOffline();
    void mixerReportsReachTheirParameters_data();
    void mixerReportsReachTheirParameters();
};

void tst_FirstGenerationModels::initTestCase()
{
    // From here on QStandardPaths answers with its test locations, so paths looked up through it
    // stay apart from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // The meta-type system has to know the pointer type by name before a Parameter* can travel in
    // a QVariant or be recorded by a signal spy.
    qRegisterMetaType<Parameter*>();
}

void tst_FirstGenerationModels::startValues_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Ardwick") << 1;
    QTest::newRow("Dunmore") << 5;
}

// Every parameter starts at its default, labels as the empty text (whatever
// text the mixer's own table holds), and each is owned by the program.
void tst_FirstGenerationModels::startValues()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));

    for (const QList<Parameter*>& list : {m->snapshotParameterList(), m->globalParameterList(),
                                          m->showParameterList(), m->infoParameterList()}) {
        for (Parameter* p : list) {
            // Value and echo are compared separately because both have to start at the default; a
            // model that set up only one of them would fail on the next line.
            QCOMPARE(p->getValue(), p->getDefaultValue());
            QCOMPARE(p->getEcho(), p->getDefaultValue());
            // An object the QML engine regards as owned by JavaScript may be deleted by its
            // garbage collector. A row lost that way would leave a dangling pointer in the model's
            // lists.
            QCOMPARE(QQmlEngine::objectOwnership(p), QQmlEngine::CppOwnership);
            QVERIFY(!p->getIsFxParameter());
        }
    }
    for (const QList<Parameter*>& list : {ModelLabels::snapshot(m.data()), ModelLabels::global(m.data()),
                                          m->showStringParameterList()}) {
        for (Parameter* p : list) {
            QCOMPARE(p->getFormat(), TOLVAN_FORMAT_STRING);
            QVERIFY(p->getValue().toString().isEmpty());
            QCOMPARE(p->getLinkedPid(), -1);
            QCOMPARE(QQmlEngine::objectOwnership(p), QQmlEngine::CppOwnership);
        }
    }
    // The first controller position is called "FOH" only once the mixer says so.
    if (isDunmore(model))
        QCOMPARE(m->slotName(0)->getValue().toString(), QString());
    else
        QVERIFY(!m->slotName(0));
}

void tst_FirstGenerationModels::meters_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("types");  // normal, gate, compressor, analyser band

    // The four numbers add up to the length of the meter list: 131 + 16 + 30 + 31 = 208 here and
    // 271 + 32 + 64 + 31 = 398 for Dunmore.
    QTest::newRow("Ardwick") << 1 << QVector<int>{131, 16, 30, 31};
    QTest::newRow("Dunmore") << 5 << QVector<int>{271, 32, 64, 31};
}

void tst_FirstGenerationModels::meters()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, types);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));

    // A meter carries its type in the channel field, and that number is used directly as the index
    // here.
    QVector<int> counted(4, 0);
    const QList<MeterParameter*> meters = m->meterParameterList();
    for (MeterParameter* meter : meters) {
        QCOMPARE(meter->getTarget(), int(ORV_TARGET_METER));
        QCOMPARE(meter->getValue().toFloat(), -300.0f);
        QCOMPARE(QQmlEngine::objectOwnership(meter), QQmlEngine::CppOwnership);
        // This has to come before the increment below: a type outside 0 to 3 would index past the
        // vector, and a failed QVERIFY leaves the function first.
        QVERIFY(meter->getChannel() >= 0 && meter->getChannel() < 4);
        ++counted[meter->getChannel()];
    }
    QCOMPARE(counted, types);

    // The analyser bands are one run, meters 3 to 33.
    for (int band = 0; band < 31; ++band) {
        QCOMPARE(m->rtaMeterBand(band), meters.at(3 + band));
        QCOMPARE(meters.at(3 + band)->getChannel(), int(OrvEnums::METERTYPE_RTA_BAND));
    }
    QCOMPARE(m->matrixMeterOut(0) != nullptr, isDunmore(model));
}

void tst_FirstGenerationModels::qmlEditsAreReemitted_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("pid");
    QTest::addColumn<QVariant>("value");

    // The number is the row in the named list, and the variant's type follows the row's format:
    // row 49 is the first input fader (float), row 1 a user button (unsigned), row 552 the fourth
    // slot's selected channel (int).
    QTest::newRow("D snapshot fader") << 5 << "snapshot" << 49 << QVariant(-10.0f);
    QTest::newRow("D snapshot user button") << 5 << "snapshot" << 1 << QVariant(77u);
    QTest::newRow("D global slot setting") << 5 << "global" << 552 << QVariant(12);
    QTest::newRow("D show safe") << 5 << "show" << 77 << QVariant(true);
    QTest::newRow("D global label") << 5 << "global-string" << 1 << QVariant(QString("Stage left"));
    QTest::newRow("A snapshot fx value") << 1 << "snapshot" << 1494 << QVariant(77u);
    QTest::newRow("A global temperature") << 1 << "global" << 8 << QVariant(30.0f);
    QTest::newRow("A info checksum") << 1 << "info" << 111 << QVariant(1234u);
    QTest::newRow("A snapshot label") << 1 << "snapshot-string" << 1 << QVariant(QString("Kick"));
    QTest::newRow("A show name") << 1 << "show-string" << 1 << QVariant(QString("Matinee"));
}

void tst_FirstGenerationModels::qmlEditsAreReemitted()
{
    QFETCH(int, model);
    QFETCH(QString, list);
    QFETCH(int, pid);
    QFETCH(QVariant, value);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    // This is the last statement, so a failure inside the helper needs no currentTestFailed()
    // check here.
    checkQmlEditReemitted(m.data(), list, pid, value);
}

void tst_FirstGenerationModels::dictionaryTree_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("snapshotViewGroupRows");
    QTest::addColumn<int>("globalViewGroupRows");
    // Inputs, tablet inputs, effect returns, subgroups and VCAs assign to
    // view groups; the Dunmore controller slots hold their own selection and
    // access limit.
    QTest::newRow("Ardwick") << 1 << (16 + 2 + 2 + 4 + 4) * 4 << 0;
    // This makes 52 channels with 6 groups each, 312 rows, and 4 slots with 6 selections and 1
    // access limit each, 28 rows. Ardwick comes to 28 * 4 = 112 and none.
    QTest::newRow("Dunmore") << 5 << (32 + 4 + 4 + 6 + 6) * 6 << 4 * (6 + 1);
}

// The tree indexes the numeric lists by address; the view-group rows are
// found by the view-group section kind whichever code the table stores.
void tst_FirstGenerationModels::dictionaryTree()
{
    QFETCH(int, model);
    QFETCH(int, snapshotViewGroupRows);
    QFETCH(int, globalViewGroupRows);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));

    // After the target the arguments go down the address: channel kinds and instances, section
    // kinds and instances, qualifier kinds and instances, parameter kinds. An empty list leaves
    // its level open.
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, {OrvEnums::ORVEFFECT_VIEWGROUP}, {}, {}, {}, {}).size(),
             snapshotViewGroupRows);
    QCOMPARE(m->parametersFrom(ORV_TARGET_GLOBAL, {}, {}, {OrvEnums::ORVEFFECT_VIEWGROUP}, {}, {}, {}, {}).size(),
             globalViewGroupRows);
    // Both stored section codes map to the view-group kind, so a search for the user-bank kind has
    // to come back empty.
    QVERIFY(m->parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, {OrvEnums::ORVEFFECT_USERBANK}, {}, {}, {}, {}).isEmpty());
    QVERIFY(m->parametersFrom(ORV_TARGET_GLOBAL, {}, {}, {OrvEnums::ORVEFFECT_USERBANK}, {}, {}, {}, {}).isEmpty());
    // Addresses count instances from 1 and accessors from 0: input 2, group 1 is
    // inputUserbankAssign(1, 0).
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {2},
                               {OrvEnums::ORVEFFECT_VIEWGROUP}, {1}, {}, {}, {}),
             QList<Parameter*>{m->inputUserbankAssign(1, 0)});

    // The null section has to be asked for. With that level left open, the faders of input 2's aux
    // and effect sends would match as well.
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {2},
                               {OrvEnums::ORVEFFECT_NULL}, {}, {}, {}, {OrvEnums::ORVPARAMETER_FADER}),
             QList<Parameter*>{m->inputFader(1)});
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_AUX}, {1}, {OrvEnums::ORVEFFECT_GEQ},
                               {}, {OrvEnums::ORVQUALIFIER_BAND}, {31}, {}),
             QList<Parameter*>{m->auxGeqBandGain(0, 30)});
    // The levels left off at the end stay open too, and the solo is the one global row an input
    // has.
    QCOMPARE(m->parametersFrom(ORV_TARGET_GLOBAL, {OrvEnums::ORVCHANNEL_INPUT}, {1}),
             QList<Parameter*>{m->inputSolo(0)});
    QCOMPARE(m->parametersFrom(ORV_TARGET_SHOW, {OrvEnums::ORVCHANNEL_ROUTING}, {}),
             QList<Parameter*>{m->routingSafe(0)});
    QCOMPARE(m->parametersFrom(ORV_TARGET_INFO, {}, {}, {}, {}, {}, {}, {OrvEnums::ORVPARAMETER_NOTESCRC}),
             QList<Parameter*>{m->notesCrc()});
    // The effect processors' generic values, by their qualifier.
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_FX}, {1}, {OrvEnums::ORVEFFECT_GENERIC},
                               {1}, {OrvEnums::ORVQUALIFIER_PARAM}, {30}, {OrvEnums::ORVPARAMETER_VALUE}),
             QList<Parameter*>{m->fxGenericParamValue(0, 29)});
    if (isDunmore(model)) {
        QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_DANTE}, {32}),
                 QList<Parameter*>{m->danteRouting(31)});
    } else {
        // Two record buses with a routing and a fader each give the four rows 2482 to 2485.
        QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_RECORDBUS}, {}).size(), 4);
    }
}

// The models declare no meta-object of their own: QML sees the base class,
// and its invokable accessors reach the models' rows or answer null.
void tst_FirstGenerationModels::qmlSeesTheBaseClass()
{
    for (int model : {1, 5}) {
        QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
        checkQmlSeesTheBaseClass(m.data());
        // A failed check inside the helper leaves only the helper, so the loop has to stop here by
        // itself.
        if (QTest::currentTestFailed())
            return;

        // The patching view shows its oscillator buttons only where this is
        // not null.
        Parameter* generator = reinterpret_cast<Parameter*>(1);
        // The pointer starts as a non-null dummy that is never dereferenced. If the call left the
        // result untouched, the comparison below could not mistake that for a null answer on
        // Ardwick.
        QVERIFY(QMetaObject::invokeMethod(m.data(), "functionGeneratorEnable", Q_RETURN_ARG(Parameter*, generator)));
        QCOMPARE(generator != nullptr, isDunmore(model));

        Parameter* recordBus = reinterpret_cast<Parameter*>(1);
        // invokeMethod finds the method by name and argument types, so the types given here must
        // be those the base class declares. Argument 1 is the second record bus.
        QVERIFY(QMetaObject::invokeMethod(m.data(), "recordbusFader", Q_RETURN_ARG(Parameter*, recordBus),
                                          Q_ARG(int, 1)));
        QCOMPARE(recordBus != nullptr, !isDunmore(model));
    }
}

// The tables are shared; the parameters are not.
void tst_FirstGenerationModels::modelsAreIndependent()
{
    // Values 5 and 8 both give the Dunmore model, so these two objects draw on the same tables; a
    // pair such as 1 and 5 would not test the sharing.
    QScopedPointer<OrvDeviceParameterModel> a(createFirstGenerationModel(5));
    QScopedPointer<OrvDeviceParameterModel> b(createFirstGenerationModel(8));
    checkModelsAreIndependent(a, b);
}

void tst_FirstGenerationModels::factoryBuildsOffline_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("sizes");  // snapshot, global, show, info, three string lists, meter

    // The sizes include row 0, so the highest id is one less: 8617 in the Dunmore snapshot list,
    // 397 among its meters.
    const QVector<int> dunmore = {8618, 679, 79, 175, 90, 12, 101, 398};
    const QVector<int> ardwick = {2486, 84, 39, 175, 46, 1, 101, 208};
    QTest::newRow("Ardwick") << 1 << ardwick;
    QTest::newRow("Bexley") << 2 << ardwick;
    QTest::newRow("Ardwick-Bexley") << 3 << ardwick;
    QTest::newRow("Calder") << 5 << dunmore;
    QTest::newRow("Jessop") << 8 << dunmore;
}

// A mixer object built offline by the factory carries the complete tables.
void tst_FirstGenerationModels::factoryBuildsOffline()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, sizes);
    std::unique_ptr<OrvDevice> device(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model), "Offline"));
    QVERIFY(device);
    QVERIFY(device->isDummy());
    OrvDeviceParameterModel* m = device->parameterModel();
    QVERIFY(m);
    // The model is a child of the device and is deleted with it, which is why the test holds it as
    // a plain pointer.
    QCOMPARE(m->parent(), device.get());
    // The models have no meta-object of their own, so qobject_cast could not tell the families
    // apart; dynamic_cast goes by the C++ type.
    if (isDunmore(model))
        QVERIFY(dynamic_cast<DunmoreParameterModel*>(m));
    else
        QVERIFY(dynamic_cast<ArdwickParameterModel*>(m));

    checkListSizes(m, sizes);
    if (QTest::currentTestFailed())
        return;

    // The parameters every mixer view reaches first are there, with their
    // factory defaults.
    QCOMPARE(m->inputFader(0)->getDefaultValue().toFloat(), -120.0f);
    QCOMPARE(m->mainoutFader(0)->getChannel(), int(OrvEnums::ORVCHANNEL_MAINOUT));
    QCOMPARE(m->auxColor(2)->getDefaultValue().toInt(), 2);
    QVERIFY(m->showName());
    // Both accessors must return the same object, not merely equal rows, or an edit made through
    // one would not show in the other.
    QCOMPARE(m->lrDefeat(), m->monitorLr_defeat(0));
    QCOMPARE(m->matrixFader(0) != nullptr, isDunmore(model));
    QCOMPARE(m->recordbusFader(0) != nullptr, !isDunmore(model));
}

void tst_FirstGenerationModels::mixerReportsReachTheirParameters_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Ardwick") << 1;
    QTest::newRow("Jessop") << 8;
}

// The mixer reports values by list and id; they land on the parameter the
// accessors name.
void tst_FirstGenerationModels::mixerReportsReachTheirParameters()
{
    QFETCH(int, model);
    std::unique_ptr<OrvDevice> device(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model), "Offline"));
    QVERIFY(device);
    OrvDeviceParameterModel* m = device->parameterModel();

    // These are the snapshot rows of inputFader(0): 49 follows the 40 user-button rows on Dunmore,
    // while Ardwick starts with the inputs themselves.
    const int faderId = isDunmore(model) ? 49 : 6;
    device->update_parameter(false, ORV_TARGET_SNAPSHOT, 0, faderId, floatBits(-6.5f));
    QCOMPARE(m->inputFader(0)->getValue().toFloat(), -6.5f);

    const int distanceId = isDunmore(model) ? 134 : 83;
    device->update_parameter(false, ORV_TARGET_GLOBAL, 0, distanceId, floatBits(115.85f));
    // The words are compared because 115.85 has no exact binary form and QCOMPARE accepts floats
    // that are merely close.
    QCOMPARE(m->monitorDelayDistance(0)->getBytes(), floatBits(115.85f));

    device->update_string_parameter(false, ORV_TARGET_SHOW, 1, QStringLiteral("Matinee"));
    QCOMPARE(m->showName()->getValue().toString(), QStringLiteral("Matinee"));

    // The label lists have ids of their own: 78 and 42 are the first user-bank names in the
    // snapshot labels and mean other controls in the numeric list.
    device->update_string_parameter(false, ORV_TARGET_SNAPSHOT, isDunmore(model) ? 78 : 42, QStringLiteral("Drums"));
    QCOMPARE(m->userbankName(0)->getValue().toString(), QStringLiteral("Drums"));

    if (isDunmore(model)) {
        device->update_string_parameter(false, ORV_TARGET_GLOBAL, 1, QStringLiteral("FOH"));
        QCOMPARE(m->slotName(0)->getValue().toString(), QStringLiteral("FOH"));
        // Row 8617 is the last one of the list and holds an integer, so its word is the number
        // itself and needs no floatBits.
        device->update_parameter(false, ORV_TARGET_SNAPSHOT, 0, 8617, 3005);
        QCOMPARE(m->danteRouting(31)->getValue().toInt(), 3005);
    } else {
        device->update_parameter(false, ORV_TARGET_SNAPSHOT, 0, 2485, floatBits(-3.0f));
        QCOMPARE(m->recordbusFader(1)->getValue().toFloat(), -3.0f);
    }

    // Meters are reported by id alone, with the value as a variant. 397 and 207 are the last
    // meters of the two lists, so the far end is covered.
    device->update_meter(isDunmore(model) ? 397 : 207, QVariant(-20.0f));
    MeterParameter* last = isDunmore(model) ? m->matrixMeterCompOut(5) : m->auxMeterCompOut(5);
    QCOMPARE(last->getValue().toFloat(), -20.0f);
}

// The tests need no window system, so this main builds a QCoreApplication. The moc file is
// included below because a Q_OBJECT class defined in a source file needs its meta-object code in
// the same unit.
QTEST_GUILESS_MAIN(tst_FirstGenerationModels)
#include "tst_FirstGenerationModels.moc"
