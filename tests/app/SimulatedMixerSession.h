#pragma once

// The simulated mixer as the started program meets it: found on the network
// (as DNS-SD would report it), connected as the current mixer, and released
// at the end back to an offline model. Each step waits for the state the
// next one needs; a step that fails says which in a warning and returns
// false, so the test can QVERIFY it and stop.

#include "BonjourRecord.h"
#include "Channel.h"
#include "carillo_vocabulary.h"
#include "GuiDriver.h"
#include "ConnectivityManager.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"
#include "RootPresenter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "StartupHarness.h"
#include "TestTimeout.h"

#include <QHostAddress>
#include <QtTest>

#include <functional>
#include <memory>

#define SESSION_STEP(condition)                                                    \
    do {                                                                           \
        if (!(condition)) {                                                        \
            qWarning("%s:%d: failed: %s", __FILE__, __LINE__, #condition);         \
            return false;                                                          \
        }                                                                          \
    } while (0)

class SimulatedMixerSession
{
public:
    std::unique_ptr<SimulatedMixer> simulator;
    OrvDevice* mixer = nullptr;

    static ConnectivityManager* connectivity()
    {
        return qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    }
    static bool settled() { return mixerConnectionSettled(connectivity(), 2000); }

    // The mixer's input channel i (from 0).
    Channel* input(int i) const { return mixer->channelModel()->input(i); }
    // The parameter a control item is bound to.
    static Parameter* parameterOf(QQuickItem* item, const char* property = "parameter")
    {
        return item ? qobject_cast<Parameter*>(item->property(property).value<QObject*>()) : nullptr;
    }
    // The mixer refuses every request of messageId for good: NACK 3,
    // another controller holds the show.
    static SimulatedMixer::FailureRule showCollision(int messageId)
    {
        SimulatedMixer::FailureRule refuse;
        refuse.mode = SimulatedMixer::Failure::Nack;
        refuse.messageId = messageId;
        refuse.code = 3;
        refuse.count = -1;
        return refuse;
    }

    // Starts the mixer with the config (holding the show the offline mixer
    // has, the library's default show, so connecting asks nothing about
    // shows), adds it as found, connects it and waits until it is online,
    // its connection settled, it is the current mixer and what it reported
    // is applied. prepare sets the mixer's state before the program
    // connects. name: the mixer's service name after the model's, one per
    // mixer.
    bool connectFound(SimulatedMixer::Config config, const std::function<void(SimulatedMixer&)>& prepare = {},
                      const QString& name = QStringLiteral("Simulated"))
    {
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        SESSION_STEP(offline);
        config.showCrc = offline->currentShowSummary().crc;
        simulator = std::make_unique<SimulatedMixer>(config);
        SESSION_STEP(simulator->start());
        if (prepare)
            prepare(*simulator);
        MixerManager* mixers = MixerManager::singleton();
        mixers->addDetectedMixerFromRecord(BonjourRecord(QString::fromUtf8("Hollins\u2022") + name,
                                                         QHostAddress(QHostAddress::LocalHost), simulator->port()));
        SESSION_STEP(!mixers->getDetectedDevices().isEmpty());
        Device* device = mixers->getDetectedDevices().last();
        mixers->addConnectedMixerFromDetected(device);
        mixer = qobject_cast<OrvDevice*>(device);
        SESSION_STEP(mixer);
        SESSION_STEP(QTest::qWaitFor([this] { return mixer->isOnline(); }, TestTimeout::bound()));
        // Its own connection: one of a mixer picked before stays listed.
        SESSION_STEP(QTest::qWaitFor([this] { return mixerConnectionSettled(connectivity(), mixer, 2000); },
                                     TestTimeout::bound()));
        QCoreApplication::processEvents();
        SESSION_STEP(QTest::qWaitFor([this] { return MixerManager::singleton()->getCurrentDevice() == mixer; }, TestTimeout::bound()));
        // The mixer's state lands a slice at a time after the connection
        // settles: on a slow run, many turns of the event loop later.
        SESSION_STEP(QTest::qWaitFor([this] { return !mixer->hasPendingReports(); }, TestTimeout::bound()));
        return true;
    }

    // Starts the mixer on the fixed port its config names: another run may
    // hold the port for a moment.
    bool startOnFixedPort(const SimulatedMixer::Config& config)
    {
        SESSION_STEP(QTest::qWaitFor([&] {
            auto candidate = std::make_unique<SimulatedMixer>(config);
            if (candidate->start())
                simulator = std::move(candidate);
            return simulator != nullptr;
        }, TestTimeout::bound()));
        return true;
    }

    // Waits until the mixer holds what the program holds for the parameter.
    void waitUntilMixerHolds(const Parameter* p) const
    {
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(p->getTarget(), p->getPid()), p->getBytes(),
                                  TestTimeout::bound());
    }

    // Everything the program sent before now has reached the mixer: the
    // connection sends in order, so a switch toggled now and back arrives
    // after it. What a check that something was not sent waits for.
    void waitUntilWireDrained(Parameter* marker) const
    {
        const bool was = marker->getValue().toBool();
        marker->setValue(!was, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(marker);
        marker->setValue(was, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(marker);
    }
    // The switch whose toggle marks the wire drained: the sixteenth input's
    // mute, a channel no test touches.
    Parameter* drainMarker() const { return mixer->channelModel()->input(15)->muteParameter(); }
    void waitUntilWireDrained() const { waitUntilWireDrained(drainMarker()); }
    // The program's parameter SETs from frame `from` on, the drain marker's
    // left out, and how many carry the parameter.
    QList<SimFrame> parameterSets(int from) const
    {
        QList<SimFrame> list;
        for (const SimFrame& f : simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), from)) {
            if (!carries(f, drainMarker()))
                list << f;
        }
        return list;
    }
    int setsCarrying(const Parameter* p, int from) const
    {
        int n = 0;
        for (const SimFrame& f : parameterSets(from))
            n += carries(f, p);
        return n;
    }

    // Whether a SET frame's first value is the parameter's: its first word
    // is the id, its second the address (target in bits 8 to 15).
    static bool carries(const SimFrame& f, const Parameter* p)
    {
        return f.word(0) == quint32(p->getPid()) && int((f.word(1) >> 8) & 0xFF) == p->getTarget();
    }

    // The offline model made current again; true once the released
    // connection is closed, so the mixer can shut down. False, with a
    // warning, when no simulated mixer was made (the test's start failed).
    bool releaseAndWaitClosed(TolvanEnums::CORVANE_model offlineModel = TolvanEnums::CORVANE_model(12))
    {
        SESSION_STEP(simulator);
        MixerManager::singleton()->addConnectedMixerFromOffline(offlineModel);
        SESSION_STEP(simulator->waitForNoClient(TestTimeout::bound()));
        return true;
    }
};

// A test of the started program on the simulated mixer: the harness, the
// window's driver and the session. No DNS-SD: the test reports the mixer
// found itself.
class SimulatedMixerGuiTest : public SimulatedMixerSession
{
protected:
    explicit SimulatedMixerGuiTest(StartupHarness* harness)
        : m_harness(harness)
    {
        ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    }

    // The window driven once it is up.
    bool startGui()
    {
        gui = GuiDriver(m_harness->application->engine());
        return gui.waitMainWindowUp();
    }
    QQuickWindow* window() const { return gui.window(); }

    // The window up and the program connected to a model-12 simulated
    // mixer, the model the views are driven on; config sets the rest.
    bool startOnModel12(SimulatedMixer::Config config = {})
    {
        config.model = 12;
        SESSION_STEP(startGui());
        SESSION_STEP(connectFound(config));
        SESSION_STEP(int(mixer->model()) == 12);
        return true;
    }

    // The shows view open on its tab (0 the current show, 1 the library).
    void openShowsTab(int tab, const QString& view)
    {
        if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_SHOWS)
            QVERIFY(gui.click(QStringLiteral("showsButton")));
        QTRY_COMPARE(RootPresenter::singleton()->currentSlideover(), RootPresenter::SLIDEOVER_SHOWS);
        QQuickItem* tabs = gui.waitFor(QStringLiteral("showsTabs"));
        QVERIFY(tabs);
        QVERIFY(gui.click(gui.find(tab == 0 ? QStringLiteral("groupButton_Current Show")
                                            : QStringLiteral("groupButton_Offline Shows"),
                                   tabs)));
        QVERIFY(gui.waitFor(view));
    }

    // The mixer view's strip of the channel so named.
    QQuickItem* strip(const QString& shortName) const { return gui.waitFor(QStringLiteral("strip_") + shortName); }

    StartupHarness* m_harness;
    GuiDriver gui{ nullptr };
};

#undef SESSION_STEP
