// The firmware manifests read from a test firmware bundle (linked into this
// test only): the release values, missing folders, a second parse under a
// filed name, and the odd entries (unknown, ignored, duplicate, optional and
// mini-package components, a malformed document).

#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "OrvDeviceInfo.h"

#include <QBuffer>
#include <QPointer>
#include <QtTest>

namespace {

using Model = TolvanEnums::CORVANE_model;

// Makes one slot more than the model has firmware components, so that a component id can serve
// directly as the index. Model 12 gives 6 + 1 = 7 slots, ids 0 to 6. The object is meant for
// parseManifest(), which either files it or releases it.
ManifestObject* newManifest(Model model)
{
    return new ManifestObject(uchar(OrvDeviceInfo::singleton()->totalFirmwareComponents(model) + 1));
}

} // namespace

// The tests share the ManifestParser singleton, so what one of them files would be visible to the
// next. Tests that keep a manifest go through parse(), which notes the name, and cleanup() empties
// the parser again.
class TestManifests : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also when a check failed and
    // the function returned early.
    void cleanup();

    void releaseValues_data();
    void releaseValues();
    void getters();
    void missingFolder();
    void secondParse();
    void oddComponents();
    void malformedDocument();
    void modelWithoutFolder();

private:
    // Names passed to parse() during the current test, in order; cleanup() goes through them and
    // then clears the list.
    QStringList filed;
    // Files a manifest and returns the parser's own pointer, or null if none was kept. The name is
    // noted before parsing, so cleanup() reaches it whatever the parse does. The result stays
    // valid until cleanup() deletes it.
    ManifestObject* parse(const QString& name, Model model)
    {
        filed << name;
        ManifestParser::singleton()->parseManifest(name, model, newManifest(model));
        return ManifestParser::singleton()->getManifest(name);
    }
};

void TestManifests::cleanup()
{
    for (const QString& name : qAsConst(filed)) {
        // The pointer has to be fetched before the name is removed, since the name is the way to
        // find the object. The test then deletes it itself; if nothing was filed the pointer is
        // null and the delete does nothing.
        ManifestObject* manifest = ManifestParser::singleton()->getManifest(name);
        ManifestParser::singleton()->removeManifest(name);
        delete manifest;
    }
    filed.clear();
}

void TestManifests::releaseValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("model");
    QTest::addColumn<quint32>("main");
    QTest::addColumn<QString>("dspBuild");
    QTest::addColumn<QStringList>("dspFiles");
    // The component builds differ from the main one here (0x001d0007 against 0x001d0009), so a
    // mix-up between the two shows.
    QTest::newRow("model 11") << "garrow" << 11 << 0x001d0009u << "0x001d0007"
                              << QStringList { "OrvBrindle16.ldr" };
    // This model has two DSP files under one component, which checks that files are collected as a
    // list in document order.
    QTest::newRow("model 12") << "hollins" << 12 << 0x001d000au << "0x001d0009"
                              << QStringList { "OrvT32-DSPA.ldr", "OrvT32-DSPB.ldr" };
}

void TestManifests::releaseValues()
{
    QFETCH(QString, name);
    QFETCH(int, model);
    QFETCH(quint32, main);
    QFETCH(QString, dspBuild);
    QFETCH(QStringList, dspFiles);

    ManifestObject* m = parse(name, Model(model));
    QVERIFY(m);
    QCOMPARE(int(m->componentCount), 7);
    // In the release files the package and its scope carry the same build. oddComponents() uses
    // different ones to tell the two fields apart.
    QCOMPARE(m->mainPackageBuild, main);
    QCOMPARE(m->mainScopeBuild, main);
    // The text is padded to eight hex digits: 0x001d0009 must read "0x001d0009", not "0x1d0009".
    QCOMPARE(m->mainVersionText, QStringLiteral("0x%1").arg(main, 8, 16, QLatin1Char('0')));
    QCOMPARE(m->xmlVersionText, QStringLiteral("1"));
    // A manifest without a mini package leaves this field at zero.
    QCOMPARE(m->miniPackageBuild, 0u);

    const ManifestComponent* os = m->component(3);
    QCOMPARE(os->id, 3);
    QCOMPARE(os->name, QStringLiteral("OS"));
    QCOMPARE(os->build, 0x001d0004u);
    QCOMPARE(os->buildText, QStringLiteral("0x001d0004"));
    QCOMPARE(os->files, (QStringList { "rootfs.jffs2-main-orvbrindle", "uImage-main-orvbrindle" }));
    QCOMPARE(m->component(4)->name, QStringLiteral("Blackfin"));
    QCOMPARE(m->component(4)->files, QStringList { "BlackApp" });
    QCOMPARE(m->component(5)->name, QStringLiteral("Sharc"));
    QCOMPARE(m->component(5)->buildText, dspBuild);
    QCOMPARE(m->component(5)->files, dspFiles);
    QCOMPARE(m->component(6)->name, QStringLiteral("XMOS"));
    QCOMPARE(m->component(6)->build, 0x001d0006u);
    // The manifests name no component for ids 0 to 2. Their slots exist all the same and stay
    // blank, with id -1 marking them as unfilled.
    for (int id : { 0, 1, 2 }) {
        QCOMPARE(m->component(id)->id, -1);
        QVERIFY(m->component(id)->name.isEmpty());
        QVERIFY(m->component(id)->buildText.isEmpty());
        QVERIFY(m->component(id)->files.isEmpty());
    }
}

void TestManifests::getters()
{
    QVERIFY(parse(QStringLiteral("hollins"), TolvanEnums::CORVANE_MODEL_HOLLINS));
    ManifestParser* p = ManifestParser::singleton();
    QCOMPARE(p->getCarilloVersion(), QStringLiteral("1.6"));
    // Read by name through the meta-object system. A renamed or removed property would still
    // compile and give an empty string here.
    QCOMPARE(p->property("carilloString").toString(), QStringLiteral("1.6"));
    QCOMPARE(p->getModelMainVersion(QStringLiteral("hollins")), QStringLiteral("0x001d000a"));
    QCOMPARE(p->getModelXmlVersion(QStringLiteral("hollins")), QStringLiteral("1"));
    QCOMPARE(p->getModelComponentVersion(QStringLiteral("hollins"), 5), QStringLiteral("0x001d0009"));
    // Seven slots end at id 6, so 7 is one past the end and gets the placeholder. Id 0 lies inside
    // the list but is blank, so it yields an empty text instead.
    QCOMPARE(p->getModelComponentVersion(QStringLiteral("hollins"), 7), QStringLiteral("unknown model"));
    QCOMPARE(p->getModelComponentVersion(QStringLiteral("hollins"), 0), QString());
    // A component that is present but has no optional version gives an empty string; the
    // placeholder is kept for a missing manifest or slot.
    QCOMPARE(p->getModelComponentOptionalVersion(QStringLiteral("hollins"), 5), QString());
    // A family name that was not parsed and a word that is no family at all must get the same
    // answer from all four getters.
    for (const QString& absent : { QStringLiteral("elstow"), QStringLiteral("nothing") }) {
        QCOMPARE(p->getModelMainVersion(absent), QStringLiteral("unknown model"));
        QCOMPARE(p->getModelXmlVersion(absent), QStringLiteral("unknown model"));
        QCOMPARE(p->getModelComponentVersion(absent, 3), QStringLiteral("unknown model"));
        QCOMPARE(p->getModelComponentOptionalVersion(absent, 3), QStringLiteral("unknown model"));
    }
}

// A family whose folder the resources lack keeps no manifest: the object
// handed over is released and the name stays free.
void TestManifests::missingFolder()
{
    // QPointer turns null when its object is destroyed, which is how the release is observed.
    // parse() is not used, as it would not give access to the object handed over.
    QPointer<ManifestObject> manifest = newManifest(TolvanEnums::CORVANE_MODEL_ELSTOW);
    ManifestParser::singleton()->parseManifest(QStringLiteral("elstow"), TolvanEnums::CORVANE_MODEL_ELSTOW, manifest);
    QVERIFY(!ManifestParser::singleton()->getManifest(QStringLiteral("elstow")));
    QVERIFY(manifest.isNull());
}

// A second parse under a filed name keeps the first manifest and releases the
// object it was given.
void TestManifests::secondParse()
{
    ManifestObject* first = parse(QStringLiteral("garrow"), TolvanEnums::CORVANE_MODEL_GARROW);
    QVERIFY(first);
    QPointer<ManifestObject> second = newManifest(TolvanEnums::CORVANE_MODEL_GARROW);
    // QtTest fails the test if an announced message never arrives, so this line also checks that
    // the parser took the skipping path. The text must match exactly.
    QTest::ignoreMessage(QtDebugMsg, "Manifest garrow already parsed - skipping...");
    // Called directly and not through parse(), so that "garrow" is filed once for cleanup() and
    // the second object can be watched.
    ManifestParser::singleton()->parseManifest(QStringLiteral("garrow"), TolvanEnums::CORVANE_MODEL_GARROW, second);
    QCOMPARE(ManifestParser::singleton()->getManifest(QStringLiteral("garrow")), first);
    QVERIFY(second.isNull());
}

void TestManifests::oddComponents()
{
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    const Model calder = TolvanEnums::CORVANE_MODEL_CALDER;
    // One announcement for an ignored name, one for a duplicate and two for unknown names. They
    // must be in place before the parse that prints them.
    QTest::ignoreMessage(QtDebugMsg, "\t\tIgnoring unused component:  Calder!");
    QTest::ignoreMessage(QtDebugMsg, "\t\tWARNING:  Unrecognized component name:  Gizmo!");
    QTest::ignoreMessage(QtDebugMsg, "\t\tWARNING:  Found multiple components with name:  FPGA!");
    QTest::ignoreMessage(QtDebugMsg, "\t\tWARNING:  Unrecognized component name:  Transport!");
    ManifestObject* m = parse(QStringLiteral("calder"), calder);
    QVERIFY(m);
    // Package 0x10 and scope 0x11 differ on purpose in this bundle, so swapped fields would be
    // caught.
    QCOMPARE(m->mainPackageBuild, 0x00040010u);
    QCOMPARE(m->mainScopeBuild, 0x00040011u);
    // The mini package after the main one: its builds are kept apart, its
    // components are not recorded.
    QCOMPARE(m->miniPackageBuild, 2u);
    QCOMPARE(m->miniScopeBuild, 3u);
    QCOMPARE(m->component(info->firmwareRecordComponentId(calder))->id, -1);

    // The first FPGA stays; files of ignored, unknown and duplicate entries
    // go nowhere.
    const ManifestComponent* fpga = m->component(info->firmwareFPGAComponentId(calder));
    // Build 0x21 must be the first entry's, and its text is still padded to eight digits.
    QCOMPARE(fpga->build, 0x21u);
    QCOMPARE(fpga->buildText, QStringLiteral("0x00000021"));
    QCOMPARE(fpga->files, QStringList { "fpga.bit" });

    // Optional components: the build shown in decimal, the version kept.
    const ManifestComponent* dante = m->component(info->firmwareDanteBuildComponentId(calder));
    QCOMPARE(dante->name, QStringLiteral("Dante"));
    // The same number in an ordinary component would read "0x00000010"; for an optional one the
    // text is the plain decimal "16".
    QCOMPARE(dante->build, 16u);
    QCOMPARE(dante->buildText, QStringLiteral("16"));
    QCOMPARE(dante->version, QStringLiteral("3.1"));
    const int danteOs = info->firmwareDanteOSComponentId(calder);
    QCOMPARE(m->component(danteOs)->buildText, QStringLiteral("42"));
    // The optional version getter returns the component's version field, whereas the ordinary
    // getter returns its build text.
    QCOMPARE(ManifestParser::singleton()->getModelComponentOptionalVersion(QStringLiteral("calder"), uchar(danteOs)),
             QStringLiteral("4.2.0"));
}

// A malformed document keeps what was read before the error; a component of
// another family has no place and is not recorded.
void TestManifests::malformedDocument()
{
    const Model jessop = TolvanEnums::CORVANE_MODEL_JESSOP;
    QTest::ignoreMessage(QtDebugMsg, "XML Parse ERROR!");
    // The parse error does not cost the manifest its place: parse() still returns an object,
    // filled up to the error.
    ManifestObject* m = parse(QStringLiteral("jessop"), jessop);
    QVERIFY(m);
    QCOMPARE(m->mainScopeBuild, 0x00050002u);
    QCOMPARE(m->mainVersionText, QStringLiteral("0x00050002"));
    const ManifestComponent* cap = m->component(OrvDeviceInfo::singleton()->firmwareDanteCapComponentId(jessop));
    QCOMPARE(cap->buildText, QStringLiteral("16"));
    QCOMPARE(cap->version, QStringLiteral("3.1"));
    const ManifestComponent* os = m->component(OrvDeviceInfo::singleton()->firmwareOSComponentId(jessop));
    QCOMPARE(os->files, QStringList { "os.bin" });

    // From bytes: a component whose id lies beyond the list is dropped.
    ManifestObject small(2);
    // The list has slots 0 and 1, while XMOS is id 6 on this model. The component must be dropped
    // without writing past the end, and its file "a" must not land on another slot.
    QByteArray xml("<product name=\"x\"><package name=\"main\" build=\"0x1\"><scope name=\"mixer\" build=\"0x2\">"
                   "<component name=\"XMOS\" build=\"0x3\"><file name=\"a\"/></component></scope></package></product>");
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // readManifest() fills an object the caller keeps, here one on the stack, and files nothing
    // under a name. It returns true although the component was dropped.
    QVERIFY(ManifestParser::singleton()->readManifest(&buffer, TolvanEnums::CORVANE_MODEL_HOLLINS, &small));
    QCOMPARE(small.mainScopeBuild, 2u);
    for (ManifestComponent* c : small.components) {
        QCOMPARE(c->id, -1);
        QVERIFY(c->files.isEmpty());
    }
}

void TestManifests::modelWithoutFolder()
{
    QTest::ignoreMessage(QtDebugMsg, "ERROR:  Unrecognized manifest model!");
    // Unlike missingFolder(), where the family is known but its folder is absent, an unrecognised
    // model still gets a manifest filed. It is blank, with build zero, and cleanup() deletes it.
    ManifestObject* m = parse(QStringLiteral("other"), Model(4));
    QVERIFY(m);
    QCOMPARE(m->mainScopeBuild, 0u);
}

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestManifests)
#include "tst_manifests.moc"
