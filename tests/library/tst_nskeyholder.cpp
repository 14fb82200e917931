/*
 * Feeds hand-built property lists to NsKeyHolder and checks what it makes of them. Small helpers
 * write the XML pieces of a keyed archive: a "$top" map of names to references, and an object
 * table in which entries refer to each other by index. Plain values are checked through parseMap()
 * alone, whole archives through readArchiveFromData(). The last table holds broken, circular and
 * very deep input, where coming back at all matters as much as the result.
 */
#include <QtTest>

#include "MessageCapture.h"
#include "NsKeyHolder.h"

// The keyed-archive reader: the property-list values, reference resolution
// by class, and bounded behaviour on broken and hostile archives.
namespace {

// A reference is a dict with the one key CF$UID, whose number is a position in the object table,
// counted from 0.
QString uid(int index)
{
    return QStringLiteral("<dict><key>CF$UID</key><integer>%1</integer></dict>").arg(index);
}

// A keyed archive whose "$top" maps each name to its reference and whose
// object table is the given elements.
QByteArray archive(const QList<QPair<QString, int>>& top, const QString& objects)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>$archiver</key><string>NSKeyedArchiver</string><key>$top</key><dict>");
    // Each name under "$top" becomes a key of the result, with its reference resolved through the
    // object table.
    for (const auto& entry : top)
        text += QStringLiteral("<key>%1</key>").arg(entry.first) + uid(entry.second);
    text += QStringLiteral("</dict><key>$objects</key><array>") + objects + QStringLiteral("</array></dict></plist>");
    return text.toUtf8();
}

// Objects do not carry their class name. Their $class reference leads to a record like this one,
// which needs a place of its own in the table.
QString classRecord(const QString& name)
{
    return QStringLiteral("<dict><key>$classname</key><string>%1</string></dict>").arg(name);
}

// An object of a class: NS.keys (may be empty) and NS.objects references.
QString object(int classIndex, const QList<int>& keys, const QList<int>& values)
{
    QString text = QStringLiteral("<dict><key>$class</key>") + uid(classIndex);
    // With no keys the NS.keys element is left out altogether, which is the form arrays take here;
    // dictionaries pair NS.keys with NS.objects by position.
    if (!keys.isEmpty()) {
        text += QStringLiteral("<key>NS.keys</key><array>");
        for (int k : keys)
            text += uid(k);
        text += QStringLiteral("</array>");
    }
    text += QStringLiteral("<key>NS.objects</key><array>");
    for (int v : values)
        text += uid(v);
    return text + QStringLiteral("</array></dict>");
}

// Parses the given elements as the content of one dict, without any reference resolution.
QVariantMap plainDict(const QByteArray& inner)
{
    // Not a keyed archive: parse the root dict directly.
    QXmlStreamReader reader(QByteArray("<plist><dict>") + inner + QByteArray("</dict></plist>"));
    // Skips the document start and the plist element; the atEnd() test ends the loop if no dict
    // turns up.
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == QLatin1String("dict")))
        reader.readNext();
    // Steps past the dict's own start tag, so that parseMap() begins inside the dict, at its first
    // key.
    reader.readNext();
    return NsKeyHolder::parseMap(&reader);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slots ending in _data first, to supply
// the rows for the slot of the same name.
class tst_NsKeyHolder : public QObject
{
    Q_OBJECT

private slots:
    void plainValues_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("string") << QByteArray("<string>abc</string>") << QVariant(QStringLiteral("abc"));
        QTest::newRow("integer") << QByteArray("<integer>-42</integer>") << QVariant(-42);
        // 4294967296 is 2^32, too large for an int; the entry stays in the map with the value 0.
        QTest::newRow("integer beyond 32 bits") << QByteArray("<integer>4294967296</integer>") << QVariant(0);
        // The digits before the stray letter are not kept: the result is 0, not 12.
        QTest::newRow("integer garbage") << QByteArray("<integer>12x</integer>") << QVariant(0);
        // Reals are held as float. A double 0.1 would fail the type check in plainValues().
        QTest::newRow("real single precision") << QByteArray("<real>0.1</real>") << QVariant(0.1f);
        QTest::newRow("true") << QByteArray("<true/>") << QVariant(true);
        QTest::newRow("false") << QByteArray("<false/>") << QVariant(false);
        // Data stays text and is not decoded from Base64. Line feeds and tabs go, while the space
        // and the carriage return written as &#13; remain.
        QTest::newRow("data keeps spaces and CR, drops tabs and LF")
            << QByteArray("<data>\n\tQUJD\n\tREVG &#13;\n</data>") << QVariant(QStringLiteral("QUJDREVG \r"));
        QTest::newRow("date stores nothing") << QByteArray("<date>2020-01-01T00:00:00Z</date>") << QVariant();
    }
    void plainValues()
    {
        QFETCH(QByteArray, element);
        QFETCH(QVariant, expected);
        const QVariantMap map = plainDict(QByteArray("<key>k</key>") + element);
        // An invalid expected value means the key must be missing, not present with an empty
        // value.
        if (!expected.isValid()) {
            QVERIFY(!map.contains(QStringLiteral("k")));
            return;
        }
        QCOMPARE(map.value(QStringLiteral("k")), expected);
        // QVariant can compare equal across numeric types, so the stored type is checked
        // separately.
        QCOMPARE(map.value(QStringLiteral("k")).userType(), expected.userType());
    }

    void nestedArraysAreFlattened()
    {
        const QVariantMap map =
            plainDict("<key>k</key><array><array><string>a</string></array><string>b</string></array>");
        // The inner array's items join the outer list: [[a], b] becomes [a, b].
        QCOMPARE(map.value(QStringLiteral("k")).toList(), QVariantList({ QStringLiteral("a"), QStringLiteral("b") }));
    }

    void currentMetaFileIsNoArchive()
    {
        MessageCapture capture;
        // This text has two root elements and no plist, yet it must give an empty map without
        // logging anything.
        QVERIFY(NsKeyHolder::readArchiveFromData("<device>12</device><version>1</version>").isEmpty());
        QVERIFY(capture.messages().isEmpty());
    }

    void missingFileWarnsOnce()
    {
        MessageCapture capture;
        QVERIFY(NsKeyHolder::readArchiveAtPath(QStringLiteral("/nonexistent/archive.plist")).isEmpty());
        QCOMPARE(capture.messages().size(), 1);
        QVERIFY(capture.contains(
            QStringLiteral("Error! Could not open an NSKeyedArchive file at the location \"/nonexistent/archive.plist\"")));
    }

    void classesResolve()
    {
        // 0 $null, 1 NSDictionary root {name: "Gig", list: [inner map], when: date, gone: $null},
        // 2 class NSDictionary, 3 "name", 4 "Gig", 5 "list", 6 NSArray [7], 7 NSMutableDictionary {name: 8},
        // 8 "inner", 9 class NSArray, 10 class NSMutableDictionary, 11 "when", 12 date object,
        // 13 class NSDate, 14 "gone", 15 UIImage, 16 class UIImage, 17 image data, 18 "image"
        const QString objects = QStringLiteral("<string>$null</string>")
            + object(2, { 3, 5, 11, 14, 18 }, { 4, 6, 12, 0, 15 }) + classRecord(QStringLiteral("NSDictionary"))
            + QStringLiteral("<string>name</string><string>Gig</string><string>list</string>")
            + object(9, {}, { 7 }) + object(10, { 3 }, { 8 }) + QStringLiteral("<string>inner</string>")
            + classRecord(QStringLiteral("NSArray")) + classRecord(QStringLiteral("NSMutableDictionary"))
            + QStringLiteral("<string>when</string>") + object(13, {}, {})
            + classRecord(QStringLiteral("NSDate")) + QStringLiteral("<string>gone</string>")
            + QStringLiteral("<dict><key>$class</key>") + uid(16) + QStringLiteral("<key>UIImageData</key>") + uid(17)
            + QStringLiteral("</dict>") + classRecord(QStringLiteral("UIImage"))
            + QStringLiteral("<data>iVBO\n\tRw==</data><string>image</string>");
        // The indices in the table above are positions, so an element added or removed in the
        // middle shifts each later reference. "root" points at entry 1, whose keys 3, 5, 11, 14,
        // 18 pair with values 4, 6, 12, 0, 15.
        const QVariantMap result = NsKeyHolder::readArchiveFromData(archive({ { QStringLiteral("root"), 1 } }, objects));
        const QVariantMap root = result.value(QStringLiteral("root")).toMap();
        QCOMPARE(root.value(QStringLiteral("name")).toString(), QStringLiteral("Gig"));
        const QVariantList list = root.value(QStringLiteral("list")).toList();
        QCOMPARE(list.size(), 1);
        // The inner dictionary uses the same key entry, 3, as the root, so one table entry serves
        // several references.
        QCOMPARE(list.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("inner"));
        QVERIFY(root.contains(QStringLiteral("when")));
        // A date keeps its key in the map but has no value, unlike a plain date element, which
        // leaves no key at all.
        QVERIFY(!root.value(QStringLiteral("when")).isValid());
        // A reference to entry 0 gives the text "$null", not an invalid value, so callers have to
        // compare against that text.
        QCOMPARE(root.value(QStringLiteral("gone")).toString(), QStringLiteral("$null"));
        // An image is replaced by its data as Base64 text, with the line feed and tab of the
        // source removed.
        QCOMPARE(root.value(QStringLiteral("image")).toString(), QStringLiteral("iVBORw=="));
    }

    void hostileArchivesStayBounded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        // Tells whether the key yields a valid value. A bad reference inside a container leaves
        // the container valid, while one in "$top", in $class or for the image data makes the
        // value itself invalid.
        QTest::addColumn<bool>("valid");
        const QString dictClass = classRecord(QStringLiteral("NSDictionary"));
        const QString arrayClass = classRecord(QStringLiteral("NSArray"));
        QTest::newRow("top reference outside the table")
            << archive({ { QStringLiteral("x"), 99 } }, QStringLiteral("<string>$null</string>")) << "x" << false;
        QTest::newRow("negative reference")
            << archive({ { QStringLiteral("x"), -5 } }, QStringLiteral("<string>$null</string>")) << "x" << false;
        // Entry 1 is a dictionary whose key 3 exists but whose value 1000 does not; the dictionary
        // still comes back.
        QTest::newRow("value reference outside the table")
            << archive({ { QStringLiteral("x"), 1 } },
                       QStringLiteral("<string>$null</string>") + object(2, { 3 }, { 1000 }) + dictClass
                           + QStringLiteral("<string>k</string>"))
            << "x" << true;
        // Two keys face an empty NS.objects, so pairing by position must stop at the shorter list.
        QTest::newRow("fewer objects than keys")
            << archive({ { QStringLiteral("x"), 1 } },
                       QStringLiteral("<string>$null</string>") + object(2, { 3, 3 }, {}) + dictClass
                           + QStringLiteral("<string>k</string>"))
            << "x" << true;
        // Without a class record there is no telling an array from a dictionary, so nothing is
        // returned.
        QTest::newRow("class reference outside the table")
            << archive({ { QStringLiteral("x"), 1 } }, QStringLiteral("<string>$null</string>") + object(77, {}, { 0 }))
            << "x" << false;
        QTest::newRow("image data outside the table")
            << archive({ { QStringLiteral("x"), 1 } },
                       QStringLiteral("<string>$null</string><dict><key>$class</key>") + uid(2)
                           + QStringLiteral("<key>UIImageData</key>") + uid(500) + QStringLiteral("</dict>")
                           + classRecord(QStringLiteral("UIImage")))
            << "x" << false;
        // Entry 1 is an array that lists itself twice; following the references blindly would
        // never end.
        QTest::newRow("array holding itself")
            << archive({ { QStringLiteral("x"), 1 } },
                       QStringLiteral("<string>$null</string>") + object(2, {}, { 1, 1 }) + arrayClass)
            << "x" << true;
        // Entries 1 and 2 are dictionaries that hold each other under the key "k", so the circle
        // spans two objects.
        QTest::newRow("two dictionaries holding each other")
            << archive({ { QStringLiteral("x"), 1 } },
                       QStringLiteral("<string>$null</string>") + object(3, { 4 }, { 2 }) + object(3, { 4 }, { 1 })
                           + dictClass + QStringLiteral("<string>k</string>"))
            << "x" << true;
        // A chain of arrays, each holding the next twice: resolved anew at
        // every reference it would cost 2^40 steps.
        QString doubling = QStringLiteral("<string>$null</string>") + arrayClass;
        // Builds entries 2 to 41, forty arrays. The last one refers to entry 42, the string "end"
        // added after the loop.
        for (int i = 2; i < 42; ++i)
            doubling += object(1, {}, { i + 1, i + 1 });
        doubling += QStringLiteral("<string>end</string>");
        QTest::newRow("exponential sharing") << archive({ { QStringLiteral("x"), 2 } }, doubling) << "x" << true;
        QByteArray deep = "<plist><dict><key>$top</key>";
        // Opens 20000 dicts without closing one. A parser that calls itself for each level without
        // a limit could run out of stack here.
        for (int i = 0; i < 20000; ++i)
            deep += "<dict><key>a</key>";
        QTest::newRow("deep nesting, never closed") << deep << "x" << false;
        // Well-formed this time, and without a "$top", so "x" cannot be found; the row is about
        // getting through the depth.
        QByteArray deepArrays = "<plist><dict><key>$objects</key>";
        for (int i = 0; i < 20000; ++i)
            deepArrays += "<array>";
        for (int i = 0; i < 20000; ++i)
            deepArrays += "</array>";
        deepArrays += "</dict></plist>";
        QTest::newRow("deep nesting, closed") << deepArrays << "x" << false;
        QTest::newRow("cut inside a dict") << QByteArray("<plist><dict><key>$top</key><dict><key>x</key><dic")
                                           << "x" << false;
        // The length is given because the data starts with a zero byte, where a C string would
        // end. The 8 bytes are the seven written plus the terminating zero.
        QTest::newRow("not xml at all") << QByteArray("\x00\xff\xfe<<<<", 8) << "x" << false;
    }
    void hostileArchivesStayBounded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(bool, valid);
        const QVariantMap result = NsKeyHolder::readArchiveFromData(bytes);
        // value() gives an invalid QVariant for a missing key as well, so false covers both an
        // absent key and an unresolved one.
        QCOMPARE(result.value(key).isValid(), valid);
    }
};

QTEST_GUILESS_MAIN(tst_NsKeyHolder)
#include "tst_nskeyholder.moc"
