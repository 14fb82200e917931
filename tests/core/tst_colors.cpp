/*
 * Pins the palette of the OrvDeviceColors singleton: its RGB values by index, the fallback for
 * indexes outside it, and the named colours.
 */
#include <QtTest>

#include "OrvDeviceColors.h"

class tst_Colors : public QObject
{
    Q_OBJECT
private slots:
    void palette_data();
    void palette();
    void outsideIndexesGiveNoColour_data();
    void outsideIndexesGiveNoColour();
    void namedEntries();
};

void tst_Colors::palette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("rgb");
    // The position in this array is the palette index, from 0 to 16.
    const char *expected[] = {
        "#ea1a5b", "#f15f5d", "#ee3524", "#f0582a", "#f9a42b", "#ffc909",
        "#f6ec3b", "#9ccc56", "#4eb96c", "#85cca9", "#21baac", "#64cbe5",
        "#1ba9d5", "#2e70b7", "#a276b3", "#854d9e", "#ffffff",
    };
    for (int i = 0; i < int(sizeof expected / sizeof *expected); ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(expected[i]);
}

void tst_Colors::palette()
{
    QFETCH(int, index);
    QFETCH(QString, rgb);
    const QColor c = OrvDeviceColors::singleton()->colorAtIndex(index);
    QCOMPARE(c.name(), rgb);
    // Checked separately because name() leaves alpha out by default.
    QCOMPARE(c.alpha(), 255);
}

void tst_Colors::outsideIndexesGiveNoColour_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("none") << -1;
    // The first index past the palette's last entry, 16.
    QTest::newRow("no-colour slot") << 17;
    QTest::newRow("far above") << 1000;
    QTest::newRow("far below") << -1000;
}

void tst_Colors::outsideIndexesGiveNoColour()
{
    QFETCH(int, index);
    // The same colour that namedEntries() expects from colorNone().
    QCOMPARE(OrvDeviceColors::singleton()->colorAtIndex(index).name(), QStringLiteral("#18191a"));
}

void tst_Colors::namedEntries()
{
    OrvDeviceColors *colors = OrvDeviceColors::singleton();
    QCOMPARE(OrvDeviceColors::singleton(), colors);
    QCOMPARE(colors->numberOfColors(), 17);
    QCOMPARE(colors->colorNone(), QColor(0x18, 0x19, 0x1A));
    QCOMPARE(colors->colorWhite(), QColor(Qt::white));
    QCOMPARE(colors->colorAtIndex(16), colors->colorWhite());
    QVERIFY(colors->linkIconTintedWithColorIndex(3).isNull());

    // QML reaches the palette through its slots.
    QColor viaMeta;
    // The method is looked up by name at run time, so this fails if colorAtIndex can no longer be
    // invoked through the meta-object, even though direct C++ calls still compile. Index 12 is the
    // thirteenth palette entry.
    QVERIFY(QMetaObject::invokeMethod(colors, "colorAtIndex", Q_RETURN_ARG(QColor, viaMeta), Q_ARG(int, 12)));
    QCOMPARE(viaMeta.name(), QStringLiteral("#1ba9d5"));
}

QTEST_GUILESS_MAIN(tst_Colors)
#include "tst_colors.moc"
