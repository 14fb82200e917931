/*
 * Keeps the single shared set of waits, created on first use.
 */
#include "LibraryTimings.h"

LibraryTimings& LibraryTimings::current()
{
    static LibraryTimings timings;
    return timings;
}
