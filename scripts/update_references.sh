#!/usr/bin/env bash
# Rewrites the reference pictures of the views (tests/app/references, read by
# tests/app/gui_references.cpp) from what the build draws now, under both
# renderers, then runs the test against them: the two renderers' pictures
# must still agree. Do this only on purpose, after a change of drawing, and
# say in the commit what changed in the pictures and why.
#   bash scripts/update_references.sh [build folder]    (default: build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build="${1:-${TESSARA_BUILD_DIR:-$root/build}}"
tests=(app_gui_references_software app_gui_references_opengl)

cmake --build "$build" -j "${JOBS:-3}" --target "${tests[@]}"

# As the test command runs them (each test starts a screen of its own).
run() {
    (cd "$build" && LIBGL_ALWAYS_SOFTWARE=1 QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}" \
        ctest -R '^app_gui_references_' --output-on-failure -j 2 "$@")
}

# Pictures of views that are gone go with the rest.
rm -rf "$root/tests/app/references"
TESSARA_WRITE_REFERENCES=1 run
run
git -C "$root" status --short -- tests/app/references
du -sh "$root/tests/app/references"
