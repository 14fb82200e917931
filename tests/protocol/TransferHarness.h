#pragma once

// A connection, its mixer object and the simulated mixer on loopback, wired
// as the connectivity manager wires them (on one thread here), for the file
// transfer and show pull and push tests and the transfer benchmark. The tick
// is driven by a fast timer; the protocol counts its time-outs in ticks, so
// they pass quickly in wall time.

#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "FileTransferObject.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceInfo.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "SimulatedMixer.h"

#include <QTimer>

#include <functional>
#include <memory>

class TransferHarness
{
public:
    SimulatedMixer mixer;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;
    std::unique_ptr<OrvDevice> orv;
    QTimer ticker;
    QList<bool> online;
    int loadCurrent = 0;
    int tickMs = 1;
    // When set, makes the mixer object's current show (a library show) in
    // place of a show that only carries the checksum given to start().
    std::function<Show*(OrvDevice*)> hostShow;

    explicit TransferHarness(const SimulatedMixer::Config& config)
        : mixer(config)
    {
    }

    // Everything queued on the connection so far, and what events already
    // posted queue, has reached the mixer: a ping queued after them arrives
    // after it.
    bool drained()
    {
        const int from = mixer.frameCount();
        CarilloDevice* connection = device.get();
        QMetaObject::invokeMethod(
            connection, [connection] { connection->enqueueMessage(CarilloSystemRequests::ping()); },
            Qt::QueuedConnection);
        return mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_PING), TestTimeout::bound(), from) >= 0;
    }

    ~TransferHarness()
    {
        ticker.stop();
        device.reset();
        // A library show outlives the mixer object: it lets go of it first.
        if (orv && orv->getCurrentShow())
            orv->getCurrentShow()->unloadFromDevice(orv.get());
        orv.reset();
    }

    // Connects a connection for model 12 whose mixer object's current show
    // carries hostCrc; previousModel decides whether a differing show is
    // asked about (12) or pulled at once.
    bool start(quint32 hostCrc, int previousModel = 12)
    {
        if (!mixer.start())
            return false;
        const auto model = TolvanEnums::CORVANE_MODEL_HOLLINS;
        const QString name = OrvDeviceInfo::singleton()->stringFromModel(model) + QStringLiteral("\u2022Simulated");
        record.reset(new BonjourRecord(name, QHostAddress(QHostAddress::LocalHost), mixer.port()));
        device.reset(new CarilloDevice(record.get()));
        device->link().setTickSource(nullptr);
        orv.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("Simulated")));
        if (!orv)
            return false;
        orv->setParent(nullptr);
        orv->updateRecord(record.get());
        if (hostShow) {
            hostShow(orv.get());
        } else {
            auto* show = new Show(orv.get());
            show->setCrc(hostCrc);
            show->setDeviceModel(model);
            orv->setCurrentShow(show);
        }
        orv->setPreviousModel(TolvanEnums::CORVANE_model(previousModel));
        device->setDevice(orv.get());

        QObject::connect(&device->events(), &ConnectionEvents::device_online, device.get(), [this](bool on) {
            online.append(on);
            orv->setOnline(on);
        });
        QObject::connect(&device->events(), &ConnectionEvents::update_parameters, orv.get(), &Device::update_parameters);
        QObject::connect(&device->events(), &ConnectionEvents::load_current_show, device.get(), [this] { ++loadCurrent; });
        QObject::connect(&device->events(), &ConnectionEvents::device_fail, device.get(), [this](CarilloDevice*, uint) {
            QTimer::singleShot(200, device.get(), [this] { device->lifecycle().connectToDevice(); });
        });
        QObject::connect(orv.get(), &OrvDevice::trigger_push_show, &device.get()->requests(),
                         &DeviceRequests::triggerPushShow);
        QObject::connect(&ticker, &QTimer::timeout, device.get(), [this] { device->link().tick(); });
        ticker.start(tickMs);
        device->lifecycle().connectToDevice();
        return true;
    }

    bool isOnline() const { return !online.isEmpty() && online.last() && device->isReady(); }
    bool synchronised() const
    {
        return isOnline() && !device->machines().connectMachine->isRunning() && !device->session().changesLocked();
    }
};
