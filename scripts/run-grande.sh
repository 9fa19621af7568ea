#!/usr/bin/env bash
# Tries every window on a large operator: builds the program and the large trial database (the load
# benchmark's generated base-data files of 300 activities and 20,000 people, loaded as the program
# loads downloaded files), lays out a separate program folder "programma-grande/" and starts the
# program there. Arguments are passed to the program (for example DEBUG).
set -euo pipefail
cd "$(dirname "$0")/.."
# The program opens windows: without a display it would only stop with Qt's English message, and
# only once the build is over.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Nessuna sessione grafica (la variabile DISPLAY è vuota): avviare il comando da un terminale del desktop." >&2
  exit 1
fi
bash scripts/build.sh orvalda modello_database database_grande
dest=programma-grande
bash scripts/prepara-cartella.sh "$dest"
# The settings file holds the user's choices: never overwrite it.
[ -f "$dest/TORVEXIN.ini" ] || cp resources/TORVEXIN.ini "$dest/TORVEXIN.ini"
# It holds the services' password: its owner's only, as the database.
chmod 600 "$dest/TORVEXIN.ini"
if [ ! -f "$dest/TORVEXIN.mdb" ]; then
  cp build/TORVEXIN_grande.mdb "$dest/TORVEXIN.mdb"
  chmod 600 "$dest/TORVEXIN.mdb"
fi
exec "$dest/orvalda" "$@"
