cmake_minimum_required(VERSION 3.25)

# Helpers shared by the packaging checks. Each check script sets WORK, the
# folder it owns; fail() removes it before stopping.

function(fail)
    if(WORK)
        file(REMOVE_RECURSE "${WORK}")
    endif()
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# Runs a command that must succeed; all it prints lands in out_var.
function(run out_var)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        string(JOIN " " command ${ARGN})
        fail("'${command}' failed (${rc}):\n${out}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The library search path an ELF file carries, as "RUNPATH <path>" or
# "RPATH <path>", or "" without one.
function(elf_search_path file out_var)
    run(dynamic ${READELF} -d "${file}")
    if(dynamic MATCHES "\\((RUNPATH|RPATH)\\)[^\n]*\\[([^]\n]*)\\]")
        set(${out_var} "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}" PARENT_SCOPE)
    else()
        set(${out_var} "" PARENT_SCOPE)
    endif()
endfunction()

# What is wrong with an ELF file's library search paths, one line per fault,
# or "" when nothing is. The loader reads an empty entry, and any entry that
# is neither absolute nor relative to $ORIGIN, against the current folder,
# from which it would then load libraries.
function(elf_search_path_faults file out_var)
    run(dynamic ${READELF} -d "${file}")
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" tags "${dynamic}")
    set(faults "")
    foreach(tag IN LISTS tags)
        string(REGEX REPLACE "^\\(([A-Z]+)\\).*\\[(.*)\\]$" "\\1" kind "${tag}")
        string(REGEX REPLACE "^\\(([A-Z]+)\\).*\\[(.*)\\]$" "\\2" value "${tag}")
        string(REPLACE ":" ";" entries "${value}")
        if(value STREQUAL "")
            set(entries "")
            string(APPEND faults "${file}: ${kind} is empty\n")
        endif()
        foreach(entry IN LISTS entries)
            if(NOT entry MATCHES "^(/|\\$ORIGIN(/|$)|\\$\\{ORIGIN\\}(/|$))")
                string(APPEND faults "${file}: ${kind} [${value}] has the entry '${entry}'\n")
            endif()
        endforeach()
    endforeach()
    set(${out_var} "${faults}" PARENT_SCOPE)
endfunction()

# Width x height of a PNG file, read from its header.
function(png_size file out_var)
    file(READ "${file}" header LIMIT 24 HEX)
    if(NOT header MATCHES "^89504e470d0a1a0a")
        fail("${file} is not a PNG file")
    endif()
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    set(${out_var} "${width}x${height}" PARENT_SCOPE)
endfunction()
