/*
 * Compares the device catalogue's answers with tables written out by hand: parameter and meter
 * counts, firmware ids, XML versions, product names, pictures, component and route labels, and
 * address kind names. The data slots spread those tables over supported and unsupported model
 * values, and the test slots ask the one shared singleton through direct calls, the meta-object or
 * QML. The thread test has to stay the first slot, because it checks what happens when a worker
 * thread is the one that creates the singleton. The other slots do not depend on each other's
 * results.
 */
#include <QtTest>

#include <QQmlContext>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QThread>

#include <climits>
#include <functional>

#include "OrvDeviceInfo.h"

using M = TolvanEnums::CORVANE_model;

namespace {

// The first call from anywhere creates the singleton, so nothing that runs before
// singletonFromAnotherThread may use this.
OrvDeviceInfo* info()
{
    return OrvDeviceInfo::singleton();
}

// Casts without a range check, because the tests need values that name no model. Where a fetched
// variable called model hides this function, the tests reach it as ::model.
M model(int value)
{
    return static_cast<M>(value);
}

// The per-model integer operations, each with its answers for the models
// 1 to 12. Every other model value answers `outside`.
struct IntOperation {
    // Looked up at run time through the meta-object, so it must spell the invokable method's name
    // exactly.
    const char* name;
    // The answer for model 0 and for values above 12: 0 for the counts and the XML version, -1 for
    // the ids.
    int outside;
    // Indexed by model minus one, so model 5 is at index 4. Models 4, 6 and 7 do not exist and
    // repeat the row's outside value.
    int perModel[12];
};
// The majorXmlVersionForModel row must stay last, because xmlVersions_data picks it by position.
// An id of 0 is a different answer from -1: model 12 gives 0 for firmwareInterfaceComponentId but
// -1 for firmwareFPGAComponentId. Rows are also tied to each other, since firmwareIdRelations
// requires totalFirmwareComponents to equal lastMainComponentId, so a changed id may need its
// partner row changed too.
const IntOperation kIntOperations[] = {
    //                                         1    2   3   4    5   6   7    8    9   10   11   12
    { "numberOfShowParametersForModel", 0, { 39, 39, 0, 0, 79, 0, 0, 79, 47, 65, 47, 65 } },
    { "numberOfMetersForModel", 0, { 208, 208, 0, 0, 398, 0, 0, 398, 222, 342, 222, 342 } },
    { "mainAppId", -1, { 2, 2, 2, -1, 2, -1, -1, 2, 2, 2, 2, 2 } },
    { "bootAppId", -1, { 1, 1, 1, -1, 1, -1, -1, 1, 1, 1, 1, 1 } },
    { "firstMiniComponentId", -1, { 1, 1, 1, -1, 1, -1, -1, 1, 1, 1, 1, 1 } },
    { "lastMiniComponentId", -1, { 3, 3, 3, -1, 2, -1, -1, 3, 2, 2, 2, 2 } },
    { "firstMainComponentId", -1, { 4, 4, 4, -1, 3, -1, -1, 8, 3, 3, 3, 3 } },
    { "lastMainComponentId", -1, { 7, 7, 7, -1, 12, -1, -1, 18, 7, 7, 6, 6 } },
    { "firmwareOSComponentId", -1, { 4, 4, 4, -1, 3, -1, -1, 8, 3, 3, 3, 3 } },
    { "firmwareAppComponentId", -1, { 5, 5, -1, -1, 4, -1, -1, 9, 4, 4, 4, 4 } },
    { "firmwareInterfaceComponentId", -1, { 6, 6, -1, -1, 0, -1, -1, 11, 7, 7, 0, 0 } },
    { "firmwareDSPComponentId", -1, { 7, 7, -1, -1, 5, -1, -1, 10, 5, 5, 5, 5 } },
    { "firmwareRecordComponentId", -1, { 0, 0, -1, -1, 9, -1, -1, -1, 6, 6, 6, 6 } },
    { "totalFirmwareComponents", -1, { 7, 7, 7, -1, 12, -1, -1, 18, 7, 7, 6, 6 } },
    { "firmwareFPGAComponentId", -1, { -1, -1, -1, -1, 6, -1, -1, -1, -1, -1, -1, -1 } },
    { "firmwareDanteOSComponentId", -1, { -1, -1, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1 } },
    { "firmwareDanteAppComponentId", -1, { -1, -1, -1, -1, 8, -1, -1, 15, -1, -1, -1, -1 } },
    { "firmwareDanteCapComponentId", -1, { -1, -1, -1, -1, 10, -1, -1, 16, -1, -1, -1, -1 } },
    { "firmwareDanteBuildComponentId", -1, { -1, -1, -1, -1, 11, -1, -1, 18, -1, -1, -1, -1 } },
    { "firmwareVantorComponentId", -1, { -1, -1, -1, -1, -1, -1, -1, 12, -1, -1, -1, -1 } },
    { "firmwareGraphicsComponentId", -1, { -1, -1, -1, -1, -1, -1, -1, 13, -1, -1, -1, -1 } },
    { "firmwareSurfaceComponentId", -1, { -1, -1, -1, -1, -1, -1, -1, 14, -1, -1, -1, -1 } },
    { "firmwareImageComponentId", -1, { -1, -1, -1, -1, -1, -1, -1, 17, -1, -1, -1, -1 } },
    { "majorXmlVersionForModel", 0, { 10, 10, 0, 0, 4, 0, 0, 4, 1, 1, 1, 1 } },
};

// The range test guards the array index: model 12 reads perModel[11], while 0 and 13 take the
// outside answer.
int expectedFor(const IntOperation& op, int m)
{
    return (m >= 1 && m <= 12) ? op.perModel[m - 1] : op.outside;
}

// Model values the catalogue is asked about: every value up to 70 and a few
// beyond, up to the widest value the model enum holds.
QList<int> probedModels()
{
    // Gives 73 values, 0 to 70 without a break and then 100 and 127, so gaps between models are
    // probed as well as the models themselves.
    QList<int> models;
    for (int m = 0; m <= 70; ++m)
        models << m;
    models << 100 << 127;
    return models;
}

// Component names per firmware family, by id; empty where the family has none.
const QStringList kFirstGenNames = { "", "Mini uClinux", "WhiteApp", "Cypress Sapling", "Main uClinux",
                                     "BlackApp", "Cypress", "SHARC" };
// The position in the list is the component id, so inserting a name shifts the ids after it. Id
// 12, "Dante status", has a name here although danteComponents expects it not to count as a Dante
// component.
const QStringList kCalderNames = { "", "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC",
                                   "FPGA", "Dante OS", "Dante app", "Record", "Dante capabilities",
                                   "Dante build", "Dante status" };
// The empty entries at ids 4 to 7 are placeholders that keep "Main uClinux" at 8, the id that
// firstMainComponentId gives for Jessop. Mini components end at 3.
const QStringList kJessopNames = { "", "Mini uClinux", "WhiteApp", "Mini MFi", "", "", "", "",
                                   "Main uClinux", "OrangeApp", "SHARC", "MFi", "Vantor", "GPU", "FPI",
                                   "Dante app", "Dante capabilities", "Image", "Dante build" };
// Used for models 9 and 10. Wi-Fi is id 7, which matches their lastMainComponentId and
// firmwareInterfaceComponentId in the table above.
const QStringList kOrvTNames = { "", "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC",
                                 "XMOS", "Wi-Fi" };
// Used for models 11 and 12, which have no Wi-Fi component; their list ends at 6, as does their
// lastMainComponentId.
const QStringList kOrvTSENames = { "", "Mini uClinux", "WhiteApp", "Main uClinux", "BlackApp", "SHARC",
                                   "XMOS" };

} // namespace

// Qt Test runs the private slots in the order they are declared, so a new slot belongs below the
// thread test.
class TestOrvDeviceInfo : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, before anything else has created the singleton.
    void singletonFromAnotherThread();

    // A slot with a _data partner runs once per row. Those without one loop over their cases
    // themselves, so their failure messages have to name the case.
    void intOperations_data();
    void intOperations();
    void firmwareIdRelations_data();
    void firmwareIdRelations();
    void xmlVersions_data();
    void xmlVersions();
    void supportedModels();
    void productNames_data();
    void productNames();
    void modelFromString_data();
    void modelFromString();
    void images_data();
    void images();
    void imagesByName_data();
    void imagesByName();
    void appStrings_data();
    void appStrings();
    void componentStrings_data();
    void componentStrings();
    void danteComponents();
    void hardwareStrings_data();
    void hardwareStrings();
    void routes_data();
    void routes();
    void kindNames_data();
    void kindNames();
    void everyKindHasAName();
    void callableFromQml_data();
    void callableFromQml();
};

void TestOrvDeviceInfo::singletonFromAnotherThread()
{
    // Both locals are written by the worker through reference captures and may be read only after
    // wait() has succeeded.
    OrvDeviceInfo* fromWorker = nullptr;
    QString answer;
    // QThread::create hands ownership to the caller, hence the delete once the thread has
    // finished.
    QThread* worker = QThread::create([&] {
        fromWorker = OrvDeviceInfo::singleton();
        answer = fromWorker->componentStringForModel(model(12), 3);
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;

    QVERIFY(fromWorker);
    // The main thread must get the object the worker created, not a second one.
    QCOMPARE(OrvDeviceInfo::singleton(), fromWorker);
    QCOMPARE(answer, QString("Main uClinux"));
    // Created on the communications thread, it still belongs with the GUI
    // objects, so QML can use it after that thread has ended.
    QCOMPARE(fromWorker->thread(), QCoreApplication::instance()->thread());
    // Qt refuses to move an object that has a parent to another thread, so the singleton has to be
    // without one.
    QVERIFY(!fromWorker->parent());
}

void TestOrvDeviceInfo::intOperations_data()
{
    // Kept as a byte array because invokeMethod takes the method name as a C string.
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("expected");

    // Crosses each operation with each probed model. The row name shows the call, for example
    // "mainAppId(5)", so a failure can be read without looking up the table.
    for (const IntOperation& op : kIntOperations)
        for (int m : probedModels())
            QTest::addRow("%s(%d)", op.name, m) << QByteArray(op.name) << m << expectedFor(op, m);
}

// Called by name through the meta-object, as QML and the firmware code do.
void TestOrvDeviceInfo::intOperations()
{
    QFETCH(QByteArray, operation);
    QFETCH(int, model);
    QFETCH(int, expected);

    // No table entry holds INT_MIN, so a call that never writes its result cannot pass by
    // accident.
    int actual = INT_MIN;
    // The direct connection runs the method before invokeMethod returns, so the result is ready
    // for the comparison. The call returns false when no invokable method has this name and
    // argument type, which catches a renamed or no longer invokable method.
    QVERIFY(QMetaObject::invokeMethod(info(), operation.constData(), Qt::DirectConnection,
                                      Q_RETURN_ARG(int, actual),
                                      Q_ARG(TolvanEnums::CORVANE_model, ::model(model))));
    QCOMPARE(actual, expected);
}

void TestOrvDeviceInfo::firmwareIdRelations_data()
{
    QTest::addColumn<int>("model");
    for (int m : probedModels())
        QTest::addRow("%d", m) << m;
}

// The firmware code relies on these equalities when it sizes manifests and
// splits packages.
void TestOrvDeviceInfo::firmwareIdRelations()
{
    // For model 5 the pairs are 12 and 12, 1 and 1, 3 and 3. The relations must also hold for
    // values that are no model, where both sides answer -1.
    QFETCH(int, model);
    const M m = ::model(model);
    QCOMPARE(info()->totalFirmwareComponents(m), info()->lastMainComponentId(m));
    QCOMPARE(info()->firstMiniComponentId(m), info()->bootAppId(m));
    QCOMPARE(info()->firmwareOSComponentId(m), info()->firstMainComponentId(m));
}

void TestOrvDeviceInfo::xmlVersions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("major");
    QTest::addColumn<quint32>("full");

    // Reuses the last row of the integer table so that the major versions are written down only
    // once.
    const IntOperation& majors = kIntOperations[sizeof(kIntOperations) / sizeof(*kIntOperations) - 1];
    // Guards the lookup by position: a row appended after majorXmlVersionForModel stops here
    // instead of supplying wrong versions.
    QCOMPARE(QByteArray(majors.name), QByteArray("majorXmlVersionForModel"));
    for (int m : probedModels()) {
        const int major = expectedFor(majors, m);
        // The full version carries the major number in its upper 16 bits with the lower ones zero:
        // model 5 gives 4 * 65536 = 262144 and model 12 gives 65536. The value is made quint32 to
        // match the column type.
        QTest::addRow("%d", m) << m << major << quint32(major) * 65536u;
    }
}

void TestOrvDeviceInfo::xmlVersions()
{
    QFETCH(int, model);
    QFETCH(int, major);
    QFETCH(quint32, full);
    QCOMPARE(info()->majorXmlVersionForModel(::model(model)), major);
    QCOMPARE(info()->fullXmlVersionForModel(::model(model)), full);
}

// Only Garrow (11) and Hollins (12) count as supported, although the catalogue still answers
// names, ids and pictures for older models. The message carries the model number because this test
// has no rows.
void TestOrvDeviceInfo::supportedModels()
{
    for (int m : probedModels())
        QVERIFY2(info()->isSupportedModel(model(m)) == (m == 11 || m == 12), qPrintable(QString::number(m)));
}

void TestOrvDeviceInfo::productNames_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("roundTrips");

    // These names must convert back to the same number. The rows added after this map go one way
    // only.
    const QMap<int, QString> mixers = { { 1, "Ardwick" }, { 2, "Bexley" }, { 3, "Ardwick-Bexley" },
                                        { 5, "Calder" }, { 8, "Jessop" }, { 9, "Elstow" },
                                        { 10, "Fenwick" }, { 11, "Garrow" }, { 12, "Hollins" } };
    for (auto it = mixers.cbegin(); it != mixers.cend(); ++it)
        QTest::addRow("%d", it.key()) << it.key() << it.value() << true;
    QTest::newRow("generic") << 0 << "Generic" << false;
    QTest::newRow("speaker") << 32 << "LARK-A" << false;
    // Picks gaps, the neighbours of known values and larger numbers. 31, for instance, is just
    // below 32, which answers "LARK-A".
    for (int m : { 4, 6, 7, 13, 31, 41, 63, 64, 65, 66, 70, 127 })
        QTest::addRow("%d unknown", m) << m << "Unknown" << false;
}

void TestOrvDeviceInfo::productNames()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(bool, roundTrips);

    QCOMPARE(info()->stringFromModel(::model(model)), name);
    // Names that do not round-trip must give 0: model 32 becomes "LARK-A", but that text does not
    // lead back to 32.
    QCOMPARE(int(info()->modelFromString(name)), roundTrips ? model : 0);
}

void TestOrvDeviceInfo::modelFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("model");

    // The match is exact: case counts, blanks are not trimmed, and a service name is not split at
    // its bullet. Code holding a full service name has to cut out the model part before asking.
    QTest::newRow("exact") << "Hollins" << 12;
    QTest::newRow("other case") << "hollins" << 0;
    QTest::newRow("trailing blank") << "Garrow " << 0;
    QTest::newRow("whole service name") << "Garrow\u2022Stage" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown text") << "Unknown" << 0;
}

void TestOrvDeviceInfo::modelFromString()
{
    QFETCH(QString, text);
    QFETCH(int, model);
    QCOMPARE(int(info()->modelFromString(text)), model);
}

void TestOrvDeviceInfo::images_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("stem");

    // Model 3 has no picture of its own and shares the Ardwick one.
    const QMap<int, QString> stems = { { 1, "Ardwick_fulldock" }, { 2, "Bexley_fulldock" },
                                       { 3, "Ardwick_fulldock" }, { 5, "Calder" }, { 8, "Jessop" },
                                       { 9, "Elstow" }, { 10, "Fenwick" }, { 11, "Garrow" },
                                       { 12, "Hollins" } };
    // QMap::value gives an empty string for a model that is not in the map, and images() reads
    // that as having no picture.
    for (int m : probedModels())
        QTest::addRow("%d", m) << m << stems.value(m);
}

void TestOrvDeviceInfo::images()
{
    QFETCH(int, model);
    QFETCH(QString, stem);

    const QString prefix = "qrc:/images/product_image_icons/dev_icn_";
    const M m = ::model(model);
    // A model without pictures must answer an empty string, not a path with a hole where the stem
    // belongs.
    if (stem.isEmpty()) {
        QCOMPARE(info()->imageSmallGrey(m), QString());
        QCOMPARE(info()->imageLargeGrey(m), QString());
        QCOMPARE(info()->imageSmallGreen(m), QString());
        return;
    }
    // The file name is the prefix, the stem, then size and colour; model 9 in small green ends in
    // dev_icn_Elstow_small_green.jpg.
    QCOMPARE(info()->imageSmallGrey(m), prefix + stem + "_small_grey.jpg");
    QCOMPARE(info()->imageLargeGrey(m), prefix + stem + "_large_grey.jpg");
    QCOMPARE(info()->imageSmallGreen(m), prefix + stem + "_small_green.jpg");
}

void TestOrvDeviceInfo::imagesByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("largeGrey");

    QTest::newRow("updater shows the Ardwick")
        << "Ardwick-Bexley" << "qrc:/images/product_image_icons/dev_icn_Ardwick_fulldock_large_grey.jpg";
    QTest::newRow("Hollins") << "Hollins" << "qrc:/images/product_image_icons/dev_icn_Hollins_large_grey.jpg";
    // "Dunmore" is the name of a parameter model, not of a product, so no picture may be found for
    // it.
    QTest::newRow("unknown name") << "Dunmore" << "";
    QTest::newRow("empty") << "" << "";
}

void TestOrvDeviceInfo::imagesByName()
{
    QFETCH(QString, name);
    QFETCH(QString, largeGrey);

    // Only the large picture is spelled out in the rows. The two small ones are compared with the
    // overload that takes a model, whose paths images() checks against literals.
    const M m = info()->modelFromString(name);
    QCOMPARE(info()->imageLargeGrey(name), largeGrey);
    QCOMPARE(info()->imageSmallGrey(name), info()->imageSmallGrey(m));
    QCOMPARE(info()->imageSmallGreen(name), info()->imageSmallGreen(m));
}

void TestOrvDeviceInfo::appStrings_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("appid");
    QTest::addColumn<QString>("text");

    // Ids 1 and 2 are the values that bootAppId and mainAppId give for these models; 0, 3 and -1
    // must not be mistaken for either.
    for (int m : { 1, 2, 5, 9, 10, 11, 12 }) {
        QTest::addRow("%d white", m) << m << 1 << "WhiteApp";
        QTest::addRow("%d black", m) << m << 2 << "BlackApp";
        QTest::addRow("%d undefined", m) << m << 0 << "Unknown";
        QTest::addRow("%d three", m) << m << 3 << "Unknown";
        QTest::addRow("%d negative", m) << m << -1 << "Unknown";
    }
    // Jessop is kept apart because its application 2 is "OrangeApp" where the models above have
    // "BlackApp".
    QTest::newRow("Jessop white") << 8 << 1 << "WhiteApp";
    QTest::newRow("Jessop orange") << 8 << 2 << "OrangeApp";
    QTest::newRow("Jessop three") << 8 << 3 << "Unknown";
    // The updater has application ids but no application names.
    QTest::newRow("updater") << 3 << 1 << "Unknown";
    for (int m : { 0, 4, 6, 7, 13, 64, 70 })
        QTest::addRow("model %d", m) << m << 2 << "Unknown";
}

void TestOrvDeviceInfo::appStrings()
{
    QFETCH(int, model);
    QFETCH(int, appid);
    QFETCH(QString, text);
    QCOMPARE(info()->appStringForModel(::model(model), appid), text);
}

void TestOrvDeviceInfo::componentStrings_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("cid");
    QTest::addColumn<QString>("text");

    // Pairs each model with its family's list. Model 3 is left out because it has component ids
    // but no component names, and is covered by the last loop.
    const QList<QPair<int, QStringList>> families = {
        { 1, kFirstGenNames }, { 2, kFirstGenNames }, { 5, kCalderNames }, { 8, kJessopNames },
        { 9, kOrvTNames },     { 10, kOrvTNames },    { 11, kOrvTSENames }, { 12, kOrvTSENames },
    };
    for (const auto& family : families) {
        // Runs past both ends of the lists, whose highest id is 18.
        for (int cid = -2; cid <= 20; ++cid) {
            // QStringList::value returns an empty string for an index outside the list, negative
            // ones included. A placeholder and an id out of range therefore both expect the
            // "Unrecognized" text, such as "Unrecognized firmware component (4)" for Jessop.
            const QString name = family.second.value(cid);
            QTest::addRow("%d/%d", family.first, cid)
                << family.first << cid
                << (name.isEmpty() ? QString("Unrecognized firmware component (%1)").arg(cid) : name);
        }
    }
    QTest::newRow("int max") << 12 << INT_MAX
                             << QString("Unrecognized firmware component (%1)").arg(INT_MAX);
    // A model without a name list gets a fixed text that leaves out the id, unlike an unknown id
    // on a known model.
    for (int m : { 0, 3, 4, 6, 7, 13, 64, 70, 127 })
        for (int cid : { 0, 1, 7 })
            QTest::addRow("model %d/%d", m, cid) << m << cid << "Unknown Component ID";
}

void TestOrvDeviceInfo::componentStrings()
{
    QFETCH(int, model);
    QFETCH(int, cid);
    QFETCH(QString, text);
    QCOMPARE(info()->componentStringForModel(::model(model), cid), text);
}

void TestOrvDeviceInfo::danteComponents()
{
    // Pairs of model and component id. They agree with the Dante ids in the integer table: 7, 8,
    // 10 and 11 for Calder, and 15, 16 and 18 for Jessop.
    const QSet<QPair<int, int>> dante = { { 5, 7 }, { 5, 8 }, { 5, 10 }, { 5, 11 },
                                          { 8, 15 }, { 8, 16 }, { 8, 18 } };
    // Checks each pair in both directions, so a component wrongly reported as Dante fails too. The
    // message names the pair because one function covers them all.
    for (int m : probedModels())
        for (int cid = -1; cid <= 25; ++cid)
            QVERIFY2(info()->isDanteComponentForModel(model(m), cid) == dante.contains({ m, cid }),
                     qPrintable(QString("model %1 component %2").arg(m).arg(cid)));
    // An id far below zero must simply answer false.
    QVERIFY(!info()->isDanteComponentForModel(model(5), INT_MIN));
}

void TestOrvDeviceInfo::hardwareStrings_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("card");

    // The same number goes to two lookups with separate meanings: 1 is "Option Card" as a
    // component but "No" as a card value. A change to one lookup must not leak into the other.
    QTest::newRow("0") << 0 << "Unknown" << "Unknown";
    QTest::newRow("1") << 1 << "Option Card" << "No";
    QTest::newRow("2") << 2 << "Unknown" << "Basic Network";
    QTest::newRow("3") << 3 << "Unknown" << "Dante";
    QTest::newRow("4") << 4 << "Unknown" << "Unknown";
    QTest::newRow("-1") << -1 << "Unknown" << "Unknown";
    QTest::newRow("max") << INT_MAX << "Unknown" << "Unknown";
}

void TestOrvDeviceInfo::hardwareStrings()
{
    QFETCH(int, value);
    QFETCH(QString, component);
    QFETCH(QString, card);
    QCOMPARE(info()->hcid2string(value), component);
    QCOMPARE(info()->hcval2string(value), card);
}

void TestOrvDeviceInfo::routes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("label");

    // Only -1 is "Invalid"; other negative numbers are "Unknown".
    QTest::newRow("invalid") << -1 << 12 << "Invalid";
    QTest::newRow("other negative") << -5 << 12 << "Unknown";
    QTest::newRow("lowest int") << INT_MIN << 12 << "Unknown";
    QTest::newRow("none") << 0 << 12 << "None";
    // Sources below 1000 belong to no kind and read "None".
    QTest::newRow("below first kind") << 999 << 12 << "None";
    // The thousands choose the kind and the remainder is an index from zero, shown counted from
    // one: 1031 is kind 1000 with index 31, hence "Mic Pre 32".
    QTest::newRow("mic pre 1") << 1000 << 12 << "Mic Pre 1";
    QTest::newRow("mic pre 32") << 1031 << 5 << "Mic Pre 32";
    QTest::newRow("usb") << 2015 << 12 << "USB 16";
    QTest::newRow("dante") << 3000 << 5 << "Dante 1";
    QTest::newRow("channel post dsp") << 4009 << 12 << "Ch 10 Post DSP";
    // The 5000 range is the one whose label changes with the model in these rows. Models 1, 2 and
    // 8, and the unknown model 0, get left and right tablet returns; models 5 and 9 to 12 get
    // numbered returns.
    QTest::newRow("tablet return, first generation") << 5001 << 2 << "iPad R Post DSP";
    QTest::newRow("tablet return left") << 5000 << 1 << "iPad L Post DSP";
    QTest::newRow("tablet return, Jessop") << 5001 << 8 << "iPad R Post DSP";
    // Even indexes are left and odd ones right, so index 2 is "L" again.
    QTest::newRow("tablet return, unknown model") << 5002 << 0 << "iPad L Post DSP";
    QTest::newRow("return, Calder") << 5001 << 5 << "Return 2 Post DSP";
    QTest::newRow("return, Elstow") << 5000 << 9 << "Return 1 Post DSP";
    QTest::newRow("return, Fenwick") << 5003 << 10 << "Return 4 Post DSP";
    QTest::newRow("return, Garrow") << 5001 << 11 << "Return 2 Post DSP";
    QTest::newRow("return, Hollins") << 5001 << 12 << "Return 2 Post DSP";
    QTest::newRow("fx send") << 6003 << 12 << "FX Send 4";
    // Two sources belong to each effect: half the index, rounded down, plus one is the number, and
    // an odd index is the right side. 7003 has index 3, which gives "FX 2 R".
    QTest::newRow("fx return 1 L") << 7000 << 12 << "FX 1 L Post DSP";
    QTest::newRow("fx return 2 R") << 7003 << 12 << "FX 2 R Post DSP";
    // No kind uses 8000 to 8999, so the gap must not take the label of a neighbouring range.
    QTest::newRow("gap") << 8000 << 12 << "Unknown";
    QTest::newRow("gap end") << 8999 << 12 << "Unknown";
    QTest::newRow("main pre fader") << 9000 << 12 << "Main L Pre Fader";
    QTest::newRow("main pre fader R") << 9001 << 12 << "Main R Pre Fader";
    QTest::newRow("main") << 10000 << 12 << "Main L";
    QTest::newRow("main R") << 10001 << 12 << "Main R";
    QTest::newRow("monitor") << 11001 << 12 << "Monitor R";
    QTest::newRow("subgroup") << 12005 << 12 << "Subgroup 6";
    QTest::newRow("aux") << 13007 << 12 << "Aux 8";
    QTest::newRow("matrix") << 14000 << 5 << "Matrix 1";
    QTest::newRow("previous") << 15002 << 12 << "Previous 3";
    QTest::newRow("talkback") << 16000 << 12 << "Talkback 1";
    // The oscillator label has no number, whatever the index.
    QTest::newRow("oscillator") << 17000 << 12 << "Oscillator";
    QTest::newRow("oscillator with index") << 17005 << 12 << "Oscillator";
    QTest::newRow("oscillator range end") << 17999 << 12 << "Oscillator";
    QTest::newRow("above last kind") << 18000 << 12 << "Unknown";
    QTest::newRow("far above") << 32000 << 12 << "Unknown";
    QTest::newRow("highest int") << INT_MAX << 12 << "Unknown";
}

void TestOrvDeviceInfo::routes()
{
    QFETCH(int, source);
    QFETCH(int, model);
    QFETCH(QString, label);

    // Each label is checked through the int form first. Sources beyond 16 bits, such as INT_MAX,
    // stop there, because they cannot be cast to the enum without changing value.
    QCOMPARE(info()->stringFromRoute(source, ::model(model)), label);
    // The enum form agrees wherever the value fits the routing-source enum.
    if (source >= SHRT_MIN && source <= SHRT_MAX)
        QCOMPARE(info()->stringForRoute(static_cast<OrvEnums::TOLVAN_routingsrc>(source), ::model(model)), label);
}

void TestOrvDeviceInfo::kindNames_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");

    // Each list starts at enum value -1, so "Invalid" is -1, "Null" is 0 and the real kinds begin
    // at 1. The order must follow the enum.
    const QStringList channels = { "Invalid", "Null", "Input", "Return", "FXSend" };
    const QStringList sections = { "Invalid", "Null", "MainLR", "Aux", "Subgroup", "Matrix", "Delay",
                                   "MuteGroup", "FunctionGenerator", "RTA" };
    const QStringList qualifiers = { "Invalid", "Null", "Band", "High", "HighMid", "LowMid", "Low" };
    const QStringList parameters = {
        "Invalid", "Null", "SoloMode", "SoloLocation", "SoloInPlace", "Solo", "FunctionAssign", "Fader",
        "Routing", "Enable", "Assign", "TalkbackMode", "TalkbackLatched", "LRDefeat", "Distance",
        "InputMeterSource", "MuteMultiswitch", "Function", "Frequency", "Input", "Temperature",
        "LastSnapshot", "SnapshotDirty", "PullOnConnect", "Name" };
    const QList<QPair<QString, QStringList>> families = {
        { "channel", channels }, { "section", sections }, { "qualifier", qualifiers }, { "parameter", parameters } };
    // Turns the list position back into the enum value: "Return" is at position 3 in the channel
    // list and is therefore kind 2.
    for (const auto& f : families)
        for (int i = 0; i < f.second.size(); ++i)
            QTest::addRow("%s %d", qPrintable(f.first), i - 1) << f.first << i - 1 << f.second.at(i);

    // Values outside each enum are not a crash, just unknown.
    QTest::newRow("channel -2") << "channel" << -2 << "Unknown";
    QTest::newRow("channel 28") << "channel" << 28 << "Unknown";
    QTest::newRow("section 52") << "section" << 52 << "Unknown";
    QTest::newRow("qualifier -2") << "qualifier" << -2 << "Unknown";
    QTest::newRow("parameter 148") << "parameter" << 148 << "Unknown";
    QTest::newRow("parameter -100") << "parameter" << -100 << "Unknown";
}

void TestOrvDeviceInfo::kindNames()
{
    QFETCH(QString, family);
    QFETCH(int, kind);
    QFETCH(QString, name);

    // The family text picks which of the four enums the number is cast to. Anything not matched
    // above falls through to parameters, so a new family needs its own branch.
    QString actual;
    if (family == "channel")
        actual = info()->stringForChannelType(static_cast<OrvEnums::OrvChannel>(kind));
    else if (family == "section")
        actual = info()->stringForEffectType(static_cast<OrvEnums::OrvEffect>(kind));
    else if (family == "qualifier")
        actual = info()->stringForQualifierType(static_cast<OrvEnums::OrvQualifier>(kind));
    else
        actual = info()->stringForParameterType(static_cast<OrvEnums::OrvParameter>(kind));
    QCOMPARE(actual, name);
}

// Every enumerator of the four address kinds gets its own upper-camel-case name.
void TestOrvDeviceInfo::everyKindHasAName()
{
    // Reads the enumerators from the meta-object, not from a list kept here, so one added later
    // without a name fails this test unprompted.
    const QMetaObject& mo = OrvEnums::staticMetaObject;
    const QList<QPair<const char*, std::function<QString(int)>>> enums = {
        { "OrvChannel", [](int k) { return info()->stringForChannelType(static_cast<OrvEnums::OrvChannel>(k)); } },
        { "OrvEffect", [](int k) { return info()->stringForEffectType(static_cast<OrvEnums::OrvEffect>(k)); } },
        { "OrvQualifier",
          [](int k) { return info()->stringForQualifierType(static_cast<OrvEnums::OrvQualifier>(k)); } },
        { "OrvParameter",
          [](int k) { return info()->stringForParameterType(static_cast<OrvEnums::OrvParameter>(k)); } },
    };
    // Anchored at both ends, so empty names and names with blanks fail. "Unknown" would fit the
    // pattern and is therefore excluded separately below.
    const QRegularExpression upperCamel("^[A-Z][A-Za-z0-9]*$");
    for (const auto& e : enums) {
        const QMetaEnum me = mo.enumerator(mo.indexOfEnumerator(e.first));
        // A misspelled or unregistered enum gives an invalid QMetaEnum with no keys; without this
        // check the loop below would pass without testing anything.
        QVERIFY(me.isValid());
        // Starts afresh for each enum, since names such as "Invalid" and "Null" occur in several.
        // Within one enum, two enumerators with the same value would be reported as a duplicate.
        QSet<QString> seen;
        for (int i = 0; i < me.keyCount(); ++i) {
            const QString name = e.second(me.value(i));
            QVERIFY2(upperCamel.match(name).hasMatch() && name != "Unknown",
                     qPrintable(QString("%1 %2: '%3'").arg(e.first).arg(me.key(i)).arg(name)));
            QVERIFY2(!seen.contains(name), qPrintable(QString("%1: '%2' twice").arg(e.first).arg(name)));
            seen.insert(name);
        }
    }
}

void TestOrvDeviceInfo::callableFromQml_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    // Plain numbers stand in for the model enum in these expressions, so the rows also check that
    // QML converts them when it calls the methods.
    QTest::newRow("product name") << "_orvdeviceinfo.stringFromModel(12)" << QVariant("Hollins");
    QTest::newRow("model from name") << "_orvdeviceinfo.modelFromString('Garrow')" << QVariant(11);
    QTest::newRow("supported") << "_orvdeviceinfo.isSupportedModel(11)" << QVariant(true);
    QTest::newRow("not supported") << "_orvdeviceinfo.isSupportedModel(9)" << QVariant(false);
    QTest::newRow("picture by model")
        << "_orvdeviceinfo.imageSmallGreen(9)"
        << QVariant("qrc:/images/product_image_icons/dev_icn_Elstow_small_green.jpg");
    // Passing text instead of a number must select the overload that takes a product name.
    QTest::newRow("picture by name")
        << "_orvdeviceinfo.imageLargeGrey('Ardwick-Bexley')"
        << QVariant("qrc:/images/product_image_icons/dev_icn_Ardwick_fulldock_large_grey.jpg");
    QTest::newRow("route") << "_orvdeviceinfo.stringFromRoute(5001, 2)" << QVariant("iPad R Post DSP");
    QTest::newRow("components") << "_orvdeviceinfo.totalFirmwareComponents(8)" << QVariant(18);
    QTest::newRow("component name") << "_orvdeviceinfo.componentStringForModel(10, 7)" << QVariant("Wi-Fi");
    QTest::newRow("full version") << "_orvdeviceinfo.fullXmlVersionForModel(12)" << QVariant(65536);
    QTest::newRow("option card") << "_orvdeviceinfo.hcval2string(3) + ' Option Card'"
                                 << QVariant("Dante Option Card");
}

void TestOrvDeviceInfo::callableFromQml()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);

    // Each row gets its own engine, while the singleton behind the context property is the same
    // for all of them. The property must be set before the expression is evaluated.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("_orvdeviceinfo", OrvDeviceInfo::singleton());
    QQmlExpression expr(engine.rootContext(), nullptr, expression);
    const QVariant result = expr.evaluate();
    // Checked before the value, because a failed expression yields only an invalid result, while
    // the error text names the cause.
    QVERIFY2(!expr.hasError(), qPrintable(expr.error().toString()));
    // JavaScript numbers may come back as int or double, so numeric rows are compared after
    // conversion. Other types must match as they are.
    if (expected.userType() == QMetaType::Int)
        QCOMPARE(result.toInt(), expected.toInt());
    else
        QCOMPARE(result, expected);
}

// Creates the QCoreApplication whose thread singletonFromAnotherThread compares against; the QML
// engine runs here without a GUI application.
QTEST_GUILESS_MAIN(TestOrvDeviceInfo)
#include "tst_orvdeviceinfo.moc"
