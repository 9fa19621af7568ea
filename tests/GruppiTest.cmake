# Run after a test executable is linked (cmake -P): lists its cases and writes the CTest file that
# registers them in groups. Each entry runs its cases in one process through a gtest filter, so the
# cost of starting a process (loading Qt, the offscreen application) is paid once per group instead
# of once per case; a failure is still named case by case in the entry's output ("[  FAILED  ]").
# Consecutive suites of the executable share an entry up to MASSIMO cases and SUITE_PER_GRUPPO
# suites, named "<executable>.<suite>+<suite>..." (two executables may hold suites of one name); a
# suite of more than MASSIMO cases is split into parts of its own ("<executable>.<suite>.1di2").
#
# Every entry is reported skipped when its process ends with CODICE_SALTATO, which the tests' main
# returns when a case skipped and none failed (a group that also passed cases is reported skipped).
#
# Input: NOME (the executable's target), ESEGUIBILE, FILE_CTEST, MASSIMO, SUITE_PER_GRUPPO, ETICHETTE
# and AMBIENTE (lists joined by "|"), ATTESA (seconds), CODICE_SALTATO.

execute_process(
    COMMAND "${ESEGUIBILE}" --gtest_list_tests
    TIMEOUT ${ATTESA}
    OUTPUT_VARIABLE elenco
    RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "Cases of ${ESEGUIBILE} not listed (${esito}):\n${elenco}")
endif()

string(REPLACE "|" ";" etichette "${ETICHETTE}")
string(REPLACE "|" ";" ambiente "${AMBIENTE}")
string(REPLACE ";" "\\;" ambiente_ctest "${ambiente}")

set(testo "")
set(suite "")
set(casi "")
set(totale 0)
# The group being filled: its suites and their number of cases.
set(gruppo_suite "")
set(gruppo_casi 0)

macro(scrivi_voce nome filtro)
    string(APPEND testo
        "add_test([==[${nome}]==] [==[${ESEGUIBILE}]==] [==[--gtest_filter=${filtro}]==])\n"
        "set_tests_properties([==[${nome}]==] PROPERTIES LABELS [==[${etichette}]==]"
        " ENVIRONMENT [==[${ambiente_ctest}]==] SKIP_RETURN_CODE ${CODICE_SALTATO})\n")
endmacro()

macro(chiudi_gruppo)
    if(NOT gruppo_suite STREQUAL "")
        list(JOIN gruppo_suite "+" nome_gruppo)
        list(TRANSFORM gruppo_suite APPEND ".*" OUTPUT_VARIABLE filtri_gruppo)
        list(JOIN filtri_gruppo ":" filtro_gruppo)
        scrivi_voce("${NOME}.${nome_gruppo}" "${filtro_gruppo}")
    endif()
    set(gruppo_suite "")
    set(gruppo_casi 0)
endmacro()

# Places the suite read so far: in the open group when it fits, else in a new group; a suite larger
# than a group in parts of its own.
macro(scrivi_suite)
    list(LENGTH casi numero)
    if(numero GREATER 0)
        math(EXPR totale "${totale} + ${numero}")
        if(numero LESS_EQUAL MASSIMO)
            list(LENGTH gruppo_suite suite_nel_gruppo)
            math(EXPR con_questa "${gruppo_casi} + ${numero}")
            if(con_questa GREATER MASSIMO OR suite_nel_gruppo GREATER_EQUAL SUITE_PER_GRUPPO)
                chiudi_gruppo()
            endif()
            list(APPEND gruppo_suite "${suite}")
            math(EXPR gruppo_casi "${gruppo_casi} + ${numero}")
        else()
            math(EXPR parti "(${numero} + ${MASSIMO} - 1) / ${MASSIMO}")
            # Parts of even size, in the order the cases are written.
            math(EXPR dimensione "(${numero} + ${parti} - 1) / ${parti}")
            set(parte 0)
            set(inizio 0)
            while(inizio LESS numero)
                math(EXPR parte "${parte} + 1")
                set(filtro "")
                math(EXPR fine "${inizio} + ${dimensione} - 1")
                if(fine GREATER_EQUAL numero)
                    math(EXPR fine "${numero} - 1")
                endif()
                foreach(indice RANGE ${inizio} ${fine})
                    list(GET casi ${indice} caso)
                    if(filtro STREQUAL "")
                        set(filtro "${suite}.${caso}")
                    else()
                        string(APPEND filtro ":${suite}.${caso}")
                    endif()
                endforeach()
                scrivi_voce("${NOME}.${suite}.${parte}di${parti}" "${filtro}")
                math(EXPR inizio "${fine} + 1")
            endwhile()
        endif()
    endif()
    set(casi "")
endmacro()

string(REPLACE ";" "\\;" elenco "${elenco}")
string(REPLACE "\n" ";" righe "${elenco}")
foreach(riga IN LISTS righe)
    # A parameter's value is written after a '#'.
    string(REGEX REPLACE " *#.*$" "" riga "${riga}")
    if(riga MATCHES "^  +([^ ].*)$")
        list(APPEND casi "${CMAKE_MATCH_1}")
    elseif(riga MATCHES "^([^ ].*)\\.$")
        scrivi_suite()
        set(suite "${CMAKE_MATCH_1}")
    endif()
endforeach()
scrivi_suite()
chiudi_gruppo()

if(totale EQUAL 0)
    message(FATAL_ERROR "No case found in ${ESEGUIBILE}")
endif()
file(WRITE "${FILE_CTEST}" "${testo}")
