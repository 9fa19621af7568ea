#!/usr/bin/env bash
# Installs, builds, lays out a ready program folder in programma/ and starts the program there, with
# the local stand-in of the region's services running beside it on this computer until the program
# ends. Arguments are passed to the program (for example DEBUG).
set -euo pipefail
cd "$(dirname "$0")/.."
# The program opens windows: without a display it would only stop with Qt's English message, and
# only once the build is over.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Nessuna sessione grafica (la variabile DISPLAY è vuota): avviare il comando da un terminale del desktop." >&2
  exit 1
fi
# Only what the program folder needs: the executable, the template, the demo database and the stand-in.
bash scripts/build.sh orvalda modello_database database_demo servizi_prova
bash scripts/prepara-cartella.sh programma
# The settings file holds the user's choices (the database path): never overwrite it.
[ -f programma/TORVEXIN.ini ] || cp resources/TORVEXIN.ini programma/TORVEXIN.ini
# It holds the services' password: its owner's only, as the database.
chmod 600 programma/TORVEXIN.ini
# A user without a database of their own starts on the fictional demo database.
database=$(tr -d '\r' < programma/TORVEXIN.ini | sed -n 's/^[Dd][Aa][Tt][Aa][Bb][Aa][Ss][Ee][[:space:]]*=[[:space:]]*//p' | head -n 1)
if [ -z "$database" ] && [ ! -f programma/TORVEXIN.mdb ]; then
  cp build/TORVEXIN_demo.mdb programma/TORVEXIN.mdb
  chmod 600 programma/TORVEXIN.mdb
fi

# The stand-in of the services on a free port of 127.0.0.1. It writes its addresses into the
# settings file only when the folder's database is the demo's and the settings name no services of
# the user's, then says so on its first line; it is stopped when the program ends.
uscita=$(mktemp)
build/tools/servizi_prova --impostazioni programma resources/demo 0 > "$uscita" 2>&1 &
servizi=$!
trap 'kill "$servizi" 2> /dev/null || true; wait "$servizi" 2> /dev/null || true; rm -f "$uscita"' EXIT
# Ctrl-C or a kill ends the script through its EXIT trap too.
trap 'exit 130' INT TERM
for _ in $(seq 100); do
  if grep -q '^PRONTO' "$uscita" || ! kill -0 "$servizi" 2> /dev/null; then
    break
  fi
  sleep 0.1
done
if grep -q '^PRONTO' "$uscita"; then
  echo "Servizi di prova: $(sed -n 's/^PRONTO //p' "$uscita")"
else
  echo "Servizi di prova non avviati:" >&2
  cat "$uscita" >&2
fi

codice=0
programma/orvalda "$@" || codice=$?
exit "$codice"
