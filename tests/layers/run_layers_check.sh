#!/usr/bin/env bash
# Configures the project without tests in a scratch tree with a codemodel
# query and CMake's dependency graph, and checks its library layering.
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work/.cmake/api/v1/query"
touch "$work/.cmake/api/v1/query/codemodel-v2"
cmake -S "$src" -B "$work" -DBUILD_TESTING=OFF --graphviz="$work/graph.dot" >"$work.configure.log" 2>&1 || {
    cat "$work.configure.log"
    exit 1
}
exec python3 "$src/tests/layers/check_layers.py" "$src" "$work"
