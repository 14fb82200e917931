/*
 * Checks a CRC-32 routine in two ways: against fixed checksums for known strings, and against zlib
 * on pseudo-random buffers of several lengths. Qt Test runs initTestCase before the other slots,
 * so the lookup table is ready for them. One slot builds the table twice more and expects the same
 * flag and the same checksum.
 */
#include "CRC32.h"

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

class TestCrc32 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CRC32_init(); }

    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("crc");
        QTest::newRow("empty") << QByteArray() << 0u;
        QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
        QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0xD202EF8Du;
        QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
    }
    void knownValues()
    {
        QFETCH(QByteArray, data);
        QFETCH(quint32, crc);
        QCOMPARE(CRC32_bytes(data.constData(), quint32(data.size())), crc);
    }

    void initIsIdempotent()
    {
        const quint32 before = CRC32_bytes("123456789", 9);
        CRC32_init();
        CRC32_init();
        QCOMPARE(CRC32_table_inited, static_cast<unsigned char>(1));
        QCOMPARE(CRC32_bytes("123456789", 9), before);
    }

    void matchesZlib_data()
    {
        QTest::addColumn<int>("length");
        // The lengths lie on and off multiples of four; 65537 would shrink to 1 if a length were
        // cut to 16 bits.
        for (int length : { 1, 3, 4, 7, 255, 256, 4096, 65537 })
            QTest::addRow("%d bytes", length) << length;
    }
    void matchesZlib()
    {
        QFETCH(int, length);
        // The seed depends only on the length, so a failing row repeats with the same bytes:
        // length 3 gives 23757.
        QRandomGenerator rng(quint32(length) * 7919u);
        for (int round = 0; round < 20; ++round) {
            QByteArray data(length, Qt::Uninitialized);
            for (char& c : data)
                c = char(rng.bounded(256));
            const uLong reference = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()),
                                          uInt(data.size()));
            QCOMPARE(CRC32_bytes(data.constData(), quint32(data.size())), quint32(reference));
        }
    }
};

QTEST_APPLESS_MAIN(TestCrc32)
#include "tst_crc32.moc"
