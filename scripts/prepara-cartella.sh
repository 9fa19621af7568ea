#!/usr/bin/env bash
# Lays out the program's files in a program folder (first argument: the folder), from a finished build
# (second argument, default build/): the executable and its browser and network plugins, the template database, the
# help pages and the guide, the report files, the provinces' logos and the auditors' workbook template.
# The settings file and the database are the caller's business.
set -euo pipefail
cd "$(dirname "$0")/.."
dest="$1"
compilazione="${2:-build}"
mkdir -p "$dest"
# The folder comes to hold the database, the settings file with the services' password and every file
# of personal data the program writes: its owner's only.
chmod 700 "$dest"
cp -f "$compilazione/src/app/orvalda" "$dest/orvalda"
# The embedded browser's engine, loaded from beside the executable when a window shows a page.
cp -f "$compilazione/src/app/orvalda_browser.so" "$dest/orvalda_browser.so"
# The network engine, loaded from beside the executable at the first request to the services.
cp -f "$compilazione/src/app/orvalda_rete.so" "$dest/orvalda_rete.so"
cp -f "$compilazione/TORVEXIN.zzz" "$dest/TORVEXIN.zzz"
cp -rf resources/HTML "$dest/"
# The guide the windows' F1 names, made from the help pages at build time.
cp -f "$compilazione/NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf" "$dest/"
cp -f resources/report/*.rpt "$dest/"
# The logos of the provinces, read by the windows that head a project.
cp -f resources/province/*.gif "$dest/"
cp -f resources/RiservatoAiRevisoriQV.xlsx "$dest/"
# The Word templates of the register and of the partners' share report.
cp -f resources/_*.docx "$dest/"
# The Word templates of the periodic declaration (docx documents under the names the print opens).
cp -f resources/_*.dat "$dest/"
