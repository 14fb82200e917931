#!/usr/bin/env bash
# Tessara set-up, build, run and test on Debian 12.
#   bash scripts/build.sh run    install what is missing, build, start Tessara
#   bash scripts/build.sh test   install what is missing, build, run every test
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

configure_and_build() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$1"
    cmake --build "$build" -j "$jobs"
}

case "${1:-}" in
run)
    install_missing
    configure_and_build OFF
    exec "$build/src/app/tessara"
    ;;
test)
    install_missing
    configure_and_build ON
    cd "$build"
    export LIBGL_ALWAYS_SOFTWARE=1
    export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}"
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
        ctest --output-on-failure -j "$jobs" --timeout 900
    ;;
*)
    echo "usage: bash scripts/build.sh run|test" >&2
    exit 2
    ;;
esac
