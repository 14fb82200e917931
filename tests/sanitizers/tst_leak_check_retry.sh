#!/usr/bin/env bash
# The retry script repeats a run only where LeakSanitizer's tracer crashed
# after a clean test run; every other failure stands at once.
set -u
retry="$(dirname "$0")/leak-check-retry.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fake test program: its first run prints $1 and exits 1, later runs pass.
cat >"$work/fake" <<'FAKE'
#!/usr/bin/env bash
runs="$(dirname "$0")/runs"
echo x >>"$runs"
if [ "$(wc -l <"$runs")" -eq 1 ]; then
    printf '%b\n' "$FIRST_OUTPUT"
    exit 1
fi
echo "Totals: 1 passed, 0 failed"
FAKE
chmod +x "$work/fake"

tracer='Tracer caught signal 11: addr=0x7d8\n==1==LeakSanitizer has encountered a fatal error.'
failures=0
check() { # name, first output, expected status, expected runs
    rm -f "$work/runs"
    FIRST_OUTPUT="$2" bash "$retry" "$work/fake" >"$work/out" 2>&1
    local status=$? runs
    runs=$(wc -l <"$work/runs")
    if [ "$status" -ne "$3" ] || [ "$runs" -ne "$4" ]; then
        echo "FAIL: $1: status $status (want $3), runs $runs (want $4)"
        cat "$work/out"
        failures=$((failures + 1))
    else
        echo "PASS: $1"
    fi
}

check "tracer crash after passing functions is run again" "PASS   : t::a()\n$tracer" 0 2
check "leak report stands" "==1==ERROR: LeakSanitizer: detected memory leaks\n$tracer" 1 1
check "failed function stands" "FAIL!  : t::a() 'x' returned FALSE.\n$tracer" 1 1
check "address finding stands" "==1==ERROR: AddressSanitizer: heap-use-after-free\n$tracer" 1 1
check "plain failure stands" "FAIL!  : t::a() returned FALSE." 1 1
exit $((failures > 0))
