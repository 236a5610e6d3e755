# Checks what libRavelox.so shows the world: exactly the three functions, the
# stop function and the output's state, and (unless told otherwise) no
# library but the C library needed at run time.
#   cmake -DLIBRARY=... -DNM=... -DREADELF=... -DCHECK_NEEDED=ON|OFF -P CheckLibraryInterface.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" exported "${symbols}")
list(TRANSFORM exported STRIP)
list(SORT exported)
if(NOT exported STREQUAL "myCFileClose;myCFileCopy;myCFileOpen;myCFileOutputState;myCFileStop")
    message(FATAL_ERROR "exported symbols are '${exported}'")
endif()

if(CHECK_NEEDED)
    execute_process(COMMAND ${READELF} -d ${LIBRARY}
        OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "readelf failed on ${LIBRARY}")
    endif()
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
    list(TRANSFORM needed REPLACE ".*\\[(.*)\\]" "\\1")
    if(NOT needed STREQUAL "libc.so.6")
        message(FATAL_ERROR "needed libraries are '${needed}'")
    endif()
endif()
