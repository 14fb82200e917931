#pragma once

// A connection and a mixer object wired as the connectivity manager wires
// them, minus the threads, against the simulated mixer on loopback: the tick
// driven by a fast timer, the connect sequence stopped once the mixer is
// online, and the application's changes sent through the send phase. A
// test's harness derives from it and adds what it reads.

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "ConnectionLifecycle.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "SimulatedMixer.h"
#include "StateEvent.h"
#include "TestHome.h"
#include "TestTimeout.h"

#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Once the connection is online, its connect sequence is stopped and its
// changes released, and then runs: the cases are about what follows.
inline void releaseOnceOnline(CarilloDevice& device, const std::function<void()>& then = {})
{
    QObject::connect(
        &device.events(), &ConnectionEvents::device_online, &device,
        [&device, then](bool on) {
            if (!on || !device.isReady())
                return;
            StateEvent::drop(device.machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
            device.session().heldForConnect = false;
            if (then)
                then();
        },
        Qt::QueuedConnection);
}

struct WiredConnection {
    TestHome home;
    SimulatedMixer sim;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;
    std::unique_ptr<OrvDevice> mixer;
    QTimer ticker;
    bool online = false;

    // Every value and label of the mixer object.
    static QList<const Parameter*> everyParameter(OrvDeviceParameterModel* m)
    {
        return readOnlyParameters(m->globalParameterList() + m->snapshotParameterList()) + m->globalStringParameterList()
            + m->snapshotStringParameterList();
    }

    // Starts the simulated mixer and connects to it; the changes of the
    // parameters watched picks go out as the application sends them. wire
    // joins what else the test needs, once the mixer object exists and
    // before the connection is handed it. True once online.
    bool start(const std::function<QList<const Parameter*>(OrvDeviceParameterModel*)>& watched,
               const std::function<void()>& wire = {})
    {
        if (!sim.start())
            return false;
        record.reset(new BonjourRecord(QStringLiteral("Hollins\u2022Simulated"),
                                       QHostAddress(QHostAddress::LocalHost), sim.port()));
        device.reset(new CarilloDevice(record.get()));
        device->link().setTickSource(nullptr);
        mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                        QStringLiteral("Simulated")));
        mixer->setParent(nullptr);
        if (wire)
            wire();
        device->setDevice(mixer.get());
        QObject::connect(&device->events(), &ConnectionEvents::update_parameters, mixer.get(), &Device::update_parameters);
        auto* outbox = new ParameterOutbox(device->sendPhase(), device->sendPhase().openTicket(mixer.get()), mixer.get());
        outbox->watch(watched(mixer->parameterModel()));
        releaseOnceOnline(*device, [this] { online = true; });
        QObject::connect(&ticker, &QTimer::timeout, &device->link(), &DeviceLink::tick);
        ticker.start(2);
        device->lifecycle().connectToDevice();
        return QTest::qWaitFor([&] { return online; }, TestTimeout::bound());
    }

    // The mixer's state dump has been taken whole.
    bool syncState()
    {
        const int from = sim.frameCount();
        device->sendEvent(device->kickstartSync());
        return sim.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_OK),
                                TestTimeout::bound(), from)
            >= 0;
    }

    // Send phases have run, and what they sent has arrived: a phase runs
    // every third tick and a tick writes one frame, so a ping sent after each
    // of four arrives after whatever a phase since the first put in the queue.
    bool sendPhasesPassed()
    {
        for (int i = 0; i < 4; ++i) {
            const int from = sim.frameCount();
            device->enqueueMessage(CarilloSystemRequests::ping());
            if (sim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_PING), TestTimeout::bound(), from) < 0)
                return false;
        }
        return true;
    }

    virtual ~WiredConnection()
    {
        ticker.stop();
        device.reset();
        mixer.reset();
    }
};
