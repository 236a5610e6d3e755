#!/usr/bin/env bash
# Installs what the Windows build of the engine and its test under wine need:
# the 32-bit mingw-w64 compiler, and wine with its 32-bit part, which comes
# from the i386 architecture. Safe to run again: what is there is skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if [ "$(dpkg --print-architecture)" != i386 ] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "install-cross-deps: adding the i386 architecture for wine32"
    $sudo dpkg --add-architecture i386
fi
"$root/install-deps.sh" g++-mingw-w64-i686 wine wine32:i386
