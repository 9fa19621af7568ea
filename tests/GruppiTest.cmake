# Run after a test executable is linked (cmake -P): lists its cases and writes the CTest file that
# registers them in groups. Each entry runs its cases in one process through a gtest filter, so the
# cost of starting a process (loading Qt, the offscreen application) is paid once per group instead
# of once per case; a failure is still named case by case in the entry's output ("[  FAILED  ]").
#
# The groups are made by what their cases cost, read from COSTI (written by scripts/misura-costi.sh):
# suites of the executable share an entry, in their order, while their cases together stay within
# BUDGET and the entry holds at most SUITE_PER_GRUPPO suites, named "<executable>.<suite>+<suite>..."
# (two executables may hold suites of one name); a suite that costs more than BUDGET is split into
# parts of its own ("<executable>.<suite>.1di2"), a case that costs more than BUDGET alone in its part.
# A disabled case costs nothing; another case the file does not hold costs as its suite's measured
# cases do on average, or, in a suite none of whose cases was measured, as the executable's median
# case; without a file, COSTO_IGNOTO.
# Every entry gets CTest's COST, the seconds its cases, its suites' set-up and its process cost, so
# that CTest starts the longest entries first even before it has timed any.
#
# Every entry's process writes what its cases took to TEMPI/<executable>.<n>.txt (the tests' main,
# ORVALDA_TEMPI_CASI), and ELENCO lists, for the same <executable>.<n>, the entry's name and COST and
# the cost each case and set-up was given ("misurato" or "stimato"), so that scripts/test.sh can tell
# an entry whose cases cost far more than it was grouped by (tests/CostiSuperati.cmake).
#
# Every entry is reported skipped when its process ends with CODICE_SALTATO, which the tests' main
# returns when a case skipped and none failed (a group that also passed cases is reported skipped).
#
# Input: NOME (the executable's target), ESEGUIBILE, FILE_CTEST, COSTI (a file that may be missing),
# TEMPI (a folder), ELENCO (the file it writes), BUDGET and COSTO_IGNOTO (milliseconds),
# SUITE_PER_GRUPPO, ETICHETTE and AMBIENTE (lists joined by "|"), ATTESA (seconds), CODICE_SALTATO.

execute_process(
    COMMAND "${ESEGUIBILE}" --gtest_list_tests
    TIMEOUT ${ATTESA}
    OUTPUT_VARIABLE elenco
    RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "Cases of ${ESEGUIBILE} not listed (${esito}):\n${elenco}")
endif()

string(REPLACE "|" ";" etichette "${ETICHETTE}")
# The environment as the list a bracket argument of ENVIRONMENT holds: variables split by ";".
string(REPLACE "|" ";" ambiente "${AMBIENTE}")

# The measured costs, in milliseconds: "processo <ms>" (a process's start and end), "suite <suite>
# <ms>" (a suite's set-up and tear-down) and "caso <suite>.<case> <ms>", one a line.
set(costo_processo 300)
set(costi_misurati "")
if(EXISTS "${COSTI}")
    file(STRINGS "${COSTI}" righe_costi REGEX "^(processo|suite|caso) " ENCODING UTF-8)
    foreach(riga IN LISTS righe_costi)
        if(riga MATCHES "^processo ([0-9]+)$")
            set(costo_processo ${CMAKE_MATCH_1})
        elseif(riga MATCHES "^suite ([^ ]+) ([0-9]+)$")
            set("impianto.${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
        elseif(riga MATCHES "^caso ([^ ]+) ([0-9]+)$")
            set("costo.${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
            list(APPEND costi_misurati ${CMAKE_MATCH_2})
        endif()
    endforeach()
endif()
# The executable's median case, for the suites none of whose cases was measured.
list(LENGTH costi_misurati misurati)
if(misurati GREATER 0)
    list(SORT costi_misurati COMPARE NATURAL)
    math(EXPR mezzo "${misurati} / 2")
    list(GET costi_misurati ${mezzo} costo_mediano)
else()
    set(costo_mediano ${COSTO_IGNOTO})
endif()

file(MAKE_DIRECTORY "${TEMPI}")

set(testo "")
# The entries' costs, as ELENCO holds them.
set(costi_voci "")
set(numero_voce 0)
set(suite "")
set(casi "")
set(totale 0)
# The group being filled: its suites, their cost and their lines of ELENCO.
set(gruppo_suite "")
set(gruppo_costo 0)
set(gruppo_costi "")

# Milliseconds as CTest's seconds ("12.345").
function(in_secondi millesimi variabile)
    math(EXPR interi "${millesimi} / 1000")
    math(EXPR resto "${millesimi} % 1000 + 1000")
    string(SUBSTRING "${resto}" 1 3 resto)
    set(${variabile} "${interi}.${resto}" PARENT_SCOPE)
endfunction()

# Writes an entry; "righe_elenco" are its suites' and cases' lines of ELENCO, "@" standing for the
# entry.
macro(scrivi_voce nome filtro costo righe_elenco)
    math(EXPR costo_voce "${costo_processo} + ${costo}")
    in_secondi(${costo_voce} secondi)
    math(EXPR numero_voce "${numero_voce} + 1")
    set(chiave "${NOME}.${numero_voce}")
    string(APPEND testo
        "add_test([==[${nome}]==] [==[${ESEGUIBILE}]==] [==[--gtest_filter=${filtro}]==])\n"
        "set_tests_properties([==[${nome}]==] PROPERTIES LABELS [==[${etichette}]==]"
        " ENVIRONMENT [==[${ambiente};ORVALDA_TEMPI_CASI=${TEMPI}/${chiave}.txt]==]"
        " SKIP_RETURN_CODE ${CODICE_SALTATO} COST ${secondi})\n")
    string(REPLACE " @ " " ${chiave} " righe_voce "${righe_elenco}")
    string(APPEND costi_voci "voce ${chiave} ${costo_voce} ${nome}\n"
        "processo ${chiave} ${costo_processo}\n${righe_voce}")
endmacro()

macro(chiudi_gruppo)
    if(NOT gruppo_suite STREQUAL "")
        list(JOIN gruppo_suite "+" nome_gruppo)
        list(TRANSFORM gruppo_suite APPEND ".*" OUTPUT_VARIABLE filtri_gruppo)
        list(JOIN filtri_gruppo ":" filtro_gruppo)
        scrivi_voce("${NOME}.${nome_gruppo}" "${filtro_gruppo}" ${gruppo_costo} "${gruppo_costi}")
    endif()
    set(gruppo_suite "")
    set(gruppo_costo 0)
    set(gruppo_costi "")
endmacro()

# Places the suite read so far: in the open group when it fits, else in a new group; a suite that
# costs more than a group in parts of its own, the open group left open for the suites after it.
macro(scrivi_suite)
    list(LENGTH casi numero)
    if(numero GREATER 0)
        math(EXPR totale "${totale} + ${numero}")
        # Each case's cost: measured, or the mean of the suite's measured cases, or the median.
        set(costi_casi "")
        set(somma_misurati 0)
        set(numero_misurati 0)
        foreach(caso IN LISTS casi)
            if(DEFINED "costo.${suite}.${caso}")
                math(EXPR somma_misurati "${somma_misurati} + ${costo.${suite}.${caso}}")
                math(EXPR numero_misurati "${numero_misurati} + 1")
            endif()
        endforeach()
        if(numero_misurati GREATER 0)
            math(EXPR costo_stimato "${somma_misurati} / ${numero_misurati}")
        else()
            set(costo_stimato ${costo_mediano})
        endif()
        set(costo_suite 0)
        # Each case's line of ELENCO, "-" for a disabled one.
        set(righe_casi "")
        foreach(caso IN LISTS casi)
            if(DEFINED "costo.${suite}.${caso}")
                list(APPEND costi_casi ${costo.${suite}.${caso}})
                list(APPEND righe_casi "caso @ ${suite}.${caso} ${costo.${suite}.${caso}} misurato\n")
            elseif(caso MATCHES "^DISABLED_" OR suite MATCHES "(^|/)DISABLED_")
                # A disabled case is listed but runs only when a test starts it in a process of its own.
                list(APPEND costi_casi 0)
                list(APPEND righe_casi "-")
            else()
                list(APPEND costi_casi ${costo_stimato})
                list(APPEND righe_casi "caso @ ${suite}.${caso} ${costo_stimato} stimato\n")
            endif()
        endforeach()
        list(JOIN costi_casi "+" somma)
        math(EXPR costo_suite "${somma}")
        set(impianto 0)
        if(DEFINED "impianto.${suite}")
            set(impianto ${impianto.${suite}})
        endif()
        math(EXPR costo_suite "${costo_suite} + ${impianto}")
        set(riga_suite "suite @ ${suite} ${impianto}\n")

        if(costo_suite LESS_EQUAL BUDGET)
            list(LENGTH gruppo_suite suite_nel_gruppo)
            math(EXPR con_questa "${gruppo_costo} + ${costo_suite}")
            if(con_questa GREATER BUDGET OR suite_nel_gruppo GREATER_EQUAL SUITE_PER_GRUPPO)
                chiudi_gruppo()
            endif()
            list(APPEND gruppo_suite "${suite}")
            math(EXPR gruppo_costo "${gruppo_costo} + ${costo_suite}")
            list(REMOVE_ITEM righe_casi "-")
            list(JOIN righe_casi "" righe_suite)
            string(APPEND gruppo_costi "${riga_suite}${righe_suite}")
        else()
            # Parts in the order the cases are written, each near the suite's cost divided by the
            # fewest parts within the budget, none above the budget but a case that is alone.
            math(EXPR parti_minime "(${costo_suite} + ${BUDGET} - 1) / ${BUDGET}")
            math(EXPR misura_parte "(${costo_suite} + ${parti_minime} - 1) / ${parti_minime}")
            set(filtri_parti "")
            set(costi_parti "")
            # Each part's lines of ELENCO.
            set(righe_parti "")
            set(filtro "")
            set(righe_parte "${riga_suite}")
            set(costo_parte ${impianto})
            math(EXPR ultimo "${numero} - 1")
            foreach(indice RANGE ${ultimo})
                list(GET casi ${indice} caso)
                list(GET costi_casi ${indice} costo_caso)
                list(GET righe_casi ${indice} riga_caso)
                math(EXPR con_questo "${costo_parte} + ${costo_caso}")
                if(NOT filtro STREQUAL "" AND con_questo GREATER BUDGET)
                    list(APPEND filtri_parti "${filtro}")
                    list(APPEND costi_parti ${costo_parte})
                    list(APPEND righe_parti "${righe_parte}")
                    set(filtro "")
                    set(righe_parte "${riga_suite}")
                    math(EXPR con_questo "${impianto} + ${costo_caso}")
                endif()
                if(filtro STREQUAL "")
                    set(filtro "${suite}.${caso}")
                else()
                    string(APPEND filtro ":${suite}.${caso}")
                endif()
                if(NOT riga_caso STREQUAL "-")
                    string(APPEND righe_parte "${riga_caso}")
                endif()
                set(costo_parte ${con_questo})
                if(costo_parte GREATER_EQUAL misura_parte)
                    list(APPEND filtri_parti "${filtro}")
                    list(APPEND costi_parti ${costo_parte})
                    list(APPEND righe_parti "${righe_parte}")
                    set(filtro "")
                    set(righe_parte "${riga_suite}")
                    set(costo_parte ${impianto})
                endif()
            endforeach()
            if(NOT filtro STREQUAL "")
                list(APPEND filtri_parti "${filtro}")
                list(APPEND costi_parti ${costo_parte})
                list(APPEND righe_parti "${righe_parte}")
            endif()
            list(LENGTH filtri_parti parti)
            math(EXPR ultima "${parti} - 1")
            foreach(indice RANGE ${ultima})
                list(GET filtri_parti ${indice} filtro)
                list(GET costi_parti ${indice} costo_parte)
                list(GET righe_parti ${indice} righe_parte)
                math(EXPR parte "${indice} + 1")
                scrivi_voce("${NOME}.${suite}.${parte}di${parti}" "${filtro}" ${costo_parte} "${righe_parte}")
            endforeach()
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
        set(suite_letta "${CMAKE_MATCH_1}")
        scrivi_suite()
        set(suite "${suite_letta}")
    endif()
endforeach()
scrivi_suite()
chiudi_gruppo()

if(totale EQUAL 0)
    message(FATAL_ERROR "No case found in ${ESEGUIBILE}")
endif()
file(WRITE "${FILE_CTEST}" "${testo}")
file(WRITE "${ELENCO}" "${costi_voci}")
