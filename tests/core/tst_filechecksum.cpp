/*
 * Runs fileChecksum over a table of byte strings, one knownValues call per row, and compares each
 * result with a literal checksum.
 */
#include <QtTest>

#include "FileChecksum.h"

// The stored files' CRC-32 must be the standard one the mixer computes.
class tst_FileChecksum : public QObject
{
    Q_OBJECT

private slots:
    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
        QTest::newRow("empty") << QByteArray() << 0u;
        // The length constructor is needed here, as QByteArray("\0") would stop at the zero and be
        // empty like the row above.
        QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0xD202EF8Du;
        QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
    }
    void knownValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        QCOMPARE(fileChecksum(bytes), crc);
    }
};

QTEST_APPLESS_MAIN(tst_FileChecksum)
#include "tst_filechecksum.moc"
