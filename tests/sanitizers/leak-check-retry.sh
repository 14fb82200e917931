#!/usr/bin/env bash
# Runs one test program of the AddressSanitizer build (tessara_add_test).
#
# LeakSanitizer's check at exit stops every thread through a tracer thread of
# its own. That tracer has been seen to crash ("Tracer caught signal 11",
# then "LeakSanitizer has encountered a fatal error") after every test
# function had passed: a fault of the tool, not a leak. Such a run is made
# once more; a leak report, a sanitizer finding or any other failure stands.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$@" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -ne 0 ] && grep -q "Tracer caught signal" "$out" \
    && grep -q "LeakSanitizer has encountered a fatal error" "$out" \
    && ! grep -Eq "ERROR: (LeakSanitizer: detected memory leaks|AddressSanitizer)|runtime error:" "$out" \
    && ! grep -Eq "^(FAIL!|XPASS) " "$out"; then
    echo "== LeakSanitizer's tracer crashed at exit; the test runs once more"
    "$@"
    status=$?
fi
exit "$status"
