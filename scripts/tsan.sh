#!/usr/bin/env bash
# ThreadSanitizer run, opt-in (not part of the test command):
#   bash scripts/tsan.sh [ctest arguments...]
# Builds every test program with TESSARA_SANITIZE=thread in build/tsan and
# runs every test but the fuzz run and the layering check (among them every
# test that starts a second thread: the communications thread, the simulated
# mixer's thread, the log server's) under xvfb-run. A test fails when TSan
# reports anything in it. Extra arguments go to ctest, e.g.
#   bash scripts/tsan.sh -R netns_mixers --repeat until-fail:5
# Needs what "bash scripts/build.sh test" installs. The tests' waits for a
# state, QtTest's bound on a test function and CTest's time-out of each test
# are scaled by TESSARA_TEST_TIMEOUT_SCALE (3 unless set): a program under
# TSan runs several times slower, more so on a loaded machine.
#
# Debian's Qt is not built for TSan; the project's shim
# (tests/sanitizers/tsan_qt_shim.cpp, linked into every program of this
# build) tells TSan about Qt's locks and queued calls, and accesses made
# inside uninstrumented libraries are not checked. What is left to suppress
# is in tests/sanitizers/tsan.supp.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build="${TESSARA_BUILD_DIR:-$root/build}/tsan"
jobs=${TSAN_JOBS:-$(nproc 2>/dev/null || echo 2)}

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

export TESSARA_TEST_TIMEOUT_SCALE="${TESSARA_TEST_TIMEOUT_SCALE:-3}"
# CTest's time-out of each test is scaled alike, by the whole number at or
# above the scale.
time_scale=$(awk -v s="$TESSARA_TEST_TIMEOUT_SCALE" 'BEGIN { s += 0; n = int(s); if (n < s) n++; print (n > 1 ? n : 1) }')

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DTESSARA_FUZZ_TESTS=OFF -DTESSARA_TEST_TIME_SCALE="$time_scale" \
    -DTESSARA_SANITIZE=thread "${launcher[@]}"
cmake --build "$build" -j "$jobs" --target tessara_test_programs

cd "$build"
export TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:ignore_noninstrumented_modules=1:second_deadlock_stack=1:history_size=4"
# QtTest ends a test function that runs longer than its own bound (5 min
# unless set): scaled alike, unless set.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-$(awk -v s="$TESSARA_TEST_TIMEOUT_SCALE" 'BEGIN { printf "%d", 300000 * (s + 0 > 0 ? s : 1) }')}"
export LIBGL_ALWAYS_SOFTWARE=1
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}"
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" \
    ctest --output-on-failure -j "$jobs" --timeout 900 -LE fuzz -E '^layers_check$' "$@"
