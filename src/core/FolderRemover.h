#pragma once

#include <QString>

// Removes folders on a thread of its own, so that deleting a large tree (an
// earlier import's work folder, an emptied library) never holds up the
// window. A folder handed over must already be out of everyone's way under a
// name of its own (moved aside): it disappears at some later moment.
// Symbolic links inside are removed, never followed.
//
// The removal stops between two entries when the process ends; what is left
// then, or after a crash, is found again by whoever owns such folders (by
// their names) and handed over once more. Thread-safe.
class FolderRemover
{
public:
    static void removeLater(const QString& path);
    // Moves the folder at path at once into a fresh folder made from
    // asideTemplate (a QTemporaryDir template on the same file system, whose
    // name the owner recognises) and removes that in the background; removes
    // path at once when it cannot be moved. Nothing happens when there is
    // no folder at path.
    static void removeAside(const QString& path, const QString& asideTemplate);
    // Waits until every folder handed over so far is gone; false when
    // timeoutMs passed first (a negative timeout waits for good).
    static bool waitUntilIdle(int timeoutMs = -1);

private:
    FolderRemover() = delete;
};
