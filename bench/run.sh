#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in Release (build/bench),
# runs each group of benchmarks with the library's random interleaving and
# prints one table made from their JSON. --smoke: a run of seconds on small
# inputs, as CI does; it fails only on a crash or a wrong output, never on a
# timing. --groups 12345 picks groups (1 engine, 2 syscalls, 3 list,
# 4 start-up and memory, 5 window merge); --tmp DIR the working folder's
# parent. Other arguments go to the benchmark program (--benchmark_filter=…).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

smoke=()
groups=12345
parent=/tmp
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    --smoke) smoke=(--smoke) ;;
    --groups) groups="$2"; shift ;;
    --tmp) parent="$2"; shift ;;
    *) extra+=("$1") ;;
    esac
    shift
done

./install-deps.sh >&2
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRAVELOX_BUILD_TESTS=OFF -DRAVELOX_BUILD_BENCH=ON >&2
cmake --build build/bench --target ravelox-bench >&2
# Like every build, the benchmarks load no library from the current folder.
cmake -DFILES=build/bench/elf-files.txt -DREADELF="$(command -v readelf)" \
    -P tests/packaging/CheckSearchPaths.cmake >&2

# The program removes its own temporary folder; this catches an interrupted run.
tmp="$(mktemp -d "$parent/rvx-bench.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
echo "bench: free space under $parent: $(df -h --output=avail "$parent" | tail -1 | tr -d ' ')" >&2
status=0
names=(engine syscalls list startup window)
results=()
for digit in 1 2 3 4 5; do
    case "$groups" in *$digit*) ;; *) continue ;; esac
    group="${names[digit - 1]}"
    results+=("$tmp/$group.json")
    build/bench/bin/ravelox-bench --group="$group" "${smoke[@]}" --tmp="$tmp" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_out="$tmp/$group.json" --benchmark_out_format=json \
        ${extra[@]+"${extra[@]}"} >&2 || status=1
done

# The table: one row per comparison that the groups declared in their JSON
# context (see bench/results_table.py).
[ -n "${smoke[*]}" ] && title=" (smoke run: small sizes, timings not meaningful)" || title=""
echo
echo "Ravelox benchmarks$title"
echo
/usr/bin/python3 "$root/bench/results_table.py" "${results[@]}" || status=1
exit $status
