#!/usr/bin/env bash
# Builds the engine as Ravelox.dll for 32-bit Windows, checks its export
# table, and runs the Windows test program against it under wine, in a fresh
# wine prefix of its own that is removed afterwards with its wine server.
# Installs the cross compiler and wine first if they are missing.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${RAVELOX_WINDOWS_BUILD_DIR:-$root/build/windows}"

"$here/install-cross-deps.sh"

cmake -S "$here" -B "$build" -G Ninja --toolchain "$here/mingw-i686.cmake"
cmake --build "$build"
"$here/check-exports.sh" "$build/bin/Ravelox.dll"

# Debian installs the commands with a -stable suffix unless a recommended
# package adds the plain names.
find_command() {
    command -v "$1" || command -v "$1-stable" || { echo "test-under-wine: no $1" >&2; exit 1; }
}
wine="$(find_command wine)"
wineserver="$(find_command wineserver)"

# One folder holds the prefix, the log and wine's temporary folder, where
# wine leaves its server's folder behind; it goes at the end.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/ravelox-wine.XXXXXX")"
WINEPREFIX="$scratch/prefix"
boot_log="$scratch/wineboot.log"
mkdir "$scratch/tmp"
export WINEPREFIX TMPDIR="$scratch/tmp"
# A 32-bit prefix, quiet, with no display: console programs need none. The
# overrides keep the first run from offering .NET and HTML engines and from
# writing desktop menu entries into the user's home.
export WINEARCH=win32 WINEDEBUG=-all DISPLAY=
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

cleanup() {
    timeout 60 "$wineserver" -k 2>/dev/null || true
    timeout 60 "$wineserver" -w 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The first run creates the prefix and talks about it (and about the missing
# display); that goes to a log shown only when the creation fails.
echo "test-under-wine: creating a wine prefix in $WINEPREFIX"
if ! timeout 300 "$wine" wineboot --init >"$boot_log" 2>&1; then
    cat "$boot_log" >&2
    echo "test-under-wine: wine could not create its prefix" >&2
    exit 1
fi

cd "$build/bin"
timeout 120 "$wine" EngineDllTest.exe
