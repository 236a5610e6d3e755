#!/usr/bin/env bash
# Checks the interface of a built Ravelox.dll: a 32-bit Windows DLL that
# exports exactly the three decorated stdcall names and imports nothing but
# KERNEL32 and the C runtime.
set -euo pipefail
export LC_ALL=C

dll="${1:?usage: check-exports.sh path/to/Ravelox.dll}"
objdump="${OBJDUMP:-i686-w64-mingw32-objdump}"

headers="$("$objdump" -p "$dll")"

one_line() { paste -sd' ' <<<"$1"; }

fail() {
    echo "check-exports: $dll: $*" >&2
    exit 1
}

grep -q "file format pei-i386" <<<"$headers" || fail "not a 32-bit Windows image"

# The names follow the "[Ordinal/Name Pointer] Table" line up to a blank line.
exports="$(awk '/^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
                names && NF == 0 { names = 0 }
                names { print $NF }' <<<"$headers" | sort)"
expected="$(printf '%s\n' _myCFileClose@0 _myCFileCopy@4 _myCFileOpen@12 | sort)"
[ "$exports" = "$expected" ] ||
    fail "exports are [$(one_line "$exports")], expected [$(one_line "$expected")]"

imports="$(awk '/DLL Name:/ { print tolower($NF) }' <<<"$headers" | sort -u)"
[ "$imports" = "$(printf '%s\n' kernel32.dll msvcrt.dll)" ] ||
    fail "imports [$(one_line "$imports")], expected only KERNEL32.dll and msvcrt.dll"

echo "check-exports: $(basename "$dll") exports $(one_line "$exports"), imports $(one_line "$imports")"
