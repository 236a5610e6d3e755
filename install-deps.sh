#!/usr/bin/env bash
# Installs the Debian packages needed to build, run, test and package Ravelox,
# or, given package names, those packages instead. Safe to run again: packages
# already installed are skipped, and apt is only contacted when something is
# missing.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libxcb1-dev libfontconfig-dev
    # checksums of the output: OpenSSL's digests, and for .sfv files the
    # CRC32 of the zlib that Qt itself links
    libssl-dev zlib1g-dev
    # Qt's Wayland platform plugin (X11's comes with libqt6gui6)
    qt6-wayland
    # the window's Japanese fixed-pitch font, and one with the Control
    # Pictures that the list shows for control characters in names
    fonts-ipafont-gothic fonts-freefont-ttf
    # real 7z volumes (x.7z.001, ...) for the sets of pieces
    p7zip-full
    # tests under a real X server
    xvfb xauth openbox xdotool x11-utils imagemagick python3
    # drawing the button pictures and icons, and checking them
    python3-pil
    # the focus coming back after a box, under a second window manager, and
    # kept by a program that stamps no user time on its window (xclock)
    xfwm4 x11-apps
    # a file manager's copied files served on the X clipboard
    xclip
    # a mount that stops answering: a FUSE passthrough, also for the merge's
    # check of its output and for a read that never returns
    fuse3 python3-fusepy
    # the AT-SPI tree under a session bus of its own
    at-spi2-core python3-pyatspi dbus-daemon
    # a FUSE passthrough that passes inode numbers through, and a loop ext4
    # under an overlay: the identity guard where file systems hide identities
    bindfs e2fsprogs
    # packaging checks; gio and xdg-mime say which program opens a type
    desktop-file-utils appstream dpkg-dev file lintian man-db libglib2.0-bin xdg-utils
    # the installed program started on a headless Wayland compositor
    weston
    # benchmarks
    strace libxcb-damage0-dev libbenchmark-dev
    # fuzzing: clang, libFuzzer and the sanitizer runtimes, the symbolizer
    clang libclang-rt-14-dev llvm-14
)

if [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
