/*
 * Checks the system requests in two ways. The table in payloads_data() pairs each simple request
 * with its id and payload words, and payloads() verifies them row by row. networkConfigRecord()
 * builds its own record instead, because that request rearranges bytes and must be compared word
 * by word.
 */
#include "CarilloSystemRequests.h"
#include "BuilderTestKit.h"

using namespace buildertest;

class TestCarilloSystemRequests : public QObject
{
    Q_OBJECT

private slots:
    void payloads_data()
    {
        payloadColumns();
        DeviceInfo ip;
        ip.isStatic = true;
        ip.staticAddress = 0xC0A80102u;
        ip.subnetMask = 0xFFFFFF00u;
        ip.defaultGateway = 0xC0A80101u;
        const quint32 show0 = word("Show"), show1 = 0;

        using R = CarilloSystemRequests;
        requestRow("ping", R::ping(), 1, {});
        requestRow("get hard info", R::getHardwareInfo(), 3, {});
        requestRow("get soft info", R::getSoftwareInfo(), 4, {});
        requestRow("reboot", R::reboot(2), 5, { 2 });
        requestRow("connect", R::connect(CARILLO_CONNECT_NORMAL), 6, { 0, 0 });
        requestRow("fast connect", R::fastConnect(CARILLO_CONNECT_FAST, 0), 6, { 0, 1, 0 });
        requestRow("disconnect", R::disconnect(CARILLO_DISCONNECT_SHOW_LOADED), 6, { 1, 6 });
        requestRow("identify", R::identify(1800), 6, { 4, 1800 });
        requestRow("sync current state", R::syncCurrentState(), 6, { 6 });
        requestRow("begin update", R::beginUpdate(), 6, { 8 });
        requestRow("process files", R::processFiles(), 6, { 10 });
        requestRow("enable tunnel", R::enableTunnel(), 6, { 16 });
        requestRow("get system status", R::getSystemStatus(18), 14, { 18 });
        requestRow("set boot code", R::setBootCode(CARILLO_BOOT_CODE_UPDATE), 15, { 1, 1 });
        requestRow("set system label", R::setSystemLabel("Show"), 15, { 3, show0, show1 });
        requestRow("set static ip", R::setStaticIpConfig(ip), 15, { 6, 1, 0xC0A80102u, 0xFFFFFF00u, 0xC0A80101u });
        // A default DeviceInfo still gives five words: the selector 6, the flag 0 and three zero
        // addresses.
        requestRow("dynamic ip", R::setStaticIpConfig(DeviceInfo()), 15, { 6, 0, 0, 0, 0 });
    }
    void payloads() { verifyPayload(); }

    void networkConfigRecord()
    {
        // 260 bytes make 65 words. Byte i holds i modulo 256, so a swapped or shifted byte shows
        // up in the comparison.
        QByteArray record(260, '\0');
        for (int i = 0; i < record.size(); ++i)
            record[i] = char(i & 0xFF);
        QScopedPointer<CarilloMessage> m(CarilloSystemRequests::setNetworkConfig(record));
        const Decoded d = decode(m.data());
        QVERIFY(d.ok);
        QCOMPARE(d.id, quint8(CARILLO_ID_SET_SYSTEM_STATE));
        QCOMPARE(d.words.size(), 66);
        QCOMPARE(d.words[0], 18u);
        // The cast to quint8 keeps bytes from 0x80 up from being sign-extended into the higher
        // bits.
        auto byte = [&](int i) { return quint32(quint8(record[i])); };
        for (int k = 0; k < 65; ++k) {
            // Record words travel as little-endian numbers.
            quint32 expected = byte(4 * k) | byte(4 * k + 1) << 8 | byte(4 * k + 2) << 16 | byte(4 * k + 3) << 24;
            // Words 9 and 43 go out as zero whatever the record holds. Words 27, 31 and 61 keep
            // just their first byte: for k = 27 that is byte 108, so 0x6C.
            if (k == 9 || k == 43)
                expected = 0;
            else if (k == 27 || k == 31 || k == 61)
                expected = byte(4 * k);
            QCOMPARE(d.words[k + 1], expected);
        }
        // One byte short of 260 gives no message at all.
        QVERIFY(!CarilloSystemRequests::setNetworkConfig(QByteArray(259, '\0')));
    }
};

QTEST_GUILESS_MAIN(TestCarilloSystemRequests)
#include "tst_carillosystemrequests.moc"
