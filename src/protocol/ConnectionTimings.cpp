/*
 * Holds the single set of waits that the whole process shares, built on first use.
 */
#include "ConnectionTimings.h"

ConnectionTimings& ConnectionTimings::current()
{
    static ConnectionTimings timings;
    return timings;
}
