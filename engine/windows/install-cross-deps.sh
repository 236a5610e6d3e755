#!/usr/bin/env bash
# Installs what the Windows build of the engine and its test under wine need:
# the 32-bit mingw-w64 compiler, and wine with its 32-bit part, which comes
# from the i386 architecture. Safe to run again: what is there is skipped,
# and apt is only contacted when something is missing.
set -euo pipefail

packages=(g++-mingw-w64-i686 wine wine32:i386)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-cross-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if [ "$(dpkg --print-architecture)" != i386 ] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "install-cross-deps: adding the i386 architecture for wine32"
    $sudo dpkg --add-architecture i386
fi
echo "install-cross-deps: installing ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
