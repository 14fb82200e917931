/*
 * Feeds a MixerManager service records, IP addresses and model numbers, then checks its device
 * lists, its current device and the signals it emits. An announced mixer enters the detected list;
 * picking it makes it the connected, current device while it stays listed as detected; once
 * withdrawn and no longer current, it moves to the kept list, from which a later report takes the
 * same object back. Offline devices stand outside that cycle and are deleted when replaced. Each
 * test builds its own manager, so the TestHome made once at the start is what they share. Most
 * tests call connectedDevicesEmpty first, which installs the offline placeholder that the first
 * pick then replaces.
 */
#include <QtTest>

#include "BonjourRecord.h"
#include "GlobalSettings.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "Show.h"
#include "TestHome.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace {

// Joins model and rest with U+2022, so "Hollins" and "Stage" become one service name whose part
// before the bullet is the model. Calls with equal arguments give equal records, which lets a test
// withdraw or repeat an announcement without holding on to the first record.
BonjourRecord mixerRecord(const char* model, const char* rest, const char* ip = "127.0.0.1")
{
    return BonjourRecord(QString::fromLatin1(model) + QChar(0x2022) + QString::fromLatin1(rest),
                         QHostAddress(QString::fromLatin1(ip)), 50001);
}

// Gives null for a null device or one of another class. Several tests dereference the result at
// once, so they rely on the manager holding OrvDevice objects.
OrvDevice* orv(Device* device)
{
    return qobject_cast<OrvDevice*>(device);
}

// Mixers A (a Hollins) and B (of modelB) announced to a manager just made,
// and A picked: the two.
std::pair<Device*, Device*> announceTwoAndPickA(MixerManager& manager, const char* modelB)
{
    // The placeholder has to be in place before A is picked, so that the pick replaces an offline
    // device and not a real mixer.
    manager.connectedDevicesEmpty(nullptr);
    manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "A"));
    manager.addDetectedMixerFromRecord(mixerRecord(modelB, "B"));
    // Index 0 is A and index 1 is B because the list keeps the order of announcement. value()
    // returns null where an entry is absent, while at() would assert.
    Device* a = manager.getDetectedDevices().value(0);
    Device* b = manager.getDetectedDevices().value(1);
    manager.addConnectedMixerFromDetected(a);
    return { a, b };
}

} // namespace

// The mixer manager on its own: its reports to the connectivity manager are
// observed through its signals.
class tst_MixerManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    // QtTest runs this once before the other slots. The TestHome is held by the class and so
    // outlives each manager made in a test.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        QVERIFY(home->isValid());
        // QSignalSpy stores signal arguments as QVariants by their registered type name; the tests
        // that read a Device* back out of a spy depend on this registration.
        qRegisterMetaType<Device*>("Device*");
    }

    // A single call on a fresh manager yields one connected device, which is also the current one
    // and is a dummy. The other lists and the wired and tunnelled devices stay empty, so the
    // placeholder counts as neither detected nor kept.
    void placeholderAtStart()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        QCOMPARE(manager.getConnectedDevices().size(), 1);
        QVERIFY(manager.getCurrentDevice());
        QCOMPARE(manager.getCurrentDevice()->name(), QStringLiteral("Offline Hollins"));
        QVERIFY(orv(manager.getCurrentDevice())->isDummy());
        QVERIFY(manager.getDetectedDevices().isEmpty());
        QVERIFY(manager.getKeptDevices().isEmpty());
        QVERIFY(!manager.getWiredDevice());
        QVERIFY(!manager.getTunnelledDevice());
    }

    void reportsFilteredByModel_data()
    {
        QTest::addColumn<BonjourRecord>("record");
        QTest::addColumn<bool>("detected");
        QTest::newRow("Hollins") << mixerRecord("Hollins", "Stage") << true;
        QTest::newRow("Garrow") << mixerRecord("Garrow", "FOH") << true;
        // Same name shape, address and port as the accepted rows, so the refusal can rest on
        // nothing but the model.
        QTest::newRow("Jessop is refused") << mixerRecord("Jessop", "Old") << false;
        QTest::newRow("speaker") << mixerRecord("SKERRY_A", "Box") << false;
        // This name has no U+2022 separator, so there is no model part to take from it.
        QTest::newRow("no brand") << BonjourRecord(QStringLiteral("Printer"), QHostAddress::LocalHost, 631) << false;
    }

    // The one flag drives three checks: an accepted record gives one device in both forms of the
    // list and one change signal, a refused one gives zero of each.
    void reportsFilteredByModel()
    {
        QFETCH(BonjourRecord, record);
        QFETCH(bool, detected);
        MixerManager manager;
        QSignalSpy changed(&manager, &MixerManager::detectedDevicesChanged);
        manager.addDetectedMixerFromRecord(record);
        QCOMPARE(manager.getDetectedDevices().size(), detected ? 1 : 0);
        QCOMPARE(manager.getDetectedDevicesAsObjects().size(), detected ? 1 : 0);
        // Counted before the second report, so it says nothing about whether a repeat emits the
        // signal again.
        QCOMPARE(changed.count(), detected ? 1 : 0);
        // A second report of the same service adds nothing.
        manager.addDetectedMixerFromRecord(record);
        QCOMPARE(manager.getDetectedDevices().size(), detected ? 1 : 0);
    }

    void addressChangeUpdatesRecord()
    {
        MixerManager manager;
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage", "127.0.0.1"));
        Device* device = manager.getDetectedDevices().value(0);
        QVERIFY(device);
        manager.updateDetectedMixerFromRecord(mixerRecord("Hollins", "Stage", "127.0.0.9"));
        QCOMPARE(manager.getDetectedDevices().size(), 1);
        // Read through the pointer taken before the update, which shows that the existing object
        // was changed and not swapped for a new one.
        QCOMPARE(device->record()->address, QHostAddress(QStringLiteral("127.0.0.9")));
    }

    void removedMixerIsKeptAndReused()
    {
        MixerManager manager;
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        manager.addDetectedMixerFromRecord(mixerRecord("Garrow", "FOH"));
        // A QPointer turns null if its object is deleted, so the later comparisons would fail if
        // the removal destroyed the mixer.
        QPointer<Device> stage = manager.getDetectedDevices().value(0);
        manager.removeDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(manager.getDetectedDevices().size(), 1);
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ stage.data() });

        // Reported again: the same object, at the end of the list.
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(manager.getDetectedDevices().size(), 2);
        // The removal left only FOH listed, and the repeated report appends, so the order is now
        // FOH, Stage. Code that remembers a position in this list can't count on it after a
        // removal.
        QCOMPARE(manager.getDetectedDevices().last(), stage.data());
        QVERIFY(manager.getKeptDevices().isEmpty());

        // A removal for an unknown name does nothing.
        manager.removeDetectedMixerFromRecord(mixerRecord("Hollins", "Elsewhere"));
        QCOMPARE(manager.getDetectedDevices().size(), 2);
    }

    // Every name the network announces is kept for the session: listed,
    // kept or listed again, a mixer that was never picked holds no
    // parameters. Picked, it is whole before anyone hears of it as current,
    // and it stays whole, with its values, once another mixer replaces it.
    void namesThatComeAndGoStayLight_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("cleared");
        // The names alternate by index, even for Hollins and odd for Garrow, from "Hollins|Churn
        // 0" to "Garrow|Churn 39". All 40 differ, so each needs an object of its own.
        QStringList many;
        for (int i = 0; i < 40; ++i)
            many << (i % 2 ? QStringLiteral("Garrow") : QStringLiteral("Hollins")) + QStringLiteral("|Churn %1").arg(i);
        QTest::newRow("names that came and went") << many << false;
        // The same names again, but left listed together until a single clear lets them go, where
        // the row above withdraws each one before the next arrives.
        QTest::newRow("names the closed list let go") << many << true;
        // One model under six names: the manager can't tell that they belong to one mixer, so six
        // kept objects are expected.
        QStringList renames;
        for (int i = 0; i < 6; ++i)
            renames << QStringLiteral("Hollins|Desk %1").arg(i);
        QTest::newRow("a mixer renaming itself") << renames << false;
    }

    void namesThatComeAndGoStayLight()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, cleared);
        // Turns a table entry back into a record: "Garrow|Churn 39" splits at the bar into model
        // and rest. The temporary byte arrays last until mixerRecord has returned, and it copies
        // their text into QStrings.
        auto record = [](const QString& entry) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            return mixerRecord(parts.at(0).toLatin1().constData(), parts.at(1).toLatin1().constData());
        };
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        for (const QString& entry : names) {
            manager.addDetectedMixerFromRecord(record(entry));
            // Announcing and withdrawing in turn keeps at most one mixer listed at a time. In the
            // cleared row the list grows to 40 instead.
            if (!cleared)
                manager.removeDetectedMixerFromRecord(record(entry));
        }
        if (cleared)
            manager.clearDetectedMixers();
        QVERIFY(manager.getDetectedDevices().isEmpty());
        // One kept object for each distinct name, 40 or 6 by row. The placeholder is connected and
        // is not counted here.
        QCOMPARE(manager.getKeptDevices().size(), names.size());
        // A light device has neither parameter model nor presenter, and the check for child
        // objects catches anything else that was built too early.
        for (Device* kept : manager.getKeptDevices()) {
            QVERIFY(!orv(kept)->isWhole());
            QVERIFY(!orv(kept)->parameterModel());
            QVERIFY(!orv(kept)->presenter());
            QVERIFY(kept->findChildren<QObject*>().isEmpty());
        }

        // Listed again: the same light object.
        const QString chosen = names.last();
        manager.addDetectedMixerFromRecord(record(chosen));
        // The detected list was empty before this report, so index 0 is the mixer just taken back
        // from the kept list, which shrinks by one, for example from 40 to 39.
        OrvDevice* mixer = orv(manager.getDetectedDevices().value(0));
        QVERIFY(mixer && !mixer->isWhole());
        QCOMPARE(manager.getKeptDevices().size(), names.size() - 1);

        // Picked: whole, with its show, by the time it is current.
        bool wholeWhenCurrent = false;
        // Runs inside the emission, as both objects live in one thread, and so sees the mixer at
        // the very moment it is announced as current. Checking after the pick returned would not
        // notice a mixer completed too late.
        connect(&manager, &MixerManager::currentDeviceChanged, this, [&] {
            OrvDevice* current = orv(manager.getCurrentDevice());
            wholeWhenCurrent = current == mixer && current->isWhole() && current->getCurrentShow();
        });
        manager.addConnectedMixerFromDetected(mixer);
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QVERIFY(wholeWhenCurrent);
        // A device built whole by the factory from the same record serves as the measure. Equal
        // counts of parameters and child objects show that the mixer completed on being picked
        // lacks nothing and holds nothing twice. The test owns this device.
        std::unique_ptr<OrvDevice> built(OrvDeviceFactory::singleton()->standardDeviceFromRecord(mixer->record()));
        QVERIFY(built);
        QCOMPARE(mixer->parameterModel()->globalParameterList().size(), built->parameterModel()->globalParameterList().size());
        QCOMPARE(mixer->parameterModel()->snapshotParameterList().size(), built->parameterModel()->snapshotParameterList().size());
        QCOMPARE(mixer->findChildren<QObject*>().size(), built->findChildren<QObject*>().size());
        Parameter* parameter = mixer->parameterModel()->snapshotParameterFromID(0);
        QVERIFY(parameter);
        // Takes the maximum, or the minimum where the value is already at its maximum, so the new
        // value differs from the present one whenever the range has two ends. That makes a later
        // reset visible.
        const QVariant changed = parameter->getValue() == parameter->getMax() ? parameter->getMin() : parameter->getMax();
        parameter->setLocalValue(changed, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

        // Replaced and let go by the network: kept whole, its value as it was.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        // The mixer has to be replaced before it is withdrawn: a removal for the current mixer
        // leaves it connected and listed, and it would not reach the kept list.
        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        manager.removeDetectedMixerFromRecord(record(chosen));
        QVERIFY(manager.getKeptDevices().contains(mixer));
        QVERIFY(mixer->isWhole());
        // Comparing the pointer as well as the value shows that the parameter model was left
        // alone, not thrown away and filled again.
        QCOMPARE(mixer->parameterModel()->snapshotParameterFromID(0), parameter);
        QCOMPARE(parameter->getValue(), changed);
    }

    void pickFromPlaceholder_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("showModel");
        QTest::addColumn<bool>("placeholderShow");
        // The placeholder is an offline Hollins, model 12. A mixer of the same model can take over
        // its show, while a Garrow, model 11, needs a show of its own model.
        QTest::newRow("Hollins takes the placeholder's show") << QStringLiteral("Hollins") << 12 << true;
        QTest::newRow("Garrow gets its default show") << QStringLiteral("Garrow") << 11 << false;
    }

    void pickFromPlaceholder()
    {
        QFETCH(QString, model);
        QFETCH(int, showModel);
        QFETCH(bool, placeholderShow);
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        // The pick deletes the placeholder, so both it and its show are watched by QPointers taken
        // beforehand. In the Hollins row the show must outlive its first device.
        QPointer<OrvDevice> placeholder = orv(manager.getCurrentDevice());
        QPointer<Show> oldShow = placeholder->getCurrentShow();
        QVERIFY(oldShow);
        manager.addDetectedMixerFromRecord(mixerRecord(model.toLatin1().constData(), "Stage"));
        Device* mixer = manager.getDetectedDevices().value(0);
        QVERIFY(mixer);
        // The spies start after the announcement and before the pick, so their counts cover the
        // pick alone.
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);
        QSignalSpy released(&manager, &MixerManager::mixerReleased);
        QSignalSpy removed(&manager, &MixerManager::deviceRemoved);
        QSignalSpy disconnects(&manager, &MixerManager::disconnectFromMixer);

        manager.addConnectedMixerFromDetected(mixer);
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QCOMPARE(manager.getConnectedDevices(), QList<Device*>{ mixer });
        QCOMPARE(connects.count(), 1);
        QCOMPARE(connects.at(0).at(0).value<Device*>(), mixer);
        // The placeholder is deleted within the call and not through the event loop, since no
        // events are processed between the pick and this check.
        QVERIFY(placeholder.isNull());
        // Giving up a dummy emits no release, removal or disconnect, in contrast to giving up a
        // real mixer in pickAnotherReleasesCurrent.
        QCOMPARE(released.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(disconnects.count(), 0);
        Show* show = orv(mixer)->getCurrentShow();
        QVERIFY(show);
        QCOMPARE(int(show->getDeviceModel()), showModel);
        if (placeholderShow)
            QCOMPARE(show, oldShow.data());
        // Still listed as detected while connected.
        QCOMPARE(manager.getDetectedDevices(), QList<Device*>{ mixer });

        // Picking it again does nothing.
        manager.addConnectedMixerFromDetected(mixer);
        QCOMPARE(connects.count(), 1);
    }

    // Replacing a real mixer emits one release, one removal and one disconnect, and the release
    // and the disconnect carry the mixer being left, A, not the new one.
    void pickAnotherReleasesCurrent()
    {
        MixerManager manager;
        const auto [a, b] = announceTwoAndPickA(manager, "Hollins");
        QSignalSpy released(&manager, &MixerManager::mixerReleased);
        QSignalSpy removed(&manager, &MixerManager::deviceRemoved);
        QSignalSpy disconnects(&manager, &MixerManager::disconnectFromMixer);
        // Has to come before the call that prints the message. QtTest fails the test if an
        // expected message does not arrive, so this also checks that a current device was
        // disconnected.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");

        manager.addConnectedMixerFromDetected(b);
        QCOMPARE(manager.getCurrentDevice(), b);
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.at(0).at(0).value<Device*>(), a);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(disconnects.count(), 1);
        QCOMPARE(disconnects.at(0).at(0).value<Device*>(), a);
        // A stays detected until the connectivity manager answers the release.
        QVERIFY(manager.getDetectedDevices().contains(a));
        // The test plays the connectivity manager here, answering the release with a removal for
        // A's own record. A is no longer current, so this time it moves to the kept list.
        manager.removeDetectedMixerFromRecord(BonjourRecord(a->record()));
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ a });
    }

    // A mixer going offline hands the window to the offline mixer of its
    // model only while it is the current one: one the user has left since
    // (its word was on its way) leaves the mixer picked after it current.
    void onlyTheCurrentMixerGoingOfflineReplacesIt()
    {
        MixerManager manager;
        const auto [a, b] = announceTwoAndPickA(manager, "Garrow");
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        manager.addConnectedMixerFromDetected(b);
        QCOMPARE(manager.getCurrentDevice(), b);
        QVERIFY(manager.getDetectedDevices().contains(a));

        // A is listed but no longer current, so its going offline must not touch B.
        orv(a)->goOffline();
        QCOMPARE(manager.getCurrentDevice(), b);

        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        // Now the current mixer goes offline, and the manager puts in a dummy of the same model: B
        // is a Garrow, hence model 11 below.
        orv(b)->goOffline();
        OrvDevice* offline = orv(manager.getCurrentDevice());
        QVERIFY(offline && offline->isDummy());
        QCOMPARE(int(offline->model()), 11);
    }

    void connectedMixerSurvivesRemovalAndReconnects()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        Device* mixer = manager.getDetectedDevices().value(0);
        manager.addConnectedMixerFromDetected(mixer);
        // Created after the pick, so the pick's own connect request is not in the count.
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);

        // The network withdraws the mixer in use: it stays current and listed, but is not online.
        // That state is what makes the next report ask for a connection.
        manager.removeDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QVERIFY(manager.getDetectedDevices().contains(mixer));
        QVERIFY(!mixer->isOnline());
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        // Reporting the current mixer while it is offline asks once for a connection. Once it is
        // online, the same report leaves the count at 1.
        QCOMPARE(connects.count(), 1);
        mixer->setOnline(true);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(connects.count(), 1); // online: no reconnect
        mixer->setOnline(false);
    }

    // Clearing spares A because it is the current mixer, and B goes to the kept list and is not
    // deleted, so pointers to either stay valid.
    void clearKeepsCurrentMixer()
    {
        MixerManager manager;
        const auto [a, b] = announceTwoAndPickA(manager, "Garrow");
        manager.clearDetectedMixers();
        QCOMPARE(manager.getDetectedDevices(), QList<Device*>{ a });
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ b });
    }

    void offlineTakesOverValues_data()
    {
        QTest::addColumn<int>("offlineModel");
        QTest::addColumn<bool>("copied");
        // The mixer being left is a Hollins. Its values go over to an offline device of the same
        // model, 12, but not to a Garrow, 11.
        QTest::newRow("Hollins copies") << 12 << true;
        QTest::newRow("Garrow does not") << 11 << false;
    }

    void offlineTakesOverValues()
    {
        QFETCH(int, offlineModel);
        QFETCH(bool, copied);
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        Device* mixer = manager.getDetectedDevices().value(0);
        manager.addConnectedMixerFromDetected(mixer);
        Parameter* source = orv(mixer)->parameterModel()->snapshotParameterFromID(0);
        QVERIFY(source);
        // A value sure to differ from the present one if the range has two ends, so that a copy
        // can be told from a default.
        const QVariant changed = source->getValue() == source->getMax() ? source->getMin() : source->getMax();
        source->setLocalValue(changed, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Online before the switch, so the release counted below is that of a mixer in live use.
        mixer->setOnline(true);
        QSignalSpy released(&manager, &MixerManager::mixerReleased);
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");

        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(offlineModel));
        OrvDevice* offline = orv(manager.getCurrentDevice());
        QVERIFY(offline && offline->isDummy());
        QCOMPARE(int(offline->model()), offlineModel);
        QCOMPARE(released.count(), 1);
        QVERIFY(manager.getDetectedDevices().contains(mixer));
        Parameter* target = offline->parameterModel()->snapshotParameterFromID(0);
        QVERIFY(target);
        // Compares two booleans: with model 12 the target must hold the changed value, with 11 it
        // must not. The second case needs the Garrow's own value of parameter 0 to differ from the
        // changed one.
        QCOMPARE(target->getValue() == changed, copied);
        QVERIFY(offline->getCurrentShow());
        QCOMPARE(int(offline->getCurrentShow()->getDeviceModel()), offlineModel);
        mixer->setOnline(false);

        // An offline device replaced by another is deleted.
        QPointer<OrvDevice> first = offline;
        // In the Hollins row the current device is already an offline model 12, and asking for 12
        // again still makes a new one and deletes the old.
        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QVERIFY(first.isNull());
        QCOMPARE(manager.getConnectedDevices().size(), 1);
    }

    void addByAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        // An empty name marks a refused address. For an accepted one the manager makes up a
        // service name from the model, U+2022, the model again and the address in angle brackets.
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1")
                                  << QString::fromUtf8("Hollins\u2022Hollins<127.0.0.1>");
        // Fewer than four numbers: the address has to be written out in full.
        QTest::newRow("short form refused") << QStringLiteral("127.1") << QString();
        QTest::newRow("empty refused") << QString() << QString();
        QTest::newRow("host name refused") << QStringLiteral("localhost") << QString();
    }

    void addByAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        Device* placeholder = manager.getCurrentDevice();
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        // A refused address must leave the placeholder current and ask for no connection. The
        // remaining steps need a mixer, so these rows end here.
        if (name.isEmpty()) {
            QCOMPARE(manager.getCurrentDevice(), placeholder);
            QCOMPARE(connects.count(), 0);
            return;
        }
        Device* mixer = manager.getCurrentDevice();
        QVERIFY(mixer != placeholder);
        QCOMPARE(mixer->record()->name, name);
        QCOMPARE(mixer->record()->address, QHostAddress(address));
        QCOMPARE(mixer->record()->port, quint16(50001));
        QCOMPARE(connects.count(), 1);
        // A mixer added by address is connected without entering the detected list, unlike one
        // announced by the network.
        QVERIFY(manager.getDetectedDevices().isEmpty());

        // The same fixed device again while connected: nothing.
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QCOMPARE(connects.count(), 1);
        // Still nothing once the mixer has reported its own name into its
        // record: the entry names the connected mixer all the same.
        mixer->updateRecordName(QStringLiteral("Hollins"), QStringLiteral("Stage Left"));
        // The record's name is now different from the one made up from the address, so a match by
        // that name alone would fail here and connect a second mixer.
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QCOMPARE(connects.count(), 1);
        // Another model at the same address is another fixed device.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(11));
        QCOMPARE(connects.count(), 2);
        Device* garrow = manager.getCurrentDevice();
        QVERIFY(garrow != mixer);
        // The replaced mixer goes straight to the kept list. It was not in the detected list, so
        // no removal has to come first.
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ mixer });

        // Replaced: kept, never deleted.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        // Kept devices stand in the order they were replaced. The extra parentheses stop the macro
        // from taking the comma in the list as an argument separator.
        QCOMPARE(manager.getKeptDevices(), (QList<Device*>{ mixer, garrow }));
    }

    // A mixer added by address and picked again after others is the object
    // kept for it, whatever name it took from the mixer, with the service
    // name its connection was made for: however often the picks go round,
    // two mixer objects live.
    void addByAddressAgainTakesTheKeptMixer_data()
    {
        QTest::addColumn<QString>("otherAddress");
        QTest::addColumn<int>("otherModel");
        QTest::newRow("another address") << QStringLiteral("127.0.0.2") << 12;
        // Same address, different model: the kept mixer has to be looked up by both together.
        QTest::newRow("another model at the address") << QStringLiteral("127.0.0.1") << 11;
    }

    void addByAddressAgainTakesTheKeptMixer()
    {
        QFETCH(QString, otherAddress);
        QFETCH(int, otherModel);
        const QString address = QStringLiteral("127.0.0.1");
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        const QPointer<Device> mixer = manager.getCurrentDevice();
        QVERIFY(mixer);
        // A copy and not a pointer, because the device's own record may change while the rounds
        // rename it.
        const BonjourRecord fixed(*mixer->record());
        QPointer<Device> other;
        const int rounds = 20;
        // Each round goes from the mixer to the other one, to an offline device, and back to the
        // mixer. The kept list therefore holds the mixer after the first step and the other one
        // after the last, and a longer list would mean that an extra object was made.
        for (int round = 0; round < rounds; ++round) {
            // Named by the mixer while connected.
            orv(mixer)->setName(QStringLiteral("Stage Left %1").arg(round));
            manager.addConnectedMixerFromIPAddress(otherAddress, TolvanEnums::CORVANE_model(otherModel));
            // Set in the first round alone, so the later rounds check that the same second object
            // comes back.
            if (!other)
                other = manager.getCurrentDevice();
            QCOMPARE(manager.getCurrentDevice(), other.data());
            QCOMPARE(manager.getKeptDevices(), QList<Device*>{ mixer.data() });
            manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
            manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
            QCOMPARE(manager.getCurrentDevice(), mixer.data());
            QCOMPARE(manager.getConnectedDevices(), QList<Device*>{ mixer.data() });
            QCOMPARE(manager.getKeptDevices(), QList<Device*>{ other.data() });
            // Despite the new name given in each round, the record must again carry the service
            // name, address and port of the first connection.
            QCOMPARE(mixer->record()->name, fixed.name);
            QCOMPARE(mixer->record()->address, fixed.address);
            QCOMPARE(mixer->record()->port, fixed.port);
            QVERIFY(orv(mixer)->wasAddedByIP());
        }
        QVERIFY(mixer && other && mixer != other);
        // Each pick asked for its mixer to be connected.
        QCOMPARE(connects.count(), 1 + 2 * rounds);
        QCOMPARE(connects.last().at(0).value<Device*>(), mixer.data());
        // Gone offline, the mixer taken again hands over to an offline one.
        QSignalSpy current(&manager, &MixerManager::currentDeviceChanged);
        // Raises the device's own signal directly. The mixer has been made current 21 times by
        // now, and a single change of current device shows that the handover still runs once and
        // has not been lost.
        emit orv(mixer)->deviceOffline(TolvanEnums::CORVANE_model(12), false);
        QCOMPARE(current.count(), 1);
        QVERIFY(orv(manager.getCurrentDevice())->isDummy());
    }

    // A fixed device stored through the settings comes back with them at the
    // next start and builds the same mixer.
    void fixedDeviceRestoredFromSettings()
    {
        const QString path = home->path() + QStringLiteral("/fixed.ini");
        {
            // The inner scope destroys these settings before the file is opened again, so the
            // entries below come from what was stored and not from memory.
            GlobalSettings settings(path);
            settings.addFixedIP(QStringLiteral("127.0.0.1"), TolvanEnums::CORVANE_model(12));
            settings.addFixedIP(QStringLiteral("127.0.0.1"), TolvanEnums::CORVANE_model(12));
            settings.addFixedIP(QStringLiteral("127.1"), TolvanEnums::CORVANE_model(12));
        }
        GlobalSettings restored(path);
        const QStringList entries = restored.getFixedIPs();
        // Three additions leave one entry: the repeat is dropped and the short address refused.
        // The entry has the form model, slash, address.
        QCOMPARE(entries, QStringList{ QStringLiteral("12/127.0.0.1") });

        const QStringList parts = entries.first().split(QLatin1Char('/'));
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addConnectedMixerFromIPAddress(parts.at(1), TolvanEnums::CORVANE_model(parts.at(0).toInt()));
        QCOMPARE(manager.getCurrentDevice()->record()->name, QString::fromUtf8("Hollins\u2022Hollins<127.0.0.1>"));
    }
};

// Supplies main() with an application object. The moc output has to be included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_MixerManager)
#include "tst_mixermanager.moc"
