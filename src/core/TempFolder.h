#pragma once

#include <QString>
#include <QStringList>

// The program's one private per-user folder under the system's temporary
// location. Work folders, transfers, archives and pictures all live here, so
// other users of a shared machine can neither read them nor plant files or
// links in their place. File names inside it stay the callers' own.
class TempFolder
{
public:
    // The folder's absolute path, created with mode 0700 on first use and
    // re-checked on every call (it may be removed while the program runs).
    // A folder of that name that is not a real directory owned by this user
    // is never used: a fresh private folder is made instead. Empty (with a
    // warning) only when no private folder can be made at all. Thread-safe.
    static QString path();

    // path() + "/" + name; empty when path() is empty, and empty (with a
    // warning) for a name that is not a plain file name: empty, ".", "..",
    // or holding a separator ("/" or "\\") or a NUL, so that no caller's name
    // reaches outside the folder.
    static QString filePath(const QString& name);
    static bool isPlainFileName(const QString& name);

    // The names in the folder that outlive the program: the state archive a
    // firmware update wrote and the MAC cookie it is checked against, read
    // when the updated mixer is connected again, after a restart too.
    static const QStringList& keptNames();
    // Removes what an earlier run left in the folder (work folders, export
    // archives nobody placed, transfers, picture copies) but keptNames().
    // Folders are moved aside at once and removed in the background; links
    // are removed, never followed. Called at start, before anything uses
    // the folder.
    static void removeLeftovers();

private:
    TempFolder() = delete;
};
