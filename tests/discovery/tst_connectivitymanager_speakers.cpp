/*
 * Tests the speaker side of ConnectivityManager: which connection a speaker gets, which reports
 * are linked in each state, and what polling, disconnecting and shutdown do to them. A rig holds
 * one manager and speakers that count what reaches them. The tests call the manager's slots, then
 * emit the connection's events by hand, so no real device is needed. Reports that cross an outbox
 * are queued, so posted calls must be delivered before the counters are read. A fast connect comes
 * first in these tests, since the other slots act only on a speaker that already has a connection.
 */
#include <QtTest>

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ParameterSendPhase.h"
#include "ConnectivityManager.h"
#include "MessageCapture.h"
#include "Parameter.h"
#include "QZeroConf.h"
#include "SilentBrowser.h"
#include "SkerryDevice.h"
#include "SkerryDeviceParameterModel.h"

#include <QTcpServer>

#include <memory>
#include <vector>

// Lets QTest carry the enum in a data column and fetch it again. It must stand at global scope,
// ahead of the first such use.
Q_DECLARE_METATYPE(ConnectionState)

namespace {

// A port on the loopback address that nobody listens on: connection attempts
// are refused and never leave the machine.
quint16 closedPort()
{
    QTcpServer server;
    // Port 0 asks the system to pick a free port. If listening fails, the fixed port 9 is used
    // instead.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 9;
    // Read before close(), because a server that is not listening reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QString speakerName(const char* serial)
{
    return QStringLiteral("SKERRY_A") + QChar(0x2022) + QString::fromLatin1(serial);
}

// The debug line as the manager writes it: the service name in the local
// 8-bit encoding.
QString logLine(const char* format, const QString& name)
{
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while the text is formatted.
    return QString::asprintf(format, name.toLocal8Bit().constData());
}

// A user list of two parameters.

class TwoParameterModel : public SkerryDeviceParameterModel
{
public:
    explicit TwoParameterModel(QObject* parent) : SkerryDeviceParameterModel(parent)
    {
        // Two parameters with the ids 1 and 2 let a test change one and then the other, and see
        // the count of changes go from 1 to 2.
        for (unsigned pid = 1; pid <= 2; ++pid)
            m_userParameters.append(new Parameter(this, pid, TOLVAN_FORMAT_BOOL, 4, 2, 1, 0, 0, 0, 0, 84, unsigned(-1),
                                                  0, 1, 0, false));
    }
};

// A speaker that counts the reports of a full connection and every
// delivery of setOnline(true).
class CountingSpeaker : public SkerryDevice
{
public:
    explicit CountingSpeaker(const BonjourRecord* record) : SkerryDevice(record)
    {
        setParameterModel(new TwoParameterModel(this));
        // Going back offline after each delivery makes a second delivery of
        // the same report visible.
        connect(this, &Device::onlineChanged, this, [this] {
            // Going offline emits the signal again from inside this slot. The check ends that
            // nested call, so only changes to online are counted.
            if (isOnline()) {
                ++onlineDeliveries;
                setOnline(false);
            }
        });
    }

    // The three overrides count calls and drop the values, because the tests ask how often a
    // report arrives, not what it holds.
    void update_meter(int, const QVariant&) override { ++meters; }
    void update_parameter(bool, int, int, int, uint) override { ++parameters; }
    void update_string_parameter(bool, int, int, const QString&) override { ++strings; }

    int onlineDeliveries = 0;
    int meters = 0;
    int parameters = 0;
    int strings = 0;
};

// One manager and speakers on a refused loopback port. The manager keeps its
// device connections for the life of the process; the rig releases them.
struct Rig {
    Rig() : port(closedPort()) {}
    ~Rig()
    {
        // A local copy of the list, so deleting the connections cannot disturb the loop over it.
        const QList<CarilloDevice*> connections = manager.getSpeakerConnections();
        qDeleteAll(connections);
    }

    // The vector owns each speaker through a pointer, so the raw pointers handed out stay valid
    // when a later call makes the vector grow. A record with the same serial yields another object
    // with the same service name.
    CountingSpeaker* speaker(const char* serial = "00A1F3")
    {
        const BonjourRecord record(speakerName(serial), QHostAddress::LocalHost, port);
        speakers.emplace_back(new CountingSpeaker(&record));
        return speakers.back().get();
    }
    // Returns null unless there is exactly one connection, so a null check in a test also catches
    // an unwanted second one.
    CarilloDevice* connection() const
    {
        const QList<CarilloDevice*> connections = manager.getSpeakerConnections();
        return connections.size() == 1 ? connections.first() : nullptr;
    }
    Parameter* userParameter(CountingSpeaker* s, int index) const
    {
        return s->parameterModel()->userParameterList().at(index);
    }

    quint16 port;
    std::vector<std::unique_ptr<CountingSpeaker>> speakers;
    ConnectivityManager manager;
};

// What the wiring posted to the speaker's thread (its outbox made or
// removed) and what the outbox hands over at the end of a turn.
void settle()
{
    // With a null receiver this covers all objects of the current thread, but only queued calls.
    // Timers, socket activity and deferred deletions do not get a turn, so a refused connection
    // attempt cannot change the state through this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Every report of a full connection, emitted once by the connection, and a
// change of the speaker's first user parameter, handed over.
void emitFullReports(CarilloDevice* connection, CountingSpeaker* speaker)
{
    settle();
    emit connection->events().update_meter(3, QVariant(-12.0));
    // Number and text travel in separate batches through the same signal, and each must end in its
    // own update call on the speaker.
    ParameterBatch values;
    values.words.append({ 4, 1, 1u });
    emit connection->events().update_parameters(values);
    ParameterBatch labels;
    labels.texts.append({ 4, 1, QStringLiteral("Box") });
    emit connection->events().update_parameters(labels);
    emit speaker->parameterModel()->userParameterList().at(0)->valueReadyToBeSent();
    settle();
}

} // namespace

class tst_ConnectivityManagerSpeakers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before the first test, because managers take their browser from this static factory.
        ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    }

    void repeatedFastConnectReusesConnection_data()
    {
        QTest::addColumn<int>("calls");
        QTest::newRow("once") << 1;
        QTest::newRow("twice") << 2;
        QTest::newRow("three times") << 3;
    }

    // However often the same speaker is fast-connected, there must be one connection with one set
    // of links. A doubled link would show as a second online delivery or a second restart message.
    void repeatedFastConnectReusesConnection()
    {
        QFETCH(int, calls);
        Rig rig;
        CountingSpeaker* speaker = rig.speaker();
        const QString name = speaker->record()->name;
        MessageCapture log;
        for (int i = 0; i < calls; ++i)
            rig.manager.fastConnectToDetectedSpeaker(speaker);

        CarilloDevice* connection = rig.connection();
        QVERIFY(connection);
        QCOMPARE(connection->identity().record->name, name);
        QCOMPARE(connection->wiring().state, ConnectionState::FastConnecting);
        QVERIFY(connection->wiring().fastConnectWanted);

        const QStringList lines = log.messages(QtDebugMsg);
        QCOMPARE(lines.count(logLine("SPEAKER:  ADDING %s...", name)), 1);
        // Only the first call adds. With three calls there is one ADDING line and two RECONNECTING
        // lines.
        QCOMPARE(lines.count(logLine("SPEAKER:  RECONNECTING (FAST) %s...", name)), calls - 1);

        // One set of links, however often the speaker was fast-connected.
        emit connection->events().device_online(true);
        QCOMPARE(speaker->onlineDeliveries, 1);

        // Drops the connect messages, so that the next count covers the failure alone.
        log.clear();
        emit connection->events().device_fail(connection, 0);
        QCOMPARE(connection->wiring().state, ConnectionState::Failed);
        QCOMPARE(log.messages(QtDebugMsg).count(
                     QStringLiteral("Delaying automatic Bonjour browser restart (1000ms)...")),
                 1);

        array_info info;
        info.array_size = 3;
        info.array_index = 2;
        // The three fields are set to different values, so a mix-up between them on the way to
        // arrayInfo() would show.
        info.array_id_above = 0xA1F2;
        emit connection->events().update_speaker(info);
        QCOMPARE(int(speaker->arrayInfo().array_size), 3);
        QCOMPARE(int(speaker->arrayInfo().array_index), 2);
        QCOMPARE(speaker->arrayInfo().array_id_above, 0xA1F2u);

        // Only a full connection carries the speaker's reports.
        emitFullReports(connection, speaker);
        QCOMPARE(speaker->meters, 0);
        QCOMPARE(connection->sendPhase().changedParameterCount(), 0);
    }

    // The first two speakers are separate objects with one service name, so they share a
    // connection. The third differs in the last digit of its serial and gets its own, appended
    // after the first. An online report on the shared connection reaches both of its speakers and
    // not the third.
    void speakersAreToldApartByServiceName()
    {
        Rig rig;
        CountingSpeaker* first = rig.speaker("00A1F3");
        CountingSpeaker* again = rig.speaker("00A1F3");
        CountingSpeaker* other = rig.speaker("00A1F4");
        rig.manager.fastConnectToDetectedSpeaker(first);
        rig.manager.fastConnectToDetectedSpeaker(again);
        QCOMPARE(rig.manager.getSpeakerConnections().size(), 1);
        rig.manager.fastConnectToDetectedSpeaker(other);
        const QList<CarilloDevice*> connections = rig.manager.getSpeakerConnections();
        QCOMPARE(connections.size(), 2);
        QCOMPARE(connections.at(1)->identity().record->name, other->record()->name);

        // A new speaker object for a known service is linked to the same
        // connection as well.
        emit connections.at(0)->events().device_online(true);
        QCOMPARE(first->onlineDeliveries, 1);
        QCOMPARE(again->onlineDeliveries, 1);
        QCOMPARE(other->onlineDeliveries, 0);
    }

    // Turning polling on twice needs only one call to turn it off, so requests are not counted.
    // The connection state stays FastConnecting throughout.
    void pollingStartsOnceAndStops()
    {
        Rig rig;
        CountingSpeaker* speaker = rig.speaker();
        rig.manager.fastConnectToDetectedSpeaker(speaker);
        CarilloDevice* connection = rig.connection();
        QVERIFY(!connection->wiring().polling);

        rig.manager.pollDetectedSpeaker(speaker, true);
        QVERIFY(connection->wiring().polling);
        rig.manager.pollDetectedSpeaker(speaker, true);
        QVERIFY(connection->wiring().polling);
        rig.manager.pollDetectedSpeaker(speaker, false);
        QVERIFY(!connection->wiring().polling);
        QCOMPARE(connection->wiring().state, ConnectionState::FastConnecting);
    }

    void slotsIgnoreSpeakerWithoutConnection_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("poll on") << 0;
        QTest::newRow("poll off") << 1;
        QTest::newRow("full connect") << 2;
        QTest::newRow("disconnect") << 3;
    }

    void slotsIgnoreSpeakerWithoutConnection()
    {
        QFETCH(int, slot);
        Rig rig;
        CountingSpeaker* known = rig.speaker("00A1F3");
        CountingSpeaker* unknown = rig.speaker("00BEEF");
        rig.manager.fastConnectToDetectedSpeaker(known);
        CarilloDevice* connection = rig.connection();
        // Opened after the fast connect, so its message is not recorded and the log must stay
        // empty.
        MessageCapture log;
        switch (slot) {
        case 0: rig.manager.pollDetectedSpeaker(unknown, true); break;
        case 1: rig.manager.pollDetectedSpeaker(unknown, false); break;
        case 2: rig.manager.connectToDetectedSpeaker(unknown, true); break;
        default: rig.manager.disconnectFromSpeaker(unknown); break;
        }
        QCOMPARE(rig.manager.getSpeakerConnections().size(), 1);
        QCOMPARE(connection->wiring().state, ConnectionState::FastConnecting);
        QVERIFY(!connection->wiring().polling);
        QVERIFY(log.messages(QtDebugMsg).isEmpty());
        // Sends the known speaker's connection events together with a parameter change of the
        // unknown speaker. If a slot had linked the two by mistake, one of the counts below would
        // leave 0.
        emitFullReports(connection, unknown);
        QCOMPARE(unknown->meters, 0);
        QCOMPARE(connection->sendPhase().changedParameterCount(), 0);
    }

    void fullConnectWiresReports_data()
    {
        QTest::addColumn<bool>("identify");
        QTest::addColumn<int>("connects");
        QTest::newRow("identify") << true << 1;
        QTest::newRow("no identify") << false << 1;
        // Repeated full connects must not deliver a report twice.
        QTest::newRow("connected twice") << false << 2;
    }

    // A full connect stops polling, remembers the identify choice and links the reports. Polling
    // is switched on first so that its end can be seen. Each call logs its own line, so two
    // connects give two lines but still one delivery of each report.
    void fullConnectWiresReports()
    {
        QFETCH(bool, identify);
        QFETCH(int, connects);
        Rig rig;
        CountingSpeaker* speaker = rig.speaker();
        const QString name = speaker->record()->name;
        rig.manager.fastConnectToDetectedSpeaker(speaker);
        rig.manager.pollDetectedSpeaker(speaker, true);
        CarilloDevice* connection = rig.connection();

        MessageCapture log;
        for (int i = 0; i < connects; ++i)
            rig.manager.connectToDetectedSpeaker(speaker, identify);
        QCOMPARE(connection->wiring().state, ConnectionState::Connecting);
        QCOMPARE(connection->wiring().identifyOnConnect, identify);
        QVERIFY(!connection->wiring().polling);
        QCOMPARE(log.messages(QtDebugMsg).count(logLine("SPEAKER:  CONNECTING (FULL) %s...", name)), connects);

        emitFullReports(connection, speaker);
        QCOMPARE(speaker->meters, 1);
        QCOMPARE(speaker->parameters, 1);
        QCOMPARE(speaker->strings, 1);
        QCOMPARE(connection->sendPhase().changedParameterCount(), 1);
        // The change of the second parameter raises the count from 1 to 2, which shows that the
        // whole user list is linked and not just its first entry.
        emit rig.userParameter(speaker, 1)->valueReadyToBeSent();
        settle();
        QCOMPARE(connection->sendPhase().changedParameterCount(), 2);
    }

    // The cut column says whether disconnecting removes the full links. From Connecting and Online
    // it does, while from Failed the links stay, although the state still becomes Disconnected.
    void disconnectCutsFullLinks_data()
    {
        QTest::addColumn<ConnectionState>("stateBefore");
        QTest::addColumn<bool>("cut");
        QTest::newRow("connecting") << ConnectionState::Connecting << true;
        QTest::newRow("online") << ConnectionState::Online << true;
        QTest::newRow("failed") << ConnectionState::Failed << false;
    }

    void disconnectCutsFullLinks()
    {
        QFETCH(ConnectionState, stateBefore);
        QFETCH(bool, cut);
        Rig rig;
        CountingSpeaker* speaker = rig.speaker();
        const QString name = speaker->record()->name;
        rig.manager.fastConnectToDetectedSpeaker(speaker);
        rig.manager.connectToDetectedSpeaker(speaker, false);
        CarilloDevice* connection = rig.connection();
        // Set by hand, since a refused port cannot bring the connection online.
        connection->wiring().state = stateBefore;

        MessageCapture log;
        rig.manager.disconnectFromSpeaker(speaker);
        QCOMPARE(connection->wiring().state, ConnectionState::Disconnected);
        QCOMPARE(log.messages(QtDebugMsg).count(logLine("SPEAKER:  DISCONNECTING %s...", name)), 1);

        emitFullReports(connection, speaker);
        // Links that were cut let nothing through, and links that stayed deliver each report once.
        const int reached = cut ? 0 : 1;
        QCOMPARE(speaker->meters, reached);
        QCOMPARE(speaker->parameters, reached);
        QCOMPARE(speaker->strings, reached);
        QCOMPARE(connection->sendPhase().changedParameterCount(), reached);

        // The fast-connect links stay.
        emit connection->events().device_online(true);
        QCOMPARE(speaker->onlineDeliveries, 1);
        array_info info;
        info.array_size = 4;
        emit connection->events().update_speaker(info);
        QCOMPARE(int(speaker->arrayInfo().array_size), 4);

        // A later full connect wires the reports again, once.
        rig.manager.connectToDetectedSpeaker(speaker, false);
        emit connection->events().update_meter(1, QVariant(-3.0));
        // The new meter report adds exactly one: 0 + 1 after a cut, 1 + 1 from Failed. Had the
        // reconnect linked a second time beside the links that stayed, the Failed row would give
        // 3.
        QCOMPARE(speaker->meters, reached + 1);
    }

    // After shutdown a fast connect must not even create a connection, so the list stays empty
    // rather than holding an idle entry.
    void nothingConnectsAfterShutDown()
    {
        Rig rig;
        CountingSpeaker* speaker = rig.speaker();
        rig.manager.shutDown();
        rig.manager.fastConnectToDetectedSpeaker(speaker);
        QVERIFY(rig.manager.getSpeakerConnections().isEmpty());
    }
};

QTEST_MAIN(tst_ConnectivityManagerSpeakers)
#include "tst_connectivitymanager_speakers.moc"
