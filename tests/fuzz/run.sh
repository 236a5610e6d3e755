#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under ASan and UBSan in
# build/fuzz, and runs each for a fixed time on all cores, starting from its
# committed seeds. A crash or a failed property stops that target, fails the
# run and leaves the input in build/fuzz/artifacts/<target>/; replay it with
# build/fuzz/<target> <file>.
#
# Usage: tests/fuzz/run.sh [seconds per target, default 60] [target ...]
# RAVELOX_FUZZ_JOBS sets the number of parallel fuzzing processes (default:
# the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/fuzz"
seconds="${1:-60}"
shift || true
jobs="${RAVELOX_FUZZ_JOBS:-$(nproc)}"

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cd "$root/tests/fuzz/corpus" && ls)
fi

# Symbolised stacks in the report when the symbolizer is installed.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer-14 >/dev/null; then
    ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
    export ASAN_SYMBOLIZER_PATH
fi
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

failed=()
summary=()
for target in "${targets[@]}"; do
    # New inputs go to the build folder; the committed seeds are only read.
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
    log="$build/$target.log"
    echo "fuzz: $target for ${seconds}s on $jobs processes"
    dictionary=()
    if [ -f "$root/tests/fuzz/$target.dict" ]; then
        dictionary=(-dict="$root/tests/fuzz/$target.dict")
    fi
    status=0
    # A hang or a runaway allocation fails the run like a crash.
    "$build/$target" "${dictionary[@]}" -fork="$jobs" -max_total_time="$seconds" \
        -timeout=10 -ignore_timeouts=0 -ignore_ooms=0 \
        -artifact_prefix="$build/artifacts/$target/" \
        "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    executions=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    summary+=("$target: ${executions:-0} executions in ${seconds}s, exit $status")
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        grep -E 'property failed|ERROR:|SUMMARY:|Test unit written' "$log" | head -n 20 || true
        echo "fuzz: the whole report is in $log"
    fi
done

printf 'fuzz: %s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: failed: ${failed[*]} (inputs in $build/artifacts/)"
    exit 1
fi
