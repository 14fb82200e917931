/*
 * Checks the functions that translate between advertised device names, model and brand codes and
 * version numbers, then the record and online state that a Device keeps. A name here is a model
 * text and a second part joined by a bullet. The table tests come in pairs: the slot ending in
 * _data fills rows, and Qt Test runs the slot without the suffix once per row, which fetches the
 * columns by name and type. The later tests build a TestDevice from a record or a bare brand and
 * watch its signals while the record or the online flag changes.
 */
#include <QtTest>

#include "BonjourRecord.h"
#include "Device.h"
#include "DeviceNames.h"

namespace {

// In UTF-8 this character is E2 80 A2, the byte sequence some rows write out to put a further
// bullet inside the second part.
const QChar kBullet(0x2022);

// A null second part leaves the bullet out, an empty one keeps it: n("Calder") is just "Calder",
// while n("Calder", "") ends in a bullet. Several rows depend on that difference.
QString n(const char *model, const char *second = nullptr)
{
    QString s = QString::fromUtf8(model);
    if (second)
        s += kBullet + QString::fromUtf8(second);
    return s;
}

// Makes Device constructible with overrides that do nothing, so the tests see base class behaviour
// only. The inherited constructors take either a brand or a record pointer.
class TestDevice : public Device
{
    Q_OBJECT
public:
    using Device::Device;
    QString modelName() const override { return QString(); }
    QString image() const override { return QString(); }
    QString name() const override { return QString(); }
    void update_meter(int, const QVariant &) override {}
    void update_parameter(bool, int, int, int, uint) override {}
    void update_string_parameter(bool, int, int, const QString &) override {}
};

} // namespace

class tst_Device : public QObject
{
    Q_OBJECT
private slots:
    void name2brand_data();
    void name2brand();
    void modelTexts_data();
    void modelTexts();
    void mixerModelTextsRoundTrip();
    void username_data();
    void username();
    void mac_data();
    void mac();
    void string2version_data();
    void string2version();
    void majorVersion_data();
    void majorVersion();
    void brandTexts_data();
    void brandTexts();
    void hostName();

    void recordConstructors();
    void deviceFromRecord_data();
    void deviceFromRecord();
    void updateRecordSignals_data();
    void updateRecordSignals();
    void updateRecordWithNullIsIgnored();
    void updateRecordName();
    void onlineSignalsOnChange();
};

// Brand 1 is expected for mixer texts, 2 for SKERRY texts and 0 for whatever is not recognised.
// The model name is the text before the first bullet and comes back even when the brand is 0.
void tst_Device::name2brand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("brand");
    QTest::addColumn<QString>("modelName");

    QTest::newRow("mixer") << n("Garrow", "Stage left") << 1 << QStringLiteral("Garrow");
    QTest::newRow("speaker") << n("SKERRY_C", "1A2B3C4D") << 2 << QStringLiteral("SKERRY_C");
    // Plover texts exist under brand 2 in modelTexts_data(), but a name made from one still reads
    // back as brand 0.
    QTest::newRow("other sister speaker") << n("Plover-B", "00AA") << 0 << QStringLiteral("Plover-B");
    QTest::newRow("maker's speaker has no reverse") << n("LARK-A", "00AA") << 0 << QStringLiteral("LARK-A");
    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("no bullet mixer") << n("Hollins") << 1 << QStringLiteral("Hollins");
    QTest::newRow("lower case") << n("hollins", "x") << 0 << QStringLiteral("hollins");
    // The blank is neither trimmed from the model name nor overlooked in the match, so "Calder "
    // is not "Calder".
    QTest::newRow("trailing blank") << n("Calder ", "x") << 0 << QStringLiteral("Calder ");
    QTest::newRow("only bullet") << QString(kBullet) << 0 << QString();
    QTest::newRow("generic text") << n("Generic", "x") << 0 << QStringLiteral("Generic");
    // The literal is split because a hex escape swallows every hex digit after it: without the
    // break, the 2 would become part of \xA2.
    QTest::newRow("bullet in user name") << n("Calder", "FOH\xE2\x80\xA2" "2") << 1 << QStringLiteral("Calder");
}

void tst_Device::name2brand()
{
    QFETCH(QString, name);
    QFETCH(int, brand);
    QFETCH(QString, modelName);
    // The leading :: is needed, as the slot of the same name hides the free function inside this
    // class.
    QCOMPARE(int(::name2brand(name)), brand);
    QCOMPARE(name2modelName(name), modelName);
}

void tst_Device::modelTexts_data()
{
    QTest::addColumn<int>("brand");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");

    struct Row { int brand; int model; const char *text; };
    // Numbers are read per brand: 32 is LARK-A under brand 1 but SKERRY_A under brand 2. Gaps in a
    // range, values just past its end and the largest quint16, 65535, give "Unknown", and so do
    // the rows with brand 0, 3 or 7, even for model 0.
    const Row rows[] = {
        { 1, 0, "Generic" }, { 1, 1, "Ardwick" }, { 1, 2, "Bexley" }, { 1, 3, "Ardwick-Bexley" },
        { 1, 4, "Unknown" }, { 1, 5, "Calder" }, { 1, 6, "Unknown" }, { 1, 7, "Unknown" },
        { 1, 8, "Jessop" }, { 1, 9, "Elstow" }, { 1, 10, "Fenwick" }, { 1, 11, "Garrow" },
        { 1, 12, "Hollins" }, { 1, 13, "Unknown" }, { 1, 32, "LARK-A" }, { 1, 34, "LARK-C" },
        { 1, 35, "WRYN-A" }, { 1, 38, "WRYN-D" }, { 1, 39, "SKUA-A" }, { 1, 40, "SKUA-B" },
        { 1, 41, "Unknown" }, { 1, 64, "Unknown" }, { 1, 66, "Unknown" }, { 1, 65535, "Unknown" },
        { 2, 0, "Generic" }, { 2, 1, "Plover-A" }, { 2, 5, "Plover-E" }, { 2, 6, "Unknown" },
        { 2, 31, "Unknown" }, { 2, 32, "SKERRY_A" }, { 2, 36, "SKERRY_E" }, { 2, 40, "SKERRY_I" },
        { 2, 41, "Unknown" },
        { 0, 1, "Unknown" }, { 3, 12, "Unknown" }, { 7, 0, "Unknown" },
    };
    // The tag is built from both numbers, so a failing row can be told from one with the same
    // model under another brand.
    for (const Row &r : rows)
        QTest::addRow("brand %d model %d", r.brand, r.model) << r.brand << r.model << QString::fromLatin1(r.text);
}

void tst_Device::modelTexts()
{
    QFETCH(int, brand);
    QFETCH(int, model);
    QFETCH(QString, text);
    QCOMPARE(stringForModel(static_cast<TolvanEnums::TOLVAN_brand>(brand), quint16(model)), text);
    // Speaker texts of the sister brand read back only in the SKERRY range.
    if (brand == 2)
        QCOMPARE(int(BRASK_name2model(text)), model >= 32 && text != QLatin1String("Unknown") ? model : 0);
}

void tst_Device::mixerModelTextsRoundTrip()
{
    // These are the codes from 1 to 12 that have a text of their own; 4, 6 and 7 are "Unknown" and
    // could not be read back.
    for (int model : { 1, 2, 3, 5, 8, 9, 10, 11, 12 }) {
        const QString text = stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(model));
        QCOMPARE(int(Corvane_name2model(text)), model);
    }
    // The match is on the whole text and minds case. A full device name is not cut at its bullet
    // here, so a caller has to pass the model part alone.
    for (const char *other : { "Generic", "Unknown", "LARK-A", "SKERRY_A", "", "Hollins•Booth", "HOLLINS" })
        QCOMPARE(int(Corvane_name2model(QString::fromUtf8(other))), 0);
}

void tst_Device::username_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");

    // The user name ends at the next bullet: the name has three parts, Calder, FOH and 2, and only
    // FOH is returned.
    QTest::newRow("cut at second bullet") << n("Calder", "FOH\xE2\x80\xA2" "2") << QStringLiteral("FOH");
    // With no bullet the whole name is returned, whereas a name that ends in a bullet has an empty
    // user name.
    QTest::newRow("no bullet") << n("Calder") << QStringLiteral("Calder");
    QTest::newRow("ends in bullet") << n("Calder", "") << QString();
    QTest::newRow("usual") << n("Calder", "Front of house") << QStringLiteral("Front of house");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("leading bullet") << n("", "Booth") << QStringLiteral("Booth");
}

void tst_Device::username()
{
    QFETCH(QString, name);
    QFETCH(QString, user);
    QCOMPARE(Corvane_name2username(name), user);
}

// The second part is read as one hexadecimal number of at most 32 bits. Whatever cannot be read
// that way gives 0, so a result of 0 does not tell a failure from a real zero.
void tst_Device::mac_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("mac");

    QTest::newRow("hex") << n("SKERRY_A", "00ff10") << quint32(0xFF10);
    QTest::newRow("upper hex") << n("SKERRY_C", "1A2B3C4D") << quint32(0x1A2B3C4D);
    QTest::newRow("full 32 bits") << n("SKERRY_C", "FFFFFFFF") << quint32(0xFFFFFFFF);
    // Twelve hex digits need 48 bits; the expected result is 0, not the low 32 bits.
    QTest::newRow("12 digits do not fit") << n("SKERRY_A", "0123456789AB") << quint32(0);
    QTest::newRow("no bullet") << n("SKERRY_A") << quint32(0);
    QTest::newRow("empty part") << n("SKERRY_A", "") << quint32(0);
    QTest::newRow("not hex") << n("SKERRY_A", "zz12") << quint32(0);
    // A sign is refused instead of wrapping round to FFFFFFFF.
    QTest::newRow("negative") << n("SKERRY_A", "-1") << quint32(0);
    QTest::newRow("third part ignored") << n("SKERRY_A", "10\xE2\x80\xA2" "20") << quint32(0x10);
}

void tst_Device::mac()
{
    QFETCH(QString, name);
    QFETCH(quint32, mac);
    QCOMPARE(BRASK_name2mac(name), mac);
}

// The text is taken as words separated by blanks, and the first word that is a nonzero decimal
// number fitting 32 bits is the version. If there is none, the result is 0.
void tst_Device::string2version_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("version");

    QTest::newRow("number") << QStringLiteral("12") << quint32(12);
    QTest::newRow("words") << QStringLiteral("version 7 build 3") << quint32(7);
    QTest::newRow("zeros skipped") << QStringLiteral("0 0 9") << quint32(9);
    // The word has to be a number as a whole, so "1.2.3" does not yield its leading 1.
    QTest::newRow("dotted") << QStringLiteral("1.2.3") << quint32(0);
    QTest::newRow("letters") << QStringLiteral("abc def") << quint32(0);
    QTest::newRow("empty") << QString() << quint32(0);
    QTest::newRow("zero") << QStringLiteral("0") << quint32(0);
    QTest::newRow("double blank") << QStringLiteral("v  42") << quint32(42);
    QTest::newRow("only blanks") << QStringLiteral("   ") << quint32(0);
    QTest::newRow("negative") << QStringLiteral("-5") << quint32(0);
    // This is 2 to the power 32, one more than a quint32 holds.
    QTest::newRow("too large") << QStringLiteral("4294967296") << quint32(0);
    QTest::newRow("largest") << QStringLiteral("4294967295") << quint32(4294967295u);
    QTest::newRow("hex is not decimal") << QStringLiteral("0x10 5") << quint32(5);
}

void tst_Device::string2version()
{
    QFETCH(QString, text);
    QFETCH(quint32, version);
    QCOMPARE(::string2version(text), version);
}

// Above 0xFFFF the major version sits in the high 16 bits: 10 << 16 | 3 gives 10. Up to and
// including 0xFFFF the value itself is the major version, so 9 stays 9, and 0x10000 is the first
// packed value, giving 1.
void tst_Device::majorVersion_data()
{
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<quint32>("major");
    QTest::newRow("10.3") << quint32((10u << 16) | 3u) << quint32(10);
    QTest::newRow("plain 9") << quint32(9) << quint32(9);
    QTest::newRow("below boundary") << quint32(0xFFFF) << quint32(0xFFFF);
    QTest::newRow("boundary") << quint32(0x10000) << quint32(1);
    QTest::newRow("top") << quint32(0xFFFFFFFF) << quint32(0xFFFF);
}

void tst_Device::majorVersion()
{
    QFETCH(quint32, packed);
    QFETCH(quint32, major);
    QCOMPARE(majorVersionFromVersion(packed), major);
}

void tst_Device::brandTexts_data()
{
    QTest::addColumn<int>("brand");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral("Generic");
    QTest::newRow("1") << 1 << QStringLiteral("Corvane");
    QTest::newRow("2") << 2 << QStringLiteral("BRASK");
    QTest::newRow("3") << 3 << QStringLiteral("Osmer");
    QTest::newRow("4") << 4 << QStringLiteral("Unknown");
    QTest::newRow("-1") << -1 << QStringLiteral("Unknown");
}

void tst_Device::brandTexts()
{
    QFETCH(int, brand);
    QFETCH(QString, text);
    QCOMPARE(stringForBrand(static_cast<TolvanEnums::TOLVAN_brand>(brand)), text);
    TestDevice d(static_cast<TolvanEnums::TOLVAN_brand>(brand));
    QCOMPARE(d.brandName(), text);
    // Reads the same text by property name through the meta-object, so renaming the property
    // breaks this line although the getter still compiles.
    QCOMPARE(d.property("brandName").toString(), text);
}

void tst_Device::hostName()
{
    QCOMPARE(appHostDeviceName(), QStringLiteral("computer"));
}

void tst_Device::recordConstructors()
{
    const BonjourRecord empty;
    QVERIFY(empty.name.isEmpty());
    QVERIFY(empty.address.isNull());
    QCOMPARE(empty.port, quint16(0));

    const BonjourRecord found(n("Hollins", "Booth"), QHostAddress(QStringLiteral("192.168.1.20")), 50001);
    const BonjourRecord copied(&found);
    QCOMPARE(copied, found);
    // The cast gives the null pointer a type, which selects the pointer constructor. It is
    // expected to yield an empty record.
    const BonjourRecord fromNull(static_cast<const BonjourRecord *>(nullptr));
    QCOMPARE(fromNull, empty);

    const BonjourRecord wired(TolvanEnums::CORVANE_MODEL_CALDER, QStringLiteral("Desk"));
    QCOMPARE(wired.name, n("Calder", "Desk"));
    QVERIFY(wired.address.isNull());
    QCOMPARE(wired.port, quint16(0));

    // Travels by value through QVariant (and so through queued signals).
    const QVariant v = QVariant::fromValue(found);
    QCOMPARE(v.value<BonjourRecord>(), found);
}

void tst_Device::deviceFromRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("brand");

    QTest::newRow("mixer") << n("Garrow", "Stage left") << QStringLiteral("10.0.0.7") << 1;
    QTest::newRow("speaker") << n("SKERRY_B", "00AA") << QStringLiteral("10.0.0.8") << 2;
    // An empty address string makes a null QHostAddress, whose text is empty again, so the one
    // column serves as both input and expected result.
    QTest::newRow("unknown, no address") << n("Toaster", "x") << QString() << 0;
}

void tst_Device::deviceFromRecord()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(int, brand);

    BonjourRecord record(name, QHostAddress(address), 50001);
    TestDevice d(&record);
    QCOMPARE(int(d.brand()), brand);
    QCOMPARE(*d.record(), record);
    // Equal content at a different address shows that the device holds a copy and not the caller's
    // record.
    QVERIFY(d.record() != &record);
    QCOMPARE(d.getIPAddress(), address);
    QVERIFY(!d.isOnline());
    QCOMPARE(d.property("online").toBool(), false);

    // The record is the device's own: changes in place stick, the caller's copy stays.
    d.record()->port = 1;
    QCOMPARE(d.record()->port, quint16(1));
    QCOMPARE(record.port, quint16(50001));
}

void tst_Device::updateRecordSignals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("signalOrder");

    // Garrow and Hollins are both brand 1, so only the record signal is due. When the brand
    // differs, its signal has to come first.
    QTest::newRow("same brand") << n("Garrow", "A") << n("Hollins", "B") << QStringList{ "record" };
    QTest::newRow("other brand") << n("Garrow", "A") << n("SKERRY_A", "01") << QStringList{ "brand", "record" };
    QTest::newRow("to unknown") << n("SKERRY_A", "01") << n("Nothing") << QStringList{ "brand", "record" };
}

void tst_Device::updateRecordSignals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, signalOrder);

    BonjourRecord first(from, QHostAddress(), 0);
    TestDevice d(&first);
    // Both handlers append to this one list, which keeps the order between the two signals;
    // separate spies would give only their counts.
    QStringList seen;
    connect(&d, &Device::brandChanged, this, [&] { seen << QStringLiteral("brand"); });
    connect(&d, &Device::recordChanged, this, [&] { seen << QStringLiteral("record"); });
    QSignalSpy brandName(&d, &Device::brandNameChanged);

    BonjourRecord second(to, QHostAddress(QStringLiteral("172.16.0.2")), 7);
    d.updateRecord(&second);
    QCOMPARE(seen, signalOrder);
    QCOMPARE(*d.record(), second);
    QCOMPARE(d.brand(), ::name2brand(to));
    // Expected to stay at 0 in every row, including those where the brand changes.
    QCOMPARE(brandName.count(), 0);
}

void tst_Device::updateRecordWithNullIsIgnored()
{
    BonjourRecord first(n("Garrow", "A"), QHostAddress(QStringLiteral("10.1.1.1")), 9);
    TestDevice d(&first);
    QSignalSpy record(&d, &Device::recordChanged);
    // Has to be set before the call. It also makes the test fail if exactly this warning is not
    // printed.
    QTest::ignoreMessage(QtWarningMsg, "Device: ignoring an update with no record");
    d.updateRecord(nullptr);
    QCOMPARE(record.count(), 0);
    QCOMPARE(*d.record(), first);
}

void tst_Device::updateRecordName()
{
    BonjourRecord first(n("Hollins", "Old"), QHostAddress(QStringLiteral("192.168.0.5")), 50001);
    TestDevice d(&first);
    QSignalSpy record(&d, &Device::recordChanged);
    // The two arguments are joined with the bullet into the new name; address and port have to
    // survive the change.
    d.updateRecordName(QStringLiteral("Hollins"), QStringLiteral("Booth"));
    QCOMPARE(record.count(), 1);
    QCOMPARE(d.record()->name, n("Hollins", "Booth"));
    QCOMPARE(d.record()->address, QHostAddress(QStringLiteral("192.168.0.5")));
    QCOMPARE(d.record()->port, quint16(50001));

    // A device built from its brand starts with an empty record.
    TestDevice byBrand(TolvanEnums::TOLVAN_BRAND_CORVANE);
    QCOMPARE(*byBrand.record(), BonjourRecord());
    QCOMPARE(byBrand.getIPAddress(), QString());
}

void tst_Device::onlineSignalsOnChange()
{
    TestDevice d(TolvanEnums::TOLVAN_BRAND_CORVANE);
    QSignalSpy online(&d, &Device::onlineChanged);
    d.setOnline(true);
    d.setOnline(true);
    // The device starts offline, so the first call is a change and the second is not. Likewise
    // only the first setOnline(false) below adds a signal.
    QCOMPARE(online.count(), 1);
    QVERIFY(d.isOnline());
    d.setOnline(false);
    QCOMPARE(online.count(), 2);
    d.setOnline(false);
    QCOMPARE(online.count(), 2);
}

// Runs the slots under a QCoreApplication, without a GUI. The moc include has to follow because
// classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(tst_Device)
#include "tst_device.moc"
