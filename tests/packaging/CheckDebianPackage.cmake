# Builds the Debian package with CPack and checks its control fields, its
# file list and the program inside it.
#   cmake -DBUILD_DIR= -DWORK= -DCPACK= -DDPKG= -DDPKG_DEB= -DREADELF= -DLIBDIR=
#         -DAPP_ID= -DVERSION= -DSANITIZED=ON|OFF -P CheckDebianPackage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

if(SANITIZED)
    # A package of sanitizer-built binaries would depend on the sanitizer
    # runtimes and is never shipped.
    message("SKIPPED: the Debian package is only built from a build without sanitizers")
    return()
endif()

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
# version; the font and the platform plugins are named by hand.
field(Depends depends)
string(REPLACE ", " ";" depends "${depends}")
foreach(library libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6)
    string(REPLACE "+" "\\+" pattern "${library}")
    if(NOT depends MATCHES "(^|;)${pattern} \\(>= [^)]+\\)(;|$)")
        fail("Depends lacks a versioned ${library}: '${depends}'")
    endif()
endforeach()
foreach(package_name fonts-ipafont-gothic qt6-qpa-plugins)
    if(NOT package_name IN_LIST depends)
        fail("Depends lacks ${package_name}: '${depends}'")
    endif()
endforeach()

# The files, owned by root, the program executable and the library not.
run(listing ${DPKG_DEB} -c "${package}")
foreach(entry
        "-rwxr-xr-x root/root .* ./usr/bin/ravelox"
        "-rw-r--r-- root/root .* ./usr/${LIBDIR}/libRavelox.so"
        "-rw-r--r-- root/root .* ./usr/include/Ravelox.h"
        "-rw-r--r-- root/root .* ./usr/share/applications/${APP_ID}.desktop"
        "-rw-r--r-- root/root .* ./usr/share/metainfo/${APP_ID}.metainfo.xml"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/16x16/apps/ravelox.png"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/32x32/apps/ravelox.png"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/256x256/apps/ravelox.png"
        "-rw-r--r-- root/root .* ./usr/share/icons/hicolor/scalable/apps/ravelox.svg")
    string(REPLACE "." "\\." pattern "${entry}")
    string(REPLACE "\\.*" ".*" pattern "${pattern}")
    if(NOT listing MATCHES "(^|\n)${pattern}\n")
        fail("the package lacks '${entry}':\n${listing}")
    endif()
endforeach()
if(listing MATCHES " \\./[^u\n]|\\./usr/local/")
    fail("the package holds files outside /usr:\n${listing}")
endif()

# The packaged program: stripped, and finding the engine in /usr/${LIBDIR}.
run(ignored ${DPKG_DEB} -x "${package}" "${WORK}/root")
set(program "${WORK}/root/usr/bin/ravelox")
elf_search_path("${program}" search_path)
if(NOT search_path STREQUAL "RUNPATH $ORIGIN/../${LIBDIR}")
    fail("the packaged program's search path is '${search_path}'")
endif()
run(sections ${READELF} -S "${program}")
if(sections MATCHES "\\.symtab|\\.debug_info")
    fail("the packaged program is not stripped")
endif()

file(REMOVE_RECURSE "${WORK}")
