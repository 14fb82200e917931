// What the connection tells the user: the device's request to disconnect
// (offline, acknowledged first, the text of its code), the alerts' button,
// and the firmware-update watchdog with its two dialogs. One case runs the
// connection on its own thread, as in the application, so the dialog is
// reached only by posting to the GUI thread.

#include "DialogPress.h"
#include "UpdateFlow.h"
#include "ParameterSendPhase.h"
#include "ConnectionLifecycle.h"
#include "DeviceAlerts.h"
#include "ConnectionTestRig.h"
#include "DeviceNames.h"
#include "GenericDialogController.h"
#include "MixerManager.h"
#include "OrvDeviceInfo.h"
#include "CommsTick.h"
#include "ProgressBarController.h"
#include "StateEvent.h"
#include "TestHome.h"

#include <QThread>
#include <QtTest>

using Frame = ConnectionTestPeer::Frame;

// Stands in for the connectivity manager's tick when the connection lives on
// another thread.
class Ticker : public CommsTick
{
    Q_OBJECT
};

class TestConnectionAlerts : public QObject
{
    Q_OBJECT

    // Mixer objects read the access limits from the settings store.
    TestHome m_home;

private slots:
    void initTestCase();
    void init();
    void deviceDisconnectText_data();
    void deviceDisconnectText();
    void deviceDisconnectIsAcknowledgedFirst_data();
    void deviceDisconnectIsAcknowledgedFirst();
    void deviceDisconnectFromTheCommunicationsThread();
    void dismissOnlyHides();
    void updateWatchdogWhileOffline();
    void updateWatchdogOtherButtonHides();
    void updateWatchdogWhileOnline();

private:
    GenericDialogController* dialog = nullptr;
    QString model;
};

void TestConnectionAlerts::initTestCase()
{
    dialog = GenericDialogController::singleton();
    MixerManager::singleton();
    model = OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
    QVERIFY(!model.isEmpty());
}

void TestConnectionAlerts::init()
{
    dialog->reset(true);
    dialog->setTitleText(QString());
    dialog->setMessageText(QString());
}

void TestConnectionAlerts::deviceDisconnectText_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("text");
    const QString m = OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
    QTest::newRow("0") << 0u << QStringLiteral("Going offline in response to device request!");
    QTest::newRow("1") << 1u << QStringLiteral("Going offline in response to user request!");
    QTest::newRow("2") << 2u << QStringLiteral("Going offline - This app is not designed to work with this device!");
    QTest::newRow("3") << 3u << QStringLiteral("Going offline - Firmware version mismatch!");
    QTest::newRow("4") << 4u << QStringLiteral("Going offline - The device is in the process of updating!");
    QTest::newRow("5") << 5u
                       << QStringLiteral("Going offline - The device is in the process of synchronizing a Snapshot!");
    QTest::newRow("6") << 6u
                       << QStringLiteral("You are being disconnected because another user is loading a Show into the "
                                         "%1.  Please reconnect via the Devices screen and load the new Show from "
                                         "the %1.")
                              .arg(m);
    QTest::newRow("7") << 7u << QStringLiteral("Going offline - The device is in the process of synchronizing its Show!");
    QTest::newRow("8 is unknown") << 8u << QStringLiteral("Going offline in response to device request!");
}

void TestConnectionAlerts::deviceDisconnectText()
{
    QFETCH(quint32, code);
    QFETCH(QString, text);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);

    rig.peer.sendMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, code });
    QVERIFY(rig.deliver());
    QVERIFY(rig.device->session().disconnectPending);
    for (int i = 0; i < 8 && online.isEmpty(); ++i)
        QVERIFY(rig.tick());
    QCOMPARE(online.size(), 1);
    QCOMPARE(online.first().first().toBool(), false);
    QVERIFY(!rig.device->isReady());
    QVERIFY(dialog->isShown());
    QCOMPARE(dialog->getTitleText(), QStringLiteral("Disconnection Notice"));
    QCOMPARE(dialog->getMessageText(), text);
    QCOMPARE(dialog->getButtonsText(), QStringList { QStringLiteral("Dismiss") });
    // A notice: Escape takes its "Dismiss".
    QCOMPARE(dialog->getEscapeButton(), 1);
    // Not reopened: the device asked to be left alone.
    QCOMPARE(rig.device->lifecycle().reconnectDelay(), -1);
    QVERIFY(waitFor([&] { return rig.peer.socket() == nullptr
                                 || rig.peer.socket()->state() != QAbstractSocket::ConnectedState; }));
    QCOMPARE(rig.peer.connections(), 1);
}

void TestConnectionAlerts::deviceDisconnectIsAcknowledgedFirst_data()
{
    QTest::addColumn<int>("ticksBefore");
    // The message arrives before each of the four phases.
    for (int i = 0; i < DeviceLink::tickPhases; ++i)
        QTest::newRow(qPrintable(QStringLiteral("phase %1 next").arg((2 + i) % DeviceLink::tickPhases))) << i;
}

void TestConnectionAlerts::deviceDisconnectIsAcknowledgedFirst()
{
    QFETCH(int, ticksBefore);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    QVERIFY(rig.tick(ticksBefore));
    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);

    rig.peer.send(CARILLO_ID_TRIGGER_SYSTEM_EVENT, 0, 0x51, { CARILLO_SE_DISCONNECT, 6 });
    QVERIFY(rig.deliver());
    for (int i = 0; i < 8 && online.isEmpty(); ++i)
        QVERIFY(rig.tick());
    QCOMPARE(online.size(), 1);
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QVERIFY(f[0].isReply());
    QCOMPARE(f[0].id, quint8(CARILLO_ID_TRIGGER_SYSTEM_EVENT));
    QCOMPARE(f[0].sequence, quint8(0x51));
    QCOMPARE(f[0].words, QVector<quint32> { CARILLO_SE_DISCONNECT });
}

void TestConnectionAlerts::deviceDisconnectFromTheCommunicationsThread()
{
    ConnectionTestPeer peer;
    QVERIFY(peer.listen());
    BonjourRecord record(QStringLiteral("Hollins\u2022Stage"), QHostAddress(QHostAddress::LocalHost), peer.port());
    Ticker ticker;
    QThread comms;
    comms.setObjectName(QStringLiteral("CommsThread"));
    auto* device = new CarilloDevice(&record);
    device->link().setTickSource(&ticker);
    device->moveToThread(&comms);
    QObject::connect(&comms, &QThread::finished, device, &QObject::deleteLater);
    comms.start();

    QList<bool> onlineReports; // received on this (GUI) thread
    QObject::connect(&device->events(), &ConnectionEvents::device_online, this, [&](bool on) { onlineReports.append(on); });

    auto tickUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 200; ++i) {
            emit ticker.comms_timer_fired();
            if (waitFor(done, 20))
                return true;
        }
        return false;
    };
    auto frameWith = [&](quint8 id, Frame* out) {
        return [&peer, id, out] {
            for (const Frame& f : peer.take()) {
                if (f.id == id) {
                    *out = f;
                    return true;
                }
            }
            return false;
        };
    };

    QVERIFY(QMetaObject::invokeMethod(&device->lifecycle(), &ConnectionLifecycle::connectToDevice, Qt::QueuedConnection));
    QVERIFY(waitFor([&] { return peer.connections() == 1 && peer.socket(); }));
    Frame f;
    QVERIFY(tickUntil(frameWith(CARILLO_ID_PING, &f)));
    peer.ack(f);
    QVERIFY(tickUntil(frameWith(CARILLO_ID_TRIGGER_SYSTEM_EVENT, &f)));
    peer.ack(f, { CARILLO_SE_CONNECT });
    QVERIFY(waitFor([&] { return onlineReports == QList<bool> { true }; }));

    peer.sendMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, 6 });
    QVERIFY(tickUntil([&] { return dialog->isShown(); }));
    QCOMPARE(dialog->thread(), QThread::currentThread());
    QCOMPARE(dialog->getTitleText(), QStringLiteral("Disconnection Notice"));
    QVERIFY(dialog->getMessageText().contains(QStringLiteral("loading a Show into the %1.").arg(model)));
    QVERIFY(waitFor([&] { return onlineReports == QList<bool>({ true, false }); }));

    // The button reaches the connection on its thread, which hides the dialog
    // through the GUI thread again.
    QVERIFY(pressWhenReadable(dialog, 1));
    QVERIFY(waitFor([&] { return !dialog->isShown(); }));

    comms.quit();
    QVERIFY(comms.wait(3000));
}

void TestConnectionAlerts::dismissOnlyHides()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    rig.device->alerts().collisionAlert(QStringLiteral("Busy"));
    QVERIFY(dialog->isShown());
    QCOMPARE(dialog->getTitleText(), QStringLiteral("Show Synchronization"));
    QCOMPARE(dialog->getMessageText(), QStringLiteral("Busy"));
    const quint64 written = rig.device->link().bytesWritten();

    QVERIFY(pressWhenReadable(dialog, 1));
    QVERIFY(waitFor([&] { return !dialog->isShown(); }));
    QVERIFY(rig.device->isReady());
    QCOMPARE(rig.device->link().queuedCount(), 0);
    QCOMPARE(rig.device->link().bytesWritten(), written);
}

void TestConnectionAlerts::updateWatchdogWhileOffline()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    rig.device->wiring().state = ConnectionState::Connecting;
    rig.device->playDeadForMSeconds(12000);

    rig.device->alerts().updateTimerFired();
    QVERIFY(dialog->isShown());
    QCOMPARE(dialog->getTitleText(), QStringLiteral("Device Firmware Update"));
    const QString host = appHostDeviceName();
    QCOMPARE(dialog->getMessageText(),
             QStringLiteral("Your %1 doesn't appear to be connected to your %2.\n\nPlease reconnect to the correct "
                            "WiFi network using your %2's WiFi settings tab, and then return to Tessara and press "
                            "'Continue'.")
                 .arg(model, host));
    QCOMPARE(dialog->getButtonsText(), QStringList { QStringLiteral("Continue") });

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    QVERIFY(pressWhenReadable(dialog, 1)); // "Continue"
    QVERIFY(waitFor([&] { return dialog->getTitleText() == QStringLiteral("Firmware Update In Progress"); }));
    QVERIFY(dialog->isShown());
    QCOMPARE(dialog->getMessageText(),
             QStringLiteral("Tessara is updating the firmware on your %1 mixer console.\n\nThis process may take up "
                            "to 15 minutes to complete.\n\nPlease do not exit the app, power cycle the mixer, or "
                            "otherwise interrupt the upgrade.")
                 .arg(model));
    QCOMPARE(dialog->getButtonsText(), QStringList { QStringLiteral("Abort") });
    QVERIFY(dialog->getShowProgressBar());
    QCOMPARE(ProgressBarController::singleton()->getDescription(), QStringLiteral("Retrying WiFi..."));
    QCOMPARE(online.size(), 1);
    QCOMPARE(rig.device->lifecycle().reconnectDelay(), 27000); // 15000 plus the play-dead time

    QVERIFY(pressWhenReadable(dialog, 1)); // "Abort": no update runs, so the dialog goes
    QVERIFY(waitFor([&] { return !dialog->isShown(); }));
    QCOMPARE(dialog->shouldHideImmediately(), true);
}

void TestConnectionAlerts::updateWatchdogOtherButtonHides()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    rig.device->alerts().updateTimerFired();
    QVERIFY(dialog->isShown());
    // No such button: the press is refused, and the question stays.
    QVERIFY(waitFor([&] { return dialog->isAnswerable(); }));
    QVERIFY(!dialog->press(2));
    QCoreApplication::processEvents();
    QVERIFY(dialog->isShown());
    QCOMPARE(dialog->getTitleText(), QStringLiteral("Device Firmware Update"));
    QVERIFY(rig.device->isReady());
}

void TestConnectionAlerts::updateWatchdogWhileOnline()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    StateEvent::drop(rig.device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_START, nullptr));

    rig.device->alerts().updateTimerFired();
    QVERIFY(!dialog->isShown());
    QVERIFY(rig.device->machines().blackMachine->isRunning());
    QVERIFY(rig.device->isReady());
}

QTEST_GUILESS_MAIN(TestConnectionAlerts)
#include "tst_connection_alerts.moc"
