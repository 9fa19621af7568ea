#!/usr/bin/env bash
# Installs, builds, lays out a ready program folder in programma/ and starts the program there.
# Arguments are passed to the program (for example DEBUG).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the program folder needs: the executable, the template and the demo database.
bash scripts/build.sh orvalda modello_database database_demo
bash scripts/prepara-cartella.sh programma
# The settings file holds the user's choices (the database path): never overwrite it.
[ -f programma/TORVEXIN.ini ] || cp resources/TORVEXIN.ini programma/TORVEXIN.ini
# A user without a database of their own starts on the fictional demo database.
database=$(tr -d '\r' < programma/TORVEXIN.ini | sed -n 's/^[Dd][Aa][Tt][Aa][Bb][Aa][Ss][Ee][[:space:]]*=[[:space:]]*//p' | head -n 1)
if [ -z "$database" ] && [ ! -f programma/TORVEXIN.mdb ]; then
  cp build/TORVEXIN_demo.mdb programma/TORVEXIN.mdb
  chmod 600 programma/TORVEXIN.mdb
fi
exec programma/orvalda "$@"
