# Run by CTest (cmake -P): every entry CTest knows reports a skipped process as skipped. The tests'
# main ends a process in which a case skipped and none failed with CODICE_SALTATO; an entry without
# that SKIP_RETURN_CODE would show such a process "Passed".
#
# Input: CTEST (the ctest command), CARTELLA (the build folder), CODICE_SALTATO, RAPIDI (the
# benchmarks' quick runs the project registers, separated by commas).

cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND "${CTEST}" --show-only=json-v1
    WORKING_DIRECTORY "${CARTELLA}"
    OUTPUT_VARIABLE json
    ERROR_VARIABLE errori
    RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "Entries of CTest not listed (${esito}):\n${errori}")
endif()

string(REPLACE "," ";" rapidi "${RAPIDI}")
string(JSON voci GET "${json}" tests)
string(JSON numero LENGTH "${voci}")
if(numero LESS 10)
    message(FATAL_ERROR "Only ${numero} entries of CTest listed")
endif()
math(EXPR ultima "${numero} - 1")
set(senza_codice "")
foreach(i RANGE ${ultima})
    string(JSON voce GET "${voci}" ${i})
    string(JSON nome GET "${voce}" name)
    string(JSON proprieta ERROR_VARIABLE assenti GET "${voce}" properties)
    set(trovato FALSE)
    # The benchmarks' quick runs are plain programs, not built on the tests' main: they never skip.
    # Only those the project registers are let through; another entry named like them is not.
    if(nome IN_LIST rapidi)
        set(trovato TRUE)
    elseif(NOT assenti)
        string(JSON quante LENGTH "${proprieta}")
        math(EXPR ultima_proprieta "${quante} - 1")
        foreach(j RANGE ${ultima_proprieta})
            string(JSON nome_proprieta GET "${proprieta}" ${j} name)
            if(nome_proprieta STREQUAL "SKIP_RETURN_CODE")
                string(JSON valore GET "${proprieta}" ${j} value)
                if(valore EQUAL CODICE_SALTATO)
                    set(trovato TRUE)
                endif()
            endif()
        endforeach()
    endif()
    if(NOT trovato)
        list(APPEND senza_codice "${nome}")
    endif()
endforeach()
if(senza_codice)
    list(JOIN senza_codice "\n  " elenco)
    message(FATAL_ERROR "Entries that would show a skipped process \"Passed\":\n  ${elenco}")
endif()
message(STATUS "${numero} entries report a skipped process as skipped")
