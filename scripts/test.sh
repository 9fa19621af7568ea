#!/usr/bin/env bash
# Installs, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Each grouped entry writes what its cases took here (tests/CMakeLists.txt, ORVALDA_TEMPI_CASI): only
# this run's are compared with the costs the entries were grouped by.
rm -rf build/tests/tempi
mkdir -p build/tests/tempi
# As many tests at once as the machine has cores, or as many as the build's jobs when they are limited.
esito=0
ctest --test-dir build --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" || esito=$?
# The entries whose cases cost far more than they were grouped by, and how to measure them again:
# told, never a failure.
cmake -D TEMPI=build/tests/tempi -D COSTI_VOCI=build/tests/costi-voci -P tests/CostiSuperati.cmake || true
exit "$esito"
