#!/bin/bash
# Builds the libFuzzer targets with clang in their own build tree and runs
# the named ones (by default the codec's); all together take about the given
# number of seconds.
#
#   run-fuzz.sh <source root> <fuzz build dir> [total seconds] [fuzzer ...]
#
# Exit 0 when no fuzzer found anything, 1 when one did (its input is kept in
# <fuzz build dir>/artifacts), 77 (skipped) without clang or libFuzzer.
# Corpora persist in <fuzz build dir>/corpus, so later runs go deeper. A
# tests/fuzz/fuzz_<name>.dict next to a fuzzer is passed as its dictionary.

set -u
src=${1:?source root}
build=${2:?build dir}
total=${3:-60}
fuzzers=(parser packed_text file_post parameter_set builders)
if [ "$#" -gt 3 ]; then
    fuzzers=("${@:4}")
fi

skip() {
    echo "SKIPPED: $*"
    exit 77
}

command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1 || skip "clang is not installed"

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >"$probe/log" 2>&1 \
    || skip "libFuzzer is not available (libclang-rt-dev): $(head -1 "$probe/log")"

mkdir -p "$build"
if ! cmake -S "$src" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DTESSARA_FUZZ=ON -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1; then
    cat "$build/configure.log"
    echo "FAILED: configuring the fuzz build"
    exit 1
fi
if ! cmake --build "$build" --target tessara_fuzzers -j"$(nproc)" >"$build/build.log" 2>&1; then
    tail -50 "$build/build.log"
    echo "FAILED: building the fuzzers"
    exit 1
fi

per=$((total / ${#fuzzers[@]}))
[ "$per" -ge 1 ] || per=1
status=0
for f in "${fuzzers[@]}"; do
    mkdir -p "$build/corpus/$f" "$build/artifacts"
    echo "== fuzz_$f for ${per}s"
    dict=()
    [ -f "$src/tests/fuzz/fuzz_$f.dict" ] && dict=(-dict="$src/tests/fuzz/fuzz_$f.dict")
    if ! "$build/tests/fuzz/fuzz_$f" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            "${dict[@]}" -artifact_prefix="$build/artifacts/$f-" "$build/corpus/$f" >"$build/fuzz_$f.log" 2>&1; then
        tail -40 "$build/fuzz_$f.log"
        echo "FAILED: fuzz_$f found a fault; input kept in $build/artifacts"
        status=1
    else
        grep -E "stat::number_of_executed_units|cov:" "$build/fuzz_$f.log" | tail -2
    fi
done
exit $status
