#pragma once

#include <QString>
#include <QStringList>

// The program's private temporary folders. One per-user folder under the
// system's temporary location, so other users of a shared machine can
// neither read the files nor plant files or links in their place; inside it
// each running copy of the program has a folder of its own, held by a lock
// for as long as the copy runs. Work folders, transfers, archives and
// pictures live in the copy's folder, so a second copy started meanwhile
// neither overwrites nor removes them; only what must outlive the copy (the
// firmware restore's files, keptNames()) lives in the per-user folder. File
// names inside stay the callers' own.
class TempFolder
{
public:
    // This copy's folder, created with mode 0700 on first use and re-checked
    // on every call (it may be removed while the program runs; it is made
    // again under the same name). Empty (with a warning) only when no
    // private folder can be made at all. Thread-safe.
    static QString path();

    // The per-user folder that holds every copy's folder and keptNames().
    // A folder of that name that is not a real directory owned by this user
    // is never used: a fresh private folder is made instead. Thread-safe.
    static QString sharedPath();

    // The path of a file named name: in sharedPath() for keptNames(), in
    // path() for any other name. Empty when that folder is empty, and empty
    // (with a warning) for a name that is not a plain file name: empty, ".",
    // "..", or holding a separator ("/" or "\\") or a NUL, so that no
    // caller's name reaches outside the folder.
    static QString filePath(const QString& name);
    static bool isPlainFileName(const QString& name);

    // The names that outlive the program: the state archive a firmware
    // update wrote and the MAC cookie it is checked against, read when the
    // updated mixer is connected again, after a restart too, by whichever
    // copy connects it.
    static const QStringList& keptNames();

    // Removes what no running copy holds: the folders of copies that ended
    // (their lock is free), and anything else in the per-user folder but
    // keptNames(). The folders of copies still running stay whole. Folders
    // are moved aside at once and removed in the background; links are
    // removed, never followed. Called at start, before anything uses the
    // folder.
    static void removeLeftovers();

    // Whether a running copy holds the copy folder at path (a folder in
    // sharedPath() whose lock is taken).
    static bool isHeldByRunningCopy(const QString& path);

private:
    TempFolder() = delete;
};
