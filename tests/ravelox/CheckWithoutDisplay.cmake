# The program's answers that need no display: --help and --version on
# standard output, a wrong option on standard error with status 2, and a
# failed write of the help as a failure. Run with no display of any kind, so
# that a window, or Qt itself, would end the program otherwise.
#
#   cmake -DPROGRAM=<ravelox> -P CheckWithoutDisplay.cmake

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

# Runs the program without a display; sets <prefix>_status, _out and _err.
function(run_bare prefix)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM --unset=WAYLAND_SOCKET ${PROGRAM} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    set(${prefix}_status "${status}" PARENT_SCOPE)
    set(${prefix}_out "${out}" PARENT_SCOPE)
    set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_start what text start)
    string(FIND "${text}" "${start}" at)
    if(NOT at EQUAL 0)
        fail("${what} does not begin with '${start}':\n${text}")
    endif()
endfunction()

run_bare(help --help)
if(NOT help_status STREQUAL "0" OR NOT help_err STREQUAL "")
    fail("--help: status ${help_status}, standard error '${help_err}'")
endif()
expect_start("--help" "${help_out}" "Usage: ravelox [OPTION]... [FILE]...\n")

run_bare(version --version)
if(NOT version_status STREQUAL "0" OR NOT version_err STREQUAL "")
    fail("--version: status ${version_status}, standard error '${version_err}'")
endif()
expect_start("--version" "${version_out}" "ravelox 1.03\nCopyright (C) ")

foreach(wrong "--bogus;unrecognized option '--bogus'" "-q;invalid option -- 'q'")
    list(GET wrong 0 option)
    list(GET wrong 1 complaint)
    run_bare(refused ${option} some-file)
    if(NOT refused_status STREQUAL "2" OR NOT refused_out STREQUAL "")
        fail("${option}: status ${refused_status}, standard output '${refused_out}'")
    endif()
    set(usage "Usage: ravelox [OPTION]... [FILE]...")
    expect_start("${option}'s complaint" "${refused_err}"
                 "ravelox: ${complaint}\n${usage}\nTry 'ravelox --help'")
endforeach()

if(EXISTS /dev/full)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${PROGRAM} --help
        OUTPUT_FILE /dev/full RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 20)
    if(NOT status STREQUAL "1")
        fail("--help into a full disk: status ${status}, not 1")
    endif()
    expect_start("--help into a full disk" "${err}" "ravelox: write error: ")
endif()
