# Run by scripts/misura-costi.sh (cmake -P) after a test executable ran whole once: writes what its
# cases cost, in milliseconds, to the file tests/GruppiTest.cmake groups its cases by. Read from
# gtest's JSON report (each case's time, the run's time), from the suites' set-up times the tests'
# main wrote (ORVALDA_IMPIANTI_SUITE) and from the process's own time measured outside it.
#
# Input: NOME (the executable), REPORT (gtest's JSON), IMPIANTI (the suites' set-up file),
# DURATA (the process's milliseconds), DESTINAZIONE (the cost file written).

# gtest's "1.234s" as milliseconds.
function(in_millesimi tempo variabile)
    if(NOT tempo MATCHES "^([0-9]+)(\\.([0-9]*))?s$")
        message(FATAL_ERROR "Time not understood in ${REPORT}: ${tempo}")
    endif()
    set(frazione "${CMAKE_MATCH_3}000")
    string(SUBSTRING "${frazione}" 0 3 frazione)
    math(EXPR millesimi "${CMAKE_MATCH_1} * 1000 + 1${frazione} - 1000")
    set(${variabile} ${millesimi} PARENT_SCOPE)
endfunction()

file(READ "${REPORT}" json)
string(JSON tempo_totale GET "${json}" time)
in_millesimi("${tempo_totale}" millesimi_totali)
# The process's start and end: its time less the time gtest ran the cases in.
math(EXPR processo "${DURATA} - ${millesimi_totali}")
if(processo LESS 0)
    set(processo 0)
endif()

string(CONCAT testo "# Milliseconds the cases of ${NOME} cost, written by scripts/misura-costi.sh and read by\n"
    "# tests/GruppiTest.cmake: a process's start and end, each suite's set-up, each case.\n"
    "processo ${processo}\n")
if(EXISTS "${IMPIANTI}")
    file(STRINGS "${IMPIANTI}" righe REGEX "^suite [^ ]+ [0-9]+$")
    foreach(riga IN LISTS righe)
        # A suite without set-up of its own is left out.
        if(NOT riga MATCHES " 0$")
            string(APPEND testo "${riga}\n")
        endif()
    endforeach()
endif()
string(JSON numero_suite LENGTH "${json}" testsuites)
if(numero_suite GREATER 0)
    math(EXPR ultima_suite "${numero_suite} - 1")
    foreach(i RANGE ${ultima_suite})
        string(JSON suite GET "${json}" testsuites ${i})
        string(JSON nome_suite GET "${suite}" name)
        string(JSON numero_casi LENGTH "${suite}" testsuite)
        math(EXPR ultimo_caso "${numero_casi} - 1")
        foreach(j RANGE ${ultimo_caso})
            string(JSON caso GET "${suite}" testsuite ${j})
            string(JSON nome_caso GET "${caso}" name)
            string(JSON stato GET "${caso}" status)
            # A disabled case is listed but not run: it costs nothing to the groups.
            if(stato STREQUAL "RUN")
                string(JSON tempo GET "${caso}" time)
                in_millesimi("${tempo}" millesimi)
                string(APPEND testo "caso ${nome_suite}.${nome_caso} ${millesimi}\n")
            endif()
        endforeach()
    endforeach()
endif()
file(WRITE "${DESTINAZIONE}" "${testo}")
