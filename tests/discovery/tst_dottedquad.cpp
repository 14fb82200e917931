/*
 * Tests the conversion between IPv4 text and a 32-bit number in both directions. Tables of text
 * and number drive parse(), which reports success and fills an output, toNumber(), which returns
 * the invalid marker for refused text, and toText(), whose result is converted back as a check. No
 * application object is created, as nothing here needs an event loop.
 */
#include <QtTest>

#include "DottedQuad.h"

class TestDottedQuad : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void toText_data();
    void toText();
};

void TestDottedQuad::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");

    // The first part is the highest byte: 192, 168, 0 and 20 are C0, A8, 00 and 14.
    QTest::newRow("typical") << "192.168.0.20" << true << 0xC0A80014u;
    QTest::newRow("mask") << "255.255.255.0" << true << 0xFFFFFF00u;
    QTest::newRow("zero") << "0.0.0.0" << true << 0u;
    QTest::newRow("all ones") << "255.255.255.255" << true << 0xFFFFFFFFu;
    // Leading zeros are decimal, never octal.
    QTest::newRow("leading zeros") << "192.168.001.010" << true << 0xC0A8010Au;
    // Read as decimal, 010 is 10 and gives 0x0A. Read as octal it would be 8.
    QTest::newRow("zero-padded") << "010.000.000.001" << true << 0x0A000001u;

    const quint32 none = DottedQuad::invalid;
    QTest::newRow("empty") << "" << false << none;
    QTest::newRow("three parts") << "1.2.3" << false << none;
    QTest::newRow("two parts") << "10.1" << false << none;
    QTest::newRow("one number") << "3232235540" << false << none;
    QTest::newRow("five parts") << "1.2.3.4.5" << false << none;
    QTest::newRow("part above 255") << "256.1.1.1" << false << none;
    QTest::newRow("last part above 255") << "1.1.1.300" << false << none;
    // A part has at most three digits, so 0001 is refused although its value is in range, while
    // 001 passes.
    QTest::newRow("four digits") << "0001.2.3.4" << false << none;
    QTest::newRow("empty part") << "1..3.4" << false << none;
    QTest::newRow("trailing dot") << "1.2.3.4." << false << none;
    QTest::newRow("leading dot") << ".1.2.3.4" << false << none;
    QTest::newRow("leading blank") << " 1.2.3.4" << false << none;
    QTest::newRow("trailing blank") << "1.2.3.4 " << false << none;
    QTest::newRow("inner blank") << "1.2. 3.4" << false << none;
    QTest::newRow("hexadecimal") << "0x7f.0.0.1" << false << none;
    QTest::newRow("sign") << "+1.2.3.4" << false << none;
    QTest::newRow("negative") << "-1.2.3.4" << false << none;
    QTest::newRow("name") << "mixer.local" << false << none;
    QTest::newRow("ipv6") << "::1" << false << none;
    // Unicode counts these characters as digits too, but only 0 to 9 in ASCII are accepted.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661.2.3.4") << false << none;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("\uff11.2.3.4") << false << none;
}

void TestDottedQuad::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, value);

    // A preset that matches no row's value, so any write to the output on failure would be
    // noticed.
    quint32 parsed = 0x12345678u;
    QCOMPARE(DottedQuad::parse(text, &parsed), ok);
    if (ok)
        QCOMPARE(parsed, value);
    else
        QCOMPARE(parsed, 0x12345678u);  // untouched on failure
    QCOMPARE(DottedQuad::toNumber(text), value);
}

void TestDottedQuad::toText_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0u << "0.0.0.0";
    QTest::newRow("most significant first") << 0xC0A80014u << "192.168.0.20";
    QTest::newRow("all ones") << 0xFFFFFFFFu << "255.255.255.255";
    // Four different bytes, 0A, 00, FF and 01, show a wrong byte order at once.
    QTest::newRow("mixed") << 0x0A00FF01u << "10.0.255.1";
}

void TestDottedQuad::toText()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);

    QCOMPARE(DottedQuad::toText(value), text);
    // The text must lead back to the same number, so the two directions agree on byte order.
    QCOMPARE(DottedQuad::toNumber(text), value);
}

QTEST_APPLESS_MAIN(TestDottedQuad)
#include "tst_dottedquad.moc"
