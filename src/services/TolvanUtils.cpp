#include "TolvanUtils.h"
#include "DiskRoom.h"
#include "LogCategories.h"

#include "DeviceNames.h"
#include "LabelText.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <QTransform>
#include <QUrl>
#include <QWindow>
#include <QtDebug>
#include <QtEndian>

#include <cerrno>

namespace {


// Decodes without Qt's own orientation handling, so the orientation is
// applied exactly once, by applyOrientation.
QImage decodeRaw(QIODevice* device)
{
    QImageReader reader(device);
    reader.setAutoTransform(false);
    return reader.read();
}

// Reads the whole file into memory first, so the file is closed before decoding starts. The buffer
// carries no file name, so the reader has to recognise the format from the bytes. An unopenable
// file gives a null image.
QImage decodeRawFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QByteArray data = file.readAll();
    file.close();
    // The buffer only points at data, which must therefore outlive it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decodeRaw(&buffer);
}

// Positive degrees turn clockwise. Only quarter turns are asked for, and these move whole pixels,
// so the fast mode loses nothing; a 40 x 30 picture becomes 30 x 40.
QImage rotated(const QImage& image, int degrees)
{
    return image.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

} // namespace

QString TolvanUtils::localPath(const QString& path)
{
    if (path.startsWith(QLatin1String("file://")))
        return QUrl(path).toLocalFile();
    return path;
}

// The first call creates the object and later calls return the same one, even when threads race
// for it. A first call from a worker thread moves the object to the application's thread; this has
// to happen here, because only the thread an object lives on may move it away. Without an
// application object it stays on the calling thread.
TolvanUtils* TolvanUtils::singleton()
{
    static TolvanUtils* const instance = [] {
        auto* utils = new TolvanUtils;
        if (QCoreApplication* app = QCoreApplication::instance())
            utils->moveToThread(app->thread());
        return utils;
    }();
    return instance;
}

TolvanUtils::TolvanUtils(QObject* parent)
    : QObject(parent)
{
}

// --- Pictures ---------------------------------------------------------------

ushort TolvanUtils::determineOrientationForImageAtPath(QString path)
{
    QImageReader reader(localPath(path));
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return 0;
    // Translates Qt's names into the numbers applyOrientation expects, so the two switches must be
    // changed together. A value outside the enumeration falls through to 0, which applyOrientation
    // treats like 1.
    switch (reader.transformation()) {
    case QImageIOHandler::TransformationNone: return 1;
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    }
    return 0;
}

QImage TolvanUtils::applyOrientation(const QImage& image, ushort orientation)
{
    switch (orientation) {
    case 0:
    case 1: return image;
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    // The order of mirroring and turning matters. For 5, the flip takes the top left corner to the
    // bottom left and the clockwise turn brings it back to the top left; for 7, the mirror takes
    // it to the top right and the turn to the bottom right.
    case 5: return rotated(image.mirrored(false, true), 90);
    case 6: return rotated(image, 90);
    case 7: return rotated(image.mirrored(true, false), 90);
    case 8: return rotated(image, -90);
    // An unknown value is logged and the picture is returned unturned, so the caller still has
    // something to show.
    default:
        qCDebug(lcApp, "* easyexif reported an unhandled orientation value of: %d", int(orientation));
        return image;
    }
}

QImage TolvanUtils::normalizedOrientationImageFromImageData(const QByteArray& data, ushort orientation)
{
    // QBuffer wants a pointer to a modifiable array, which the const parameter cannot give.
    // QByteArray shares its bytes between copies, so this is cheap.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return applyOrientation(decodeRaw(&buffer), orientation);
}

QImage TolvanUtils::normalizedOrientationImageFromFile(QString path, ushort orientation)
{
    return applyOrientation(decodeRawFile(localPath(path)), orientation);
}

// Crops the longer side equally at both ends, then scales the square up or down. A 400 x 300
// picture keeps the 300 x 300 area starting at x = 50; with an odd surplus, the extra pixel is
// lost at the right or bottom. A null image or a size below 1 gives a null image.
QImage TolvanUtils::resizedImage(const QImage& image, int size)
{
    if (image.isNull() || size <= 0)
        return QImage();
    const int w = image.width();
    const int h = image.height();
    QRect square(0, 0, w, h);
    if (w < h)
        square = QRect(0, (h - w) / 2, w, w);
    else if (h < w)
        square = QRect((w - h) / 2, 0, h, h);
    // The cropped area is already square, so ignoring the aspect ratio distorts nothing.
    return image.copy(square).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The stored orientation is not applied here; the thumbnail lies as the pixels do in the file.
QImage TolvanUtils::imageOfSize128(QString imagePath)
{
    return resizedImage(decodeRawFile(localPath(imagePath)), 128);
}

QImage TolvanUtils::imageOfSize128(const QImage& image)
{
    return resizedImage(image, 128);
}

bool TolvanUtils::normalizeImage(QString path)
{
    path = localPath(path);
    // Read the orientation first: the rewritten file carries no EXIF data.
    const ushort orientation = determineOrientationForImageAtPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp) << "normalizeImage(): Failed to open file at" << path << file.errorString();
        return false;
    }
    // The original is read completely and closed before the same path is written.
    QByteArray data = file.readAll();
    file.close();

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Shrinking comes first so that only 128 x 128 pixels have to be turned; the crop is centred
    // and square, so a later turn does not change its shape.
    const QImage picture = applyOrientation(resizedImage(decodeRaw(&buffer), 128), orientation);
    if (picture.isNull()) {
        qCWarning(lcApp) << "normalizeImage(): Could not decode the picture at" << path;
        return false;
    }

    // QSaveFile collects the output apart from the original and replaces it only on commit, so a
    // failed encode leaves the old picture in place.
    QSaveFile out(path);
    // The format comes from the text after the last dot, in lower case: "Photo.JPG" is written as
    // "jpg", whatever format the bytes had before.
    QImageWriter writer(&out, QFileInfo(path).suffix().toLower().toLatin1());
    // The order counts: the commit is reached only after the file was opened and the picture fully
    // encoded.
    if (!out.open(QIODevice::WriteOnly) || !writer.write(picture) || !DiskRoom::commit(out)) {
        qCWarning(lcApp) << "normalizeImage(): Failed to write file at" << path << writer.errorString()
                   << out.errorString();
        out.cancelWriting();
        return false;
    }
    return true;
}

QString TolvanUtils::copyImageToTempLocation(QString origImagePath)
{
    const QString source = localPath(origImagePath);
    const QString folder = TempFolder::path();
    if (folder.isEmpty())
        return QString();
    // The complete suffix is everything after the first dot, so "a.b.png" gives a copy ending in
    // ".b.png".
    const QString suffix = QFileInfo(source).completeSuffix();
    // Only a name already taken leads to another attempt; a failed copy ends the search at once,
    // since a new name would not cure it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = folder + QLatin1Char('/') + randomString(15) + QLatin1Char('.') + suffix;
        if (QFileInfo::exists(target))
            continue;
        QFile file(source);
        // QFile::copy does not overwrite, so a file that appears under this name after the check
        // above makes the copy fail instead of being lost.
        if (file.copy(target))
            return target;
        qCWarning(lcApp, "** image copy failed, error code = %d", int(file.error()));
        return QString();
    }
    qCWarning(lcApp, "** image copy failed, no free name in %s", qPrintable(folder));
    return QString();
}

// --- Names and folders -------------------------------------------------------

QString TolvanUtils::labelText(const QString& text)
{
    return LabelText::cut(text);
}

QString TolvanUtils::randomString(int length)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString result;
    if (length <= 0)
        return result;
    result.reserve(length);
    QRandomGenerator* generator = QRandomGenerator::global();
    // bounded() excludes its limit, so with 62 characters the index runs from 0 to 61.
    for (int i = 0; i < length; ++i)
        result.append(alphabet.at(int(generator->bounded(quint32(alphabet.size())))));
    return result;
}

// Calls itself for each subfolder, creating the target folder before its contents. The flag is
// only ever set, never cleared, so the caller must start it at false.
bool TolvanUtils::copyDir(QString from, QString to, bool* folderRefused)
{
    // Cleaning drops a trailing slash; "/a/b/" would otherwise have an empty file name and nothing
    // to create.
    const QFileInfo target(QDir::cleanPath(to));
    // Cleared so that a failure which sets no error is not judged by a stale one. For the same
    // reason nothing may come between mkdir and the reading of errno.
    errno = 0;
    // mkdir creates just this one level, so the parent folder must already exist.
    if (!QDir(target.absolutePath()).mkdir(target.fileName())) {
        if (folderRefused && DiskRoom::refuses(errno))
            *folderRefused = true;
        return false;
    }
    const QDir source(from);
    const QFileInfoList entries = source.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString sourcePath = from + QLatin1Char('/') + entry.fileName();
        const QString targetPath = to + QLatin1Char('/') + entry.fileName();
        // A link is never followed: a loop would recurse without end, and a
        // link out of the folder would copy what it was never meant to hold.
        if (entry.isSymLink()) {
            qCDebug(lcApp, "* Symbolic link not copied by copyDir: path = \"%s\"", qPrintable(sourcePath));
            continue;
        }
        if (entry.isDir()) {
            // The same flag pointer goes down the tree, so a refusal deep inside reaches the
            // outermost caller.
            if (!copyDir(sourcePath, targetPath, folderRefused))
                return false;
        } else if (entry.isFile()) {
            if (!DiskRoom::copyFile(sourcePath, targetPath, folderRefused))
                return false;
        } else {
            qCDebug(lcApp, "* Unhandled item in copyDir: path = \"%s\"", qPrintable(sourcePath));
        }
    }
    return true;
}

// Entries are maps compared by their "name" value, with case respected. An entry without that key
// reads as an empty text and so matches only an empty name.
bool TolvanUtils::nameIsTaken(const QString& name, const QList<QVariant>& list)
{
    for (const QVariant& entry : list) {
        if (entry.toMap().value(QStringLiteral("name")).toString() == name)
            return true;
    }
    return false;
}

QString TolvanUtils::nextAvailableNameForName(const QString& name, const QList<QVariant>& list)
{
    if (!nameIsTaken(name, list))
        return name;
    // With "Mix" and "Mix_1" taken, the result is "Mix_2". The loop needs no upper bound because a
    // finite list cannot hold every number. The number is added to the full name, so a taken
    // "Mix_1" leads to "Mix_1_1".
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1_%2").arg(name).arg(i);
        if (!nameIsTaken(candidate, list))
            return candidate;
    }
}

// --- Platform ------------------------------------------------------------------

QString TolvanUtils::appHostDeviceName()
{
    // The leading colons are needed: without them the name would find this method itself and
    // recurse.
    return ::appHostDeviceName();
}

// Must be called with a window before the orientation queries mean anything: until then both sizes
// are 0 and both queries answer false, as they do for a square window. A null window keeps the
// last size.
bool TolvanUtils::isRunningOnIosDeviceWithHomeIndicator(QWindow* window)
{
    if (window) {
        m_windowWidth = window->width();
        m_windowHeight = window->height();
    }
    return false;
}

void TolvanUtils::dumpPlatformInfo()
{
    qCDebug(lcApp, "### current platform info:");
    qCDebug(lcApp, "      buildAbi = %s", qPrintable(QSysInfo::buildAbi()));
    qCDebug(lcApp, "      buildCpuArchitecture = %s", qPrintable(QSysInfo::buildCpuArchitecture()));
    qCDebug(lcApp, "      currentCpuArchitecture = %s", qPrintable(QSysInfo::currentCpuArchitecture()));
    qCDebug(lcApp, "      kernelType = %s", qPrintable(QSysInfo::kernelType()));
    qCDebug(lcApp, "      kernelVersion = %s", qPrintable(QSysInfo::kernelVersion()));
    qCDebug(lcApp, "      machineHostName = %s", qPrintable(QSysInfo::machineHostName()));
    qCDebug(lcApp, "      prettyProductName = %s", qPrintable(QSysInfo::prettyProductName()));
    qCDebug(lcApp, "      productType = %s", qPrintable(QSysInfo::productType()));
    qCDebug(lcApp, "      productVersion = %s", qPrintable(QSysInfo::productVersion()));
}

bool TolvanUtils::showPDF(QString filename)
{
    const QString executable = QCoreApplication::applicationFilePath();
    // Inside a bundle, ".../Contents/MacOS/app" is cut to ".../Contents/", to which "Resources/"
    // and the file name are added. Searching from the end keeps an earlier folder of the same name
    // from being taken.
    const int at = executable.lastIndexOf(QLatin1String("MacOS"));
    if (at < 0) {
        qCWarning(lcApp, "** Could not find application assets--application is installed in a non-standard folder.");
        return false;
    }
    const QString url = QStringLiteral("file://") + executable.left(at) + QStringLiteral("Resources/") + filename;
    return QDesktopServices::openUrl(QUrl(url));
}

// --- Recorder texts and sizes ----------------------------------------------------

QString TolvanUtils::timeAsString(qulonglong seconds)
{
    const QChar zero(QLatin1Char('0'));
    // The text grows from right to left. Minutes and seconds are shown even when 0, hours from
    // 3600 seconds and days from 86400: 75 gives "01:15", 3600 gives "01:00:00" and 90061 gives
    // "1:01:01:01".
    QString text = QStringLiteral("%1").arg(seconds % 60, 2, 10, zero);
    text.prepend(QStringLiteral("%1:").arg((seconds / 60) % 60, 2, 10, zero));
    if (seconds >= 3600)
        text.prepend(QStringLiteral("%1:").arg((seconds / 3600) % 24, 2, 10, zero));
    if (seconds >= 86400)
        text.prepend(QStringLiteral("%1:").arg(seconds / 86400));
    return text;
}

QString TolvanUtils::bytesAsString(qulonglong bytes)
{
    const float x = float(bytes);
    // Units are decimal and each needs more than one whole unit: 1000 stays "1000 B", 1500 becomes
    // "1.5 KB" and exactly 1000000 is "1000.0 KB".
    if (x / 1e12 > 1)
        return QString::number(x / 1e12, 'f', 1) + QStringLiteral(" TB");
    if (x / 1e9 > 1)
        return QString::number(x / 1e9, 'f', 1) + QStringLiteral(" GB");
    if (x / 1e6 > 1)
        return QString::number(x / 1e6, 'f', 1) + QStringLiteral(" MB");
    if (x / 1000 > 1)
        return QString::number(x / 1000, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" B");
}

quint64 TolvanUtils::sampleFramesFromSpace(quint64 bytes, int channels, int bits)
{
    // Whole bytes per sample, so 24 bits count as 3. With 2 channels a frame takes 6 bytes, and
    // 1000 bytes hold 166 frames; the rest is dropped. A negative divisor also gives 0.
    const qint64 divisor = qint64(channels) * (bits / 8);
    return divisor > 0 ? bytes / quint64(divisor) : 0;
}

quint64 TolvanUtils::bytesFromSampleFrames(quint64 frames, int channels, int bits)
{
    // Checked before the casts, since a negative count would become a huge unsigned number.
    if (channels <= 0 || bits < 8)
        return 0;
    return frames * quint64(channels) * quint64(bits / 8);
}

quint64 TolvanUtils::secondsFromBytes(quint64 bytes, int rate, int channels, int bits)
{
    // Widening the first factor makes the whole product 64 bits wide. At 48000 Hz, 2 channels and
    // 24 bits a second takes 288000 bytes, so 1000000 bytes give 3 full seconds.
    const qint64 divisor = qint64(rate) * channels * (bits / 8);
    return divisor > 0 ? bytes / quint64(divisor) : 0;
}

// The caller must provide 4 readable bytes, which need no alignment; 01 02 00 00 reads as 513.
quint32 TolvanUtils::transportLong(const uchar* bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

// As above, but 8 bytes must be readable.
quint64 TolvanUtils::transportLongLong(const uchar* bytes)
{
    return qFromLittleEndian<quint64>(bytes);
}

// --- Colours -------------------------------------------------------------------------

int TolvanUtils::luminance(QColor color)
{
    // The weights add up to 16, so the shift by 4 brings the sum back to 0..255: white gives 255,
    // pure green 143.
    return (5 * color.red() + 9 * color.green() + 2 * color.blue()) >> 4;
}

QColor TolvanUtils::optimumTextColor(QColor backgroundColor)
{
    // The background averaged with mid grey, then pushed away from the
    // background's brightness.
    const QColor middle((backgroundColor.red() + 128) / 2, (backgroundColor.green() + 128) / 2,
                        (backgroundColor.blue() + 128) / 2);
    const int sum = 5 * backgroundColor.red() + 9 * backgroundColor.green() + 2 * backgroundColor.blue();
    // Half the distance from 128, positive for dark backgrounds: black gives 64, white gives -64.
    const int difference = (128 - (sum >> 4)) >> 1;
    // The sum is still 16 times the brightness, so 2064 stands for 129. Darker backgrounds get a
    // lighter text at 225 to 289 percent, the others a darker one at 286 to 349. Both ranges stay
    // above 100, below which lighter() and darker() would swap their effect.
    if (sum < 2064)
        return middle.lighter(225 + difference);
    return middle.darker(350 + difference);
}
