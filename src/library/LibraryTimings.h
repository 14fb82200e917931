#pragma once

// The waits of the show library, in milliseconds. Read where they are used,
// so a change holds from the next wait on. Tests shorten them; the program
// never changes them. GUI thread.
struct LibraryTimings {
    // From the start of an online push to its second half (show operations
    // locked, the archive announced); the archive is packed meanwhile.
    int pushSecondHalfMs = 200;

    static LibraryTimings& current();
};
