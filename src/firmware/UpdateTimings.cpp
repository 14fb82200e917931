/*
 * Holds the one shared, changeable set of waits, built on first use.
 */
#include "UpdateTimings.h"

UpdateTimings& UpdateTimings::current()
{
    static UpdateTimings timings;
    return timings;
}
