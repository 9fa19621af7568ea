# Run by scripts/misura-costi.sh (cmake -P) after a measure: writes the figures measured into a cost
# file tests/GruppiTest.cmake groups the cases by (or tests/costi/voci.txt), keeping each stored
# figure the measure does not move far. The lines are "processo <ms>" (a process's start and end),
# "suite <suite> <ms>" (a suite's set-up and tear-down), "caso <suite>.<case> <ms>", as the tests'
# main writes them for each entry of an executable (ORVALDA_TEMPI_CASI), or "voce <entry> <ms>" for
# the entries CTest runs whole. Of the entries' processes the median is kept, of a split suite's
# parts the mean set-up.
#
# A figure is written again only when the new one is more than FATTORE times the stored one, or less
# than its FATTORE-th part, and differs from it by at least SCARTO milliseconds: so a measure on a
# busier or another machine, whose figures wander by less, changes nothing, and the groups change
# only where a case did. A suite whose cases and set-up together moved that far is written again
# whole, for its cases may have moved a little each. A case or a suite measured for the first time is
# written as measured; what the measure no longer holds (a case removed or renamed) is left out.
# When an entry's file is missing, or has no "processo" line (its process did not end), the cost file
# is kept as it was.
#
# Input: MISURA (the files of the figures measured, a list), DESTINAZIONE (the cost file, read and
# written again).

cmake_minimum_required(VERSION 3.25)

set(FATTORE 2)
set(SCARTO 1000)

# Whether a figure moved far enough from the stored one to be written again.
function(spostato nuovo vecchio risultato)
    math(EXPR doppio_nuovo "${nuovo} * ${FATTORE}")
    math(EXPR doppio_vecchio "${vecchio} * ${FATTORE}")
    math(EXPR differenza "${nuovo} - ${vecchio}")
    if(differenza LESS 0)
        math(EXPR differenza "-${differenza}")
    endif()
    if((nuovo GREATER doppio_vecchio OR doppio_nuovo LESS vecchio) AND differenza GREATER_EQUAL SCARTO)
        set(${risultato} TRUE PARENT_SCOPE)
    else()
        set(${risultato} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The stored figures, and the file's heading.
set(intestazione "")
if(EXISTS "${DESTINAZIONE}")
    file(STRINGS "${DESTINAZIONE}" righe)
    foreach(riga IN LISTS righe)
        if(riga MATCHES "^#")
            string(APPEND intestazione "${riga}\n")
        elseif(riga MATCHES "^processo ([0-9]+)$")
            set("vecchio.processo" ${CMAKE_MATCH_1})
        elseif(riga MATCHES "^(suite|caso|voce) ([^ ]+) ([0-9]+)$")
            set("vecchio.${CMAKE_MATCH_1}.${CMAKE_MATCH_2}" ${CMAKE_MATCH_3})
        endif()
    endforeach()
endif()

# The figures measured, in their order: each suite's cases come before its "suite" line.
get_filename_component(nome "${DESTINAZIONE}" NAME_WE)
set(suite_misurate "")
set(voci_misurate "")
set(processi "")
set(completa TRUE)
foreach(file_misura IN LISTS MISURA)
    if(NOT EXISTS "${file_misura}")
        set(completa FALSE)
        continue()
    endif()
    file(STRINGS "${file_misura}" righe REGEX "^(processo|suite|caso|voce) ")
    set(casi_della_suite "")
    set(finita FALSE)
    set(di_casi FALSE)
    foreach(riga IN LISTS righe)
        if(riga MATCHES "^processo ([0-9]+)$")
            list(APPEND processi ${CMAKE_MATCH_1})
            set(finita TRUE)
        elseif(riga MATCHES "^caso ([^ ]+) ([0-9]+)$")
            set("nuovo.caso.${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
            list(APPEND casi_della_suite "${CMAKE_MATCH_1}")
            set(di_casi TRUE)
        elseif(riga MATCHES "^suite ([^ ]+) ([0-9]+)$")
            list(APPEND "impianti.${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
            list(APPEND "casi.${CMAKE_MATCH_1}" ${casi_della_suite})
            if(NOT CMAKE_MATCH_1 IN_LIST suite_misurate)
                list(APPEND suite_misurate "${CMAKE_MATCH_1}")
            endif()
            set(casi_della_suite "")
            set(di_casi TRUE)
        elseif(riga MATCHES "^voce ([^ ]+) ([0-9]+)$")
            set("nuovo.voce.${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
            list(APPEND voci_misurate "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(di_casi AND NOT finita)
        set(completa FALSE)
    endif()
endforeach()
if(NOT completa)
    message(NOTICE "${nome}: an entry's process did not end, ${DESTINAZIONE} kept as it was")
    return()
endif()
# The median process, and each suite's mean set-up.
list(LENGTH processi numero_processi)
if(numero_processi GREATER 0)
    list(SORT processi COMPARE NATURAL)
    math(EXPR mezzo "${numero_processi} / 2")
    list(GET processi ${mezzo} "nuovo.processo")
endif()
foreach(suite IN LISTS suite_misurate)
    list(LENGTH "impianti.${suite}" parti)
    list(JOIN "impianti.${suite}" "+" somma)
    math(EXPR "nuovo.suite.${suite}" "(${somma}) / ${parti}")
endforeach()

set(scritte 0)
set(tenute 0)
# The figure to write for a key: the stored one, unless the measure moved it (or "tutta" is TRUE).
macro(scegli chiave tutta)
    set(scelto "${nuovo.${chiave}}")
    if(DEFINED "vecchio.${chiave}" AND NOT ${tutta})
        spostato(${nuovo.${chiave}} ${vecchio.${chiave}} mosso)
        if(NOT mosso)
            set(scelto "${vecchio.${chiave}}")
        endif()
    endif()
    if(DEFINED "vecchio.${chiave}" AND scelto STREQUAL "${vecchio.${chiave}}")
        math(EXPR tenute "${tenute} + 1")
    else()
        math(EXPR scritte "${scritte} + 1")
    endif()
endmacro()

set(testo "")
if(numero_processi GREATER 0)
    scegli(processo FALSE)
    string(APPEND testo "processo ${scelto}\n")
endif()
set(testo_casi "")
foreach(suite IN LISTS suite_misurate)
    # A suite without set-up of its own is stored without its line.
    if(NOT DEFINED "vecchio.suite.${suite}")
        set("vecchio.suite.${suite}" 0)
    endif()
    # The suite as a whole: its set-up and the cases measured both times.
    set(nuovo_totale ${nuovo.suite.${suite}})
    set(vecchio_totale ${vecchio.suite.${suite}})
    foreach(caso IN LISTS "casi.${suite}")
        if(DEFINED "vecchio.caso.${caso}")
            math(EXPR nuovo_totale "${nuovo_totale} + ${nuovo.caso.${caso}}")
            math(EXPR vecchio_totale "${vecchio_totale} + ${vecchio.caso.${caso}}")
        endif()
    endforeach()
    spostato(${nuovo_totale} ${vecchio_totale} intera)
    scegli("suite.${suite}" intera)
    if(NOT scelto EQUAL 0)
        string(APPEND testo "suite ${suite} ${scelto}\n")
    endif()
    foreach(caso IN LISTS "casi.${suite}")
        scegli("caso.${caso}" intera)
        string(APPEND testo_casi "caso ${caso} ${scelto}\n")
    endforeach()
endforeach()
string(APPEND testo "${testo_casi}")
foreach(voce IN LISTS voci_misurate)
    scegli("voce.${voce}" FALSE)
    string(APPEND testo "voce ${voce} ${scelto}\n")
endforeach()

if(intestazione STREQUAL "")
    if(voci_misurate)
        set(intestazione "# Milliseconds each entry CTest runs whole took, written by scripts/misura-costi.sh and read by\n"
            "# tests/CMakeLists.txt (the entries' COST).\n")
    else()
        set(intestazione "# Milliseconds the cases of ${nome} cost, written by scripts/misura-costi.sh and read by\n"
            "# tests/GruppiTest.cmake: a process's start and end, each suite's set-up, each case.\n")
    endif()
    string(CONCAT intestazione ${intestazione})
endif()
file(WRITE "${DESTINAZIONE}" "${intestazione}${testo}")
message(STATUS "${nome}: ${scritte} figures written as measured, ${tenute} kept")
