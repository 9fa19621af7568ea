#!/usr/bin/env bash
# Installs what is missing and builds Orvalda (and its tests) in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BENCH=OFF > /dev/null
cmake --build build
