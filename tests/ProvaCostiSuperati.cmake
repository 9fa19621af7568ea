# Run by CTest (cmake -P): the report of tests/CostiSuperati.cmake on a made-up executable, grouped by
# tests/GruppiTest.cmake from made-up costs and run by CTest, its cases' times planted: a new case far
# dearer than its suite's, a renamed one three times its suite's, and an entry dearer as a whole than
# any one of its cases, are told with the command that measures the executable again; a measured case
# within the factor or within the margin, and the same entries within their costs, are not.
#
# Input: GRUPPI (tests/GruppiTest.cmake), SUPERATI (tests/CostiSuperati.cmake), CTEST, CARTELLA (a
# folder to work in).

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${CARTELLA}")
file(MAKE_DIRECTORY "${CARTELLA}")
# The made-up executable lists its cases as gtest does and, run with a filter, writes the planted
# time of each case the filter names to ORVALDA_TEMPI_CASI, as the tests' main does.
set(eseguibile "${CARTELLA}/prova")
file(WRITE "${eseguibile}" [=[#!/bin/sh
if [ "$1" = --gtest_list_tests ]; then
  cat <<'FINE'
Leggere.
  Uno
  Due
Nuovi.
  Vecchio
  Nuovo
Rinominati.
  Misurato
  Rinominato
Lenti.
  Dieci
Piccoli.
  A
  B
  C
  D
  E
  F
FINE
  exit 0
fi
set -f
filtro="${1#--gtest_filter=}"
: > "$ORVALDA_TEMPI_CASI"
while read -r tipo nome tempo; do
  IFS=:
  for schema in $filtro; do
    case "$nome" in
      $schema) echo "$tipo $nome $tempo" >> "$ORVALDA_TEMPI_CASI"; break ;;
    esac
  done
  unset IFS
done < "$(dirname "$0")/piantati.txt"
echo "processo 40" >> "$ORVALDA_TEMPI_CASI"
]=])
file(CHMOD "${eseguibile}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Measured but for the new case and the renamed one, which cost as their suites' other case: the
# suites in three entries.
file(WRITE "${CARTELLA}/costi.txt" "processo 50\n"
    "caso Leggere.Uno 100\ncaso Leggere.Due 100\ncaso Nuovi.Vecchio 300\ncaso Rinominati.Misurato 3000\n"
    "caso Lenti.Dieci 10000\n"
    "caso Piccoli.A 200\ncaso Piccoli.B 200\ncaso Piccoli.C 200\ncaso Piccoli.D 200\ncaso Piccoli.E 200\n"
    "caso Piccoli.F 200\n")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -D NOME=prova -D "ESEGUIBILE=${eseguibile}"
        -D "FILE_CTEST=${CARTELLA}/prova_gruppi.cmake" -D "COSTI=${CARTELLA}/costi.txt"
        -D "TEMPI=${CARTELLA}/tempi" -D "ELENCO=${CARTELLA}/costi-voci/prova.txt" -D BUDGET=10000
        -D COSTO_IGNOTO=500 -D SUITE_PER_GRUPPO=6 -D ETICHETTE=logica -D AMBIENTE=LC_ALL=C -D ATTESA=10
        -D CODICE_SALTATO=77 -P "${GRUPPI}"
    RESULT_VARIABLE esito
    ERROR_VARIABLE messaggi)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "Groups not written:\n${messaggi}")
endif()
file(WRITE "${CARTELLA}/CTestTestfile.cmake" "include([==[${CARTELLA}/prova_gruppi.cmake]==])\n")

set(errori "")

# Runs the entries with the planted times and returns what the report says.
function(rapporto piantati risultato)
    string(REPLACE ";" "\n" piantati "${piantati}")
    file(WRITE "${CARTELLA}/piantati.txt" "${piantati}\n")
    file(REMOVE_RECURSE "${CARTELLA}/tempi")
    file(MAKE_DIRECTORY "${CARTELLA}/tempi")
    execute_process(COMMAND "${CTEST}" --test-dir "${CARTELLA}"
        RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "The made-up entries did not run:\n${uscita}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -D "TEMPI=${CARTELLA}/tempi"
            -D "COSTI_VOCI=${CARTELLA}/costi-voci" -P "${SUPERATI}"
        RESULT_VARIABLE esito OUTPUT_VARIABLE testo ERROR_VARIABLE testo)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "The report failed:\n${testo}")
    endif()
    set(${risultato} "${testo}" PARENT_SCOPE)
endfunction()

# The new case (costed 0.3 s as its suite's other case) takes 30 s, the renamed one (3 s) 9 s; the
# small suite's cases 1 s more each, so that their entry takes 7.2 s against 1.25 s though none is
# over alone; a case 4 s over and one 3.5 times its cost (as on a loaded machine) are within the
# margin and the factor.
rapporto("caso Leggere.Uno 100;caso Leggere.Due 4100;caso Nuovi.Vecchio 300;caso Nuovi.Nuovo 30000;caso Rinominati.Misurato 3000;caso Rinominati.Rinominato 9000;caso Lenti.Dieci 35000;caso Piccoli.A 1200;caso Piccoli.B 1200;caso Piccoli.C 1200;caso Piccoli.D 1200;caso Piccoli.E 1200;caso Piccoli.F 1200" testo)
string(CONCAT atteso
    "Entries that took far longer than the costs their cases were grouped by (tests/README.md, "
    "\"Stale entries\"):\n"
    "  prova.Leggere+Nuovi+Rinominati: 46.5 s against a COST of 6.9 s\n"
    "    Nuovi.Nuovo: 30.0 s, not measured, costed at 0.3 s\n"
    "    Rinominati.Rinominato: 9.0 s, not measured, costed at 3.0 s\n"
    "  prova.Piccoli: 7.2 s against a COST of 1.3 s\n"
    "    Piccoli.F: 1.2 s, measured at 0.2 s\n"
    "    Piccoli.E: 1.2 s, measured at 0.2 s\n"
    "    Piccoli.D: 1.2 s, measured at 0.2 s\n"
    "Measure their cases again and commit tests/costi/: bash scripts/misura-costi.sh prova\n")
if(NOT testo STREQUAL atteso)
    list(APPEND errori "With a new dear case and a dearer entry, the report is\n${testo}\nnot\n${atteso}")
endif()

# The same entries within their costs, on a machine a little slower: nothing is told.
rapporto("caso Leggere.Uno 200;caso Leggere.Due 250;caso Nuovi.Vecchio 300;caso Nuovi.Nuovo 900;caso Rinominati.Misurato 3500;caso Rinominati.Rinominato 4000;caso Lenti.Dieci 14000;caso Piccoli.A 250;caso Piccoli.B 250;caso Piccoli.C 250;caso Piccoli.D 250;caso Piccoli.E 250;caso Piccoli.F 250" testo)
if(NOT testo STREQUAL "")
    list(APPEND errori "Within the costs, the report is\n${testo}")
endif()

if(errori)
    list(JOIN errori "\n" testo)
    message(FATAL_ERROR "${testo}")
endif()
message(STATUS "Entries far over their costs told, the others not")
