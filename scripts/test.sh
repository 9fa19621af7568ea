#!/usr/bin/env bash
# Installs, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# As many tests at once as the machine has cores, or as many as the build's jobs when they are limited.
ctest --test-dir build --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
