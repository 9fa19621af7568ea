# Run by CTest (cmake -P): tests/CostiCasi.cmake writing a measure into made-up cost files. A figure
# the measure moved by less than the factor or the margin is kept (a case twice as dear on a loaded
# machine, a tiny case ninety times), one it moved by both is written, a suite whose cases each moved
# a little is written whole, a new case is added and a removed one left out; the median process and
# a split suite's mean set-up are taken; an incomplete measure changes nothing; the entries run whole
# follow the same rule.
#
# The file keeps its cases' order, a new one after its suite's, a new suite's last, and names
# written in UTF-8 as gtest's.
#
# Input: COSTI_CASI (tests/CostiCasi.cmake), CARTELLA (a folder to work in).

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${CARTELLA}")
file(MAKE_DIRECTORY "${CARTELLA}")
set(errori "")

# Writes the measure's files and the stored file, merges them and compares the file written.
function(prova descrizione misure memorizzato atteso)
    set(file_misure "")
    set(numero 0)
    foreach(misura IN LISTS misure)
        math(EXPR numero "${numero} + 1")
        if(NOT misura STREQUAL "-")
            string(REPLACE "|" "\n" misura "${misura}")
            file(WRITE "${CARTELLA}/misura.${numero}.txt" "${misura}\n")
        endif()
        list(APPEND file_misure "${CARTELLA}/misura.${numero}.txt")
    endforeach()
    file(WRITE "${CARTELLA}/costi.txt" "${memorizzato}")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DMISURA=${file_misure}" "-DDESTINAZIONE=${CARTELLA}/costi.txt"
            -P "${COSTI_CASI}"
        RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
    file(READ "${CARTELLA}/costi.txt" scritto)
    file(REMOVE "${CARTELLA}/costi.txt")
    file(GLOB vecchie "${CARTELLA}/misura.*.txt")
    if(vecchie)
        file(REMOVE ${vecchie})
    endif()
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
# Two entries, the suite Stampa split between them.
set(prima "caso Rapidi.Uno 900|caso Rapidi.Grande 5000|suite Rapidi 0|caso Cresciuti.Due 1500|suite Cresciuti 0|caso Accenti.CiòCheÈ 35|suite Accenti 0|caso Stampa.A 7900|suite Stampa 2400|processo 150")
set(seconda "caso Stampa.B 1500|suite Stampa 1600|caso Piccoli.A 700|caso Piccoli.B 700|caso Piccoli.C 700|caso Piccoli.D 700|caso Piccoli.E 700|caso Piccoli.F 700|suite Piccoli 0|caso Nuovi.Primo 250|caso Nuovi.Vecchio 100|suite Nuovi 0|caso Nuova.Sola 50|suite Nuova 0|processo 90")
string(CONCAT atteso
    "# the heading, kept\n"
    "processo 100\n"
    "suite Stampa 2000\n"
    "caso Rapidi.Uno 10\ncaso Rapidi.Grande 5000\ncaso Cresciuti.Due 1500\ncaso Accenti.CiòCheÈ 30\n"
    "caso Stampa.A 4000\ncaso Stampa.B 1500\n"
    "caso Piccoli.A 700\ncaso Piccoli.B 700\ncaso Piccoli.C 700\ncaso Piccoli.D 700\ncaso Piccoli.E 700\n"
    "caso Piccoli.F 700\n"
    "caso Nuovi.Vecchio 100\ncaso Nuovi.Primo 250\n"
    "caso Nuova.Sola 50\n")
# The entries read in another order than the stored file's: the file keeps its order.
prova("A measure of two entries" "${seconda};${prima}" "${memorizzato}" "${atteso}")

# Every figure far from the stored ones: the process's median, the split suite's mean set-up.
prova("A measure that moved everything"
    "caso Stampa.A 500|suite Stampa 9000|processo 3000;caso Stampa.B 500|suite Stampa 5000|processo 1500;caso Stampa.C 600|suite Stampa 7000|processo 1200"
    "# stored\nprocesso 100\nsuite Stampa 1000\ncaso Stampa.A 4000\ncaso Stampa.B 4000\n"
    "# stored\nprocesso 1500\nsuite Stampa 7000\ncaso Stampa.A 500\ncaso Stampa.B 500\ncaso Stampa.C 600\n")

# An entry whose process did not end, or did not write at all: the file stays as it was.
prova("A process that did not end" "${prima};caso Stampa.B 1500|suite Stampa 1600"
    "${memorizzato}" "${memorizzato}")
prova("An entry that wrote nothing" "${prima};-" "${memorizzato}" "${memorizzato}")

# The entries run whole: the X-server check half as dear again kept, the quick run twice and 5 s
# dearer written, a new entry added, one no longer run left out.
prova("The entries run whole"
    "voce bench.rapido 9000|voce nuova 700|voce schermo 120000"
    "# whole\nvoce bench.rapido 4000\nvoce schermo 80000\nvoce tolta 300\n"
    "# whole\nvoce bench.rapido 9000\nvoce nuova 700\nvoce schermo 80000\n")

if(errori)
    list(JOIN errori "\n" testo)
    message(FATAL_ERROR "${testo}")
endif()
message(STATUS "Measures written where they moved, kept where they did not")
