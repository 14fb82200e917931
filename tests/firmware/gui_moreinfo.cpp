// The firmware information view: the versions this program carries for the
// current mixer's model next to those the mixer reports, driven through the
// QML document with the test firmware bundle; each state is written as a
// screenshot under the build folder.

#include "QmlTestSupport.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceInfo.h"
#include "TestTimeout.h"
#include "TolvanEnums.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// The one thing of the mixer list the view reads.
class CurrentMixer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* currentDevice READ currentDevice NOTIFY currentDeviceChanged)

public:
    QObject* currentDevice() const { return device; }
    // Stores the pointer without taking ownership and emits even when the same device is set
    // again, so bindings always re-evaluate. The caller has to keep the object alive until another
    // one, or null, is set.
    void setCurrentDevice(QObject* d)
    {
        device = d;
        emit currentDeviceChanged();
    }

signals:
    void currentDeviceChanged();

private:
    QObject* device = nullptr;
};

namespace {

// Has no import for MoreInfoPopover; initTestCase() puts the module imports in front before
// loading. The device is bound to _mixers.currentDevice, so show() can switch mixers without
// touching the popover.
const char kScene[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    width: 720
    height: 560
    visible: true
    color: "#C8C8C8"
    MoreInfoPopover {
        objectName: "moreInfoPopover"
        device: _mixers.currentDevice
        pointLocation: Qt.point(width - 40, 200)
    }
}
)";

using Model = TolvanEnums::CORVANE_model;

// Depth first, parent before children, so the texts come out in item order. A hidden item cuts off
// its whole subtree, which limits the result to what the view really displays.
void collect(QQuickItem* item, QStringList& out)
{
    if (!item->isVisible())
        return;
    const QVariant text = item->property("text");
    // Other item types can have a "text" property too; the class check keeps a control and its
    // inner label from both being listed.
    if (text.isValid() && item->inherits("QQuickText"))
        out << text.toString();
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

// Searches the visual children and ignores visibility, so the popover can be found while it is
// still closed. The first match wins; no match gives nullptr.
QQuickItem* findIn(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestMoreInfoView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these slots in declaration order, and placeholderMixer() relies on the offline
    // mixer that initTestCase() has set.
    void placeholderMixer();
    void modelWithoutManifest();
    void connectedMixer();

private:
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Owned by the engine as its root object, so it is not valid after engine.reset().
    QQuickWindow* window = nullptr;
    CurrentMixer mixers;
    std::unique_ptr<OrvDevice> device;

    void show(Model model, bool online);
    // Gives the visible texts below the named item. A hidden item and an absent name both give an
    // empty list, while a timeout gives one marker entry, so a check for an empty list fails as
    // well.
    QStringList texts(const QString& column)
    {
        QStringList out;
        // What the change queued is done once the window has drawn a frame.
        int frames = 0;
        // Context object of the connection: it is destroyed before frames on return, which
        // disconnects the lambda before its captured reference dies. The queued connection runs
        // the lambda in this thread even if a render thread emits the signal.
        QObject counter;
        QObject::connect(window, &QQuickWindow::frameSwapped, &counter, [&frames] { ++frames; }, Qt::QueuedConnection);
        // Requests a redraw, since an idle window with nothing changed may not swap a frame and
        // the wait would run out.
        window->update();
        if (!QTest::qWaitFor([&frames] { return frames > 0; }, TestTimeout::bound()))
            return { QStringLiteral("<no frame>") };
        if (QQuickItem* item = findIn(window->contentItem(), column))
            collect(item, out);
        return out;
    }
    void screenshot(const QString& name)
    {
        const QString dir = QStringLiteral(TESSARA_SCREENSHOT_DIR);
        // Saving an image does not create missing folders.
        QDir().mkpath(dir);
        QVERIFY(window->grabWindow().save(dir + QStringLiteral("/moreinfo_") + name + QStringLiteral(".png")));
    }
};

void TestMoreInfoView::initTestCase()
{
    qmlRegisterUncreatableType<TolvanEnums>("TolvanEnums", 1, 0, "TolvanEnums", QStringLiteral("TolvanEnums"));
    const Model hollins = TolvanEnums::CORVANE_MODEL_HOLLINS;
    // The manifest has to be there before the first checks read its versions. The count is
    // narrowed to uchar, so the component total may be at most 254: 255 + 1 would wrap to 0.
    ManifestParser::singleton()->parseManifest(
        QStringLiteral("hollins"), hollins,
        new ManifestObject(uchar(OrvDeviceInfo::singleton()->totalFirmwareComponents(hollins) + 1)));
    QVERIFY(ManifestParser::singleton()->getManifest(QStringLiteral("hollins")));

    engine = std::make_unique<QQmlApplicationEngine>();
    QQmlContext* context = engine->rootContext();
    // Context properties are set before loadData() because the scene's bindings look them up while
    // it is being created.
    context->setContextProperty(QStringLiteral("_mixers"), &mixers);
    context->setContextProperty(QStringLiteral("_orvdeviceinfo"), OrvDeviceInfo::singleton());
    context->setContextProperty(QStringLiteral("_manifestParser"), ManifestParser::singleton());
    context->setContextProperty(QStringLiteral("_versionString"), QStringLiteral("5.2.1"));
    context->setContextProperty(QStringLiteral("_buildNumber"), QStringLiteral("29.032"));
    context->setContextProperty(QStringLiteral("_pointX"), 1.0);
    context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    // Gives the popover's device binding a mixer from its first evaluation.
    show(hollins, false);
    QmlTestSupport::prepareEngine(engine.get());
        engine->loadData(QmlTestSupport::moduleImports() + kScene, QUrl(QStringLiteral("qrc:/qml/moreinfo_scene.qml")));
    QVERIFY(!engine->rootObjects().isEmpty());
    window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Opened as the help view opens it, once the window is up (a change of
    // the screen's orientation closes it).
    QQuickItem* popover = findIn(window->contentItem(), QStringLiteral("moreInfoPopover"));
    QVERIFY(popover);
    popover->setProperty("shown", true);
    QTRY_VERIFY(popover->isVisible());
}

void TestMoreInfoView::cleanupTestCase()
{
    // The engine goes first and takes the window and its bindings along, so no QML reads the mixer
    // during teardown. The pointer in mixers is then cleared before the device it refers to is
    // deleted.
    engine.reset();
    mixers.setCurrentDevice(nullptr);
    device.reset();
}

void TestMoreInfoView::show(Model model, bool online)
{
    std::unique_ptr<OrvDevice> next(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("Stage Left")));
    QVERIFY(next);
    // Drops any parent the factory may have set, leaving the unique_ptr as sole owner; a parent
    // would delete the device a second time.
    next->setParent(nullptr);
    next->setOnline(online);
    // The new mixer is announced while the old one still exists; the move below then deletes the
    // old one, after the bindings have switched over.
    mixers.setCurrentDevice(next.get());
    device = std::move(next);
}

// The placeholder mixer of model 12: the test manifest's versions, no
// mixer side.
void TestMoreInfoView::placeholderMixer()
{
    const QStringList app = texts(QStringLiteral("moreInfoApplication"));
    QVERIFY2(app.contains(QStringLiteral("Mixer version: 0x001d000a")), qPrintable(app.join('|')));
    QVERIFY(app.contains(QStringLiteral("XML version: 1")));
    QVERIFY(app.contains(QStringLiteral("CARILLO version: 1.6")));
    QVERIFY(app.contains(QStringLiteral("Manifest (hollins)")));
    QVERIFY(app.contains(QStringLiteral("OS: 0x001d0004")));
    QVERIFY(app.contains(QStringLiteral("DSP: 0x001d0009")));
    QVERIFY(app.contains(QStringLiteral("USB Record: 0x001d0006")));
    // On the list, contains() compares whole entries, so this rules out a bare "Wi-Fi: " label
    // with no version; the joined string is searched for "FPGA" anywhere.
    QVERIFY(!app.contains(QStringLiteral("Wi-Fi: ")) && !app.join('|').contains(QStringLiteral("FPGA")));
    QCOMPARE(texts(QStringLiteral("moreInfoNoDevice")), QStringList { "No Connected Device" });
    QVERIFY(texts(QStringLiteral("moreInfoDevice")).isEmpty());
    screenshot(QStringLiteral("placeholder"));
}

void TestMoreInfoView::modelWithoutManifest()
{
    show(TolvanEnums::CORVANE_MODEL_ELSTOW, false);
    const QStringList app = texts(QStringLiteral("moreInfoApplication"));
    QVERIFY(app.contains(QStringLiteral("Manifest (elstow)")));
    // Each label must form one whole entry with the fallback, for example "OS: unknown model".
    for (const QString& line : { QStringLiteral("Mixer version: "), QStringLiteral("XML version: "),
                                 QStringLiteral("OS: "), QStringLiteral("App: "), QStringLiteral("DSP: "),
                                 QStringLiteral("USB Record: "), QStringLiteral("Wi-Fi: ") })
        QVERIFY2(app.contains(line + QStringLiteral("unknown model")), qPrintable(line + app.join('|')));
    screenshot(QStringLiteral("no_manifest"));
    show(TolvanEnums::CORVANE_MODEL_HOLLINS, false);
}

// A connected mixer: its reported texts, read again when its software
// information changes; no option card shows "-".
void TestMoreInfoView::connectedMixer()
{
    show(TolvanEnums::CORVANE_MODEL_HOLLINS, true);
    // The view shows these values under its own labels: "SHARC" appears as DSP, "XMOS" as USB
    // Record and "deviceVersion" as Mixer.
    QVariantMap soft { { "appName", "Main Application" }, { "deviceVersion", "0x001D0009" },
                       { "xmlVersion", "1" },             { "carilloVersion", "1.6" },
                       { "Main uClinux", "0x001D0004" },  { "BlackApp", "0x001D0007" },
                       { "SHARC", "0x001D0008" },         { "XMOS", "0x001D0006" } };
    device->setSoftInfo(soft);
    QStringList mixer = texts(QStringLiteral("moreInfoDevice"));
    QVERIFY2(mixer.contains(QStringLiteral("%1: Stage Left").arg(device->modelName())), qPrintable(mixer.join('|')));
    QVERIFY(mixer.contains(QStringLiteral("Main Application")));
    QVERIFY(mixer.contains(QStringLiteral("Mixer: 0x001D0009")));
    QVERIFY(mixer.contains(QStringLiteral("DSP: 0x001D0008")));
    QVERIFY(mixer.contains(QStringLiteral("USB Record: 0x001D0006")));
    QVERIFY(!mixer.join('|').contains(QStringLiteral("Dante")));
    QVERIFY(texts(QStringLiteral("moreInfoNoDevice")).isEmpty());
    QQuickItem* popover = findIn(window->contentItem(), QStringLiteral("moreInfoPopover"));
    QVERIFY(popover);
    QCOMPARE(popover->property("optionCardType").toString(), QStringLiteral("-"));
    screenshot(QStringLiteral("connected"));

    // Replaces only the DSP value, 0x001D0008 by 0x001D0009, on the same device, so the new text
    // can't come from a change of mixer. The Mixer line already shows 0x001D0009, hence the check
    // includes the "DSP: " label.
    soft.insert(QStringLiteral("SHARC"), QStringLiteral("0x001D0009"));
    device->setSoftInfo(soft);
    mixer = texts(QStringLiteral("moreInfoDevice"));
    QVERIFY(mixer.contains(QStringLiteral("DSP: 0x001D0009")));
}

TESSARA_QML_TEST_MAIN(TestMoreInfoView)
#include "gui_moreinfo.moc"
