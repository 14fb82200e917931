// The speaker lists: boxes met by DNS-SD sorted into single boxes and arrays
// assembled top down, polling while the shelf is open, identify, and the
// release of what the manager holds through the communications side.

#include <QPointer>
#include <QtTest>

#include "Agglomeration.h"
#include "SkerryDevice.h"
#include "SpeakerManager.h"
#include "SpeakerRecords.h"

#include <QThread>

using namespace SpeakerRecords;

namespace {

// The speaker manager with the communications side replaced by signal
// recorders: every box the manager meets is handed its array record as the
// box's connection would after a fast connect.
struct Rig {
    Rig()
        : fastConnects(&manager, &SpeakerManager::fastConnectToDetectedSpeaker)
        , polls(&manager, &SpeakerManager::pollDetectedDevice)
        , connects(&manager, &SpeakerManager::connectToDetectedSpeaker)
        , disconnects(&manager, &SpeakerManager::disconnectFromSpeaker)
        , removed(&manager, &SpeakerManager::deviceRemoved)
    {
    }

    // The manager releases every box it met and every group when it goes;
    // the test's cleanup carries out the deferred deletions.
    SkerryDevice* meet(const QString& model, quint32 serial)
    {
        const int before = fastConnects.count();
        manager.addDetectedSpeakerFromRecord(boxRecord(model, serial));
        if (fastConnects.count() != before + 1)
            return nullptr;
        return qobject_cast<SkerryDevice*>(fastConnects.last().at(0).value<Device*>());
    }

    // Met and sorted by its first array record.
    SkerryDevice* report(const QString& model, quint32 serial, const array_info& info)
    {
        SkerryDevice* box = meet(model, serial);
        if (box)
            box->update_speaker(info);
        return box;
    }

    QStringList detectedNames() const
    {
        QStringList names;
        for (Agglomeration* group : manager.getDetectedDevices()) {
            QStringList members;
            for (Device* member : group->getDevices())
                members << member->name();
            names << members.join(QLatin1Char(','));
        }
        return names;
    }

    SpeakerManager manager;
    QSignalSpy fastConnects;
    QSignalSpy polls;
    QSignalSpy connects;
    QSignalSpy disconnects;
    QSignalSpy removed;
};
} // namespace

class TestSpeakers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Device*>("Device*");
        qRegisterMetaType<SkerryDevice*>("SkerryDevice*");
    }

    // Boxes and groups are released with deleteLater; a test function runs
    // outside the event loop, so their deletion is carried out here.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // ---- The manager ----------------------------------------------------------------------

    void arrayAssembly_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("detectedAfter");
        // Boxes 1 (top), 2, 3 of one array of three; the indexes after each
        // report at which the group must not exist yet.
        QTest::newRow("bottom up") << QList<int> { 3, 2, 1 } << QList<int> { 0, 0, 1 };
        QTest::newRow("top down") << QList<int> { 1, 2, 3 } << QList<int> { 0, 0, 1 };
        QTest::newRow("middle first") << QList<int> { 2, 1, 3 } << QList<int> { 0, 0, 1 };
        QTest::newRow("bottom, top, middle") << QList<int> { 3, 1, 2 } << QList<int> { 0, 0, 1 };
    }
    void arrayAssembly()
    {
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, detectedAfter);
        Rig rig;
        QSignalSpy fragments(&rig.manager, &SpeakerManager::showFragmentProductChanged);
        for (int i = 0; i < order.size(); ++i) {
            const int index = order.at(i);
            const quint32 serial = 0xA0 + quint32(index);
            const quint32 below = index < 3 ? serial + 1 : 0;
            if (detectedAfter.at(i) == 0)
                QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::asprintf("ARRAY FRAGMENT (%06X):  FOUND!", serial)));
            QVERIFY(rig.report(A, serial, arrayRecord(3, index, below)));
            QCOMPARE(rig.manager.getDetectedDevices().size(), detectedAfter.at(i));
        }
        QCOMPARE(rig.detectedNames(), QStringList { "0000A1,0000A2,0000A3" });
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 0);
        QVERIFY(!rig.manager.getShowFragmentProduct());
        QCOMPARE(fragments.count(), 2);
        QVERIFY(rig.manager.getTriageDevices().isEmpty());
    }

    void singleBoxes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("flyable");
        QTest::newRow("array box alone") << A << 1 << true << false;
        QTest::newRow("array box size 0") << A << 0 << true << false;
        QTest::newRow("size 101") << QStringLiteral("SKERRY_B") << 101 << true << false;
        QTest::newRow("sub alone") << QStringLiteral("SKERRY_G") << 1 << true << true;
        QTest::newRow("non-array box rigged") << QStringLiteral("SKERRY_B") << 4 << false << false;
    }
    void singleBoxes()
    {
        QFETCH(QString, model);
        QFETCH(int, size);
        QFETCH(bool, listed);
        QFETCH(bool, flyable);
        Rig rig;
        if (!listed)
            QTest::ignoreMessage(QtWarningMsg, "WARNING:  Ignoring apparent array-rigged non-array speaker!");
        SkerryDevice* box = rig.report(model, 0x42, arrayRecord(size, 1));
        QVERIFY(box);
        QCOMPARE(rig.manager.getDetectedDevices().size(), listed ? 1 : 0);
        QCOMPARE(rig.manager.getTriageDevices().size(), listed ? 0 : 1);
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 0);
        QCOMPARE(box->isFlyableSub(), flyable);
        rig.manager.shelfOpened();
        QCOMPARE(rig.polls.count(), listed ? 1 : 0);
    }

    void subInAnArray()
    {
        Rig rig;
        SkerryDevice* top = rig.report(A, 1, arrayRecord(2, 1, 2));
        SkerryDevice* sub = rig.report(QStringLiteral("SKERRY_G"), 2, arrayRecord(2, 2));
        QVERIFY(top && sub);
        QCOMPARE(rig.detectedNames(), QStringList { "000001,000002" });
        QVERIFY(sub->isFlyableSub());
        QVERIFY(!top->isFlyableSub());
    }

    void laterBoxUnderAnIndexJoins()
    {
        Rig rig;
        // Two boxes whose serials both match the head's link below, met
        // before either is sorted.
        SkerryDevice* first = rig.meet(A, 0x20);
        rig.manager.addDetectedSpeakerFromRecord(
            BonjourRecord(A + kBullet + "20" + kBullet + "b", QHostAddress::LocalHost, 1));
        auto* second = qobject_cast<SkerryDevice*>(rig.fastConnects.last().at(0).value<Device*>());
        QVERIFY(first && second && first != second);
        first->update_speaker(arrayRecord(2, 2));
        second->update_speaker(arrayRecord(2, 2));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 2);
        rig.report(A, 0x10, arrayRecord(2, 1, 0x20));
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        QCOMPARE(rig.manager.getDetectedDevices().first()->getDevices().last(), second);
        // Both share the serial, so both leave the fragments; the one left
        // out of the group is released.
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 0);
        QPointer<SkerryDevice> leftOut(first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!leftOut);
    }

    void shortChainTriesTheNextHead()
    {
        Rig rig;
        // Head 0x30 names 0x31 below, which is never met; head 0x40 completes.
        rig.report(A, 0x41, arrayRecord(2, 2));
        rig.report(A, 0x40, arrayRecord(2, 1, 0x41));
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        rig.report(A, 0x50, arrayRecord(2, 1, 0x51));
        rig.report(A, 0x60, arrayRecord(3, 1, 0x61));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 2);
        QVERIFY(rig.manager.getShowFragmentProduct());
        rig.report(A, 0x51, arrayRecord(2, 2));
        QCOMPARE(rig.detectedNames(), QStringList({ "000040,000041", "000050,000051" }));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
    }

    void repeatedServicesChangeNothing()
    {
        Rig rig;
        rig.report(A, 1, arrayRecord(1, 1));                   // detected
        rig.meet(A, 2);                                        // triage
        rig.report(A, 3, arrayRecord(2, 2));                   // fragment
        const int fastConnects = rig.fastConnects.count();
        for (quint32 serial : { 1u, 2u, 3u })
            rig.manager.addDetectedSpeakerFromRecord(boxRecord(A, serial));
        QCOMPARE(rig.fastConnects.count(), fastConnects);
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        QCOMPARE(rig.manager.getTriageDevices().size(), 1);
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
        // Other brands and models are ignored without a box.
        rig.manager.addDetectedSpeakerFromRecord(BonjourRecord(QStringLiteral("Hollins") + kBullet + "Stage",
                                                               QHostAddress::LocalHost, 1));
        QCOMPARE(rig.fastConnects.count(), fastConnects);
    }

    void changeBeforeSortingStaysInTriage()
    {
        Rig rig;
        SkerryDevice* box = rig.meet(A, 5);
        QTest::ignoreMessage(QtDebugMsg, "ARRAY UPDATE (000005):  HIT!");
        box->update_speaker(arrayRecord(1, 1, 0, true));
        // The change purged the box from triage.
        QVERIFY(rig.manager.getTriageDevices().isEmpty());
        SkerryDevice* again = rig.meet(A, 6);
        QSignalSpy triage(again, &SkerryDevice::triageDevice);
        QTest::ignoreMessage(QtWarningMsg, "WARNING:  Array change passed to triage!");
        const array_info changed = arrayRecord(1, 1, 0, true);
        disconnect(again, &SkerryDevice::updateArray, &rig.manager, &SpeakerManager::updateArray);
        again->update_speaker(changed);
        rig.manager.triageDevice(again);
        QCOMPARE(rig.manager.getTriageDevices().size(), 1);
    }

    void shelfControlsPolling()
    {
        Rig rig;
        rig.report(A, 1, arrayRecord(1, 1));
        rig.report(A, 2, arrayRecord(2, 2));
        rig.manager.startSpeaking();
        QCOMPARE(rig.polls.count(), 0);
        rig.manager.shelfOpened();
        QCOMPARE(rig.polls.count(), 1);
        QCOMPARE(rig.polls.last().at(1).toBool(), true);
        rig.report(A, 3, arrayRecord(2, 2));
        // Both fragments are polled after the assembly.
        QCOMPARE(rig.polls.count(), 3);
        rig.manager.shelfClosed();
        QCOMPARE(rig.polls.count(), 4);
        QCOMPARE(rig.polls.last().at(0).value<Device*>()->name(), QStringLiteral("000001"));
        QCOMPARE(rig.polls.last().at(1).toBool(), false);
        rig.manager.stopSpeaking();
        QCOMPARE(rig.polls.count(), 4);
    }

    void arrayChanges()
    {
        Rig rig;
        rig.report(A, 1, arrayRecord(2, 1, 2));
        SkerryDevice* lower = rig.report(A, 2, arrayRecord(2, 2));
        QPointer<SkerryDevice> guard(lower);
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        // A change in a detected array releases the whole group.
        lower->update_parameter(false, 3, 0, 29, 3u);
        QCOMPARE(rig.manager.getDetectedDevices().size(), 0);
        QCOMPARE(rig.removed.count(), 1);
        QCOMPARE(rig.disconnects.count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);

        // In a connected group it only raises the mismatch flag.
        SkerryDevice* single = rig.report(A, 7, arrayRecord(1, 1));
        rig.manager.addConnectedSpeakerFromDetected(rig.manager.getDetectedDevices().first());
        QCOMPARE(rig.connects.count(), 1);
        QCOMPARE(rig.connects.last().at(1).toBool(), true);
        QSignalSpy mismatch(single, &SkerryDevice::arrayMismatchChanged);
        single->update_speaker(arrayRecord(2, 1, 8, true));
        QVERIFY(single->isArrayMismatch());
        QCOMPARE(mismatch.count(), 1);
        QCOMPARE(rig.manager.getConnectedDevices().size(), 1);
        // An offline box of a connected group that reappears is connected again.
        rig.manager.addDetectedSpeakerFromRecord(boxRecord(A, 7));
        QCOMPARE(rig.connects.count(), 2);
        // Its service going away changes nothing.
        rig.manager.removeDetectedSpeakerFromRecord(boxRecord(A, 7));
        QCOMPARE(rig.manager.getConnectedDevices().size(), 1);
        rig.manager.removeConnectedSpeaker(rig.manager.getConnectedDevices().first());
        QCOMPARE(rig.removed.count(), 2);

        // A waiting fragment is released silently, polling stopped.
        rig.report(A, 9, arrayRecord(3, 2));
        SkerryDevice* fragment = rig.report(A, 10, arrayRecord(3, 3));
        const int polls = rig.polls.count();
        fragment->update_speaker(arrayRecord(3, 2, 0, true));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
        QCOMPARE(rig.polls.count(), polls + 1);
        QCOMPARE(rig.polls.last().at(1).toBool(), false);
        QCOMPARE(rig.removed.count(), 2);
        // Only the browser restart meets it again: the serial is free now.
        QVERIFY(rig.meet(A, 10));
    }

    void identify()
    {
        Rig rig;
        SkerryDevice* box = rig.report(A, 1, arrayRecord(1, 1));
        QSignalSpy detected(box, &SkerryDevice::detectedIdentify);
        QSignalSpy connected(box, &SkerryDevice::connectedIdentify);
        rig.manager.identifyDetected(rig.manager.getDetectedDevices().first());
        rig.manager.identifyConnected(rig.manager.getDetectedDevices().first());
        QCOMPARE(detected.count(), 1);
        QCOMPARE(connected.count(), 1);
    }

    // Going, the manager releases its groups with their members, the boxes
    // in triage and the fragments.
    void managerReleasesWhatItHolds()
    {
        QList<QPointer<QObject>> held;
        {
            Rig rig;
            held << rig.report(A, 1, arrayRecord(1, 1)) << rig.report(A, 2, arrayRecord(1, 1))
                 << rig.meet(A, 3) << rig.report(A, 4, arrayRecord(2, 2));
            rig.manager.addConnectedSpeakerFromDetected(rig.manager.getDetectedDevices().first());
            for (Agglomeration* group : rig.manager.getConnectedDevices() + rig.manager.getDetectedDevices())
                held << group;
            QCOMPARE(held.size(), 6);
            QCOMPARE(rig.manager.getTriageDevices().size(), 1);
            QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
            for (const QPointer<QObject>& object : held)
                QVERIFY(object);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& object : held)
            QVERIFY(!object);
    }

    // A released box stays alive until the communications side has run every
    // call queued there before the release.
    void releaseWaitsForTheCommunicationsSide()
    {
        QThread comms;
        comms.start();
        QObject context;
        context.moveToThread(&comms);
        QSemaphore gate;
        // Holds the communications side until the test lets it go.
        QMetaObject::invokeMethod(&context, [&gate] { gate.acquire(); }, Qt::QueuedConnection);

        Rig rig;
        rig.manager.setCommsContext(&context);
        QPointer<SkerryDevice> box = rig.report(A, 1, arrayRecord(1, 1));
        rig.manager.removeDetectedSpeakerFromRecord(boxRecord(A, 1));
        QCOMPARE(rig.removed.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box);
        gate.release();
        QTRY_VERIFY(!box);
        QMetaObject::invokeMethod(&context, [&context, &comms] { context.moveToThread(comms.thread()); },
                                  Qt::BlockingQueuedConnection);
        comms.quit();
        comms.wait();
    }
};

QTEST_MAIN(TestSpeakers)
#include "tst_speakers.moc"
