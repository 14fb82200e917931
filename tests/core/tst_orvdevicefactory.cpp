/*
 * Builds mixer devices through the factory by model number, from a Bonjour record, from wired
 * model text and as the default, and checks what comes out. The supported cases pass through one
 * shared assembly check and then compare the flags, name and record that differ between the
 * routes. The refused cases expect a null result together with a warning, and two of them also
 * check that the factory singleton gained no child. Since that singleton is shared by the tests,
 * each built device is held in a smart pointer that deletes it when the test function returns.
 */
#include <QtTest>

#include "TestHome.h"

#include <memory>

#include "ArdwickParameterModel.h"
#include "BonjourRecord.h"
#include "ChannelLinker.h"
#include "FxParameterModel.h"
#include "IpSettings.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "RtaManager.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "WifiSettings.h"
#include "Debugger.h"
#include "DunmoreParameterModel.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"

namespace {

using DevicePtr = std::unique_ptr<OrvDevice>;

// Tries each concrete type in turn with dynamic_cast. A null pointer fails each cast and ends as
// "none", while a non-null model of some further type ends as "other", so a failed comparison
// tells the two apart.
QString parameterModelKind(OrvDeviceParameterModel *model)
{
    if (dynamic_cast<DunmoreParameterModel *>(model))
        return QStringLiteral("Dunmore");
    if (dynamic_cast<OrvT16ParameterModel *>(model))
        return QStringLiteral("T16");
    if (dynamic_cast<OrvT32ParameterModel *>(model))
        return QStringLiteral("T32");
    if (dynamic_cast<ArdwickParameterModel *>(model))
        return QStringLiteral("Ardwick");
    return model ? QStringLiteral("other") : QStringLiteral("none");
}

// Inputs, auxes and matrices tell the seven definitions apart (Wi-Fi tells the
// two Brindle generations apart).
QString definitionShape(OrvDevice *device)
{
    // Gives inputs/auxes/matrices as one string, so model 5 must read "32/14/6" and a single
    // comparison covers the three counts.
    OrvDeviceChannelModel *channels = device->channelModel();
    return QStringLiteral("%1/%2/%3")
        .arg(channels->numberOfInputs())
        .arg(channels->numberOfAuxes())
        .arg(channels->numberOfMatrixes());
}

// The order here is the order in which rows must stream their values, and the types must match
// both the rows and the QFETCH calls. It has to run before the first row is added.
void addModelColumns()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("parameterModel");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("hasWifi");
    QTest::addColumn<bool>("hasRecorder");
}

// Jessop is optional because the factory builds it by model number but refuses it from a record;
// unsupportedFromRecord holds that other half.
void addSupportedModelRows(bool withJessop)
{
    // Calder and Jessop expect the same values, as do Ardwick and Ardwick-Bexley, so only the
    // later comparison with device->model() separates them. Plain literals stream into the QString
    // columns as QString.
    QTest::newRow("Ardwick") << 1 << "Ardwick" << "16/6/0" << false << false;
    QTest::newRow("Bexley") << 2 << "Ardwick" << "8/4/0" << false << false;
    QTest::newRow("Ardwick-Bexley") << 3 << "Ardwick" << "16/6/0" << false << false;
    QTest::newRow("Calder") << 5 << "Dunmore" << "32/14/6" << false << true;
    if (withJessop)
        QTest::newRow("Jessop") << 8 << "Dunmore" << "32/14/6" << false << true;
    QTest::newRow("Elstow") << 9 << "T16" << "16/6/0" << true << false;
    QTest::newRow("Fenwick") << 10 << "T32" << "32/8/0" << true << false;
    QTest::newRow("Garrow") << 11 << "T16" << "16/6/0" << false << false;
    QTest::newRow("Hollins") << 12 << "T32" << "32/8/0" << false << false;
}

// Everything a finished device must hold, attached in assembly order (each
// step reads what the earlier ones attached) and parented to the device.
void verifyAssembly(OrvDevice *device, const QString &parameterModel, const QString &shape,
                    bool hasWifi, bool hasRecorder)
{
    QVERIFY(device);
    // The factory is the QObject parent even though the tests delete the device themselves; a
    // QObject removes itself from its parent when destroyed, so nothing is deleted twice.
    QCOMPARE(device->parent(), OrvDeviceFactory::singleton());
    QVERIFY(!device->isOnline());
    QCOMPARE(parameterModelKind(device->parameterModel()), parameterModel);
    QVERIFY(device->channelModel());
    QCOMPARE(definitionShape(device), shape);
    QVERIFY(device->fxParameterModel());
    QVERIFY(device->channelLinker());
    QVERIFY(device->readoutViewModel());
    QVERIFY(device->presenter());
    QVERIFY(device->presenter()->getMasterChannel());
    QVERIFY(device->ipSettings());
    QVERIFY(device->rtaManager());
    // Comparing presence with the flag fails in both directions: when the part is missing and when
    // a model carries one it should not have.
    QCOMPARE(device->wifiSettings() != nullptr, hasWifi);
    QCOMPARE(device->multitrackInterface() != nullptr, hasRecorder);
    QCOMPARE(device->musicInterface() != nullptr, hasRecorder);

    // Lists the parts in the order they must have been parented. The optional ones go at the end,
    // Wi-Fi before the two recorder interfaces.
    QList<QObject *> expectedOrder {
        device->parameterModel(), device->channelModel(), device->fxParameterModel(),
        device->channelLinker(), device->readoutViewModel(), device->presenter(),
        device->ipSettings(), device->rtaManager()
    };
    if (hasWifi)
        expectedOrder << device->wifiSettings();
    if (hasRecorder)
        expectedOrder << device->multitrackInterface() << device->musicInterface();
    // QObject::children() lists children in the order they were added, so filtering it down to the
    // expected parts recovers the assembly order. Unrelated children are ignored, while a part
    // parented elsewhere drops out and makes the lists differ.
    QList<QObject *> actualOrder;
    for (QObject *child : device->children()) {
        if (expectedOrder.contains(child))
            actualOrder << child;
    }
    QCOMPARE(actualOrder, expectedOrder);
}

} // namespace

// Qt Test calls each slot ending in _data before the slot it is named after, then runs that slot
// once per row. The TestHome member is constructed with the test object, so it exists before the
// first device is built.
class tst_OrvDeviceFactory : public QObject
{
    Q_OBJECT

    // Channels read the access limits from the settings store.
    TestHome m_home;

private slots:
    void forModel_data()
    {
        addModelColumns();
        addSupportedModelRows(true);
    }
    void forModel()
    {
        QFETCH(int, model);
        QFETCH(QString, parameterModel);
        QFETCH(QString, shape);
        QFETCH(bool, hasWifi);
        QFETCH(bool, hasRecorder);

        // The model travels as int in the table and becomes the enum only here, which also lets
        // unsupportedForModel pass numbers such as 4 or -1.
        DevicePtr device(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_model(model), QStringLiteral("Desk")));
        verifyAssembly(device.get(), parameterModel, shape, hasWifi, hasRecorder);
        QCOMPARE(int(device->model()), model);
        QVERIFY(device->isDummy());
        QVERIFY(!device->isWired());
        QCOMPARE(device->name(), QStringLiteral("Desk"));
        // A device made from a bare model number still has a record, but the given name goes to
        // the device and not into that record.
        QVERIFY(device->record()->name.isEmpty());
    }

    void fromRecord_data()
    {
        addModelColumns();
        addSupportedModelRows(false);
    }
    void fromRecord()
    {
        QFETCH(int, model);
        QFETCH(QString, parameterModel);
        QFETCH(QString, shape);
        QFETCH(bool, hasWifi);
        QFETCH(bool, hasRecorder);

        // Builds the service name as model text, a bullet (U+2022) and the user's name. The device
        // must take its model from the part before the bullet and its own name from the part after
        // it.
        const QString instance = stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(model))
                                 + QChar(0x2022) + QStringLiteral("Front of house");
        BonjourRecord record(instance, QHostAddress(QStringLiteral("192.168.1.20")), 50001);
        DevicePtr device(OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        verifyAssembly(device.get(), parameterModel, shape, hasWifi, hasRecorder);
        QCOMPARE(int(device->model()), model);
        QVERIFY(!device->isDummy());
        QVERIFY(!device->isWired());
        QCOMPARE(device->name(), QStringLiteral("Front of house"));
        QCOMPARE(device->brand(), TolvanEnums::TOLVAN_BRAND_CORVANE);
        // Compares the record's contents, not its address.
        QCOMPARE(*device->record(), record);
    }

    void fromWiredInfo_data()
    {
        addModelColumns();
        // The logged name needs its own column because it is not always the model's own:
        // Ardwick-Bexley is reported as "Ardwick". The rows stop at Jessop, as the later models
        // are refused over a wire.
        QTest::addColumn<QString>("dispensing");
        QTest::newRow("Ardwick") << 1 << "Ardwick" << "16/6/0" << false << false << "Ardwick";
        QTest::newRow("Bexley") << 2 << "Ardwick" << "8/4/0" << false << false << "Bexley";
        QTest::newRow("Ardwick-Bexley") << 3 << "Ardwick" << "16/6/0" << false << false << "Ardwick";
        QTest::newRow("Calder") << 5 << "Dunmore" << "32/14/6" << false << true << "Calder";
        QTest::newRow("Jessop") << 8 << "Dunmore" << "32/14/6" << false << true << "Jessop";
    }
    void fromWiredInfo()
    {
        QFETCH(int, model);
        QFETCH(QString, parameterModel);
        QFETCH(QString, shape);
        QFETCH(bool, hasWifi);
        QFETCH(bool, hasRecorder);
        QFETCH(QString, dispensing);

        // The log is shared, so it is emptied first; the exact comparison at the end then sees
        // only what this call wrote.
        Debugger::singleton()->setLog(QString());
        const QString modelText = stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(model));
        DevicePtr device(OrvDeviceFactory::singleton()->standardDeviceFromWiredInfo(
            modelText, QStringLiteral("Cable")));
        verifyAssembly(device.get(), parameterModel, shape, hasWifi, hasRecorder);
        QCOMPARE(int(device->model()), model);
        QVERIFY(device->isWired());
        QVERIFY(!device->isDummy());
        QCOMPARE(device->name(), QStringLiteral("Cable"));
        // No record is passed in on this route, so the device's record name must be put together
        // from the model text, the bullet and the cable name.
        QCOMPARE(device->record()->name, modelText + QChar(0x2022) + QStringLiteral("Cable"));
        QCOMPARE(Debugger::singleton()->getLog(),
                 QStringLiteral("MODEL NAME:  %1\nDISPENSING WIRED %2...\n").arg(modelText, dispensing));
    }

    void defaultDevice()
    {
        DevicePtr device(OrvDeviceFactory::singleton()->defaultDevice());
        // Same expectations as the Hollins row: T32 parameters, 32/8/0, no Wi-Fi and no recorder.
        verifyAssembly(device.get(), QStringLiteral("T32"), QStringLiteral("32/8/0"), false, false);
        QCOMPARE(device->model(), TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(device->name(), QStringLiteral("Offline Hollins"));
        QVERIFY(device->isDummy());
        QVERIFY(!device->isWired());
    }

    void unsupportedForModel_data()
    {
        QTest::addColumn<int>("model");
        // Covers zero, a negative value, the gaps 4, 6 and 7 between supported models, and values
        // above 12.
        for (int model : { 0, 4, 6, 7, 13, 32, 64, -1 })
            QTest::newRow(qPrintable(QString::number(model))) << model;
    }
    void unsupportedForModel()
    {
        QFETCH(int, model);
        // Counting the factory's children before and after shows that a refusal leaves no partly
        // built device behind.
        const int before = OrvDeviceFactory::singleton()->children().size();
        // Must be set up before the call. Qt Test also fails the test if the announced message
        // never arrives, so this checks the warning as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, "OrvDeviceFactory: Unsupported Device Model");
        QVERIFY(!OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_model(model), QStringLiteral("x")));
        QCOMPARE(OrvDeviceFactory::singleton()->children().size(), before);
    }

    void unsupportedFromRecord_data()
    {
        QTest::addColumn<QString>("instance");
        // "Calderx" shows that the text before the bullet has to match a model name in full, not
        // just begin with one.
        QTest::newRow("Jessop") << QStringLiteral("Jessop•Stage");
        QTest::newRow("unknown model text") << QStringLiteral("Calderx•Stage");
        QTest::newRow("speaker") << QStringLiteral("SKERRY_A•00ff10");
        QTest::newRow("empty") << QString();
    }
    void unsupportedFromRecord()
    {
        QFETCH(QString, instance);
        BonjourRecord record(instance, QHostAddress(QStringLiteral("10.0.0.2")), 50001);
        const int before = OrvDeviceFactory::singleton()->children().size();
        QTest::ignoreMessage(QtWarningMsg, "OrvDeviceFactory: Unsupported Device Model");
        QVERIFY(!OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        QCOMPARE(OrvDeviceFactory::singleton()->children().size(), before);
    }

    void nullRecordIsRefused()
    {
        // A null record must take the same path as an unknown model, with the same warning and a
        // null result.
        QTest::ignoreMessage(QtWarningMsg, "OrvDeviceFactory: Unsupported Device Model");
        QVERIFY(!OrvDeviceFactory::singleton()->standardDeviceFromRecord(nullptr));
    }

    void unsupportedFromWiredInfo_data()
    {
        QTest::addColumn<QString>("modelText");
        // The first four texts name models that standardDeviceForModel accepts; only the wired
        // route refuses them. The conditional gives the empty text a readable row name.
        for (const char *text : { "Elstow", "Fenwick", "Garrow", "Hollins", "Generic", "" })
            QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
    }
    void unsupportedFromWiredInfo()
    {
        QFETCH(QString, modelText);
        Debugger::singleton()->setLog(QString());
        QTest::ignoreMessage(QtWarningMsg, "OrvDeviceFactory: Unsupported Device Model");
        QVERIFY(!OrvDeviceFactory::singleton()->standardDeviceFromWiredInfo(modelText, QStringLiteral("x")));
        // The model text is logged before the decision, so a refused device still leaves its name
        // in the log.
        QCOMPARE(Debugger::singleton()->getLog(),
                 QStringLiteral("MODEL NAME:  %1\nUNSUPPORTED DEVICE MODEL!\n").arg(modelText));
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_OrvDeviceFactory)
#include "tst_orvdevicefactory.moc"
