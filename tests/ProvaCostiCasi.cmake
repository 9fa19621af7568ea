# Run by CTest (cmake -P): tests/CostiCasi.cmake writing a measure of two passes into made-up cost
# files. A figure the passes moved by less than the factor or the margin is kept (a tiny case ninety
# times dearer, a dear one a third dearer), as is one only a pass moved; one both passes moved by both
# is written as the pass nearest to it; a suite whose cases each moved a little is written whole from
# one pass; a new case is added as its lower pass and a removed one left out; each pass's median
# process and a split suite's mean set-up are taken; a measure with an entry missing or unfinished
# changes nothing; the entries run whole follow the same rule. The file keeps its cases' order, a new
# one after its suite's, a new suite's last, and names written in UTF-8 as gtest's.
#
# Input: COSTI_CASI (tests/CostiCasi.cmake), CARTELLA (a folder to work in).

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${CARTELLA}")
set(errori "")

# Writes each pass's files ("passate": a pass's files split by ";", passes by "@", a file's lines
# by "|", "-" for a file not written), and the stored file; merges them and compares the file written.
function(prova descrizione passate memorizzato atteso)
    string(REPLACE "@" ";" passate "${passate}")
    set(cartelle "")
    set(numero_passata 0)
    foreach(passata IN LISTS passate)
        math(EXPR numero_passata "${numero_passata} + 1")
        set(cartella "${CARTELLA}/${descrizione}/${numero_passata}")
        file(MAKE_DIRECTORY "${cartella}")
        list(APPEND cartelle "${cartella}")
        string(REPLACE "," ";" file_passata "${passata}")
        set(nomi "")
        set(numero 0)
        foreach(misura IN LISTS file_passata)
            math(EXPR numero "${numero} + 1")
            if(NOT misura STREQUAL "-")
                string(REPLACE "|" "\n" misura "${misura}")
                file(WRITE "${cartella}/voce.${numero}.txt" "${misura}\n")
            endif()
            list(APPEND nomi "voce.${numero}.txt")
        endforeach()
    endforeach()
    set(destinazione "${CARTELLA}/${descrizione}/costi.txt")
    file(WRITE "${destinazione}" "${memorizzato}")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DPASSATE=${cartelle}" "-DFILE=${nomi}"
            "-DDESTINAZIONE=${destinazione}" -P "${COSTI_CASI}"
        RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
    file(READ "${destinazione}" scritto)
    if(NOT esito EQUAL 0)
        list(APPEND errori "${descrizione}: the merge failed:\n${uscita}")
    elseif(NOT scritto STREQUAL atteso)
        list(APPEND errori "${descrizione}: written\n${scritto}\nnot\n${atteso}")
    endif()
    set(errori "${errori}" PARENT_SCOPE)
endfunction()

string(CONCAT memorizzato
    "# the heading, kept\n"
    "processo 100\n"
    "suite Stampa 2000\n"
    "caso Rapidi.Uno 10\ncaso Rapidi.Grande 5000\ncaso Cresciuti.Due 400\ncaso Accenti.CiòCheÈ 30\n"
    "caso Stampa.A 4000\ncaso Stampa.B 4000\n"
    "caso Piccoli.A 300\ncaso Piccoli.B 300\ncaso Piccoli.C 300\ncaso Piccoli.D 300\ncaso Piccoli.E 300\n"
    "caso Piccoli.F 300\n"
    "caso Tolto.Via 500\n"
    "caso Nuovi.Vecchio 100\n")
# Two entries, the suite Stampa split between them, read in another order than the stored file's.
set(piccoli_1 "caso Piccoli.A 950|caso Piccoli.B 950|caso Piccoli.C 950|caso Piccoli.D 950|caso Piccoli.E 950|caso Piccoli.F 950")
set(piccoli_2 "caso Piccoli.A 1000|caso Piccoli.B 1000|caso Piccoli.C 1000|caso Piccoli.D 1000|caso Piccoli.E 1000|caso Piccoli.F 1000")
set(passate
    "caso Stampa.B 1200|suite Stampa 1600|${piccoli_1}|suite Piccoli 0|caso Nuovi.Primo 250|caso Nuovi.Vecchio 100|suite Nuovi 0|caso Nuova.Sola 50|suite Nuova 0|processo 90,caso Rapidi.Uno 900|caso Rapidi.Grande 5000|suite Rapidi 0|caso Cresciuti.Due 1500|suite Cresciuti 0|caso Accenti.CiòCheÈ 35|suite Accenti 0|caso Stampa.A 11000|suite Stampa 2400|processo 150"
    "caso Stampa.B 1300|suite Stampa 1600|${piccoli_2}|suite Piccoli 0|caso Nuovi.Primo 300|caso Nuovi.Vecchio 100|suite Nuovi 0|caso Nuova.Sola 40|suite Nuova 0|processo 80,caso Rapidi.Uno 950|caso Rapidi.Grande 5100|suite Rapidi 0|caso Cresciuti.Due 1700|suite Cresciuti 0|caso Accenti.CiòCheÈ 35|suite Accenti 0|caso Stampa.A 4100|suite Stampa 2400|processo 140")
string(CONCAT atteso
    "# the heading, kept\n"
    "processo 100\n"
    "suite Stampa 2000\n"
    "caso Rapidi.Uno 10\ncaso Rapidi.Grande 5000\ncaso Cresciuti.Due 1500\ncaso Accenti.CiòCheÈ 30\n"
    "caso Stampa.A 4000\ncaso Stampa.B 1300\n"
    "caso Piccoli.A 950\ncaso Piccoli.B 950\ncaso Piccoli.C 950\ncaso Piccoli.D 950\ncaso Piccoli.E 950\n"
    "caso Piccoli.F 950\n"
    "caso Nuovi.Vecchio 100\ncaso Nuovi.Primo 250\n"
    "caso Nuova.Sola 40\n")
list(JOIN passate "@" passate_unite)
prova(due_voci "${passate_unite}" "${memorizzato}" "${atteso}")

# Every figure far from the stored ones in both passes: the pass nearest to each, each pass's median
# process, the split suite's mean set-up.
prova(tutto_spostato
    "caso Stampa.A 500|suite Stampa 9000|processo 3000,caso Stampa.B 500|suite Stampa 5000|processo 1500,caso Stampa.C 600|suite Stampa 7000|processo 1200@caso Stampa.A 600|suite Stampa 9000|processo 3100,caso Stampa.B 600|suite Stampa 5000|processo 1600,caso Stampa.C 700|suite Stampa 7000|processo 1300"
    "# stored\nprocesso 100\nsuite Stampa 1000\ncaso Stampa.A 4000\ncaso Stampa.B 4000\n"
    "# stored\nprocesso 1500\nsuite Stampa 7000\ncaso Stampa.A 600\ncaso Stampa.B 600\ncaso Stampa.C 600\n")

# An entry whose process did not end, or that wrote nothing in one pass: the file stays as it was.
list(GET passate 0 prima)
list(GET passate 1 seconda)
string(REGEX REPLACE "\\|processo [0-9]+$" "" seconda_tagliata "${seconda}")
prova(processo_non_finito "${prima}@${seconda_tagliata}" "${memorizzato}" "${memorizzato}")
string(REGEX REPLACE ",.*$" ",-" seconda_mancante "${seconda}")
prova(voce_mancante "${prima}@${seconda_mancante}" "${memorizzato}" "${memorizzato}")

# The entries run whole: the X-server check two and a half times as dear in both passes kept (as on
# a loaded machine), the quick run over three times dearer in both written, one slow in one pass only
# kept, a new entry added, one no longer run left out.
prova(voci_intere
    "voce bench.rapido 13000|voce lenta 5000|voce nuova 700|voce schermo 190000@voce bench.rapido 14000|voce lenta 1100|voce nuova 800|voce schermo 200000"
    "# whole\nvoce bench.rapido 4000\nvoce lenta 1000\nvoce schermo 80000\nvoce tolta 300\n"
    "# whole\nvoce bench.rapido 13000\nvoce lenta 1000\nvoce nuova 700\nvoce schermo 80000\n")

if(errori)
    list(JOIN errori "\n" testo)
    message(FATAL_ERROR "${testo}")
endif()
message(STATUS "Measures written where every pass moved them, kept where they did not")
