# The program's answers that need no display: --help and --version on
# standard output, a wrong option on standard error with status 2, an empty
# argument there with status 1, and a failed write of the help as a failure.
# Run with no display of any kind, so that a window, or Qt itself, would end
# the program otherwise. And what it says when it needs a display and there
# is none: one line, status 1.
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

# A FILE that names no file is refused like an option, before any window,
# with status 1 and no usage.
# (An empty argument does not survive a function's ARGN.)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM --unset=WAYLAND_SOCKET ${PROGRAM} ""
    RESULT_VARIABLE empty_status OUTPUT_VARIABLE empty_out ERROR_VARIABLE empty_err TIMEOUT 20)
if(NOT empty_status STREQUAL "1" OR NOT empty_out STREQUAL ""
   OR NOT empty_err STREQUAL "ravelox: an empty argument names no file\n")
    fail("an empty argument: status ${empty_status}, standard error '${empty_err}'")
endif()

# No display at all, or one that no server answers: Qt finds no platform
# that can start. Its own text blames the installation and aborts.
run_bare(nodisplay some-file)
if(NOT nodisplay_status STREQUAL "1" OR NOT nodisplay_err STREQUAL "ravelox: cannot open display\n")
    fail("without a display: status ${nodisplay_status}, standard error '${nodisplay_err}'")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            --unset=WAYLAND_SOCKET DISPLAY=:65000 ${PROGRAM} some-file
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT status STREQUAL "1" OR NOT err STREQUAL "ravelox: cannot open display :65000\n")
    fail("with a display no server answers: status ${status}, standard error '${err}'")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${PROGRAM} -platform no-such-platform
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT status STREQUAL "1" OR NOT err MATCHES "^ravelox: cannot open display: Qt has no platform plugin \"no-such-platform\"\n$")
    fail("with a platform that does not exist: status ${status}, standard error '${err}'")
endif()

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
