# Run by scripts/test.sh (cmake -P) after CTest: tells the grouped entries whose cases took far more
# than the costs they were grouped by, with the cases that cost it and the command that measures their
# executables again. A case new or renamed since the last measure is costed as its suite's other cases,
# and a case that grew keeps its old cost, until the costs are measured again: its entry may then run
# far past its COST and the groups' budget, and start late. A report, never a failure.
#
# Each entry's process wrote what its cases took to TEMPI/<executable>.<n>.txt, in the same measure as
# tests/costi/ (the time less the waits for a processor, so a loaded machine does not look like a
# stale cost); COSTI_VOCI/<executable>.txt lists, for the same <executable>.<n>, the entry's name and
# COST and the cost each case, set-up and the process were given (tests/GruppiTest.cmake). A measured
# case, or an entry as a whole, is told when it took more than FATTORE times its cost and SCARTO
# milliseconds more, which a loaded machine does not reach; a case not measured, costed as its suite's
# others, when it took SCARTO milliseconds more. An entry told as a whole with no such case names its
# dearest overruns instead.
#
# Input: TEMPI and COSTI_VOCI (folders).

cmake_minimum_required(VERSION 3.25)

set(FATTORE 4)
set(SCARTO 5000)

# Whether a time is far over its cost, "stimato" when the cost was not measured.
function(oltre tempo costo stato risultato)
    math(EXPR limite "${costo} * ${FATTORE}")
    math(EXPR eccesso "${tempo} - ${costo}")
    if((tempo GREATER limite OR stato STREQUAL "stimato") AND eccesso GREATER_EQUAL SCARTO)
        set(${risultato} TRUE PARENT_SCOPE)
    else()
        set(${risultato} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Milliseconds as "12.3 s".
function(in_secondi millesimi variabile)
    math(EXPR decimi "(${millesimi} + 50) / 100")
    math(EXPR interi "${decimi} / 10")
    math(EXPR resto "${decimi} % 10")
    set(${variabile} "${interi}.${resto} s" PARENT_SCOPE)
endfunction()

# One line of the report for a case, a set-up or the process: what it took against its cost.
function(descrivi cosa tempo costo stato variabile)
    in_secondi(${tempo} secondi)
    in_secondi(${costo} costo_secondi)
    if(stato STREQUAL "stimato")
        set(come "not measured, costed at ${costo_secondi}")
    else()
        set(come "measured at ${costo_secondi}")
    endif()
    set(${variabile} "    ${cosa}: ${secondi}, ${come}\n" PARENT_SCOPE)
endfunction()

file(GLOB misure "${TEMPI}/*.txt")
list(SORT misure COMPARE NATURAL)
set(rapporto "")
set(da_misurare "")
set(letti "")
foreach(misura IN LISTS misure)
    get_filename_component(voce "${misura}" NAME_WLE)
    string(REGEX REPLACE "\\.[0-9]+$" "" eseguibile "${voce}")
    if(NOT eseguibile IN_LIST letti)
        list(APPEND letti "${eseguibile}")
        if(EXISTS "${COSTI_VOCI}/${eseguibile}.txt")
            file(STRINGS "${COSTI_VOCI}/${eseguibile}.txt" righe ENCODING UTF-8)
            foreach(riga IN LISTS righe)
                if(riga MATCHES "^voce ([^ ]+) ([0-9]+) (.+)$")
                    set("costo.${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
                    set("nome.${CMAKE_MATCH_1}" "${CMAKE_MATCH_3}")
                elseif(riga MATCHES "^processo ([^ ]+) ([0-9]+)$")
                    set("costo.${CMAKE_MATCH_1}.processo" ${CMAKE_MATCH_2})
                elseif(riga MATCHES "^(suite|caso) ([^ ]+) ([^ ]+) ([0-9]+)( ([a-z]+))?$")
                    set("costo.${CMAKE_MATCH_2}.${CMAKE_MATCH_1}.${CMAKE_MATCH_3}" ${CMAKE_MATCH_4})
                    set("stato.${CMAKE_MATCH_2}.${CMAKE_MATCH_1}.${CMAKE_MATCH_3}" "${CMAKE_MATCH_6}")
                endif()
            endforeach()
        endif()
    endif()
    # A file left by an entry the build no longer registers.
    if(NOT DEFINED "costo.${voce}")
        continue()
    endif()

    # What each case, set-up and the process took against its cost; the overruns, as
    # "<overrun, padded>|<line>" for the dearest first.
    file(STRINGS "${misura}" righe REGEX "^(processo|suite|caso) " ENCODING UTF-8)
    set(totale 0)
    set(casi_oltre "")
    set(eccessi "")
    foreach(riga IN LISTS righe)
        if(riga MATCHES "^processo ([0-9]+)$")
            set(tempo ${CMAKE_MATCH_1})
            set(costo ${costo.${voce}.processo})
            set(stato "")
            set(cosa "the process's start and end")
        elseif(riga MATCHES "^(suite|caso) ([^ ]+) ([0-9]+)$")
            set(tempo ${CMAKE_MATCH_3})
            set(costo 0)
            if(DEFINED "costo.${voce}.${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
                set(costo ${costo.${voce}.${CMAKE_MATCH_1}.${CMAKE_MATCH_2}})
            endif()
            set(stato "${stato.${voce}.${CMAKE_MATCH_1}.${CMAKE_MATCH_2}}")
            if(CMAKE_MATCH_1 STREQUAL "suite")
                set(cosa "set-up of ${CMAKE_MATCH_2}")
            else()
                set(cosa "${CMAKE_MATCH_2}")
            endif()
        else()
            continue()
        endif()
        math(EXPR totale "${totale} + ${tempo}")
        descrivi("${cosa}" ${tempo} ${costo} "${stato}" testo)
        oltre(${tempo} ${costo} "${stato}" lontano)
        if(lontano)
            string(APPEND casi_oltre "${testo}")
        endif()
        math(EXPR eccesso "${tempo} - ${costo}")
        if(eccesso GREATER 0)
            math(EXPR eccesso "1000000000 + ${eccesso}")
            list(APPEND eccessi "${eccesso}|${testo}")
        endif()
    endforeach()

    oltre(${totale} ${costo.${voce}} "" voce_oltre)
    if(voce_oltre AND casi_oltre STREQUAL "")
        # No one case is far over: the dearest three overruns.
        list(SORT eccessi ORDER DESCENDING)
        list(SUBLIST eccessi 0 3 eccessi)
        foreach(eccesso IN LISTS eccessi)
            string(REGEX REPLACE "^[0-9]+\\|" "" testo "${eccesso}")
            string(APPEND casi_oltre "${testo}")
        endforeach()
    endif()
    if(NOT casi_oltre STREQUAL "")
        in_secondi(${totale} secondi)
        in_secondi(${costo.${voce}} costo_secondi)
        string(APPEND rapporto "  ${nome.${voce}}: ${secondi} against a COST of ${costo_secondi}\n"
            "${casi_oltre}")
        if(NOT eseguibile IN_LIST da_misurare)
            list(APPEND da_misurare "${eseguibile}")
        endif()
    endif()
endforeach()

if(NOT rapporto STREQUAL "")
    list(JOIN da_misurare " " eseguibili)
    message(NOTICE "Entries that took far longer than the costs their cases were grouped by (tests/README.md, "
        "\"Stale entries\"):\n${rapporto}"
        "Measure their cases again and commit tests/costi/: bash scripts/misura-costi.sh ${eseguibili}")
endif()
