#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include "Preset.h"
#include "Zipper.h"

class Show;

// The work folder "OrvDevice_tmp" inside the program's private temporary
// folder, shared by the push archive, the export archives and the import.
QString tempDirectoryPath();
// The absolute path of fileName in the work folder; an existing file of that
// name is removed first. "" for a name that is not a plain file name (a
// separator, "." or ".."), so no name reaches outside the work folder.
QString getNewZipFileLocation(const QString& fileName);
// Empties (or creates) the work folder's sub-folder name and returns its path.
// folderRefused, when given, is set when the work folder refused it (full,
// read-only), from the failed mkdir's own error.
QString createAndClearDirectoryWithName(const QString& name, bool* folderRefused = nullptr);

// The work folder's "shows" and "presets" sub-folders (not created).
QDir showsDirectory();
QDir presetsDirectory();
// Empties (or creates) them; folderRefused as above.
QDir createAndClearShowsDirectory(bool* folderRefused = nullptr);
QDir createAndClearPresetsDirectory(bool* folderRefused = nullptr);
// Copies a library show's folder, or a user preset's folder (below its type
// string), into the work folder under its library folder name.
// folderRefused, when given, is set when the work folder refused a copy.
[[nodiscard]] bool addShowAtIndexToShowDirectory(int index, bool* folderRefused = nullptr);
[[nodiscard]] bool addPresetAtTypeAndIndexToShowDirectory(Preset::PresetType type, int index,
                                                          bool* folderRefused = nullptr);
// Writes "meta_descr" and "meta_descr.json" in the work folder and adds both
// to the open archive, binary first; folderRefused as above.
[[nodiscard]] bool writeMetaFileWithDescriptionAndAddToZipper(const QString& description, Zipper& zipper,
                                                              bool* folderRefused = nullptr);

// The archive writers and readers over Zipper. The transfer archive
// "Show.zip" is a flat zip of one show's files: "Show.dat", "Show.meta" when
// asked for, "Show.png", "Notes.txt", the stored snapshots in show order and
// the user images in slot order.
class OrvDeviceCompression
{
public:
    // The deflate level of the transfer archive.
    static constexpr int transferArchiveLevel = Zipper::bestLevel;

    // The files of the show's transfer archive, in archive order (read from
    // the show's objects: GUI thread).
    static QStringList transferArchiveFiles(Show* show, bool includeMeta);
    // Packs files (each under its bare name) into a new archive at path; only
    // reads and writes files, so any thread may run it. False, with the
    // reason in error, when the archive could not be completed (nothing is
    // left at path then).
    [[nodiscard]] static bool writeTransferArchive(const QStringList& files, const QString& path, int level, QString* error);
    // Writes the transfer archive of the show into the work folder; its path,
    // or "" for a null show or when the archive could not be completed (the
    // failure is logged and no partial archive is left).
    static QString zipSingleShow(Show* show, bool includeMeta);
    // Unpacks the archive into destinationPath (which must not hold anything
    // yet); destinationPath when every entry was checked and unpacked, else
    // "" with nothing left at destinationPath. notWritten, when given, is
    // set when the failure was this computer's disk (an entry not written).
    static QString unzipSingleShow(const QString& zipPath, const QString& destinationPath, bool* notWritten = nullptr);

    // Export archives in the work folder: ".orvshow", ".orvpreset" and
    // ".orvbackup". Each returns the archive's path, or "" when nothing was
    // chosen or the archive could not be completed; what was staged for it
    // is gone either way. refusedBy, when given, receives the work folder
    // when the write that failed was refused by it (full, read-only); it
    // stays empty for any other failure.
    static QString zipShowsAtIndexes(const QList<int>& indexes, const QString& description,
                                     const QString& fileName, QString* refusedBy = nullptr);
    static QString zipUserPresetsAtIndexes(Preset::PresetType type, const QList<int>& indexes,
                                           const QString& description, const QString& fileName,
                                           QString* refusedBy = nullptr);
    static QString zipSystemWithIndexes(const QList<int>& showIndexes,
                                        const QList<QList<int>>& presetIndexes,
                                        const QString& description, const QString& fileName,
                                        QString* refusedBy = nullptr);
    // Unpacks an archive the user picked and puts it in place of the work
    // folder once every entry was checked and unpacked; the work folder's
    // path, or "" (the work folder as it was) when the file is missing,
    // hostile, cannot be unpacked or progress stopped it. path is a local
    // path, taken as it stands. The earlier work folder is removed in the
    // background. One unpacking at a time.
    // refusal, when given, receives why a zip archive was refused (an entry
    // that failed its checks); it stays empty for other failures (no file, a
    // file that is no zip archive, no work folder). unwritableFolder, when
    // given, receives the temporary folder when it took no more of the
    // unpacking (full, or not writable): no refusal then.
    static QString unzipImportFile(const QString& path, const Zipper::Progress& progress = Zipper::Progress(),
                                   QString* refusal = nullptr, QString* unwritableFolder = nullptr);

private:
    OrvDeviceCompression() = delete;
};
