/*
 * Checks how IpSettings turns address texts into numeric change requests and how it takes in what
 * the mixer reports. Requests go out through makeStaticWithSettings and makeDynamic and are caught
 * as records on trigger_ip_change; reports come in through setActualIpAddress and setIpConfig and
 * are announced by ipSettingsChanged. The two directions stay apart: a request emits no
 * ipSettingsChanged and leaves isStatic alone, and only a report moves them. Most tests are table
 * driven and build a fresh object per row, so no state passes between rows. The last one makes the
 * report calls from a second thread.
 */
#include <QtTest>

#include "IpSettings.h"
#include "MessageCapture.h"

#include <QThread>

class TestIpSettings : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it: it fills the
    // table first, then the test runs once per row. Renaming one of a pair means renaming both.
    void makeStatic_data();
    void makeStatic();
    void makeDynamic_data();
    void makeDynamic();
    void setActualIpAddress_data();
    void setActualIpAddress();
    void setIpConfig_data();
    void setIpConfig();
    void calledFromAnotherThread();
};

namespace {

const quint32 none = 0xFFFFFFFFu;

// A failing QCOMPARE returns from this helper only: the test is marked as failed, but the caller
// carries on after the call. The two flags and the three numbers are each of one type, so swapped
// arguments would still compile.
void checkRecord(const IpChangeRequest &record, bool collapseTunnel, bool isStatic, quint32 address, quint32 mask,
                 quint32 gateway)
{
    QCOMPARE(record.collapseTunnel, collapseTunnel);
    QCOMPARE(record.isStatic, isStatic);
    QCOMPARE(record.staticAddress, address);
    QCOMPARE(record.subnetMask, mask);
    QCOMPARE(record.defaultGateway, gateway);
}

} // namespace

void TestIpSettings::initialState()
{
    IpSettings settings;
    QVERIFY(!settings.isStatic());
    QCOMPARE(settings.displayIpAddress(), QString());
    QCOMPARE(settings.desiredIpAddress(), QString());
    QCOMPARE(settings.subnetMask(), QString());
    QCOMPARE(settings.defaultGateway(), QString());
    QCOMPARE(settings.property("desiredIpAddress").toString(), QString());
}

void TestIpSettings::makeStatic_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<bool>("collapseTunnel");
    // Both the expected return value and whether a record is emitted. In rows with false the three
    // numbers are fillers that are not compared.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<quint32>("addressNumber");
    QTest::addColumn<quint32>("maskNumber");
    QTest::addColumn<quint32>("gatewayNumber");
    QTest::addColumn<QStringList>("stored");  // desired address, mask, gateway

    QTest::newRow("typical") << "192.168.0.20" << "255.255.255.0" << "192.168.0.1" << false << true
                             << 0xC0A80014u << 0xFFFFFF00u << 0xC0A80001u
                             << QStringList{"192.168.0.20", "255.255.255.0", "192.168.0.1"};
    QTest::newRow("collapse tunnel passed on") << "10.0.0.5" << "255.0.0.0" << "10.0.0.1" << true << true
                                               << 0x0A000005u << 0xFF000000u << 0x0A000001u
                                               << QStringList{"10.0.0.5", "255.0.0.0", "10.0.0.1"};
    // Read as octal, 010 would be 8; the expected last byte is 0x0A, so 10. The stored text is the
    // normalised form, without the leading zeros.
    QTest::newRow("leading zeros are decimal") << "192.168.001.010" << "255.255.255.000" << "192.168.1.1" << false
                                               << true << 0xC0A8010Au << 0xFFFFFF00u << 0xC0A80101u
                                               << QStringList{"192.168.1.10", "255.255.255.0", "192.168.1.1"};
    // One unusable part holds back the whole request, yet the parts that do parse are still
    // stored.
    QTest::newRow("empty gateway") << "192.168.0.20" << "255.255.255.0" << "" << false << false << 0u << 0u << 0u
                                   << QStringList{"192.168.0.20", "255.255.255.0", ""};
    QTest::newRow("address above 255") << "192.168.0.256" << "255.255.255.0" << "192.168.0.1" << false << false
                                       << 0u << 0u << 0u << QStringList{"", "255.255.255.0", "192.168.0.1"};
    // Classic address parsers expand 10.1 to 10.0.0.1. Here four parts are required, so the stored
    // address ends up empty.
    QTest::newRow("short form address") << "10.1" << "255.0.0.0" << "10.0.0.1" << false << false << 0u << 0u << 0u
                                        << QStringList{"", "255.0.0.0", "10.0.0.1"};
    // The blank is not trimmed away: the mask counts as unusable and is stored as empty text.
    QTest::newRow("blank around mask") << "10.0.0.5" << " 255.0.0.0" << "10.0.0.1" << false << false << 0u << 0u
                                       << 0u << QStringList{"10.0.0.5", "", "10.0.0.1"};
    // A connection drops a fixed address of 0: refused here, not reported sent.
    QTest::newRow("address 0.0.0.0") << "0.0.0.0" << "255.255.255.0" << "192.168.0.1" << false << false << 0u << 0u
                                     << 0u << QStringList{"0.0.0.0", "255.255.255.0", "192.168.0.1"};
}

void TestIpSettings::makeStatic()
{
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(bool, collapseTunnel);
    QFETCH(bool, sent);
    QFETCH(quint32, addressNumber);
    QFETCH(quint32, maskNumber);
    QFETCH(quint32, gatewayNumber);
    QFETCH(QStringList, stored);

    IpSettings settings;
    QSignalSpy records(&settings, &IpSettings::trigger_ip_change);
    QSignalSpy changed(&settings, &IpSettings::ipSettingsChanged);
    MessageCapture log;

    QCOMPARE(settings.makeStaticWithSettings(address, mask, gateway, collapseTunnel), sent);

    // Checked for refused requests too: the stored texts follow the input whether or not a record
    // goes out.
    QCOMPARE(settings.desiredIpAddress(), stored.at(0));
    QCOMPARE(settings.subnetMask(), stored.at(1));
    QCOMPARE(settings.defaultGateway(), stored.at(2));
    QVERIFY(!settings.isStatic());   // the mixer's next report sets it
    QCOMPARE(changed.count(), 0);
    QCOMPARE(records.count(), sent ? 1 : 0);
    // The debug message has to appear exactly when the request is refused, so a sent row also
    // proves its absence.
    QCOMPARE(log.messages(QtDebugMsg).contains("makeStaticWithSettings failed!"), !sent);
    // With nothing sent the spy is empty, and records.at(0) would be out of range.
    if (sent)
        checkRecord(records.at(0).at(0).value<IpChangeRequest>(), collapseTunnel, true, addressNumber, maskNumber,
                    gatewayNumber);
}

void TestIpSettings::makeDynamic_data()
{
    QTest::addColumn<bool>("reported");  // the mixer reported its configuration
    QTest::addColumn<QStringList>("configuration");
    QTest::addColumn<bool>("collapseTunnel");
    QTest::addColumn<quint32>("addressNumber");
    QTest::addColumn<quint32>("maskNumber");
    QTest::addColumn<quint32>("gatewayNumber");

    // Without any report there is nothing to fill in, but the request is still sent, with all
    // three parts marked as none. The empty configuration list is never indexed, because reported
    // is false.
    QTest::newRow("never connected") << false << QStringList() << false << none << none << none;
    QTest::newRow("from a static mixer") << true << QStringList{"192.168.0.20", "255.255.255.0", "192.168.0.1"}
                                         << false << 0xC0A80014u << 0xFFFFFF00u << 0xC0A80001u;
    QTest::newRow("collapse tunnel passed on")
        << true << QStringList{"192.168.0.20", "255.255.255.0", "192.168.0.1"} << true << 0xC0A80014u
        << 0xFFFFFF00u << 0xC0A80001u;
    // A fixed address of 0 would make the connection drop the record: it goes
    // as "no address", so the switch to DHCP is really sent.
    QTest::newRow("mixer reporting 0.0.0.0") << true << QStringList{"0.0.0.0", "0.0.0.0", "0.0.0.0"} << false
                                             << none << 0u << 0u;
    QTest::newRow("mixer reporting wonky texts") << true << QStringList{"x", "y", "z"} << false << none << none
                                                 << none;
}

void TestIpSettings::makeDynamic()
{
    QFETCH(bool, reported);
    QFETCH(QStringList, configuration);
    QFETCH(bool, collapseTunnel);
    QFETCH(quint32, addressNumber);
    QFETCH(quint32, maskNumber);
    QFETCH(quint32, gatewayNumber);

    IpSettings settings;
    MessageCapture log;
    if (reported)
        settings.setIpConfig(true, configuration.at(0), configuration.at(1), configuration.at(2));
    const QStringList before{settings.desiredIpAddress(), settings.subnetMask(), settings.defaultGateway()};
    // The spies start after setIpConfig, which emits ipSettingsChanged itself; started earlier,
    // the count of 0 below would not hold.
    QSignalSpy records(&settings, &IpSettings::trigger_ip_change);
    QSignalSpy changed(&settings, &IpSettings::ipSettingsChanged);

    settings.makeDynamic(collapseTunnel);

    QCOMPARE(records.count(), 1);
    const IpChangeRequest record = records.at(0).at(0).value<IpChangeRequest>();
    checkRecord(record, collapseTunnel, false, addressNumber, maskNumber, gatewayNumber);
    QVERIFY(record.staticAddress != 0);
    // The object itself does not change.
    QCOMPARE(changed.count(), 0);
    // The report above was made with isStatic true, so the expected flag equals reported: asking
    // for DHCP does not clear it.
    QCOMPARE(settings.isStatic(), reported);
    QCOMPARE((QStringList{settings.desiredIpAddress(), settings.subnetMask(), settings.defaultGateway()}), before);
}

void TestIpSettings::setActualIpAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("warned");

    QTest::newRow("address") << "192.168.0.20" << "192.168.0.20" << false;
    // Zero is a well-formed address for the display, so it is shown and brings no warning.
    QTest::newRow("zero") << "0.0.0.0" << "0.0.0.0" << false;
    QTest::newRow("no address") << "wonky" << "" << true;
    QTest::newRow("three parts") << "1.2.3" << "" << true;
    QTest::newRow("empty") << "" << "" << true;
}

void TestIpSettings::setActualIpAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, display);
    QFETCH(bool, warned);

    IpSettings settings;
    settings.setActualIpAddress(QStringLiteral("10.0.0.9"));  // an earlier report is replaced
    QSignalSpy changed(&settings, &IpSettings::ipSettingsChanged);
    MessageCapture log;

    settings.setActualIpAddress(text);

    QCOMPARE(settings.displayIpAddress(), display);
    // The signal comes once even for unusable text, since the earlier address has been replaced by
    // an empty one.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.messages(QtWarningMsg),
             warned ? QStringList{"IP Address Given to UI is Wonky!"} : QStringList());
}

void TestIpSettings::setIpConfig_data()
{
    QTest::addColumn<bool>("isStatic");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("static") << true << QStringList{"192.168.0.20", "255.255.255.0", "192.168.0.1"}
                            << QStringList{"192.168.0.20", "255.255.255.0", "192.168.0.1"} << QStringList();
    QTest::newRow("dynamic") << false << QStringList{"0.0.0.0", "0.0.0.0", "0.0.0.0"}
                             << QStringList{"0.0.0.0", "0.0.0.0", "0.0.0.0"} << QStringList();
    QTest::newRow("bad gateway") << true << QStringList{"192.168.0.20", "255.255.255.0", "192.168.0.1.1"}
                                 << QStringList{"192.168.0.20", "255.255.255.0", ""}
                                 << QStringList{"Default Gateway Given to UI is Wonky!"};
    // Each text is judged by itself, and the warnings come in the order address, mask, gateway.
    QTest::newRow("three bad texts") << false << QStringList{"a", "256.0.0.0", ""} << QStringList{"", "", ""}
                                     << QStringList{"IP Address Given to UI is Wonky!",
                                                    "Subnet Mask Given to UI is Wonky!",
                                                    "Default Gateway Given to UI is Wonky!"};
}

void TestIpSettings::setIpConfig()
{
    QFETCH(bool, isStatic);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, warnings);

    IpSettings settings;
    // Starting from the opposite flag makes each row prove that isStatic is really written; a new
    // object is already false, which would hide a missing write in the dynamic row.
    settings.setIpConfig(!isStatic, "10.9.8.7", "255.255.0.0", "10.9.0.1");  // replaced below
    QSignalSpy changed(&settings, &IpSettings::ipSettingsChanged);
    MessageCapture log;

    settings.setIpConfig(isStatic, texts.at(0), texts.at(1), texts.at(2));

    // One signal covers the flag and all three texts together.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.isStatic(), isStatic);
    QCOMPARE(settings.property("isStatic").toBool(), isStatic);
    QCOMPARE((QStringList{settings.desiredIpAddress(), settings.subnetMask(), settings.defaultGateway()}), stored);
    QCOMPARE(log.messages(QtWarningMsg), warnings);
}

void TestIpSettings::calledFromAnotherThread()
{
    // The connection reports by name with blocking queued calls.
    IpSettings settings;
    QSignalSpy changed(&settings, &IpSettings::ipSettingsChanged);
    bool invoked = false;
    // Each blocking call holds the worker until the thread that owns settings has run the slot.
    // The second call is made only if the first was invoked, and invokeMethod returns false when
    // name or argument types match no invokable method.
    QThread *thread = QThread::create([&] {
        invoked = QMetaObject::invokeMethod(&settings, "setActualIpAddress", Qt::BlockingQueuedConnection,
                                            Q_ARG(QString, "192.168.0.20"))
            && QMetaObject::invokeMethod(&settings, "setIpConfig", Qt::BlockingQueuedConnection, Q_ARG(bool, true),
                                         Q_ARG(QString, "192.168.0.21"), Q_ARG(QString, "255.255.255.0"),
                                         Q_ARG(QString, "192.168.0.1"));
    });
    thread->start();
    // This wait processes events on the test thread, which lets the queued slots run. A plain
    // thread->wait() here would deadlock, each thread waiting for the other.
    QTRY_VERIFY(thread->isFinished());
    delete thread;
    QVERIFY(invoked);
    QCOMPARE(changed.count(), 2);
    // The two addresses differ on purpose: the actual one is displayed, the configured one is the
    // desired one, and neither report overwrites the other.
    QCOMPARE(settings.displayIpAddress(), QStringLiteral("192.168.0.20"));
    QCOMPARE(settings.desiredIpAddress(), QStringLiteral("192.168.0.21"));
    QVERIFY(settings.isStatic());
}

// No GUI is needed, but the application object is: the queued calls above are delivered through
// its event handling.
QTEST_GUILESS_MAIN(TestIpSettings)
#include "tst_ipsettings.moc"
