#!/usr/bin/env bash
# Installs what is missing and builds Orvalda in build/: the targets named as arguments, or
# everything (the program, every test and the benchmarks, whose quick mode CTest runs) when none is
# named. A compiler warning stops the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BENCH=ON -DORVALDA_WERROR=ON > /dev/null
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
