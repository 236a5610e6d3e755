#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in Release (build/bench) and
# prints one table. --smoke: a run of seconds on small inputs, as CI does;
# it fails only on a crash or a wrong output, never on a timing.
# Other arguments go to the harness (--groups 12345, --tmp DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

./install-deps.sh >&2
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRAVELOX_BUILD_TESTS=OFF -DRAVELOX_BUILD_BENCH=ON >&2
cmake --build build/bench --target ravelox-bench >&2
# Like every build, the benchmarks load no library from the current folder.
cmake -DFILES=build/bench/elf-files.txt -DREADELF="$(command -v readelf)" \
    -P tests/packaging/CheckSearchPaths.cmake >&2

# The harness removes its own temporary folder; this catches an interrupted run.
tmp="$(mktemp -d /tmp/rvx-bench.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
echo "bench: free space under /tmp: $(df -h --output=avail /tmp | tail -1 | tr -d ' ')" >&2
build/bench/bin/ravelox-bench --tmp "$tmp" "$@"
