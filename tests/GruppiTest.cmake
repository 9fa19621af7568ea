# Run after a test executable is linked (cmake -P): lists its cases and writes the CTest file that
# registers them in groups, one CTest entry per test suite ("<executable>.<suite>": two executables may
# hold suites of one name), a suite of many cases split into parts of at most MASSIMO cases
# ("<executable>.<suite>.1di2"). Each entry runs its cases in one process through a gtest filter, so the
# cost of starting a process (loading Qt, the offscreen application) is paid once per group instead
# of once per case; a failure is still named case by case in the entry's output ("[  FAILED  ]").
#
# Input: NOME (the executable's target), ESEGUIBILE, FILE_CTEST, MASSIMO, ETICHETTE and AMBIENTE
# (lists joined by "|"), ATTESA (seconds).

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

# Writes the entries of the suite read so far: the whole suite when small, parts of it otherwise.
macro(scrivi_suite)
    list(LENGTH casi numero)
    if(numero GREATER 0)
        math(EXPR totale "${totale} + ${numero}")
        if(numero LESS_EQUAL MASSIMO)
            set(filtri "${suite}.*")
            set(nomi "${NOME}.${suite}")
        else()
            math(EXPR parti "(${numero} + ${MASSIMO} - 1) / ${MASSIMO}")
            # Parts of even size, in the order the cases are written.
            math(EXPR dimensione "(${numero} + ${parti} - 1) / ${parti}")
            set(filtri "")
            set(nomi "")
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
                list(APPEND filtri "${filtro}")
                list(APPEND nomi "${NOME}.${suite}.${parte}di${parti}")
                math(EXPR inizio "${fine} + 1")
            endwhile()
        endif()
        foreach(nome filtro IN ZIP_LISTS nomi filtri)
            string(APPEND testo
                "add_test([==[${nome}]==] [==[${ESEGUIBILE}]==] [==[--gtest_filter=${filtro}]==])\n"
                "set_tests_properties([==[${nome}]==] PROPERTIES LABELS [==[${etichette}]==]"
                " ENVIRONMENT [==[${ambiente_ctest}]==])\n")
        endforeach()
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

if(totale EQUAL 0)
    message(FATAL_ERROR "No case found in ${ESEGUIBILE}")
endif()
file(WRITE "${FILE_CTEST}" "${testo}")
