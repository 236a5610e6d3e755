# Fails the configure step when a layer of app/ includes a header of a layer
# it may not reach: the window and the merge never include each other, and
# no layer includes one above it. Includes are rooted at app/, so the first
# folder of a quoted include names its layer; any other include (the
# engine's header, Qt's, the system's) is not a layer's.
#
#   ravelox_check_layers(<app folder> "<layer>: <layers it may include>" ...)
#
# Each source file is read again whenever it changes, so a local build fails
# on a wrong include as CI does.
function(ravelox_check_layers app_dir)
    set(layers "")
    foreach(rule IN LISTS ARGN)
        string(REGEX MATCH "^([a-z]+):(.*)$" matched "${rule}")
        if(NOT matched)
            message(FATAL_ERROR "ravelox_check_layers: '${rule}' is not '<layer>: <layers>'")
        endif()
        set(layer ${CMAKE_MATCH_1})
        separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
        list(APPEND layers ${layer})
        set(allowed_${layer} ${layer} ${allowed})
    endforeach()

    set(faults "")
    foreach(layer IN LISTS layers)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS
             ${app_dir}/${layer}/*.h ${app_dir}/${layer}/*.cpp)
        foreach(source IN LISTS sources)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
            file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
            foreach(line IN LISTS includes)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" reached
                                     "${line}")
                if(reached IN_LIST layers AND NOT reached IN_LIST allowed_${layer})
                    file(RELATIVE_PATH shown ${app_dir} ${source})
                    string(APPEND faults "\n  ${shown}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(faults)
        message(FATAL_ERROR "A layer of app/ includes one it may not reach:${faults}")
    endif()
endfunction()
