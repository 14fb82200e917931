#pragma once

#include <QString>
#include <QtGlobal>

class QSaveFile;

// Whether a folder on this computer still takes files: after a write into it
// failed, this tells a full or read-only disk apart from bad data. Only
// files are touched, so any thread may ask.
class DiskRoom
{
public:
    // False when the folder is missing, read-only, not writable by this
    // program, or has less than bytes free; a small file is written and
    // removed to find out.
    static bool takes(const QString& folder, qint64 bytes = 0);

    // Commits the save file only when every byte written reached the disk;
    // otherwise cancels it, so the earlier file stays. QSaveFile::commit()
    // alone misses a buffered write the disk refused (full, say) and puts an
    // empty or cut file in place of the whole one.
    [[nodiscard]] static bool commit(QSaveFile& file);

    // What the user is told when the library folder refused a write.
    static QString libraryFolderText(const QString& folder);
    // The same for the program's temporary folder (downloads land there).
    static QString temporaryFolderText(const QString& folder);

private:
    DiskRoom() = delete;
};
