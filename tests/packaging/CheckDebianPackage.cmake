# Builds the Debian package with CPack and checks its control fields, its
# file list, the binaries inside it and what lintian says of it.
# And that its menu entry makes it the default program of no file type.
#   cmake -DBUILD_DIR= -DWORK= -DCPACK= -DDPKG= -DDPKG_DEB= -DREADELF= -DLINTIAN= -DLIBDIR=
#         -DAPP_ID= -DVERSION= -DSOURCE_DIR= -DGIO= -DXDG_MIME= -DUPDATE_DESKTOP_DATABASE=
#         -DSANITIZED=ON|OFF -P CheckDebianPackage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

if(SANITIZED)
    # A package of sanitizer-built binaries would depend on the sanitizer
    # runtimes and is never shipped.
    message("SKIPPED: the Debian package is only built from a build without sanitizers")
    return()
endif()

foreach(tool LINTIAN GIO XDG_MIME UPDATE_DESKTOP_DATABASE)
    if(NOT EXISTS "${${tool}}")
        fail("${tool} not found; ./install-deps.sh installs it")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
run(ignored ${CPACK} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}")
run(architecture ${DPKG} --print-architecture)
string(STRIP "${architecture}" architecture)
set(package "${WORK}/ravelox_${VERSION}_${architecture}.deb")
if(NOT EXISTS "${package}")
    file(GLOB made "${WORK}/*.deb")
    fail("expected ${package}, cpack made '${made}'")
endif()

function(field name out_var)
    run(value ${DPKG_DEB} -f "${package}" ${name})
    string(STRIP "${value}" value)
    set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

foreach(pair "Package=ravelox" "Version=${VERSION}" "Architecture=${architecture}"
        "Section=utils" "Priority=optional")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 expected)
    field(${name} actual)
    if(NOT actual STREQUAL expected)
        fail("${name} is '${actual}', expected '${expected}'")
    endif()
endforeach()

field(Maintainer maintainer)
if(NOT maintainer MATCHES "^[^<>]+ <[^@<> ]+@[^@<> ]+>$")
    fail("Maintainer '${maintainer}' is not 'Name <address>'")
endif()

field(Description description)
if(NOT description MATCHES "^join several files into one\n .+")
    fail("Description lacks its summary or its long text:\n${description}")
endif()

# dpkg-shlibdeps must have found the Qt and C++ runtimes, each with a lowest
# version; the fonts are named by hand: the window's, and one that has the
# Control Pictures that the list shows for control characters. The X11
# platform plugin comes with libqt6gui6; the Wayland one is only recommended.
field(Depends depends)
string(REPLACE ", " ";" depends "${depends}")
foreach(library libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6)
    string(REPLACE "+" "\\+" pattern "${library}")
    if(NOT depends MATCHES "(^|;)${pattern} \\(>= [^)]+\\)(;|$)")
        fail("Depends lacks a versioned ${library}: '${depends}'")
    endif()
endforeach()
foreach(font fonts-ipafont-gothic fonts-freefont-ttf)
    if(NOT font IN_LIST depends)
        fail("Depends lacks ${font}: '${depends}'")
    endif()
endforeach()
if(depends MATCHES "qt6-qpa-plugins|qt6-wayland")
    fail("Depends names a platform plugin package: '${depends}'")
endif()
field(Recommends recommends)
if(NOT recommends STREQUAL "qt6-wayland")
    fail("Recommends is '${recommends}', expected 'qt6-wayland'")
endif()

# No maintainer scripts: the engine is no library for ldconfig's folders.
run(control_files ${DPKG_DEB} -I "${package}")
if(control_files MATCHES "(preinst|postinst|prerm|postrm|triggers)")
    fail("the package has the maintainer script ${CMAKE_MATCH_1}:\n${control_files}")
endif()

# The files, owned by root, the program executable and the library not; the
# engine's header stays out.
set(doc "./usr/share/doc/ravelox")
run(listing ${DPKG_DEB} -c "${package}")
foreach(entry
        "-rwxr-xr-x root/root .* ./usr/bin/ravelox"
        "-rw-r--r-- root/root .* ./usr/${LIBDIR}/ravelox/libRavelox.so"
        "-rw-r--r-- root/root .* ./usr/share/applications/${APP_ID}.desktop"
        "-rw-r--r-- root/root .* ./usr/share/metainfo/${APP_ID}.metainfo.xml"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/16x16/apps/ravelox.png"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/32x32/apps/ravelox.png"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/256x256/apps/ravelox.png"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/scalable/apps/ravelox.svg"
        "-rw-r--r-- root/root .* ./usr/share/man/man1/ravelox.1.gz"
        "-rw-r--r-- root/root .* ${doc}/copyright"
        "-rw-r--r-- root/root .* ${doc}/changelog.gz")
    string(REPLACE "." "\\." pattern "${entry}")
    string(REPLACE "\\.*" ".*" pattern "${pattern}")
    if(NOT listing MATCHES "(^|\n)${pattern}\n")
        fail("the package lacks '${entry}':\n${listing}")
    endif()
endforeach()
if(listing MATCHES " \\./[^u\n]|\\./usr/local/|\\./usr/include/")
    fail("the package holds files outside /usr, or the engine's header:\n${listing}")
endif()

run(ignored ${DPKG_DEB} -x "${package}" "${WORK}/root")
set(root "${WORK}/root")

# The copyright file in Debian's machine-readable format, with the licence
# of LICENSE word for word; the changelog's latest entry is this version.
file(READ "${root}/${doc}/copyright" copyright)
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
   OR NOT copyright MATCHES "\nFiles: \\*\nCopyright: 2026 the Ravelox authors\nLicense: Expat\n")
    fail("${doc}/copyright is not a machine-readable copyright file of the project:\n${copyright}")
endif()
file(STRINGS "${SOURCE_DIR}/LICENSE" license_lines)
list(SUBLIST license_lines 4 -1 license_lines)
list(TRANSFORM license_lines PREPEND " ")
list(JOIN license_lines "\n" license_text)
string(REPLACE "\n \n" "\n .\n" license_text "${license_text}")
string(FIND "${copyright}" "\nLicense: Expat\n${license_text}\n" at)
if(at EQUAL -1)
    fail("${doc}/copyright does not hold the licence text of LICENSE")
endif()
run(changelog gzip -dc "${root}/${doc}/changelog.gz")
if(NOT changelog MATCHES "^ravelox \\(${VERSION}\\) ")
    fail("the changelog's latest entry is not version ${VERSION}:\n${changelog}")
endif()

# The menu entry makes Ravelox the default program of no type: on a desktop
# where only it is installed, neither GLib nor xdg-utils names it for the
# type of a file that nothing else opens, nor for another program's type.
# Each desktop is a set of scratch folders that the tools read instead of
# the machine's and the user's, with no desktop environment named. A witness
# entry that claims those types, on a desktop of its own, shows that both
# tools read the scratch folders and name an entry that claims a type.
set(unclaimed_types application/octet-stream application/x-7z-compressed)
function(scratch_desktop name entry)
    set(desktop "${WORK}/desktops/${name}")
    file(MAKE_DIRECTORY "${desktop}/home" "${desktop}/config" "${desktop}/config-dirs"
         "${desktop}/data-dirs")
    file(COPY "${entry}" DESTINATION "${desktop}/data/applications")
    run(ignored ${UPDATE_DESKTOP_DATABASE} "${desktop}/data/applications")
endfunction()
# What `gio mime` and `xdg-mime query default` say of a type there.
function(desktop_answers name mime_type out_var)
    set(desktop "${WORK}/desktops/${name}")
    set(answers "")
    foreach(question "${GIO};mime;${mime_type}" "${XDG_MIME};query;default;${mime_type}")
        run(answer ${CMAKE_COMMAND} -E env
            --unset=XDG_CURRENT_DESKTOP --unset=XDG_SESSION_DESKTOP --unset=DESKTOP_SESSION
            --unset=KDE_FULL_SESSION --unset=KDE_SESSION_VERSION
            --unset=GNOME_DESKTOP_SESSION_ID --unset=MATE_DESKTOP_SESSION_ID
            "HOME=${desktop}/home" "XDG_CONFIG_HOME=${desktop}/config"
            "XDG_CONFIG_DIRS=${desktop}/config-dirs" "XDG_DATA_HOME=${desktop}/data"
            "XDG_DATA_DIRS=${desktop}/data-dirs"
            # GLib passes over an entry whose program it cannot find.
            "PATH=${root}/usr/bin:$ENV{PATH}"
            ${question})
        list(GET question 0 tool)
        get_filename_component(tool "${tool}" NAME)
        string(APPEND answers "${tool}: ${answer}\n")
    endforeach()
    set(${out_var} "${answers}" PARENT_SCOPE)
endfunction()

string(JOIN ";" claimed ${unclaimed_types})
file(WRITE "${WORK}/witness.desktop"
     "[Desktop Entry]\nType=Application\nName=Witness\nExec=true %F\nMimeType=${claimed};\n")
scratch_desktop(witness "${WORK}/witness.desktop")
scratch_desktop(ravelox "${root}/usr/share/applications/${APP_ID}.desktop")
foreach(mime_type IN LISTS unclaimed_types)
    desktop_answers(witness ${mime_type} answers)
    if(NOT answers MATCHES "gio: Default application for [^\n]*: witness\\.desktop\n"
       OR NOT answers MATCHES "xdg-mime: witness\\.desktop\n")
        fail("the tools do not name the witness entry as the default for ${mime_type}:\n"
             "${answers}")
    endif()
    desktop_answers(ravelox ${mime_type} answers)
    string(FIND "${answers}" "${APP_ID}" at)
    if(NOT at EQUAL -1)
        fail("Ravelox is named for ${mime_type}:\n${answers}")
    endif()
endforeach()

# The packaged binaries: stripped of symbols, debugging data and the
# compiler's notes; position-independent; relocations read-only after
# start-up with every symbol bound at once (lintian checks the use of
# _FORTIFY_SOURCE). The program finds the engine in its own folder under
# /usr/${LIBDIR}.
set(program "${root}/usr/bin/ravelox")
set(engine "${root}/usr/${LIBDIR}/ravelox/libRavelox.so")
foreach(binary "${program}" "${engine}")
    run(headers ${READELF} -h -l -S -d "${binary}")
    if(headers MATCHES "\\.symtab|\\.debug_[a-z]+|\\.comment")
        fail("${binary} still has the section ${CMAKE_MATCH_0}")
    endif()
    if(NOT headers MATCHES "Type: +DYN " OR NOT headers MATCHES "GNU_RELRO"
       OR NOT headers MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW")
        fail("${binary} is not position-independent with full RELRO:\n${headers}")
    endif()
endforeach()
elf_search_path("${program}" search_path)
if(NOT search_path STREQUAL "RUNPATH $ORIGIN/../${LIBDIR}/ravelox")
    fail("the packaged program's search path is '${search_path}'")
endif()

# lintian, with its pedantic, informational and experimental tags: no error
# and no warning. Every other tag that remains has its reason here and is
# shown with it.
function(accepted_lintian_tag tag out_var)
    if(tag STREQUAL "hardening-no-fortify-functions [usr/${LIBDIR}/ravelox/libRavelox.so]")
        set(reason "the engine's only calls that _FORTIFY_SOURCE could check, memcpy and "
                   "read, fill a buffer that reaches them through a pointer, whose size the "
                   "compiler cannot see, and the engine checks those bounds itself")
    endif()
    string(JOIN "" reason ${reason})
    set(${out_var} "${reason}" PARENT_SCOPE)
endfunction()
# lintian leaves a folder of its own in the temporary folder: it goes with
# this check's.
file(MAKE_DIRECTORY "${WORK}/lintian-tmp")
run(report ${CMAKE_COMMAND} -E env "TMPDIR=${WORK}/lintian-tmp"
           ${LINTIAN} --pedantic --display-info --display-experimental --fail-on none
           "${package}")
string(REGEX MATCHALL "(^|\n)[A-Z]: ravelox[^\n]*" tags "${report}")
set(unexplained "")
foreach(line IN LISTS tags)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "^[A-Z]: ravelox[^:]*: " "" tag "${line}")
    accepted_lintian_tag("${tag}" reason)
    if(line MATCHES "^[EW]: " OR reason STREQUAL "")
        string(APPEND unexplained "${line}\n")
    else()
        message(STATUS "lintian: ${line}\n    kept: ${reason}")
    endif()
endforeach()
if(unexplained)
    fail("lintian --pedantic reports tags to mend (or, for an informational one, to "
         "explain in this test):\n${unexplained}\nin:\n${report}")
endif()
list(LENGTH tags tag_count)
message(STATUS "lintian: no error, no warning; ${tag_count} other tag(s), explained above")

file(REMOVE_RECURSE "${WORK}")
