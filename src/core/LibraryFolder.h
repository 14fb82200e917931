#pragma once

#include <QString>

// The user's library folder: settings, shows, presets and an import's
// record. The program fixes it once at start to its real path, the folder
// its one-copy lock holds, and every later read and write goes there. A
// symlink on the way to it that is pointed elsewhere while the program runs
// changes nothing for this run: written by the path string, the changes
// would land in a library another copy may run on, outside this copy's
// lock, and its show index would drop that copy's shows.
class LibraryFolder
{
public:
    // The library folder: the one fixed at start; before that (a part used
    // on its own) the application's data location as it resolves now.
    // Thread-safe.
    static QString path();

    // Fixes the library folder for the rest of the run and returns it: the
    // real path of the application's data location (its name is set on the
    // application first). Where the folder does not exist yet, the real
    // path of its nearest folder that does, with the rest of the names.
    // Empty, and nothing fixed, where the application has no data location.
    static QString fix();
};
