#!/bin/bash
# Runs one libFuzzer target of the clang tree that the test build makes
# (tests/fuzz/FuzzTests.cmake) for the given number of seconds.
#
#   run-fuzz.sh <source root> <fuzz build dir> <seconds> <fuzzer>
#
# Exit 0 when the fuzzer found nothing, 1 when it did (its input is kept in
# <fuzz build dir>/artifacts), 77 (skipped) when the tree could not be made
# here (no clang or libFuzzer). Corpora persist in <fuzz build dir>/corpus,
# so later runs go deeper. A tests/fuzz/fuzz_<name>.dict next to a fuzzer is
# passed as its dictionary. The seeds the build wrote for a fuzzer
# (<fuzz build dir>/seeds/<name>, tests/fuzz/fuzzseeds.cpp) are read with
# its corpus, and its inputs may then grow a quarter beyond the largest seed.

set -u
src=${1:?source root}
build=${2:?build dir}
seconds=${3:?seconds}
f=${4:?fuzzer}

if [ -f "$build/SKIPPED" ]; then
    echo "SKIPPED: $(cat "$build/SKIPPED")"
    exit 77
fi
program="$build/tests/fuzz/fuzz_$f"
if [ ! -x "$program" ]; then
    echo "FAILED: $program is not built (cmake --build <build dir> --target tessara_fuzz_tree)"
    exit 1
fi

mkdir -p "$build/corpus/$f" "$build/artifacts"
echo "== fuzz_$f for ${seconds}s"
options=()
[ -f "$src/tests/fuzz/fuzz_$f.dict" ] && options+=(-dict="$src/tests/fuzz/fuzz_$f.dict")
corpora=("$build/corpus/$f")
seeds="$build/seeds/$f"
if [ -d "$seeds" ]; then
    largest=$(find "$seeds" -type f -printf '%s\n' | sort -n | tail -1)
    max_len=$((largest + largest / 4))
    [ "$max_len" -lt 4096 ] && max_len=4096
    options+=(-max_len="$max_len")
    corpora+=("$seeds")
fi
if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "${options[@]}" -artifact_prefix="$build/artifacts/$f-" "${corpora[@]}" >"$build/fuzz_$f.log" 2>&1; then
    tail -40 "$build/fuzz_$f.log"
    echo "FAILED: fuzz_$f found a fault; input kept in $build/artifacts"
    exit 1
fi
grep -E "stat::number_of_executed_units|cov:" "$build/fuzz_$f.log" | tail -2
exit 0
