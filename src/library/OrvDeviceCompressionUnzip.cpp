// The work folder and the unpacking of archives. Only Qt Core, the private
// temporary folder and the zip layer, so the fuzz build can take this file
// alone.

#include "OrvDeviceCompression.h"
#include "DiskRoom.h"

#include "QuotedName.h"
#include "LogCategories.h"

#include "ArchiveEntries.h"
#include "FolderRemover.h"
#include "TempFolder.h"
#include "Zipper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtDebug>

namespace {

const QString workFolderName = QStringLiteral("OrvDevice_tmp");
// Where an archive is unpacked before it takes the work folder's place.
const QString importPrefix = QStringLiteral(".import-");

} // namespace

QString tempDirectoryPath()
{
    const QString base = TempFolder::path();
    if (base.isEmpty())
        return {};
    const QString path = base + QLatin1Char('/') + workFolderName;
    QDir().mkpath(path);
    return path;
}

QString getNewZipFileLocation(const QString& fileName)
{
    // The name comes from the user for an export: it must not reach (and
    // remove) a file outside the work folder.
    if (!TempFolder::isPlainFileName(fileName)) {
        qCWarning(lcLibrary, "Zip file name refused: \"%s\" is not a plain file name", qUtf8Printable(fileName));
        return {};
    }
    const QString folder = tempDirectoryPath();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + fileName;
    QFile::remove(path);
    qCInfo(lcLibrary, "Zip file location: %s", qUtf8Printable(path));
    return path;
}

QString createAndClearDirectoryWithName(const QString& name, bool* folderRefused)
{
    const QString folder = tempDirectoryPath();
    const QString clean = Zipper::safeEntryPath(name);
    if (folder.isEmpty() || clean.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + clean;
    // What an earlier import left there may be large: it is moved aside and
    // removed in the background.
    FolderRemover::removeAside(path, QFileInfo(folder).absolutePath() + QLatin1Char('/') + importPrefix
                                         + QStringLiteral("XXXXXX"));
    if (!DiskRoom::makePath(path, folderRefused))
        qCWarning(lcLibrary, "the work folder %s cannot be made", qUtf8Printable(path));
    return path;
}

QDir showsDirectory()
{
    return QDir(tempDirectoryPath() + QStringLiteral("/shows"));
}

QDir presetsDirectory()
{
    return QDir(tempDirectoryPath() + QStringLiteral("/presets"));
}

QDir createAndClearShowsDirectory(bool* folderRefused)
{
    return QDir(createAndClearDirectoryWithName(QStringLiteral("shows"), folderRefused));
}

QDir createAndClearPresetsDirectory(bool* folderRefused)
{
    return QDir(createAndClearDirectoryWithName(QStringLiteral("presets"), folderRefused));
}

QString OrvDeviceCompression::unzipSingleShow(const QString& zipPath, const QString& destinationPath, bool* notWritten)
{
    if (notWritten)
        *notWritten = false;
    QStringList names;
    QString error;
    // A show travels as a flat archive: an entry in a folder is no show file.
    if (!Zipper::checkEntries(zipPath, &names, &error, ArchiveEntries::transferLimits())) {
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
    if (!Zipper::extract(zipPath, destinationPath, &error, ArchiveEntries::transferLimits(), {}, notWritten)) {
        qCWarning(lcLibrary, "Unzipping Show: *** Minizip exception caught: %s", qUtf8Printable(error));
        return {};
    }
    return destinationPath;
}

QString OrvDeviceCompression::unzipImportFile(const QString& path, const Zipper::Progress& progress, QString* refusal,
                                              QString* unwritableFolder)
{
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcLibrary, "Import refused: no file at %s", qUtf8Printable(quotedName(path)));
        return {};
    }
    const QString work = tempDirectoryPath();
    if (work.isEmpty()) {
        qCWarning(lcLibrary, "Import refused: no work folder");
        return {};
    }

    // Folders of earlier unpackings that were not removed (the program
    // ended first) go now.
    const QDir temp(QFileInfo(work).absolutePath());
    for (const QString& name : temp.entryList({ importPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden))
        FolderRemover::removeLater(temp.filePath(name));

    // Unpack beside the work folder and swap it in only when every entry
    // passed its checks and was written whole: a refused archive leaves the
    // work folder as it was.
    QTemporaryDir incoming(temp.filePath(importPrefix + QStringLiteral("XXXXXX")));
    if (!incoming.isValid()) {
        qCWarning(lcLibrary, "Import refused: no folder to unpack into");
        if (unwritableFolder)
            *unwritableFolder = temp.path();
        return {};
    }
    const QString unpacked = incoming.filePath(QStringLiteral("unpacked"));
    QString error;
    bool notWritten = false;
    if (!Zipper::extract(path, unpacked, &error, ArchiveEntries::importLimits(), progress, &notWritten)) {
        qCWarning(lcLibrary, "*** Minizip exception caught: %s", qUtf8Printable(error));
        // The computer's folder, not the archive, failed: no refusal.
        if (notWritten) {
            if (unwritableFolder)
                *unwritableFolder = temp.path();
            return {};
        }
        // A zip archive whose entries failed their checks; a file that is
        // no zip archive at all is only a failure.
        if (refusal && Zipper::opens(path))
            *refusal = error;
        return {};
    }
    const QString previous = incoming.filePath(QStringLiteral("previous"));
    if (QFileInfo::exists(work) && !QDir().rename(work, previous)) {
        qCWarning(lcLibrary, "*** Minizip exception caught: the work folder \"%s\" cannot be replaced",
                  qUtf8Printable(work));
        return {};
    }
    if (!QDir().rename(unpacked, work)) {
        QDir().rename(previous, work);
        qCWarning(lcLibrary, "*** Minizip exception caught: the unpacked archive cannot be moved to \"%s\"",
                  qUtf8Printable(work));
        return {};
    }
    // The earlier work folder may be large: it goes with incoming, in the
    // background.
    incoming.setAutoRemove(false);
    FolderRemover::removeLater(incoming.path());
    return work;
}
