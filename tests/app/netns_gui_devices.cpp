// The devices slide-over with a mixer found through real DNS-SD, driven like
// a user: the mixer appears as a cell, clicking it connects to the simulated
// mixer behind it with the dot going from yellow to green, and renaming it
// sends the name to the mixer and shows it in the cell.
//
// Runs inside the private network namespace of netns-dnssd.sh, whose
// avahi-daemon publishes "Hollins•Stage" on port 50001 at 169.254.10.1 and
// 169.254.10.2, under an X server of its own there (netns-xvfb.sh). The
// program's own start-up builds everything, browsing through the real
// QZeroConf. Nothing here reaches beyond the namespace.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "DevicesDriver.h"

#include "ColorScheme.h"
#include "ConnectivityManager.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "QueuedCall.h"
#include "RootPresenter.h"
#include "SimulatedMixer.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QHostAddress>

namespace {

constexpr quint16 stagePort = 50001;
const QString stageCell = QStringLiteral("detectedCell_Stage");

bool isNamespaceAddress(const QHostAddress& address)
{
    return address == QHostAddress(QStringLiteral("169.254.10.1"))
        || address == QHostAddress(QStringLiteral("169.254.10.2"));
}

} // namespace

// Every state the connection dot takes, in order.
class DotStates : public QObject
{
    Q_OBJECT
public:
    QQuickItem* dot = nullptr;
    QList<int> states;
    QList<QColor> colours;
public slots:
    void changed()
    {
        states << dot->property("shownState").toInt();
        colours << dot->property("color").value<QColor>();
    }
};

class TestDevicesDnssd : public QObject, protected DevicesDriver
{
    Q_OBJECT

public:
    explicit TestDevicesDnssd(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;
    std::unique_ptr<SimulatedMixer> simulator;
    OrvDevice* stage = nullptr;

    bool browsing() { return DevicesDriver::browsing(TestTimeout::bound()); }
    void closeDevices()
    {
        if (root()->currentSlideover() == RootPresenter::SLIDEOVER_DEVICES)
            QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
    }
    // What must stay true while avahi-daemon may still report the service on
    // the namespace's second interface: nothing here signals that it will
    // not, so this looks for 1.5 s and fails at the first look that breaks it.
    template <typename Predicate>
    static bool holdsFor(Predicate holds)
    {
        return !QTest::qWaitFor([&] { return !holds(); }, 1500);
    }
    // Visible items of that name anywhere in the window.
    int countOf(const QString& name)
    {
        int n = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name && item->isVisible())
                ++n;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(gui.window()->contentItem());
        return n;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("TESSARA_NETNS_PUBLISHERS"))
            QSKIP("needs the namespace of netns-dnssd.sh; run it through CTest (label netns)");

        gui = GuiDriver(m_harness->application->engine());
        QVERIFY(gui.waitMainWindowUp());
        QVERIFY(current() && current()->isDummy());

        SimulatedMixer::Config config;
        config.port = stagePort;
        config.listenAddress = QHostAddress(QHostAddress::AnyIPv4);
        config.model = 12;
        config.userName = QStringLiteral("Stage");
        config.ipAddress = 0xA9FE0A01; // 169.254.10.1, as the mixer reports it
        // A real firmware build: with no manifest shipped, the program uses
        // the mixer as it is.
        config.deviceVersion = 0x00090000;
        // The mixer holds the show the offline mixer has, so connecting asks
        // nothing about shows.
        config.showCrc = current()->currentShowSummary().crc;
        simulator = std::make_unique<SimulatedMixer>(config);
        QVERIFY(simulator->start());
    }

    void foundMixerAppearsAsACell()
    {
        QVERIFY(!browsing());
        openDevices();
        QTRY_VERIFY_WITH_TIMEOUT(browsing(), TestTimeout::bound());
        QQuickItem* cell = gui.waitFor(stageCell);
        QVERIFY2(cell, "the mixer published by DNS-SD was not listed");
        QCOMPARE(gui.textOf(QStringLiteral("cellText"), cell), QStringLiteral("Stage"));
        QCOMPARE(cell->property("modelLabel").toString(), QStringLiteral("Hollins"));
        QVERIFY(!cell->property("selected").toBool());
        // Published on both of the namespace's interfaces, listed once.
        QVERIFY(holdsFor([&] { return countOf(stageCell) == 1; }));
        // Not connected yet: no dot, the offline mixer still current.
        QVERIFY(current()->isDummy());
        QVERIFY(!gui.find(QStringLiteral("mixSelectionDot")));
        QCOMPARE(simulator->connectionCount(), 0);
        gui.screenshot(QStringLiteral("30-dnssd-devices"));
    }

    void clickingTheCellConnectsAndTheDotTurnsGreen()
    {
        openDevices();
        DotStates recorder;
        recorder.dot = gui.find(QStringLiteral("mixSelectionDot"), nullptr, false);
        QVERIFY(recorder.dot);
        QVERIFY(connect(recorder.dot, SIGNAL(shownStateChanged()), &recorder, SLOT(changed())));

        QVERIFY(gui.click(stageCell));
        stage = current();
        QVERIFY(stage && !stage->isDummy());
        QCOMPARE(stage->name(), QStringLiteral("Stage"));
        QVERIFY2(isNamespaceAddress(stage->record()->address), qPrintable(stage->record()->address.toString()));
        QCOMPARE(stage->record()->port, stagePort);
        QVERIFY(!stage->wasAddedByIP());
        // Picking a found mixer leaves the list for the mixer view.
        QTRY_COMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);

        QVERIFY(SimulatedMixer::waitUntil([this] { return simulator->connectionCount() == 1; }, TestTimeout::bound()));
        // The mixer accepts the connection (online) before it sends its
        // state; the connection is made once that has been synchronised.
        QTRY_VERIFY_WITH_TIMEOUT(stage->isOnline(), TestTimeout::bound());
        QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE), TestTimeout::bound()) >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(stage->isSynchronised() && !stage->isSyncing(), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.dot->property("shownState").toInt(), 2, TestTimeout::bound());
        // Transparent, yellow until the state is synchronised, then green:
        // never green first, never red.
        QStringList seen;
        for (int state : qAsConst(recorder.states))
            seen << QString::number(state);
        QVERIFY2(recorder.states == (QList<int> { 1, 2 }), qPrintable(QStringLiteral("dot states: ") + seen.join(QLatin1Char(' '))));
        QCOMPARE(recorder.colours.first(), QColor(Qt::yellow));
        QCOMPARE(recorder.colours.last(), ColorScheme().corvaneGreen());
        QVERIFY(gui.find(QStringLiteral("mixSelectionDot")));
        gui.screenshot(QStringLiteral("31-dnssd-connected"));

        openDevices();
        QQuickItem* cell = gui.waitFor(stageCell);
        QVERIFY(cell);
        QVERIFY(cell->property("selected").toBool());
        QCOMPARE(gui.textOf(QStringLiteral("connectionStateText")), QStringLiteral("Connected"));
        QCOMPARE(gui.textOf(QStringLiteral("currentMixerName")), QStringLiteral("Stage"));
        QCOMPARE(gui.textOf(QStringLiteral("detail_IP Address:")), QStringLiteral("169.254.10.1"));
        gui.screenshot(QStringLiteral("32-dnssd-devices-connected"));
        // Clicking the selected cell again changes nothing.
        QVERIFY(gui.click(cell));
        QCOMPARE(current(), stage);
        QCOMPARE(simulator->connectionCount(), 1);
    }

    void renameSendsTheNameAndTheCellShowsIt()
    {
        QVERIFY(stage && current() == stage);
        openDevices();
        QVERIFY(gui.click(QStringLiteral("renameButton")));
        QQuickItem* field = gui.waitFor(QStringLiteral("renameField"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Stage"));
        gui.typeIntoAlertField(field, QStringLiteral("FOH Left"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("FOH Left"));
        gui.screenshot(QStringLiteral("33-dnssd-rename"));
        QVERIFY(gui.click(QStringLiteral("renameOK")));
        QVERIFY(GuiDriver::waitShown(gui.find(QStringLiteral("deviceRenameAlert"), nullptr, false), false));

        // The mixer receives the name; the cell, the current-mixer area and
        // the mixer view show it.
        QVERIFY(SimulatedMixer::waitUntil([this] { return simulator->userName() == QStringLiteral("FOH Left"); }, TestTimeout::bound()));
        QTRY_COMPARE_WITH_TIMEOUT(stage->name(), QStringLiteral("FOH Left"), TestTimeout::bound());
        QQuickItem* cell = gui.waitFor(QStringLiteral("detectedCell_FOH Left"));
        QVERIFY(cell);
        QCOMPARE(gui.textOf(QStringLiteral("cellText"), cell), QStringLiteral("FOH Left"));
        QVERIFY(cell->property("selected").toBool());
        QVERIFY(!gui.find(stageCell));
        QCOMPARE(gui.textOf(QStringLiteral("currentMixerName")), QStringLiteral("FOH Left"));
        QCOMPARE(gui.textOf(QStringLiteral("currentDeviceName"), nullptr), QStringLiteral("FOH Left"));
        // Still connected after the rename; the name holds.
        QVERIFY(holdsFor([&] { return stage->isOnline() && simulator->connectionCount() == 1; }));
        QVERIFY(stage->isOnline());
        QCOMPARE(stage->name(), QStringLiteral("FOH Left"));
        QCOMPARE(simulator->connectionCount(), 1);
        gui.screenshot(QStringLiteral("34-dnssd-renamed"));
    }

    void closingTheListStopsBrowsing()
    {
        closeDevices();
        QTRY_VERIFY_WITH_TIMEOUT(!browsing(), TestTimeout::bound());
        QCOMPARE(current(), stage);
        QVERIFY(stage->isOnline());
    }

    // The connected mixer's own settings: each choice reaches the mixer.
    void mixerSettingsRowsSendTheirValues_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("solo"); // else LR to monitors
        QTest::addColumn<quint32>("raw");
        QTest::newRow("solo AFL") << "settingSoloLocation" << "AFL" << true << 1u;
        QTest::newRow("solo PFL in AFL out") << "settingSoloLocation" << "PFL In / AFL Out" << true << 2u;
        QTest::newRow("solo PFL") << "settingSoloLocation" << "PFL" << true << 0u;
        // The mixer's flag is the opposite: it defeats the main mix.
        QTest::newRow("LR to monitors on") << "settingLrToMonitors" << "On" << false << 0u;
        QTest::newRow("LR to monitors off") << "settingLrToMonitors" << "Off" << false << 1u;
    }
    void mixerSettingsRowsSendTheirValues()
    {
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(bool, solo);
        QFETCH(quint32, raw);
        QVERIFY(stage && current() == stage && stage->isOnline());
        if (root()->currentSlideover() != RootPresenter::SLIDEOVER_SETUP)
            QVERIFY(gui.click(QStringLiteral("setupButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SETUP);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("setup")));
        QCOMPARE(gui.textOf(QStringLiteral("mixerSettingsHeading")), QStringLiteral("FOH Left Settings"));
        Parameter* parameter = solo ? stage->parameterModel()->soloLocation() : stage->parameterModel()->lrDefeat();
        QVERIFY(parameter);
        QQuickItem* group = gui.waitFor(row);
        QVERIFY2(group, qPrintable(row));
        QQuickItem* choice = gui.find(QStringLiteral("groupButton_") + button, group);
        QVERIFY(choice);
        QVERIFY(gui.click(choice));
        QTRY_VERIFY(choice->property("selected").toBool());
        const int target = parameter->getTarget();
        const int pid = parameter->getPid();
        QVERIFY(SimulatedMixer::waitUntil([&] { return simulator->parameter(target, pid) == raw; }, TestTimeout::bound()));
        if (QTest::currentDataTag() == QLatin1String("LR to monitors on"))
            gui.screenshot(QStringLiteral("35-dnssd-mixer-settings"));
    }

    // A change made on the mixer shows in its row.
    void mixerSettingsRowsFollowTheMixer_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<quint32>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("solo PFL in AFL out") << "settingSoloLocation" << true << 2u << "PFL In / AFL Out";
        QTest::newRow("LR to monitors on") << "settingLrToMonitors" << false << 0u << "On";
        QTest::newRow("LR to monitors off") << "settingLrToMonitors" << false << 1u << "Off";
    }
    void mixerSettingsRowsFollowTheMixer()
    {
        QFETCH(QString, row);
        QFETCH(bool, solo);
        QFETCH(quint32, raw);
        QFETCH(QString, shown);
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SETUP);
        Parameter* parameter = solo ? stage->parameterModel()->soloLocation() : stage->parameterModel()->lrDefeat();
        QVERIFY(parameter);
        simulator->consoleSetParameter(parameter->getTarget(), parameter->getPid(), raw);
        QQuickItem* group = gui.waitFor(row);
        QVERIFY(group);
        QQuickItem* choice = gui.find(QStringLiteral("groupButton_") + shown, group);
        QVERIFY(choice);
        QTRY_VERIFY_WITH_TIMEOUT(choice->property("selected").toBool(), TestTimeout::bound());
    }

    void cleanupTestCase()
    {
        if (root())
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("setup")));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
    }
};

STARTUP_TEST_MAIN(TestDevicesDnssd)

#include "netns_gui_devices.moc"
