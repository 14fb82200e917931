#pragma once

#include <QString>
#include <QtGlobal>

class QFileDevice;
class QSaveFile;

// Whether a folder on this computer takes files. Before anything is written
// (at start) a probe asks; after a write failed, the write's own error says
// whether the folder refused it (full, read-only) or something else failed,
// never a probe written afterwards, which may still fit where the real file
// did not. Only files are touched, so any thread may ask.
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

    // The same, and whether a failure was the folder's refusal (no room, no
    // leave to write), from the failed write's own error.
    [[nodiscard]] static bool commit(QSaveFile& file, bool* folderRefused);

    // Whether the system's error of a failed file call (errno) is the
    // folder's refusal: no room (a full disk, a quota) or no leave to write
    // (read-only, permissions).
    static bool refuses(int systemError);
    // The same for a file whose last call failed, from the error the call
    // left on it (a file of Qt keeps the system's reason as its text).
    static bool refuses(const QFileDevice& file);

    // Copies a file into a folder, whole or not at all (to is replaced only
    // once every byte reached the disk). folderRefused, when given, is set
    // when the failure was the destination folder's refusal, and left
    // alone otherwise (a source that cannot be read, say).
    [[nodiscard]] static bool copyFile(const QString& from, const QString& to, bool* folderRefused = nullptr);
    // Makes a folder with its parents, as QDir::mkpath; folderRefused as
    // for copyFile.
    [[nodiscard]] static bool makePath(const QString& path, bool* folderRefused = nullptr);
    // Renames a file or folder, as QDir::rename (never replacing);
    // folderRefused as for copyFile.
    [[nodiscard]] static bool rename(const QString& from, const QString& to, bool* folderRefused = nullptr);

    // What the user is told when the library folder refused a write.
    static QString libraryFolderText(const QString& folder);
    // The same for the program's temporary folder (downloads land there).
    static QString temporaryFolderText(const QString& folder);

private:
    DiskRoom() = delete;
};
