#pragma once

#include <QString>

class Show;

// The work folder "OrvDevice_tmp" inside the program's private temporary
// folder, shared by the push archive, the export archives and the import.
QString tempDirectoryPath();
// The absolute path of fileName in the work folder; an existing file of that
// name is removed first.
QString getNewZipFileLocation(const QString& fileName);
// Empties (or creates) the work folder's sub-folder name and returns its path.
QString createAndClearDirectoryWithName(const QString& name);

// The archive writers and readers over Zipper. The transfer archive
// "Show.zip" is a flat zip of one show's files: "Show.dat", "Show.meta" when
// asked for, "Show.png", "Notes.txt", the stored snapshots in show order and
// the user images in slot order.
class OrvDeviceCompression
{
public:
    // Writes the transfer archive of the show into the work folder; its path,
    // or "" for a null show or when the archive could not be completed (the
    // failure is logged and no partial archive is left).
    static QString zipSingleShow(Show* show, bool includeMeta);
    // Unpacks the archive into destinationPath (which must not hold anything
    // yet); destinationPath when every entry was checked and unpacked, else
    // "" with nothing left at destinationPath.
    static QString unzipSingleShow(const QString& zipPath, const QString& destinationPath);

private:
    OrvDeviceCompression() = delete;
};
