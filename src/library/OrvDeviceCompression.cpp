#include "OrvDeviceCompression.h"
#include "LogCategories.h"

#include "Show.h"
#include "ShowUserImage.h"
#include "Snapshot.h"
#include "TempFolder.h"
#include "UserImageList.h"
#include "Zipper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

QString tempDirectoryPath()
{
    const QString base = TempFolder::path();
    if (base.isEmpty())
        return {};
    const QString path = base + QStringLiteral("/OrvDevice_tmp");
    QDir().mkpath(path);
    return path;
}

QString getNewZipFileLocation(const QString& fileName)
{
    const QString folder = tempDirectoryPath();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + fileName;
    QFile::remove(path);
    qCInfo(lcLibrary, "Zip file location: %s", qUtf8Printable(path));
    return path;
}

QString createAndClearDirectoryWithName(const QString& name)
{
    const QString folder = tempDirectoryPath();
    const QString clean = Zipper::safeEntryPath(name);
    if (folder.isEmpty() || clean.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + clean;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString OrvDeviceCompression::zipSingleShow(Show* show, bool includeMeta)
{
    if (!show)
        return {};
    const QString path = getNewZipFileLocation(QStringLiteral("Show.zip"));
    if (path.isEmpty()) {
        qCWarning(lcLibrary, "OrvDeviceCompression::zipSingleShow caught exception: no work folder");
        return {};
    }
    Zipper zipper(path);
    const auto addIfExists = [&](const QString& name) {
        const QString file = show->permanentPathForFileName(name);
        if (QFileInfo::exists(file))
            zipper.add(file);
    };
    zipper.add(show->permanentPathForFileName(QStringLiteral("Show.dat")));
    if (includeMeta)
        zipper.add(show->permanentPathForFileName(QStringLiteral("Show.meta")));
    addIfExists(QStringLiteral("Show.png"));
    addIfExists(QStringLiteral("Notes.txt"));
    for (int i = 1; i < show->snapshotCount(); ++i) {
        if (Snapshot* snapshot = show->snapshotAtIndex(i))
            zipper.add(snapshot->getPath());
    }
    if (UserImageList* images = show->getUserImages()) {
        for (int slot = 0; slot < images->maxNumberOfImages(); ++slot) {
            ShowUserImage* image = images->userImageAtIndex(slot);
            if (image && image->getState() == ShowUserImage::Used && !image->getPath().isEmpty())
                zipper.add(image->getPath());
        }
    }
    if (!zipper.close()) {
        // A show that cannot be packed whole is not offered to a mixer.
        qCWarning(lcLibrary, "OrvDeviceCompression::zipSingleShow caught exception: %s", qUtf8Printable(zipper.errorString()));
        return {};
    }
    return path;
}

QString OrvDeviceCompression::unzipSingleShow(const QString& zipPath, const QString& destinationPath)
{
    QStringList names;
    QString error;
    // A show travels as a flat archive: an entry in a folder is no show file.
    if (!Zipper::checkEntries(zipPath, &names, &error)) {
        qCWarning(lcLibrary, "Unzipping Show: *** Minizip exception caught: %s", qUtf8Printable(error));
        return {};
    }
    for (const QString& name : qAsConst(names)) {
        if (name.contains(QLatin1Char('/'))) {
            qCWarning(lcLibrary, "Unzipping Show: *** Minizip exception caught: the entry \"%s\" is in a folder",
                     qUtf8Printable(name));
            return {};
        }
    }
    if (!Zipper::extract(zipPath, destinationPath, &error)) {
        qCWarning(lcLibrary, "Unzipping Show: *** Minizip exception caught: %s", qUtf8Printable(error));
        return {};
    }
    return destinationPath;
}

// Placeholders until the export and import archives are written.
QDir showsDirectory() { return QDir(tempDirectoryPath() + QStringLiteral("/shows")); }
QDir presetsDirectory() { return QDir(tempDirectoryPath() + QStringLiteral("/presets")); }
QDir createAndClearShowsDirectory() { return QDir(createAndClearDirectoryWithName(QStringLiteral("shows"))); }
QDir createAndClearPresetsDirectory() { return QDir(createAndClearDirectoryWithName(QStringLiteral("presets"))); }
bool addShowAtIndexToShowDirectory(int) { return false; }
bool addPresetAtTypeAndIndexToShowDirectory(Preset::PresetType, int) { return false; }
bool writeMetaFileWithDescriptionAndAddToZipper(const QString&, Zipper&) { return false; }
QString OrvDeviceCompression::zipShowsAtIndexes(const QList<int>&, const QString&, const QString&) { return {}; }
QString OrvDeviceCompression::zipUserPresetsAtIndexes(Preset::PresetType, const QList<int>&, const QString&,
                                                      const QString&) { return {}; }
QString OrvDeviceCompression::zipSystemWithIndexes(const QList<int>&, const QList<QList<int>>&, const QString&,
                                                   const QString&) { return {}; }
QString OrvDeviceCompression::unzipImportFile(QString&) { return {}; }
