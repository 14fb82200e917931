#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QWindow;

// Stateless helpers shared by QML (_tolvanUtils) and the program: picture
// orientation and thumbnails, names, folder copies, platform answers, recorder
// texts and sizes, readable text colours. The static functions may be called
// from any thread; the platform answers are constants.
class TolvanUtils : public QObject
{
    Q_OBJECT

public:
    static TolvanUtils* singleton();
    explicit TolvanUtils(QObject* parent = nullptr);

    // --- Pictures. Orientation values are those of the EXIF orientation tag.

    // 1..8 from the picture's EXIF data (1 for a readable picture without
    // one); 0 when the file cannot be read as a picture.
    Q_INVOKABLE static ushort determineOrientationForImageAtPath(QString path);
    // Decodes the bytes without applying any stored orientation, then turns
    // and mirrors the picture upright for the given orientation.
    static QImage normalizedOrientationImageFromImageData(const QByteArray& data, ushort orientation);
    Q_INVOKABLE static QImage normalizedOrientationImageFromFile(QString path, ushort orientation);
    // The upright form of an image stored with the given orientation.
    static QImage applyOrientation(const QImage& image, ushort orientation);
    // The centred square, scaled smoothly to size x size.
    Q_INVOKABLE static QImage resizedImage(const QImage& image, int size);
    Q_INVOKABLE static QImage imageOfSize128(QString imagePath);
    Q_INVOKABLE static QImage imageOfSize128(const QImage& image);
    // Rewrites the picture file as an upright 128 x 128 picture in the format
    // its suffix names. False (the file left as it was) when it cannot be
    // read or written.
    [[nodiscard]] Q_INVOKABLE static bool normalizeImage(QString path);
    // Copies a picture into the private temporary folder under a new random
    // name that no file there has yet; the new path, or "" when the copy
    // failed.
    Q_INVOKABLE static QString copyImageToTempLocation(QString origImagePath);

    // --- Names and folders.

    // The local file path of a "file://" URL; any other text as it is.
    static QString localPath(const QString& path);

    // A name as a mixer's label slot keeps it (63 bytes of UTF-8, no
    // character split), so a name field holds what the mixer will.
    Q_INVOKABLE static QString labelText(const QString& text);
    // length characters of [A-Za-z0-9] from the system's random source.
    Q_INVOKABLE static QString randomString(int length);
    // Creates the folder to (false when it exists or cannot be made) and
    // copies the tree of from into it, without hidden entries and without
    // symbolic links (never followed, never copied); stops with false at the
    // first failure and leaves what was copied.
    // folderRefused, when given, is set when the destination's folder refused
    // a file or folder (full, read-only), from the failed write's own error.
    [[nodiscard]] static bool copyDir(QString from, QString to, bool* folderRefused = nullptr);
    static bool nameIsTaken(const QString& name, const QList<QVariant>& list);
    // name, or the first free name_1, name_2, ...
    static QString nextAvailableNameForName(const QString& name, const QList<QVariant>& list);

    // --- Platform answers (desktop Linux).

    Q_INVOKABLE static bool isRunningOnMacOS() { return false; }
    Q_INVOKABLE static bool isRunningOnDesktopOS() { return true; }
    Q_INVOKABLE static bool isRunningOnIOS() { return false; }
    Q_INVOKABLE static bool isRunningOnAndroid() { return false; }
    Q_INVOKABLE static bool isRunningOnWindows() { return false; }
    Q_INVOKABLE static bool isRunningOnLinuxDesktop() { return true; }
    Q_INVOKABLE static bool isRunningOnMobile() { return false; }
    Q_INVOKABLE static bool isRunningOnPhone() { return false; }
    Q_INVOKABLE static bool isRunningOnIPhone() { return false; }
    Q_INVOKABLE static bool isRunningOnIPhoneX() { return false; }
    Q_INVOKABLE static bool isRunningOnIPad() { return false; }
    Q_INVOKABLE static int statusBarHeight() { return 0; }
    Q_INVOKABLE static bool launchQuenby() { return false; }
    // The kind of host named in texts shown to the user ("computer").
    Q_INVOKABLE static QString appHostDeviceName();
    // Always false; records the window's size for the two orientation queries.
    Q_INVOKABLE bool isRunningOnIosDeviceWithHomeIndicator(QWindow* window);
    Q_INVOKABLE bool isPortraitOrientation() const { return m_windowHeight > m_windowWidth; }
    Q_INVOKABLE bool isLandscapeOrientation() const { return m_windowWidth > m_windowHeight; }
    Q_INVOKABLE static void dumpPlatformInfo();
    // Opens a document shipped inside an application bundle; such a bundle
    // does not exist on this platform, so this warns and returns false.
    Q_INVOKABLE static bool showPDF(QString filename);

    // --- Recorder and player texts and sizes.

    Q_INVOKABLE static QString timeAsString(qulonglong seconds);
    Q_INVOKABLE static QString bytesAsString(qulonglong bytes);
    // The divisions below give 0 rather than dividing by zero when channels,
    // rate or bits make the divisor 0.
    static quint64 sampleFramesFromSpace(quint64 bytes, int channels, int bits);
    static quint64 bytesFromSampleFrames(quint64 frames, int channels, int bits);
    static quint64 secondsFromBytes(quint64 bytes, int rate, int channels, int bits);
    // Little-endian words of the recorder's transport blocks.
    static quint32 transportLong(const uchar* bytes);
    static quint64 transportLongLong(const uchar* bytes);

    // --- Colours.

    Q_INVOKABLE static int luminance(QColor color);
    Q_INVOKABLE static QColor optimumTextColor(QColor backgroundColor);

private:
    int m_windowWidth = 0;
    int m_windowHeight = 0;
};
