// The program's start-up in a fresh home: the window, the settings file, the
// QML registrations and context objects, the current mixer and its readout,
// the wiring to the communications thread, the font.

#include "ManifestParser.h"
#include "StartupHarness.h"
#include "FirstRunDefaults.h"

#include "Channel.h"
#include "ConnectivityManager.h"
#include "Debugger.h"
#include "GlobalSettings.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "PlatformDelegateCpp.h"
#include "QueuedCall.h"
#include "RootPresenter.h"
#include "ScaleFactor.h"
#include "SizeClasses.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSettings>

#include <atomic>
#include <functional>

// Checks one start of the program from outside, through its window, its QML engine and its
// singletons. The tests share the window and engine that the harness hands over, and QtTest runs
// them in the order they are declared, which matters here: the first test has to see the window
// before the event loop has run, and it installs the watcher whose findings in m_atLoad the last
// test judges. Names published to QML are read through small documents compiled on the fly, while
// C++ state is read from the singletons directly. Tests that need the offline mixer or the text
// font first wait for the first frame.
class TestStartup : public QObject
{
    Q_OBJECT

signals:
    // Relays the window's mainLoaded notification. That signal is known only at run time, as a
    // QMetaMethod, and a lambda cannot be connected to one of those directly; it can be connected
    // to this signal.
    void mainLoadedSeen();

public:
    // Keeps only the pointer. The harness is not owned here and has to outlive the test object.
    explicit TestStartup(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;

    QQmlApplicationEngine* engine() const { return m_harness->engine(); }
    // Asked of the harness at each call and may be null, so tests check it before use.
    QQuickWindow* window() const { return m_harness->window(); }
    // Null when the current device is not an OrvDevice, as well as when there is no current
    // device.
    OrvDevice* currentDevice() const { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }
    // The offline mixer and the text font come once the first frame is on
    // screen.
    bool afterFirstFrame() const
    {
        QQuickWindow* w = window();
        // Both waits run the event loop and give up with false at their time limit, so callers
        // wrap the result in QVERIFY. Calling this from a test that expects an untouched window
        // would spoil that state.
        return w && QTest::qWaitForWindowExposed(w)
               && QTest::qWaitFor([w] { return w->property("firstFrameShown").toBool(); });
    }

    // What is built at the moment the frame has loaded, before its ready
    // frame, and whether asking for a slide-over then builds the popovers
    // at once; watched from before the window handles its first event.
    struct AtLoad {
        // The starting values are each the opposite of what
        // popoversComeAfterTheReadyFrameOrWhenAskedFor expects. If the watcher never runs, or
        // stops half way, the fields it did not reach fail that test instead of passing by
        // default.
        bool seen = false;
        bool ready = true;
        bool popovers = true;
        bool channelView = true;
        bool popoversWhenAsked = false;
    } m_atLoad;
    QObject* popovers() const
    {
        // The loader exists before its content does: its item stays null until the popovers are
        // built, so a null result means "not built yet" as well as "no window".
        QObject* loader = window() ? window()->findChild<QObject*>(QStringLiteral("popovers")) : nullptr;
        return loader ? loader->property("item").value<QObject*>() : nullptr;
    }
    // Has to be called before the event loop first runs, since the frame loads from there and the
    // moment of loading happens once.
    void watchTheFrameLoading()
    {
        QQuickWindow* w = window();
        const int index = w->metaObject()->indexOfProperty("mainLoaded");
        // Looks the notify signal up by property name, because mainLoaded is reached through the
        // window's meta-object and not through a C++ class. This is a signal-to-signal connection;
        // the lambda below hangs on the relay.
        connect(w, w->metaObject()->property(index).notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSignal("mainLoadedSeen()")));
        connect(this, &TestStartup::mainLoadedSeen, this, [this, w] {
            // The notification tells of a change, not of its direction, so the value is read too.
            // Only the first change to true counts; later ones would find the popovers built
            // already and overwrite the record.
            if (m_atLoad.seen || !w->property("mainLoaded").toBool())
                return;
            m_atLoad.seen = true;
            // These three readings must come before the slide-over is asked for below, because
            // that request is what makes the popovers appear early.
            m_atLoad.ready = w->property("readyFrameShown").toBool();
            m_atLoad.popovers = popovers() != nullptr;
            QObject* channelView = w->findChild<QObject*>(QStringLiteral("channelViewLoader"));
            m_atLoad.channelView = channelView && channelView->property("item").value<QObject*>();
            auto* root = qobject_cast<RootPresenter*>(engine()->rootContext()->contextProperty(QStringLiteral("_rootPresenter")).value<QObject*>());
            if (!root)
                return;
            // Any slide-over would do as the request. The popovers are looked for on the very next
            // line, with no return to the event loop, so only building them at once can make the
            // result true.
            root->setCurrentSlideover(RootPresenter::SLIDEOVER_DEVICES);
            m_atLoad.popoversWhenAsked = popovers() != nullptr;
            // Put away again so that the following tests find the window without a slide-over.
            root->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        });
    }

    // Evaluates a QML expression in a document of its own, so the name is
    // resolved the way every document of the interface resolves it.
    QVariant probe(const QString& expression, QString* error = nullptr)
    {
        // Created from the engine without a context of its own, so the document gets the root
        // context, where the context properties live.
        QQmlComponent component(engine());
        component.setData(("import QtQml 2.15\nQtObject { property var value: " + expression + " }").toUtf8(),
                          QUrl(QStringLiteral("qrc:/probe.qml")));
        // The probe document is deleted on return. The value is taken out before that, and a
        // published object outlives the probe because it belongs to the program.
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            // Filled only when the document cannot be compiled or created. An expression that
            // fails while it is evaluated still gives an object, with value left undefined, so
            // callers compare the value and do not rely on error alone.
            if (error)
                *error = component.errorString();
            return QVariant();
        }
        return object->property("value");
    }

private slots:
    // Start-up builds the window with its splash only; the frame, views,
    // popovers and alerts come once the first frame is on screen, so the
    // first frame draws the splash alone.
    void firstFrameShowsOnlyTheSplash()
    {
        // Must stay the first test. Everything down to the first wait relies on no event having
        // been handled, and any earlier test that waits would let the content load.
        QQuickWindow* w = window();
        QVERIFY(w);
        // No event has been handled since start-up: nothing is drawn yet.
        QObject* content = w->findChild<QObject*>(QStringLiteral("content"));
        QVERIFY(content);
        QVERIFY(!w->property("firstFrameShown").toBool());
        QVERIFY(!content->property("item").value<QObject*>());
        QVERIFY(!w->findChild<QQuickItem*>(QStringLiteral("frame")));
        QVERIFY(w->findChild<QQuickItem*>(QStringLiteral("splash")));
        // Installed here, after the checks of the untouched window and before the first wait below
        // lets the frame load.
        watchTheFrameLoading();
        // Read while the first frame's scene is synchronised, when the GUI
        // thread waits for the render thread.
        std::atomic<int> contentAtFirstFrame { -1 };
        // The direct connection is essential: with the window as context, an automatic one would
        // be queued from the render thread to the GUI thread and run later, when the content may
        // already be there. Since the lambda can run on the render thread, its result is atomic.
        // The value -1 means no frame yet, and only the first frame writes it, as 0 for no content
        // or 1 for content.
        const QMetaObject::Connection sync = connect(
            w, &QQuickWindow::beforeSynchronizing, w,
            [&] {
                if (contentAtFirstFrame < 0)
                    contentAtFirstFrame = content->property("item").value<QObject*>() ? 1 : 0;
            },
            Qt::DirectConnection);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(contentAtFirstFrame >= 0);
        // The lambda refers to locals of this test, so it must not be called once they are gone.
        disconnect(sync);
        // QCOMPARE needs two values of one type and an atomic cannot be copied, hence the
        // conversion to int.
        QCOMPARE(int(contentAtFirstFrame), 0);
        // Then the window builds the rest.
        QTRY_VERIFY(w->property("firstFrameShown").toBool());
        QTRY_VERIFY(content->property("item").value<QObject*>());
        QTRY_VERIFY(w->findChild<QQuickItem*>(QStringLiteral("frame")));
    }

    void windowOpensTitledTessara()
    {
        QQuickWindow* w = window();
        QVERIFY(w);
        QCOMPARE(w->title(), QStringLiteral("Tessara"));
        QCOMPARE(w->objectName(), QStringLiteral("mainWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The frame shows with the mixer view; the popovers and alerts come
        // after it.
        QTRY_VERIFY(w->property("mainLoaded").toBool());
        // Checked only after mainLoaded, and the device name after it, because the name is part of
        // the frame that loads after the splash.
        QCOMPARE(w->size(), QSize(1024, 768));
        auto* name = w->findChild<QQuickItem*>(QStringLiteral("currentDeviceName"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Offline Hollins"));
        // Waited for separately: the alerts are built later than mainLoaded, so a plain check
        // could come too early.
        QTRY_VERIFY(w->findChild<QQuickItem*>(QStringLiteral("genericDialog")));
        // The window told the size classes it is there.
        auto* sizeClasses = qobject_cast<SizeClasses*>(probe(QStringLiteral("_sizeClasses")).value<QObject*>());
        QVERIFY(sizeClasses);
        QCOMPARE(sizeClasses->window(), static_cast<QWindow*>(w));
    }

    void windowGlobals_data()
    {
        QTest::addColumn<QString>("name");
        // Chooses where the value is read: true asks StartupHarness::windowValue for a shared
        // value, false reads a property of the window object itself.
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QVariant>("expected");
        // Tablet style on a desktop computer: the shared values (theme's
        // WindowValues, from the inputs the window binds) and the window's own.
        QTest::newRow("width") << "width" << true << QVariant(1024);
        QTest::newRow("height") << "height" << true << QVariant(768);
        QTest::newRow("isDesktop") << "isDesktop" << true << QVariant(false);
        QTest::newRow("showPhoneUI") << "showPhoneUI" << true << QVariant(false);
        QTest::newRow("gHeaderButtonHeight") << "gHeaderButtonHeight" << true << QVariant(32);
        QTest::newRow("gButtonHeight") << "gButtonHeight" << true << QVariant(32);
        QTest::newRow("gKnobSize") << "gKnobSize" << true << QVariant(56);
        QTest::newRow("minTabletWidth") << "minTabletWidth" << true << QVariant(800);
        QTest::newRow("phonePixelCutoff") << "phonePixelCutoff" << true << QVariant(600);
        QTest::newRow("gStatusBarHeight") << "gStatusBarHeight" << true << QVariant(0);
        QTest::newRow("gEnableTextFieldSelection") << "gEnableTextFieldSelection" << true << QVariant(true);
        QTest::newRow("isLowResolutionTablet") << "isLowResolutionTablet" << true << QVariant(false);
        QTest::newRow("minimumWidth") << "minimumWidth" << false << QVariant(800);
        QTest::newRow("minimumHeight") << "minimumHeight" << false << QVariant(600);
        // This test does not wait for the frame. The row holds because windowOpensTitledTessara
        // has waited for mainLoaded before.
        QTest::newRow("mainLoaded") << "mainLoaded" << false << QVariant(true);
    }
    void windowGlobals()
    {
        QFETCH(QString, name);
        QFETCH(bool, shared);
        QFETCH(QVariant, expected);
        QQuickWindow* w = window();
        QVERIFY(w);
        const QVariant value = shared ? StartupHarness::windowValue(w, name) : w->property(name.toLatin1().constData());
        // Tells a missing property from a wrong value: a name nobody defines gives an invalid
        // variant, which would otherwise show up only as an empty text.
        QVERIFY2(value.isValid(), qPrintable(name));
        // Compared as text because QML may hand back a real where the row holds an int. A height
        // of 32.0 prints as "32", the same as the int 32, while the variants themselves differ in
        // type.
        QCOMPARE(value.toString(), expected.toString());
    }

    void settingsFileHoldsFirstRunDefaults_data()
    {
        // Called first because it also has to supply the key and value columns; newRow cannot be
        // used on a table without columns.
        addFirstRunDefaultRows();
        QTest::newRow("fixedDevices") << "fixedDevices/fixedDevices" << "";
    }
    void settingsFileHoldsFirstRunDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // In the private home, under the organisation and product names.
        const QString path = GlobalSettings::settingsPath();
        // Guards the user's own settings: if the path lay outside the harness's private home, the
        // tests would be working on a real settings file.
        QVERIFY(path.startsWith(m_harness->home->path()));
        QVERIFY(path.contains(QStringLiteral("/Tolvan/Tessara/")));
        QVERIFY(QFileInfo::exists(path));
        QSettings file(path, QSettings::IniFormat);
        QVERIFY2(file.contains(key), qPrintable(key));
        const QVariant stored = file.value(key);
        // An INI value with unquoted commas is read back as a string list. Joining it restores the
        // text the row holds: 1,2,3 arrives as three entries and is compared as "1,2,3". Other
        // values are compared by their plain text.
        const QString text = stored.type() == QVariant::StringList ? stored.toStringList().join(',') : stored.toString();
        QCOMPARE(text, value);
    }

    void contextProperties_data()
    {
        QTest::addColumn<QString>("name");
        // Class name of the published object, or the printed value.
        QTest::addColumn<QString>("expected");
        QTest::newRow("_accessLimits") << "_accessLimits" << "AccessLimits";
        QTest::newRow("_audioInterface") << "_audioInterface" << "LocalDiskAudioInterface";
        QTest::newRow("_connectivityManager") << "_connectivityManager" << "ConnectivityManager";
        QTest::newRow("_debug") << "_debug" << "Debugger";
        QTest::newRow("_orvColors") << "_orvColors" << "OrvDeviceColors";
        QTest::newRow("_orvdeviceinfo") << "_orvdeviceinfo" << "OrvDeviceInfo";
        QTest::newRow("_genericDialogController") << "_genericDialogController" << "GenericDialogController";
        QTest::newRow("_globalSettings") << "_globalSettings" << "GlobalSettings";
        QTest::newRow("_icons") << "_icons" << "OrvDeviceIcons";
        QTest::newRow("_importExportPresenter") << "_importExportPresenter" << "ImportExportPresenter";
        QTest::newRow("_tolvanUtils") << "_tolvanUtils" << "TolvanUtils";
        QTest::newRow("_manifestParser") << "_manifestParser" << "ManifestParser";
        QTest::newRow("_meterpresentermanager") << "_meterpresentermanager" << "MeterPresenterManager";
        QTest::newRow("_mixers") << "_mixers" << "MixerManager";
        QTest::newRow("_presetClipboard") << "_presetClipboard" << "PresetClipboard";
        QTest::newRow("_progressBarController") << "_progressBarController" << "ProgressBarController";
        QTest::newRow("_skerrydeviceinfo") << "_skerrydeviceinfo" << "SkerryDeviceInfo";
        QTest::newRow("_showDatabase") << "_showDatabase" << "ShowDatabase";
        QTest::newRow("_speakers") << "_speakers" << "SpeakerManager";
        QTest::newRow("_tapers") << "_tapers" << "TaperDistributor";
        // Two names, one class: the rows check the class of the object behind a name, not which
        // instance it is.
        QTest::newRow("_factoryPresetDatabase") << "_factoryPresetDatabase" << "PresetDatabase";
        QTest::newRow("_userPresetDatabase") << "_userPresetDatabase" << "PresetDatabase";
        QTest::newRow("_channelAccess") << "_channelAccess" << "ChannelAccess";
        QTest::newRow("_channelClipboard") << "_channelClipboard" << "ChannelClipboard";
        QTest::newRow("_channelPresenter") << "_channelPresenter" << "ChannelPresenter";
        QTest::newRow("_colorScheme") << "_colorScheme" << "ColorScheme";
        QTest::newRow("_zavuduzezu") << "_zavuduzezu" << "ZavuduzezuStarter";
        QTest::newRow("_parameterFormatter") << "_parameterFormatter" << "ParameterFormatter";
        QTest::newRow("_photoViewController") << "_photoViewController" << "PhotoViewController";
        QTest::newRow("_mixClipboard") << "_mixClipboard" << "MixClipboard";
        QTest::newRow("_rootPresenter") << "_rootPresenter" << "RootPresenter";
        QTest::newRow("_sizeClasses") << "_sizeClasses" << "SizeClasses";
        QTest::newRow("_isEmbedded") << "_isEmbedded" << "false";
        QTest::newRow("_debugEnabled") << "_debugEnabled" << "false";
        QTest::newRow("_debugColors") << "_debugColors" << "false";
        QTest::newRow("_profileEnabled") << "_profileEnabled" << "false";
        // Null, 1 and false are kept apart here, since the text of the value is compared. How such
        // values act in a condition is the matter of flagValuesInConditions.
        QTest::newRow("_betaDesktopMode") << "_betaDesktopMode" << "null";
        QTest::newRow("_betaManualScaling") << "_betaManualScaling" << "null";
        QTest::newRow("_betaRecording") << "_betaRecording" << "1";
        QTest::newRow("_betaScaling") << "_betaScaling" << "1";
        // The build number and the version are literal texts, so these two rows have to change
        // together with the program's own numbers.
        QTest::newRow("_buildNumber") << "_buildNumber" << "29.032";
        QTest::newRow("_versionString") << "_versionString" << "5.2.1";
        QTest::newRow("_pointX") << "_pointX" << "1";
        QTest::newRow("_pointY") << "_pointY" << "1";
    }
    void contextProperties()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QString error;
        const QVariant value = probe(name, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A live object is judged by the class name in its meta-object, which is that of its
        // actual class. A name published with a base or derived class in its place fails the row.
        if (value.canConvert<QObject*>() && value.value<QObject*>()) {
            QCOMPARE(QString::fromLatin1(value.value<QObject*>()->metaObject()->className()), expected);
        } else {
            // A null from QML can arrive as a null variant or as a variant holding a null object
            // pointer. Both are written "null", so a row need not know which it was.
            const bool isNull = value.isNull() || (value.canConvert<QObject*>() && !value.value<QObject*>());
            QCOMPARE(isNull ? QStringLiteral("null") : value.toString(), expected);
        }
    }

    // How the documents read the flag values in conditions.
    void flagValuesInConditions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("desktop mode null is false") << "!_betaDesktopMode";
        QTest::newRow("manual scaling null is false") << "!_betaManualScaling";
        // The double negation turns a value such as 1 into a true boolean, the way a condition
        // would read it. Each row's expression has to come out as true.
        QTest::newRow("recording on") << "!!_betaRecording";
        QTest::newRow("scaling on") << "!!_betaScaling";
        QTest::newRow("not embedded") << "_isEmbedded === false";
        QTest::newRow("current device never null") << "_mixers.currentDevice !== null";
        QTest::newRow("placeholder is offline") << "_mixers.currentDevice.isDummy()";
    }
    void flagValuesInConditions()
    {
        // The rows on _mixers.currentDevice need the offline mixer, which is there only after the
        // first frame.
        QVERIFY(afterFirstFrame());
        QFETCH(QString, expression);
        QString error;
        QCOMPARE(probe(expression, &error).toBool(), true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Every registered class is a module of its own; only EqualizerWidget
    // can be created, the others refuse with their class name.
    void uncreatableTypes_data()
    {
        QTest::addColumn<QString>("type");
        for (const char* name :
             { "AccessLimit", "AccessLimits", "Agglomeration", "TidewellMultitrackInterface", "TidewellMusicInterface",
               "Channel", "ChannelLayout", "ChannelLinker", "ChannelPresenter", "ControllerViewPresenter", "Device",
               "OrvDevice", "OrvDeviceChannelModel", "OrvDeviceInfo", "OrvDeviceParameterModel", "OrvDevicePresenter",
               "OrvDeviceReadoutViewModel", "OrvEnums", "FxParameterModel", "ImportExportPresenter", "IpSettings",
               "Knob", "TolvanUtils", "TolvanEnums", "ZavuduzezuStarter", "MeterParameter", "MeterPresenter",
               "MeterPresenterManager", "Parameter", "Preset", "ProgressBarController", "RecordingEnums",
               "RootPresenter", "SkerryDevice", "RtaManager", "Show", "ShowUserImage", "SizeClasses", "Snapshot",
               "Taper", "UserImageList", "WifiSettings" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Each class is imported from a module of its own name and then instantiated. The refusal
    // comes while the document is compiled, so setData alone shows it and nothing is created.
    void uncreatableTypes()
    {
        QFETCH(QString, type);
        QQmlComponent component(engine());
        component.setData(("import " + type + " 1.0\n" + type + " {}\n").toUtf8(), QUrl(QStringLiteral("qrc:/t.qml")));
        QVERIFY(component.isError());
        // The text of the error is the real check. A class that was never registered is an error
        // as well, but one about the missing module, whereas a type registered as uncreatable
        // reports the reason it was given, here its own name.
        QCOMPARE(component.errors().first().description(), type);
    }

    void equalizerWidgetIsCreatable()
    {
        QQmlComponent component(engine());
        component.setData("import QtQuick 2.15\nimport EqualizerWidget 1.0\nItem { EqualizerWidget { objectName: \"eq\" } }\n",
                          QUrl(QStringLiteral("qrc:/eq.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Looking it up as a QQuickItem shows both that the widget was created inside the parent
        // and that it is a visual item.
        QVERIFY(object->findChild<QQuickItem*>(QStringLiteral("eq")));
    }

    void enumerationsByTypeName_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("expression");
        // No row expects 0. The probe's int property starts at 0 and stays there when the name
        // does not resolve, so a row expecting 0 could not tell a missing name from a right one.
        QTest::addColumn<int>("expected");
        QTest::newRow("mixer view") << "RootPresenter" << "RootPresenter.PRIMARY_VIEW_MIXERVIEW" << 1;
        QTest::newRow("io patch") << "RootPresenter" << "RootPresenter.PRIMARY_VIEW_IO_PATCH" << 6;
        QTest::newRow("effects slide-over") << "RootPresenter" << "RootPresenter.SLIDEOVER_EFFECTS" << 4;
        QTest::newRow("ipad recording") << "RootPresenter" << "RootPresenter.PATCHING_IPAD_RECORDING" << 7;
        QTest::newRow("equalizer view") << "ChannelPresenter" << "ChannelPresenter.CHANNEL_VIEW_EQUALIZER" << 2;
        QTest::newRow("tablet style") << "SizeClasses" << "SizeClasses.APP_STYLE_TABLET" << 1;
        QTest::newRow("hollins") << "TolvanEnums" << "TolvanEnums.CORVANE_MODEL_HOLLINS" << 12;
    }
    void enumerationsByTypeName()
    {
        QFETCH(QString, module);
        QFETCH(QString, expression);
        QFETCH(int, expected);
        QQmlComponent component(engine());
        component.setData(("import QtQml 2.15\nimport " + module + " 1.0\nQtObject { property int value: " + expression
                           + " }\n")
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/enum.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("value").toInt(), expected);
    }

    void networkInfoIsAMetaType()
    {
        // The lookup is by the exact registered name, and unknown names give UnknownType. Queued
        // calls between threads copy their arguments by metatype, so an unregistered type could
        // not make the crossing.
        QVERIFY(QMetaType::type("NetworkInfo") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("ApplicationState") != QMetaType::UnknownType);
    }

    void placeholderIsTheOneCurrentDevice()
    {
        QVERIFY(afterFirstFrame());
        OrvDevice* device = currentDevice();
        QVERIFY(device);
        QVERIFY(device->isDummy());
        QCOMPARE(device->name(), QStringLiteral("Offline Hollins"));
        QCOMPARE(device->model(), TolvanEnums::CORVANE_MODEL_HOLLINS);
        // The placeholder counts as a connected device: the list holds exactly one entry, and it
        // is the same object as the current device, not a second one beside it.
        QCOMPARE(MixerManager::singleton()->getConnectedDevices().size(), 1);
        QCOMPARE(MixerManager::singleton()->getConnectedDevices().first(), static_cast<Device*>(device));
        QVERIFY(device->getCurrentShow());
    }

    void readoutShowsTheMasterChannel()
    {
        QVERIFY(afterFirstFrame());
        OrvDevice* device = currentDevice();
        QVERIFY(device && device->presenter() && device->readoutViewModel());
        Channel* master = device->presenter()->getMasterChannel();
        QVERIFY(master);
        // Compares pointers: the readout has to follow the very channel object the presenter calls
        // the master, not one that merely looks the same.
        QCOMPARE(device->readoutViewModel()->getCurrentChannel(), master);
    }

    void tabletStyleIsOn()
    {
        QCOMPARE(GlobalSettings::singleton()->getTabletModeActive(), 1);
        // The same setting once more through QML, so that the published object and the C++
        // singleton are shown to agree.
        QCOMPARE(probe(QStringLiteral("_globalSettings.tabletModeActive")).toInt(), 1);
    }

    void userScaleFactorIsReplaced()
    {
        const QByteArray text = m_harness->scaleFactorAfterPrepare;
        QVERIFY(text != "7");
        // The text recorded after preparation must still be what the environment holds, so nothing
        // later in start-up has rewritten it.
        QCOMPARE(qgetenv(ScaleFactor::environmentVariable), text);
        // Six decimals, as printf's %f writes it.
        bool ok = false;
        const double factor = text.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(ScaleFactor::textForFactor(factor), text);
    }

    // The renderer is chosen from a probe in a child process (this program
    // started with the probe argument): the log names what its OpenGL said,
    // and a start that draws with the software renderer has none of the
    // OpenGL driver mapped (its module, GLX library or LLVM compiler).
    void rendererProbeLeavesNoDriver()
    {
        // The window has to be on screen first, because the graphics interface asked for below
        // belongs to a scene graph that is running.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QString line;
        for (const QString& text : StartupHarness::texts(QtInfoMsg)) {
            // The loop runs to the end, so the last matching line counts if there are several.
            if (text.startsWith(QLatin1String("Renderer")))
                line = text;
        }
        QVERIFY2(!line.isEmpty(), "no renderer line in the log");
        if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || line.startsWith(QLatin1String("Renderer as requested")))
            QSKIP("The renderer is requested from outside: no probe.");
        // Mesa's software OpenGL, as the tests run, answers through the child.
        if (qgetenv("LIBGL_ALWAYS_SOFTWARE") == "1")
            QVERIFY2(line.startsWith(QLatin1String("Renderer: software (OpenGL: llvmpipe"))
                         || line.startsWith(QLatin1String("Renderer: software (OpenGL: softpipe")),
                     qPrintable(line));
        // With a hardware renderer the OpenGL driver is rightly loaded into this process, so the
        // checks below apply to software drawing only.
        if (!line.startsWith(QLatin1String("Renderer: software")))
            return;
        QVERIFY(window()->rendererInterface());
        QCOMPARE(window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QStringList driver;
        for (const QByteArray& mapping : maps.readAll().split('\n')) {
            // Each line of the map ends in the path of the mapped file, and this keeps the part
            // after the last slash. A line without a slash, such as one for the heap, gives -1 and
            // so is kept whole; it starts with an address and matches none of the names below.
            const QByteArray name = mapping.mid(mapping.lastIndexOf('/') + 1);
            if (name.startsWith("libLLVM") || name.contains("_dri.so") || name.startsWith("libgallium")
                || name.startsWith("libGLX_mesa"))
                driver << QString::fromLatin1(name);
        }
        // One library is mapped in several pieces, so its name turns up several times.
        driver.removeDuplicates();
        QVERIFY2(driver.isEmpty(), qPrintable(driver.join(QLatin1String(", "))));
    }

    void startupLogs()
    {
        QVERIFY(Debugger::singleton()->getLog().contains(QStringLiteral("LOG IS HOT...\n")));
        const QStringList debug = StartupHarness::texts(QtDebugMsg);
        // The seven manifests are looked for in their order; the program
        // ships none, so none is kept and every mixer skips the firmware check.
        QStringList adding;
        QStringList missing;
        for (const QString& line : debug) {
            // The family name starts after the seven characters of "Adding " and ends at the next
            // space. In "Adding hollins to dictionary..." that space is at 14, so 14 - 7 = 7
            // characters are taken: "hollins".
            if (line.startsWith(QLatin1String("Adding ")) && line.endsWith(QLatin1String(" to dictionary of manifests...")))
                adding << line.mid(7, line.indexOf(' ', 7) - 7);
            // The fixed beginning is 41 characters long, and the folder name runs from there to
            // the next slash. For a path under :/firmware/hollins/ that slash is at 48, which
            // gives the 7 characters of "hollins". A change to the wording of the message has to
            // change both numbers.
            if (line.startsWith(QLatin1String("ERROR:  Failed to open file:  :/firmware/")))
                missing << line.mid(41, line.indexOf('/', 41) - 41);
        }
        QCOMPARE(adding, QStringList({ "calder", "ardwick", "jessop", "fenwick", "elstow", "hollins", "garrow" }));
        // Not a copy of the list above: the first three manifests are kept under one name and
        // looked for in a folder of another, as with calder and dunmore. The comparison covers
        // order and number too, so a manifest added to the program needs an entry in both lists.
        QCOMPARE(missing, QStringList({ "dunmore", "ardwick_bexley", "orvcs", "fenwick", "elstow", "hollins", "garrow" }));
        for (const char* family : { "calder", "ardwick", "jessop", "fenwick", "elstow", "hollins", "garrow" })
            QVERIFY(!ManifestParser::singleton()->getManifest(QString::fromLatin1(family)));
        QVERIFY(!debug.contains(QStringLiteral("FONT NOT LOADED!")));
        // Compared with an empty list, and not merely tested for emptiness, so that a failure
        // prints the warnings themselves.
        QCOMPARE(StartupHarness::wrongThreadWarnings(), QStringList());
    }

    void applicationFontFromResources()
    {
        // Before the first frame the application still has its former font, so the check would be
        // too early.
        QVERIFY(afterFirstFrame());
        QCOMPARE(QApplication::font().family(), QStringLiteral("Open Sans"));
        QCOMPARE(QApplication::font().pointSize(), 14);
    }

    void missingFontKeepsTheFont()
    {
        const QFont before = QApplication::font();
        // ignoreMessage does more than silence the line: the test fails if the message does not
        // come. It has to be set up before the call that logs it.
        QTest::ignoreMessage(QtDebugMsg, "FONT NOT LOADED!");
        QVERIFY(!TessaraApplication::loadApplicationFont(m_harness->home->path() + QStringLiteral("/no-fonts")));
        // A failed load must return false and leave the font as it was, whichever font that is at
        // this point.
        QCOMPARE(QApplication::font(), before);
    }

    // Connection 21: the application state reaches the connectivity manager
    // on the communications thread.
    void applicationStateReachesTheCommunicationsThread()
    {
        auto* manager = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
        QVERIFY(manager);
        // The delivery below only means something if the manager lives on another thread; on this
        // one a direct call would do.
        QVERIFY(manager->thread() != QThread::currentThread());
        QCOMPARE(manager->thread()->objectName(), QStringLiteral("CommsThread"));
        // Emits the application's own signal by name, which leaves the real application state
        // alone. The emission is direct, while the receiver, being on another thread, gets it
        // later through its event loop.
        QVERIFY(QMetaObject::invokeMethod(qApp, "applicationStateChanged", Qt::DirectConnection,
                                          Q_ARG(Qt::ApplicationState, Qt::ApplicationSuspended)));
        // Starts as a state other than the expected one, so a read that never delivers cannot pass
        // for success.
        Qt::ApplicationState seen = Qt::ApplicationActive;
        // The getter is handed to queuedCall together with the manager instead of being called
        // from this thread. The state may arrive after the first look, so the whole read is
        // repeated until it shows Suspended or five seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT(queuedCall(manager, [manager] { return manager->getAppState(); }, &seen)
                                     && seen == Qt::ApplicationSuspended,
                                 5000);
    }

    void sleepAndWakeChangeNoConnectionState()
    {
        PlatformDelegateCpp* delegate = m_harness->application->platformDelegate();
        QVERIFY(delegate);
        Device* before = MixerManager::singleton()->getCurrentDevice();
        const bool online = before->isOnline();
        // Both messages are announced before the calls, and each has to appear, which shows that
        // the delegate took the notifications for one sleep and one wake.
        QTest::ignoreMessage(QtDebugMsg, "* Received sleep notification");
        QTest::ignoreMessage(QtDebugMsg, "* Received wake notification");
        QVERIFY(QMetaObject::invokeMethod(delegate, "prepareForSleep", Q_ARG(bool, true)));
        QVERIFY(QMetaObject::invokeMethod(delegate, "prepareForSleep", Q_ARG(bool, false)));
        // Lets whatever the notifications queued on this thread run first; compared at once, the
        // device could not yet have changed.
        QCoreApplication::processEvents();
        QCOMPARE(MixerManager::singleton()->getCurrentDevice(), before);
        QCOMPARE(before->isOnline(), online);
    }

    // The ready frame shows the mixer view; the popovers, alerts and the
    // channel view are built after it, in the background. Asked for before
    // they are finished (a slide-over opened, as a press or another view
    // does), they are built at once, and the first press on a strip's name
    // opens its channel menu, complete.
    void popoversComeAfterTheReadyFrameOrWhenAskedFor()
    {
        QQuickWindow* w = window();
        QVERIFY(w);
        // Filled by the watcher that firstFrameShowsOnlyTheSplash installed. Run without that
        // test, this wait ends in a failure.
        QTRY_VERIFY(m_atLoad.seen);
        QVERIFY(!m_atLoad.ready);
        QVERIFY(!m_atLoad.popovers);
        QVERIFY(!m_atLoad.channelView);
        QVERIFY(m_atLoad.popoversWhenAsked);
        QTRY_VERIFY(w->property("readyFrameShown").toBool());
        // Waited for after the ready frame because the background building ends later. Only then
        // is the splash expected to be gone from the window.
        QTRY_VERIFY(w->property("everythingBuilt").toBool());
        QTRY_VERIFY(!w->findChild<QQuickItem*>(QStringLiteral("splash")));

        // The first press on input 1's name opens its channel menu.
        const std::function<QQuickItem*(QQuickItem*, const QString&)> visible = [&](QQuickItem* item, const QString& name) {
            // A hidden item ends the search of its whole branch, so only an item that can be seen
            // is found. The walk follows childItems, the visual tree, and not the QObject children
            // that findChild uses. The casts give every return the same type, which a lambda
            // without a declared return type needs.
            if (!item->isVisible())
                return static_cast<QQuickItem*>(nullptr);
            if (item->objectName() == name)
                return item;
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = visible(child, name))
                    return found;
            }
            return static_cast<QQuickItem*>(nullptr);
        };
        QQuickItem* strip = nullptr;
        // Searches afresh at every try, since the strip may not be there, or not be visible, at
        // the first.
        QTRY_VERIFY((strip = visible(w->contentItem(), QStringLiteral("strip_1"))));
        QQuickItem* nameBox = visible(strip, QStringLiteral("nameBox"));
        QVERIFY(nameBox);
        // Before layout the box has no size, and its centre would fall on its corner, where a
        // click may hit something else.
        QTRY_VERIFY(nameBox->width() > 0 && nameBox->height() > 0);
        // The click goes to the window at scene coordinates, so it takes the way of a real press
        // and is stopped by anything lying on top. For a box of 80 x 20 the point is (40, 10)
        // inside it, mapped to the window.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                          nameBox->mapToScene(QPointF(nameBox->width() / 2, nameBox->height() / 2)).toPoint());
        QObject* popover = popovers()->property("channelPopover").value<QObject*>();
        QVERIFY(popover);
        QTRY_VERIFY(popover->property("shown").toBool());
        // Strips are numbered from 1 and inputs from 0, so strip_1 belongs to input(0). The menu
        // must hold that same channel object.
        QCOMPARE(popover->property("channel").value<QObject*>(),
                 static_cast<QObject*>(currentDevice()->channelModel()->input(0)));
        // Closes the menu again, so the window is left without an open popover.
        popover->setProperty("shown", false);
    }
};

STARTUP_TEST_MAIN(TestStartup)
#include "gui_startup.moc"
