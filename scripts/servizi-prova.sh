#!/usr/bin/env bash
# Tries a new installation against the local stand-in of the region's services: builds the
# program, lays out a separate program folder "programma-prova/" whose settings file points at
# the stand-in (an empty database from the template, so the start offers a new installation),
# and runs the stand-in on 127.0.0.1 until Ctrl-C. Start the program in another terminal with
#     programma-prova/orvalda
# Optional argument: the port (default 8765).
set -euo pipefail
cd "$(dirname "$0")/.."
porta="${1:-8765}"
bash scripts/build.sh orvalda modello_database servizi_prova
dest=programma-prova
bash scripts/prepara-cartella.sh "$dest"
if [ ! -f "$dest/TORVEXIN.mdb" ]; then
  cp build/TORVEXIN.zzz "$dest/TORVEXIN.mdb"
  chmod 600 "$dest/TORVEXIN.mdb"
fi
# The settings file: windows-1252 text with CR LF ends; the connection section comes from the stand-in.
{
  printf '[BaseDati]\r\nDatabase=\r\n[Installazione]\r\nTipo=\r\n[CONNESSIONE]\r\nPWD=\r\n'
  build/tools/servizi_prova --sezione resources/demo "$porta" | sed 's/$/\r/'
} > "$dest/TORVEXIN.ini"
# It holds the services' password: its owner's only, as the database.
chmod 600 "$dest/TORVEXIN.ini"
echo "Cartella di prova pronta: $dest (avviare $dest/orvalda in un altro terminale)."
exec build/tools/servizi_prova resources/demo "$porta"
