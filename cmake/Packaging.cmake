# The Debian package, built from the install rules with `cpack -G DEB` in a
# build folder: ravelox_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravelox)
set(CPACK_PACKAGE_VENDOR "The Ravelox developers")
set(CPACK_PACKAGE_CONTACT
    "Ravelox maintainers <maintainers@users.noreply.c-seed-a6b20701.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "join several files into one")
# Broken into lines for the package's long description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Ravelox is a small desktop tool that joins several files into one."
    "Drop the files onto its list, put them in order by hand or by sorting,"
    "choose how the pieces are separated (nothing, a dashed rule, or a"
    "dashed rule around each file's path) and merge. The output is the"
    "byte-for-byte concatenation of the inputs; Ravelox stores nothing"
    "between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# One package of the program's files; the engine's header (Development) is
# installed by `cmake --install` only.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME ravelox)

# The project packages itself: a native package, versioned like the program
# and without a Debian revision, whose changelog is packaging/changelog.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt and C++ runtime libraries the program links;
# libqt6gui6 brings the X11 platform plugin. Fonts are loaded at run time,
# so they are named here: the window's, and FreeSans, which has the Control
# Pictures that the list draws for control characters in names (neither the
# window's font nor DejaVu has more than two of them). So is the Wayland
# platform plugin, without which Qt runs through XWayland on a Wayland
# desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
