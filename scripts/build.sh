#!/usr/bin/env bash
# Tessara set-up, build, run and test on Debian 12.
#   bash scripts/build.sh run    install what is missing, build, start Tessara
#   bash scripts/build.sh test   install what is missing, build, run every test:
#                                the gui, netns and fuzz tests in the Release
#                                build, the unit and integration tests built
#                                with AddressSanitizer and
#                                UndefinedBehaviorSanitizer in build/asan
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build="${TESSARA_BUILD_DIR:-$root/build}"
jobs=$(nproc 2>/dev/null || echo 2)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local wanted=() missing=()
    mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed '/^\s*$/d')
    for p in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# The compiler cache (installed with the rest) serves every later build on
# this machine; it is looked for after the install, so the first build fills it.
launcher=()
use_compiler_cache() {
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        ccache --max-size=5G >/dev/null 2>&1 || true
        # Paths relative to the work tree, so that a fresh clone in another
        # folder still finds what an earlier build compiled.
        export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    fi
}

# The test builds treat every compiler warning as an error.
configure() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$1" \
        -DTESSARA_WERROR="$1" "${launcher[@]}"
}

# Runs CTest under a virtual X server (GUI tests use Mesa's software OpenGL).
# -noreset: by default the server resets whenever its last client leaves, and
# a test connecting during that reset fails to open the display.
run_ctest() {
    LIBGL_ALWAYS_SOFTWARE=1 QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}" \
        xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" ctest "$@"
}

# Every test runs once. The unit and integration tests run built with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, where any
# finding fails its test; the gui, netns and fuzz tests (the libFuzzer tree is
# built with the Release build) run in the Release build.
asan="$build/asan"
release_labels="gui|netns|fuzz"

configure_sanitized() {
    cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
        -DTESSARA_FUZZ_TESTS=OFF "-DTESSARA_SANITIZE=address;undefined" -DTESSARA_WERROR=ON "${launcher[@]}"
}

release_tests() {
    (cd "$build" && run_ctest --output-on-failure -j "$jobs" --timeout 900 -L "$release_labels")
}

sanitized_tests() {
    (
        cd "$asan"
        export ASAN_OPTIONS="detect_leaks=1:print_stacktrace=1:strict_init_order=1"
        export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        run_ctest --output-on-failure -j "$jobs" --timeout 900 -L "unit|integration" -LE "$release_labels"
    )
}

case "${1:-}" in
run)
    install_missing
    use_compiler_cache
    configure OFF
    cmake --build "$build" -j "$jobs"
    exec "$build/src/app/tessara"
    ;;
test)
    install_missing
    use_compiler_cache
    configure ON
    configure_sanitized
    cmake --build "$build" -j "$jobs" --target tessara_release_programs
    cmake --build "$asan" -j "$jobs" --target tessara_check_programs
    status=0
    echo "== The gui, netns and fuzz tests (Release)"
    release_tests || status=1
    echo "== The unit and integration tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    sanitized_tests || status=1
    exit $status
    ;;
*)
    echo "usage: bash scripts/build.sh run|test" >&2
    exit 2
    ;;
esac
