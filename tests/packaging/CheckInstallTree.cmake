# Installs the build into a fresh prefix and checks the tree as a desktop
# sees it: the program, the engine in the program's own library folder where
# its RUNPATH points, the public header, the menu entry, the icons, the
# manual page, the AppStream metadata, both validators, and a merge through
# the installed engine with no help from the environment.
#   cmake -DBUILD_DIR= -DWORK= -DBINDIR= -DLIBDIR= -DAPP_ID= -DVERSION= -DPROBE= -DREADELF=
#         -DDESKTOP_FILE_VALIDATE= -DAPPSTREAMCLI= -DMAN= -DSANITIZED=ON|OFF
#         -P CheckInstallTree.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI MAN READELF)
    if(NOT EXISTS "${${tool}}")
        fail("${tool} not found; ./install-deps.sh installs it")
    endif()
endforeach()

set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
run(ignored ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

set(program "${prefix}/${BINDIR}/ravelox")
set(engine "${prefix}/${LIBDIR}/ravelox/libRavelox.so")
set(desktop "${prefix}/share/applications/${APP_ID}.desktop")
set(metainfo "${prefix}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(file "${program}" "${engine}" "${prefix}/include/Ravelox.h" "${desktop}" "${metainfo}"
        "${prefix}/share/icons/hicolor/scalable/apps/ravelox.svg"
        "${prefix}/share/man/man1/ravelox.1.gz" "${prefix}/share/doc/ravelox/copyright"
        "${prefix}/share/doc/ravelox/changelog.gz")
    if(NOT EXISTS "${file}")
        fail("not installed: ${file}")
    endif()
endforeach()
run(ignored test -x "${program}")

# Every icon size the menus look for, each picture of its directory's size.
foreach(size 16 32 48 64 128 256)
    set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/ravelox.png")
    if(NOT EXISTS "${icon}")
        fail("not installed: ${icon}")
    endif()
    png_size("${icon}" actual)
    if(NOT actual STREQUAL "${size}x${size}")
        fail("${icon} is ${actual}")
    endif()
endforeach()

# The program loads the engine by file name, so its search path must lead
# from bin/ to the library folder, and nothing from the build tree may remain.
# (A RUNPATH normally; sanitizer builds may carry an RPATH instead.)
elf_search_path("${program}" search_path)
if(NOT search_path MATCHES "^(RUNPATH|RPATH) \\$ORIGIN/\\.\\./${LIBDIR}/ravelox$")
    fail("the installed program's search path is '${search_path}', "
         "expected RUNPATH $ORIGIN/../${LIBDIR}/ravelox")
endif()
elf_search_path("${engine}" engine_search_path)
if(NOT engine_search_path STREQUAL "")
    fail("the installed engine carries the search path '${engine_search_path}'")
endif()
# Nothing else in the library folder: the engine is no library for the
# loader's shared folders.
file(GLOB shared_folder_files "${prefix}/${LIBDIR}/*")
if(NOT shared_folder_files STREQUAL "${prefix}/${LIBDIR}/ravelox")
    fail("${prefix}/${LIBDIR} holds '${shared_folder_files}', expected only ravelox/")
endif()
# The probe binds the engine with the program's own code and is linked like
# the program.
elf_search_path("${PROBE}" probe_search_path)
if(NOT probe_search_path STREQUAL search_path)
    fail("the probe's search path '${probe_search_path}' differs from the program's")
endif()
file(COPY "${PROBE}" DESTINATION "${prefix}/${BINDIR}")
get_filename_component(probe_name "${PROBE}" NAME)
file(MAKE_DIRECTORY "${WORK}/merge")
if(SANITIZED AND search_path MATCHES "^RUNPATH")
    set(hint "\nAddressSanitizer's dlopen() interceptor makes the loader search its own "
             "RUNPATH instead of the program's, so sanitizer builds must link the program with "
             "-Wl,--disable-new-dtags so that it carries an RPATH.")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=LD_PRELOAD
                        "${prefix}/${BINDIR}/${probe_name}" "${WORK}/merge"
    OUTPUT_VARIABLE probe_out ERROR_VARIABLE probe_out RESULT_VARIABLE failed)
if(failed OR NOT probe_out MATCHES "engine: ([^\n]+)")
    fail("no merge through the installed engine:\n${probe_out}${hint}")
endif()
file(REAL_PATH "${CMAKE_MATCH_1}" loaded)
file(REAL_PATH "${engine}" installed)
if(NOT loaded STREQUAL installed)
    fail("the merge used ${loaded}, not the installed ${installed}")
endif()

# The menu entry: valid, without a single hint, and pointing at what was
# installed.
run(complaints ${DESKTOP_FILE_VALIDATE} "${desktop}")
if(NOT complaints STREQUAL "")
    fail("desktop-file-validate:\n${complaints}")
endif()
file(READ "${desktop}" entry)
set(entry "\n${entry}")
# Open With hands over the chosen files.
foreach(line "Exec=ravelox %F" "Icon=ravelox"
        "Terminal=false" "Categories=Utility;" "Type=Application")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        fail("${desktop} lacks the line '${line}'")
    endif()
endforeach()
foreach(key Name Comment)
    if(NOT entry MATCHES "\n${key}=[^\n]")
        fail("${desktop} has no ${key}")
    endif()
endforeach()

# The AppStream metadata: valid with every pedantic check, naming this
# application, its menu entry, this version and its licence, and no web
# address, since the project has none of its own. The validator's notes
# that remain are shown.
run(notes ${APPSTREAMCLI} validate --no-net --pedantic --explain "${metainfo}")
string(STRIP "${notes}" notes)
if(notes STREQUAL "")
    set(notes "no notes")
endif()
message(STATUS "appstreamcli validate --no-net --pedantic: ${notes}")
file(READ "${metainfo}" component)
foreach(pattern "<id>${APP_ID}</id>"
        "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
        "<release version=\"${VERSION}\"" "<content_rating type=\"oars-1.1\""
        "<project_license>MIT</project_license>")
    string(FIND "${component}" "${pattern}" at)
    if(at EQUAL -1)
        fail("${metainfo} lacks '${pattern}'")
    endif()
endforeach()
if(component MATCHES "[a-z]+://[^<\" ]*")
    fail("${metainfo} names the web address ${CMAKE_MATCH_0}")
endif()

# The manual page: gzip-compressed, and read by man without a warning.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                        ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z
                        "${prefix}/share/man/man1/ravelox.1.gz"
    OUTPUT_QUIET ERROR_VARIABLE man_warnings RESULT_VARIABLE failed)
if(failed OR NOT man_warnings STREQUAL "")
    fail("man warns about ravelox.1:\n${man_warnings}")
endif()

file(REMOVE_RECURSE "${WORK}")
