# Run by CTest (cmake -P): the grouping of tests/GruppiTest.cmake on a made-up executable (a script
# that lists cases as gtest lists them) and made-up costs, read back from the CTest file it writes:
# every case run by exactly one entry, suites packed within the budget, a case above the budget
# alone, a suite's set-up paid by each of its parts, an unmeasured case costed as its suite's
# measured ones, an unmeasured suite as the median case, a case named in UTF-8 read with its cost,
# and entries written without any cost file.
#
# Input: GRUPPI (tests/GruppiTest.cmake), CARTELLA (a folder to work in), CODICE_SALTATO.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${CARTELLA}")
file(MAKE_DIRECTORY "${CARTELLA}")
set(eseguibile "${CARTELLA}/prova")
file(WRITE "${eseguibile}" "#!/bin/sh\ncat <<'FINE'\n"
    "Leggere.\n  Uno\n  Due\n"
    "Scrivere.\n  Tre\n"
    "Pesante.\n  Rapido\n  Lento\n"
    "Risoluzioni/Stampa.\n  Pagina/0  # GetParam() = 96\n  Pagina/1  # GetParam() = 300\n"
    "  Pagina/2  # GetParam() = 1200\n  Pagina/3  # GetParam() = 2400\n"
    "Nuova.\n  Prima\n  DISABLED_Figlio\n"
    "Accenti.\n  Però\n"
    "FINE\n")
file(CHMOD "${eseguibile}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE "${CARTELLA}/costi.txt"
    "# made up\n"
    "processo 200\n"
    "suite Risoluzioni/Stampa 1000\n"
    "caso Leggere.Uno 100\ncaso Leggere.Due 100\ncaso Scrivere.Tre 300\n"
    "caso Pesante.Lento 25000\ncaso Pesante.Rapido 50\n"
    "caso Risoluzioni/Stampa.Pagina/0 4000\ncaso Risoluzioni/Stampa.Pagina/1 4000\n"
    "caso Risoluzioni/Stampa.Pagina/2 4000\n"
    "caso Scomparso.DaTempo 9000\n"
    "caso Accenti.Però 6000\n")
set(tutti_i_casi Leggere.Uno Leggere.Due Scrivere.Tre Pesante.Lento Pesante.Rapido
    Risoluzioni/Stampa.Pagina/0 Risoluzioni/Stampa.Pagina/1 Risoluzioni/Stampa.Pagina/2
    Risoluzioni/Stampa.Pagina/3 Nuova.Prima Nuova.DISABLED_Figlio Accenti.Però)

set(errori "")

# Writes the groups with the given cost file and reads them back as "<name> <COST> <case>,<case>...",
# checking on the way that every entry reports a skip and that every case runs in exactly one entry.
function(raggruppa costi risultato)
    # Not named as the build's group files, which scripts/misura-costi.sh runs.
    set(file_ctest "${CARTELLA}/prova_voci.cmake")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -D NOME=prova -D "ESEGUIBILE=${eseguibile}" -D "FILE_CTEST=${file_ctest}"
            -D "COSTI=${costi}" -D "TEMPI=${CARTELLA}/tempi" -D "ELENCO=${CARTELLA}/prova_costi.txt" -D BUDGET=10000 -D COSTO_IGNOTO=500 -D SUITE_PER_GRUPPO=6
            -D ETICHETTE=logica -D AMBIENTE=QT_QPA_PLATFORM=offscreen -D ATTESA=10
            -D "CODICE_SALTATO=${CODICE_SALTATO}" -P "${GRUPPI}"
        RESULT_VARIABLE esito
        ERROR_VARIABLE messaggi)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "Groups not written with ${costi}:\n${messaggi}")
    endif()
    file(STRINGS "${file_ctest}" righe)
    set(voci "")
    set(visti "")
    set(filtro "")
    foreach(riga IN LISTS righe)
        if(riga MATCHES "^add_test\\(\\[==\\[([^]]*)\\]==\\] \\[==\\[[^]]*\\]==\\] \\[==\\[--gtest_filter=([^]]*)\\]==\\]\\)$")
            set(nome "${CMAKE_MATCH_1}")
            string(REPLACE ":" ";" filtro "${CMAKE_MATCH_2}")
        elseif(riga MATCHES "SKIP_RETURN_CODE ([0-9]+) COST ([0-9.]+)\\)$")
            if(NOT CMAKE_MATCH_1 EQUAL CODICE_SALTATO)
                list(APPEND errori "${nome} reports no skip")
            endif()
            set(costo "${CMAKE_MATCH_2}")
            # A whole suite's filter stands for each of its cases.
            set(casi "")
            foreach(voce_filtro IN LISTS filtro)
                if(voce_filtro MATCHES "^(.*)\\.\\*$")
                    foreach(caso IN LISTS tutti_i_casi)
                        string(FIND "${caso}" "${CMAKE_MATCH_1}." inizio)
                        if(inizio EQUAL 0)
                            list(APPEND casi "${caso}")
                        endif()
                    endforeach()
                else()
                    list(APPEND casi "${voce_filtro}")
                endif()
            endforeach()
            foreach(caso IN LISTS casi)
                if(caso IN_LIST visti)
                    list(APPEND errori "${caso} runs in two entries")
                endif()
                list(APPEND visti "${caso}")
            endforeach()
            list(JOIN casi "," casi)
            list(APPEND voci "${nome} ${costo} ${casi}")
        endif()
    endforeach()
    foreach(caso IN LISTS tutti_i_casi)
        if(NOT caso IN_LIST visti)
            list(APPEND errori "${caso} runs in no entry")
        endif()
    endforeach()
    set(errori "${errori}" PARENT_SCOPE)
    set(${risultato} "${voci}" PARENT_SCOPE)
endfunction()

# With the costs: the case above the budget is alone, not added to its cheap sibling's part;
# the parameterised suite (3 × 4 s measured, its fourth case 4 s as they are, 1 s of set-up) in two
# parts under 10 s, each paying the set-up; the cheap suites share an entry past the split ones
# (0.2 s of process, 0.5 s of cases, the unmeasured suite at the median case, 4 s, its disabled
# case at nothing); the accented case's 6 s do not fit beside them.
raggruppa("${CARTELLA}/costi.txt" voci)
set(attese
    "prova.Pesante.1di2 0.250 Pesante.Rapido"
    "prova.Pesante.2di2 25.200 Pesante.Lento"
    "prova.Risoluzioni/Stampa.1di2 9.200 Risoluzioni/Stampa.Pagina/0,Risoluzioni/Stampa.Pagina/1"
    "prova.Risoluzioni/Stampa.2di2 9.200 Risoluzioni/Stampa.Pagina/2,Risoluzioni/Stampa.Pagina/3"
    "prova.Leggere+Scrivere+Nuova 4.700 Leggere.Uno,Leggere.Due,Scrivere.Tre,Nuova.Prima,Nuova.DISABLED_Figlio"
    "prova.Accenti 6.200 Accenti.Però")
if(NOT voci STREQUAL attese)
    list(JOIN voci "\n  " lette)
    list(JOIN attese "\n  " volute)
    list(APPEND errori "With the costs, the entries are\n  ${lette}\nnot\n  ${volute}")
endif()

# Without a cost file every case costs the same, and every case still runs.
raggruppa("${CARTELLA}/mancante.txt" voci)
if(NOT voci STREQUAL "prova.Leggere+Scrivere+Pesante+Risoluzioni/Stampa+Nuova+Accenti 5.800 Leggere.Uno,Leggere.Due,Scrivere.Tre,Pesante.Lento,Pesante.Rapido,Risoluzioni/Stampa.Pagina/0,Risoluzioni/Stampa.Pagina/1,Risoluzioni/Stampa.Pagina/2,Risoluzioni/Stampa.Pagina/3,Nuova.Prima,Nuova.DISABLED_Figlio,Accenti.Però")
    list(JOIN voci "\n  " lette)
    list(APPEND errori "Without costs, the entries are\n  ${lette}")
endif()

if(errori)
    list(JOIN errori "\n" testo)
    message(FATAL_ERROR "${testo}")
endif()
message(STATUS "Groups made by cost as expected")
