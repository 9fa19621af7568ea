# Fails when a file of src/ includes a header of a folder built after its own: such a call goes
# through a callback or an interface set up by src/app instead, or what both need moves down.
# The schema's definitions depend on nothing but the platform layers, so they stand below the frame,
# whose start-up runs the schema's upgrade. Run as: cmake -D SORGENTI=<src folder> -P OrdineInclusioni.cmake
set(ordine platform schema frame basedata rules server home documents shares declaration questionnaires
    finalreport section1 transmission auditor checklists exchange app)
file(GLOB_RECURSE sorgenti RELATIVE "${SORGENTI}" "${SORGENTI}/*.h" "${SORGENTI}/*.cpp")
set(errori "")
foreach(sorgente IN LISTS sorgenti)
    string(REGEX MATCH "^[^/]+" cartella "${sorgente}")
    list(FIND ordine "${cartella}" posizione)
    if(posizione LESS 0)
        continue()
    endif()
    file(STRINGS "${SORGENTI}/${sorgente}" inclusioni REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(riga IN LISTS inclusioni)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z]+)/.*$" "\\1" incluso "${riga}")
        list(FIND ordine "${incluso}" posizione_inclusa)
        if(posizione_inclusa GREATER posizione)
            string(APPEND errori "  ${sorgente}: ${riga}\n")
        endif()
    endforeach()
endforeach()
if(errori)
    message(FATAL_ERROR "Includes of a folder built later:\n${errori}")
endif()
list(LENGTH sorgenti quanti)
message(STATUS "${quanti} files follow the building order")
