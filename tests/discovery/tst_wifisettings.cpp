/*
 * Checks WifiSettings from both ends: records and surveys as the mixer would deliver them go in,
 * and the records it wants sent come out. Field fixtures are encoded to bytes, loaded with
 * setWifiConfig(), changed by a mode slot reached through call(), and read back from
 * triggerWifiSettingsChange for a byte comparison. A mixer record has to be loaded before a mode
 * slot, which otherwise refuses. SignalLog and MessageCapture show that refused calls stay silent
 * apart from their warning. The last test repeats the exchange with a connection object living on
 * a second thread.
 */
#include <QtTest>

#include "GlobalSettings.h"
#include "MessageCapture.h"
#include "NetworkRecordFixture.h"
#include "TestHome.h"
#include "WifiSettings.h"

#include <QThread>

#include <atomic>
#include <memory>

// Records the names of every signal an object emits, in order.
class SignalLog
{
public:
    // Finds the signals through the meta-object, so one added to the class later is watched
    // without a change here. Starting at methodOffset() leaves out inherited signals such as
    // destroyed(). Counting begins at construction, so create the log just before the action under
    // test.
    explicit SignalLog(QObject *target)
    {
        const QMetaObject *meta = target->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // The leading "2" is the code that the SIGNAL() macro puts before a signature;
            // QSignalSpy's string constructor expects it.
            auto *spy = new QSignalSpy(target, QByteArray("2") + method.methodSignature());
            m_spies.emplace_back(method.name(), spy);
        }
    }
    // Signal names with their counts, sorted by name (zero counts left out).
    QStringList emitted() const
    {
        QStringList result;
        for (const auto &s : m_spies)
            if (s.second->count() > 0)
                result.append(QString::fromLatin1(s.first) + QLatin1Char('*') + QString::number(s.second->count()));
        // The spies stand in declaration order. Sorting lets the expected lists be written
        // alphabetically, whatever order the class declares its signals in.
        result.sort();
        return result;
    }
    // The log keeps ownership of the returned spy. The result is null when no signal has that
    // name, so callers that dereference it directly must name an existing one.
    const QSignalSpy *spy(const char *name) const
    {
        for (const auto &s : m_spies)
            if (s.first == name)
                return s.second.get();
        return nullptr;
    }

private:
    // Held by pointer because a QSignalSpy is a QObject and cannot be copied or moved.
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
};

// Lets a data row choose the slot to run; call() maps each value to its slot.
enum class Call { AccessPoint, DynamicExternal, StaticExternal, DynamicClient, StaticClient };
Q_DECLARE_METATYPE(Call)

class TestWifiSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void initialValues_data();
    void initialValues();
    void noBuiltInPasswordIsSent_data();
    void noBuiltInPasswordIsSent();
    void nothingSentBeforeMixerRecord_data();
    void nothingSentBeforeMixerRecord();
    void securedWithoutPasswordRefused_data();
    void securedWithoutPasswordRefused();
    void modeSlots_data();
    void modeSlots();
    void mixerRecord_data();
    void mixerRecord();
    void passwordsMasked();
    void passwordsNeverLogged();
    void siteSurvey_data();
    void siteSurvey();
    void checkedSiteSurvey_data();
    void checkedSiteSurvey();
    void clearSiteSurvey();
    void calledFromAnotherThread();

private:
    // Created in initTestCase() and kept until the test object goes, so it outlasts every test
    // function.
    std::unique_ptr<TestHome> m_home;
};

namespace {

// The character that masked passwords are made of, one for each character of the password.
const QString bullet = QString(QChar(0x2022));

// What the mixer reports in the tests: every field set, and bytes the
// application never writes set too.
NetworkRecordFields mixerFields()
{
    // The two passwords differ in length, 11 and 15 characters, so the masking tests can tell them
    // apart.
    NetworkRecordFields f;
    f.mode = WifiSettings::MODE_CLIENT;
    f.apSsid = "Stage AP";
    f.apPassword = "ap-secret-1";
    f.apSecurity = 3;
    f.apChannel = 6;
    f.apBroadcast = 1;
    f.externalStatic = 0;
    // The first part of the address is the high byte: 0xC0A80014 is 192.168.0.20.
    f.externalAddress = 0xC0A80014;
    f.externalSubnet = 0xFFFFFF00;
    f.externalGateway = 0xC0A80001;
    f.clientSsid = "Venue";
    f.clientPassword = "client-secret-2";
    f.clientSecurity = 3;
    f.clientEncryption = 3;
    f.clientChannel = 11;
    f.clientStatic = 0;
    return f;
}

// Overwrites some bytes of the encoded record with a filler. modeSlots() compares what is sent
// with a plain encoding that lacks it, so settings that merely copied the mixer's bytes back would
// fail there.
QByteArray mixerBytes(const NetworkRecordFields &f)
{
    QByteArray bytes = encodeNetworkRecord(f);
    for (int offset : {105, 108, 109, 110, 111, 112, 116, 120, 125, 243, 245})
        bytes[offset] = char(0x5A);
    return bytes;
}

// Uses qFatal rather than QVERIFY, because QVERIFY leaves the function with a bare return and this
// one has to return a value.
NetworkInfo record(const QByteArray &bytes)
{
    NetworkInfo info;
    if (!NetworkInfo::fromBytes(bytes, &info))
        qFatal("fixture record of the wrong size");
    return info;
}

// Runs the chosen slot and passes on its result, false meaning refused. value() returns an invalid
// QVariant past the end of the list, which converts to an empty string, 0 or false, so a row may
// leave out trailing arguments.
bool call(WifiSettings &settings, Call which, const QVariantList &a)
{
    switch (which) {
    case Call::AccessPoint:
        // Argument order: name, security, password, channel, broadcast.
        return settings.setToAcccessPoint(a.value(0).toString(), uchar(a.value(1).toUInt()), a.value(2).toString(),
                                          uchar(a.value(3).toUInt()), a.value(4).toBool());
    case Call::DynamicExternal:
        return settings.setToDynamicExternalRouter();
    case Call::StaticExternal:
        return settings.setToStaticExternalRouter(a.value(0).toString(), a.value(1).toString(),
                                                  a.value(2).toString());
    case Call::DynamicClient:
        // Argument order: name, channel, security, encryption, password. The static form below
        // takes no channel, so security moves up to second place and the three addresses follow
        // the password.
        return settings.setToDynamicClient(a.value(0).toString(), uchar(a.value(1).toUInt()),
                                           uchar(a.value(2).toUInt()), uchar(a.value(3).toUInt()),
                                           a.value(4).toString());
    case Call::StaticClient:
        return settings.setToStaticClient(a.value(0).toString(), uchar(a.value(1).toUInt()),
                                          uchar(a.value(2).toUInt()), a.value(3).toString(), a.value(4).toString(),
                                          a.value(5).toString(), a.value(6).toString());
    }
    return false;
}

// Builds one survey record: four single bytes, the strength as a little-endian word at 4, and the
// SSID from byte 8 to 43. The number of records is not part of it; callers put that word in front.
QVector<quint32> siteWords(quint8 auth, quint8 encryption, quint8 channel, quint8 extra, quint32 strength,
                           const QByteArray &ssid)
{
    QByteArray bytes(SiteInfo::size, '\0');
    bytes[0] = char(auth);
    bytes[1] = char(encryption);
    bytes[2] = char(channel);
    bytes[3] = char(extra);
    putLe32(bytes, 4, strength);
    putField(bytes, 8, 36, ssid);
    return recordWords(bytes);
}

} // namespace

// Runs once before the first test. If the check fails here, QtTest skips the remaining test
// functions.
void TestWifiSettings::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
}

// Each row names a property and its value before any mixer record has arrived. The uchar values go
// through fromValue() because QVariant(uchar(0)) would hold an int.
void TestWifiSettings::initialValues_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("mode") << QByteArray("mode") << QVariant(quint32(WifiSettings::MODE_ACCESS_POINT));
    QTest::newRow("accessPointName") << QByteArray("accessPointName") << QVariant("Default");
    QTest::newRow("accessPointPassword empty") << QByteArray("accessPointPassword") << QVariant(QString());
    QTest::newRow("accessPointSecurity") << QByteArray("accessPointSecurity") << QVariant::fromValue(uchar(0));
    QTest::newRow("accessPointChannel") << QByteArray("accessPointChannel") << QVariant::fromValue(uchar(0));
    QTest::newRow("accessPointBroadcast") << QByteArray("accessPointBroadcast") << QVariant(true);
    QTest::newRow("externalStatic") << QByteArray("externalStatic") << QVariant(false);
    QTest::newRow("externalAddress") << QByteArray("externalAddress") << QVariant("0.0.0.0");
    QTest::newRow("externalSubnet") << QByteArray("externalSubnet") << QVariant("0.0.0.0");
    QTest::newRow("externalGateway") << QByteArray("externalGateway") << QVariant("0.0.0.0");
    QTest::newRow("clientName") << QByteArray("clientName") << QVariant("Default");
    QTest::newRow("clientPassword empty") << QByteArray("clientPassword") << QVariant(QString());
    QTest::newRow("clientSecurity") << QByteArray("clientSecurity") << QVariant::fromValue(uchar(0));
    QTest::newRow("clientEncryption") << QByteArray("clientEncryption") << QVariant::fromValue(uchar(0));
    QTest::newRow("clientChannel") << QByteArray("clientChannel") << QVariant::fromValue(uchar(0));
    QTest::newRow("clientStatic") << QByteArray("clientStatic") << QVariant(false);
    QTest::newRow("clientAddress") << QByteArray("clientAddress") << QVariant("0.0.0.0");
    QTest::newRow("clientSubnet") << QByteArray("clientSubnet") << QVariant("0.0.0.0");
    QTest::newRow("clientGateway") << QByteArray("clientGateway") << QVariant("0.0.0.0");
    QTest::newRow("detectedNetworks") << QByteArray("detectedNetworks") << QVariant(QVariantList());
    QTest::newRow("passwordsVisible") << QByteArray("passwordsVisible") << QVariant(false);
    QTest::newRow("mixerRecordReceived") << QByteArray("mixerRecordReceived") << QVariant(false);
}

void TestWifiSettings::initialValues()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    WifiSettings settings;
    QCOMPARE(settings.property(property.constData()), value);
    // The getters return the passwords in clear, so they are checked as well as the masked
    // properties.
    QCOMPARE(settings.getAccessPointPassword(), QString());
    QCOMPARE(settings.getClientPassword(), QString());
}

// No password is built in, nor taken from the settings file: a mixer whose
// record holds none gets back none but what the user typed.
void TestWifiSettings::noBuiltInPasswordIsSent_data()
{
    // Each row gives a slot, its arguments and the two passwords the sent record must hold. The
    // one the slot does not set is expected to be empty, as in the mixer's record.
    QTest::addColumn<Call>("which");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QByteArray>("apPassword");
    QTest::addColumn<QByteArray>("clientPassword");
    QTest::newRow("external router") << Call::DynamicExternal << QVariantList() << QByteArray() << QByteArray();
    QTest::newRow("open access point") << Call::AccessPoint << QVariantList{"AP", 0, "", 0, true} << QByteArray()
                                       << QByteArray();
    QTest::newRow("secured access point") << Call::AccessPoint << QVariantList{"AP", 3, "typed-ap", 0, true}
                                          << QByteArray("typed-ap") << QByteArray();
    QTest::newRow("open network") << Call::DynamicClient << QVariantList{"Cafe", 1, 0, 0, ""} << QByteArray()
                                  << QByteArray();
    QTest::newRow("secured network") << Call::DynamicClient << QVariantList{"Venue", 1, 3, 3, "typed-client"}
                                     << QByteArray() << QByteArray("typed-client");
}

void TestWifiSettings::noBuiltInPasswordIsSent()
{
    QFETCH(Call, which);
    QFETCH(QVariantList, args);
    QFETCH(QByteArray, apPassword);
    QFETCH(QByteArray, clientPassword);
    // A key an earlier version read an initial password from.
    const QString key = QStringLiteral("network/wifiInitialPassword");
    // Stored before the settings object is built, so a constructor that read the key would be
    // caught too.
    GlobalSettings::singleton()->setValue(key, QStringLiteral("site-initial"));
    WifiSettings settings;
    QCOMPARE(settings.getAccessPointPassword(), QString());
    QCOMPARE(settings.getClientPassword(), QString());
    NetworkRecordFields mixer = mixerFields();
    // With both passwords emptied in the mixer's record, one found in the sent record can only
    // come from the arguments or from a source that must not exist.
    mixer.apPassword.clear();
    mixer.clientPassword.clear();
    settings.setWifiConfig(record(mixerBytes(mixer)));
    QSignalSpy records(&settings, &WifiSettings::triggerWifiSettingsChange);
    QVERIFY(call(settings, which, args));
    QCOMPARE(records.count(), 1);
    // Unwraps the first emission: its first argument is the notification, whose "info" entry holds
    // the record.
    const NetworkInfo sent = records.at(0).at(0).value<QNotification>().value("info").value<NetworkInfo>();
    QCOMPARE(sent.password(NetworkInfo::AccessPoint).toLatin1(), apPassword);
    QCOMPARE(sent.password(NetworkInfo::Client).toLatin1(), clientPassword);
    // Searches the whole record and not just the two password fields, so a copy left in other
    // bytes is found as well.
    const QByteArray bytes = sent.toBytes();
    QVERIFY(!bytes.contains("quilbert"));
    QVERIFY(!bytes.contains("site-initial"));
    GlobalSettings::singleton()->qsettings()->remove(key);
}

// All five slots get complete arguments, so a refusal can only come from the missing mixer record.
void TestWifiSettings::nothingSentBeforeMixerRecord_data()
{
    QTest::addColumn<Call>("which");
    QTest::addColumn<QVariantList>("args");

    QTest::newRow("access point") << Call::AccessPoint << QVariantList{"Mine", 3, "my-password", 1, true};
    QTest::newRow("dynamic external") << Call::DynamicExternal << QVariantList();
    QTest::newRow("static external") << Call::StaticExternal
                                     << QVariantList{"192.168.0.20", "255.255.255.0", "192.168.0.1"};
    QTest::newRow("dynamic client") << Call::DynamicClient << QVariantList{"Venue", 6, 3, 3, "venue-pass"};
    QTest::newRow("static client") << Call::StaticClient
                                   << QVariantList{"Venue", 3, 3, "venue-pass", "10.0.0.5", "255.0.0.0", "10.0.0.1"};
}

void TestWifiSettings::nothingSentBeforeMixerRecord()
{
    QFETCH(Call, which);
    QFETCH(QVariantList, args);

    WifiSettings settings;
    // Taken before the call so that the comparison below shows that a refused slot leaves the
    // model as it was.
    const QByteArray before = settings.networkInfo().toBytes();
    SignalLog signalLog(&settings);
    MessageCapture log;

    QVERIFY(!call(settings, which, args));

    QCOMPARE(signalLog.emitted(), QStringList());
    QCOMPARE(settings.networkInfo().toBytes(), before);
    QCOMPARE(log.messages(QtWarningMsg).size(), 1);
}

// Each row asks for a non-zero security with an empty password.
void TestWifiSettings::securedWithoutPasswordRefused_data()
{
    QTest::addColumn<Call>("which");
    QTest::addColumn<QVariantList>("args");

    QTest::newRow("WPA2 access point") << Call::AccessPoint << QVariantList{"Band Net", 3, "", 0, true};
    QTest::newRow("secured network") << Call::DynamicClient << QVariantList{"Hall", 1, 4, 4, ""};
    QTest::newRow("secured network, static")
        << Call::StaticClient << QVariantList{"Hall", 2, 2, "", "172.16.0.5", "255.240.0.0", "172.16.0.1"};
}

// The slots themselves, not only the views, refuse a secured network
// without a password: nothing is changed or sent, and the log says why.
void TestWifiSettings::securedWithoutPasswordRefused()
{
    QFETCH(Call, which);
    QFETCH(QVariantList, args);

    WifiSettings settings;
    // Loading a record first rules out the other reason for refusal. This record holds passwords
    // of its own, so the test also shows that an empty argument does not fall back on the stored
    // one.
    settings.setWifiConfig(record(mixerBytes(mixerFields())));
    const QByteArray before = settings.networkInfo().toBytes();
    SignalLog signalLog(&settings);
    MessageCapture log;

    QVERIFY(!call(settings, which, args));

    QCOMPARE(signalLog.emitted(), QStringList());
    QCOMPARE(settings.networkInfo().toBytes(), before);
    const QStringList warnings = log.messages(QtWarningMsg);
    QCOMPARE(warnings.size(), 1);
    // The text is checked because a warning about something else would satisfy the count alone.
    QVERIFY2(warnings.first().contains(QStringLiteral("needs a password")), qPrintable(warnings.first()));
}

// Each "sent" value starts from the mixer's fields and changes only what the slot should change,
// so everything else must go back as the mixer reported it. Where f is not reset to mixer, a row
// builds on the one before it; keep that in mind when moving rows.
void TestWifiSettings::modeSlots_data()
{
    QTest::addColumn<Call>("which");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<NetworkRecordFields>("sent");

    const NetworkRecordFields mixer = mixerFields();

    // Only the mode differs from the mixer's record. The stored static address stays in the record
    // although it is not in use.
    NetworkRecordFields f = mixer;
    f.mode = WifiSettings::MODE_EXTERNAL;
    f.externalStatic = 0;
    QTest::newRow("dynamic external router") << Call::DynamicExternal << QVariantList() << f;

    f = mixer;
    f.mode = WifiSettings::MODE_EXTERNAL;
    f.externalStatic = 1;
    f.externalAddress = 0x0A000005;
    f.externalSubnet = 0xFF000000;
    f.externalGateway = 0x0A000001;
    QTest::newRow("static external router") << Call::StaticExternal
                                            << QVariantList{"10.0.0.5", "255.0.0.0", "10.0.0.1"} << f;

    f.externalAddress = 0xC0A8010A;
    f.externalSubnet = 0xFFFFFF00;
    f.externalGateway = 0xC0A80101;
    QTest::newRow("static external router, leading zeros")
        << Call::StaticExternal << QVariantList{"192.168.001.010", "255.255.255.000", "192.168.1.1"} << f;

    f.externalAddress = 0x0A000005;
    // "255.0.0" has only three parts. The call still succeeds and sends all ones for the subnet,
    // while the two readable addresses go out as typed.
    f.externalSubnet = 0xFFFFFFFF;  // at offset 132
    f.externalGateway = 0x0A000001;
    QTest::newRow("static external router, bad subnet")
        << Call::StaticExternal << QVariantList{"10.0.0.5", "255.0.0", "10.0.0.1"} << f;

    f = mixer;
    f.mode = WifiSettings::MODE_ACCESS_POINT;
    f.apSsid = "Band Net";
    f.apSecurity = 3;
    f.apPassword = "wpa2-personal";
    f.apChannel = 0;
    f.apBroadcast = 0;
    QTest::newRow("access point, WPA2") << Call::AccessPoint << QVariantList{"Band Net", 3, "wpa2-personal", 0, false}
                                        << f;

    // Continues from the WPA2 row. The typed password is passed along but must not reach the
    // record, because security 0 has no use for it.
    f.apSecurity = 0;
    f.apPassword = "";
    f.apChannel = 11;
    f.apBroadcast = 1;
    QTest::newRow("open access point clears the password")
        << Call::AccessPoint << QVariantList{"Band Net", 0, "typed-earlier", 11, true} << f;

    // The mixer is already in client mode with dynamic addressing, so only the network's own
    // fields change here.
    f = mixer;
    f.clientSsid = "Hall";
    f.clientChannel = 1;
    f.clientSecurity = 4;
    f.clientEncryption = 4;
    f.clientPassword = "hall-pass-99";
    QTest::newRow("dynamic client") << Call::DynamicClient << QVariantList{"Hall", 1, 4, 4, "hall-pass-99"} << f;

    f.clientSecurity = 0;
    f.clientEncryption = 0;
    f.clientPassword = "";
    QTest::newRow("open network clears the password")
        << Call::DynamicClient << QVariantList{"Hall", 1, 0, 0, "for-another-network"} << f;

    f = mixer;
    // 36 characters leave no room for a terminating zero, so encoding and reading must both stop
    // at the field's end.
    f.clientSsid = QByteArray(36, 'L');  // a surveyed SSID may fill its field
    f.clientSecurity = 2;
    f.clientEncryption = 2;
    f.clientPassword = "tkip-pass";
    f.clientStatic = 1;
    f.clientAddress = 0xAC100005;
    f.clientSubnet = 0xFFF00000;
    f.clientGateway = 0xAC100001;
    // The channel stays the mixer's 11, at offset 242.
    QTest::newRow("static client keeps the channel")
        << Call::StaticClient
        << QVariantList{QString(36, QLatin1Char('L')), 2, 2, "tkip-pass", "172.16.0.5", "255.240.0.0", "172.16.0.1"}
        << f;
}

void TestWifiSettings::modeSlots()
{
    QFETCH(Call, which);
    QFETCH(QVariantList, args);
    QFETCH(NetworkRecordFields, sent);

    WifiSettings settings;
    settings.setWifiConfig(record(mixerBytes(mixerFields())));
    // Connected after the record is loaded, since setWifiConfig() emits wifiSettingsChanged itself
    // and would put an extra entry in the list.
    QStringList order;
    connect(&settings, &WifiSettings::triggerWifiSettingsChange, this, [&] { order << "trigger"; });
    connect(&settings, &WifiSettings::wifiSettingsChanged, this, [&] { order << "changed"; });
    QSignalSpy records(&settings, &WifiSettings::triggerWifiSettingsChange);

    QVERIFY(call(settings, which, args));

    // The record goes out before the change is announced, and each signal comes exactly once.
    QCOMPARE(order, (QStringList{"trigger", "changed"}));
    const QNotification notification = records.at(0).at(0).value<QNotification>();
    QStringList keys = notification.keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"collapseTunnel", "info"}));
    // The stored type is checked because toBool() alone would also accept a number or a string.
    QCOMPARE(notification.value("collapseTunnel").userType(), int(QMetaType::Bool));
    QCOMPARE(notification.value("collapseTunnel").toBool(), false);
    QVERIFY(notification.value("info").canConvert<NetworkInfo>());
    const QByteArray bytes = notification.value("info").value<NetworkInfo>().toBytes();
    // Compares every byte, including the offsets that mixerBytes() filled, which must come back as
    // the encoder writes them.
    QCOMPARE(bytes, encodeNetworkRecord(sent));

    // The model holds what was sent.
    QCOMPARE(settings.getMode(), sent.mode);
    QCOMPARE(settings.getAccessPointPassword(), QString::fromLatin1(sent.apPassword));
    QCOMPARE(settings.getClientPassword(), QString::fromLatin1(sent.clientPassword));
    QCOMPARE(settings.getClientChannel(), sent.clientChannel);
    QCOMPARE(settings.networkInfo().toBytes(), bytes);
}

// Each row is a second record, loaded after the one from mixerFields(), with the signals it should
// cause. Each differing field brings its own signal, while wifiSettingsChanged comes once for
// every record, even one with the same content.
void TestWifiSettings::mixerRecord_data()
{
    QTest::addColumn<NetworkRecordFields>("fields");
    QTest::addColumn<QStringList>("signalNames");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    const NetworkRecordFields mixer = mixerFields();
    QTest::newRow("same content") << mixer << QStringList{"wifiSettingsChanged*1"} << QByteArray("clientChannel")
                                  << QVariant::fromValue(uchar(11));

    NetworkRecordFields f = mixer;
    f.clientChannel = 6;
    QTest::newRow("client channel") << f << QStringList{"clientChannelChanged*1", "wifiSettingsChanged*1"}
                                    << QByteArray("clientChannel") << QVariant::fromValue(uchar(6));

    f = mixer;
    f.externalAddress = 0xC0A80015;  // bytes 21, 0, 168, 192 at 128..131
    QTest::newRow("external address")
        << f << QStringList{"externalAddressChanged*1", "wifiSettingsChanged*1"} << QByteArray("externalAddress")
        << QVariant("192.168.0.21");

    f = mixer;
    f.mode = WifiSettings::MODE_EXTERNAL;
    // The flag is read as zero or non-zero, so 2 gives true and counts as a change from 0.
    f.externalStatic = 2;  // any non-zero byte
    QTest::newRow("mode and flag")
        << f << QStringList{"externalStaticChanged*1", "modeChanged*1", "wifiSettingsChanged*1"}
        << QByteArray("externalStatic") << QVariant(true);

    f = mixer;
    // 15 characters long, hence the 15 bullets expected below.
    f.apPassword = "rotated-ap-pass";
    QTest::newRow("access point password")
        << f << QStringList{"accessPointPasswordChanged*1", "wifiSettingsChanged*1"}
        << QByteArray("accessPointPassword") << QVariant(bullet.repeated(15));
}

void TestWifiSettings::mixerRecord()
{
    QFETCH(NetworkRecordFields, fields);
    QFETCH(QStringList, signalNames);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    WifiSettings settings;
    {
        // The first record has its own log in its own scope, so its many changes do not count
        // towards the second one.
        SignalLog first(&settings);
        settings.setWifiConfig(record(mixerBytes(mixerFields())));
        QCOMPARE(first.spy("mixerRecordReceivedChanged")->count(), 1);
        QCOMPARE(first.spy("wifiSettingsChanged")->count(), 1);
    }
    QVERIFY(settings.mixerRecordReceived());
    QCOMPARE(settings.getExternalAddress(), QStringLiteral("192.168.0.20"));

    SignalLog signalLog(&settings);
    settings.setWifiConfig(record(mixerBytes(fields)));
    // The expected lists lack mixerRecordReceivedChanged, so that signal must come with the first
    // record only.
    QCOMPARE(signalLog.emitted(), signalNames);
    QCOMPARE(settings.property(property.constData()), value);
}

void TestWifiSettings::passwordsMasked()
{
    WifiSettings settings;
    settings.setWifiConfig(record(mixerBytes(mixerFields())));
    QCOMPARE(settings.property("accessPointPassword").toString(), bullet.repeated(11));
    QCOMPARE(settings.property("clientPassword").toString(), bullet.repeated(15));

    // The passwords themselves stay the same here. The signals are needed because the text that
    // the properties return changes when the mask is lifted or put back.
    QSignalSpy ap(&settings, &WifiSettings::accessPointPasswordChanged);
    QSignalSpy client(&settings, &WifiSettings::clientPasswordChanged);
    QVERIFY(settings.setProperty("passwordsVisible", true));
    QCOMPARE(settings.property("accessPointPassword").toString(), QStringLiteral("ap-secret-1"));
    QCOMPARE(settings.property("clientPassword").toString(), QStringLiteral("client-secret-2"));
    QCOMPARE(ap.count(), 1);
    QCOMPARE(client.count(), 1);

    settings.setPasswordsVisible(true);  // no change, no signal
    QCOMPARE(ap.count(), 1);
    settings.setPasswordsVisible(false);
    QCOMPARE(settings.property("clientPassword").toString(), bullet.repeated(15));
    // Once for showing and once for hiding; the repeated call in between added nothing.
    QCOMPARE(client.count(), 2);

    // Written through the property, read back masked; C++ reads it in clear.
    QVERIFY(settings.setProperty("clientPassword", QStringLiteral("abc")));
    QCOMPARE(settings.property("clientPassword").toString(), bullet.repeated(3));
    QCOMPARE(settings.getClientPassword(), QStringLiteral("abc"));
}

void TestWifiSettings::passwordsNeverLogged()
{
    const QStringList secrets{"ap-secret-1", "client-secret-2", "typed-ap-pass", "typed-client-pass", "quilbert"};
    // Declared outside the inner scope so that messages from the settings object's destruction are
    // captured too.
    MessageCapture log;
    {
        WifiSettings settings;
        // Prints the outgoing notification, so the debug output of the record inside it is checked
        // along with the class's own messages.
        connect(&settings, &WifiSettings::triggerWifiSettingsChange, this,
                [](const QNotification &record) { qDebug() << "sending" << record; });
        settings.setToDynamicExternalRouter();  // refused: no mixer record yet
        settings.setWifiConfig(record(mixerBytes(mixerFields())));
        settings.setToAcccessPoint("AP", 3, "typed-ap-pass", 1, true);
        settings.setToDynamicClient("Venue", 6, 3, 3, "typed-client-pass");
        // Malformed addresses here and in the next call bring any messages about them into the
        // check.
        settings.setToStaticClient("Venue", 3, 3, "typed-client-pass", "x", "y", "z");
        settings.setToStaticExternalRouter("1.2.3", "", "bad");
        const QVector<quint32> survey = QVector<quint32>{1} + siteWords(3, 3, 6, 0, 60, "Venue");
        settings.setSiteSurvey(survey);
        qDebug() << settings.networkInfo();
    }
    // Without this the loop would pass on an empty log and prove nothing.
    QVERIFY(!log.messages().isEmpty());
    for (const QString &message : log.messages())
        for (const QString &secret : secrets)
            QVERIFY2(!message.contains(secret), qPrintable(message));
}

// The first word of each survey is the number of records that follow. The expected log has seven
// lines for each network, among them the fourth byte as a bare number and a closing line of one
// space.
void TestWifiSettings::siteSurvey_data()
{
    QTest::addColumn<QVector<quint32>>("words");
    QTest::addColumn<QStringList>("ssids");
    QTest::addColumn<QStringList>("logLines");

    QTest::newRow("count 0 empties the list") << QVector<quint32>{0} << QStringList() << QStringList();
    QTest::newRow("two networks")
        << (QVector<quint32>{2} + siteWords(3, 4, 6, 90, 70, "HomeNet") + siteWords(0, 0, 11, 0, 20, "Open Cafe"))
        << QStringList{"HomeNet", "Open Cafe"}
        << QStringList{"    SSID: HomeNet", "Strength: 70", "    Auth: 3", " Encrypt: 4", " Channel: 6", "90", " ",
                       "    SSID: Open Cafe", "Strength: 20", "    Auth: 0", " Encrypt: 0", " Channel: 11", "0", " "};
    // The SSID has no terminating zero here, so reading must end with the field and not run on
    // into the next bytes.
    QTest::newRow("ssid filling its field")
        << (QVector<quint32>{1} + siteWords(2, 2, 1, 0, 5, QByteArray(36, 'N')))
        << QStringList{QString(36, QLatin1Char('N'))}
        << QStringList{"    SSID: " + QString(36, QLatin1Char('N')), "Strength: 5", "    Auth: 2", " Encrypt: 2",
                       " Channel: 1", "0", " "};
}

void TestWifiSettings::siteSurvey()
{
    QFETCH(QVector<quint32>, words);
    QFETCH(QStringList, ssids);
    QFETCH(QStringList, logLines);

    WifiSettings settings;
    QVector<quint32> earlier = QVector<quint32>{1} + siteWords(1, 1, 1, 1, 1, "Earlier");
    // An earlier survey is loaded so that each row has something to replace; "count 0" would
    // otherwise pass on a list that was empty from the start. Passing data() selects the pointer
    // form, which is given no length and has only the count word to go by.
    settings.setSiteSurvey(earlier.data());
    QSignalSpy changed(&settings, &WifiSettings::detectedNetworksChanged);
    MessageCapture log;

    // The connection's words are valid only during the call.
    {
        QVector<quint32> copy = words;
        settings.setSiteSurvey(copy.data());
        // Overwrites the words after the call, so a list that still pointed into them would fail
        // the checks below.
        copy.fill(0xEEEEEEEE);
    }

    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.messages(QtDebugMsg), logLines);
    const QList<QSiteInfo> list = settings.detectedNetworkList();
    QStringList names;
    for (const QSiteInfo &site : list)
        names << site.ssid;
    QCOMPARE(names, ssids);

    // What QML reads: QSiteInfo values with their properties.
    const QVariantList variants = settings.property("detectedNetworks").toList();
    QCOMPARE(variants.size(), ssids.size());
    for (int i = 0; i < variants.size(); ++i) {
        QCOMPARE(variants.at(i).userType(), qMetaTypeId<QSiteInfo>());
        const QSiteInfo site = variants.at(i).value<QSiteInfo>();
        QVERIFY(site == list.at(i));
        const QMetaObject &meta = QSiteInfo::staticMetaObject;
        // Reads the name through the meta-object, as QML does, so a field that lost its property
        // would be noticed.
        QCOMPARE(meta.property(meta.indexOfProperty("ssid")).readOnGadget(&site).toString(), ssids.at(i));
    }
    if (!list.isEmpty()) {
        // Word 0 is the count and word 1 holds the four single bytes, lowest first. For "HomeNet"
        // that word is 0x5A060403: authentication 3, encryption 4, channel 6, and 90 in the top
        // byte.
        QCOMPARE(list.at(0).authenticationMode, uchar(words.at(1) & 0xFF));
        QCOMPARE(list.at(0).encryptionMode, uchar((words.at(1) >> 8) & 0xFF));
        QCOMPARE(list.at(0).channel, uchar((words.at(1) >> 16) & 0xFF));
        QCOMPARE(list.at(0).signalStrength, words.at(2));
    }
}

// Rows for the vector form of setSiteSurvey(), which knows how many words it was given and can
// refuse a count that does not fit them.
void TestWifiSettings::checkedSiteSurvey_data()
{
    QTest::addColumn<QVector<quint32>>("words");
    QTest::addColumn<bool>("ok");

    const QVector<quint32> one = siteWords(3, 3, 6, 0, 50, "Net");
    QTest::newRow("exact") << (QVector<quint32>{1} + one) << true;
    QTest::newRow("no words") << QVector<quint32>() << false;
    // Ten words are 40 bytes, which end inside the SSID field.
    QTest::newRow("record cut short") << (QVector<quint32>{1} + one.mid(0, 10)) << false;
    QTest::newRow("count above the records") << (QVector<quint32>{2} + one) << false;
    // With 44-byte records, 0x40000001 times 44 is 11 * 2^32 + 44, which wraps to 44 in 32 bits.
    // That is exactly the one record present, so a size check in 32-bit arithmetic would let the
    // count through.
    QTest::newRow("count wrapping 32-bit byte sizes") << (QVector<quint32>{0x40000001u} + one) << false;
}

void TestWifiSettings::checkedSiteSurvey()
{
    QFETCH(QVector<quint32>, words);
    QFETCH(bool, ok);

    WifiSettings settings;
    settings.setSiteSurvey(QVector<quint32>{1} + siteWords(1, 1, 1, 1, 1, "Earlier"));
    QSignalSpy changed(&settings, &WifiSettings::detectedNetworksChanged);
    MessageCapture log;

    QCOMPARE(settings.setSiteSurvey(words), ok);

    QCOMPARE(changed.count(), ok ? 1 : 0);
    QCOMPARE(settings.detectedNetworkList().size(), 1);
    // Both outcomes leave one network in the list, so its name has to tell them apart: a refused
    // survey keeps the earlier list and emits nothing.
    QCOMPARE(settings.detectedNetworkList().at(0).ssid, ok ? QStringLiteral("Net") : QStringLiteral("Earlier"));
    QCOMPARE(log.messages(QtWarningMsg).size(), ok ? 0 : 1);
}

void TestWifiSettings::clearSiteSurvey()
{
    WifiSettings settings;
    settings.setSiteSurvey(QVector<quint32>{1} + siteWords(1, 1, 1, 1, 1, "Earlier"));
    QSignalSpy changed(&settings, &WifiSettings::detectedNetworksChanged);
    settings.clearSiteSurvey();
    QCOMPARE(changed.count(), 1);
    // Checks both views of the list, the typed one for C++ and the variant one behind the
    // property.
    QVERIFY(settings.detectedNetworkList().isEmpty());
    QVERIFY(settings.detectedNetworks().isEmpty());
}

// The connection lives on another thread: it reports by name with blocking
// queued calls and receives the record through a queued connection.
class ConnectionStandIn : public QObject
{
    Q_OBJECT
public:
    // Written on the connection's thread, so the test reads it only through a blocking call to
    // that thread, never directly.
    QByteArray received;
public slots:
    void triggerWifiChange(QNotification record) { received = record.value("info").value<NetworkInfo>().toBytes(); }
};

void TestWifiSettings::calledFromAnotherThread()
{
    WifiSettings settings;
    QThread comms;
    ConnectionStandIn connection;
    // Moved before the thread starts; from then on its slot and the calls queued to it run on that
    // thread.
    connection.moveToThread(&comms);
    connect(&settings, &WifiSettings::triggerWifiSettingsChange, &connection, &ConnectionStandIn::triggerWifiChange,
            Qt::QueuedConnection);
    comms.start();

    const QByteArray mixer = mixerBytes(mixerFields());
    // Lives in the test function because only its address crosses threads; it has to stay valid
    // until the blocking call has returned.
    QVector<quint32> survey = QVector<quint32>{1} + siteWords(3, 3, 6, 0, 60, "Venue");
    // Set on the connection's thread, polled here.
    std::atomic<bool> invoked { false };
    // Must be queued and not blocking. The lambda makes blocking calls back to this thread, so if
    // this thread waited for the lambda, each side would wait for the other for ever.
    QMetaObject::invokeMethod(
        &connection,
        [&] {
            // The slots are found by name and by the type names in Q_ARG, so renaming a slot or
            // changing a parameter type shows up here at run time and not when compiling. The
            // survey is sent only if the first call succeeded.
            invoked = QMetaObject::invokeMethod(&settings, "setWifiConfig", Qt::BlockingQueuedConnection,
                                                Q_ARG(NetworkInfo, record(mixer)))
                && QMetaObject::invokeMethod(&settings, "setSiteSurvey", Qt::BlockingQueuedConnection,
                                             Q_ARG(quint32 *, survey.data()));
        },
        Qt::QueuedConnection);
    // Runs the event loop while it waits, which is what lets the two blocking calls be served on
    // this thread.
    QTRY_VERIFY(invoked.load());
    QVERIFY(settings.mixerRecordReceived());
    QCOMPARE(settings.detectedNetworkList().size(), 1);

    QVERIFY(settings.setToDynamicExternalRouter());
    NetworkRecordFields expected = mixerFields();
    // The mixer's record already has the static flag at 0, so switching to a dynamic external
    // router changes the mode alone.
    expected.mode = WifiSettings::MODE_EXTERNAL;
    QByteArray received;
    // Each attempt copies the bytes over from the connection's thread and then tests the copy. The
    // outer parentheses keep the macro from splitting the expression at its commas. Blocking is
    // possible now because the connection no longer waits for this thread.
    QTRY_VERIFY((QMetaObject::invokeMethod(&connection, [&] { received = connection.received; },
                                           Qt::BlockingQueuedConnection),
                 !received.isEmpty()));
    QCOMPARE(received, encodeNetworkRecord(expected));

    // The thread must have finished before comms is destroyed, since destroying a running QThread
    // aborts the program.
    comms.quit();
    comms.wait();
}

QTEST_GUILESS_MAIN(TestWifiSettings)
#include "tst_wifisettings.moc"
