/*
 * Packs shows and user presets into zip archives in the work folder, by two routes.
 * zipSingleShow() lists one show's files and zips them straight from where they lie. The three
 * export methods hand writeExportArchive() a callback that copies the chosen folders into the work
 * folder's "shows" and "presets"; it then writes the description files, zips it all and clears the
 * copies. These staging names are fixed, so two exports must not overlap: the second would empty
 * the folders the first is still packing. A refused write is reported upwards through the
 * folderRefused flags.
 */
#include "OrvDeviceCompression.h"
#include "DiskRoom.h"
#include "LogCategories.h"

#include "BinaryJson.h"
#include "PresetDatabase.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowUserImage.h"
#include "Snapshot.h"
#include "TolvanUtils.h"
#include "UserImageList.h"
#include "Zipper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopeGuard>
#include <QtDebug>

#include <cerrno>

QStringList OrvDeviceCompression::transferArchiveFiles(Show* show, bool includeMeta)
{
    if (!show)
        return {};
    QStringList files;
    // For the optional files: one that is missing is left out of the list, whereas "Show.dat" and
    // a requested "Show.meta" are listed without looking.
    const auto addIfExists = [&](const QString& name) {
        const QString file = show->permanentPathForFileName(name);
        if (QFileInfo::exists(file))
            files.append(file);
    };
    files.append(show->permanentPathForFileName(QStringLiteral("Show.dat")));
    if (includeMeta)
        files.append(show->permanentPathForFileName(QStringLiteral("Show.meta")));
    addIfExists(QStringLiteral("Show.png"));
    addIfExists(QStringLiteral("Notes.txt"));
    // Index 0 is not packed: with a snapshotCount() of 3, the snapshots at 1 and 2 are.
    for (int i = 1; i < show->snapshotCount(); ++i) {
        if (Snapshot* snapshot = show->snapshotAtIndex(i))
            files.append(snapshot->getPath());
    }
    if (UserImageList* images = show->getUserImages()) {
        for (int slot = 0; slot < images->maxNumberOfImages(); ++slot) {
            ShowUserImage* image = images->userImageAtIndex(slot);
            // Slots that are not in use, or have no path yet, are skipped without ending the loop,
            // as used slots may follow them.
            if (image && image->getState() == ShowUserImage::Used && !image->getPath().isEmpty())
                files.append(image->getPath());
        }
    }
    return files;
}

bool OrvDeviceCompression::writeTransferArchive(const QStringList& files, const QString& path, int level,
                                                QString* error)
{
    Zipper zipper(path, level);
    for (const QString& file : files) {
        // Stops at the first file that cannot be added; the failure is picked up from close()
        // below, which also supplies the error text.
        if (!zipper.add(file))
            break;
    }
    if (!zipper.close()) {
        if (error)
            *error = zipper.errorString();
        return false;
    }
    return true;
}

QString OrvDeviceCompression::zipSingleShow(Show* show, bool includeMeta)
{
    if (!show)
        return {};
    // The name is the same for each show, and asking for the location removes the file there, so
    // the path returned by an earlier call stops being valid here.
    const QString path = getNewZipFileLocation(QStringLiteral("Show.zip"));
    if (path.isEmpty()) {
        qCWarning(lcLibrary, "OrvDeviceCompression::zipSingleShow caught exception: no work folder");
        return {};
    }
    QString error;
    if (!writeTransferArchive(transferArchiveFiles(show, includeMeta), path, transferArchiveLevel, &error)) {
        // A show that cannot be packed whole is not offered to a mixer.
        qCWarning(lcLibrary, "OrvDeviceCompression::zipSingleShow caught exception: %s", qUtf8Printable(error));
        return {};
    }
    return path;
}

namespace {

// Replaces the file at path as a whole: QSaveFile writes to a temporary file and only the commit
// puts it in place, so a failed write leaves no half-written file under that name. folderRefused
// is only ever set to true, never cleared, so one flag can be passed through several steps.
[[nodiscard]] bool writeWholeFile(const QString& path, const QByteArray& bytes, bool* folderRefused)
{
    QSaveFile file(path);
    // Cleared so that an error left by some earlier call is not taken for a refusal of this write.
    errno = 0;
    // A short write counts as a failure too, hence the comparison with the full size.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!written && folderRefused && (DiskRoom::refuses(file) || DiskRoom::refuses(errno)))
        *folderRefused = true;
    if (!written || !DiskRoom::commit(file, folderRefused)) {
        qCWarning(lcLibrary, "\"%s\" cannot be written: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

// The first occurrence of each index, in list order: a show or preset chosen
// twice is packed once.
QList<int> distinct(const QList<int>& indexes)
{
    // For example { 4, 2, 4 } gives { 4, 2 }.
    QList<int> result;
    for (int index : indexes) {
        if (!result.contains(index))
            result.append(index);
    }
    return result;
}

// Which of the staged folders an export puts into its archive.
enum class Folders { Shows, Presets, Both };

// The steps every export archive shares. The archive is written whole or
// not at all: a show or preset that cannot be copied, or a failing archive,
// gives "" and leaves no archive behind. The copies staged for it and its
// description files go as soon as it is written or has failed: a large
// export would otherwise fill the temporary folder until the next start.
template<typename CopyChosen>
QString writeExportArchive(const char* function, const QString& fileName, const QString& description,
                           Folders folders, QString* refusedBy, CopyChosen copyChosen)
{
    // Taken once and used for the clean-up and for naming the folder in refusedBy.
    const QString work = tempDirectoryPath();
    // Whether the work folder refused the step that failed, from that
    // write's own error: room that comes back once the staged copies go, or
    // a little room left where the failed file did not fit, says nothing.
    bool folderRefused = false;
    // Captures by reference, so it sees the flag as it stands at the moment of the call. Each
    // failing return below calls it first; when the flag is unset, the caller's string is left
    // untouched.
    const auto noteRefusal = [&] {
        if (refusedBy && !work.isEmpty() && folderRefused)
            *refusedBy = work;
    };
    const QString path = getNewZipFileLocation(fileName);
    if (path.isEmpty()) {
        qCWarning(lcLibrary, "OrvDeviceCompression::%s caught exception: no archive can be made for \"%s\"",
                  function, qUtf8Printable(fileName));
        noteRefusal();
        return {};
    }
    // Set up before anything is staged, so every return from here on clears the copies. The
    // archive itself is not among the removed paths and stays for the caller.
    const auto clearStaging = qScopeGuard([work] {
        QDir(work + QStringLiteral("/shows")).removeRecursively();
        QDir(work + QStringLiteral("/presets")).removeRecursively();
        QFile::remove(work + QStringLiteral("/meta_descr"));
        QFile::remove(work + QStringLiteral("/meta_descr.json"));
    });
    // A presets export empties "shows" too, so no show of an earlier export
    // is left lying beside it.
    const bool shows = folders != Folders::Presets;
    const bool presets = folders != Folders::Shows;
    const QDir showsFolder = createAndClearShowsDirectory(&folderRefused);
    // An export of shows only neither empties nor creates "presets"; it just names the folder, and
    // the checks below leave it out.
    const QDir presetsFolder = presets ? createAndClearPresetsDirectory(&folderRefused) : presetsDirectory();
    // The create functions return the path even when the folder could not be made, so its
    // existence has to be tested here.
    if (!showsFolder.exists() || (presets && !presetsFolder.exists())) {
        qCWarning(lcLibrary, "OrvDeviceCompression::%s caught exception: the work folder cannot be prepared", function);
        noteRefusal();
        return {};
    }
    // The callback must return false at its first failed copy; a partly staged choice is never
    // zipped.
    if (!copyChosen(&folderRefused)) {
        qCWarning(lcLibrary, "OrvDeviceCompression::%s caught exception: a chosen item cannot be copied", function);
        noteRefusal();
        return {};
    }
    // Opened only once all copies are in place. The description files go in first, then "shows",
    // then "presets"; after a failed step the remaining ones are skipped.
    Zipper zipper(path);
    bool ok = writeMetaFileWithDescriptionAndAddToZipper(description, zipper, &folderRefused);
    if (ok && shows)
        ok = zipper.add(showsFolder.path());
    if (ok && presets)
        ok = zipper.add(presetsFolder.path());
    // close() writes the file only when every step succeeded.
    if (!zipper.close() || !ok) {
        // A description file that could not be written fails before the zipper hears of it. That
        // is why ok is tested beside close(), why the error text may be empty and need a
        // substitute, and why the archive is removed explicitly.
        qCWarning(lcLibrary, "OrvDeviceCompression::%s caught exception: %s", function,
                  qUtf8Printable(zipper.errorString().isEmpty() ? QStringLiteral("Unknown Error Creating Zip!")
                                                                : zipper.errorString()));
        QFile::remove(path);
        // The refusal may have hit a staged copy or description file, noted in the flag, or the
        // archive's own writing, which only the zipper knows.
        folderRefused = folderRefused || zipper.refusedByFolder();
        noteRefusal();
        return {};
    }
    return path;
}

} // namespace

// Stages one show for writeExportArchive(), which has emptied the "shows" folder beforehand. An
// index without a show, or a show without a path, is a failure and so ends the whole export.
bool addShowAtIndexToShowDirectory(int index, bool* folderRefused)
{
    Show* show = ShowDatabase::singleton()->showAtIndex(index);
    if (!show || show->getPath().isEmpty()) {
        qCWarning(lcLibrary, "No show at index %d to export", index);
        return false;
    }
    const QString source = show->getPath();
    const QString destination = showsDirectory().filePath(QFileInfo(source).fileName());
    if (!TolvanUtils::copyDir(source, destination, folderRefused)) {
        qCWarning(lcLibrary, "The show \"%s\" cannot be copied to \"%s\"", qUtf8Printable(source),
                  qUtf8Printable(destination));
        return false;
    }
    return true;
}

// Stages below "presets", not "shows": the copy goes to the type's string, then the preset's own
// folder name. Only the user preset database is searched.
bool addPresetAtTypeAndIndexToShowDirectory(Preset::PresetType type, int index, bool* folderRefused)
{
    Preset* preset = PresetDatabase::userPresetDatabase()->presetAtTypeAndIndex(type, index);
    const QString typeName = Preset::stringFromType(type);
    // An empty type string would put the preset directly into "presets", outside any type folder.
    if (!preset || preset->getPath().isEmpty() || typeName.isEmpty()) {
        qCWarning(lcLibrary, "No user preset of type %d at index %d to export", int(type), index);
        return false;
    }
    const QDir typeFolder(presetsDirectory().filePath(typeName));
    // Asked for with each preset, so the first of a type creates the folder and later ones find it
    // there.
    if (!DiskRoom::makePath(typeFolder.path(), folderRefused)) {
        qCWarning(lcLibrary, "The folder \"%s\" cannot be created", qUtf8Printable(typeFolder.path()));
        return false;
    }
    const QString source = preset->getPath();
    const QString destination = typeFolder.filePath(QFileInfo(source).fileName());
    qCInfo(lcLibrary, "Copying the preset \"%s\" to \"%s\"", qUtf8Printable(source), qUtf8Printable(destination));
    if (!TolvanUtils::copyDir(source, destination, folderRefused)) {
        qCWarning(lcLibrary, "The preset \"%s\" cannot be copied to \"%s\"", qUtf8Printable(source),
                  qUtf8Printable(destination));
        return false;
    }
    return true;
}

bool writeMetaFileWithDescriptionAndAddToZipper(const QString& description, Zipper& zipper, bool* folderRefused)
{
    const QString folder = tempDirectoryPath();
    if (folder.isEmpty())
        return false;
    // Both files carry this same object, once in binary form and once as indented JSON text.
    const QJsonObject object { { QStringLiteral("description"), description } };
    const QString binaryPath = folder + QStringLiteral("/meta_descr");
    const QString textPath = binaryPath + QStringLiteral(".json");
    // The chain stops at the first failure, so nothing is added to the archive unless both files
    // were written. The files stay in the work folder; writeExportArchive() removes them at its
    // end.
    return writeWholeFile(binaryPath, BinaryJson::fromObject(object), folderRefused)
        && writeWholeFile(textPath, QJsonDocument(object).toJson(QJsonDocument::Indented), folderRefused)
        && zipper.add(binaryPath) && zipper.add(textPath);
}

QString OrvDeviceCompression::zipShowsAtIndexes(const QList<int>& indexes, const QString& description,
                                                const QString& fileName, QString* refusedBy)
{
    if (indexes.isEmpty())
        return {};
    // The suffix is appended to the name as given: "Tour" becomes "Tour.orvshow". Capturing by
    // reference is fine because the callback runs before writeExportArchive() returns.
    return writeExportArchive("zipShowsAtIndexes", fileName + QStringLiteral(".orvshow"), description,
                              Folders::Shows, refusedBy, [&](bool* folderRefused) {
                                  for (int index : distinct(indexes)) {
                                      if (!addShowAtIndexToShowDirectory(index, folderRefused))
                                          return false;
                                  }
                                  return true;
                              });
}

QString OrvDeviceCompression::zipUserPresetsAtIndexes(Preset::PresetType type, const QList<int>& indexes,
                                                      const QString& description, const QString& fileName,
                                                      QString* refusedBy)
{
    if (indexes.isEmpty())
        return {};
    // All indexes belong to the one type passed in, so the copies share a single type folder.
    return writeExportArchive("zipUserPresetsAtIndexes", fileName + QStringLiteral(".orvpreset"), description,
                              Folders::Presets, refusedBy, [&](bool* folderRefused) {
                                  for (int index : distinct(indexes)) {
                                      if (!addPresetAtTypeAndIndexToShowDirectory(type, index, folderRefused))
                                          return false;
                                  }
                                  return true;
                              });
}

QString OrvDeviceCompression::zipSystemWithIndexes(const QList<int>& showIndexes,
                                                   const QList<QList<int>>& presetIndexes,
                                                   const QString& description, const QString& fileName,
                                                   QString* refusedBy)
{
    if (showIndexes.isEmpty() && presetIndexes.isEmpty())
        return {};
    // With showIndexes { 2, 2 } and presetIndexes { {}, { 5, 5, 1 } }, show 2 is staged once, type
    // 0 is skipped, and presets 5 and 1 of type 1 follow.
    return writeExportArchive("zipSystemWithIndexes", fileName + QStringLiteral(".orvbackup"), description,
                              Folders::Both, refusedBy, [&](bool* folderRefused) {
                                  for (int index : distinct(showIndexes)) {
                                      if (!addShowAtIndexToShowDirectory(index, folderRefused))
                                          return false;
                                  }
                                  // Position i holds the chosen presets of type i.
                                  for (int type = 0; type < presetIndexes.size(); ++type) {
                                      const QList<int> chosen = distinct(presetIndexes.at(type));
                                      // Tested before the type's range, so surplus empty lists at
                                      // the end do no harm, while a chosen preset beyond the last
                                      // type fails the export rather than being cast to a type
                                      // that does not exist.
                                      if (chosen.isEmpty())
                                          continue;
                                      if (type > Preset::PresetTypeLast)
                                          return false;
                                      for (int index : chosen) {
                                          if (!addPresetAtTypeAndIndexToShowDirectory(Preset::PresetType(type), index,
                                                                                      folderRefused))
                                              return false;
                                      }
                                  }
                                  return true;
                              });
}
