#pragma once

// Helpers of the libFuzzer targets of the show file readers (show data,
// metadata, snapshots, keyed archives): a hard check that aborts so libFuzzer
// keeps the input. Qt Core only.

#include <cstdio>
#include <cstdlib>

#define SHOW_FUZZ_CHECK(cond)                                                                 \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);    \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)
