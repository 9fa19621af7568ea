#!/usr/bin/env bash
# Installs, builds, lays out a ready program folder in programma/ and starts the program there.
# Arguments are passed to the program (for example DEBUG).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p programma
cp -f build/src/app/orvalda programma/orvalda
cp -f build/TORVEXIN.zzz programma/TORVEXIN.zzz
cp -rf resources/HTML programma/
# The settings file holds the user's choices (the database path): never overwrite it.
[ -f programma/TORVEXIN.ini ] || cp resources/TORVEXIN.ini programma/TORVEXIN.ini
exec programma/orvalda "$@"
