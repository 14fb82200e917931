/*
 * Tests the helpers of TolvanUtils: texts, colours, audio arithmetic, platform answers, folder
 * copies and picture orientation. Qt Test runs a slot once per row of the slot with the same name
 * plus _data, so a new case is often just one more row. For the pictures, uprightPicture() is
 * turned by storedForm() into the pixels a camera would store, jpegWithOrientation() encodes them
 * and inserts the tag built by exifSegment(), and sameQuadrants() judges what comes back. Tests
 * that touch files make their own temporary folder, and the class has no members, so no state
 * passes between slots.
 */
#include "TempFolder.h"
#include "TestHome.h"
#include "TolvanUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTransform>
#include <QtEndian>
#include <QtTest>

namespace {

// Upright test picture: four coloured quadrants, wider than high.
QImage uprightPicture()
{
    // Unequal sides and four different colours make each of the eight orientations look different;
    // a square or a symmetric picture would let a wrong turn pass.
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool right = x >= image.width() / 2;
            const bool bottom = y >= image.height() / 2;
            QRgb colour = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                  : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

// Positive degrees turn clockwise, because y grows downwards in an image. A quarter turn swaps the
// sides, so 64x32 becomes 32x64.
QImage rotated(const QImage& image, int degrees)
{
    return image.transformed(QTransform().rotate(degrees));
}

// The pixels a camera stores for a scene that is upright when shown with the
// given EXIF orientation.
QImage storedForm(const QImage& upright, int orientation)
{
    // Each case is the inverse of what a viewer does for that value. Orientation 6 is shown by
    // turning clockwise, so the stored form is turned counter-clockwise; the flips 2, 3 and 4 are
    // their own inverse.
    switch (orientation) {
    case 2: return upright.mirrored(true, false);
    case 3: return upright.mirrored(true, true);
    case 4: return upright.mirrored(false, true);
    // A flip across the diagonal: the turn brings green to the top left and red to the bottom
    // left, and the vertical mirror then puts red back on top with blue to its right.
    case 5: return rotated(upright, -90).mirrored(false, true);
    case 6: return rotated(upright, -90);
    case 7: return rotated(upright, -90).mirrored(true, false);
    case 8: return rotated(upright, 90);
    // Takes in 1, which means upright already, and values outside 1 to 8.
    default: return upright;
    }
}

// A minimal EXIF APP1 segment holding only the orientation tag.
QByteArray exifSegment(quint16 orientation, bool bigEndian)
{
    // Kept apart from the segment header because offsets inside the TIFF block count from its own
    // first byte.
    QByteArray tiff;
    // Both lambdas write in the byte order under test, so one sequence of calls below yields the
    // Intel and the Motorola form.
    auto u16 = [&](quint16 v) {
        char b[2];
        if (bigEndian)
            qToBigEndian(v, b);
        else
            qToLittleEndian(v, b);
        tiff.append(b, 2);
    };
    auto u32 = [&](quint32 v) {
        char b[4];
        if (bigEndian)
            qToBigEndian(v, b);
        else
            qToLittleEndian(v, b);
        tiff.append(b, 4);
    };
    // The marker tells a reader which byte order the rest of the block uses, so it has to agree
    // with what u16 and u32 write.
    tiff.append(bigEndian ? "MM" : "II");
    u16(42);
    // The header is 2 + 2 + 4 = 8 bytes long, so the directory follows it directly.
    u32(8);         // first IFD
    u16(1);         // one entry
    u16(0x0112);    // orientation
    u16(3);         // SHORT
    u32(1);         // one value
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order.
    // Writing the value as one u32 would work for Intel, but in Motorola order a 6 would become 00
    // 00 00 06 and be read as 0.
    u16(orientation);
    u16(0);         // padding of the value field
    u32(0);         // no next IFD
    // The explicit length keeps the two zero bytes; without it the text would end after "Exif".
    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    // JPEG lengths are big-endian whatever the TIFF block uses, and count their own two bytes but
    // not the marker. Here the block has 26 bytes and the payload 32, so 34 is written.
    qToBigEndian(quint16(payload.size() + 2), length);
    segment.append(length, 2);
    return segment + payload;
}

// An orientation of 0 leaves the segment out and gives a JPEG without EXIF data.
QByteArray jpegWithOrientation(const QImage& stored, int orientation, bool bigEndian = false)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // High quality keeps the compression error well inside the tolerance of near().
    writer.setQuality(95);
    writer.write(stored);
    if (orientation > 0)
        jpeg.insert(2, exifSegment(quint16(orientation), bigEndian)); // right after SOI
    return jpeg;
}

// An existing file is truncated first, and a short write counts as failure just like a failed
// open.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// JPEG is lossy, so exact equality would fail. The limit of 40 per channel still separates the
// quadrant colours, which differ from one another by 255 in at least one channel.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

// Compares the colours at the centres of the four quadrants.
bool sameQuadrants(const QImage& actual, const QImage& expected)
{
    // Catches a missing quarter turn and a failed read, whose null image has size 0x0, and keeps
    // the pixel lookups below within both images.
    if (actual.size() != expected.size())
        return false;
    const int w = actual.width(), h = actual.height();
    // For 64x32 these are (16,8), (48,8), (16,24) and (48,24), far enough from the colour edges
    // that compression blur does not matter.
    for (const QPoint& p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                            QPoint(3 * w / 4, 3 * h / 4)}) {
        if (!near(actual.pixel(p), expected.pixel(p)))
            return false;
    }
    return true;
}

} // namespace

class TestTolvanUtils : public QObject
{
    Q_OBJECT

private slots:
    // --- Texts

    void timeAsString_data()
    {
        // The rows sit on both sides of each change of format: hours appear from 3600 seconds,
        // days from 86400, and the days are not padded to two digits.
        QTest::addColumn<qulonglong>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0ull << "00:00";
        QTest::newRow("59") << 59ull << "00:59";
        QTest::newRow("61") << 61ull << "01:01";
        QTest::newRow("3599") << 3599ull << "59:59";
        QTest::newRow("3600") << 3600ull << "01:00:00";
        QTest::newRow("86399") << 86399ull << "23:59:59";
        QTest::newRow("86400") << 86400ull << "1:00:00:00";
        // 90061 = 86400 + 3600 + 60 + 1, so a mix-up of any two fields other than the equal ones
        // would not hide behind zeros.
        QTest::newRow("1d1h1m1s") << 90061ull << "1:01:01:01";
        QTest::newRow("12 days") << 12ull * 86400 + 5 << "12:00:00:05";
    }
    void timeAsString()
    {
        QFETCH(qulonglong, seconds);
        QFETCH(QString, text);
        QCOMPARE(TolvanUtils::timeAsString(seconds), text);
    }

    void bytesAsString_data()
    {
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0ull << "0 B";
        // A unit is left only when its limit is exceeded: 1000 is still shown in B and 1001 is the
        // first value in KB. The row for exactly 1 M pins the same rule one step higher.
        QTest::newRow("1000") << 1000ull << "1000 B";
        QTest::newRow("1001") << 1001ull << "1.0 KB";
        QTest::newRow("1.5 M") << 1500000ull << "1.5 MB";
        QTest::newRow("exactly 1 M") << 1000000ull << "1000.0 KB";
        QTest::newRow("2.5 G") << 2500000000ull << "2.5 GB";
        QTest::newRow("3 T") << 3000000000000ull << "3.0 TB";
    }
    void bytesAsString()
    {
        QFETCH(qulonglong, bytes);
        QFETCH(QString, text);
        QCOMPARE(TolvanUtils::bytesAsString(bytes), text);
    }

    void nextAvailableName_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{"Other"} << "Take" << "Take";
        QTest::newRow("empty list") << QStringList{} << "Take" << "Take";
        QTest::newRow("taken") << QStringList{"Take"} << "Take" << "Take_1";
        QTest::newRow("taken twice") << QStringList{"Take", "Take_1"} << "Take" << "Take_2";
        // The lowest free suffix wins, not the one after the highest in use.
        QTest::newRow("gap") << QStringList{"Take", "Take_2"} << "Take" << "Take_1";
        QTest::newRow("case-sensitive") << QStringList{"take"} << "Take" << "Take";
    }
    void nextAvailableName()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The names are wrapped in maps with a second key, so the lookup has to go by "name" and
        // not by position or by the whole value.
        QList<QVariant> list;
        for (const QString& t : taken)
            list.append(QVariantMap{{"name", t}, {"other", 1}});
        list.append(QVariant(42)); // not a map: never matches
        QCOMPARE(TolvanUtils::nextAvailableNameForName(name, list), expected);
        // A changed name means the wanted one was taken, so the same rows also give the expected
        // answer of nameIsTaken().
        QCOMPARE(TolvanUtils::nameIsTaken(name, list), expected != name);
    }

    // --- Colours

    void colours_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("luminance");
        QTest::addColumn<QColor>("text");
        // Each channel of the base colour is the mean of the background and 128, here (0 + 128) /
        // 2 = 64. A dark background then lightens by 225 + ((128 - luminance) >> 1), which is 225
        // + 64 = 289.
        QTest::newRow("black") << QColor(0, 0, 0) << 0 << QColor(64, 64, 64).lighter(289);
        // The bright side darkens by 350 + ((128 - luminance) >> 1). For white, -127 >> 1 rounds
        // down to -64 and gives 286; a division by 2 would round towards zero and give 287.
        QTest::newRow("white") << QColor(255, 255, 255) << 255 << QColor(191, 191, 191).darker(286);
        // s = 2064 exactly is the first darkened background.
        QTest::newRow("grey 129") << QColor(129, 129, 129) << 129 << QColor(128, 128, 128).darker(350 + ((128 - 129) >> 1));
        // The last background that gets lighter text; with a luminance of 128 nothing is added to
        // the 225.
        QTest::newRow("grey 128") << QColor(128, 128, 128) << 128 << QColor(128, 128, 128).lighter(225);
        // The luminance of 79, not the full red channel, picks the direction: (128 - 79) >> 1 = 24
        // is added to 225.
        QTest::newRow("red") << QColor(255, 0, 0) << 79 << QColor(191, 64, 64).lighter(225 + 24);
    }
    void colours()
    {
        QFETCH(QColor, background);
        QFETCH(int, luminance);
        QFETCH(QColor, text);
        QCOMPARE(TolvanUtils::luminance(background), luminance);
        QCOMPARE(TolvanUtils::optimumTextColor(background), text);
    }

    // --- Names

    void randomString()
    {
        const QString a = TolvanUtils::randomString(15);
        const QString b = TolvanUtils::randomString(15);
        QCOMPARE(a.size(), 15);
        QVERIFY(a != b); // two names within the same second must not collide
        QVERIFY(QRegularExpression("^[A-Za-z0-9]+$").match(a).hasMatch());
        // Length zero is a valid request and yields an empty string.
        QCOMPARE(TolvanUtils::randomString(0), QString());
    }

    // --- Audio arithmetic and transport words

    void audioArithmetic_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<quint64>("frames");
        QTest::addColumn<quint64>("seconds");
        QTest::newRow("stereo 24") << quint64(288000) << 48000 << 2 << 24 << quint64(48000) << quint64(1);
        // One frame takes 32 * 4 = 128 bytes, so a single byte holds no whole frame.
        QTest::newRow("32 ch 32 bit") << quint64(1) << 48000 << 32 << 32 << quint64(0) << quint64(0);
        QTest::newRow("rounding down") << quint64(1000) << 44100 << 1 << 16 << quint64(500) << quint64(0);
        // Neither the byte count nor the product on the way back fits 32 bits: 10000000000 / 96 is
        // 104166666 whole frames, and at 48000 per second 2170 whole seconds.
        QTest::newRow("10 GB, 32 ch") << quint64(10000000000) << 48000 << 32 << 24 << quint64(104166666) << quint64(2170);
        QTest::newRow("no channels") << quint64(1000) << 48000 << 0 << 24 << quint64(0) << quint64(0);
        // Bits are turned into whole bytes first, and 4 / 8 is 0, so without a special case the
        // frame size would be a zero divisor.
        QTest::newRow("under 8 bits") << quint64(1000) << 48000 << 2 << 4 << quint64(0) << quint64(0);
        // The frame count does not depend on the rate, so 1000 / 4 = 250 stands while the seconds
        // fall back to 0.
        QTest::newRow("no rate") << quint64(1000) << 0 << 2 << 16 << quint64(250) << quint64(0);
    }
    void audioArithmetic()
    {
        QFETCH(quint64, bytes);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(quint64, frames);
        QFETCH(quint64, seconds);
        QCOMPARE(TolvanUtils::sampleFramesFromSpace(bytes, channels, bits), frames);
        QCOMPARE(TolvanUtils::secondsFromBytes(bytes, rate, channels, bits), seconds);
        // The way back starts from the rounded-down frames, so it need not return the original
        // bytes: the 10 GB row gives 9999999936. Rows without a usable frame size are skipped.
        if (channels > 0 && bits >= 8)
            QCOMPARE(TolvanUtils::bytesFromSampleFrames(frames, channels, bits), frames * channels * (bits / 8));
    }

    void transportWords()
    {
        // All bytes differ, so a swapped pair shows up. The lowest address holds the least
        // significant byte, and 0x88 sets the top bit of the 64-bit result.
        const uchar bytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
        QCOMPARE(TolvanUtils::transportLong(bytes), 0x04030201u);
        QCOMPARE(TolvanUtils::transportLongLong(bytes), Q_UINT64_C(0x8807060504030201));
    }

    // --- Platform

    void platformAnswers_data()
    {
        // The expected answers are those of a Linux desktop, so the rows hold only when the tests
        // run there.
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("answer");
        QTest::newRow("desktop") << QByteArray("isRunningOnDesktopOS") << true;
        QTest::newRow("linux desktop") << QByteArray("isRunningOnLinuxDesktop") << true;
        QTest::newRow("macos") << QByteArray("isRunningOnMacOS") << false;
        QTest::newRow("ios") << QByteArray("isRunningOnIOS") << false;
        QTest::newRow("android") << QByteArray("isRunningOnAndroid") << false;
        QTest::newRow("windows") << QByteArray("isRunningOnWindows") << false;
        QTest::newRow("mobile") << QByteArray("isRunningOnMobile") << false;
        QTest::newRow("phone") << QByteArray("isRunningOnPhone") << false;
        QTest::newRow("iphone") << QByteArray("isRunningOnIPhone") << false;
        QTest::newRow("iphone x") << QByteArray("isRunningOnIPhoneX") << false;
        QTest::newRow("ipad") << QByteArray("isRunningOnIPad") << false;
        QTest::newRow("quenby") << QByteArray("launchQuenby") << false;
    }
    void platformAnswers()
    {
        // Asked the way QML asks them.
        QFETCH(QByteArray, query);
        QFETCH(bool, answer);
        // Starts as the wrong answer, so a call that leaves the result untouched cannot pass.
        bool result = !answer;
        // The call goes by name through the meta-object and returns false when the method is not
        // invokable or does not return bool.
        QVERIFY(QMetaObject::invokeMethod(TolvanUtils::singleton(), query.constData(), Q_RETURN_ARG(bool, result)));
        QCOMPARE(result, answer);
    }

    void platformTexts()
    {
        QCOMPARE(TolvanUtils::appHostDeviceName(), QString("computer"));
        QCOMPARE(TolvanUtils::statusBarHeight(), 0);
        // Must be announced before the call, with the exact text; the test also fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             "** Could not find application assets--application is installed in a non-standard folder.");
        QVERIFY(!TolvanUtils::showPDF("guide.pdf"));
    }

    // --- Folders

    void copyDirCopiesTheTree()
    {
        QTemporaryDir root;
        const QString from = root.path() + "/from";
        QVERIFY(QDir().mkpath(from + "/sub/deeper"));
        QVERIFY(writeFile(from + "/a.txt", "alpha"));
        QVERIFY(writeFile(from + "/sub/b.dat", QByteArray(1000, 'b')));
        QVERIFY(writeFile(from + "/sub/deeper/c", "c"));
        // Hidden files are left out of the copy, yet the copy still counts as successful.
        QVERIFY(writeFile(from + "/.hidden", "h"));

        // The target folder does not exist yet; copyDir() has to create it and the levels below.
        QVERIFY(TolvanUtils::copyDir(from, root.path() + "/to"));
        QFile copied(root.path() + "/to/sub/b.dat");
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray(1000, 'b'));
        QVERIFY(QFile::exists(root.path() + "/to/a.txt"));
        QVERIFY(QFile::exists(root.path() + "/to/sub/deeper/c"));
        QVERIFY(!QFile::exists(root.path() + "/to/.hidden"));
    }

    // Links are neither followed nor copied: a loop back to the folder, a
    // link to a folder and a link to a file outside.
    void copyDirCopiesNoLinks()
    {
        QTemporaryDir root;
        const QString from = root.path() + "/from";
        QVERIFY(QDir().mkpath(from + "/sub"));
        QVERIFY(QDir().mkpath(root.path() + "/outside"));
        QVERIFY(writeFile(from + "/sub/kept.txt", "kept"));
        QVERIFY(writeFile(root.path() + "/outside/secret.txt", "secret"));
        // Following this link would lead back into the source again and again, so the copy would
        // descend without a natural end.
        QVERIFY(QFile::link(from, from + "/sub/loop"));
        QVERIFY(QFile::link(root.path() + "/outside", from + "/outsideFolder"));
        QVERIFY(QFile::link(root.path() + "/outside/secret.txt", from + "/secret.txt"));

        QVERIFY(TolvanUtils::copyDir(from, root.path() + "/to"));
        QVERIFY(QFileInfo(root.path() + "/to/sub/kept.txt").isFile());
        // exists() follows links and is false for one whose target is gone, so isSymLink() is
        // asked as well to catch a link that was copied as such.
        for (const char* link : { "/to/sub/loop", "/to/outsideFolder", "/to/secret.txt" })
            QVERIFY2(!QFileInfo::exists(root.path() + link) && !QFileInfo(root.path() + link).isSymLink(), link);
    }

    void copyDirRefusesExistingTarget()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.path() + "/from"));
        QVERIFY(writeFile(root.path() + "/from/a.txt", "alpha"));
        QVERIFY(QDir().mkpath(root.path() + "/to"));
        // An existing target is refused outright instead of merged, as the missing a.txt confirms.
        QVERIFY(!TolvanUtils::copyDir(root.path() + "/from", root.path() + "/to"));
        QVERIFY(!QFile::exists(root.path() + "/to/a.txt"));
        // Only the last folder of the target may be missing; its parent has to be there.
        QVERIFY(!TolvanUtils::copyDir(root.path() + "/from", root.path() + "/missing/parent/to"));
    }

    // --- Pictures

    void resizedImageTakesTheCentredSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape 300x200") << QSize(300, 200);
        QTest::newRow("portrait 200x300") << QSize(200, 300);
        QTest::newRow("square") << QSize(200, 200);
    }
    void resizedImageTakesTheCentredSquare()
    {
        QFETCH(QSize, size);
        // Red margins outside the centred square, green inside it.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // For 300x200 the side is 200 and the left edge (300 - 200) / 2 = 50, so columns 50 to 249
        // are green. QRect's right() and bottom() are the last pixels inside, hence the <= in the
        // loops.
        const int side = qMin(size.width(), size.height());
        const QRect square((size.width() - side) / 2, (size.height() - side) / 2, side, side);
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                image.setPixel(x, y, qRgb(0, 255, 0));

        const QImage result = TolvanUtils::imageOfSize128(image);
        QCOMPARE(result.size(), QSize(128, 128));
        // The corners touch the cut, so a crop that is off centre or a stretched whole picture
        // would bring red into them.
        for (const QPoint& p : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127), QPoint(64, 64)})
            QCOMPARE(result.pixel(p), qRgb(0, 255, 0));
        // A null image passes through as null instead of becoming an empty square.
        QVERIFY(TolvanUtils::resizedImage(QImage(), 128).isNull());
    }

    void orientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("bigEndian");
        for (int n = 1; n <= 8; ++n) {
            QTest::addRow("%d intel", n) << n << false;
            QTest::addRow("%d motorola", n) << n << true;
        }
    }
    void orientation()
    {
        QFETCH(int, orientation);
        QFETCH(bool, bigEndian);
        QTemporaryDir dir;
        const QString path = dir.path() + "/photo.jpg";
        const QImage upright = uprightPicture();
        QVERIFY(writeFile(path, jpegWithOrientation(storedForm(upright, orientation), orientation, bigEndian)));

        QCOMPARE(int(TolvanUtils::determineOrientationForImageAtPath(path)), orientation);
        // The path is accepted as a file URL too.
        QCOMPARE(int(TolvanUtils::determineOrientationForImageAtPath("file://" + path)), orientation);

        // Qt's own reading of the tag agrees with the picture we meant.
        QImageReader reader(path);
        // Off by default in QImageReader. This checks the fixture itself with a second reader, so
        // a mistake in storedForm() or exifSegment() is not mistaken for one in TolvanUtils.
        reader.setAutoTransform(true);
        QVERIFY(sameQuadrants(reader.read(), upright));

        // The caller passes the orientation in; the file and the in-memory variant must give the
        // same upright picture.
        const QImage fromFile = TolvanUtils::normalizedOrientationImageFromFile(path, ushort(orientation));
        QVERIFY(sameQuadrants(fromFile, upright));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(sameQuadrants(TolvanUtils::normalizedOrientationImageFromImageData(file.readAll(), ushort(orientation)),
                              upright));
    }

    void orientationWithoutExif_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("orientation");
        // A readable JPEG without the tag counts as upright, 1, while 0 stands for no answer: not
        // a JPEG, empty or missing.
        QTest::newRow("jpeg without exif") << jpegWithOrientation(uprightPicture(), 0) << 1;
        QTest::newRow("not a picture") << QByteArray("hello") << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
    }
    void orientationWithoutExif()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, orientation);
        QTemporaryDir dir;
        const QString path = dir.path() + "/picture.jpg";
        QVERIFY(writeFile(path, contents));
        QCOMPARE(int(TolvanUtils::determineOrientationForImageAtPath(path)), orientation);
        QCOMPARE(int(TolvanUtils::determineOrientationForImageAtPath(dir.path() + "/missing.jpg")), 0);
    }

    void invalidOrientationChangesNothing()
    {
        const QImage upright = uprightPicture();
        // Values outside 1 to 8 hand the picture back pixel for pixel; 9 is also reported.
        QTest::ignoreMessage(QtDebugMsg, "* easyexif reported an unhandled orientation value of: 9");
        QCOMPARE(TolvanUtils::applyOrientation(upright, 9), upright);
        QCOMPARE(TolvanUtils::applyOrientation(upright, 0), upright);
    }

    void normalizeImageWritesAnUprightThumbnail()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/photo.jpg";
        // Red over blue splits at half height, and the centred square of 300x200 keeps the full
        // height, so the split lands at row 64 of the 128 thumbnail.
        QImage upright(300, 200, QImage::Format_RGB32);
        upright.fill(Qt::blue);
        for (int y = 0; y < 100; ++y) // top half red
            for (int x = 0; x < 300; ++x)
                upright.setPixel(x, y, qRgb(255, 0, 0));
        QVERIFY(writeFile(path, jpegWithOrientation(storedForm(upright, 6), 6)));

        QVERIFY(TolvanUtils::normalizeImage("file://" + path));
        QImageReader reader(path);
        // The stored pixels themselves have to be upright; applying a leftover tag here would hide
        // a missing turn.
        reader.setAutoTransform(false);
        const QImage result = reader.read();
        QCOMPARE(result.size(), QSize(128, 128));
        // Without the turn the colours would lie side by side and both samples in column 64 would
        // match each other.
        QVERIFY(near(result.pixel(64, 16), qRgb(255, 0, 0)));
        QVERIFY(near(result.pixel(64, 112), qRgb(0, 0, 255)));
        // The old tag of 6 must not survive, or viewers would turn the upright picture once more.
        QCOMPARE(int(TolvanUtils::determineOrientationForImageAtPath(path)), 1);
    }

    void normalizeImageLeavesUnreadableFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/broken.png";
        QVERIFY(writeFile(path, "not a picture"));
        // A file that cannot be decoded gives false and keeps its bytes, which the comparison
        // below confirms.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("normalizeImage\\(\\): Could not decode"));
        QVERIFY(!TolvanUtils::normalizeImage(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a picture"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("normalizeImage\\(\\): Failed to open file at"));
        QVERIFY(!TolvanUtils::normalizeImage(dir.path() + "/missing.png"));
    }

    void copyImageToTempLocation()
    {
        // Set up before any path is asked for, since the copies are expected in
        // TempFolder::path().
        TestHome home;
        QVERIFY(home.isValid());
        const QString source = home.path() + "/picked.icon.png";
        // Not real picture data: the copy has to work on bytes without decoding them.
        QVERIFY(writeFile(source, "png bytes"));

        // The same source is copied twice, once as URL and once as plain path, and each copy gets
        // a name of its own.
        const QString first = TolvanUtils::copyImageToTempLocation("file://" + source);
        const QString second = TolvanUtils::copyImageToTempLocation(source);
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QCOMPARE(QFileInfo(first).absolutePath(), TempFolder::path());
        QVERIFY(first.endsWith(".icon.png"));
        // The suffix counts from the first dot of the name, so 15 random characters plus the 9 of
        // ".icon.png" make 24.
        QCOMPARE(QFileInfo(first).fileName().size(), 15 + int(strlen(".icon.png")));
        QFile copy(second);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("png bytes"));

        // The error number may vary, so the pattern accepts any digits; the failure itself is
        // reported by an empty path.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\*\\* image copy failed, error code = \\d+"));
        QCOMPARE(TolvanUtils::copyImageToTempLocation(home.path() + "/missing.png"), QString());
    }
};

// Creates a QCoreApplication without a GUI, which is enough because QImage and its readers need no
// window system.
QTEST_GUILESS_MAIN(TestTolvanUtils)
#include "tst_tolvanutils.moc"
